/*
 * Derives each light from one running clock and keeps no light state of its own: OnFrame advances
 * the clock, ForAxis folds it into a junction's cycle, and For and WalkAcross turn a road into its
 * axis and ask there.
 */
#include "game/traffic/traffic_signals.h"

#include <cmath>

#include "engine/core/time.h"

int TrafficSignals::AxisOf(const RoadNetwork& n, int road) {
  const engine::Vec2 d = n.Direction(road, 1);
  return std::abs(d.x) >= std::abs(d.y) ? 0 : 1;
}

TrafficSignals::Light TrafficSignals::ForAxis(int junction, int axis) const {
  const float half = timing.green + timing.amber + timing.allRed;
  // With the defaults half is 13 s, so at clock 10 junction 1 stands at 13.7 s: 0.7 s into Z's
  // green, with X red.
  const float t = std::fmod(clock_ + junction * timing.stagger, 2 * half);
  // The first half is X's turn, the second Z's.
  const int turn = t < half ? 0 : 1;
  if (turn != axis) return Light::Red;
  const float in = t - turn * half;
  if (in < timing.green) return Light::Green;
  if (in < timing.green + timing.amber) return Light::Amber;
  return Light::Red;
}

TrafficSignals::Light TrafficSignals::For(int junction, int road) const {
  if (!network || road < 0 || road >= network->RoadCount()) return Light::Green;
  return ForAxis(junction, AxisOf(*network, road));
}

bool TrafficSignals::WalkAcross(int junction, int road) const {
  if (!network || road < 0 || road >= network->RoadCount()) return false;
  const int axis = AxisOf(*network, road);
  // Red alone would also hold in the all-red pause, so the other axis must be green too.
  return ForAxis(junction, axis) == Light::Red && ForAxis(junction, 1 - axis) == Light::Green;
}

void TrafficSignals::OnFrame() { Step(engine::Time::delta); }
