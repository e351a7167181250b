// AndroidHostActivity: the host Android activity, reached through the
// engine's host bridge (the player class's "currentActivity").
//
//   AndroidHostActivity host;
//   host.Call("ReportEvent", json);   // result discarded; a failing call is logged
#pragma once

#include <string>

#include "engine/platform/host_bridge.h"

namespace Kestro {

class AndroidHostActivity {
 public:
  AndroidHostActivity();

  // Writes "[AndroidHostActivity] Call methodName:<name>" to the SDK log,
  // then calls the activity's method with the one text argument.
  void Call(const std::string& methodName, const std::string& argument);

  const std::string& PlayerClass() const { return _playerClass; }
  engine::HostObject CurrentActivity() const { return _currentActivity; }

 private:
  std::string _playerClass;
  engine::HostObject _currentActivity;
};

// The host activity as the player class names it (empty when the bridge has none).
engine::HostObject CurrentHostActivity();

}  // namespace Kestro
