// What the channel's native SDK sends to "PelReceive": one answer text
// through recieveMessageFromAndroid, with every result slot of the
// interface assigned. A dropped answer must change nothing; a handled one
// may move the login state only for the login and logout answers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/main_thread.h"
#include "sdk/channel/pel_sdk_callback.h"
#include "sdk/channel/pel_sdk_interface_default.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/core/zjson.h"

using namespace PelSDK;

namespace {

// At namespace scope so the captureless callbacks can count into it; reset for each input.
int raised = 0;

// Builds the engine and the receiver on the first call and reuses them for every later input. The
// engine is created first, and the interface is installed with its slots filled before the
// callback object is requested.
PelSDKCallback& Receiver() {
  static engine::Engine* world = [] {
    engine::Log::SetStderr(false);
    engine::MainThread::MarkCurrent();
    return new engine::Engine();
  }();
  (void)world;
  static PelSDKCallback* receiver = [] {
    auto iface = std::make_unique<PelSDKInterfaceDefault>();
    auto count = [] { ++raised; };
    auto ad = [](const AdParams& p) {
      // Every ad slot shares this check: an ad answer must name the android platform and carry an
      // ad type from 1 to 7.
      if (p.platform != "android" || p.adType < 1 || p.adType > 7) __builtin_trap();
      ++raised;
    };
    iface->OnInitSDKSuccessful = count;
    iface->OnInitSDKFail = count;
    iface->OnLoginSuccess = [](const std::string&) { ++raised; };
    iface->OnLoginFail = count;
    iface->OnLoginOut = count;
    iface->OnSwitchAccount = count;
    iface->OnPayResult = [](int32_t, const std::string&, const std::string&) { ++raised; };
    iface->OnRedeemResult = [](int32_t, const std::string&, const std::string&) { ++raised; };
    iface->OnResourceResult = [](const std::string&) { ++raised; };
    iface->OnGameArchiveResult = [](const std::string&) { ++raised; };
    iface->OnBlockedWordsResult = [](bool, bool) { ++raised; };
    iface->OnThirdPartyResult = [](const std::string&) { ++raised; };
    iface->OnRewardVideo = [](const std::string&) { ++raised; };
    iface->OnSplashResult = ad;
    iface->OnBannerResult = ad;
    iface->OnIntersResult = ad;
    iface->OnVideoResult = ad;
    iface->OnNativeResult = ad;
    iface->OnFloatIconResult = ad;
    iface->OnNativeLucencyResult = ad;
    PelSDKManager::SetInterface(std::move(iface));
    return &PelSDKCallback::InitCallback();
  }();
  return *receiver;
}

// The answer's type when the text is an object with a usable "type".
int AnswerType(const std::string& text) {
  try {
    Kestro::ZNode n = Kestro::ZJson::Parse(text);
    // find is called only on an object; other JSON gets end() and leaves as -1 on the next line.
    auto t = n.is_object() ? n.find("type") : n.end();
    if (!n.is_object() || t == n.end()) return -1;
    if (t->is_number_integer()) return t->get<int64_t>() > 100 ? -1 : static_cast<int>(t->get<int64_t>());
    // atoi reads leading digits, so "12abc" gives 12 and text without a number gives 0.
    if (t->is_string()) return std::atoi(t->get<std::string>().c_str());
  } catch (const Kestro::ZJsonError&) {
  }
  // Reached when parsing fails or when "type" is neither an integer nor a string.
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PelSDKCallback& receiver = Receiver();
  // The first byte also chooses the starting login state while staying part of the text. JSON
  // opening with '{' (0x7B, odd) starts logged in; the same JSON after a space (0x20, even) starts
  // logged out.
  const bool loginBefore = data && size > 0 && (data[0] & 1);
  PelSDKManager::IsLogin = loginBefore;
  raised = 0;
  const bool handled = receiver.recieveMessageFromAndroid(text);
  // A dropped answer must have raised no callback and left the login state as it was set above.
  if (!handled && (raised != 0 || PelSDKManager::IsLogin != loginBefore)) __builtin_trap();
  // The type is parsed again here, independently of the receiver, and only when the login state
  // moved.
  if (PelSDKManager::IsLogin != loginBefore) {
    const int type = AnswerType(text);
    if (type != FromAndroid::LoginSuccess && type != FromAndroid::LogOut) __builtin_trap();
  }
  if (raised > 1) __builtin_trap();  // one answer, at most one callback
  return 0;
}
