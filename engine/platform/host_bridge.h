// Calls into the Android Java side through object handles: call a named
// method, static or on an object, with arguments, and get a typed answer or
// another handle (so context -> asset manager -> list works). Errors raised
// on the Java side come back as HostError.
//
// The build installs one implementation; without one, every call answers
// nothing (an empty value).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct HostObject {
  int64_t id = 0;  // 0: null
  bool operator==(const HostObject&) const = default;
  explicit operator bool() const { return id != 0; }
};

using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string,
                               HostObject, std::vector<std::string>>;

class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& what) : std::runtime_error(what) {}
};

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual HostValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<HostValue>& args) = 0;
  virtual HostValue Call(HostObject target, const std::string& method,
                         const std::vector<HostValue>& args) = 0;
  virtual HostValue GetStaticField(const std::string& className, const std::string& field) = 0;
  virtual void Release(HostObject) {}

  static void Install(std::shared_ptr<HostBridge> bridge);
  // The installed bridge, or one that answers nothing.
  static HostBridge& Get();
};

}  // namespace engine
