/*
 * Drives the ad manager and its neighbours through an engine world and checks the calls that reach
 * a recording SDK and the lines that reach the log. A test builds an SdkTestWorld, binds the
 * recorder when it needs the call list, spawns components and then runs frames, because the SDK
 * starts only at the manager's first frame. RecordingSdk::last and RecordingSdk::script are
 * static, so the tests use them only after BindRecording. The toast, relay and scene-loading tests
 * use the same world.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "ads/ad_placements.h"
#include "ads/ads_mediation.h"
#include "ads/toast_mgr.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_text.h"
#include "sdk/testing/sdk_test_fixture.h"

using Kestro::testing::RecordingSdk;
using Kestro::testing::SdkTestWorld;

namespace {
// OnCreated has already run when this returns, but the SDK is untouched until a frame runs. The
// engine owns the component, so the reference is good only while the world lives.
AdManager& SpawnAdManager(SdkTestWorld& s, const char* name = "AdManager") {
  return s.w.engine.CreateObject(name).Add<AdManager>();
}

int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}
}  // namespace

TEST(AdManager, FirstFrameInitialisesThenLogsIn) {
  SdkTestWorld s;
  s.BindRecording();
  AdManager& ads = SpawnAdManager(s);
  EXPECT_EQ(AdManager::Instance().Get(), &ads);
  EXPECT_TRUE(ads.Object().KeptAcrossScenes());
  EXPECT_FALSE(Kestro::KestroSdk::HasInstance());  // nothing before the first frame
  s.w.Frames(2);
  ASSERT_NE(RecordingSdk::last, nullptr);
  EXPECT_EQ(RecordingSdk::last->calls, (std::vector<std::string>{"InitSdk", "Login"}));
  auto lines = s.w.log.Lines();
  const int channel = IndexOf(lines, "[KestroSdk] Channel:Pel");
  const int bound = IndexOf(lines, "[KESTRO_CORE_TOOL] 构建sdk实例 Kestro.PelSdk");
  const int init = IndexOf(lines, "Kestro SDK Initialized");
  const int login = IndexOf(lines, "Kestro SDK Login Success");
  // IndexOf gives -1 for a missing line, and since the chain must rise strictly from a channel
  // index of at least 0, it also proves that the other three lines exist.
  EXPECT_TRUE(channel >= 0 && channel < bound && bound < init && init < login);
  s.w.Frames(5);
  EXPECT_EQ(s.w.log.CountExact("Kestro SDK Initialized"), 1);  // once per run
}

TEST(AdManager, FailuresAreOnlyLogged) {
  // In the first row login would succeed, yet it must not be asked for; its absent text is the
  // common start of both login lines, so either one fails the case.
  struct Case {
    bool init, login;
    std::vector<std::string> calls;
    const char* line;
    const char* absent;
  } cases[] = {
      {false, true, {"InitSdk"}, "Kestro SDK Initialize Failed", "Kestro SDK Login"},
      {true, false, {"InitSdk", "Login"}, "Kestro SDK Login Failed", "Kestro SDK Login Success"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SdkTestWorld s;
    s.BindRecording();
    RecordingSdk::script.initSucceeds = c.init;
    RecordingSdk::script.loginSucceeds = c.login;
    SpawnAdManager(s);
    s.w.Frames(3);
    EXPECT_EQ(RecordingSdk::last->calls, c.calls);
    EXPECT_EQ(s.w.log.CountExact(c.line), 1);
    EXPECT_FALSE(s.w.log.Contains(c.absent));
  }
}

// Without BindRecording the facade has no channel class to build, and its fallback must still
// report success for both steps.
TEST(AdManager, WithTheShippedBuildItFallsBackAndStillStarts) {
  SdkTestWorld s;  // no class registered under Kestro.PelSdk
  SpawnAdManager(s);
  s.w.Frames(2);
  EXPECT_TRUE(s.w.log.Contains("Kestro SDK Initialized"));
  EXPECT_TRUE(s.w.log.Contains("Kestro SDK Login Success"));
}

TEST(AdManager, InterstitialOnlyWhenTheFlagSaysSo) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    SdkTestWorld s;
    s.BindRecording();
    RecordingSdk::script.intersReady = ready;
    AdManager& ads = SpawnAdManager(s);
    s.w.Frames(2);
    // Drops InitSdk and Login, so that the list holds only what the request below causes.
    RecordingSdk::last->calls.clear();
    ads.ShowInterstitial();
    EXPECT_EQ(s.w.log.CountExact("ShowInterstitial"), 1);
    std::vector<std::string> expected =
        ready ? std::vector<std::string>{"HasInters", "ShowInters(unknown)"} : std::vector<std::string>{"HasInters"};
    EXPECT_EQ(RecordingSdk::last->calls, expected);
  }
}

TEST(AdManager, InterstitialsComeAtMostOncePerIntervalOfRealTime) {
  SdkTestWorld s;
  s.BindRecording();
  RecordingSdk::script.intersReady = true;
  AdManager& ads = SpawnAdManager(s);
  s.w.Frames(2);
  auto shows = [] {
    int n = 0;
    for (const std::string& c : RecordingSdk::last->calls) n += c == "ShowInters(unknown)";
    return n;
  };
  ads.ShowInterstitial();
  ads.ShowInterstitial();  // the same event asking twice
  EXPECT_EQ(shows(), 1);
  EXPECT_EQ(s.w.log.CountExact("ShowInterstitial"), 2);
  EXPECT_TRUE(s.w.log.Contains("Interstitial held back: 0.0 s since the last one, 20 s between them"));
  // A slowed or paused game does not shorten the wait: real seconds count.
  engine::Time::scale = 0.01f;
  // At scale 0.01 these 19.5 real seconds are about 0.2 game seconds. The request is held since
  // 19.5 is below 20; another 0.6 s brings _timer to about 20.1 and lets one through, which a
  // count of game time would not.
  s.w.RunFor(19.5);
  ads.ShowInterstitial();
  EXPECT_EQ(shows(), 1);
  s.w.RunFor(0.6);
  ads.ShowInterstitial();
  EXPECT_EQ(shows(), 2);
  engine::Time::scale = 1;
  // The interval is the record's.
  ads.interInterval = 5;
  // The last show set _timer to 0 and the interval is read at each request, so 5.1 s is enough for
  // the new limit of 5.
  s.w.RunFor(5.1);
  ads.ShowInterstitial();
  EXPECT_EQ(shows(), 3);
}

TEST(AdManager, BannerPlacements) {
  SdkTestWorld s;
  s.BindRecording();
  AdManager& ads = SpawnAdManager(s);
  s.w.Frames(2);
  RecordingSdk::last->calls.clear();
  ads.ShowBanner();
  ads.Call("HideBanner");  // reachable by name from UI bindings
  EXPECT_EQ(RecordingSdk::last->calls,
            (std::vector<std::string>{"ShowBanner(Bottom)", "HideBanner"}));
  EXPECT_EQ(s.w.log.CountExact("ShowBanner"), 1);
  EXPECT_EQ(s.w.log.CountExact("HideBanner"), 1);
}

TEST(AdManager, ASecondCopyRemovesItself) {
  SdkTestWorld s;
  AdManager& first = SpawnAdManager(s, "First");
  engine::SceneObject& secondObject = s.w.engine.CreateObject("Second");
  secondObject.Add<AdManager>();
  EXPECT_EQ(AdManager::Instance().Get(), &first);
  // Checked before any frame: the copy removes its object while it is being added, and its name
  // can no longer be found.
  EXPECT_EQ(s.w.engine.FindByName("Second"), nullptr);
  s.w.Frames(2);
  EXPECT_EQ(s.w.log.CountExact("Kestro SDK Initialized"), 1);
}

TEST(AdManager, RegisterKeepsTheScreensHandler) {
  SdkTestWorld s;
  AdManager& ads = SpawnAdManager(s);
  auto& handlerObject = s.w.engine.CreateObject("Screens");
  auto& handler = handlerObject.Add<HidePanel>();  // any component stands in for the handler
  ads.Register(&handler);
  EXPECT_EQ(ads.gameplayScreensHandler.Get(), &handler);
  // The Ref empties itself when the object goes, so the manager is not left with a dangling
  // handler.
  s.w.engine.Remove(&handlerObject);
  EXPECT_EQ(ads.gameplayScreensHandler.Get(), nullptr);
}

namespace {
// Counts the videos asked for and completes each one at once, so VideoComplete runs before the
// manager's ShowRewardedVideo returns.
class VideoMediation : public AdsMediation {
 public:
  bool available = true;
  int shown = 0;
  bool IsRewardedVideoAvailable(const std::string&) override { return available; }
  void ShowRewardedVideo(const std::string&, std::function<void(bool)> done) override {
    ++shown;
    done(true);
  }
};
}  // namespace

TEST(AdManager, RewardedVideoGoesToTheMediationService) {
  SdkTestWorld s;
  AdManager& ads = SpawnAdManager(s);
  ads.ShowRewardedVideo();  // the desktop stand-in has no video: nothing happens
  auto mediation = std::make_shared<VideoMediation>();
  AdsMediation::Install(mediation);
  ads.ShowRewardedVideo();
  mediation->available = false;
  ads.ShowRewardedVideo();
  EXPECT_EQ(mediation->shown, 1);
  AdsMediation::Install(nullptr);
}

TEST(ToastMgr, ShowFromAnotherThreadReachesThePanelOnTheMainThread) {
  SdkTestWorld s;
  auto& root = s.w.engine.CreateObject("Toast");
  ToastMgr& toast = root.Add<ToastMgr>();
  auto& panel = s.w.engine.CreateObject("Panel", &root);
  auto& label = panel.Add<engine::UiText>();
  toast.panel = &panel;
  toast.toastText = &label;
  panel.SetActive(false);

  bool called = false;
  std::thread([&] {
    ToastMgr::Instance().Show("暂时没有广告！", [&](bool) { called = true; });
  }).join();
  EXPECT_FALSE(panel.ActiveSelf());  // nothing touched off the main thread
  s.w.Frame();
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(label.Text(), "暂时没有广告！");
  EXPECT_FALSE(called);

  panel.Add<HidePanel>().DeActive();
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST(ToastMgr, ShowAnywhereFindsThePanelOnTheMainThread) {
  SdkTestWorld s;
  // ShowAnywhere posts a task that finds the instance and calls Show, which posts another; only
  // the result of the lookup is checked here.
  std::thread([] { ToastMgr::ShowAnywhere("稍后再试"); }).join();
  EXPECT_EQ(s.w.engine.FindByName("ToastMgr"), nullptr);  // nothing created off the main thread
  s.w.Frame();  // no panel in the scene: the singleton makes one (with its error line)
  EXPECT_NE(s.w.engine.FindByName("ToastMgr"), nullptr);
  EXPECT_TRUE(s.w.log.Contains("ToastMgris nothing"));
}

TEST(AdPlacements, RelayMessagesFindNoReceiver) {
  SdkTestWorld s;
  auto& relay = s.w.engine.CreateObject("AdRelay");
  relay.Add<AdInitializerJS>();
  auto& tests = s.w.engine.CreateObject("AdTests").Add<AdCallingTestJS>();
  EXPECT_EQ(AdInitializerJS::CurrentSceneObject.Get(), &relay);
  // One placement goes through a button operation called by name, the other straight to the static
  // function; both must end in the missing-receiver report.
  tests.Call("ShowGameFaillScreenAdd");
  AdInitializerJS::ShowSelectionScreenEntredAd();
  EXPECT_TRUE(s.w.log.Contains(
      "Message \"ShowGameFaillScreenAddNonStatic\" has no receiver on \"AdRelay\""));
  EXPECT_TRUE(s.w.log.Contains("Message \"ShowSelectionScreenEntredAdNonStatic\" has no receiver"));
}

TEST(AdManager, LivesAcrossSceneLoadsWithTheFacade) {
  SdkTestWorld s;
  auto withAds = [](engine::Engine& e) { e.CreateObject("AdManager").Add<AdManager>(); };
  s.w.engine.Scenes().Register("Splash", withAds);
  s.w.engine.Scenes().Register("Menu", withAds);
  ASSERT_TRUE(s.w.engine.LoadSceneNow("Splash"));
  s.w.Frames(2);
  AdManager* first = AdManager::Instance().Get();
  Kestro::KestroSdk* facade = &Kestro::KestroSdk::Instance();
  ASSERT_NE(first, nullptr);
  s.w.engine.LoadScene("Menu");
  s.w.Frames(3);
  EXPECT_EQ(AdManager::Instance().Get(), first);
  // Menu builds a manager too, which removes itself, so one is left. The same facade address and a
  // single channel line show that the SDK was not set up again.
  EXPECT_EQ(s.w.engine.FindAll<AdManager>().size(), 1u);
  EXPECT_EQ(&Kestro::KestroSdk::Instance(), facade);
  EXPECT_EQ(s.w.log.CountExact("Kestro SDK Initialized"), 1);
  EXPECT_EQ(s.w.log.Count("[KestroSdk] Channel:"), 1);
}
