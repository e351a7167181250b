// RotorBlur: the see-through disc the main rotor's blades sweep at speed,
// fading in as the rotor spins up (its blades alone strobe on screen).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "game/vehicles/rotor_spinner.h"

namespace content {

class RotorBlur : public engine::Component {
 public:
  engine::Ref<RotorSpinner> rotor;
  engine::MaterialPtr disc;   // transparent; its alpha follows the speed
  float fullAt = 1800.0f;     // degrees per second for the fullest disc
  float startAt = 240.0f;     // below this no disc shows
  float maxAlpha = 0.38f;

  void OnFrame() override;
};

}  // namespace content
