/*
 * Fetches the current activity once, at construction, and forwards one-argument calls to it over
 * the host bridge. Exceptions derived from std::exception end as error log lines, so a failed
 * lookup yields an empty object and a failed call simply returns.
 */
#include "sdk/channel/android_host_activity.h"

#include <exception>

#include "engine/core/log.h"
#include "sdk/default/base_sdk.h"
#include "sdk/core/sdk_log.h"

namespace Kestro {

engine::HostObject CurrentHostActivity() {
  try {
    engine::HostValue v = engine::HostBridge::Get().GetStaticField(kHostPlayerClass, "currentActivity");
    // A field holding another type gives null here and falls through to the empty object, without
    // a log line.
    if (const auto* o = std::get_if<engine::HostObject>(&v)) return *o;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[AndroidHostActivity] no host activity: ") + e.what());
  }
  return {};
}

AndroidHostActivity::AndroidHostActivity()
    : _playerClass(kHostPlayerClass), _currentActivity(CurrentHostActivity()) {}

void AndroidHostActivity::Call(const std::string& methodName, const std::string& argument) {
  SdkLog::Write("[AndroidHostActivity] Call methodName:" + methodName);
  try {
    engine::HostBridge::Get().Call(_currentActivity, methodName, {argument});
  } catch (const std::exception& e) {
    engine::Log::Error("[AndroidHostActivity] " + methodName + " failed: " + e.what());
  }
}

}  // namespace Kestro
