// Traffic: the ambient cars and pedestrians of the city, moved by one
// component so a busy city costs one hook a frame.
//
//   auto& t = trafficObject.Add<Traffic>();
//   t.network = std::make_shared<RoadNetwork>(roads, pavementWidth);
//   t.keepClear = {stop positions};        // pedestrians keep away from these
//   t.AddCar(carModel);  t.AddWalker(personModel);
//
// Cars follow the lanes, keep their distance to whatever is ahead, stop at
// every junction's stop line and cross only when the box is clear, and
// yield to the player's vehicle (the active objects tagged "Player" on the
// ground): they wait for it rather than drive into it, hold back from a
// junction it is near or heading for, and a car that stays in its way (ahead of it, in its
// path) for blockSeconds, or waits on it for waitSeconds, is taken off the
// road and put back far from it. So no car holds up a level's route for
// more than a few seconds. Pedestrians walk up and down the pavements
// outside the keep-clear circles round the stops. With traffic lights
// (signals), cars go only on green and pedestrians at a stretch's end by a
// junction now and then wait for their green and cross to the other side
// (traffic_crossings.cpp).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/traffic/road_network.h"

namespace engine {
class Collider;
class SceneObject;
}

class TrafficSignals;

class Traffic : public engine::Component {
 public:
  struct Car {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::Collider> collider;  // solid only near a player
    bool turning = false;
    int road = 0, dir = 1;
    float s = 0;
    // In a junction: a curve from p0 over p1 to p2, then the exit lane.
    engine::Vec2 p0{0.0f}, p1{0.0f}, p2{0.0f};
    float t = 0, turnLength = 1;
    int junction = -1;
    RoadNetwork::Exit exit{0, 1, 0};
    float speed = 0, cruise = 9;
    float waitAtLine = 0;   // seconds stood at the stop line
    float inTheWay = 0;     // seconds in a player's path
    float waitOnPlayer = 0; // seconds held up by a player
    bool heldByPlayer = false;
    int respawns = 0;
    engine::Vec2 pos{0.0f}, heading{0.0f, 1.0f};
    engine::Vec2 posed{1e9f}, posedHeading{0.0f};  // what the model shows
    int lane = -2;  // the lane list it is in (-1 in a box)
  };
  struct Walker {
    engine::Ref<engine::SceneObject> object;
    RoadNetwork::Stretch path{0, 1, 0, 1};
    float s = 0, speed = 1.3f;
    int dir = 1, posedDir = 0;
    engine::Vec2 pos{0.0f};
    // Crossing a road at a junction: waiting at the kerb, then walking over.
    bool waiting = false, crossing = false;
    int crossJunction = -1;
    float crossT = 0;
    engine::Vec2 crossFrom{0.0f}, crossTo{0.0f};
    RoadNetwork::Stretch crossInto{0, 1, 0, 1};
  };
  struct Player {
    engine::Ref<engine::SceneObject> object;
    engine::Vec2 pos{0.0f}, forward{0.0f, 1.0f};
    float halfLength = 2.5f, halfWidth = 1.2f;
  };

  std::shared_ptr<const RoadNetwork> network;
  engine::Ref<TrafficSignals> signals;  // none: junctions without lights
  float crossShare = 0.5f;              // of walkers at a junction's kerb who cross
  std::vector<engine::Vec2> keepClear;
  float keepClearRadius = 25.0f;
  float carHalfLength = 2.2f;
  float carY = 0.0f;      // road top the models stand on
  float walkerY = 0.15f;  // pavement top
  float minCruise = 7.5f, maxCruise = 10.5f;
  float standstillGap = 2.5f;  // m of bumper gap at rest
  float headway = 1.2f;        // s of gap per m/s
  float lineWait = 1.0f;       // s stood at a stop line before crossing
  float blockSeconds = 2.5f;
  float waitSeconds = 6.0f;
  float spawnClearance = 90.0f;  // m from any player where cars are put back
  // A car's collider only takes part in the physics this near a player:
  // far away nobody can touch it, and a moving collider costs a step.
  float solidRange = 80.0f;
  float playerRefreshSeconds = 0.5f;  // s between looks for the tagged players
  // Following and junctions.
  float crawlSpeed = 0.3f;       // m/s: slower than this a follower stops instead
  float touchGap = 0.3f;         // m of clearance below which a car stands
  float standingSpeed = 0.5f;    // m/s: slower counts as stood (at a line, on a player)
  float boxCarWidth = 2.2f;      // m off a car's axis where a car in the box ahead counts
  float exitLookBack = 1.0f;     // m behind a turn's exit point a car still counts as ahead
  float playerSideMargin = 1.8f; // m beside a player's half width a car still sees it
  float lineOvershoot = 0.5f;    // m past its stop line a car still stops on it
  float lineReach = 0.6f;        // m short of the line where a slow car stands on it
  float lineMargin = 0.1f;       // m short of the line the braking aims for
  float lineBrakeShare = 0.6f;   // of the firm braking used to stop at a line
  float lineHold = 1.0f;         // m past the line a car not let over is put back
  float boxSpeedShare = 0.6f;    // of the cruise speed through a junction's box
  float boxTailMargin = 0.3f;    // m beyond a car's half length out of a box it still blocks it
  // The player's path and the junctions it claims.
  float pathAhead = 18.0f;       // m ahead of a player that are its path
  float pathSideMargin = 2.0f;   // m beside its half width
  float junctionBeside = 6.0f;   // m beyond box and half length: a player at a junction
  float junctionHeading = 40.0f; // m beyond the box: a player heading for a junction
  // Putting cars back and placing walkers.
  int spawnAttempts = 24;
  float spawnEndMargin = 4.0f;   // m beyond a half length kept off a lane's ends
  float spawnSpeedShare = 0.5f;  // of the cruise speed a car is put back with
  float spawnStretchExtra = 10.0f;  // m beyond four half lengths a lane needs to take cars
  float minWalk = 12.0f;         // m: the shortest pavement stretch walked

  Car& AddCar(engine::SceneObject* model);
  Walker& AddWalker(engine::SceneObject* model);
  const std::vector<Car>& Cars() const { return cars_; }
  std::vector<Car>& Cars() { return cars_; }
  const std::vector<Walker>& Walkers() const { return walkers_; }
  const std::vector<Player>& Players() const { return players_; }

  // Places a car on a lane at s (tests and the spawner).
  void PlaceCar(Car& car, int road, int dir, float s);
  // Puts a car back on a random lane far from the players; false if no
  // free place was found (it then stays where it is).
  bool Respawn(Car& car);
  // Whether a car is inside a player's path (ahead of it, in its width).
  bool InPlayersWay(const Car& car) const;
  // The stop line (car centre) before a junction on a lane.
  float StopLineS(int road, int dir, int junction) const;

  void Step(float dt);
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void FindPlayers();
  void UpdatePlayers();
  bool JunctionFree(int junction, const Car* asking, bool* byPlayer) const;
  // One car's move, in its steps.
  struct Approach {
    float target = 0;     // m/s wanted
    int junction = -1;    // the next junction ahead, if any
    float stopS = 0;      // its stop line
    bool heldByPlayerAtLine = false;
  };
  float ClearanceAhead(const Car& car, bool* playerAhead) const;
  float FollowSpeed(const Car& car, float clearance, float limit) const;
  void ApproachJunction(Car& car, float dt, float clearance, Approach* a);
  bool StartTurn(Car& car, int junction, float junctionS);
  void Advance(Car& car, float dt, const Approach& a);
  void Yield(Car& car, float dt, bool playerAhead, bool heldAtLine);
  void Move(Car& car, float dt);
  // Cars by lane (road x 2 + forward) and in a box, as indices, so a car
  // looks only at those that can be ahead of it.
  static constexpr int kNoLane = -2;
  static int LaneOf(int road, int dir) { return road * 2 + (dir > 0 ? 1 : 0); }
  void Relane(Car& car) {
    if (car.lane != (car.turning ? -1 : LaneOf(car.road, car.dir))) MoveLane(car);
  }
  void MoveLane(Car& car);
  void RelaneAll();
  std::vector<std::vector<int>> lanes_;
  std::vector<std::vector<int>> junctionRoads_;  // by junction: the roads through it
  std::vector<int> turningCars_;
  size_t lanedCars_ = 0;
  void Pose(Car& car);
  void StepWalkers(float dt);
  // traffic_crossings.cpp: true while the walker waits at or walks over a crossing.
  bool StepCrossing(Walker& w, float dt) { return (w.waiting || w.crossing) && StepCrossingNow(w, dt); }
  bool StepCrossingNow(Walker& w, float dt);
  // At a stretch's end: whether the walker goes to cross rather than turn round.
  bool StartCrossing(Walker& w);
  void UpdateSolids();
  std::vector<Car> cars_;
  std::vector<Walker> walkers_;
  std::vector<Player> players_;
  std::vector<RoadNetwork::Stretch> laneStretches_;
  std::vector<RoadNetwork::Stretch> pavementStretches_;
  float playerRefresh_ = 0;
  bool placed_ = false;
};
