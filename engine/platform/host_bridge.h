// Calls into the Android Java side through object handles: call a named
// method, static or on an object, with arguments, and get a typed answer or
// another handle (so context -> asset manager -> list works). Errors raised
// on the Java side come back as HostError.
//
// The build installs one implementation; without one, every call answers
// nothing (an empty value).
#pragma once

#include <cstdint>
#include <functional>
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

// Answers the host sends on its own (the native SDK's messages to the game,
// as opposed to the return value of a call) pass through here, so the run
// recorder keeps them and a replay gives the recorded ones instead.
class HostAnswers {
 public:
  using Receiver = std::function<void(const std::string& answer)>;
  // What delivering an answer does (the host installs it once).
  static void SetReceiver(Receiver receiver);
  // The host has an answer for the game: delivered at once, unless the tap
  // takes it (a replay: the live answer is dropped).
  static void Pass(const std::string& answer);
  // Delivers an answer through the receiver, tap or not (a replay).
  static void DeliverNow(const std::string& answer);
  // Sees each answer before it is delivered; true takes it.
  using Tap = std::function<bool(const std::string& answer)>;
  static void SetTap(Tap tap);
};

}  // namespace engine
