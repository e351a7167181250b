// The lamps of one traffic-light head at a junction corner: red, amber and
// green for the traffic along X (the lamps facing along X) and for the
// traffic along Z, lit after the scene's TrafficSignals. Without signals in
// the scene (menu backdrops) the X road shows green and the Z road red.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

class TrafficSignals;

namespace content {

class SignalLamps : public engine::Component {
 public:
  engine::Vec2 junction{0.0f};  // where the junction it stands at is (x, z)
  // [axis][0 red, 1 amber, 2 green]
  std::array<std::array<engine::MaterialPtr, 3>, 2> lamps;

  void OnFrame() override;

 private:
  void Show(int axis, int lit);
  engine::Ref<TrafficSignals> signals_;
  int junctionIndex_ = -1;
  bool looked_ = false;
  std::array<int, 2> shown_{-1, -1};
};

// Lit and dark colours of the three lamps.
engine::Vec4 LampColour(int lamp, bool lit);

}  // namespace content
