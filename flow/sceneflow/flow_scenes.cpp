/*
 * Lays out the loading, privacy, splash and bare level selection screens in code and registers
 * their builders by scene name. A builder creates its canvas, adds the component that drives the
 * scene and hangs the widgets on the canvas. Buttons reach a component through an operation name,
 * so the string passed to a button has to match an entry in that component's operation table. The
 * placeholder selection must be registered after the real screens, because it checks whether its
 * scene name is already taken.
 */
#include "flow/sceneflow/flow_scenes.h"

#include "ads/ad_manager.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/back_handlers.h"
#include "flow/sceneflow/flow_ui.h"
#include "flow/sceneflow/privacy_page.h"
#include "flow/sceneflow/privacy_policy_controller.h"
#include "flow/sceneflow/qarn_application.h"
#include "flow/sceneflow/qarn_in_game_loading.h"
#include "flow/sceneflow/qarn_start_loading.h"
#include "flow/sceneflow/logo_art.h"
#ifdef T3D_HAVE_RENDER
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/ui_drawer.h"
#endif

using engine::Color;

namespace {

const Color kBackdrop{0.06f, 0.08f, 0.12f};

// The stand-in selection's one action.
class PlaceholderLevelSelection : public engine::Component {
 public:
  void PlayFirstLevel() {
    // The level is stored before the scene change is requested, so it is in place when the
    // gameplay scene gets built.
    engine::Prefs::SetInt(keys::SelectedLevel, 0);
    QARNApplication::LoadLevel(kGameplaySceneName);
  }
  const engine::Operations* GetOperations() const override {
    // Built on the first call and shared by all instances; being static, it outlives the call that
    // returns its address.
    static const engine::OpTable<PlaceholderLevelSelection> ops{
        {"PlayFirstLevel", &PlaceholderLevelSelection::PlayFirstLevel}};
    return &ops;
  }
};

constexpr const char* kLogoSprite = "Transport3DLogo";

// The painted emblem, when frames are drawn (headless runs paint nothing).
void Logo(engine::Engine& e, engine::SceneObject& canvas, engine::Vec2 pos, engine::Vec2 size) {
#ifdef T3D_HAVE_RENDER
  auto* r = e.FindSystem<engine::RenderSystem>();
  // Without a render system or GL no "Logo" object is created at all, so nothing may rely on
  // finding one in the scene.
  if (!r || !r->HasGl()) return;
  // The pixels are painted only while no sprite has this name; the loading scene is built on every
  // LoadLevel and would otherwise repaint them each time.
  if (!engine::HasUiSprite(kLogoSprite)) {
    auto t = std::make_shared<engine::Texture>();
    // 384 by 192 is 2:1, the same shape as the 360x180 and 480x240 rects passed in, so preserving
    // the aspect still fills them.
    t->width = 384;
    t->height = 192;
    t->pixels = logo_art::PaintLogo(t->width, t->height);
    t->repeat = false;
    engine::SetUiSprite(kLogoSprite, t);
  }
  engine::UiImage& img = flow_ui::Image(canvas, "Logo", pos, size, Color(1, 1, 1));
  img.sprite = kLogoSprite;
  img.preserveAspect = true;
  img.raycastTarget = false;
#else
  (void)e, (void)canvas, (void)pos, (void)size;
#endif
}

}  // namespace

void BuildLoadingScene(engine::Engine& e) {
  engine::SceneObject& canvas = flow_ui::Canvas("LoadingCanvas", kBackdrop);
  Logo(e, canvas, {0, -230}, {360, 180});
  flow_ui::Label(canvas, "LoadingText", "Loading...", {0, 90}, {400, 50}, 32);
  engine::UiImage& spinner =
      flow_ui::Image(canvas, "Spinner", {0, -40}, {96, 96}, Color(1, 0.8f, 0.2f));
  spinner.fillMode = engine::UiFillMode::Radial360;
  spinner.fillOrigin = engine::UiFillOrigin::Top;
  // Fills 270 of the 360 degrees; the missing quarter is what makes the turning visible.
  spinner.SetFillAmount(0.75f);
  flow_ui::Image(canvas, "ProgressBarBack", {0, 160}, {600, 20}, Color(0.2f, 0.2f, 0.25f));
  engine::UiImage& bar =
      flow_ui::Image(canvas, "ProgressBar", {0, 160}, {600, 20}, Color(0.3f, 0.8f, 0.4f));
  bar.fillMode = engine::UiFillMode::Horizontal;
  // Starts empty. The bar has the same rect as ProgressBarBack, so the darker back shows wherever
  // the bar is not filled.
  bar.SetFillAmount(0.0f);

  // The references are set after Add, which is early enough because the component works from its
  // frame callbacks.
  auto& loading = canvas.Add<QARNInGameLoading>();
  loading.Spinner = &spinner.Object();
  loading.ProgressBar = &bar;
}

void BuildPrivacyPolicyScene(engine::Engine& engine) {
  // The first scene of the game starts the ad manager (and with it the SDK);
  // the copies in later scenes remove themselves.
  engine.CreateObject("AdManager").Add<AdManager>();
  engine::SceneObject& canvas = flow_ui::Canvas("PrivacyPolicy", kBackdrop);
  // Added before the buttons, since each of them takes the gate as its target.
  auto& gate = canvas.Add<PrivacyPolicyController>();
  flow_ui::Label(canvas, "Title", "隐私政策 Privacy Policy", {0, -220}, {800, 60}, 40);
  flow_ui::Label(canvas, "Body", "请阅读我们的隐私政策。继续即表示同意。 Please read our privacy policy. By continuing you agree to it.",
                 {0, -100}, {900, 120}, 26);
  auto& privacy = flow_ui::Button(canvas, "PrivacyButton", "隐私政策 Privacy Policy", {0, 40}, {320, 70}, &gate,
                                  "OnClickPrivayButton");
  flow_ui::Button(canvas, "ContinueButton", "继续 Continue", {-180, 180}, {300, 80}, &gate,
                  "OnClickContinueButton");
  flow_ui::Button(canvas, "QuitButton", "退出 Quit", {180, 180}, {300, 80}, &gate, "OnClickQuitButton");
  // Where the configured address is no web page, the policy shows here,
  // over the gate's buttons.
  engine::SceneObject& pageObject = BuildPrivacyPage(canvas, 1);
  CloseOnBackKey(pageObject);
  // The click handler outlives this function, so it holds Refs and tests them instead of keeping
  // plain references to objects that may be gone.
  engine::Ref<engine::SceneObject> page(&pageObject);
  engine::Ref<PrivacyPolicyController> gateRef(&gate);
  // This listener comes on top of the button's own OnClickPrivayButton. It reads the link at click
  // time, so an address configured after the scene was built still counts; the default "Privacy
  // Link" has no http prefix and opens the page.
  privacy.onClick.Add([page, gateRef] {
    if (page && gateRef && !IsWebAddress(gateRef->PrivacyPolicyLink)) page->SetActive(true);
  });
}

void BuildSplashScene(engine::Engine& e) {
  engine::SceneObject& canvas = flow_ui::Canvas("Splash", Color(0.02f, 0.02f, 0.04f));
  Logo(e, canvas, {0, -110}, {480, 240});
  flow_ui::Label(canvas, "Title", "Transport 3D", {0, 70}, {900, 100}, 64);
  canvas.Add<QARNStartLoading>();
}

void BuildPlaceholderLevelSelectionScene(engine::Engine&) {
  engine::SceneObject& canvas = flow_ui::Canvas("LevelSelection", kBackdrop);
  auto& selection = canvas.Add<PlaceholderLevelSelection>();
  canvas.Add<SelectionScreenBackHandler>();
  flow_ui::Label(canvas, "Title", "选择关卡 Select Level", {0, -200}, {800, 60}, 40);
  flow_ui::Button(canvas, "PlayButton", "开始 Play", {0, 0}, {300, 90}, &selection, "PlayFirstLevel");
}

// The alias targets are registered elsewhere. An alias may be set first, but it resolves to
// nothing until its target exists.
void RegisterGameplayFlowScenes(engine::SceneRegistry& registry) {
  registry.Register(kLoadingSceneName, BuildLoadingScene);
  registry.Register(kPrivacyPolicySceneName, BuildPrivacyPolicyScene);
  registry.Register(kSplashSceneName, BuildSplashScene);
  // The main menu's free-mode button asks for "GamePlay", everyone else for
  // "Gameplay"; the spinner asks for "Selection".
  registry.Alias("GamePlay", kGameplaySceneName);
  registry.Alias("Selection", kLevelSelectionSceneName);
}

void RegisterPlaceholderLevelSelectionScene(engine::SceneRegistry& registry) {
  // A repeated call also stops here, as the first one has filled the name.
  if (registry.Builder(kLevelSelectionSceneName)) return;
  registry.Register(kLevelSelectionSceneName, BuildPlaceholderLevelSelectionScene);
}
