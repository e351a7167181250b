// A game controller, through SDL's controller mapping (the same layout for
// every pad: A/B/X/Y, shoulders, two sticks, two triggers), turned into the
// engine's input: the analogue values as Input axes, the buttons as virtual
// buttons, and the stick pushed far over as the direction buttons the
// helicopter's keys answer to. B is also the device back key.
//
//   "pad:leftx" "pad:lefty" "pad:rightx" "pad:righty"  -1..1 (y down is +)
//   "pad:lefttrigger" "pad:righttrigger"               0..1
//   "pad:a" "pad:b" "pad:x" "pad:y" "pad:leftshoulder" "pad:rightshoulder" "pad:start" "pad:back"
//   "pad:up" "pad:down" "pad:left" "pad:right"          left stick or d-pad
//   "pad:turnleft" "pad:turnright"                      right stick sideways
#pragma once

union SDL_Event;

namespace engine {

// Handles one SDL event if it is a controller's (opens pads as they are
// plugged in); false for every other event.
bool FeedGamepadEvent(const SDL_Event& ev);

}  // namespace engine
