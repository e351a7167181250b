// LoadingSpin: a spinner that turns its object every frame and, one second
// of game time after it starts, loads the scene "Selection" directly. So
// activating a spinner object is what moves the player on a second later
// (behind a slowed-down overlay that second stretches accordingly).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

inline constexpr const char* kSpinnerNextScene = "Selection";

class LoadingSpin : public engine::Component {
 public:
  // Degrees per second about each axis.
  engine::Vec3 rotationDirection{0, 0, 0};

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Routine LoadAfterASecond();
};
