// The vehicle doors' two bools, always written as a pair so that a graph
// whose transitions test either one sees a consistent request.
#pragma once

#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/core/ref.h"

inline void SetVehicleDoors(const std::vector<engine::Ref<engine::AnimationController>>& doors,
                            bool open) {
  for (const auto& d : doors) {
    if (!d) continue;
    if (open) {
      d->SetBool("DoorOpen", true);
      d->SetBool("DoorClose", false);
    } else {
      d->SetBool("DoorClose", true);
      d->SetBool("DoorOpen", false);
    }
  }
}
