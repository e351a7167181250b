/*
 * Turns the game's requests into calls on the one PelSDKInterface held in InterfaceSlot, which is
 * chosen on first use. Where a result is expected, the callback is stored on the interface before
 * the request goes out, because an implementation may answer inside the call. The shared state
 * sits in statics, while the wait for a rewarded video is kept in the component. ShowReward stops
 * game time during that wait, which ends with the answer or, when the watchdog runs out, in
 * OnFrame. Destroying the live manager quits the application.
 */
#include "sdk/channel/pel_sdk_manager.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "sdk/channel/pel_sdk_callback.h"
#include "sdk/channel/pel_sdk_interface_android.h"
#include "sdk/channel/pel_sdk_interface_default.h"
#include "sdk/channel/pel_sdk_interface_noad.h"
#include "sdk/config/game_setting.h"
#include "sdk/core/zjson.h"
#include "sdk/default/base_sdk.h"
#include "sdk/services/facade_calls.h"

namespace PelSDK {

namespace {

// This and the accessors below wrap function-local statics, which are built on first use, so they
// work whatever order the program's files are initialised in.
engine::Ref<PelSDKManager>& InstanceRef() {
  static engine::Ref<PelSDKManager> r;
  return r;
}
// The manager whose end ends the application (a Ref reads empty by the
// time its target's OnDestroyed runs).
PelSDKManager*& Live() {
  static PelSDKManager* p = nullptr;
  return p;
}
// Owns the chosen interface together with the result callbacks stored on it. Empty means that the
// next access chooses one.
std::unique_ptr<PelSDKInterface>& InterfaceSlot() {
  static std::unique_ptr<PelSDKInterface> p;
  return p;
}
constexpr float kDefaultRewardWatchdogSeconds = 60.0f;
float& WatchdogSeconds() {
  static float s = kDefaultRewardWatchdogSeconds;
  return s;
}
// Bumped by every rewarded-video show, so an answer to an earlier show
// (one the watchdog already gave up on) does not act twice.
uint64_t& RewardSeq() {
  static uint64_t s = 0;
  return s;
}
std::function<void(const std::string&)>& ToastHandler() {
  static std::function<void(const std::string&)> h;
  return h;
}

// The callbacks are optional and default to empty, and calling an empty std::function throws, so
// they are run through this check.
void Run(const PelSDKManager::Action& a) {
  if (a) a();
}

// The result callback of one ad type: ignores other types and maps the
// status onto the four ad callbacks of this show.
PelSDKInterface::AdCallback AdResult(int32_t type, PelSDKManager::Action showSuccess,
                                     PelSDKManager::Action showFailed,
                                     PelSDKManager::Action clicked,
                                     PelSDKManager::Action closed) {
  // Captures by value: the answer may come long after the Show call that passed these actions has
  // returned.
  return [=](const AdParams& p) {
    if (p.adType != type) return;
    // Splash and banner are requested without asking for availability first, so a failed load is
    // the caller's notice that nothing will appear. The other types test a flag before showing,
    // and their load failures are ignored here.
    const bool loadFailIsShowFail =
        type == AdParams::AD_TYPE_SPLASH || type == AdParams::AD_TYPE_BANNER;
    switch (p.adStatus) {
      case AdParams::AD_LOAD_FAILED:
        if (loadFailIsShowFail) Run(showFailed);
        break;
      case AdParams::AD_SHOW_SUCCESS: Run(showSuccess); break;
      case AdParams::AD_SHOW_FAILED: Run(showFailed); break;
      case AdParams::AD_CLICK: Run(clicked); break;
      case AdParams::AD_CLOSE: Run(closed); break;
      default: break;
    }
  };
}

}  // namespace

PelSDKManager& PelSDKManager::Instance() {
  // The Ref reads empty once the component is destroyed, so a later call builds a new manager
  // instead of returning a dead one.
  if (PelSDKManager* m = InstanceRef().Get()) return *m;
  engine::SceneObject& o = engine::Engine::Current().CreateObject(OBJECT_NAME);
  PelSDKManager& m = o.Add<PelSDKManager>();
  InstanceRef() = &m;
  Live() = &m;
  engine::Engine::Current().KeepAcrossScenes(&o);
  // Runs after InstanceRef is set, so that a call to Instance() from within it would find this
  // manager rather than create a second one.
  PelSDKCallback::InitCallback();
  return m;
}

// Unlike Instance(), this never creates the manager.
bool PelSDKManager::HasInstance() {
  return InstanceRef().Get() != nullptr;
}

PelSDKInterface& PelSDKManager::Interface() {
  // Does not go through Instance(), so reading the interface creates no scene object. Until the
  // manager exists, the logged text after the colon is empty.
  PelSDKInterface& iface = InterfaceSlot() ? *InterfaceSlot() : ChooseInterface();
  std::string text;
  if (PelSDKManager* m = InstanceRef().Get()) text = m->Object().Name() + " (" + m->TypeName() + ")";
  engine::Log::Info("PelSDKInterface:" + text);
  return iface;
}

// Picks the implementation from the game setting's channel type and stores it, replacing whatever
// the slot held. Interface() calls this while the slot is empty.
PelSDKInterface& PelSDKManager::ChooseInterface() {
  using CT = Kestro::GameSetting::ChannelType;
  CT type = CT::Android;
  const Kestro::GameSetting* setting = Kestro::GameSetting::Known();
  // The scene is searched when no setting is known yet, and only if an engine exists, so the
  // choice can also be made before the engine is up. The type then stays Android.
  if (!setting && engine::Engine::CurrentOrNull())
    setting = engine::Engine::Current().FindFirst<Kestro::GameSetting>();
  if (setting) type = setting->appChannelType;
  std::unique_ptr<PelSDKInterface> chosen;
  if (type == CT::NoAd) {
    chosen = std::make_unique<PelSDKInterfaceNoAd>();
  } else if (type == CT::TiKTok) {
    std::unique_ptr<Kestro::SdkObject> obj = Kestro::ClassRegistry::Create(MINI_GAME_INTERFACE_CLASS);
    // The registry returns a general SdkObject, so the cast checks that it really is a bridge
    // interface. An object that is missing or of another type gives null and leads to the
    // do-nothing interface below.
    if (auto* mini = dynamic_cast<PelSDKInterface*>(obj.get())) {
      // Ownership moves from obj to chosen; without the release both pointers would delete the
      // same object.
      obj.release();
      chosen.reset(mini);
    } else {
      engine::Log::Error(std::string("[PelSDKManager] no mini-game interface \"") +
                         MINI_GAME_INTERFACE_CLASS + "\" in this build; the bridge does nothing");
      chosen = std::make_unique<PelSDKInterfaceDefault>();
    }
  } else {
    // Every channel type other than NoAd and TiKTok ends here, as does a run without a setting.
    chosen = std::make_unique<PelSDKInterfaceAndroid>();
  }
  InterfaceSlot() = std::move(chosen);
  return *InterfaceSlot();
}

void PelSDKManager::SetInterface(std::unique_ptr<PelSDKInterface> iface) {
  // The previous interface is destroyed along with its registered callbacks, so a reference
  // obtained earlier from Interface() must not be used after this. Passing null makes the next
  // access choose again.
  InterfaceSlot() = std::move(iface);
}

void PelSDKManager::SetToastHandler(std::function<void(const std::string&)> handler) {
  ToastHandler() = std::move(handler);
}

void PelSDKManager::ShowToast(const std::string& text) {
  if (ToastHandler()) ToastHandler()(text);
  else Kestro::FacadeCalls::ShowToast(text, 1.5f);
}

void PelSDKManager::SetRewardWatchdogSeconds(float seconds) {
  // Zero and negative values restore the default of 60 seconds. OnFrame reads the value anew each
  // frame, so a change also applies to a wait already running.
  WatchdogSeconds() = seconds > 0 ? seconds : kDefaultRewardWatchdogSeconds;
}
float PelSDKManager::RewardWatchdogSeconds() {
  return WatchdogSeconds();
}

void PelSDKManager::ResetForTests() {
  // Only the reference is dropped; the scene object itself stays. With Live() cleared as well, its
  // later destruction no longer quits the application.
  InstanceRef() = nullptr;
  Live() = nullptr;
  InterfaceSlot().reset();
  IsLogin = false;
  WatchdogSeconds() = kDefaultRewardWatchdogSeconds;
  RewardSeq() = 0;
  ToastHandler() = nullptr;
  PelSDKCallback::ResetForTests();
}

// --- account ---

void PelSDKManager::Login() {
  engine::Log::Info(std::string("[PelSDKManager] channel publisher SDK bridge, version ") + VERSION);
  // Login does not set IsLogin itself; that happens when the login is reported, as
  // PelSDKInterfaceNoAd does inside its own Login. Until then a repeated call is passed on again.
  if (IsLogin) {
    engine::Log::Info("玩家已经登录");
    return;
  }
  Interface().Login();
}

// Without a login this does nothing and logs nothing, and no logout callback is raised.
void PelSDKManager::LogOut() {
  if (IsLogin) Interface().Logout();
}

void PelSDKManager::SwitchAccount() {
  if (IsLogin) Interface().switchAccount();
  else engine::Log::Info("玩家未登录，请直接登录账号，无需切换账号");
}

void PelSDKManager::submitExtraData(const PELUserExtraData& data) {
  Interface().submitExtraData(data);
}

void PelSDKManager::Exit() {
  Interface().Exit();
}

// --- purchases and gifts ---

void PelSDKManager::Pay(const PELPayParams& payParams) {
  if (IsLogin) {
    // The interface gets a pointer to the caller's object, so it must copy whatever it needs after
    // this call returns.
    Interface().Pay(&payParams);
    return;
  }
  // Not logged in: ask for the login, and tell the caller the purchase did
  // not happen rather than leave it waiting.
  engine::Log::Warning("[PelSDKManager] Pay before login: asking for the login, purchase " +
                       payParams.productId + " reported as failed");
  PelSDKInterface& iface = Interface();
  // The purchase is not retried after the login. Even if the login succeeds inside this call, code
  // 1 follows, and the player has to buy again.
  iface.Login();
  Raise(iface.OnPayResult, 1, payParams.productId, payParams.orderId);
}

void PelSDKManager::PayCall(const PELPayParams& payParams, PayParamsCallback Sucess,
                            PayParamsCallback Fail) {
  // A shared copy, because the answer can arrive after the caller's payParams is gone.
  auto params = std::make_shared<PELPayParams>(payParams);
  Interface().OnPayResult = [params, Sucess, Fail](int32_t code, const std::string& productId,
                                                    const std::string& orderId) {
    // The ids from the answer overwrite those in the copy, so the callbacks see the product and
    // order the channel reported, with the other fields as requested.
    params->productId = productId;
    params->orderId = orderId;
    if (code == 0) {
      engine::Log::Info("支付成功");
      engine::Log::Info("Payment successful");
      if (Sucess) Sucess(*params);
    } else if (code == 1) {
      engine::Log::Info("支付失败");
      engine::Log::Info("Payment failed");
      if (Fail) Fail(*params);
    }
  };
  Pay(*params);
}

void PelSDKManager::SetPropDeliveredComplete(const std::string& orderId) {
  Interface().SetPropDeliveredComplete(orderId);
}

void PelSDKManager::GetGift(const std::string& code) {
  Interface().Gift(code);
}

// --- game archive, resources, words ---

void PelSDKManager::SetGameArchive(int32_t id, const std::string& data, TextCallback callback) {
  // Setting, reading and clearing an archive share the single OnGameArchiveResult slot, so the
  // callback of the latest request receives the next answer. It is stored first in case the answer
  // comes inside the call.
  PelSDKInterface& iface = Interface();
  iface.OnGameArchiveResult = std::move(callback);
  iface.setGameArchive(id, data);
}

void PelSDKManager::GetGameArchive(int32_t id, TextCallback callback) {
  PelSDKInterface& iface = Interface();
  iface.OnGameArchiveResult = std::move(callback);
  iface.getGameArchive(id);
}

void PelSDKManager::ClearGameArchive(int32_t id, TextCallback callback) {
  PelSDKInterface& iface = Interface();
  iface.OnGameArchiveResult = std::move(callback);
  iface.ClearGameArchive(id);
}

void PelSDKManager::getGameObbRes(const std::string& version, TextCallback callback) {
  PelSDKInterface& iface = Interface();
  iface.OnResourceResult = std::move(callback);
  iface.getGameObbRes(version);
}

void PelSDKManager::GetBlockedWords(const std::string& str, BlockedWordsCallback callback) {
  PelSDKInterface& iface = Interface();
  iface.OnBlockedWordsResult = std::move(callback);
  // An empty text is sent as the word "default".
  iface.getBlockedWords(str.empty() ? "default" : str);
}

// --- analytics ---

void PelSDKManager::UmCustomeEvent(const std::string& eventId) {
  Interface().UmCustomEvent(eventId, "");
}

void PelSDKManager::UmCustomeEvents(const std::string& eventId, const std::string& label) {
  // The event id serves as both the event's name and the key of its one entry: id "stage" with
  // label "3" sends an object whose member "stage" is "3".
  Kestro::ZNode o = Kestro::ZNode::object();
  o[eventId] = label;
  Interface().UmCustomEvent(eventId, Kestro::ZJson::Dump(o));
}

void PelSDKManager::UmCustomeEventDictionary(const std::string& eventId,
                                             const std::map<std::string, std::string>& eventData) {
  // An empty map still sends a JSON object, one without members, whereas UmCustomeEvent sends an
  // empty string.
  Kestro::ZNode o = Kestro::ZNode::object();
  for (const auto& [k, v] : eventData) o[k] = v;
  Interface().UmCustomEvent(eventId, Kestro::ZJson::Dump(o));
}

// --- ads ---

void PelSDKManager::ShowSplash(Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                               Action OnAdClosed) {
  // There is no availability test here or in ShowBanner; a failed load reaches onAdShowFailed
  // through AdResult.
  PelSDKInterface& iface = Interface();
  iface.OnSplashResult = AdResult(AdParams::AD_TYPE_SPLASH, onAdShowSuccess, onAdShowFailed,
                                  onAdClicked, OnAdClosed);
  iface.ShowSplash();
}

void PelSDKManager::ShowBanner(const std::string& msg, Action onAdShowSuccess,
                               Action onAdShowFailed, Action onAdClicked, Action OnAdClosed) {
  PelSDKInterface& iface = Interface();
  iface.OnBannerResult = AdResult(AdParams::AD_TYPE_BANNER, onAdShowSuccess, onAdShowFailed,
                                  onAdClicked, OnAdClosed);
  iface.ShowBanner(msg);
}

void PelSDKManager::HidenBanner() { Interface().HideBanner(); }
bool PelSDKManager::IsInterFlag() { return Interface().getIntersFlag(); }
bool PelSDKManager::IsVideoFlag() { return Interface().getVideoFlag(); }
bool PelSDKManager::IsHiddenVideoFlag() { return Interface().getHiddenVideoFlag(); }
bool PelSDKManager::IsBigNativeFlag() { return Interface().getBigNativeFlag(); }
bool PelSDKManager::getFloatIconFlag() { return Interface().getFloatIconFlag(); }
bool PelSDKManager::getNativeLucencyFlag() { return Interface().getNativeLucencyFlag(); }

void PelSDKManager::ShowInters(Action onAdShowSuccess, Action onAdShowFailed, Action onAdClicked,
                               Action OnAdClosed) {
  Interface().OnIntersResult = AdResult(AdParams::AD_TYPE_INTERSTITIAL, onAdShowSuccess,
                                        onAdShowFailed, onAdClicked, OnAdClosed);
  // When no ad is available, onAdShowFailed runs at once, before this method returns, and nothing
  // is requested from the interface. ShowBigNative, ShowFloatIcon and ShowNativeLucency follow the
  // same pattern.
  if (IsInterFlag()) Interface().ShowInters();
  else Run(onAdShowFailed);
}

void PelSDKManager::ShowBigNative(Action onAdShowSuccess, Action onAdShowFailed,
                                  Action onAdClicked, Action OnAdClosed) {
  Interface().OnNativeResult = AdResult(AdParams::AD_TYPE_NATIVEBIG, onAdShowSuccess,
                                        onAdShowFailed, onAdClicked, OnAdClosed);
  if (IsBigNativeFlag()) Interface().showBigNative();
  else Run(onAdShowFailed);
}

void PelSDKManager::HidenBigNative() { Interface().hideBigNative(); }

void PelSDKManager::ShowFloatIcon(float x, float y, Action onAdShowSuccess, Action onAdShowFailed,
                                  Action onAdClicked, Action OnAdClosed) {
  Interface().OnFloatIconResult = AdResult(AdParams::AD_TYPE_FLOAT_ICON, onAdShowSuccess,
                                           onAdShowFailed, onAdClicked, OnAdClosed);
  // The build without ads answers false here, so there the caller gets onAdShowFailed immediately.
  if (getFloatIconFlag()) Interface().ShowFloatIcon(x, y);
  else Run(onAdShowFailed);
}

void PelSDKManager::HidenFloatIcon() { Interface().HideFloatIcon(); }

void PelSDKManager::ShowNativeLucency(float x, float y, Action onAdShowSuccess,
                                      Action onAdShowFailed, Action onAdClicked,
                                      Action OnAdClosed) {
  Interface().OnNativeLucencyResult = AdResult(AdParams::AD_TYPE_NATIVE_LUCENCY, onAdShowSuccess,
                                               onAdShowFailed, onAdClicked, OnAdClosed);
  if (getNativeLucencyFlag()) Interface().ShowNativeLucency(x, y);
  else Run(onAdShowFailed);
}

void PelSDKManager::HideNativeLucency() { Interface().HideNativeLucency(); }

void PelSDKManager::ShowReward(Action success, Action fail, Action onAdShowSuccess,
                               Action onAdShowFailed, Action onAdClicked, Action OnAdClosed) {
  PelSDKInterface& iface = Interface();
  // The handler below keeps this number and acts only while it is still current. If this show gets
  // 5, its first answer raises the counter to 6, and a second answer still carrying 5 is ignored.
  const uint64_t seq = ++RewardSeq();
  iface.OnVideoResult =
      AdResult(AdParams::AD_TYPE_VIDEO, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed);
  // The handler is stored on the interface, which can outlive the manager, so it holds a Ref that
  // reads empty after destruction rather than a bare this.
  engine::Ref<PelSDKManager> self(this);
  iface.OnRewardVideo = [self, seq, success, fail](const std::string& code) {
    if (seq != RewardSeq()) {
      engine::Log::Warning("[PelSDKManager] reward answer \"" + code +
                           "\" for a video already ended; ignored");
      return;
    }
    ++RewardSeq();  // one answer per show
    if (PelSDKManager* m = self.Get()) m->EndRewardWait();
    // Any other code still ends the wait and restores game time, but runs neither callback.
    if (code == "1") Run(success);
    else if (code == "0") Run(fail);
    engine::Time::scale = 1.0f;
  };
  // Returns before the wait begins, so game time is not stopped. The caller gets both
  // onAdShowFailed and fail, with the toast in between.
  if (!IsVideoFlag()) {
    Run(onAdShowFailed);
    ShowToast("暂时没有广告！");
    Run(fail);
    return;
  }
  // The wait is recorded before the request. An interface that answers inside ShowReward, such as
  // PelSDKInterfaceNoAd, then finds it and ends it; recorded afterwards, it would last until the
  // watchdog fired.
  _rewardWaiting = true;
  _rewardStartedRealTime = engine::Time::realTime;
  _rewardFail = fail;
  iface.ShowReward();
  // An implementation that answers inside ShowReward has already ended the
  // wait; only a pending answer may hold the game still.
  if (_rewardWaiting && seq == RewardSeq()) engine::Time::scale = 0.0f;
}

void PelSDKManager::ShowHidenVideo(Action success, Action fail, Action onAdShowSuccess,
                                   Action onAdShowFailed, Action onAdClicked, Action OnAdClosed) {
  // Uses the same two callback slots as ShowReward, but neither stops game time nor starts a
  // watchdog wait.
  PelSDKInterface& iface = Interface();
  iface.OnVideoResult =
      AdResult(AdParams::AD_TYPE_VIDEO, onAdShowSuccess, onAdShowFailed, onAdClicked, OnAdClosed);
  iface.OnRewardVideo = [success, fail](const std::string& code) {
    if (code == "1") Run(success);
    else if (code == "0") Run(fail);
  };
  if (IsHiddenVideoFlag()) {
    iface.ShowHiddenVideo();
    return;
  }
  Run(onAdShowFailed);
  ShowToast("暂时没有广告！");
  Run(fail);
}

// Clearing the stored action also frees what it captured. The time scale is not touched here; both
// callers set it back to 1 themselves.
void PelSDKManager::EndRewardWait() {
  _rewardWaiting = false;
  _rewardFail = nullptr;
}

void PelSDKManager::OnFrame() {
  // Measured in real time, because the time scale is 0 during the wait. With the default limit, a
  // video started at 100.0 is given up on the first frame at or after 160.0.
  if (_rewardWaiting &&
      engine::Time::realTime - _rewardStartedRealTime >= static_cast<double>(WatchdogSeconds())) {
    engine::Log::Error("[PelSDKManager] no rewarded-video answer within " +
                       std::to_string(static_cast<int>(WatchdogSeconds())) +
                       " s: the game goes on and the video counts as failed");
    // Taken out first, since EndRewardWait clears the member.
    Action fail = std::move(_rewardFail);
    EndRewardWait();
    // Makes a late answer to this show fail the sequence check, so the player cannot get a reward
    // after the failure was reported.
    ++RewardSeq();
    // Restored before fail runs, so that if fail starts another video, the stop set by that show
    // stays in force.
    engine::Time::scale = 1.0f;
    Run(fail);
  }
  // The watchdog has to stay above this return, as it is needed on every platform; only the key
  // handling below is for Android.
  if (!engine::Platform::IsAndroid()) return;
  if (engine::Input::KeyDown(engine::Key::Back)) Exit();
  if (engine::Input::KeyDown(engine::Key::Home)) Exit();
}

void PelSDKManager::OnDestroyed() {
  // A manager that is no longer the live one, for example after ResetForTests, can be destroyed
  // without ending the application.
  if (Live() != this) return;
  Live() = nullptr;
  engine::Platform::Quit();
}

// --- cross promotion, pages, device ---

void PelSDKManager::SelectmutualPush() { Interface().CentermutualPush(2); }
// Three methods share this one interface operation and differ only in the number sent: 1 here, 2
// from SelectmutualPush and 3 from HiddenMutualPush.
void PelSDKManager::CentermutualPush() { Interface().CentermutualPush(1); }
void PelSDKManager::HiddenMutualPush() { Interface().CentermutualPush(3); }
void PelSDKManager::CrossPushAction(int32_t type) { Interface().CrossPushAction(type); }
void PelSDKManager::setVibrator(int64_t milliseconds) { Interface().setVibrator(milliseconds); }
void PelSDKManager::OpenMoreGame() { Interface().OpenMoreGame(); }
void PelSDKManager::showProtocol() { Interface().showProtocol(); }
void PelSDKManager::showUserAgreement() { Interface().showUserAgreement(); }
void PelSDKManager::setOpenforum() { Interface().Openforum(); }
int32_t PelSDKManager::RequestChannelValue() { return Interface().requestChannelValue(); }
bool PelSDKManager::isSingleGame() { return Interface().isSingleGame(); }
bool PelSDKManager::getCustomSwitch() { return Interface().getCustomSwitch(); }
// Treat 0 as no time obtained: the build without ads answers it, and so does a failed host call on
// Android.
int64_t PelSDKManager::getNewTime() { return Interface().getNewTime(); }
bool PelSDKManager::isSupportExit() { return Interface().isSupportExit(); }
// The screen size comes straight from the platform, so these two calls neither choose an interface
// nor write its log line.
int32_t PelSDKManager::getWidth() { return engine::Platform::ScreenWidth(); }
int32_t PelSDKManager::getHeight() { return engine::Platform::ScreenHeight(); }

// --- achievements, leaderboards, store pages ---

void PelSDKManager::ShowAchievementUI() { Interface().ShowAchievementUI(); }
void PelSDKManager::SetAchievementProgress(const std::string& achievementId, float progress) {
  Interface().SetAchievementProgress(achievementId, progress);
}
void PelSDKManager::HideAchievementUI() { Interface().HideAchievementUI(); }
void PelSDKManager::ShowLeaderboards() { Interface().ShowLeaderboards(); }
void PelSDKManager::SetLeaderboardsProgress(const std::string& rankingId, int64_t progress) {
  Interface().SetLeaderboardsProgress(rankingId, progress);
}
void PelSDKManager::HideLeaderboards() { Interface().HideLeaderboards(); }
void PelSDKManager::Rate(const std::string& appId) { Interface().Rate(appId); }
void PelSDKManager::CopyCommentContent() { Interface().CopyCommentContent(); }
void PelSDKManager::GameCenter() { Interface().GameCenter(); }
// The callback is handed over with the request instead of being stored in a result slot here, so
// calling it is up to the interface. FollowUserProfile and showGridGame work the same way.
void PelSDKManager::CreateShortcut(std::function<void(bool)> csCallback) {
  Interface().CreateShortcut(std::move(csCallback));
}
void PelSDKManager::FollowUserProfile(std::function<void(bool)> csCallback) {
  Interface().FollowUserProfile(std::move(csCallback));
}
void PelSDKManager::showGridGame(int32_t type, int32_t sizeType, float top, float left,
                                 Action Show, Action Close, Action Error, Action Click) {
  Interface().showGridGame(type, sizeType, top, left, std::move(Show), std::move(Close),
                           std::move(Error), std::move(Click));
}
void PelSDKManager::hideGridGame(int32_t type) { Interface().hideGridGame(type); }

}  // namespace PelSDK
