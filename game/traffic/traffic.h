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
  void Move(Car& car, float dt);
  void Pose(Car& car);
  void StepWalkers(float dt);
  // traffic_crossings.cpp: true while the walker waits at or walks over a crossing.
  bool StepCrossing(Walker& w, float dt);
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
