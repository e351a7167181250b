// The bridge side of the stand-in: installing it behind the asset listing,
// its settings and the words that change them, the host activity's methods
// and getters, and the two answer forms (a plain answer, an ad result) that
// every request's answer and every screen's button goes out as.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/run_recorder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_keep_clear.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "sdk/channel/pel_params.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/core/log_mask.h"
#include "sdk/core/zjson.h"
#include "sdk/default/base_sdk.h"
#include "sdk/default/desktop_asset_host.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using PelSDK::AdParams;
using PelSDK::FromAndroid;
using namespace native_desktop;

namespace {

DesktopNativeSdk*& InstalledPtr() {
  static DesktopNativeSdk* p = nullptr;
  return p;
}

}  // namespace

DesktopNativeSdk::DesktopNativeSdk(Settings s, std::shared_ptr<engine::HostBridge> next)
    : settings(s), _next(std::move(next)), _startRealTime(engine::Time::realTime) {}

DesktopNativeSdk::~DesktopNativeSdk() {
  if (InstalledPtr() == this) InstalledPtr() = nullptr;
}

std::shared_ptr<DesktopNativeSdk> DesktopNativeSdk::Install(Settings s) {
  auto sdk = std::make_shared<DesktopNativeSdk>(s);
  engine::HostBridge::Install(std::make_shared<DesktopAssetHost>(sdk));
  InstalledPtr() = sdk.get();
  engine::HostAnswers::SetReceiver(&DesktopNativeScreens::Receive);
  engine::SetDriverSettingHandler("native-sdk", [](const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    std::string why;
    if (DesktopNativeSdk* sdk = Installed()) sdk->ApplySetting(words, why);
  });
  // The screens (and the start-up answer) need no request to exist.
  if (engine::Engine::CurrentOrNull()) sdk->Screens();
  engine::Log::Info(std::string(kLog) + "desktop stand-in installed: outcome " +
                    OutcomeName(s.outcome) + ", sub-channel " + std::to_string(s.channel));
  return sdk;
}

DesktopNativeSdk* DesktopNativeSdk::Installed() {
  return InstalledPtr();
}

bool DesktopNativeSdk::ParseOutcome(const std::string& text, Outcome& out) {
  if (text == "success" || text == "succeed") out = Outcome::Succeed;
  else if (text == "fail") out = Outcome::Fail;
  else if (text == "never") out = Outcome::Never;
  else if (text == "cancel") out = Outcome::Cancel;
  else return false;
  return true;
}

const char* DesktopNativeSdk::OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Succeed: return "success";
    case Outcome::Fail: return "fail";
    case Outcome::Never: return "never";
    case Outcome::Cancel: return "cancel";
  }
  return "?";
}

bool DesktopNativeSdk::Configure(const std::vector<std::string>& words, std::string& why) {
  if (!ApplySetting(words, why)) return false;
  // A recorded run holds it, so a replay's stand-in answers the same.
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  engine::NoteDriverSetting("native-sdk", text);
  return true;
}

bool DesktopNativeSdk::ApplySetting(const std::vector<std::string>& words, std::string& why) {
  if (words.size() == 1 && ParseOutcome(words[0], settings.outcome)) {
    engine::Log::Info(std::string(kLog) + "outcome " + OutcomeName(settings.outcome));
    return true;
  }
  double v = 0;
  if (words.size() == 2 && engine::ParseDouble(words[1], v) && std::isfinite(v) && v >= 0) {
    const std::string& key = words[0];
    // A sub-channel is a 32-bit number: anything else would not convert.
    const bool channelFits = v == std::floor(v) && v <= std::numeric_limits<int32_t>::max();
    if (key == "channel" && !channelFits) {
      why = "the sub-channel must be a whole number from 0 to " +
            std::to_string(std::numeric_limits<int32_t>::max());
      return false;
    }
    if (key == "delay") settings.answerDelay = v;
    else if (key == "video") settings.videoSeconds = v;
    else if (key == "channel") settings.channel = static_cast<int32_t>(v);
    else if (key == "repeat") settings.payAnswers = static_cast<int>(v);
    else if (key == "ads") settings.adsReady = v != 0;
    else if (key == "watchdog") PelSDK::PelSDKManager::SetRewardWatchdogSeconds(static_cast<float>(v));
    if (key == "delay" || key == "video" || key == "channel" || key == "watchdog" || key == "repeat" ||
        key == "ads") {
      engine::Log::Info(std::string(kLog) + key + " " + words[1]);
      return true;
    }
  }
  why = "expected success|fail|never|cancel, or delay|video|channel|watchdog|repeat|ads NUMBER";
  return false;
}

bool DesktopNativeSdk::Interactive() const {
  if (settings.interactive) return *settings.interactive;
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e && !e->Headless();
}

bool DesktopNativeSdk::AdsLoaded() const {
  return settings.adsReady && engine::Time::realTime - _startRealTime >= settings.adLoadSeconds;
}

engine::HostValue DesktopNativeSdk::CallStatic(const std::string& className,
                                               const std::string& method,
                                               const std::vector<engine::HostValue>& args) {
  return _next ? _next->CallStatic(className, method, args) : engine::HostValue{};
}

engine::HostValue DesktopNativeSdk::GetStaticField(const std::string& className,
                                                   const std::string& field) {
  if (className == kHostPlayerClass && field == "currentActivity") return DesktopAssetHost::kActivity;
  return _next ? _next->GetStaticField(className, field) : engine::HostValue{};
}

engine::HostValue DesktopNativeSdk::Call(engine::HostObject target, const std::string& method,
                                         const std::vector<engine::HostValue>& args) {
  if (target != DesktopAssetHost::kActivity)
    return _next ? _next->Call(target, method, args) : engine::HostValue{};
  if (method == "ReciveMessageFromCore") {
    const int32_t* type = args.size() == 2 ? std::get_if<int32_t>(&args[0]) : nullptr;
    const std::string* msg = args.size() == 2 ? std::get_if<std::string>(&args[1]) : nullptr;
    if (!type || !msg) throw engine::HostError("ReciveMessageFromCore(int, String): wrong arguments");
    Request(*type, *msg);
    return {};
  }
  if (method == "ReportEvent") {
    const std::string* json = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
    if (!json) throw engine::HostError("ReportEvent(String): wrong arguments");
    engine::Log::Info(std::string(kLog) + "event " + MaskSecrets(*json));
    return {};
  }
  if (method == "getIntersFlag" || method == "getVideoFlag" || method == "getHiddenVideoFlag" ||
      method == "getBigNativeFlag" || method == "getFloatIconFlag" ||
      method == "getNativeLucencyFlag")
    return AdsLoaded();
  if (method == "isSupportExit") return false;
  if (method == "isSingleGame") return true;
  if (method == "getCustomSwitch") return false;
  if (method == "requestChannelValue") return settings.channel;
  if (method == "getNewTime") return engine::Clock::NowUnixMillis();
  throw engine::HostError("java.lang.NoSuchMethodException: " + method);
}

void DesktopNativeSdk::Answer(int32_t type, const std::string& msg, double delay) {
  Kestro::ZNode a = Kestro::ZNode::object();
  a["type"] = type;
  a["msg"] = msg;
  const std::string json = Kestro::ZJson::Dump(a);
  DesktopNativeScreens& s = Screens();
  s.After(delay, [&s, json] { s.Deliver(json); });
}

void DesktopNativeSdk::AnswerAd(int32_t adType, int32_t adStatus, double delay) {
  Kestro::ZNode ad = Kestro::ZNode::object();
  ad["adCode"] = "desktop-" + std::to_string(adType);
  ad["adSource"] = "desktop";
  ad["adType"] = std::to_string(adType);
  ad["adStatus"] = std::to_string(adStatus);
  if (adStatus == AdParams::AD_SHOW_FAILED || adStatus == AdParams::AD_LOAD_FAILED)
    ad["error"] = "desktop stand-in: set to fail";
  Answer(FromAndroid::onAdResult, Kestro::ZJson::Dump(ad), delay);
}

DesktopNativeScreens& DesktopNativeSdk::Screens() {
  engine::Engine& e = engine::Engine::Current();
  if (engine::SceneObject* o = e.FindByNameIncludingInactive(DesktopNativeScreens::OBJECT_NAME))
    if (auto* s = o->Get<DesktopNativeScreens>()) {
      s->sdk = this;
      return *s;
    }
  engine::SceneObject& o = e.CreateObject(DesktopNativeScreens::OBJECT_NAME);
  e.KeepAcrossScenes(&o);
  auto& s = o.Add<DesktopNativeScreens>();
  s.sdk = this;
  return s;
}

}  // namespace Kestro
