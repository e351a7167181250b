#include "game/traffic/traffic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "game/traffic/traffic_signals.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// With a of unit length, the size of the result is b's sideways distance from the line along a,
// which is how it serves in the path tests below.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// A quadratic curve from a to c. It leaves a heading for b and arrives at c coming from b, so b
// sets the direction at both ends.
Vec2 Bezier(Vec2 a, Vec2 b, Vec2 c, float t) {
  const float u = 1 - t;
  return a * (u * u) + b * (2 * u * t) + c * (t * t);
}
Vec2 BezierTangent(Vec2 a, Vec2 b, Vec2 c, float t) { return (b - a) * (2 * (1 - t)) + (c - b) * (2 * t); }

// A player higher than this above the road is flying, and no car's business.
constexpr float kGroundHeight = 4.0f;
// How far ahead cars look for what they must not drive into.
constexpr float kLookAhead = 40.0f;
constexpr float kAccel = 2.5f, kBrake = 7.0f, kComfortBrake = 3.5f;  // m/s²
// Points along a turn's curve when measuring its length.
constexpr int kCurveSamples = 8;

// FromEuler({0, yaw, 0}) to the bit, without working out its pitch and
// roll factors: for angles of 0 they are exactly the identity.
engine::Quat Yaw(float degrees) {
  const engine::Quat none(1, 0, 0, 0);
  return engine::AngleAxis(degrees, engine::axis::Up) * none * none;
}

}  // namespace

// The collider is looked up once here. A car with a null model still drives in the simulation;
// Pose and UpdateSolids pass over it.
Traffic::Car& Traffic::AddCar(engine::SceneObject* model) {
  Car c;
  c.object = model;
  if (model) c.collider = model->Get<engine::Collider>();
  cars_.push_back(c);
  return cars_.back();
}

Traffic::Walker& Traffic::AddWalker(engine::SceneObject* model) {
  Walker w;
  w.object = model;
  walkers_.push_back(w);
  return walkers_.back();
}

float Traffic::StopLineS(int road, int dir, int junction) const {
  const float js = network->JunctionS(road, junction);
  return js - static_cast<float>(dir) * (network->Junctions()[junction].halfSize + 1.0f + carHalfLength);
}

void Traffic::PlaceCar(Car& car, int road, int dir, float s) {
  car.turning = false;
  car.road = road;
  car.dir = dir;
  car.s = s;
  car.junction = -1;
  car.speed = 0;
  car.waitAtLine = car.inTheWay = car.waitOnPlayer = 0;
  car.pos = network->LanePoint(road, dir, s);
  car.heading = network->Direction(road, dir);
  if (lanedCars_ == cars_.size() && !lanes_.empty()) Relane(car);
  Pose(car);
}

bool Traffic::Respawn(Car& car) {
  if (laneStretches_.empty()) return false;
  for (int attempt = 0; attempt < spawnAttempts; ++attempt) {
    const auto& st = laneStretches_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(laneStretches_.size())))];
    // Keep off the ends, so a car never appears at a stop line or in a box.
    const float margin = carHalfLength + spawnEndMargin;
    if (st.s1 - st.s0 < 2 * margin) continue;
    const float s = engine::Random::RangeF(st.s0 + margin, st.s1 - margin);
    const Vec2 p = network->LanePoint(st.road, st.dir, s);
    bool free = true;
    for (const Player& pl : players_) free &= glm::length(pl.pos - p) > spawnClearance;
    for (const Car& o : cars_)
      if (&o != &car) free &= glm::length(o.pos - p) > 4 * carHalfLength;
    if (!free) continue;
    PlaceCar(car, st.road, st.dir, s);
    car.speed = car.cruise * spawnSpeedShare;
    ++car.respawns;
    return true;
  }
  car.inTheWay = car.waitOnPlayer = 0;
  return false;
}

// Collects the tagged objects and their sizes only. Positions are not filled in, so UpdatePlayers
// has to run before the list is used for distances.
void Traffic::FindPlayers() {
  players_.clear();
  for (engine::SceneObject* o : GetEngine().FindAllByTag("Player")) {
    Player p;
    p.object = o;
    if (auto* box = o->Get<engine::BoxCollider>()) {
      p.halfLength = box->Size().z * 0.5f;
      p.halfWidth = box->Size().x * 0.5f;
    }
    players_.push_back(p);
  }
}

void Traffic::UpdatePlayers() {
  // Those gone, inactive, retagged or flying drop out (in place: every frame).
  size_t kept = 0;
  for (Player& p : players_) {
    engine::SceneObject* o = p.object.Get();
    if (!o || !o->ActiveInHierarchy() || o->Tag() != "Player") continue;
    const Vec3 pos = o->GetTransform().Position();
    if (pos.y > kGroundHeight) continue;
    p.pos = {pos.x, pos.z};
    const Vec3 f = o->GetTransform().Forward();
    const Vec2 f2{f.x, f.z};
    if (glm::length(f2) > 1e-3f) p.forward = glm::normalize(f2);
    if (&p != &players_[kept]) players_[kept] = p;
    ++kept;
  }
  players_.resize(kept);
}

bool Traffic::InPlayersWay(const Car& car) const {
  for (const Player& p : players_) {
    const Vec2 r = car.pos - p.pos;
    const float along = glm::dot(r, p.forward);
    const float across = std::abs(Cross(p.forward, r));
    if (along > -p.halfLength && along < p.halfLength + pathAhead && across < p.halfWidth + pathSideMargin) return true;
  }
  return false;
}

bool Traffic::JunctionFree(int junction, const Car* asking, bool* byPlayer) const {
  *byPlayer = false;
  // A light that is not green for the asking car's road keeps the box shut to it.
  if (const TrafficSignals* lights = signals.Get(); lights && asking && !lights->MayEnter(junction, asking->road))
    return false;
  const auto& j = network->Junctions()[junction];
  // Only the cars that can be in or by the box: those turning in it and
  // those on the lanes of the roads through it.
  for (int i : turningCars_) {
    const Car& o = cars_[static_cast<size_t>(i)];
    if (&o != asking && o.junction == junction) return false;
  }
  for (int road : junctionRoads_[static_cast<size_t>(junction)]) {
    const float js = network->JunctionS(road, junction);
    for (int dir : {1, -1})
      for (int i : lanes_[static_cast<size_t>(LaneOf(road, dir))]) {
        const Car& o = cars_[static_cast<size_t>(i)];
        // One just out of the box still has its tail in it.
        if (&o != asking && std::abs(o.s - js) < j.halfSize + carHalfLength + boxTailMargin) return false;
      }
  }
  for (const Player& p : players_) {
    const Vec2 r = j.pos - p.pos;
    const float d = glm::length(r);
    // In it or beside it, or coming up to it.
    if (d < j.halfSize + p.halfLength + junctionBeside || (d < j.halfSize + junctionHeading && glm::dot(r, p.forward) > 0)) {
      *byPlayer = true;
      return false;
    }
  }
  return true;
}

void Traffic::Pose(Car& car) {
  engine::SceneObject* o = car.object.Get();
  if (!o) return;
  // Only what changed: most cars stand or run straight most of the time.
  if (car.pos == car.posed && car.heading == car.posedHeading) return;
  auto& tr = o->GetTransform();
  if (car.heading != car.posedHeading) {
    const float yaw = glm::degrees(std::atan2(car.heading.x, car.heading.y));
    tr.SetPositionAndRotation({car.pos.x, carY, car.pos.y}, Yaw(yaw));
  } else {
    tr.SetPosition({car.pos.x, carY, car.pos.y});
  }
  car.posed = car.pos;
  car.posedHeading = car.heading;
}

float Traffic::ClearanceAhead(const Car& car, bool* playerAhead) const {
  // What is ahead: the nearest car or player in the path, as a bumper gap.
  // Cars look along their own lane (or, in a junction, along the lane they
  // turn into), so a car waiting at another line never holds one up. Only
  // the cars that can be ahead are looked at: those of its lane and those
  // in a box, or, turning, those of the lane it turns into (a lane's list
  // holds the cars on it, none turning).
  float clearance = 1e9f;
  *playerAhead = false;
  const float gapLength = 2 * carHalfLength;
  auto take = [&](float gap) {
    if (gap < kLookAhead) clearance = std::min(clearance, gap);
  };
  if (!car.turning) {
    for (int i : lanes_[static_cast<size_t>(LaneOf(car.road, car.dir))]) {
      const Car& o = cars_[static_cast<size_t>(i)];
      if (&o == &car) continue;
      const float gap = (o.s - car.s) * car.dir - gapLength;
      if (gap < -gapLength) continue;  // behind
      take(gap);
    }
    for (int i : turningCars_) {
      // One that has just gone into the box in front.
      const Car& o = cars_[static_cast<size_t>(i)];
      const Vec2 r = o.pos - car.pos;
      const float along = glm::dot(r, car.heading);
      if (along <= 0 || std::abs(Cross(car.heading, r)) > boxCarWidth) continue;
      take(along - gapLength);
    }
  } else {
    for (int i : lanes_[static_cast<size_t>(LaneOf(car.exit.road, car.exit.dir))]) {
      const Car& o = cars_[static_cast<size_t>(i)];
      const float beyond = (o.s - car.exit.s) * car.exit.dir;
      if (beyond < -exitLookBack) continue;
      take((1.0f - car.t) * car.turnLength + beyond - gapLength);
    }
  }
  for (const Player& p : players_) {
    const Vec2 r = p.pos - car.pos;
    const float along = glm::dot(r, car.heading);
    if (along <= -p.halfLength || along > kLookAhead + p.halfLength) continue;
    if (std::abs(Cross(car.heading, r)) > p.halfWidth + playerSideMargin) continue;
    const float gap = along - p.halfLength - carHalfLength;
    if (gap < clearance) {
      clearance = gap;
      *playerAhead = true;
    }
  }
  return clearance;
}

float Traffic::FollowSpeed(const Car& car, float clearance, float limit) const {
  // Closing in on what is ahead, then a clean stop rather than a crawl.
  // The gap grows with speed; the speed is what still stops in the room left.
  const float room = clearance - standstillGap - 0.5f * headway * car.speed;
  const float v = std::min(limit, std::sqrt(2.0f * kComfortBrake * std::max(0.0f, room)));
  return v < crawlSpeed ? 0.0f : v;
}

void Traffic::ApproachJunction(Car& car, float dt, float clearance, Approach* a) {
  // The junction ahead: stop at its line, cross once stood and the box is clear.
  float js = 0;
  a->junction = network->NextJunction(car.road, car.dir, car.s, &js);
  if (a->junction < 0) return;
  a->stopS = StopLineS(car.road, car.dir, a->junction);
  const float toLine = (a->stopS - car.s) * static_cast<float>(car.dir);
  if (toLine <= -lineOvershoot) return;
  a->target = std::min(a->target, std::sqrt(2.0f * kBrake * lineBrakeShare * std::max(0.0f, toLine - lineMargin)));
  if (toLine >= lineReach || car.speed >= standingSpeed) return;
  car.s = a->stopS;  // stood square on the line
  car.speed = 0;
  car.waitAtLine += dt;
  bool byPlayer = false;
  const bool free = JunctionFree(a->junction, &car, &byPlayer);
  a->heldByPlayerAtLine = byPlayer;
  // With lights, green is the go: the line wait is for junctions without them.
  if ((car.waitAtLine >= lineWait || signals) && clearance > standstillGap && free) {
    if (StartTurn(car, a->junction, js)) a->target = FollowSpeed(car, clearance, car.cruise * boxSpeedShare);
  } else {
    a->target = 0;
  }
}

bool Traffic::StartTurn(Car& car, int junction, float js) {
  auto exits = network->Exits(junction, car.road, car.dir);
  if (exits.empty()) return false;
  const auto& ex = exits[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(exits.size())))];
  const float half = network->Junctions()[junction].halfSize;
  car.p0 = network->LanePoint(car.road, car.dir, js - car.dir * half);
  car.p2 = network->LanePoint(ex.road, ex.dir, ex.s);
  const Vec2 d1 = network->Direction(car.road, car.dir), d2 = network->Direction(ex.road, ex.dir);
  const float den = Cross(d1, d2);
  car.p1 = std::abs(den) < 1e-3f ? (car.p0 + car.p2) * 0.5f
                                 : car.p0 + d1 * (Cross(car.p2 - car.p0, d2) / den);
  float len = 0;
  Vec2 prev = car.p0;
  for (int i = 1; i <= kCurveSamples; ++i) {
    const Vec2 q = Bezier(car.p0, car.p1, car.p2, static_cast<float>(i) / kCurveSamples);
    len += glm::length(q - prev);
    prev = q;
  }
  // Drive to the box edge first: the curve starts there.
  car.s = js - car.dir * half;
  car.turning = true;
  car.junction = junction;
  car.exit = ex;
  car.t = 0;
  car.turnLength = std::max(1.0f, len);
  car.waitAtLine = 0;
  return true;
}

void Traffic::Advance(Car& car, float dt, const Approach& a) {
  const float step = car.speed * dt;
  if (car.turning) {
    car.t += step / car.turnLength;
    if (car.t >= 1.0f) {
      const float over = (car.t - 1.0f) * car.turnLength;
      car.turning = false;
      car.road = car.exit.road;
      car.dir = car.exit.dir;
      car.s = car.exit.s + car.dir * over;
      car.junction = -1;
      car.pos = network->LanePoint(car.road, car.dir, car.s);
      car.heading = network->Direction(car.road, car.dir);
    } else {
      car.pos = Bezier(car.p0, car.p1, car.p2, car.t);
      const Vec2 tan = BezierTangent(car.p0, car.p1, car.p2, car.t);
      if (glm::length(tan) > 1e-4f) car.heading = glm::normalize(tan);
    }
    return;
  }
  car.s += car.dir * step;
  // Never past a line it has not been let over.
  const float past = (car.s - a.stopS) * car.dir;
  if (a.junction >= 0 && past > 0 && past < lineHold) car.s = a.stopS;
  car.pos = network->LanePoint(car.road, car.dir, car.s);
  car.heading = network->Direction(car.road, car.dir);
}

void Traffic::Yield(Car& car, float dt, bool playerAhead, bool heldAtLine) {
  // Waiting on a player, or standing in its way, is kept short.
  const bool standing = car.speed < standingSpeed;
  car.heldByPlayer = standing && playerAhead;
  car.waitOnPlayer = (standing && (playerAhead || heldAtLine)) ? car.waitOnPlayer + dt : 0.0f;
  car.inTheWay = InPlayersWay(car) ? car.inTheWay + dt : 0.0f;
  if (car.inTheWay > blockSeconds || car.waitOnPlayer > waitSeconds) Respawn(car);
}

void Traffic::Move(Car& car, float dt) {
  bool playerAhead = false;
  const float clearance = ClearanceAhead(car, &playerAhead);
  Approach a;
  a.target = FollowSpeed(car, clearance, car.cruise);
  if (!car.turning)
    ApproachJunction(car, dt, clearance, &a);
  else
    a.target = std::min(a.target, car.cruise * boxSpeedShare);  // slower through the box

  // Speed: gentle on the throttle, firm on the brakes, never into anything.
  if (a.target < car.speed)
    car.speed = std::max(a.target, car.speed - kBrake * dt);
  else
    car.speed = std::min(a.target, car.speed + kAccel * dt);
  if (clearance < touchGap) car.speed = 0;

  Advance(car, dt, a);
  Yield(car, dt, playerAhead, a.heldByPlayerAtLine);
  Relane(car);
}

void Traffic::MoveLane(Car& car) {
  const int want = car.turning ? -1 : LaneOf(car.road, car.dir);
  const int me = static_cast<int>(&car - cars_.data());
  auto take = [me](std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), me), v.end()); };
  if (car.lane == -1) take(turningCars_);
  else if (car.lane >= 0) take(lanes_[static_cast<size_t>(car.lane)]);
  car.lane = want;
  (want == -1 ? turningCars_ : lanes_[static_cast<size_t>(want)]).push_back(me);
}

void Traffic::RelaneAll() {
  // Built again when cars came; after that a car changes lane only through
  // its move or PlaceCar, which keep the lists.
  if (lanes_.size() == static_cast<size_t>(2 * network->RoadCount()) && lanedCars_ == cars_.size() &&
      junctionRoads_.size() == network->Junctions().size())
    return;
  lanes_.assign(static_cast<size_t>(2 * network->RoadCount()), {});
  junctionRoads_.assign(network->Junctions().size(), {});
  for (size_t j = 0; j < junctionRoads_.size(); ++j)
    for (int r = 0; r < network->RoadCount(); ++r)
      if (network->JunctionS(r, static_cast<int>(j)) >= 0) junctionRoads_[j].push_back(r);
  turningCars_.clear();
  for (Car& c : cars_) c.lane = kNoLane;
  lanedCars_ = cars_.size();
  for (Car& c : cars_) Relane(c);
}

void Traffic::StepWalkers(float dt) {
  for (Walker& w : walkers_) {
    if (StepCrossing(w, dt)) continue;
    w.s += w.dir * w.speed * dt;
    if (w.s > w.path.s1) {
      w.s = w.path.s1;
      if (!StartCrossing(w)) w.dir = -1;
    } else if (w.s < w.path.s0) {
      w.s = w.path.s0;
      if (!StartCrossing(w)) w.dir = 1;
    }
    w.pos = network->PavementPoint(w.path.road, w.path.dir, w.s);
    if (engine::SceneObject* o = w.object.Get()) {
      auto& tr = o->GetTransform();
      if (w.dir != w.posedDir) {  // turned round
        const Vec2 d = network->Direction(w.path.road, w.dir);
        const float yaw = glm::degrees(std::atan2(d.x, d.y));
        tr.SetPositionAndRotation({w.pos.x, walkerY, w.pos.y}, Yaw(yaw));
        w.posedDir = w.dir;
      } else {
        tr.SetPosition({w.pos.x, walkerY, w.pos.y});
      }
    }
  }
}

void Traffic::Step(float dt) {
  if (!network) return;
  if (!placed_) OnFirstFrame();
  playerRefresh_ -= dt;
  if (playerRefresh_ <= 0) {
    // Tags change when a vehicle is selected; looking them up is a scan.
    FindPlayers();
    UpdatePlayers();
    UpdateSolids();
    playerRefresh_ = playerRefreshSeconds;
  } else {
    UpdatePlayers();
  }
  if (dt <= 0) return;
  RelaneAll();
  for (Car& c : cars_) {
    Move(c, dt);
    Pose(c);
  }
  StepWalkers(dt);
}

void Traffic::OnFirstFrame() {
  if (placed_ || !network) return;
  placed_ = true;
  laneStretches_ = network->LaneStretches(4 * carHalfLength + spawnStretchExtra);
  pavementStretches_ = network->PavementStretches(keepClear, keepClearRadius, minWalk);
  FindPlayers();
  UpdatePlayers();
  for (Car& c : cars_) {
    c.cruise = engine::Random::RangeF(minCruise, maxCruise);
    c.pos = Vec2(1e6f);
    Respawn(c);
    c.respawns = 0;
  }
  for (Walker& w : walkers_) {
    if (pavementStretches_.empty()) break;
    w.path = pavementStretches_[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(pavementStretches_.size())))];
    w.s = engine::Random::RangeF(w.path.s0, w.path.s1);
    w.dir = engine::Random::Value01() < 0.5f ? -1 : 1;
    w.speed = engine::Random::RangeF(1.0f, 1.6f);
  }
  for (Walker& w : walkers_) w.posedDir = 0;
  StepWalkers(0);
  UpdateSolids();
}

// Keeps colliders on only for cars near a player. Step calls it about twice a second, so
// solidRange has to cover the ground closed in between: 10 m at a closing speed of 20 m/s.
void Traffic::UpdateSolids() {
  for (Car& c : cars_) {
    engine::Collider* col = c.collider.Get();
    if (!col) continue;
    bool near = false;
    for (const Player& p : players_) near |= glm::length(p.pos - c.pos) < solidRange;
    // Switches a collider only when its state has to change.
    if (col->Enabled() != near) col->SetEnabled(near);
  }
}

void Traffic::OnFrame() { Step(engine::Time::delta); }
