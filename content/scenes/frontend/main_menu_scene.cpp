// "MainMenu": the hub. The 3D backdrop, the play, free-drive, vehicle,
// settings, store and product buttons, the privacy notice, the rate-us
// dialog, the quit dialog, and the two survivors of the run: the ad manager
// and the rating scheduler.
#include <functional>

#include "ads/ad_manager.h"
#include "content/scenes/frontend/front_end_scenes.h"
#include "content/scenes/frontend/front_end_ui.h"
#include "content/scenes/frontend/menu_backdrop.h"
#include "content/scenes/frontend/rating_dialogue.h"
#include "content/scenes/frontend/vehicle_previews.h"
#include "content/scenes/gameplay/ghost_run.h"
#include "content/scenes/graphics_settings.h"
#include "content/scenes/store_goods.h"
#include "engine/audio/sound.h"
#include "engine/audio/sound_synth.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_modal.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/privacy_page.h"
#include "frontend/menu/main_menu.h"
#include "frontend/menu/main_menu_back_handler.h"
#include "frontend/menu/main_menu_buttons.h"
#include "frontend/menu/main_menu_extras.h"
#include "frontend/menu/rating_system.h"
#include "frontend/rewards/paint_chooser.h"
#include "frontend/rewards/product_info.h"
#include "flow/sceneflow/loading_spin.h"
#include "frontend/selection/task_selection.h"

using engine::Color;
using engine::SceneObject;

namespace {

// Purchases paid with coins before the player is asked to rate the game.
constexpr int kCoinPurchasesBeforeRating = 3;

// Builds nothing when called: it returns a function that makes the dialog each time it is run and
// hands back the overlay root. BuildMainMenuScene gives that function to the back handler, so no
// quit dialog exists in the scene until one is asked for.
engine::Template ExitDialogueTemplate() {
  return [](engine::Engine&) -> SceneObject& {
    SceneObject& root = fe_ui::Overlay("ExitDialogue", 30);
    // This dialog comes fresh from its template each time, so it need not outlive its showing. The
    // settings, keys page and picker are built once and shown again, so they do not set this flag.
    fe_ui::Modal(root, fe_ui::kDialogRank).removeWhenReplaced = true;
    auto& h = root.Add<ExitButtonMainMenuHandler>();
    SceneObject& panel = fe_ui::Dialog(root, {560, 300});
    fe_ui::Text(panel, "ExitQuestion", "退出游戏？ Do you want to quit the game?", {0, -70}, {500, 60}, 30);
    fe_ui::Button(panel, "ExitYesButton", "是 Yes, quit", {-130, 70}, {220, 76}, &h,
                  "ExitGameplayYesPressed", Color(0.75f, 0.25f, 0.2f));
    fe_ui::Button(panel, "ExitNoButton", "否 No", {130, 70}, {220, 76}, &h, "ExitGameplayNoPressed");
    return root;
  };
}

// The vehicle picker: one task per family, the later ones locked until
// "lockFrom" opens them.
SceneObject& BuildTaskPicker(SceneObject& canvas, SceneObject& sounds, SceneObject& spinner,
                             SceneObject& blackOut) {
  // Popup returns the inner panel. Its parent is the root of the whole popup, which is why the
  // component, the modal and the return value below all use picker.Parent() while the visible
  // parts go on picker.
  SceneObject& picker = fe_ui::Popup(canvas, "EnvironmentSelection", {1000, 460});
  auto& tasks = picker.Parent()->Add<TaskSelection>();
  tasks.GameSounds = &sounds;
  tasks.LoadingSpin = &spinner;
  tasks.BlackOut = &blackOut;
  fe_ui::Text(picker, "PickerTitle", "选择车辆 Choose your vehicle", {0, -180}, {700, 60}, 36);
  // The order must match content::RoadFamily, because n is cast to that type below to pick the
  // paints and the preview.
  const char* names[] = {"巴士 Bus", "拖车 Trailer Truck", "货车 Cargo Truck", "吉普 Jeep"};
  for (int n = 0; n < 4; ++n) {
    // Centres fall at -360, -120, 120 and 360. With tiles 210 wide that leaves gaps of 30, and the
    // row runs from -465 to 465 inside the 1000-wide panel.
    const engine::Vec2 pos{-360.0f + 240.0f * n, 0};
    auto& b = fe_ui::Button(picker, std::string("Task") + std::to_string(n), names[n], pos,
                            {210, 170}, nullptr, "");
    // Whatever else belongs to a family (stars, paint) is parented to the picker and not to this
    // tile, so the child order given below stays true.
    SceneObject& task = b.Object();
    // Child 0 is the label; child 1 the lock.
    SceneObject& lock = fe_ui::Panel(task, "Lock", {0, 0}, {210, 170}, Color(0, 0, 0, 0.6f));
    fe_ui::Text(lock, "LockText", "锁定 Locked", {0, 50}, {200, 40}, 22, Color(1, 0.85f, 0.4f));
    // The button is made without a handler because this one needs an argument: the tile passes
    // itself, so a single SelectBus serves all four tiles.
    b.onClick.Add(&tasks, "SelectBus", engine::Ref<SceneObject>(&task));
    // Tasks here and LevelStars below each grow by one per pass, so the same index means the same
    // family in both lists. Skipping a family in one of them would shift the other.
    tasks.Tasks.push_back(&task);
    SceneObject& stars = flow_ui::Node(picker, std::string("Stars") + std::to_string(n),
                                       {pos.x, 120}, {150, 40});
    for (int s = 0; s < 3; ++s)
      flow_ui::Image(stars, "Star", {-45.0f + 45.0f * s, 0}, {34, 34}, Color(0.45f, 0.45f, 0.5f));
    tasks.LevelStars.push_back(&stars);
    // The family's paint: the factory one or an owned one from the Store.
    const auto family = static_cast<content::RoadFamily>(n);
    // Tiles stand 240 apart, so a 230-wide chooser leaves 10 between neighbours. Inside it the
    // swatch covers -114 to -94 and the button -89 to 115, which fills the width with a gap of 5.
    SceneObject& paint = flow_ui::Node(picker, "PaintChooser" + std::to_string(n), {pos.x, -118}, {230, 44});
    auto& chooser = paint.Add<PaintChooser>();
    chooser.Family = n;
    chooser.Options = content::PaintsOf(family);
    chooser.FactoryColor = content::FactoryPaint(family);
    // The family is captured by value because the callback outlives this loop pass. The engine is
    // looked up when the paint changes, so no reference to it is kept.
    chooser.OnChanged = [family](engine::Vec4 c) { content::RepaintVehiclePreview(engine::Engine::Current(), family, c); };
    auto& choose = fe_ui::Button(paint, "PaintButton" + std::to_string(n), "", {13, 0}, {204, 44}, &chooser,
                                 "NextPaint", fe_ui::kQuiet, 16);
    // The button is made with an empty caption; the chooser gets its text object here and the
    // colour patch on the next line, so that it can reach both.
    chooser.Label = choose.Object().GetInChildren<engine::UiText>();
    chooser.Swatch = &flow_ui::Image(paint, "PaintSwatch", {-104, 0}, {20, 36}, Color(1, 1, 1));
  }
  fe_ui::Button(picker, "PickerCloseButton", "关闭 Close", {0, 190}, {220, 64}, &tasks, "Close",
                fe_ui::kQuiet);
  fe_ui::Modal(*picker.Parent(), fe_ui::kDialogRank);
  // The previews come after the loop, when each tile already has its label as child 0 and its lock
  // as child 1. The array starts as nulls and the copy stops at the shorter of the two lengths, so
  // a slot without a task would stay null.
  SceneObject* tiles[4] = {};
  for (size_t n = 0; n < 4 && n < tasks.Tasks.size(); ++n) tiles[n] = tasks.Tasks[n].Get();
  content::BuildVehiclePreviews(engine::Engine::Current(), picker, tiles);
  return *picker.Parent();
}

}  // namespace

// The order matters: the components on the canvas are made first because the buttons are bound to
// them by method name, then the popups whose pointers the menu keeps, then the picker, which needs
// the sounds, spinner and black-out to exist. Parts that start hidden are switched off at the end,
// after they have been filled and wired.
void BuildMainMenuScene(engine::Engine& e) {
  e.CreateObject("AdManager").Add<AdManager>();
  auto& rating = e.CreateObject("RatingSystem").Add<RatingSystem>();
  rating.RatingEvents = {{kAnyCoinPurchaseEvent, kCoinPurchasesBeforeRating}};
  rating.RatingDialogueTemplate = RatingDialogueTemplate();

  BuildMenuBackdrop(e);

  SceneObject& sounds = e.CreateObject("GameSounds");
  // The click is synthesised in memory as WAV data, so it needs no sound file.
  sounds.Add<SoundController>().ButtonAudioClip =
      engine::Sound::FromWav(engine::SoundSynth::Click(), "ButtonClick");

  SceneObject& canvas = fe_ui::Overlay("MainMenuCanvas");
  auto& menu = canvas.Add<MainMenu>();
  auto& buttons = canvas.Add<MainMenuButtons>();
  auto& handler = canvas.Add<MainMenuHandler>();
  auto& back = canvas.Add<MainMenuBackHandler>();
  // This stores the template itself, not a dialog made from it.
  back.ExitDialogue = ExitDialogueTemplate();
  // These are object names and must match the names given to the buttons exactly. The picker,
  // settings, keys and rate-us ones are created in this source, so renaming one there means
  // changing it here too.
  back.PanelCloseButtons = {"PickerCloseButton", "SettingsCloseButton", "KeysCloseButton", "PrivacyPageBackButton",
                            "RateUsCloseButton", "NotNowButton"};
  menu.GameSounds = &sounds;

  fe_ui::Text(canvas, "Title", "Transport 3D", {0, -280}, {900, 80}, 64);
  fe_ui::Text(canvas, "Subtitle", "巴士、卡车、吉普和直升机 Buses, trucks, jeeps and helicopters", {0, -215}, {900, 40}, 26,
              Color(0.95f, 0.95f, 0.8f));
  fe_ui::Balances(canvas, {470, -315});

  // Below the subtitle and clear of the privacy strip at the bottom.
  SceneObject& column = fe_ui::Panel(canvas, "MenuButtons", {-420, 38}, {360, 460});
  // The column is 460 tall around y 38, so it spans -192 to 268. The subtitle ends at -195 and the
  // privacy strip begins at 270, which leaves only 2 or 3 pixels: another button needs the others
  // made smaller. The buttons' own y values count from the column's centre.
  fe_ui::Button(column, "PlayButton", "开始 Play", {0, -172}, {300, 80}, &buttons, "StartButtonPressed",
                fe_ui::kAccent, 36);
  fe_ui::Button(column, "LevelsButton", "选择关卡 Select Level", {0, -88}, {300, 64}, &menu, "PlayClick");
  fe_ui::Button(column, "FreeDriveButton", "自由驾驶 Free Drive", {0, -16}, {300, 64}, &menu, "FreeClick");
  fe_ui::Button(column, "VehiclesButton", "车辆 Vehicles", {0, 56}, {300, 64}, &menu,
                "EnvSelectionButtonOnClick");
  fe_ui::Button(column, "SettingsButton", "设置 Settings", {0, 128}, {300, 64}, &menu, "SettingClick");
  // Quit is bound to the back handler and not to the menu, since that is the component holding the
  // exit dialog's template.
  fe_ui::Button(column, "QuitButton", "退出 Quit", {0, 194}, {300, 52}, &back, "GameExitButtonPressed",
                fe_ui::kQuiet);

  SceneObject& shop = fe_ui::Panel(canvas, "ShopButtons", {470, 120}, {300, 170});
  fe_ui::Button(shop, "StoreButton", "商店 Store", {0, -40}, {260, 64}, &buttons, "StoreButtonPressed");
  fe_ui::Button(shop, "ProductsButton", "高级物品 Premium Items", {0, 40}, {260, 64}, &buttons,
                "ProductsPurchaseButtonPressed");
  // The developer flag is read once, while the scene is being built. SetDeveloperRun must
  // therefore be called earlier; a later call does not change a menu already made.
  fe_ui::Button(canvas, "AdsTestButton", "Ads Test", {560, -240}, {140, 44}, &handler,
                "LoadAdsTestSceneWithLoadingScreen", fe_ui::kQuiet, 20)
      .Object()
      .SetActive(DeveloperRun());
  // Every family's first level is open from the start (the level selection
  // stores those counts), so the vehicle picker opens all four as well.
  engine::Prefs::SetInt(keys::lockFrom, static_cast<int>(std::size(kSelectionFamilySizes)) - 1);

  // Screens of the menu, all closed when it starts.
  SceneObject& blackOut = fe_ui::Panel(canvas, "BlackOut", {0, 0}, {1280, 720}, Color(0, 0, 0, 0.5f));
  // The size given above is only the reference size. Stretching makes the shade follow the canvas,
  // so a window of another shape is covered as well.
  blackOut.Get<engine::UiRect>()->SetStretch();
  blackOut.Add<MenuBlackOut>();
  menu.blackOut = &blackOut;
  // An empty 10x10 panel, not the vehicle picker: that one goes into the similarly named
  // menu.EnvironmentSelection further down.
  menu.EnvSelection = &fe_ui::Panel(canvas, "EnvSelection", {0, 0}, {10, 10});
  menu.LevelSelection = &fe_ui::Panel(canvas, "LevelSelectionPanel", {0, 0}, {10, 10});

  SceneObject& spinner = flow_ui::Node(canvas, "LoadingSpinner", {0, 0}, {200, 200});
  auto& ring = flow_ui::Image(spinner, "SpinnerRing", {0, 0}, {110, 110}, Color(1, 0.8f, 0.2f));
  // Three quarters of the ring are drawn. The open quarter is what makes the turning visible,
  // since a full ring would look the same at every angle.
  ring.fillMode = engine::UiFillMode::Radial360;
  ring.SetFillAmount(0.75f);
  fe_ui::Text(spinner, "SpinnerText", "加载中 Loading...", {0, 90}, {300, 40}, 26);
  spinner.Add<LoadingSpin>().rotationDirection = {0, 0, -270};
  menu.LoadingSpine = &spinner;
  menu.Loading = &fe_ui::Panel(canvas, "Loading", {0, 0}, {10, 10});

  SceneObject& settings = fe_ui::Popup(canvas, "Settings", {760, 660});
  auto& graphics = settings.Add<content::GraphicsSettingsPanel>();
  fe_ui::Text(settings, "SettingsTitle", "设置 Settings", {0, -285}, {400, 56}, 36);
  // Each row: its label, the value in force and two buttons; of a two-way
  // choice the button in force is the bright one.
  // Eight rows between the title and the bottom buttons.
  constexpr float kRowGap = 58;
  // The sound row sits here and the loop below adds seven more, 58 apart, the last at -215 + 7 *
  // 58 = 191. Its buttons end at 219 and the bottom row begins at 232, so a ninth row at 249 would
  // run into it.
  float y = -215;
  fe_ui::Text(settings, "SoundLabel", "声音 Sound", {-245, y}, {220, 50}, 26);
  auto& soundOn = fe_ui::Button(settings, "SoundOnButton", "开 Sound On", {20, y}, {180, 56}, &menu, "SoundON");
  auto& soundOff =
      fe_ui::Button(settings, "SoundOffButton", "关 Sound Off", {215, y}, {180, 56}, &menu, "SoundOFF", fe_ui::kQuiet);
  // The menu handles the sound switch, but the highlights belong to the graphics panel. Without
  // this second handler the bright button would not follow the click.
  soundOn.onClick.Add(&graphics, "Refresh");
  soundOff.onClick.Add(&graphics, "Refresh");
  // The key stores the off state, so zero means that sound is on. The ghost setting below is
  // stored the same way round and is also compared with zero.
  auto soundIsOff = [] { return engine::Prefs::GetInt(keys::SoundOFF) != 0; };
  graphics.choices.push_back({soundOn.Object().Get<engine::UiImage>(), [=] { return !soundIsOff(); }});
  graphics.choices.push_back({soundOff.Object().Get<engine::UiImage>(), soundIsOff});
  struct Row {
    const char* name;
    const char* label;
    const char* less;
    const char* more;
    const char* lessOp;
    const char* moreOp;
    // Address of one of the panel's own pointers. The loop stores the new text object through it,
    // which gives the panel the label to write that setting's value to.
    engine::UiText** value;
    std::function<bool()> moreInForce;  // a two-way choice; empty for steps
  };
  // The second argument is the value a missing key counts as, so a player who has never chosen
  // still gets one of the two buttons highlighted.
  auto highQuality = [] { return engine::Prefs::GetInt(keys::GraphicsQuality, keys::kGraphicsQualityAbsent) > 0; };
  auto fullscreen = [] { return engine::Prefs::GetInt(keys::Fullscreen) != 0; };
  auto ghostOn = [] { return engine::Prefs::GetInt(content::GhostRun::kGhostOffKey) == 0; };
  // The operation names are bound to the graphics panel as strings, so each must match one of its
  // methods. Rows that end in {} hold an empty function, which tests false in the loop and gets no
  // highlight.
  const Row rows[] = {
      {"Quality", "画质 Graphics", "低 Low", "高 High", "QualityLow", "QualityHigh", &graphics.QualityValue, highQuality},
      {"FrameCap", "帧率 Frame rate", "-", "+", "FrameCapDown", "FrameCapUp", &graphics.FrameCapValue, {}},
      {"Music", "音乐 Music", "-", "+", "MusicDown", "MusicUp", &graphics.MusicValue, {}},
      {"Effects", "音效 Effects", "-", "+", "EffectsDown", "EffectsUp", &graphics.EffectsValue, {}},
      {"Fullscreen", "全屏 Full screen", "关 Off", "开 On", "FullscreenOff", "FullscreenOn", &graphics.FullscreenValue,
       fullscreen},
      {"Steering", "转向 Steering", "-", "+", "SteeringDown", "SteeringUp", &graphics.SteeringValue, {}},
      {"Ghost", "幽灵 Ghost", "关 Off", "开 On", "GhostOff", "GhostOn", &graphics.GhostValue, ghostOn},
  };
  for (const Row& r : rows) {
    // The step comes before the row is placed because y still holds the sound row's position on
    // the first pass.
    y += kRowGap;
    fe_ui::Text(settings, std::string(r.name) + "Label", r.label, {-245, y}, {220, 50}, 26);
    *r.value = &fe_ui::Text(settings, std::string(r.name) + "Value", "", {-60, y}, {140, 50}, 28,
                            Color(1, 0.85f, 0.4f));
    auto& less = fe_ui::Button(settings, std::string(r.name) + "LessButton", r.less, {90, y}, {130, 56}, &graphics,
                               r.lessOp, fe_ui::kQuiet);
    auto& more = fe_ui::Button(settings, std::string(r.name) + "MoreButton", r.more, {240, y}, {130, 56}, &graphics,
                               r.moreOp);
    if (r.moreInForce) {
      // The predicate is copied because rows is local and gone once this function returns, while
      // the panel keeps the lambdas. For Ghost with a stored 0 the predicate is true, so On is
      // bright and Off is dim.
      auto inForce = r.moreInForce;
      graphics.choices.push_back({less.Object().Get<engine::UiImage>(), [inForce] { return !inForce(); }});
      graphics.choices.push_back({more.Object().Get<engine::UiImage>(), inForce});
    }
  }
  // This button ends up with two handlers: the menu's OpenPrivacyPolicy and, once the policy page
  // exists, a lambda that shows that page if the link is no web address.
  auto& privacyButton = fe_ui::Button(settings, "PrivacyPolicyButton", "隐私政策 Privacy Policy", {-205, 262},
                                      {290, 60}, &menu, "OpenPrivacyPolicy", fe_ui::kButton, 26);
  // It has no handler yet because the keys page it opens is built further down.
  auto& keysButton = fe_ui::Button(settings, "KeysButton", "按键 Keys", {40, 262}, {170, 60}, nullptr, "");
  fe_ui::Button(settings, "SettingsCloseButton", "关闭 Close", {230, 262}, {180, 60}, &menu, "CloseSettings",
                fe_ui::kQuiet);
  menu.SettingController = settings.Parent();
  fe_ui::Modal(*settings.Parent(), fe_ui::kDialogRank);

  // The keys page: what each key and controller button does. It takes the
  // settings' place and gives it back when closed.
  SceneObject& keysPage = fe_ui::Popup(canvas, "KeysPage", {900, 600});
  // The same rank as the settings and the picker. The handlers below rely on this: they only
  // activate the page that should appear and leave it to the modal to put away the one it
  // replaces.
  fe_ui::Modal(*keysPage.Parent(), fe_ui::kDialogRank);
  fe_ui::Text(keysPage, "KeysTitle", "按键 Keys", {0, -255}, {400, 56}, 36);
  struct KeyLine {
    const char* keys;
    const char* action;
  };
  const KeyLine road[] = {{"↑ / W", "油门 Gas"},
                          {"↓ / S", "刹车，停下后倒车 Brake, then reverse"},
                          {"← → / A D", "转向 Steer"},
                          {"空格 Space", "制动 Brake"},
                          {"H", "喇叭 Horn"},
                          {"Esc", "返回 Back"}};
  const KeyLine heli[] = {{"W / S", "前进 / 后退 Forward / back"},
                          {"A / D", "左 / 右 Left / right"},
                          {"Q / E", "左转 / 右转 Yaw"},
                          {"空格 Space", "升 Power +"},
                          {"Shift", "降 Power -"},
                          {"A / B", "手柄 确定 / 返回 Pad OK / back"}};
  fe_ui::Text(keysPage, "KeysRoadTitle", "车辆 Vehicles", {-220, -190}, {400, 44}, 28, Color(1, 0.85f, 0.4f));
  fe_ui::Text(keysPage, "KeysHeliTitle", "直升机 Helicopters", {220, -190}, {400, 44}, 28, Color(1, 0.85f, 0.4f));
  // The count is fixed, so both tables must keep six lines. Rows run from -130 to 160 and the last
  // ends at 182, above the close button's top edge at 215; a seventh at 218 would overlap it.
  for (int i = 0; i < 6; ++i) {
    const float ky = -130.0f + 58.0f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    fe_ui::Text(keysPage, "RoadKey" + n, road[i].keys, {-350, ky}, {120, 44}, 22);
    fe_ui::Text(keysPage, "RoadAction" + n, road[i].action, {-160, ky}, {260, 44}, 20);
    fe_ui::Text(keysPage, "HeliKey" + n, heli[i].keys, {90, ky}, {120, 44}, 22);
    fe_ui::Text(keysPage, "HeliAction" + n, heli[i].action, {290, ky}, {260, 44}, 20);
  }
  auto& keysClose = fe_ui::Button(keysPage, "KeysCloseButton", "返回 Back", {0, 245}, {220, 60}, nullptr, "",
                                  fe_ui::kQuiet);
  // The click handlers live on after this function, so they hold Refs and check them for null
  // before use instead of keeping references to locals.
  engine::Ref<SceneObject> keysRoot(keysPage.Parent()), settingsRoot(settings.Parent());
  keysButton.onClick.Add([keysRoot] {
    if (SceneObject* k = keysRoot.Get()) k->SetActive(true);  // replaces the settings
  });
  keysClose.onClick.Add([settingsRoot] {
    if (SceneObject* st = settingsRoot.Get()) st->SetActive(true);  // replaces the keys page
  });

  // The policy itself where its address is no web page; it too takes the
  // settings' place and gives it back.
  SceneObject& privacyPage = BuildPrivacyPage(canvas, fe_ui::kDialogRank);
  engine::Ref<SceneObject> pageRef(&privacyPage);
  engine::Ref<MainMenu> menuRef(&menu);
  // The menuRef test comes before the link is read, so a menu that is gone ends the check. The
  // link is read at click time, so a change to it after the scene is built still counts.
  privacyButton.onClick.Add([pageRef, menuRef] {
    if (SceneObject* pg = pageRef.Get(); pg && menuRef && !IsWebAddress(menuRef->PrivacyPolicyLink))
      pg->SetActive(true);  // replaces the settings
  });
  // Going back always leads to the settings, the place from which the page is opened.
  PrivacyPageBackButton(privacyPage).onClick.Add([settingsRoot] {
    if (SceneObject* st = settingsRoot.Get()) st->SetActive(true);
  });

  menu.EnvironmentSelection = &BuildTaskPicker(canvas, sounds, spinner, blackOut);

  // The privacy notice: a strip along the bottom until the player accepts.
  SceneObject& privacyRoot = fe_ui::Overlay("PrivacyNotice", 5);
  // The controller sits on the overlay root and only points to the strip, so hiding the strip does
  // not switch off the controller with it.
  auto& privacy = privacyRoot.Add<PrivacyController>();
  SceneObject& strip = fe_ui::Panel(privacyRoot, "PrivacyContainer", {0, 312}, {1200, 84},
                                    Color(0.05f, 0.05f, 0.08f, 0.95f), true);
  fe_ui::Text(strip, "PrivacyText",
              "进度和设置只保存在本机。 We store your progress and settings on this device only.", {-170, 0}, {820, 80}, 24);
  fe_ui::Button(strip, "PrivacyAcceptButton", "同意 Accept", {360, 0}, {180, 64}, &privacy, "Accept",
                fe_ui::kAccent);
  fe_ui::Button(strip, "PrivacyVisitButton", "确定 OK", {510, 0}, {100, 64}, &privacy, "Visit",
                fe_ui::kQuiet);
  privacy.privacyContainer = &strip;

  // The rate-us dialog of the display rule; the buttons only close it.
  SceneObject& rateUs = fe_ui::Overlay(kRateUsDialogueName, 20);
  fe_ui::Prompt(rateUs);
  SceneObject& ratePanel = fe_ui::Dialog(rateUs, {620, 320});
  fe_ui::Text(ratePanel, "RateUsText", "喜欢这个游戏吗？告诉朋友吧！ Enjoying Transport 3D? Tell your friends!", {0, -80},
              {560, 80}, 30);
  auto& rate = fe_ui::Button(ratePanel, "RateUsButton", "评分 Rate Us", {-140, 80}, {240, 76}, &buttons,
                             "RateUsButtonClick", fe_ui::kAccent);
  // A second handler on the same button, so choosing to rate also closes the dialog. The Later
  // button has the closing handler alone.
  rate.onClick.Add(&buttons, "CloseRateUs");
  fe_ui::Button(ratePanel, "RateUsCloseButton", "以后 Later", {140, 80}, {240, 76}, &buttons,
                "CloseRateUs", fe_ui::kQuiet);
  buttons.RateusDialogue = &rateUs;

  // The menu is given no pointer to the keys page, so it is closed here, by its root, which takes
  // the whole popup with it.
  keysPage.Parent()->SetActive(false);
  blackOut.SetActive(false);
  // The spinner moves on by itself once shown; only the play buttons show it.
  spinner.SetActive(false);
}
