// Pedestrians crossing at the junctions: at the end of a pavement stretch
// by a junction a walker may wait at the kerb until the road beside it has
// red and the crossing road green, then walk over to the pavement opposite
// and on along it, back the way it came.
#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/scene_object.h"
#include "game/traffic/traffic.h"
#include "game/traffic/traffic_signals.h"

using engine::Vec2;

namespace {
// How near a stretch's end must be to a junction for a crossing there (m).
constexpr float kCrossingReach = 14.0f;
}  // namespace

bool Traffic::StartCrossing(Walker& w) {
  if (!signals || !network || engine::Random::Value01() >= crossShare) return false;
  float js = 0;
  const int junction = network->NextJunction(w.path.road, w.dir, w.s - w.dir * 1.0f, &js);
  if (junction < 0 || std::abs(js - w.s) > kCrossingReach) return false;
  // The pavement opposite must go on from here.
  for (const RoadNetwork::Stretch& st : pavementStretches_) {
    if (st.road != w.path.road || st.dir != -w.path.dir) continue;
    if (w.s < st.s0 - 0.5f || w.s > st.s1 + 0.5f) continue;
    w.waiting = true;
    w.crossJunction = junction;
    w.crossInto = st;
    w.crossFrom = network->PavementPoint(w.path.road, w.path.dir, w.s);
    w.crossTo = network->PavementPoint(w.path.road, -w.path.dir, w.s);
    w.crossT = 0;
    return true;
  }
  return false;
}

bool Traffic::StepCrossingNow(Walker& w, float dt) {
  const TrafficSignals* lights = signals.Get();
  if (w.waiting) {
    if (!lights || lights->WalkAcross(w.crossJunction, w.path.road)) {
      w.waiting = false;
      w.crossing = true;
      // Face the far kerb.
      if (engine::SceneObject* o = w.object.Get()) {
        const Vec2 d = w.crossTo - w.crossFrom;
        o->GetTransform().SetRotation(engine::FromEuler({0, glm::degrees(std::atan2(d.x, d.y)), 0}));
      }
    }
    return true;
  }
  const float width = std::max(1.0f, glm::length(w.crossTo - w.crossFrom));
  w.crossT += w.speed * 1.15f * dt / width;  // a brisker step on the road
  if (w.crossT >= 1.0f) {
    w.crossing = false;
    w.path = w.crossInto;
    w.s = std::clamp(w.s, w.path.s0, w.path.s1);
    w.dir = -w.dir;
    w.posedDir = 0;  // faces its new way at the next pose
    return false;
  }
  w.pos = w.crossFrom + (w.crossTo - w.crossFrom) * w.crossT;
  if (engine::SceneObject* o = w.object.Get()) o->GetTransform().SetPosition({w.pos.x, walkerY, w.pos.y});
  return true;
}
