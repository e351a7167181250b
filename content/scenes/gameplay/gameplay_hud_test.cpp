// The gameplay scene as a player meets it: the steering switch and the
// on-screen wheel, the head-up display, and the end screens over the
// controls. Everything is done with a finger on the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/register.h"
#include "content/scenes/gameplay/gameplay_hud.h"
#include "engine/core/input.h"
#include <SDL.h>

#include "engine/core/time.h"
#include "engine/render/gamepad.h"
#include "engine/render/gui.h"
#include "engine/render/gui_internal.h"
#include "engine/ui/ui_text.h"
#include "game/gameplay/gameplay_screens_handler.h"
#include "content/levels/level_data.h"
#include "game/vehicles/helicopter_controller.h"
#include "engine/platform/platform.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/driving_controls.h"
#include "engine/vehicle/road_vehicle.h"
#include "flow/progress/pref_keys.h"

namespace {

using engine::PointerAction;
using engine::SceneObject;

// A fresh world with the gameplay scene loaded at one level, on a 1280 by 720 screen. The level
// reaches the scene through the prefs, so it must be set before the load; the three frames after
// it let the scene start up and lay out its UI.
struct Gameplay {
  engine::TestWorld w;
  explicit Gameplay(int level) {
    engine::Platform::SetScreenSize(1280, 720);
    content::RegisterAll(w.engine);
    engine::Prefs::SetInt(keys::SelectedLevel, level);
    w.engine.LoadSceneNow("Gameplay");
    w.Frames(3);
  }
  engine::UiSystem& Ui() { return engine::UiSystem::Of(w.engine); }
  // Sends a finger action to a widget by name, through the UI's own routing, so a covered widget
  // refuses it. The reason for a refusal is kept in last for the failure message. A frame runs
  // either way, so the game has already reacted when this returns. The offset is a fraction of the
  // widget's size, measured from its centre.
  bool Touch(const std::string& name, PointerAction a, int finger = 1, engine::Vec2 offset = {0, 0}) {
    std::string why;
    const bool ok = Ui().Route(name, a, why, finger, offset);
    if (!ok) last = why;
    w.Frame();
    return ok;
  }
  bool Active(const std::string& name) {
    SceneObject* o = w.engine.FindByName(name);
    return o && o->ActiveInHierarchy();
  }
  // Dereferenced without a check: the loaded scene has to contain driving controls.
  engine::DrivingControls& Controls() { return *w.engine.FindFirst<engine::DrivingControls>(); }
  std::string last;
};

TEST(GameplayControls, TheWheelSwitchGivesAWheelThatSteersAndSpringsBack) {
  Gameplay g(13);
  // The objective dialog is up when a level starts and has to be answered before the controls are
  // tried.
  ASSERT_TRUE(g.Touch("ObjectiveOkButton", PointerAction::Click, 0)) << g.last;
  g.w.Frames(30);
  ASSERT_TRUE(g.Active("SteerLeft"));
  EXPECT_FALSE(g.Active("OnScreenWheel"));

  ASSERT_TRUE(g.Touch("方向盘 Wheel / 按钮 Buttons", PointerAction::Click, 0)) << g.last;
  g.w.Frames(2);
  ASSERT_TRUE(g.Active("OnScreenWheel"));
  EXPECT_FALSE(g.Active("SteerLeft")) << "the buttons give way to the wheel";

  // Grab the rim at the top and slide round to the right, a quarter turn.
  engine::SceneObject* wheel = g.w.engine.FindByName("OnScreenWheel");
  const engine::Vec2 c = wheel->Get<engine::UiRect>()->ScreenCenter();
  // The same 0.4 of the height as the press offset below, so the slide goes on at the radius where
  // the finger came down.
  const float r = wheel->Get<engine::UiRect>()->ScreenRectPx().height * 0.4f;
  ASSERT_TRUE(g.Touch("OnScreenWheel", PointerAction::Press, 2, {0, -0.4f})) << g.last;
  // Nine small steps trace the arc as a real finger would. At 0 degrees the point is above the
  // hub; at 90 it is (r, 0), straight to its right.
  for (int deg = 10; deg <= 90; deg += 10) {
    const float a = glm::radians(static_cast<float>(deg));
    engine::UiSystem::MoveFinger(2, c + engine::Vec2{r * std::sin(a), -r * std::cos(a)});
    g.w.Frame();
  }
  EXPECT_NEAR(g.Controls().WheelAngle(), 90.0f, 3.0f);
  // The lock is the cockpit wheel's: ten times its 32 degrees at standstill.
  EXPECT_FLOAT_EQ(g.Controls().maxWheelAngle, 320.0f);
  // Steering is the share of the lock in use: 90 of 320 degrees is about 0.28.
  EXPECT_NEAR(g.Controls().Steer(), 90.0f / 320.0f, 0.02f);
  auto* jeep = g.w.engine.FindByName("Jeep")->Get<engine::RoadVehicle>();
  EXPECT_GT(jeep->SteerInput(), 0.05f) << "the vehicle turns with the wheel";

  // Let go: it springs back to the centre.
  engine::Input::FeedTouch(2, engine::Input::TouchPosition(2), false);
  // The return is not instant, so it gets 40 frames; after them the angle must be exactly zero,
  // not just close to it.
  g.w.Frames(40);
  EXPECT_FLOAT_EQ(g.Controls().WheelAngle(), 0.0f);

  // Back to the buttons, which steer again.
  ASSERT_TRUE(g.Touch("LandControlSwitch", PointerAction::Click, 0)) << g.last;
  g.w.Frames(2);
  ASSERT_TRUE(g.Touch("SteerLeft", PointerAction::Press, 2)) << g.last;
  g.w.Frames(10);
  // Left is negative. The buttons are held for ten frames, and the check asks only for a clear
  // pull to the left, not for full lock.
  EXPECT_LT(g.Controls().Steer(), -0.3f);
}

TEST(GameplayControls, SpeedAndDistanceOnScreenAndEndScreensBlockTheControls) {
  Gameplay g(13);
  ASSERT_TRUE(g.Touch("ObjectiveOkButton", PointerAction::Click, 0)) << g.last;
  g.w.Frames(30);
  auto* hud = g.w.engine.FindFirst<content::GameplayHud>();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(g.Touch("Accelerator", PointerAction::Press, 1)) << g.last;
  // Waits for a speed above 1 km/h, for ten seconds at most. The result is not checked here; if
  // the time runs out, the test on the shown number below fails instead.
  g.w.RunUntil([&] { return hud->speed->Text() != "0 km/h" && hud->speed->Text() != "1 km/h"; }, 10);
  auto* jeep = g.w.engine.FindByName("Jeep");
  const float kmh = glm::length(jeep->Get<engine::RigidBody>()->Velocity()) * 3.6f;
  // stoi stops at the first character that is no digit, so "12 km/h" gives 12. This works only in
  // forward gear, as the reverse text begins with "R".
  const int shown = std::stoi(hud->speed->Text());
  EXPECT_GT(shown, 1);
  EXPECT_NEAR(shown, kmh, 3.0f);
  EXPECT_TRUE(g.Active("Speedometer"));
  EXPECT_FALSE(g.Active("Altimeter"));
  // The parking bay of level 13 is 180 m up the street.
  ASSERT_NE(hud->CurrentTarget(), nullptr);
  const std::string d = hud->distance->Text();
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(d.rfind("目标 Target ", 0), 0u) << d;
  // The prefix is cut off before the number is read. The limit of 100 leaves room for the metres
  // already driven.
  EXPECT_GT(std::stoi(d.substr(std::string("目标 Target ").size())), 100);
  EXPECT_TRUE(g.Active("GuideArrow"));
  EXPECT_GT(hud->ElapsedSeconds(), 0.5f);
  ASSERT_TRUE(g.Touch("Accelerator", PointerAction::Release, 1)) << g.last;

  // Paused: the dimmed backdrop takes the touch meant for the pedal.
  ASSERT_TRUE(g.Touch("PauseButton", PointerAction::Click, 0)) << g.last;
  g.w.Frame();
  ASSERT_TRUE(g.Active("PauseScreen"));
  // The press must be refused, and for the right reason: the next check reads it from last.
  EXPECT_FALSE(g.Touch("Accelerator", PointerAction::Press, 1));
  EXPECT_NE(g.last.find("covered by \"PauseScreen\""), std::string::npos) << g.last;
  // The same again with a raw touch at the pedal's place, which does not go through Route, so the
  // normal input path is shown to block it as well.
  const engine::Vec2 pedal = g.w.engine.FindByName("Accelerator")->Get<engine::UiRect>()->ScreenCenter();
  engine::Input::FeedTouch(1, pedal, true);
  g.w.Frames(3);
  EXPECT_EQ(g.Controls().Throttle(), 0.0f);
  // The finger is lifted before resuming, so the next press on the pedal is a new touch and not
  // the one begun during the pause.
  engine::Input::FeedTouch(1, pedal, false);
  ASSERT_TRUE(g.Touch("ResumeButton", PointerAction::Click, 0)) << g.last;
  EXPECT_TRUE(g.Touch("Accelerator", PointerAction::Press, 1)) << g.last;

  // The parking ring carries its seconds: 2.5 s in, 3 to go.
  engine::SceneObject* parking = g.w.engine.FindByNameIncludingInactive("Parking");
  parking->SetActive(true);
  // Half full leaves 5 * (1 - 0.5) = 2.5 seconds, which the HUD rounds up.
  hud->parkingRing->SetFillAmount(0.5f);
  g.w.Frame();
  EXPECT_EQ(hud->parkingSeconds->Text(), "3");
  EXPECT_TRUE(hud->parkingSeconds->Visible());
  // Hidden again so the ring does not stay up for the end screen checks.
  parking->SetActive(false);

  // Completed: the clock stops and the complete screen shows the time taken.
  GameplayScreensHandler::ShowLevelCompleteScreen();
  g.w.Frame();
  // Read one frame after the screen came up, when the HUD has already seen it; 30 more frames must
  // then add nothing.
  const float took = hud->ElapsedSeconds();
  g.w.Frames(30);
  EXPECT_FLOAT_EQ(hud->ElapsedSeconds(), took);
  engine::SceneObject* text = g.w.engine.FindByName("CompleteTimeText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Get<engine::UiText>()->Text(), "用时 Time " + content::GameplayHud::FormatClock(took));
  // The fraction is cut off, not rounded: 65.9 stays at 65 seconds.
  EXPECT_EQ(content::GameplayHud::FormatClock(65.9f), "1:05");
}

TEST(GameplayControls, TheSpeedometerShowsRWhileReversing) {
  Gameplay g(13);
  ASSERT_TRUE(g.Touch("ObjectiveOkButton", PointerAction::Click, 0)) << g.last;
  g.w.Frames(30);
  auto* hud = g.w.engine.FindFirst<content::GameplayHud>();
  ASSERT_NE(hud, nullptr);
  // At rest and before any pedal is pressed the text must not start with "R".
  EXPECT_EQ(hud->speed->Text().rfind("R", 0), std::string::npos);
  // The brake pedal held at a standstill reverses.
  ASSERT_TRUE(g.Touch("Brake", PointerAction::Press, 1)) << g.last;
  ASSERT_TRUE(g.w.RunUntil([&] { return hud->speed->Text().rfind("R ", 0) == 0; }, 3)) << hud->speed->Text();
  // One more second in reverse shows that the letter stays and does not just flash up as the gear
  // changes.
  g.w.RunFor(1);
  EXPECT_EQ(hud->speed->Text().rfind("R ", 0), 0u) << hud->speed->Text();
  ASSERT_TRUE(g.Touch("Brake", PointerAction::Release, 1)) << g.last;
  ASSERT_TRUE(g.Touch("Accelerator", PointerAction::Press, 1)) << g.last;
  // Pressing the accelerator must bring the forward text back; up to five seconds are allowed,
  // since the vehicle is still rolling backwards at first.
  ASSERT_TRUE(g.w.RunUntil([&] { return hud->speed->Text().rfind("R", 0) != 0; }, 5)) << hud->speed->Text();
  ASSERT_TRUE(g.Touch("Accelerator", PointerAction::Release, 1)) << g.last;
}

TEST(GameplayControls, TheHelicopterShowsItsHeightAndItsMarkOnTheGround) {
  Gameplay g(8);
  ASSERT_TRUE(g.Touch("ObjectiveOkButton", PointerAction::Click, 0)) << g.last;
  g.w.Frames(30);
  auto* hud = g.w.engine.FindFirst<content::GameplayHud>();
  EXPECT_TRUE(g.Active("Altimeter"));
  EXPECT_FALSE(g.Active("Speedometer"));
  ASSERT_TRUE(g.Touch("PowerUp", PointerAction::Press, 0)) << g.last;
  // The power button stays held during these 120 frames, so the helicopter is still rising when
  // the text is read.
  g.w.Frames(120);
  const std::string text = hud->altitude->Text();
  EXPECT_EQ(text.rfind("高度 Height ", 0), 0u) << text;
  EXPECT_NE(text.find("▲"), std::string::npos) << "climbing: " << text;
  // The number follows the prefix directly, so stoi reads the height and stops before the unit.
  EXPECT_GT(std::stoi(text.substr(std::string("高度 Height ").size())), 2) << text;
  SceneObject* heli = g.w.engine.FindByName("CargoHelicopter");
  SceneObject* mark = g.w.engine.FindByName("HelicopterShadow");
  ASSERT_TRUE(mark && mark->ActiveSelf());
  const engine::Vec3 h = heli->GetTransform().Position(), m = mark->GetTransform().Position();
  // The HUD casts its ray straight down, so the mark must share the helicopter's x and z and
  // differ only in height.
  EXPECT_NEAR(m.x, h.x, 0.01f);
  EXPECT_NEAR(m.z, h.z, 0.01f);
  EXPECT_LT(m.y, h.y - 2.0f);
  // The pad it must land on is painted to be found from above.
  engine::SceneObject* level = g.w.engine.FindByName("Level8");
  ASSERT_NE(level, nullptr);
  // Walks two levels down, from the level to its parking zones to their children, and adds one for
  // each marking that is active. Exactly one must show; a hidden one does not count.
  int pads = 0;
  for (engine::SceneObject* o : {level})
    for (int i = 0; i < o->ChildCount(); ++i)
      if (o->Child(i)->Name() == "ParkingZone")
        for (int k = 0; k < o->Child(i)->ChildCount(); ++k)
          pads += o->Child(i)->Child(k)->Name() == "PadMarking" && o->Child(i)->Child(k)->ActiveInHierarchy();
  EXPECT_EQ(pads, 1);
}

// Every label on screen fits inside its rect at its font (wrapped where it
// wraps), and no label runs into a sibling's: checked on a road level and a
// helicopter level, with the longest help text of the catalogue, and with
// each end screen up.
std::vector<std::string> Overflows(engine::Engine& e) {
  // Each problem becomes one readable line. Callers compare the result with an empty list, so a
  // failing test prints the labels at fault.
  std::vector<std::string> out;
  std::vector<engine::UiText*> shown;
  for (engine::UiRect* r : engine::UiSystem::Of(e).DrawList())
    for (engine::UiText* t : r->Object().GetAll<engine::UiText>())
      if (t->Visible()) shown.push_back(t);
  for (engine::UiText* t : shown) {
    engine::Gui::RequestGlyphs(t->text);  // builds the font atlas on first use
    const engine::ScreenRect& r = t->Rect()->ScreenRectPx();
    const float size = t->PixelFontSize();
    const std::string who = "\"" + t->text + "\" (" + t->Object().Name() + ")";
    if (t->wrap) {
      // Called with no draw list, for the number of lines the wrapped text takes at the rect's
      // width.
      const int lines = engine::gui_internal::AddText(nullptr, r, t->text, size, 0, engine::TextAlign::Center,
                                                      engine::TextVAlign::Middle, r.width);
      // Each line takes one font size in height, with one pixel of slack: three lines at 20 need
      // 60, so a rect 59 high passes and one 58 high fails.
      if (lines * size > r.height + 1.0f) out.push_back(who + " needs " + std::to_string(lines) + " lines");
      // A single word wider than the rect is cut (Chinese breaks between
      // any two characters, so only words of Latin letters count).
      size_t at = 0;
      while (at < t->text.size()) {
        size_t end = t->text.find_first_of(" \n", at);
        if (end == std::string::npos) end = t->text.size();
        const std::string word = t->text.substr(at, end - at);
        // In UTF-8 the bytes of a Chinese character are all 0x80 or above, so one such character
        // is enough to exempt the word.
        const bool latin = std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // Two separators in a row give an empty word, which end > at skips.
        if (end > at && latin && engine::Gui::MeasureText(word, size).x > r.width + 1.0f)
          out.push_back(who + " has a word wider than its rect");
        at = end + 1;
      }
    } else if (engine::Gui::MeasureText(t->text, size).x > r.width + 1.0f) {
      out.push_back(who + " runs out of its rect");
    }
  }
  // Labels under one panel (a title and its text) keep apart.
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      engine::SceneObject* pi = shown[i]->Object().Parent();
      engine::SceneObject* pj = shown[j]->Object().Parent();
      if (!pi || pi != pj || shown[i]->Object().Get<engine::UiRect>() == nullptr) continue;
      const engine::ScreenRect a = shown[i]->Rect()->ScreenRectPx(), b = shown[j]->Rect()->ScreenRectPx();
      // Being clear of each other along one axis is enough. Edges that just touch count as apart.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
      if (!apart) out.push_back("\"" + shown[i]->text + "\" overlaps \"" + shown[j]->text + "\"");
    }
  return out;
}

TEST(GameplayControls, EveryLabelFitsItsPlace) {
  // Each level gets its own world, so nothing switched on for one carries over to the next.
  for (int level : {13, 2, 8}) {
    Gameplay g(level);
    std::string longest;
    for (const auto& L : content::ShippedCatalogue().levels)
      if (L.help.size() > longest.size()) longest = L.help;
    SCOPED_TRACE("level " + std::to_string(level));
    // Checked first with the objective dialog still up, as its text is gone once OK is pressed.
    EXPECT_EQ(Overflows(g.w.engine), std::vector<std::string>{});
    ASSERT_TRUE(g.Touch("ObjectiveOkButton", PointerAction::Click, 0)) << g.last;
    g.w.Frames(30);
    // Stands in for every level's help: if the longest text by byte count fits, the shorter ones
    // are expected to fit too.
    g.w.engine.FindByName("HelpMenuText")->Get<engine::UiText>()->SetText(longest);
    g.w.Frame();
    EXPECT_EQ(Overflows(g.w.engine), std::vector<std::string>{});
    // Repeated with the on-screen wheel in place of the steering buttons, since the switch changes
    // what is drawn.
    if (level == 13) {
      ASSERT_TRUE(g.Touch("LandControlSwitch", PointerAction::Click, 0)) << g.last;
      g.w.Frames(2);
      EXPECT_EQ(Overflows(g.w.engine), std::vector<std::string>{});
    }
    for (const char* screen : {"PauseScreen", "GameCompleteScreen", "GameFailScreen"}) {
      engine::SceneObject* o = g.w.engine.FindByNameIncludingInactive(screen);
      // The screens are switched on directly, without playing to each ending, and off again so
      // that no two are up together.
      o->SetActive(true);
      g.w.Frame();
      EXPECT_EQ(Overflows(g.w.engine), std::vector<std::string>{}) << screen;
      o->SetActive(false);
    }
  }
}

// At a stop the door button shows with the objective: the dialog leaves it clear.
TEST(GameplayControls, TheObjectiveLeavesTheDoorButtonClear) {
  Gameplay g(0);
  ASSERT_TRUE(g.Active("ObjectivePanel"));
  ASSERT_TRUE(g.Active("PickDoorOpenBtn"));
  const engine::ScreenRect a = g.w.engine.FindByName("ObjectivePanel")->Get<engine::UiRect>()->ScreenRectPx();
  const engine::ScreenRect b = g.w.engine.FindByName("PickDoorOpenBtn")->Get<engine::UiRect>()->ScreenRectPx();
  // Screen y grows downwards, so the panel's bottom edge must not lie below the button's top edge.
  EXPECT_LE(a.y + a.height, b.y);
}

// The menus as well, each screen and the panels it opens.
TEST(MenuLabels, EveryMenuLabelFitsItsPlace) {
  engine::TestWorld w;
  engine::Platform::SetScreenSize(1280, 720);
  content::RegisterAll(w.engine);
  engine::Prefs::SetInt(keys::NewUser, 1);
  // Two frames after each click give the opened panel time to be laid out before it is measured.
  auto click = [&](const std::string& name) {
    std::string why;
    EXPECT_TRUE(engine::UiSystem::Of(w.engine).Route(name, PointerAction::Click, why)) << why;
    w.Frames(2);
  };
  // One world goes through all the scenes in turn, each load replacing the scene before it.
  for (const char* scene : {"PrivacyPolicy", "MainMenu", "LevelSelection", "Store", "ProductPurchase"}) {
    SCOPED_TRACE(scene);
    w.engine.LoadSceneNow(scene);
    w.Frames(3);
    EXPECT_EQ(Overflows(w.engine), std::vector<std::string>{});
    if (std::string(scene) == "MainMenu") {
      // This dialog may or may not be up. It is closed if found, so it cannot cover the buttons
      // clicked next.
      engine::SceneObject* rate = w.engine.FindByName("RateUsDialogue");
      if (rate) rate->SetActive(false);
      click("SettingsButton");
      EXPECT_EQ(Overflows(w.engine), std::vector<std::string>{}) << "settings";
      // The settings have to close first, or they could cover the vehicles button.
      click("SettingsCloseButton");
      click("VehiclesButton");
      EXPECT_EQ(Overflows(w.engine), std::vector<std::string>{}) << "vehicles";
    }
  }
}

// A game controller, as the window hands its SDL events on (no device is
// needed: the events are the ones SDL's controller mapping sends).
void Pad(SDL_GameControllerButton b, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  ev.cbutton.button = static_cast<Uint8>(b);
  // An ASSERT in a helper leaves only the helper: the failure is recorded, but the calling test
  // runs on.
  ASSERT_TRUE(engine::FeedGamepadEvent(ev));
}
// Takes -1 to 1 and scales it to SDL's signed 16-bit range, so -0.6 is sent as -19660. Values
// beyond 1 would not fit.
void Stick(SDL_GameControllerAxis a, float v) {
  SDL_Event ev{};
  ev.type = SDL_CONTROLLERAXISMOTION;
  ev.caxis.axis = static_cast<Uint8>(a);
  ev.caxis.value = static_cast<Sint16>(v * 32767);
  ASSERT_TRUE(engine::FeedGamepadEvent(ev));
}

TEST(GameplayControls, AGameControllerDrivesFliesAndAnswersDialogs) {
  {
    Gameplay g(13);
    ASSERT_TRUE(g.Active("ObjectivePanel"));
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    // A frame has to pass between press and release, or the game would never see the button down.
    g.w.Frame();
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    g.w.Frames(30);
    EXPECT_FALSE(g.Active("ObjectivePanel")) << "A is the dialog's OK";
    auto* jeep = g.w.engine.FindByName("Jeep")->Get<engine::RoadVehicle>();
    Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.6f);
    g.w.Frames(5);
    EXPECT_FLOAT_EQ(g.Controls().Throttle(), 1.0f);
    // Beyond the dead zone the stick's value arrives unchanged, within 0.01.
    EXPECT_NEAR(g.Controls().Steer(), -0.6f, 0.01f);
    EXPECT_LT(jeep->SteerInput(), -0.1f);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.05f);  // resting stick: dead zone
    // The right trigger goes back to zero first, so the throttle read below comes from the left
    // trigger alone.
    Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    Stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    g.w.Frames(2);
    EXPECT_FLOAT_EQ(g.Controls().Steer(), 0.0f);
    // The left trigger drives the same throttle value as the right one, with the opposite sign.
    EXPECT_FLOAT_EQ(g.Controls().Throttle(), -1.0f);
    Stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    // B is the back key: the exit dialog; A on it keeps playing.
    Pad(SDL_CONTROLLER_BUTTON_B, true);
    g.w.Frame();
    Pad(SDL_CONTROLLER_BUTTON_B, false);
    g.w.Frames(2);
    ASSERT_TRUE(g.Active("ExitDialogue"));
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    g.w.Frame();
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    g.w.Frames(2);
    EXPECT_FALSE(g.Active("ExitDialogue"));
  }
  {
    // A second world in its own block, after the road level's world has been destroyed.
    Gameplay g(8);
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    g.w.Frame();
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    g.w.Frames(40);
    auto* heli = g.w.engine.FindByName("CargoHelicopter");
    // Taken after the dialog has been answered and the helicopter has had 40 frames to settle, so
    // the climb is measured from rest.
    const float y0 = heli->GetTransform().Position().y;
    Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    g.w.Frames(150);
    Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    EXPECT_GT(heli->GetTransform().Position().y, y0 + 2.0f) << "the right shoulder gives power";
    Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.9f);  // stick forward
    g.w.Frames(5);
    // SDL reports a stick pushed forward as negative y, while the helicopter's forward move is
    // positive, so the sign must flip on the way.
    EXPECT_GT(heli->Get<HelicopterController>()->hMove.y, 0.0f);
    // Centred at the end because feeding an event names no world, so a stick left pushed could
    // reach a later test.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
  }
}

}  // namespace
