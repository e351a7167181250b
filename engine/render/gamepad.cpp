/*
 * Translates SDL controller events into named axes and buttons for Input. FeedGamepadEvent opens
 * and closes pads as they come and go, and passes on stick, trigger and button changes under the
 * names from AxisName and ButtonName. Three of the stick axes are fed twice, as a value and as
 * pressed or released direction buttons.
 */
#include "engine/render/gamepad.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/core/input.h"

namespace engine {

namespace {

// Sticks rest a little off centre.
constexpr float kDeadZone = 0.15f;
// Pushed this far, a stick counts as a held direction.
constexpr float kPushed = 0.5f;

// Null means the engine has no name for the axis; the caller then drops the event.
const char* AxisName(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "pad:leftx";
    case SDL_CONTROLLER_AXIS_LEFTY: return "pad:lefty";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "pad:rightx";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "pad:righty";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "pad:lefttrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "pad:righttrigger";
    default: return nullptr;
  }
}

const char* ButtonName(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "pad:a";
    case SDL_CONTROLLER_BUTTON_B: return "pad:b";
    case SDL_CONTROLLER_BUTTON_X: return "pad:x";
    case SDL_CONTROLLER_BUTTON_Y: return "pad:y";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "pad:leftshoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "pad:rightshoulder";
    case SDL_CONTROLLER_BUTTON_START: return "pad:start";
    case SDL_CONTROLLER_BUTTON_BACK: return "pad:back";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "pad:up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "pad:down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "pad:left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "pad:right";
    default: return nullptr;
  }
}

// Both sides are fed on every movement, so swinging from -0.8 to 0.8 releases the one as it
// presses the other.
void Direction(const char* negative, const char* positive, float v) {
  Input::FeedButton(negative, v <= -kPushed);
  Input::FeedButton(positive, v >= kPushed);
}

}  // namespace

bool FeedGamepadEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, while in the removal event below it is an instance id; hence
      // the two different lookups.
      if (SDL_IsGameController(ev.cdevice.which)) SDL_GameControllerOpen(ev.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which))
        SDL_GameControllerClose(pad);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const char* name = AxisName(ev.caxis.axis);
      if (!name) return true;
      float v = static_cast<float>(ev.caxis.value) / 32767.0f;
      // 9830 / 32767 is about 0.3 and passes unchanged; 3277 gives about 0.1 and becomes 0. The
      // zero is still fed, so a released stick lets go of its axis and directions.
      if (std::fabs(v) < kDeadZone) v = 0.0f;
      Input::FeedAxis(name, v);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Direction("pad:left", "pad:right", v);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Direction("pad:up", "pad:down", v);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) Direction("pad:turnleft", "pad:turnright", v);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      if (const char* name = ButtonName(ev.cbutton.button)) Input::FeedButton(name, down);
      if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_B) Input::FeedKey(Key::Back, down);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
