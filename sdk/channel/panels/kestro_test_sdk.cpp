/*
 * Completes a request within the call itself: most overrides write a line to the engine log and
 * then run the success callback before returning. Failure and cancel callbacks are left unnamed in
 * the signatures and never run. Pay has no callback parameter, so its result goes to SdkListener
 * instead. No override depends on an earlier call, so HasVideo is true even before InitSdk.
 */
#include "sdk/channel/panels/kestro_test_sdk.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/platform.h"

namespace Kestro {

namespace {
void Line(const std::string& text) { engine::Log::Info("[KestroTestSdk] " + text); }
}  // namespace

void KestroTestSdk::OnCreate() {
  Line("OnCreate...");
  Line("OnCreate Done!");
}

void KestroTestSdk::InitSdk(Action success, Action) {
  Line("InitSdk 成功！");
  if (success) success();
}

void KestroTestSdk::LoginGoogle(Callback<std::string, std::string> success, Action) {
  Line("Login 成功！");
  // The same placeholders as the fallback implementation's.
  if (success) success("demo_token", "demo_uid");
}

// Silent on purpose of the log's reader: the "Login" line is written by LoginGoogle, and the tests
// expect it exactly once after both logins.
void KestroTestSdk::Login(Action success, Action) {
  if (success) success();
}

void KestroTestSdk::ShowVideo(const std::string&, Action success, Action) {
  Line("ShowVideo 成功！");
  if (success) success();
}

bool KestroTestSdk::HasVideo() {
  Line("HasVideo 返回true");
  return true;
}

void KestroTestSdk::Pay(int32_t price, const std::string& productId,
                        const std::string& productName, const std::string& productDesc) {
  Line("Pay price:" + engine::ToText(price) + " productId:" + productId +
       " productName:" + productName + " productDesc:" + productDesc + " 触发支付成功！");
  // Without a listener the result is dropped, although the line above is still logged. The two
  // empty strings are the code and message, which a success leaves blank.
  if (SdkListener) SdkListener->InvokeOnPayResult(true, productId, engine::Platform::NewGuid(), "", "");
}

bool KestroTestSdk::CanShareRecord() {
  Line("CanShareRecord 返回true");
  return true;
}

void KestroTestSdk::ShareRecord(Action success, Callback<std::string>, Action, const std::string&,
                                const std::vector<std::string>&) {
  Line("ShareRecord 分享成功!");
  if (success) success();
}

void KestroTestSdk::ShareApp(const std::string&, const std::string&, const std::string&,
                             Action result) {
  Line("ShareApp 分享成功!");
  if (result) result();
}

}  // namespace Kestro
