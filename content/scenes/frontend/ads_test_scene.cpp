// "AdsTestScene": one button per placement of the ad manager, for checking
// the ad path by hand, a test purchase through the channel, and a way back
// to the main menu.
#include "ads/ad_manager.h"
#include "content/scenes/frontend/front_end_scenes.h"
#include "content/scenes/frontend/front_end_ui.h"
#include "engine/core/log.h"
#include "flow/sceneflow/back_handlers.h"
#include "flow/sceneflow/qarn_application.h"
#include "sdk/facade/kestro_sdk.h"

using engine::Color;

namespace {

// Reaches the run's ad manager at the moment of the click (the scene's own
// copy removes itself when an earlier one lives on).
class AdsTestScreen : public engine::Component {
 public:
  // Passes a member pointer rather than calling the manager itself, so the check for a run without
  // a manager sits in With alone.
  void ShowBanner() { With(&AdManager::ShowBanner); }
  void HideBanner() { With(&AdManager::HideBanner); }
  void ShowInterstitial() { With(&AdManager::ShowInterstitial); }
  void ShowRewardedVideo() { With(&AdManager::ShowRewardedVideo); }
  void TestPurchase() {
    Kestro::KestroSdk::Instance().Pay(600, "coins_600", "600 金币", "一袋金币，用于解锁新车辆");
  }
  void Back() { QARNApplication::LoadLevel("MainMenu"); }
  void OpenSdkPanels() { QARNApplication::LoadLevel(kPelSdkTestSceneName); }

  // Buttons name their method by string, so each operation name passed in BuildAdsTestScene must
  // appear here with the same spelling. The table is static: it is built on the first call and
  // shared by later ones, which keeps the returned pointer valid.
  const engine::Operations* GetOperations() const override {
    using A = AdsTestScreen;
    static const engine::OpTable<A> ops{{"ShowBanner", &A::ShowBanner},
                                        {"HideBanner", &A::HideBanner},
                                        {"ShowInterstitial", &A::ShowInterstitial},
                                        {"ShowRewardedVideo", &A::ShowRewardedVideo},
                                        {"TestPurchase", &A::TestPurchase},
                                        {"Back", &A::Back},
                                        {"OpenSdkPanels", &A::OpenSdkPanels}};
    return &ops;
  }

 private:
  // The instance is looked up anew on each call instead of being cached, and a null result ends in
  // a warning in the log, so the page still opens and its buttons still respond when no manager
  // exists.
  void With(void (AdManager::*placement)()) {
    if (AdManager* ads = AdManager::Instance().Get())
      (ads->*placement)();
    else
      engine::Log::Warning("No ad manager in this run");
  }
};

}  // namespace

void BuildAdsTestScene(engine::Engine& e) {
  // Lets the page work when it is opened as the first scene of a run. After the main menu this
  // copy is the later one and goes away, which is why the reference from Add is not kept.
  e.CreateObject("AdManager").Add<AdManager>();
  engine::SceneObject& canvas = flow_ui::Canvas("AdsTestScene", Color(0.1f, 0.1f, 0.14f));
  auto& screen = canvas.Add<AdsTestScreen>();
  canvas.Add<BackHandler>();
  fe_ui::Text(canvas, "Title", "Ads Test", {0, -260}, {600, 70}, 44);
  // Each row holds the visible label, then the operation, which also gives the object its name:
  // "ShowBanner" becomes "ShowBannerButton". The loop's bound of 5 has to follow the number of
  // rows.
  const char* labels[][2] = {{"Show Banner", "ShowBanner"},
                             {"Hide Banner", "HideBanner"},
                             {"Show Interstitial", "ShowInterstitial"},
                             {"Show Rewarded Video", "ShowRewardedVideo"},
                             {"Test Purchase", "TestPurchase"}};
  // The rows land at y = -170, -85, 0, 85 and 170; at 72 high, that leaves 13 between neighbours.
  for (int i = 0; i < 5; ++i)
    fe_ui::Button(canvas, std::string(labels[i][1]) + "Button", labels[i][0],
                  {0, -170.0f + 85.0f * i}, {380, 72}, &screen, labels[i][1]);
  fe_ui::Button(canvas, "SdkPanelsButton", "SDK Test Panels", {500, -260}, {240, 56}, &screen,
                "OpenSdkPanels", fe_ui::kAccent, 22);
  fe_ui::Button(canvas, "BackButton", "Back", {0, 270}, {220, 64}, &screen, "Back", fe_ui::kQuiet);
}
