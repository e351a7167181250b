// The living city of the gameplay scene: ambient cars on the roads and
// pedestrians on the pavements (their logic is game/traffic/), kept away
// from the levels' stops.
#pragma once

#include "engine/core/engine.h"

namespace content {

struct Catalogue;
struct City;

class TrafficCounts {
 public:
  static constexpr int kCars = 24;
  static constexpr int kWalkers = 36;
};

void BuildTraffic(engine::Engine& e, const City& city, const Catalogue& catalogue);

}  // namespace content
