/*
 * Each call finishes synchronously: it logs, then runs the success callback if one was given. The
 * fail callback is left unnamed because nothing here reports failure.
 */
#include "sdk/default/demo_sdk.h"

#include "sdk/core/sdk_log.h"

namespace Kestro {

void DemoSdk::DemoLog(const std::string& text) {
  SdkLog::Write("[DEMO_SDK] " + text);
}

void DemoSdk::InitSdk(Action success, Action) {
  DemoLog("InitSdk 直接成功");
  if (success) success();
}

void DemoSdk::Login(Action success, Action) {
  DemoLog("Login 直接成功");
  if (success) success();
}

void DemoSdk::LoginGoogle(Callback<std::string, std::string> success, Action) {
  DemoLog("Login 直接成功");
  if (success) success("demo_token", "demo_uid");
}

}  // namespace Kestro
