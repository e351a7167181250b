// ParkingController: the final parking bay. Five seconds inside with the
// vehicle tagged "Player" complete the level.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/zones/dwell_timer.h"

class GamePlayController;
namespace engine {
class Collider;
}

class ParkingController : public engine::Component {
 public:
  DwellTimer timer;  // value, TimeStarted, TimeValue, maxValue
  engine::Ref<GamePlayController> gpController;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEntered(engine::Collider& other) override;
  void OnTriggerExited(engine::Collider& other) override;
};
