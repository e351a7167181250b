// TrafficSignals: the traffic lights of the city's junctions. Each junction
// runs one cycle for both of its roads in step: the roads along X green,
// amber, then red all round, then the roads along Z green, amber, red all
// round again. Junctions start their cycles at different times, so the city
// does not change all at once.
//
//   auto& lights = trafficObject.Add<TrafficSignals>();
//   lights.network = traffic.network;
//   traffic.signals = &lights;         // cars wait for green, walkers for theirs
//   lights.For(junction, road);        // Green, Amber or Red
//
// Pedestrians cross a road at a junction while that road's traffic has red
// and the crossing road's has green (WalkAcross).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "game/traffic/road_network.h"

class TrafficSignals : public engine::Component {
 public:
  enum class Light { Green, Amber, Red };
  struct Timing {
    float green = 9.0f;   // s
    float amber = 2.5f;   // s
    float allRed = 1.5f;  // s, both roads red between the phases
    float stagger = 3.7f; // s between the cycles of neighbouring junctions
  };

  std::shared_ptr<const RoadNetwork> network;
  Timing timing;

  // The light the traffic on road sees at junction (Green without a network).
  Light For(int junction, int road) const;
  // The light of a road's axis (0: along X, 1: along Z) at a junction.
  Light ForAxis(int junction, int axis) const;
  bool MayEnter(int junction, int road) const { return For(junction, road) == Light::Green; }
  bool WalkAcross(int junction, int road) const;
  // Seconds into the city's cycles (tests and scripted runs may set it).
  float Clock() const { return clock_; }
  void SetClock(float seconds) { clock_ = seconds; }
  float Cycle() const { return 2 * (timing.green + timing.amber + timing.allRed); }
  // 0 for roads along X, 1 along Z.
  static int AxisOf(const RoadNetwork& n, int road);

  void Step(float dt) { clock_ += dt; }
  void OnFrame() override;

 private:
  float clock_ = 0;
};
