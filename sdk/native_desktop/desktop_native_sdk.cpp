/*
 * Plays the part of the Android activity on a desktop, so that logins, purchases and ads can be
 * exercised without a phone. A call on the activity reaches Call, which hands messages to Request;
 * Request shows a screen and queues an answer shaped by settings.outcome. Answers wait in the
 * DesktopNativeScreens queue until OnFrame finds them due and Deliver sends them to the PelReceive
 * object. Buttons on the screens answer through the same queue. Without a window nobody can press
 * them, so Request sets timers that press them instead.
 */
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "sdk/channel/pel_params.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/default/base_sdk.h"
#include "sdk/default/desktop_asset_host.h"
#include "sdk/facade/zjson.h"

namespace Kestro {

using PelSDK::AdParams;
using PelSDK::FromAndroid;
using PelSDK::SendAndroid;

namespace {

// Returns a reference to the pointer so that Install and the destructor can assign through it. It
// does not own the object.
DesktopNativeSdk*& InstalledPtr() {
  static DesktopNativeSdk* p = nullptr;
  return p;
}

constexpr const char* kLog = "[NativeSdk] ";
const engine::Color kPlate(0.09f, 0.1f, 0.14f, 0.96f);
const engine::Color kAccent(0.95f, 0.55f, 0.12f);
const engine::Color kBlue(0.2f, 0.45f, 0.8f);
const engine::Color kGrey(0.4f, 0.42f, 0.46f);

// Layout numbers in the screens below are pixels from the parent's centre, with y growing
// downwards: titles carry negative y and the buttons under them positive y.
engine::SceneObject& Node(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                          engine::Vec2 size) {
  engine::SceneObject& o = engine::CreateObject(name, &parent);
  o.Add<engine::UiRect>().SetCentered(pos, size);
  return o;
}

engine::UiText& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      engine::Vec2 pos, engine::Vec2 size, float fontSize,
                      engine::Color color = engine::Color::White()) {
  auto& t = Node(parent, name, pos, size).Add<engine::UiText>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

// The label is a child of the button and has its size, so hiding or moving the button takes the
// text along.
engine::SceneObject& Button(engine::SceneObject& parent, const std::string& name,
                            const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                            engine::Color color, std::function<void()> onClick) {
  engine::SceneObject& o = Node(parent, name, pos, size);
  o.Add<engine::UiImage>().color = color;
  o.Add<engine::UiButton>().onClick.Add(std::move(onClick));
  Label(o, name + "Label", text, {0, 0}, size, 26);
  return o;
}

// A missing key and a value of another type both read as empty, so a numeric productName shows as
// blank and does not throw.
std::string PayJsonText(const Kestro::ZNode& o, const char* name) {
  auto it = o.find(name);
  return it != o.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

// --- the bridge side ---

DesktopNativeSdk::DesktopNativeSdk(Settings s, std::shared_ptr<engine::HostBridge> next)
    : settings(s), _next(std::move(next)), _startRealTime(engine::Time::realTime) {}

// Clears the pointer only if it still names this object. When a second Install has already put its
// own object there, the late end of the first must not wipe it.
DesktopNativeSdk::~DesktopNativeSdk() {
  if (InstalledPtr() == this) InstalledPtr() = nullptr;
}

std::shared_ptr<DesktopNativeSdk> DesktopNativeSdk::Install(Settings s) {
  auto sdk = std::make_shared<DesktopNativeSdk>(s);
  engine::HostBridge::Install(std::make_shared<DesktopAssetHost>(sdk));
  InstalledPtr() = sdk.get();
  // The screens (and the start-up answer) need no request to exist.
  if (engine::Engine::CurrentOrNull()) sdk->Screens();
  engine::Log::Info(std::string(kLog) + "desktop stand-in installed: outcome " +
                    OutcomeName(s.outcome) + ", sub-channel " + std::to_string(s.channel));
  return sdk;
}

DesktopNativeSdk* DesktopNativeSdk::Installed() {
  return InstalledPtr();
}

// Leaves out untouched when the word is unknown, which lets Configure pass the live setting
// directly. Both "success" and "succeed" are accepted; OutcomeName gives back "success".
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
  // Reached only by a value outside the four outcomes, such as one cast from a number.
  return "?";
}

// Takes either one outcome word or a key with a number, for example "fail" or "delay 2". The why
// text is written only on failure. Requests already queued keep the outcome and delay they were
// made with.
bool DesktopNativeSdk::Configure(const std::vector<std::string>& words, std::string& why) {
  if (words.size() == 1 && ParseOutcome(words[0], settings.outcome)) {
    engine::Log::Info(std::string(kLog) + "outcome " + OutcomeName(settings.outcome));
    return true;
  }
  double v = 0;
  // The v >= 0 test turns away negative numbers and also NaN, which compares false with
  // everything.
  if (words.size() == 2 && engine::ParseDouble(words[1], v) && v >= 0) {
    const std::string& key = words[0];
    // The channel is cut to a whole number, so 3.7 becomes 3. The watchdog is not a setting of
    // this class and goes to the PelSDKManager.
    if (key == "delay") settings.answerDelay = v;
    else if (key == "video") settings.videoSeconds = v;
    else if (key == "channel") settings.channel = static_cast<int32_t>(v);
    else if (key == "watchdog") PelSDK::PelSDKManager::SetRewardWatchdogSeconds(static_cast<float>(v));
    // An unknown key has changed nothing above; this check sends it on to the error text.
    if (key == "delay" || key == "video" || key == "channel" || key == "watchdog") {
      engine::Log::Info(std::string(kLog) + key + " " + words[1]);
      return true;
    }
  }
  why = "expected success|fail|never|cancel, or delay|video|channel|watchdog NUMBER";
  return false;
}

bool DesktopNativeSdk::Interactive() const {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e && !e->Headless();
}

// Ads count as loaded once adLoadSeconds of real time have passed since construction. With 3
// seconds and a start at 10, the answer turns true at 13, whether or not the game is paused.
bool DesktopNativeSdk::AdsLoaded() const {
  return engine::Time::realTime - _startRealTime >= settings.adLoadSeconds;
}

engine::HostValue DesktopNativeSdk::CallStatic(const std::string& className,
                                               const std::string& method,
                                               const std::vector<engine::HostValue>& args) {
  return _next ? _next->CallStatic(className, method, args) : engine::HostValue{};
}

engine::HostValue DesktopNativeSdk::GetStaticField(const std::string& className,
                                                   const std::string& field) {
  // Hands out the activity token that Call compares its target with. Other fields go to the next
  // bridge, or give an empty value if there is none.
  if (className == kHostPlayerClass && field == "currentActivity") return DesktopAssetHost::kActivity;
  return _next ? _next->GetStaticField(className, field) : engine::HostValue{};
}

engine::HostValue DesktopNativeSdk::Call(engine::HostObject target, const std::string& method,
                                         const std::vector<engine::HostValue>& args) {
  if (target != DesktopAssetHost::kActivity)
    return _next ? _next->Call(target, method, args) : engine::HostValue{};
  // The argument count is checked before either element is touched, and get_if accepts only the
  // exact type, so a 64-bit number in place of the int also throws.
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
    engine::Log::Info(std::string(kLog) + "event " + *json);
    return {};
  }
  // All ad kinds share one loading clock, so these flags turn true together.
  if (method == "getIntersFlag" || method == "getVideoFlag" || method == "getHiddenVideoFlag" ||
      method == "getBigNativeFlag" || method == "getFloatIconFlag" ||
      method == "getNativeLucencyFlag")
    return AdsLoaded();
  if (method == "isSupportExit") return false;
  if (method == "isSingleGame") return true;
  if (method == "getCustomSwitch") return false;
  if (method == "requestChannelValue") return settings.channel;
  if (method == "getNewTime") return engine::Clock::NowUnixMillis();
  // Throwing for an unknown method makes a misspelt or new call show up at once and not pass as an
  // empty result.
  throw engine::HostError("java.lang.NoSuchMethodException: " + method);
}

// The msg is a string even when it holds JSON, so purchase and ad results are encoded twice and
// the receiver has to parse twice. The text is built now and delivered later, which fixes its
// content at request time. Capturing s by reference holds because the queue that stores the lambda
// belongs to s.
void DesktopNativeSdk::Answer(int32_t type, const std::string& msg, double delay) {
  Kestro::ZNode a = Kestro::ZNode::object();
  a["type"] = type;
  a["msg"] = msg;
  const std::string json = Kestro::ZJson::Dump(a);
  DesktopNativeScreens& s = Screens();
  s.After(delay, [&s, json] { s.Deliver(json); });
}

// Type and status travel as text, not numbers: an adType of 3 gives adCode "desktop-3" and adType
// "3". Only the two failure statuses carry an error entry.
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

// Outcome and delay are copied once at the top, so one request is handled by one set of values. As
// a rule Fail answers without opening a screen, and Never leaves the game waiting. Succeed and
// Cancel differ only where a person could back out, as in a purchase or a video.
void DesktopNativeSdk::Request(int32_t type, const std::string& msg) {
  _requests.emplace_back(type, msg);
  engine::Log::Info(std::string(kLog) + "request " + std::to_string(type) +
                    (msg.empty() ? "" : " " + msg));
  DesktopNativeScreens& s = Screens();
  const Outcome out = settings.outcome;
  const double d = settings.answerDelay;
  // True when there is no window, so timers must do what a person would do with the buttons.
  const bool auto_ = !Interactive();
  switch (type) {
    case SendAndroid::Login:
      // Never shows only the pending notice, which disappears by itself. Cancel has no meaning for
      // a login and takes the success branch.
      if (out == Outcome::Never) {
        s.ShowLoginNotice("正在登录…");
      } else if (out == Outcome::Fail) {
        s.ShowLoginNotice("登录失败，请稍后再试");
        Answer(FromAndroid::LoginFail, "", d);
      } else {
        s.ShowLoginNotice("欢迎回来，游客 已登录");
        Answer(FromAndroid::LoginSuccess, "desktop-guest", d);
      }
      break;
    case SendAndroid::switchAccount:
      // Only success is reported; under the other outcomes the account stays as it was and nothing
      // is sent.
      if (out == Outcome::Succeed) Answer(FromAndroid::onSwitchAccount, "", d);
      break;
    case SendAndroid::onLogout:
      if (out != Outcome::Never) Answer(FromAndroid::LogOut, "", d);
      break;
    case SendAndroid::Pay: {
      Kestro::ZNode p;
      try {
        p = Kestro::ZJson::Parse(msg);
      } catch (const Kestro::ZJsonError& e) {
        engine::Log::Error(std::string(kLog) + "purchase request is not JSON: " + e.what());
        // A request that cannot be read is dropped before it uses up an order number.
        break;
      }
      if (!p.is_object()) break;
      const std::string productId = PayJsonText(p, "productId");
      const std::string orderId = "DESKTOP-" + std::to_string(++_orders);
      // Only a whole number counts as a price. A price sent as 6.5 or as the text "6" is shown as
      // 0.
      const int32_t price = p.contains("price") && p["price"].is_number_integer() ? p["price"].get<int32_t>() : 0;
      // Called when the dialog closes, with paid false for a cancel. It passes no delay, because
      // the person or the timer has already done the waiting.
      auto answer = [this, productId, orderId](bool paid) {
        Kestro::ZNode r = Kestro::ZNode::object();
        r["payResult"] = paid ? "0" : "1";
        r["productId"] = productId;
        r["orderId"] = orderId;
        Answer(FromAndroid::PayResult, Kestro::ZJson::Dump(r));
      };
      // A failing purchase is answered after the delay and never shows the dialog.
      if (out == Outcome::Fail) {
        Answer(FromAndroid::PayResult,
               Kestro::ZJson::Dump(Kestro::ZNode{{"payResult", 1}, {"productId", productId}, {"orderId", orderId}}), d);
        break;
      }
      s.ShowPayDialog(PayJsonText(p, "productName"), PayJsonText(p, "productDesc"), price, answer);
      // These timers press a button through ClosePay, so the answer takes the same path as a
      // click. Under Never no timer is set and the dialog stays open.
      if (auto_ && out == Outcome::Succeed) s.After(d, [&s] { s.ClosePay(true); });
      if (auto_ && out == Outcome::Cancel) s.After(d, [&s] { s.ClosePay(false); });
      break;
    }
    case SendAndroid::payOK:
      engine::Log::Info(std::string(kLog) + "order " + msg + " delivered");
      break;
    case SendAndroid::Gift: {
      // Cancel gives the same answer as Fail here: no items and the message "fail".
      if (out == Outcome::Never) break;
      Kestro::ZNode r = Kestro::ZNode::object();
      r["propNumber"] = out == Outcome::Succeed ? 100 : 0;
      r["propType"] = "coin";
      r["msg"] = out == Outcome::Succeed ? "success" : "fail";
      Answer(FromAndroid::onRedeemResult, Kestro::ZJson::Dump(r), d);
      break;
    }
    case SendAndroid::ShowInterVideo:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_SHOW_FAILED, d);
        break;
      }
      s.ShowInterstitial();
      if (out == Outcome::Never) break;
      // The show is reported now; AD_CLOSE follows from CloseInterstitial, whether a person or the
      // timer below calls it.
      AnswerAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_SHOW_SUCCESS);
      if (auto_) s.After(d, [&s] { s.CloseInterstitial(); });
      break;
    case SendAndroid::BannerAD:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_BANNER, AdParams::AD_LOAD_FAILED, d);
        break;
      }
      // "1" puts the banner at the top; any other text puts it at the bottom.
      s.ShowBanner(msg == "1");
      if (out != Outcome::Never) AnswerAd(AdParams::AD_TYPE_BANNER, AdParams::AD_SHOW_SUCCESS);
      break;
    case SendAndroid::HideBanner: s.HideBanner(); break;
    case SendAndroid::ShowRewardedVideo:
    case SendAndroid::showHiddenVideo:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_SHOW_FAILED, d);
        // The reward result is sent as well as the ad status, so code waiting for the reward
        // learns that there is none.
        Answer(FromAndroid::onResult, "0", d);
        break;
      }
      s.ShowRewardedVideo();
      if (out == Outcome::Never) break;
      AnswerAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_SHOW_SUCCESS);
      if (auto_) {
        // The timer does not wait for the countdown. With a delay of 0.5 and a 5 second video, the
        // reward arrives after half a second. Cancel ends the video without one.
        const bool reward = out == Outcome::Succeed;
        s.After(d, [&s, reward] { s.FinishVideo(reward); });
      }
      break;
    case SendAndroid::showBigNative:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_NATIVEBIG, AdParams::AD_SHOW_FAILED, d);
        break;
      }
      s.ShowBigNative();
      if (out != Outcome::Never) AnswerAd(AdParams::AD_TYPE_NATIVEBIG, AdParams::AD_SHOW_SUCCESS);
      break;
    case SendAndroid::hideBigNative: s.HideBigNative(); break;
    case SendAndroid::ShowFloatIcon:
    case SendAndroid::ShowNativeLucency: {
      const bool icon = type == SendAndroid::ShowFloatIcon;
      const int32_t adType = icon ? AdParams::AD_TYPE_FLOAT_ICON : AdParams::AD_TYPE_NATIVE_LUCENCY;
      // The centre is the fallback for each axis on its own: a message with only PosX 0.2 gives
      // (0.2, 0.5), and text that is not JSON gives the middle of the screen.
      float x = 0.5f, y = 0.5f;
      try {
        Kestro::ZNode p = Kestro::ZJson::Parse(msg);
        if (p.is_object() && p.contains("PosX") && p["PosX"].is_number()) x = p["PosX"].get<float>();
        if (p.is_object() && p.contains("PosY") && p["PosY"].is_number()) y = p["PosY"].get<float>();
      } catch (const Kestro::ZJsonError&) {
        engine::Log::Warning(std::string(kLog) + "position is not JSON; centred");
      }
      if (out == Outcome::Fail) {
        AnswerAd(adType, AdParams::AD_SHOW_FAILED, d);
        break;
      }
      if (icon) s.ShowFloatIcon(x, y);
      else s.ShowLucency(x, y);
      if (out != Outcome::Never) AnswerAd(adType, AdParams::AD_SHOW_SUCCESS);
      break;
    }
    case SendAndroid::HideFloatIcon: s.HideFloatIcon(); break;
    case SendAndroid::HideNativeLucency: s.HideLucency(); break;
    case SendAndroid::ShowSplash:
      if (out == Outcome::Fail) {
        AnswerAd(AdParams::AD_TYPE_SPLASH, AdParams::AD_LOAD_FAILED, d);
        break;
      }
      s.ShowSplash();
      if (out == Outcome::Never) break;
      AnswerAd(AdParams::AD_TYPE_SPLASH, AdParams::AD_SHOW_SUCCESS);
      // Uses the same floor of one second as ShowSplash, so a delay of 0.2 still closes at 1.
      // ShowSplash queued its own timer first, so the screen is down before AD_CLOSE is delivered.
      AnswerAd(AdParams::AD_TYPE_SPLASH, AdParams::AD_CLOSE, std::max(d, 1.0));
      break;
    case SendAndroid::getGameObbRes:
      if (out != Outcome::Never) Answer(FromAndroid::onResourceResult, out == Outcome::Fail ? "" : "desktop:" + msg, d);
      break;
    case SendAndroid::setGameArchive: {
      // Only the first underscore separates key from content, so the content may hold more of
      // them: "1_a_b" stores "a_b" under "1".
      const size_t cut = msg.find('_');
      if (cut != std::string::npos) _archives[msg.substr(0, cut)] = msg.substr(cut + 1);
      if (out != Outcome::Never) Answer(FromAndroid::getGameArchive, out == Outcome::Fail ? "0" : "1", d);
      break;
    }
    case SendAndroid::getGameArchive:
      // A key that was never stored answers with an empty string. Saving, loading and clearing all
      // reply with the same message type, so the receiver can tell them apart only by what it
      // asked for.
      if (out != Outcome::Never) Answer(FromAndroid::getGameArchive, out == Outcome::Fail ? "" : _archives[msg], d);
      break;
    case SendAndroid::ClearGameArchive:
      _archives.erase(msg);
      if (out != Outcome::Never) Answer(FromAndroid::getGameArchive, out == Outcome::Fail ? "0" : "1", d);
      break;
    case SendAndroid::getBlockedWords: {
      if (out == Outcome::Never) break;
      // The reply has two parts: whether the check worked, then whether a blocked word was found.
      // "a bad day" gives "true_true" on success and "false_true" on Fail.
      const bool contains = msg.find("坏") != std::string::npos || msg.find("bad") != std::string::npos;
      Answer(FromAndroid::OnSelectResult,
             std::string(out == Outcome::Fail ? "false" : "true") + "_" + (contains ? "true" : "false"), d);
      break;
    }
    default:
      // Analytics, role data, pages, vibration, cross promotion: nothing to
      // show on the desktop; the log line above is the record.
      break;
  }
}

// --- the screens ---

void DesktopNativeScreens::After(double seconds, std::function<void()> fn) {
  // Due times are in real time, so answers and closing timers go on while the game's own time is
  // stopped.
  _timed.push_back({engine::Time::realTime + seconds, std::move(fn)});
}

// The receiver is looked up at delivery, not when the answer was queued. If it has gone in
// between, the answer is logged and lost, not retried. Both the object and the method are found by
// text, so the compiler cannot notice a renamed one.
void DesktopNativeScreens::Deliver(const std::string& json) {
  engine::SceneObject* receiver = engine::FindByName("PelReceive");
  if (!receiver) {
    engine::Log::Warning(std::string(kLog) + "no PelReceive; answer lost: " + json);
    return;
  }
  engine::Send(receiver, "recieveMessageFromAndroid", json);
}

void DesktopNativeScreens::OnFrame() {
  // The start-up answer waits until the receiver exists, as sending it earlier would lose it. The
  // flag is set under every outcome, so with Never nothing is sent even if the outcome changes
  // later. Cancel counts as success here.
  if (!_initSent && engine::FindByName("PelReceive") && sdk) {
    _initSent = true;
    if (sdk->settings.outcome == DesktopNativeSdk::Outcome::Fail) sdk->Answer(FromAndroid::InitSDKFail, "");
    else if (sdk->settings.outcome != DesktopNativeSdk::Outcome::Never)
      sdk->Answer(FromAndroid::InitSDKSuccessful, "");
  }
  // Due calls run in the order they were asked for; a call may ask for more.
  std::vector<Timed> due;
  // Due calls are moved out of the queue before one of them runs, because a call may add to
  // _timed, which would invalidate an iterator into it. Anything added meanwhile waits for the
  // next frame, so a call that keeps re-queuing itself cannot hang this one.
  for (auto it = _timed.begin(); it != _timed.end();) {
    if (it->due <= engine::Time::realTime) {
      due.push_back(std::move(*it));
      it = _timed.erase(it);
    } else {
      ++it;
    }
  }
  for (Timed& t : due) t.fn();
  // Comes after the due calls, since one of them may just have finished the video and cleared
  // these pointers.
  if (IsOpen(_video) && _videoCountdown) {
    const double left = _videoEnds - engine::Time::realTime;
    if (left > 0) {
      // Rounding up keeps the text at 1 until the time is really over: 4.2 seconds left shows 5,
      // and 0.3 shows 1.
      _videoCountdown->SetText(std::to_string(static_cast<int>(std::ceil(left))) + " 秒后可领取奖励");
    } else {
      _videoCountdown->SetText("奖励已获得");
      if (_videoClose) _videoClose->SetActive(true);
    }
  }
}

// The canvas is made on first use and again if it has been removed. As a child of the kept object,
// it outlives scene changes together with it.
engine::SceneObject& DesktopNativeScreens::Root() {
  if (engine::SceneObject* r = _root.Get()) return *r;
  engine::SceneObject& r = engine::CreateObject("NativeSdkCanvas", &Object());
  r.Add<engine::UiRect>().SetStretch();
  r.Add<engine::UiCanvas>().sortOrder = 10000;
  _root = &r;
  return r;
}

// Makes a stretched layer for one screen; fullScreen adds the dark panel that dims the game behind
// it. The caller has to store the result in its own Ref, or Close and IsOpen will not find it.
engine::SceneObject& DesktopNativeScreens::Screen(const std::string& name, bool fullScreen) {
  engine::SceneObject& s = engine::CreateObject(name, &Root());
  auto& rect = s.Add<engine::UiRect>();
  rect.SetStretch();
  if (fullScreen) s.Add<engine::UiPanel>().color = engine::Color(0, 0, 0, 0.82f);
  return s;
}

// A closed screen stays as an inactive object until the next one of its
// kind replaces it, so scripts can see that it went away.
void DesktopNativeScreens::Close(engine::Ref<engine::SceneObject>& screen) {
  if (engine::SceneObject* s = screen.Get()) s->SetActive(false);
}

// Removes the object itself, where Close only hides it. Each Show method calls this first, so
// there is at most one object of each kind. An empty reference is accepted.
void DesktopNativeScreens::Discard(engine::Ref<engine::SceneObject>& screen) {
  if (engine::SceneObject* s = screen.Get()) engine::Remove(s);
  screen = nullptr;
}

// False both for a screen that was never made and for one that was closed but is still there.
bool DesktopNativeScreens::IsOpen(const engine::Ref<engine::SceneObject>& screen) {
  engine::SceneObject* s = screen.Get();
  return s && s->ActiveSelf();
}

void DesktopNativeScreens::ShowLoginNotice(const std::string& text) {
  Discard(_login);
  engine::SceneObject& s = engine::CreateObject("NativeLoginNotice", &Root());
  s.Add<engine::UiRect>().SetAnchored({0.5f, 0.0f}, {0, 24}, {560, 72});
  s.Add<engine::UiImage>().color = kPlate;
  Label(s, "NativeLoginText", DesktopNativeSdk::kLoginNoticePrefix + text, {0, 0}, {540, 60}, 28);
  _login = &s;
  // The timer remembers which notice it was set for. With notices at 0 and 1 second, the first
  // timer fires at 2.5, finds its own notice replaced and does nothing; the second closes its
  // notice at 3.5.
  engine::Ref<engine::SceneObject> mine(&s);
  After(2.5, [this, mine]() mutable {
    if (mine.Get() && mine.Get() == _login.Get()) Close(_login);
  });
}

void DesktopNativeScreens::ShowBanner(bool top) {
  Discard(_banner);
  engine::SceneObject& s = engine::CreateObject("NativeBanner", &Root());
  // A phone banner's proportions, centred: clear of the game's corner controls.
  s.Add<engine::UiRect>().SetAnchored({0.5f, top ? 0.0f : 1.0f}, {0, 0}, {600, 72});
  // The strip lies over the game's bottom edge without taking its touches:
  // the game's own controls there stay usable, as under a channel banner.
  auto& strip = s.Add<engine::UiImage>();
  strip.color = engine::Color(0.98f, 0.92f, 0.7f, 1.0f);
  strip.raycastTarget = false;
  Label(s, "NativeBannerText", "横幅广告 · 城市快运 — 立即下载", {-50, 0}, {480, 60}, 26,
        engine::Color(0.2f, 0.16f, 0.1f));
  // The badge lies on the strip and must let touches through as well, or it would block a patch of
  // the game.
  auto& badge = Node(s, "NativeBannerBadge", {250, 0}, {80, 40}).Add<engine::UiImage>();
  badge.color = kAccent;
  badge.raycastTarget = false;
  Label(s, "NativeBannerBadgeText", "广告", {250, 0}, {80, 40}, 22);
  _banner = &s;
}

void DesktopNativeScreens::HideBanner() { Close(_banner); }

void DesktopNativeScreens::ShowInterstitial() {
  Discard(_inters);
  engine::SceneObject& s = Screen("NativeInterstitial", true);
  Node(s, "NativeIntersCard", {0, 0}, {760, 460}).Add<engine::UiImage>().color = engine::Color(0.16f, 0.3f, 0.5f);
  Node(s, "NativeIntersArt", {0, -40}, {700, 300}).Add<engine::UiImage>().color = engine::Color(0.35f, 0.62f, 0.85f);
  Label(s, "NativeIntersTitle", "插屏广告", {0, -120}, {600, 70}, 52);
  Label(s, "NativeIntersText", "驾驶巴士穿越城市，接送每一位乘客", {0, -30}, {680, 60}, 30);
  Label(s, "NativeIntersTag", "广告", {-330, -205}, {80, 36}, 22, kAccent);
  // The button sits below this component's object, so the captured this stays valid as long as the
  // button can be pressed.
  Button(s, "NativeIntersClose", "关闭", {0, 170}, {220, 64}, kBlue, [this] { CloseInterstitial(); });
  _inters = &s;
}

void DesktopNativeScreens::CloseInterstitial() {
  // The button and the timer may both try to close the screen. The first hides it and the second
  // stops here, so AD_CLOSE is sent once per showing. The other closing methods rely on the same
  // check.
  if (!IsOpen(_inters)) return;
  Close(_inters);
  engine::Log::Info(std::string(kLog) + "interstitial closed");
  if (sdk) sdk->AnswerAd(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLOSE);
}

void DesktopNativeScreens::ShowRewardedVideo() {
  Discard(_video);
  engine::SceneObject& s = Screen("NativeRewardedVideo", true);
  const double seconds = sdk ? sdk->settings.videoSeconds : 5.0;
  _videoEnds = engine::Time::realTime + seconds;
  Node(s, "NativeVideoFrame", {0, -30}, {960, 540}).Add<engine::UiImage>().color = engine::Color(0.12f, 0.14f, 0.2f);
  Node(s, "NativeVideoScene", {0, -30}, {900, 420}).Add<engine::UiImage>().color = engine::Color(0.25f, 0.55f, 0.35f);
  Label(s, "NativeVideoTitle", "激励视频", {0, -200}, {600, 70}, 50);
  Label(s, "NativeVideoText", "看完视频即可获得奖励", {0, -110}, {700, 50}, 30);
  _videoCountdown = &Label(s, "NativeVideoCountdown",
                           std::to_string(static_cast<int>(std::ceil(seconds))) + " 秒后可领取奖励",
                           {0, 120}, {600, 50}, 32, kAccent);
  Button(s, "NativeVideoSkip", "跳过", {520, -300}, {150, 56}, kGrey, [this] { FinishVideo(false); });
  engine::SceneObject& close =
      Button(s, "NativeVideoClose", "关闭并领取", {0, 290}, {280, 64}, kBlue, [this] { FinishVideo(true); });
  // The claim button starts hidden and OnFrame shows it when the countdown ends; a video of zero
  // length has it from the start. Skipping is possible at any moment and gives no reward.
  close.SetActive(seconds <= 0);
  _videoClose = &close;
  _video = &s;
}

void DesktopNativeScreens::FinishVideo(bool rewarded) {
  if (!IsOpen(_video)) return;
  Close(_video);
  engine::Log::Info(std::string(kLog) + (rewarded ? "rewarded video watched" : "rewarded video skipped"));
  // The closed screen still exists until the next video replaces it, so these are cleared to keep
  // OnFrame away from its widgets.
  _videoCountdown = nullptr;
  _videoClose = nullptr;
  if (!sdk) return;
  // The reward result is queued before the close status, and calls due together run in that order,
  // so the game knows about the reward when it hears that the ad has closed.
  sdk->Answer(FromAndroid::onResult, rewarded ? "1" : "0");
  sdk->AnswerAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_CLOSE);
}

void DesktopNativeScreens::ShowBigNative() {
  Discard(_bigNative);
  engine::SceneObject& s = engine::CreateObject("NativeBigNative", &Root());
  s.Add<engine::UiRect>().SetCentered({0, 40}, {620, 420});
  s.Add<engine::UiImage>().color = kPlate;
  Node(s, "NativeBigArt", {0, -50}, {580, 240}).Add<engine::UiImage>().color = engine::Color(0.8f, 0.45f, 0.25f);
  Label(s, "NativeBigTitle", "原生大图广告", {0, -50}, {560, 60}, 40);
  Label(s, "NativeBigText", "新车型上线，快来试驾", {0, 110}, {560, 44}, 28);
  Button(s, "NativeBigNativeClose", "×", {280, -180}, {56, 56}, kGrey, [this] { CloseBigNative(); });
  _bigNative = &s;
}

// This is the player's own close button and reports AD_CLOSE. HideBigNative is the game's request
// and sends nothing back.
void DesktopNativeScreens::CloseBigNative() {
  if (!IsOpen(_bigNative)) return;
  Close(_bigNative);
  if (sdk) sdk->AnswerAd(AdParams::AD_TYPE_NATIVEBIG, AdParams::AD_CLOSE);
}

void DesktopNativeScreens::HideBigNative() { Close(_bigNative); }

void DesktopNativeScreens::ShowFloatIcon(float x, float y) {
  Discard(_float);
  engine::SceneObject& s = engine::CreateObject("NativeFloatIcon", &Root());
  // The position is a fraction of the screen, from the top left.
  s.Add<engine::UiRect>().SetAnchored({std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)}, {0, 0}, {110, 110});
  s.Add<engine::UiImage>().color = kAccent;
  // A tap reports a click and leaves the icon in place, so each further tap reports again.
  s.Add<engine::UiButton>().onClick.Add([this] {
    if (sdk) sdk->AnswerAd(AdParams::AD_TYPE_FLOAT_ICON, AdParams::AD_CLICK);
  });
  Label(s, "NativeFloatText", "好玩", {0, 0}, {100, 100}, 30);
  _float = &s;
}

void DesktopNativeScreens::HideFloatIcon() { Close(_float); }

// Placed like the float icon, but half transparent and without a button, so it reports no clicks.
void DesktopNativeScreens::ShowLucency(float x, float y) {
  Discard(_lucency);
  engine::SceneObject& s = engine::CreateObject("NativeLucency", &Root());
  s.Add<engine::UiRect>().SetAnchored({std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)}, {0, 0}, {360, 120});
  s.Add<engine::UiImage>().color = engine::Color(0.1f, 0.1f, 0.1f, 0.45f);
  Label(s, "NativeLucencyText", "原生广告", {0, 0}, {340, 100}, 30);
  _lucency = &s;
}

void DesktopNativeScreens::HideLucency() { Close(_lucency); }

void DesktopNativeScreens::ShowSplash() {
  Discard(_splash);
  engine::SceneObject& s = Screen("NativeSplash", true);
  Label(s, "NativeSplashText", "开屏广告", {0, 0}, {800, 100}, 64);
  _splash = &s;
  engine::Ref<engine::SceneObject> mine(&s);
  // The same guard as in the login notice: the timer closes the splash only if it is still the one
  // it was set for.
  After(std::max(sdk ? sdk->settings.answerDelay : 1.0, 1.0), [this, mine] {
    if (mine.Get() && mine.Get() == _splash.Get()) Close(_splash);
  });
}

void DesktopNativeScreens::ShowPayDialog(const std::string& productName,
                                         const std::string& productDesc, int32_t price,
                                         std::function<void(bool)> done) {
  // A dialog still open is cancelled first, so the earlier purchase gets its unpaid answer before
  // its callback is overwritten below.
  if (IsOpen(_pay)) ClosePay(false);
  Discard(_pay);
  engine::SceneObject& s = Screen("NativePayDialog", true);
  Node(s, "NativePayCard", {0, 0}, {640, 420}).Add<engine::UiImage>().color = engine::Color(0.96f, 0.96f, 0.97f);
  const engine::Color ink(0.12f, 0.12f, 0.15f);
  Label(s, "NativePayTitle", "确认支付", {0, -160}, {560, 60}, 40, ink);
  Label(s, "NativePayProduct", "商品：" + productName, {0, -80}, {560, 50}, 32, ink);
  Label(s, "NativePayDesc", productDesc, {0, -25}, {560, 44}, 26, engine::Color(0.35f, 0.35f, 0.4f));
  Label(s, "NativePayPrice", "价格：" + std::to_string(price), {0, 40}, {560, 56}, 36, kAccent);
  Button(s, "NativePayButton", "支付", {-130, 140}, {220, 64}, engine::Color(0.1f, 0.62f, 0.3f), [this] { ClosePay(true); });
  Button(s, "NativePayCancel", "取消", {130, 140}, {220, 64}, kGrey, [this] { ClosePay(false); });
  _pay = &s;
  _payDone = std::move(done);
}

// The one way out of the dialog, for both buttons, the timers and a newer purchase. Once it is
// closed, further calls do nothing, so each dialog answers at most once.
void DesktopNativeScreens::ClosePay(bool paid) {
  if (!IsOpen(_pay)) return;
  Close(_pay);
  // The callback is taken out of the member before it runs, so it could open a new dialog without
  // having its callback wiped afterwards. The explicit null is needed because a moved-from
  // std::function may still hold something.
  auto done = std::move(_payDone);
  _payDone = nullptr;
  engine::Log::Info(std::string(kLog) + (paid ? "payment confirmed" : "payment cancelled"));
  if (done) done(paid);
}

}  // namespace Kestro
