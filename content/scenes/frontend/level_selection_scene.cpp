// "LevelSelection": one row of level buttons per vehicle family, locked or
// open by the stored unlock counts; a level button records the level and
// opens the gameplay scene through the loading scene. Tutorial tips run
// along the bottom, clear of the banner strip; the channel's notices have
// room of their own under the title bar.
#include "content/scenes/frontend/front_end_scenes.h"
#include "content/scenes/frontend/front_end_ui.h"
#include "content/scenes/frontend/menu_backdrop.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_keep_clear.h"
#include "engine/ui/ui_text.h"
#include "frontend/help/tutotial_manager.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/back_handlers.h"
#include "frontend/selection/level_selection_button.h"
#include "frontend/selection/level_selection_controller.h"
#include "frontend/selection/refresh_level_no_on_start.h"
#include "frontend/selection/selection_scene_buttons.h"

using engine::Color;
using engine::SceneObject;

namespace {

// In the same order as kSelectionFamilySizes, since both are read with the same family index.
const char* const kFamilyNames[4] = {"巴士 Bus", "拖车 Trailer Truck", "货车 Cargo Truck", "吉普 Jeep"};

// The last level chosen as the player finds it on this screen: its row and
// the number on its button (the stored index counts over all rows). Blank
// until a level has been chosen.
class LastChosenLabel : public engine::Component {
 public:
  void OnFirstFrame() override {
    auto* t = Object().Get<engine::UiText>();
    if (!t) return;
    t->SetText(engine::Prefs::Has(keys::SelectedLevel)
                   ? "上次 Last chosen: " + LevelDisplayName(engine::Prefs::GetInt(keys::SelectedLevel))
                   : "");
  }
};

struct TutorialTip {
  const char* text;
  // Seconds to wait before the tip appears, counted from the start of the scene for the first and
  // from the dismissal of the previous tip for the others.
  float delay;
};
const TutorialTip kTips[] = {
    {"点一个开放的关卡开始驾驶。 Tap an open level to start driving.", 1.0f},
    {"完成关卡可开启同一排的下一关。 Finish a level to open the next one of its row.", 0.5f},
    {"关卡后的礼品卡送金币和钻石。 Gift cards after a level give coins and diamonds for the Store.", 0.5f},
};

// The first tip says what this screen is for: it belongs to the first visit,
// the one that stores "NewUser". A player who comes back without having
// dismissed it is past it; the tips after it still come. Decided when the
// screen is made, before the selection marks the visit and before the
// tutorial reads where it stands.
class FirstVisitTip : public engine::Component {
 public:
  void OnCreated() override {
    if (engine::Prefs::Has(keys::NewUser) && engine::Prefs::GetInt(keys::HelpToShow) <= 0)
      engine::Prefs::SetInt(keys::HelpToShow, 1);
  }
};

// Where the screen's parts sit, in reference pixels (1280x720, from the
// centre, y down). From the top: the bar (back, title, balances), the room
// kept for the channel's notices beside the shop buttons, the family rows,
// the last choice, and the tips, all of them above the banner strip a later
// visit brings (600x72 at the bottom centre; at 4:3 it lies below the
// layout).
struct LevelSelectionLayout {
  float barY = -318;
  engine::Vec2 noticeSlot{0, -243}, noticeSlotSize{600, 76};
  float shopY = -250;
  float firstRowY = -156, rowPitch = 88, rowHeight = 84;
  engine::Vec2 levelButtonSize{120, 76};
  float lastChosenY = 170;
  float tipsY = 226, tipsHeight = 76;
};
const LevelSelectionLayout kLayout;

void BuildTutorial(SceneObject& canvas) {
  SceneObject& parent = flow_ui::Node(canvas, "TutorialUI", {0, kLayout.tipsY}, {1100, kLayout.tipsHeight});
  parent.Add<FirstVisitTip>();
  auto& tutorial = parent.Add<TutotialManager>();
  // The hint tells a new player what to do here: a notice goes anywhere else first.
  parent.Add<engine::UiStayUncovered>();
  tutorial.TutorialUIParent = &parent;
  for (int i = 0; i < static_cast<int>(std::size(kTips)); ++i) {
    SceneObject& panel = fe_ui::Panel(parent, "TutorialHelp" + std::to_string(i), {0, 0},
                                      {1100, kLayout.tipsHeight}, Color(0.1f, 0.3f, 0.2f, 0.95f), true);
    fe_ui::Text(panel, "TutorialText", kTips[i].text, {-110, 0}, {840, kLayout.tipsHeight - 8}, 26);
    fe_ui::Button(panel, "TutorialGotIt" + std::to_string(i), "知道了 Got it", {450, 0},
                  {160, kLayout.tipsHeight - 20}, nullptr, "")
        .onClick.Add(&tutorial, "TutorialHelpDidCompleted", i);
    tutorial.Tutorial.push_back({&panel, kTips[i].delay});
  }
}

}  // namespace

void BuildLevelSelectionScene(engine::Engine& e) {
  BuildMenuBackdrop(e);
  const LevelSelectionLayout& l = kLayout;
  SceneObject& canvas = fe_ui::Overlay("LevelSelectionCanvas");
  fe_ui::Panel(canvas, "Shade", {0, 0}, {1280, 720}, Color(0.03f, 0.05f, 0.1f, 0.6f))
      .Get<engine::UiRect>()
      ->SetStretch();
  auto& selection = canvas.Add<LevelSelectionController>();
  auto& buttons = canvas.Add<SelectionSceneButtons>();
  canvas.Add<SelectionScreenBackHandler>();

  fe_ui::Text(canvas, "Title", "选择关卡 Select Level", {0, l.barY}, {600, 64}, 42);
  selection.back =
      &fe_ui::Button(canvas, "BackButton", "返回 Back", {-540, l.barY}, {170, 60}, &buttons,
                     "BackButtonPress", fe_ui::kQuiet)
           .Object();
  fe_ui::Balances(canvas, {150 + 330, l.barY});
  // The login line and the toasts go here, so they cover neither the title
  // nor a level nor the tips.
  flow_ui::Node(canvas, "NoticeSlot", l.noticeSlot, l.noticeSlotSize).Add<engine::UiNoticeSlot>();
  fe_ui::Button(canvas, "StoreButton", "商店 Store", {400, l.shopY}, {145, 48}, &buttons,
                "StoreButtonPressed", fe_ui::kButton, 24);
  fe_ui::Button(canvas, "ProductsButton", "高级 Premium", {557, l.shopY}, {145, 48}, &buttons,
                "ProductsPurchaseButtonPressed", fe_ui::kButton, 24);

  selection.TotalBusLevels = kSelectionFamilySizes[0];
  selection.TotalTrailerTruckLevels = kSelectionFamilySizes[1];
  selection.TotalCargoTruckLevels = kSelectionFamilySizes[2];
  selection.TotalJeepLevels = kSelectionFamilySizes[3];
  const engine::Vec2 bs = l.levelButtonSize;
  int global = 0;
  for (int f = 0; f < 4; ++f) {
    const float y = l.firstRowY + l.rowPitch * f;
    SceneObject& row = fe_ui::Panel(canvas, std::string("Family") + std::to_string(f), {0, y},
                                    {1060, l.rowHeight}, Color(0.08f, 0.1f, 0.16f, 0.8f));
    fe_ui::Text(row, "FamilyName", kFamilyNames[f], {-390, 0}, {260, 60}, 30);
    for (int k = 0; k < kSelectionFamilySizes[f]; ++k, ++global) {
      auto& b = fe_ui::Button(row, "LevelButton" + std::to_string(global), std::to_string(k + 1),
                              {-170.0f + 150.0f * k, 0}, bs, nullptr, "", fe_ui::kButton, 34);
      b.onClick.Add(&buttons, "LevelDidSelected", global);
      b.onClick.Add(&buttons, "NextButtonPressed");
      // The number sits high, so the lock's word fits under it.
      b.Object().ChildNamed(b.Object().Name() + "Label")->Get<engine::UiRect>()->position = {0, -11};
      SceneObject& lock = fe_ui::Panel(b.Object(), "Lock", {0, 0}, bs, Color(0, 0, 0, 0.65f));
      fe_ui::Text(lock, "LockText", "锁定 Locked", {0, bs.y * 0.5f - 14}, {bs.x, 22}, 18, Color(1, 0.85f, 0.4f));
      b.Object().Add<LevelSelectionButton>().Lock = &lock;
      selection.LevelButtons.push_back(&b.Object());
    }
  }
  auto& last = fe_ui::Text(canvas, "LastLevel", "", {0, l.lastChosenY}, {520, 30}, 22, Color(0.85f, 0.9f, 1));
  last.Object().Add<LastChosenLabel>();
  BuildTutorial(canvas);
}

namespace {
// One flag for the whole process: it survives scene changes and holds until it is set again.
bool developerRun = false;
}  // namespace

void SetDeveloperRun(bool on) { developerRun = on; }
bool DeveloperRun() { return developerRun; }

// Walks the families, with first as the global index where the current one begins. For 6, the bus
// row covers 0 to 4, first becomes 5, and 6 - 5 + 1 gives "拖车 Trailer Truck 2". An index outside 0
// to 16 fits no row and falls through to the plain form, so 17 gives "Level 17".
std::string LevelDisplayName(int globalLevel) {
  int first = 0;
  for (int f = 0; f < 4; ++f) {
    if (globalLevel >= first && globalLevel < first + kSelectionFamilySizes[f])
      return std::string(kFamilyNames[f]) + " " + std::to_string(globalLevel - first + 1);
    first += kSelectionFamilySizes[f];
  }
  return "Level " + std::to_string(globalLevel);
}
