/*
 * Plays the mini platform for the bridge: login, purchases, gifts and archives answer at once
 * through the bridge's events, while ad calls go to TovControl. TovControl draws its ad objects
 * from a factory that keeps one per kind. A load request waits in the shared card overlay until
 * its time is up and then reports success; a show builds or reuses a card, and the card's close
 * button reports back. Analytics calls become log lines. InstallDesktopMiniPlatform only registers
 * the two classes and creates the GameSetting, so it has to run before anything looks them up.
 */
#include "sdk/channel/mini/desktop_mini_platform.h"

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "sdk/channel/mini/analytics_manager.h"
#include "sdk/channel/mini/mini_game_manager.h"
#include "sdk/channel/mini/tov_ad_interface.h"
#include "sdk/channel/mini/tov_control.h"
#include "sdk/channel/pel_sdk_interface_default.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/config/game_setting.h"

namespace PelSDK {

// Named (not anonymous) so the factory's text form in the log reads well.
namespace desktop {

using engine::Color;
using engine::Vec2;

constexpr float kLoadSeconds = 1.0f;

// Folds the ad kinds into the coarser types used in reports; Reward and HiddenVideo, for example,
// both become AD_TYPE_VIDEO. Title, layout, screen blocking and the reward are all decided from
// this result and not from the kind, so moving a case here changes all of them.
int32_t ReportType(TovAdType t) {
  switch (t) {
    case TovAdType::Splash:
    case TovAdType::NativeSplash: return AdParams::AD_TYPE_SPLASH;
    case TovAdType::Banner:
    case TovAdType::NativeBanner: return AdParams::AD_TYPE_BANNER;
    case TovAdType::Interst:
    case TovAdType::NativeInterst:
    case TovAdType::InterstVideo: return AdParams::AD_TYPE_INTERSTITIAL;
    case TovAdType::Reward:
    case TovAdType::HiddenVideo: return AdParams::AD_TYPE_VIDEO;
    case TovAdType::NativeBig: return AdParams::AD_TYPE_NATIVEBIG;
    case TovAdType::FloatIcon: return AdParams::AD_TYPE_FLOAT_ICON;
    case TovAdType::NativeLucency: return AdParams::AD_TYPE_NATIVE_LUCENCY;
  }
  // The switch has no default, which lets compiler warnings point out an enum value without a
  // case; such a value ends up here.
  return AdParams::AD_TYPE_UNKNOW;
}

class DesktopTovAd;

// The card's heading in the player's words (the kind's code name is no title).
std::string CardTitle(int32_t reportType) {
  switch (reportType) {
    case AdParams::AD_TYPE_INTERSTITIAL: return "广告 插屏 AD · Interstitial";
    case AdParams::AD_TYPE_VIDEO: return "广告 激励视频 AD · Rewarded video";
    case AdParams::AD_TYPE_BANNER: return "广告 横幅 AD · Banner";
    case AdParams::AD_TYPE_NATIVEBIG: return "广告 原生 AD · Native";
    case AdParams::AD_TYPE_FLOAT_ICON: return "广告 AD";
    case AdParams::AD_TYPE_NATIVE_LUCENCY: return "广告 AD";
    // Splash ads and unknown types get this plain heading.
    default: return "广告 AD";
  }
}

// The persistent overlay the cards are drawn on; it also runs the
// one-second loads on the real clock, so a rewarded video that holds the
// game's time still finds its next unit loaded.
class DesktopMiniAdCards : public engine::Component {
 public:
  // Builds the overlay on first use, and again if the reference no longer resolves. The object
  // survives scene changes, and so do the cards parented to it.
  static DesktopMiniAdCards& Instance() {
    if (DesktopMiniAdCards* c = instance_.Get()) return *c;
    engine::SceneObject& o = engine::CreateObject("MiniAdCards");
    engine::KeepAcrossScenes(&o);
    o.Add<engine::UiRect>().SetStretch();
    o.Add<engine::UiCanvas>().sortOrder = 900;
    DesktopMiniAdCards& c = o.Add<DesktopMiniAdCards>();
    instance_ = &c;
    return c;
  }
  // Stamps the request with an absolute due time: asked at realTime 12.0, it is due at 13.0.
  // Requests are not merged, so two loads of one ad lead to two Loaded calls.
  void LoadLater(DesktopTovAd* ad, std::string id) {
    pending_.push_back({ad, std::move(id), engine::Time::realTime + kLoadSeconds});
  }
  // Pending holds a raw pointer, so an ad must be dropped from the queue before it dies; otherwise
  // OnFrame would call into a destroyed object.
  void Forget(DesktopTovAd* ad) {
    std::erase_if(pending_, [&](const Pending& p) { return p.ad == ad; });
  }
  // Goes through instance_ and not Instance(), so destroying an ad after the overlay is gone does
  // not create a new overlay.
  static void ForgetIfAlive(DesktopTovAd* ad) {
    if (DesktopMiniAdCards* c = instance_.Get()) c->Forget(ad);
  }
  // Defined below DesktopTovAd because it calls Loaded and needs the complete type.
  void OnFrame() override;

 private:
  struct Pending {
    // Not owned; the factory owns the ad.
    DesktopTovAd* ad;
    std::string id;
    double due;
  };
  static inline engine::Ref<DesktopMiniAdCards> instance_;
  std::vector<Pending> pending_;
};

class DesktopTovAd : public TovAdInterface {
 public:
  explicit DesktopTovAd(TovAdType kind) : kind_(kind) {}
  // The card's close button captures this, so the card has to go together with the ad, just as the
  // queued loads do.
  ~DesktopTovAd() override {
    DesktopMiniAdCards::ForgetIfAlive(this);
    if (engine::SceneObject* c = card_.Get()) engine::Remove(c);
  }

  // Returns at once; the result arrives in a later OnFrame through Loaded.
  void load(const std::string& id) override { DesktopMiniAdCards::Instance().LoadLater(this, id); }
  // Every load that reaches its due time succeeds; there is no failing path. The id is the one
  // given to load, carried through the queue.
  void Loaded(const std::string& id) {
    OnLoad(true, "");
    AdCallback(id, AdParams::AD_LOAD_SUCCESS, ReportType(kind_));
  }
  void show() override { Show(std::nullopt); }
  // The text argument has no effect on the card.
  void show(const std::string&) override { Show(std::nullopt); }
  // Layout uses the position only for the float icon and native lucency types; the others keep
  // their fixed place.
  void show(float x, float y) override { Show(Vec2{x, y}); }
  // Puts the card away without a reward or an AD_CLOSE report, unlike Closed. The isShow test
  // keeps a hide on an ad that is not up from calling OnClose.
  void hide() override {
    if (engine::SceneObject* c = card_.Get()) c->SetActive(false);
    if (isShow) OnClose();
  }

 private:
  // An ad that is not loaded reports AD_SHOW_FAILED and draws nothing. Otherwise the card is made
  // visible first and the success reports follow.
  void Show(std::optional<Vec2> at) {
    if (!isload) {
      AdCallback(adid, AdParams::AD_SHOW_FAILED, ReportType(kind_));
      return;
    }
    Card(at).SetActive(true);
    OnShow(true, "");
    AdCallback(adid, AdParams::AD_SHOW_SUCCESS, ReportType(kind_));
  }
  // Runs from the card's button. The card goes off before any callback, so a callback that shows
  // the ad again is not undone afterwards. For video types the reward comes before the close
  // reports, and pressing the button is all it takes to earn it.
  void Closed() {
    if (engine::SceneObject* c = card_.Get()) c->SetActive(false);
    const int32_t type = ReportType(kind_);
    if (type == AdParams::AD_TYPE_VIDEO) RewardCallBack("1");
    AdCallback(adid, AdParams::AD_CLOSE, type);
    OnClose();
  }

  // Where each kind shows, in reference pixels from the screen centre.
  void Layout(Vec2& pos, Vec2& size, std::optional<Vec2> at) const {
    switch (ReportType(kind_)) {
      case AdParams::AD_TYPE_BANNER: pos = {0, 312}; size = {728, 84}; break;
      case AdParams::AD_TYPE_FLOAT_ICON:
      case AdParams::AD_TYPE_NATIVE_LUCENCY:
        size = {150, 150};
        // The position is a fraction of the screen, turned into an offset from the centre of a
        // 1280 by 720 reference, with y changing sign: {0.75, 0.25} gives {320, 180} and {0.5,
        // 0.5} gives {0, 0}. Without a position the card sits at {450, -150}.
        pos = at ? Vec2{(at->x - 0.5f) * 1280, (0.5f - at->y) * 720} : Vec2{450, -150};
        break;
      case AdParams::AD_TYPE_NATIVEBIG: pos = {0, 40}; size = {600, 380}; break;
      // Interstitial, video and splash types share this large centred plate.
      default: pos = {0, 0}; size = {760, 460}; break;
    }
  }

  // Kinds that take the whole screen while up (the others sit on the game).
  bool TakesScreen() const {
    // Also decides how Card nests its objects: a full-screen kind has a stretched dimmer with the
    // plate as its child, while for the others the card itself is the plate.
    const int32_t t = ReportType(kind_);
    return t != AdParams::AD_TYPE_BANNER && t != AdParams::AD_TYPE_FLOAT_ICON && t != AdParams::AD_TYPE_NATIVE_LUCENCY;
  }

  // Builds the card on the first show and keeps it; later shows only place it again. The caller
  // activates it, since hide and Closed leave it inactive.
  engine::SceneObject& Card(std::optional<Vec2> at) {
    Vec2 pos, size;
    Layout(pos, size, at);
    if (engine::SceneObject* c = card_.Get()) {
      // Only the visible plate is moved. A full-screen card's root must stay stretched, or the
      // dimmer would no longer cover the game.
      if (!TakesScreen()) c->Get<engine::UiRect>()->SetCentered(pos, size);
      else if (engine::SceneObject* plate = plate_.Get()) plate->Get<engine::UiRect>()->SetCentered(pos, size);
      return *c;
    }
    engine::SceneObject& root = DesktopMiniAdCards::Instance().Object();
    const std::string name = "MiniAd_" + std::string(EnumName(kind_));
    engine::SceneObject& card = engine::CreateObject(name, &root);
    // A full-screen card dims the game and takes every touch meant for it.
    engine::SceneObject* plate = &card;
    if (TakesScreen()) {
      card.Add<engine::UiRect>().SetStretch();
      auto& dim = card.Add<engine::UiPanel>();
      dim.color = Color(0, 0, 0, 0.6f);
      dim.raycastTarget = true;
      plate = &engine::CreateObject(name + "Plate", &card);
      plate->Add<engine::UiRect>().SetCentered(pos, size);
      // Stays unset for the kinds whose card is its own plate.
      plate_ = plate;
    } else {
      card.Add<engine::UiRect>().SetCentered(pos, size);
    }
    auto& back = plate->Add<engine::UiPanel>();
    back.color = Color(0.98f, 0.95f, 0.82f, 1);
    // For kinds without a dimmer, this is what takes the touches that land on the card.
    back.raycastTarget = true;

    engine::SceneObject& stripe = engine::CreateObject(name + "Stripe", plate);
    stripe.Add<engine::UiRect>().SetAnchored({0.5f, 0}, {0, 0}, {size.x, 26});
    stripe.Add<engine::UiImage>().color = Color(0.95f, 0.55f, 0.1f, 1);

    engine::SceneObject& label = engine::CreateObject(name + "Label", plate);
    // Leaves a margin inside the plate: 760 by 460 gives a label of 740 by 420.
    label.Add<engine::UiRect>().SetCentered({0, 6}, {size.x - 20, size.y - 40});
    auto& text = label.Add<engine::UiText>();
    text.text = CardTitle(ReportType(kind_)) + "\n" + adid;
    // The banner (height 84) gets 22, the 150-unit square cards get 18 because they are narrow,
    // and the large plates (380 and 460) get 30.
    text.fontSize = size.y < 120 ? 22 : size.y < 200 ? 18 : 30;
    text.color = Color(0.15f, 0.12f, 0.1f, 1);

    engine::SceneObject& close = engine::CreateObject(name + "Close", plate);
    const bool video = ReportType(kind_) == AdParams::AD_TYPE_VIDEO;
    // A video has a wide claim button at the plate's bottom edge; the other types have a small X
    // in the corner, starting at 30, just past the 26-unit stripe.
    const Vec2 closeSize = video ? Vec2{260, 48} : Vec2{40, 40};
    // Under the stripe, so the two keep apart.
    close.Add<engine::UiRect>().SetAnchored(video ? Vec2{0.5f, 1} : Vec2{1, 0},
                                            video ? Vec2{0, -12} : Vec2{-4, 30}, closeSize);
    close.Add<engine::UiImage>().color = Color(0.25f, 0.27f, 0.33f, 1);
    auto& button = close.Add<engine::UiButton>();
    engine::SceneObject& x = engine::CreateObject(name + "CloseLabel", &close);
    x.Add<engine::UiRect>().SetStretch();
    auto& xt = x.Add<engine::UiText>();
    xt.text = video ? "领取奖励 Claim reward" : "X";
    xt.fontSize = 22;
    button.onClick.Add([this] { Closed(); });
    card_ = &card;
    return card;
  }

  TovAdType kind_;
  engine::Ref<engine::SceneObject> card_;
  engine::Ref<engine::SceneObject> plate_;
};

// Works in two passes: due entries first move to a local list, and only then are the ads told.
// Loaded runs callbacks that may ask for the next load, and that appends to pending_, which would
// invalidate the iterator if it happened inside the first loop.
void DesktopMiniAdCards::OnFrame() {
  const double now = engine::Time::realTime;
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now) {
      due.push_back(*it);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) p.ad->Loaded(p.id);
}

class DesktopTovFactory : public TovManageAdInterface {
 public:
  // Creates the ad on the first request for its kind and returns the same object from then on, so
  // its card and load state carry over. The factory keeps ownership; callers must not delete the
  // pointer.
  TovAdInterface* TovAd(TovAdType type) override {
    auto& slot = ads_[type];
    if (!slot) slot = std::make_unique<DesktopTovAd>(type);
    return slot.get();
  }

 private:
  std::map<TovAdType, std::unique_ptr<DesktopTovAd>> ads_;
};

// The mini platform's side of the bridge: login at once, ads through the
// pacing of TovControl, purchases and gifts answered as granted.
class DesktopTiTokInterfaceMini : public PelSDKInterfaceDefault {
 public:
  // The factory is handed over before the configuration is parsed, so ad objects can be had from
  // the moment the settings take effect.
  DesktopTiTokInterfaceMini() {
    engine::Log::Info("[DesktopMiniPlatform] TiTokInterfaceMini: built-in ad configuration");
    TovControl& tov = TovControl::Instance();
    tov.setTovManageAdInterface(std::make_shared<DesktopTovFactory>());
    tov.analysisTovControlData(DesktopMiniAdConfig());
  }

  // The login flag and the analytics call come before the event, so listeners already see IsLogin
  // as true.
  void Login() override {
    PelSDKManager::IsLogin = true;
    AnalyticsManager::Instance().Login("desktop");
    Raise(PelSDKManager::Interface().OnLoginSuccess, "");
  }
  void Logout() override {
    PelSDKManager::IsLogin = false;
    Raise(PelSDKManager::Interface().OnLoginOut);
  }
  void switchAccount() override { Raise(PelSDKManager::Interface().OnSwitchAccount); }
  // A null order is dropped without any result event. Any other order is answered within the call
  // with result 0, its product id and a fresh GUID.
  void Pay(const PELPayParams* p) override {
    if (!p) return;
    AnalyticsManager::Instance().Pay(*p);
    Raise(PelSDKManager::Interface().OnPayResult, 0, p->productId, engine::Platform::NewGuid());
  }
  // The text is ignored; each call yields the same 10 "golds".
  void Gift(const std::string&) override {
    Raise(PelSDKManager::Interface().OnRedeemResult, 10, std::string("golds"),
          std::string("success"));
  }
  // This and the ad calls below only forward. TovControl decides about pacing and reaches the
  // cards through the factory set in the constructor.
  void ShowSplash() override { TovControl::Instance().showSplash(); }
  void ShowBanner(const std::string& msg) override { TovControl::Instance().showBnner(msg); }
  void HideBanner() override { TovControl::Instance().hideBnner(); }
  bool getIntersFlag() override { return TovControl::Instance().getIntersFlag(); }
  void ShowInters() override { TovControl::Instance().showInterst(); }
  bool getVideoFlag() override { return TovControl::Instance().getVideoFlag(); }
  void ShowReward() override { TovControl::Instance().showReward(); }
  bool getHiddenVideoFlag() override { return TovControl::Instance().getHiddenVideoFlag(); }
  void ShowHiddenVideo() override { TovControl::Instance().showHiddenVideo(); }
  bool getBigNativeFlag() override { return TovControl::Instance().getBigNativeFlag(); }
  void showBigNative() override { TovControl::Instance().showBigNative(); }
  void hideBigNative() override { TovControl::Instance().hideBigNative(); }
  bool getFloatIconFlag() override { return TovControl::Instance().getFloatIconFlag(); }
  void ShowFloatIcon(float x, float y) override { TovControl::Instance().showFloatIcon(x, y); }
  void HideFloatIcon() override { TovControl::Instance().hideFloatIcon(); }
  bool getNativeLucencyFlag() override { return TovControl::Instance().getNativeLucencyFlag(); }
  void ShowNativeLucency(float x, float y) override {
    TovControl::Instance().showNativeLucency(x, y);
  }
  void HideNativeLucency() override { TovControl::Instance().hideNativeLucency(); }
  // Keeps a single text in memory and ignores the version number, so the archive ends with this
  // object. Setting, reading and clearing all answer through OnGameArchiveResult: a listener gets
  // "success" or the archive text itself and has to know which call it made.
  void setGameArchive(int32_t, const std::string& data) override {
    archive_ = data;
    Raise(PelSDKManager::Interface().OnGameArchiveResult, std::string("success"));
  }
  void getGameArchive(int32_t) override {
    Raise(PelSDKManager::Interface().OnGameArchiveResult, archive_);
  }
  void ClearGameArchive(int32_t) override {
    archive_.clear();
    Raise(PelSDKManager::Interface().OnGameArchiveResult, std::string("success"));
  }
  bool isSingleGame() override { return true; }

 private:
  std::string archive_;
};

// Turns each analytics call into one log line with a common prefix; a payment logs its product id
// only.
class DesktopGravityEngine : public AnalyticsInterface {
 public:
  void Init() override { Line("Init"); }
  void setRegister(const std::string& msg) override { Line("setRegister " + msg); }
  void Login(const std::string& msg) override { Line("Login " + msg); }
  void Pay(const PELPayParams& p) override { Line("Pay " + p.productId); }
  void setCustom(const std::string& id, const std::string& data) override {
    Line("setCustom " + id + " " + data);
  }
  void TrackAdEvent(const AdParams& p) override {
    Line("TrackAdEvent platform:" + p.platform + " adType:" + engine::ToText(p.adType) +
         " adStatus:" + engine::ToText(p.adStatus) + " adCode:" + p.adCode);
  }
  void setUserProperty(const std::string& user) override { Line("setUserProperty " + user); }

 private:
  static void Line(const std::string& text) { engine::Log::Info("[PelGravityEngine] " + text); }
};

}  // namespace desktop

// Returns a string literal, so the pointer stays valid for the whole run and must not be freed.
// Several ids of one kind share a single value, separated by ';'.
const char* DesktopMiniAdConfig() {
  return R"({
  "advertSwitch": true,
  "adSwitch": {"bannerSwitch": true, "intersSwitch": true, "videoSwitch": true,
               "nativeBigSwitch": true, "floatSwitch": true, "customSwitch": false},
  "adBannerControl": {"refreshRate": 30, "priority": "banner", "maxCloseNum": 5},
  "adIntersControl": {"startNum": 0, "intervalNum": 0, "intervalTime": 5},
  "adCombineControl": {"enableSwitch": false},
  "adCombineDelayed": {"delayedSwitch": false},
  "adIncentiveVideoControl": {"enableSwitch": true, "startNum": 0, "limitNum": 3, "intervalTime": 10},
  "advertIdMini": {"bannerAdvertId": "desk-banner-1;desk-banner-2",
                   "intersAdvertId": "desk-inters-1;desk-inters-2",
                   "incentiveVideoAdvertId": "desk-video-1;desk-video-2",
                   "nativeBigPictureAdvertId": "desk-native-1",
                   "floatIconAdvertId": "desk-icon-1"}
})";
}

// Each registered function makes a new object per call and passes ownership to the caller. Nothing
// is constructed here, so the built-in configuration is not parsed until the platform class is
// requested.
void InstallDesktopMiniPlatform() {
  Kestro::ClassRegistry::Register(MiniGameManager::TIKTOK_CLASS, [] {
    return std::unique_ptr<Kestro::SdkObject>(new desktop::DesktopTiTokInterfaceMini());
  });
  Kestro::ClassRegistry::Register(AnalyticsManager::GRAVITY_ENGINE_CLASS, [] {
    return std::unique_ptr<Kestro::SdkObject>(new desktop::DesktopGravityEngine());
  });
  engine::SceneObject& o = engine::CreateObject("GameSetting");
  engine::KeepAcrossScenes(&o);
  auto& setting = o.Add<Kestro::GameSetting>();
  setting.appChannelType = Kestro::GameSetting::ChannelType::TiKTok;
  setting.analyticsType = Kestro::GameSetting::AnalyticsType::GravityEngine;
  engine::Log::Info("[DesktopMiniPlatform] appChannelType TiKTok with the desktop mini platform");
}

}  // namespace PelSDK
