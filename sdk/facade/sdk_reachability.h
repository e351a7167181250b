// Whether the device can reach the internet, as the SDK's defaults ask it.
// Reachable unless the network layer (or a test) says otherwise.
#pragma once

#include <atomic>
#include <functional>

namespace Kestro {

class SdkReachability {
 public:
  static bool IsInternetReachable() {
    auto& probe = Probe();
    return probe ? probe() : true;
  }
  // nullptr returns to "always reachable".
  static void SetProbe(std::function<bool()> probe) { Probe() = std::move(probe); }

 private:
  static std::function<bool()>& Probe() {
    static std::function<bool()> p;
    return p;
  }
};

}  // namespace Kestro
