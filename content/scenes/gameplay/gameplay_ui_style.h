// The look of the gameplay scene's screens, in one record: every colour and
// shared size its builders use. Colours are linear RGBA (0..1); sizes and
// font sizes are pixels of the canvases' 1280x720 reference screen. Where
// one element sits stays with its builder; what kind of thing it is and how
// that kind looks lives here.
#pragma once

#include "engine/ui/ui_types.h"

namespace content::gameplay_ui {

struct GameplayUiStyle {
  // ---- colours
  engine::Color text{1, 1, 1, 1};                     // labels, the pause title
  engine::Color highlight{1, 0.85f, 0.2f, 1};         // good news: titles, the objective, the distance
  engine::Color panel{0.08f, 0.1f, 0.14f, 0.85f};     // dialogs and result screens
  engine::Color readout{0.08f, 0.1f, 0.14f, 0.6f};    // behind the level clock and the distance
  engine::Color gauge{0.08f, 0.1f, 0.14f, 0.7f};      // behind the speedometer and the altimeter
  engine::Color button{0.18f, 0.45f, 0.85f, 1};       // a plain button; the view switch
  engine::Color go{0.2f, 0.7f, 0.35f, 1};             // what carries on: doors, resume, next, OK
  engine::Color stop{0.85f, 0.25f, 0.2f, 1};          // reset, leave, a failed level
  engine::Color control{0.2f, 0.2f, 0.25f, 0.8f};     // the held driving and flying buttons
  engine::Color parkingRing{0.2f, 0.9f, 0.3f, 0.9f};  // the dwell indicator as it fills
  engine::Color wheelRim{0.3f, 0.3f, 0.35f, 0.9f};
  engine::Color wheelInner{0.1f, 0.1f, 0.12f, 0.75f};
  engine::Color wheelHub{0.35f, 0.35f, 0.4f, 1};
  engine::Color wheelTopKnob{1, 0.8f, 0.1f, 1};  // the knob at the top with the wheel straight
  engine::Color wheelKnob{0.8f, 0.8f, 0.85f, 1};
  engine::Color paintedWheel{1, 1, 1, 0.95f};  // the painted wheel picture, where frames are drawn
  engine::Color icon{1, 1, 1, 0.92f};          // the painted icons on the buttons
  engine::Color switchTrack{0.08f, 0.2f, 0.45f, 1};
  engine::Color switchKnob{1, 1, 1, 0.9f};
  engine::Color earned{1, 0.95f, 0.6f, 1};   // what the level paid
  engine::Color balance{0.85f, 0.9f, 1, 1};  // the balances after it
  engine::Color offer{0.95f, 0.6f, 0.15f, 1};  // the double-coins button
  engine::Color screenDim{0, 0, 0, 0.55f};     // over the game behind a modal screen
  engine::Color exitDim{0, 0, 0, 0.45f};       // ... and behind the exit question
  engine::Color blackOut{0, 0, 0, 0.85f};

  // ---- sizes
  float labelMargin = 4;        // between a button's label and its edges
  float bigButtonHeight = 70;   // buttons taller than this get the big label
  float bigLabelFont = 28;
  float labelFont = 22;
  engine::Vec2 holdButton{110, 90};   // a flying button held down
  engine::Vec2 flagButton{130, 110};  // a driving button held down
  engine::Vec2 screenPanel{620, 420};  // a modal screen's panel
  engine::Vec2 screenTitle{580, 70};   // ... its title, from the panel's top
  float screenTitleTop = 30;
  float titleFont = 44;
  engine::Vec2 pairButton{280, 70};  // Restart and Home, side by side
  float pairSpread = 160;            // each one's centre off the screen's middle
  float resultFont = 28;             // the time taken and what the level paid
};

inline constexpr GameplayUiStyle kStyle{};

}  // namespace content::gameplay_ui
