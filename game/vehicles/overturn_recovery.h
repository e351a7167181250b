// OverturnRecovery: a road vehicle that has lain on its side or roof for a
// while is set back on its wheels where it lies, facing along the road,
// behind a short fade of the screen. The vehicle's own handling keeps this
// rare (see the scene's tuning); this is the way out when it still happens,
// instead of the pause panel.
//
// Only the player's vehicle (tag "Player") is watched. The set-back writes
// the log line "Vehicle set back on its wheels".
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"

class OverturnRecovery : public engine::Component {
 public:
  struct Tuning {
    // Up axis dotted with the world's up below which it counts as lying on
    // its side or roof (0.5: tilted more than 60 degrees).
    float overturnedUpright = 0.5f;
    float waitSeconds = 2.5f;  // game seconds lying there before the set-back
    float fadeSeconds = 0.3f;  // to black, and the same back again
    float restHeight = 0.6f;   // m of its origin above the ground on its wheels
  };
  Tuning tuning;
  // The direction to face once set back, given where it lies and where its
  // nose points; unset: its nose's heading, levelled.
  std::function<engine::Vec3(engine::Vec3 position, engine::Vec3 forward)> alongRoad;
  // Full-screen image that fades to black and back (optional).
  engine::Ref<engine::UiImage> fade;

  // Seconds it has lain overturned so far (0 while on its wheels).
  float OverturnedFor() const { return lying_; }
  bool Recovering() const { return fadeT_ >= 0.0f; }
  int SetBacks() const { return setBacks_; }

  void OnFrame() override;

 private:
  void SetBack();
  void ShowFade(float alpha);
  float lying_ = 0.0f;
  float fadeT_ = -1.0f;  // game seconds into the fade, -1 when none
  bool setBack_ = false;
  int setBacks_ = 0;
};
