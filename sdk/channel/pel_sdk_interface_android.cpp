/*
 * Turns calls on the bridge interface into calls on the Android host activity. Actions leave
 * through SendMessage as a request number with a text and give their caller no result; questions
 * go through Getter, which calls a host method by name and reads the returned value at once.
 * Outcomes of requests arrive separately in PelSDKCallback, which raises the slots of the chosen
 * interface, so a slot has to be set before the request whose answer it takes. A std::exception
 * from a host call ends here as a log line, and a question then answers false or 0.
 */
#include "sdk/channel/pel_sdk_interface_android.h"

#include <exception>

#include "engine/core/log.h"
#include "sdk/channel/android_host_activity.h"
#include "sdk/core/zjson.h"

namespace PelSDK {

namespace {
// All requests share this one host method, which is called by name, so the spelling has to match
// the activity's method exactly.
constexpr const char* kRequestMethod = "ReciveMessageFromCore";

// Both coordinates pass through ShortestFloat before they are stored. Widening a float straight to
// double would expose its rounding: 0.1f becomes 0.10000000149011612.
std::string PosJson(float x, float y) {
  Kestro::ZNode o = Kestro::ZNode::object();
  o["PosX"] = Kestro::zjson_detail::ShortestFloat(x);
  o["PosY"] = Kestro::zjson_detail::ShortestFloat(y);
  return Kestro::ZJson::Dump(o);
}
}  // namespace

// The host activity is fetched once, here, and the methods below all reuse it, so it must already
// be current when this object is built.
PelSDKInterfaceAndroid::PelSDKInterfaceAndroid() : jo(Kestro::CurrentHostActivity()) {}

bool PelSDKInterfaceAndroid::SendMessage(int32_t type, const std::string& msg) {
  try {
    engine::HostBridge::Get().Call(jo, kRequestMethod, {type, msg});
    return true;
  } catch (const std::exception& e) {
    // The line names the request number but not its text, which can hold purchase or user data.
    engine::Log::Error(std::string("[PelSDKInterfaceAndroid] request ") + std::to_string(type) +
                       " not delivered: " + e.what());
    return false;
  }
}

// On failure the caller gets a default HostValue, so each reader below needs a fallback for a
// value of another type.
engine::HostValue PelSDKInterfaceAndroid::Getter(const char* method) {
  try {
    return engine::HostBridge::Get().Call(jo, method, {});
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PelSDKInterfaceAndroid] ") + method + " failed: " + e.what());
    return {};
  }
}

// False covers three cases: the host said false, the call failed, or the answer was not a bool.
bool PelSDKInterfaceAndroid::BoolGetter(const char* method) {
  engine::HostValue v = Getter(method);
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return false;
}

// Sending changes no login state. PelSDKManager::IsLogin turns true only when PelSDKCallback
// handles the LoginSuccess answer, and a logout likewise waits for LogOut.
void PelSDKInterfaceAndroid::Login() { SendMessage(SendAndroid::Login, ""); }
void PelSDKInterfaceAndroid::Logout() { SendMessage(SendAndroid::onLogout, ""); }
void PelSDKInterfaceAndroid::switchAccount() { SendMessage(SendAndroid::switchAccount, ""); }
void PelSDKInterfaceAndroid::submitExtraData(const PELUserExtraData& data) {
  SendMessage(SendAndroid::submitExtraData, Kestro::ZJson::ToJson(data));
}
void PelSDKInterfaceAndroid::Exit() { SendMessage(SendAndroid::Exit, ""); }

void PelSDKInterfaceAndroid::Pay(const PELPayParams* payParams) {
  if (!payParams) {
    engine::Log::Info("支付失败，支付的信息 PELPayParams 为空");
    // A missing record is answered during this call, with code 1 and empty ids, without asking the
    // host.
    Raise(OnPayResult, 1, std::string(), std::string());
    return;
  }
  if (!checkPayParams(*payParams)) {
    engine::Log::Info("支付失败，请检查必传参数是否正确");
    Raise(OnPayResult, 1, payParams->productId, payParams->extension);
    return;
  }
  SendMessage(SendAndroid::Pay, Kestro::ZJson::ToJson(*payParams));
}

void PelSDKInterfaceAndroid::SetPropDeliveredComplete(const std::string& orderId) {
  SendMessage(SendAndroid::payOK, orderId);
}
void PelSDKInterfaceAndroid::Gift(const std::string& msg) { SendMessage(SendAndroid::Gift, msg); }
void PelSDKInterfaceAndroid::ShowSplash() { SendMessage(SendAndroid::ShowSplash, ""); }
void PelSDKInterfaceAndroid::ShowBanner(const std::string& msg) {
  SendMessage(SendAndroid::BannerAD, msg);
}
void PelSDKInterfaceAndroid::HideBanner() { SendMessage(SendAndroid::HideBanner, ""); }
bool PelSDKInterfaceAndroid::getIntersFlag() { return BoolGetter("getIntersFlag"); }
// The show requests do not consult the matching flag getter; asking first is left to the caller.
void PelSDKInterfaceAndroid::ShowInters() { SendMessage(SendAndroid::ShowInterVideo, ""); }
bool PelSDKInterfaceAndroid::getVideoFlag() { return BoolGetter("getVideoFlag"); }
void PelSDKInterfaceAndroid::ShowReward() { SendMessage(SendAndroid::ShowRewardedVideo, ""); }
bool PelSDKInterfaceAndroid::getHiddenVideoFlag() { return BoolGetter("getHiddenVideoFlag"); }
void PelSDKInterfaceAndroid::ShowHiddenVideo() { SendMessage(SendAndroid::showHiddenVideo, ""); }
bool PelSDKInterfaceAndroid::getBigNativeFlag() { return BoolGetter("getBigNativeFlag"); }
void PelSDKInterfaceAndroid::showBigNative() { SendMessage(SendAndroid::showBigNative, ""); }
void PelSDKInterfaceAndroid::hideBigNative() { SendMessage(SendAndroid::hideBigNative, ""); }
bool PelSDKInterfaceAndroid::getFloatIconFlag() { return BoolGetter("getFloatIconFlag"); }
void PelSDKInterfaceAndroid::ShowFloatIcon(float posx, float posy) {
  SendMessage(SendAndroid::ShowFloatIcon, PosJson(posx, posy));
}
void PelSDKInterfaceAndroid::HideFloatIcon() { SendMessage(SendAndroid::HideFloatIcon, ""); }
bool PelSDKInterfaceAndroid::getNativeLucencyFlag() { return BoolGetter("getNativeLucencyFlag"); }
void PelSDKInterfaceAndroid::ShowNativeLucency(float posx, float posy) {
  SendMessage(SendAndroid::ShowNativeLucency, PosJson(posx, posy));
}
void PelSDKInterfaceAndroid::HideNativeLucency() {
  SendMessage(SendAndroid::HideNativeLucency, "");
}
void PelSDKInterfaceAndroid::CentermutualPush(int32_t valueType) {
  SendMessage(SendAndroid::SelectmutualPush, std::to_string(valueType));
}
void PelSDKInterfaceAndroid::CrossPushAction(int32_t type) {
  SendMessage(SendAndroid::SelectCrossPush, std::to_string(type));
}
void PelSDKInterfaceAndroid::setGameArchive(int32_t GameArchiveVersion, const std::string& data) {
  // The version is written as a decimal number, so the first underscore always ends it, even when
  // the data has its own: version 3 with "a_b" is sent as "3_a_b".
  SendMessage(SendAndroid::setGameArchive, std::to_string(GameArchiveVersion) + "_" + data);
}
void PelSDKInterfaceAndroid::getGameArchive(int32_t GameArchiveVersion) {
  SendMessage(SendAndroid::getGameArchive, std::to_string(GameArchiveVersion));
}
void PelSDKInterfaceAndroid::ClearGameArchive(int32_t gameArchiveVersion) {
  SendMessage(SendAndroid::ClearGameArchive, std::to_string(gameArchiveVersion));
}

void PelSDKInterfaceAndroid::UmCustomEvent(const std::string& eventId,
                                           const std::string& eventData) {
  Kestro::ZNode o = Kestro::ZNode::object();
  o["eventId"] = eventId;
  if (!eventData.empty()) {
    try {
      // Parsed data is nested as JSON instead of quoted text: event "e" with {"k":1} gives
      // "data":{"k":1}. Empty event data leaves the member out altogether.
      o["data"] = Kestro::ZJson::Parse(eventData);
    } catch (const Kestro::ZJsonError&) {
      // Event data that is not JSON still reaches the analytics, as text.
      engine::Log::Warning("[PelSDKInterfaceAndroid] UmCustomEvent " + eventId +
                           ": the event data is not JSON; sent as text");
      o["data"] = eventData;
    }
  }
  SendMessage(SendAndroid::UmCustomEvent, Kestro::ZJson::Dump(o));
}

void PelSDKInterfaceAndroid::UmRegisterEvent(const std::string& eventdata) {
  SendMessage(SendAndroid::UmRegisterEvent, eventdata);
}
void PelSDKInterfaceAndroid::setUserProperty(const std::string& param) {
  SendMessage(SendAndroid::setUserProperty, param);
}
void PelSDKInterfaceAndroid::showProtocol() { SendMessage(SendAndroid::showProtocol, ""); }
void PelSDKInterfaceAndroid::showUserAgreement() {
  SendMessage(SendAndroid::showUserAgreement, "");
}
void PelSDKInterfaceAndroid::getGameObbRes(const std::string& version) {
  SendMessage(SendAndroid::getGameObbRes, version);
}
void PelSDKInterfaceAndroid::getBlockedWords(const std::string& words) {
  SendMessage(SendAndroid::getBlockedWords, words);
}

int32_t PelSDKInterfaceAndroid::requestChannelValue() {
  engine::HostValue v = Getter("requestChannelValue");
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  // The host may answer with either integer width. A 64-bit value is narrowed, so it has to fit in
  // 32 bits to arrive unchanged.
  if (const auto* l = std::get_if<int64_t>(&v)) return static_cast<int32_t>(*l);
  return 0;
}
bool PelSDKInterfaceAndroid::isSingleGame() { return BoolGetter("isSingleGame"); }
bool PelSDKInterfaceAndroid::getCustomSwitch() { return BoolGetter("getCustomSwitch"); }
void PelSDKInterfaceAndroid::Openforum() { SendMessage(SendAndroid::OpenMoment, ""); }
int64_t PelSDKInterfaceAndroid::getNewTime() {
  engine::HostValue v = Getter("getNewTime");
  if (const auto* l = std::get_if<int64_t>(&v)) return *l;
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  // Zero also stands for a failed call or a non-integer answer, so callers cannot read it as a
  // real time.
  return 0;
}
void PelSDKInterfaceAndroid::OpenMoreGame() { SendMessage(SendAndroid::OpenMoreGame, ""); }
bool PelSDKInterfaceAndroid::isSupportExit() { return BoolGetter("isSupportExit"); }
void PelSDKInterfaceAndroid::setVibrator(int64_t vibratorTime) {
  SendMessage(SendAndroid::setVibrator, std::to_string(vibratorTime));
}

}  // namespace PelSDK
