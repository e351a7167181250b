// NavAgent: walks its object over the scene's NavMesh.
//
//   auto& agent = passenger.Add<NavAgent>();
//   agent.speed = 1.5f;
//   agent.stoppingDistance = 0.2f;
//   agent.SetDestination(seat.Position());    // plans at once
//   if (agent.HasPath() && agent.RemainingDistance() <= agent.stoppingDistance) ...
//
// The agent works in world space: it follows the path corridor, writes its
// object's world position (the transform keeps a parent, e.g. a bus, in the
// loop) and, when updateRotation is on, turns it toward where it walks.
//
// Enabling places the agent on the mesh: it snaps to the nearest mesh point
// within a small search extent, or logs one line and reports no path. A
// disabled agent (or one on an inactive object) does not move or plan and
// reports no path, without any log line. A destination that cannot be
// reached makes the agent walk to the closest reachable point; PathPartial()
// reports it, one line is logged, and RemainingDistance() keeps counting the
// horizontal gap that is left, so it never reads as arrived there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class NavMesh;

class NavAgent : public Component {
 public:
  NavAgent();
  ~NavAgent() override;

  float speed = 3.5f;          // m/s
  float acceleration = 8.0f;   // m/s^2
  float angularSpeed = 360.0f;  // turning speed, degrees/s
  float radius = 0.3f;          // the mesh is baked for NavBakeSettings::agentRadius
  float height = 1.8f;
  float stoppingDistance = 0.1f;  // stops this far before the end of its path
  bool updateRotation = true;     // turns its object toward the walking direction
  bool stopped = false;           // keeps the path but stands still

  // Plans a path at once. False when the agent is disabled, off the mesh or
  // nothing can be reached; true for a partial path too.
  bool SetDestination(const Vec3& target);
  const Vec3& Destination() const { return destination_; }
  bool HasPath() const;
  bool PathPartial() const { return HasPath() && partial_; }
  // Along the path to its end (plus the unreachable gap of a partial path);
  // infinity without a path.
  float RemainingDistance() const;
  void ResetPath();
  // Moves to the nearest mesh point of p at once and drops the path. False
  // (with a log line) when p is not near the mesh.
  bool Warp(const Vec3& p);
  bool OnNavMesh() const { return placed_; }
  const Vec3& Velocity() const { return velocity_; }
  // The point the agent is walking toward now (the next corner).
  Vec3 SteeringTarget() const;

  // Moves the agent by dt seconds; the NavMesh calls it for every active agent.
  void Step(float dt);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  bool Wake();
  bool Place(bool logIfOff);
  bool Plan(const Vec3& target, bool logPartial);
  bool CheckMesh();
  void SyncFromObject();
  void WritePose(float dt);
  // Distance along the corridor to its end; fills the first corners.
  float Measure(float* corners, unsigned char* flags, int& count);
  std::string Who() const;

  struct Corridor;
  std::unique_ptr<Corridor> corridor_;
  NavMesh* mesh_ = nullptr;
  uint64_t meshVersion_ = 0;
  Vec3 position_{0, 0, 0};       // on the mesh, world space
  Vec3 lastWritten_{0, 0, 0};    // what we last gave the transform
  Vec3 velocity_{0, 0, 0};
  Vec3 destination_{0, 0, 0};
  Vec3 pathEnd_{0, 0, 0};
  Vec3 steer_{0, 0, 0};
  float gap_ = 0;        // horizontal distance from the path end to the destination
  float remaining_ = 0;
  bool placed_ = false;
  bool hasPath_ = false;
  bool partial_ = false;
  bool loggedOff_ = false;
  bool registered_ = false;
};

}  // namespace engine
