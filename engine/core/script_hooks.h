// Hooks through which scripted play reaches services that live above the
// core (the UI event system, the renderer) without the core knowing them.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class PointerAction { Click, Press, Release };

class ScriptHooks {
 public:
  // Acts on the active UI element whose object name or label text is target,
  // exactly as a pointer would. Returns false (with a message in why) when
  // nothing matched.
  using PointerRoute = std::function<bool(const std::string& target, PointerAction, std::string& why)>;
  static void SetPointerRoute(PointerRoute r) { Route() = std::move(r); }
  static bool HasPointerRoute() { return static_cast<bool>(Route()); }
  static bool Pointer(const std::string& target, PointerAction a, std::string& why) {
    if (!Route()) {
      why = "no UI event system is installed";
      return false;
    }
    return Route()(target, a, why);
  }

 private:
  static PointerRoute& Route() {
    static PointerRoute r;
    return r;
  }
};

}  // namespace engine
