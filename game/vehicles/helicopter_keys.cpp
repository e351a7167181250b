/*
 * Turns key and game controller presses into calls of the helicopter's own button handlers. Two
 * constant tables pair an input with a down handler and an up handler, and each Apply function
 * walks its table once per call. No state is kept here: the flags live in the controller, so keys,
 * pad and on-screen buttons write the same ones and the latest write wins.
 */
#include "game/vehicles/helicopter_keys.h"

#include "engine/core/input.h"
#include "game/vehicles/helicopter_controller.h"

namespace {

using engine::Input;
using engine::Key;
using Handler = void (HelicopterController::*)();

// The handlers are member pointers, so the table names no helicopter and serves whichever instance
// is passed in.
struct KeyBinding {
  Key key;
  Handler down;
  Handler up;
};

using H = HelicopterController;
// Rows run from top to bottom. If Space and Shift go down in the same call, Shift's row comes
// later and Speed ends at -1.
constexpr KeyBinding kBindings[] = {
    {Key::W, &H::ForwardPressedPointerDown, &H::ForwardPressedPointerUp},
    {Key::Up, &H::ForwardPressedPointerDown, &H::ForwardPressedPointerUp},
    {Key::S, &H::ReversePressedPointerDown, &H::ReversePressedPointerUp},
    {Key::Down, &H::ReversePressedPointerDown, &H::ReversePressedPointerUp},
    {Key::A, &H::LeftPressedPointerDown, &H::LeftPressedPointerUp},
    {Key::Left, &H::LeftPressedPointerDown, &H::LeftPressedPointerUp},
    {Key::D, &H::RightPressedPointerDown, &H::RightPressedPointerUp},
    {Key::Right, &H::RightPressedPointerDown, &H::RightPressedPointerUp},
    {Key::Q, &H::TurnLeftPressedPointerDown, &H::TurnLeftPressedPointerUp},
    {Key::E, &H::TurnRightPressedPointerDown, &H::TurnRightPressedPointerUp},
    {Key::Space, &H::SpeedUpBtnPressedPointerDown, &H::SpeedUpBtnPressedPointerUp},
    {Key::Shift, &H::SpeedABCBtnPressedPointerDown, &H::SpeedABCBtnPressedPointerUp},
};

// A game controller: the left stick (or d-pad) tilts, the right stick
// yaws, the right shoulder gives power and the left one takes it away.
struct PadBinding {
  // Matched by name in Input; unlike a wrong Key, a misspelt name still compiles.
  const char* button;
  Handler down;
  Handler up;
};
constexpr PadBinding kPad[] = {
    {"pad:up", &H::ForwardPressedPointerDown, &H::ForwardPressedPointerUp},
    {"pad:down", &H::ReversePressedPointerDown, &H::ReversePressedPointerUp},
    {"pad:left", &H::LeftPressedPointerDown, &H::LeftPressedPointerUp},
    {"pad:right", &H::RightPressedPointerDown, &H::RightPressedPointerUp},
    {"pad:turnleft", &H::TurnLeftPressedPointerDown, &H::TurnLeftPressedPointerUp},
    {"pad:turnright", &H::TurnRightPressedPointerDown, &H::TurnRightPressedPointerUp},
    {"pad:rightshoulder", &H::SpeedUpBtnPressedPointerDown, &H::SpeedUpBtnPressedPointerUp},
    {"pad:leftshoulder", &H::SpeedABCBtnPressedPointerDown, &H::SpeedABCBtnPressedPointerUp},
};

}  // namespace

void ApplyHelicopterKeys(HelicopterController& heli) {
  for (const KeyBinding& b : kBindings) {
    // Down is tested before up, so a key reporting both in one call ends released. The reverse
    // order would leave the flag set with no release to follow.
    if (Input::KeyDown(b.key)) (heli.*b.down)();
    if (Input::KeyUp(b.key)) (heli.*b.up)();
  }
}

void ApplyHelicopterPad(HelicopterController& heli) {
  for (const PadBinding& b : kPad) {
    if (Input::ButtonDown(b.button)) (heli.*b.down)();
    if (Input::ButtonUp(b.button)) (heli.*b.up)();
  }
}
