#include "engine/nav/nav_agent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {
constexpr int kMaxPath = 2048;
constexpr int kMaxCorners = 4;  // steering needs few; the rest of the way is kept from the plan
// How far an agent may be from the mesh when it is placed (snapped).
constexpr float kSnapExtent[3] = {1.0f, 2.0f, 1.0f};
// Searches for a destination, from close to wide ("as close as it can").
constexpr float kTargetExtents[][3] = {{2, 4, 2}, {8, 8, 8}, {32, 16, 32}, {128, 32, 128}};

float Horizontal(const Vec3& a, const Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

std::string PointText(const Vec3& p) {
  return "(" + ToText(p.x) + ", " + ToText(p.y) + ", " + ToText(p.z) + ")";
}
}  // namespace

struct NavAgent::Corridor {
  dtPathCorridor path;
  std::vector<dtPolyRef> polys;
  // The corners measured after the last move; the next step steers by them.
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  int count = 0;
  float toEnd = 0;
  bool fresh = false;
  // The whole straight path as planned, with the distance left from each
  // corner, so the remaining distance stays exact past the first corners.
  std::vector<Vec3> plan;
  std::vector<float> tail;
  size_t cursor = 0;
  Corridor() : polys(kMaxPath) { path.init(kMaxPath); }
};

NavAgent::NavAgent() : corridor_(std::make_unique<Corridor>()) {
  // Create the service now, while objects are being built, rather than in a
  // hook that may run while the engine walks its services.
  if (Engine* e = Engine::CurrentOrNull()) NavMesh::Of(*e);
}
NavAgent::~NavAgent() = default;

std::string NavAgent::Who() const { return "NavAgent on '" + Object().Name() + "'"; }

bool NavAgent::HasPath() const { return hasPath_ && placed_ && registered_ && IsActiveAndEnabled(); }

float NavAgent::RemainingDistance() const {
  return HasPath() ? remaining_ : std::numeric_limits<float>::infinity();
}

Vec3 NavAgent::SteeringTarget() const { return HasPath() ? steer_ : position_; }

void NavAgent::ResetPath() {
  corridor_->fresh = false;
  hasPath_ = false;
  partial_ = false;
  velocity_ = Vec3(0);
}

bool NavAgent::Wake() {
  if (!IsActiveAndEnabled()) return false;
  if (!registered_) {
    // Called before our own OnEnabled ran (another component's OnCreated):
    // join the mesh now, so planning works from the first moment.
    registered_ = true;
    mesh_ = &NavMesh::Of(GetEngine());
    mesh_->AddAgent(this);
    loggedOff_ = false;
    Place(true);
  }
  return true;
}

void NavAgent::OnEnabled() {
  hasPath_ = false;
  velocity_ = Vec3(0);
  Wake();
}

void NavAgent::OnDisabled() {
  if (registered_ && mesh_) mesh_->RemoveAgent(this);
  registered_ = false;
  placed_ = false;
  hasPath_ = false;
  velocity_ = Vec3(0);
}

void NavAgent::OnDestroyed() { OnDisabled(); }

bool NavAgent::Place(bool logIfOff) {
  placed_ = false;
  dtNavMeshQuery* q = mesh_ ? mesh_->Query() : nullptr;
  meshVersion_ = mesh_ ? mesh_->Version() : 0;
  Transform& tr = GetTransform();
  Vec3 p = tr.Position();
  dtPolyRef ref = 0;
  Vec3 nearest = p;
  if (q) q->findNearestPoly(&p.x, kSnapExtent, &mesh_->Filter(), &ref, &nearest.x);
  if (!ref) {
    if (logIfOff && !loggedOff_) {
      loggedOff_ = true;
      Log::Warning(Who() + " is not on the navigation mesh at " + PointText(p) +
                   "; it has no path");
    }
    hasPath_ = false;
    return false;
  }
  corridor_->path.reset(ref, &nearest.x);
  corridor_->fresh = false;
  position_ = nearest;
  placed_ = true;
  loggedOff_ = false;
  tr.SetPosition(position_);
  lastWritten_ = tr.Position();
  return true;
}

// A rebake frees the polygons our corridor points into: start over on the
// new mesh, keeping the destination.
bool NavAgent::CheckMesh() {
  if (!mesh_) return false;
  mesh_->Query();  // bakes when due, which bumps the version
  if (mesh_->Version() == meshVersion_) return placed_;
  bool had = hasPath_;
  hasPath_ = false;
  if (!Place(true)) return false;
  if (had) Plan(destination_, false);
  return true;
}

void NavAgent::SyncFromObject() {
  Transform& tr = GetTransform();
  Vec3 p = tr.Position();
  if (Distance(p, lastWritten_) <= 1e-3f) return;
  // Someone else moved the object (code, or the vehicle it rides in).
  corridor_->fresh = false;
  dtNavMeshQuery* q = mesh_->Query();
  if (Distance(p, position_) < 0.5f) {
    corridor_->path.movePosition(&p.x, q, &mesh_->Filter());
    position_ = Vec3(corridor_->path.getPos()[0], corridor_->path.getPos()[1],
                     corridor_->path.getPos()[2]);
    lastWritten_ = p;
    return;
  }
  dtPolyRef ref = 0;
  Vec3 nearest;
  q->findNearestPoly(&p.x, kSnapExtent, &mesh_->Filter(), &ref, &nearest.x);
  lastWritten_ = p;
  if (!ref) {
    placed_ = false;
    hasPath_ = false;
    if (!loggedOff_) {
      loggedOff_ = true;
      Log::Warning(Who() + " was moved off the navigation mesh to " + PointText(p) +
                   "; it has no path");
    }
    return;
  }
  corridor_->path.reset(ref, &nearest.x);
  position_ = nearest;
  if (hasPath_) Plan(destination_, false);
}

bool NavAgent::SetDestination(const Vec3& target) {
  if (!IsAlive() || !Wake()) return false;
  if (!CheckMesh()) {
    if (!Place(true)) return false;
  }
  SyncFromObject();
  if (!placed_) return false;
  // Callers often set the same point every frame; keep the corridor then.
  if (hasPath_ && Distance(target, destination_) < 0.01f) return true;
  return Plan(target, true);
}

bool NavAgent::Plan(const Vec3& target, bool logPartial) {
  destination_ = target;
  hasPath_ = false;
  partial_ = false;
  dtNavMeshQuery* q = mesh_->Query();
  if (!q) return false;
  const dtQueryFilter& f = mesh_->Filter();
  dtPolyRef end = 0;
  Vec3 projected = target;
  bool far = false;
  for (const auto& ext : kTargetExtents) {
    q->findNearestPoly(&target.x, ext, &f, &end, &projected.x);
    if (end) break;
    far = true;
  }
  if (!end) {
    if (logPartial)
      Log::Warning(Who() + ": nothing on the navigation mesh near " + PointText(target) +
                   "; no path");
    return false;
  }
  int n = 0;
  auto& polys = corridor_->polys;
  q->findPath(corridor_->path.getFirstPoly(), end, &position_.x, &projected.x, &f, polys.data(),
              &n, kMaxPath);
  if (n == 0) return false;
  Vec3 pathEnd = projected;
  bool cut = polys[n - 1] != end;
  if (cut) q->closestPointOnPoly(polys[n - 1], &projected.x, &pathEnd.x, nullptr);
  corridor_->path.setCorridor(&pathEnd.x, polys.data(), n);
  pathEnd_ = pathEnd;
  {
    Corridor& k = *corridor_;
    std::vector<float> buf(static_cast<size_t>(kMaxPath) * 3);
    int ns = 0;
    q->findStraightPath(&position_.x, &pathEnd.x, polys.data(), n, buf.data(), nullptr, nullptr,
                        &ns, kMaxPath);
    k.plan.clear();
    for (int i = 0; i < ns; ++i) k.plan.emplace_back(buf[i * 3], buf[i * 3 + 1], buf[i * 3 + 2]);
    k.tail.assign(k.plan.size(), 0.0f);
    for (size_t i = k.plan.size(); i-- > 1;)
      k.tail[i - 1] = k.tail[i] + Distance(k.plan[i - 1], k.plan[i]);
    k.cursor = 0;
  }
  // A target a little off the walkable area (a seat, a point in a wall's
  // clearance) counts as reached at its nearest mesh point.
  float gap = Horizontal(pathEnd, target);
  partial_ = cut || far || gap > radius + 0.25f;
  gap_ = partial_ ? gap : 0.0f;
  hasPath_ = true;
  Corridor& k = *corridor_;
  k.toEnd = Measure(k.corners, k.flags, k.count);
  k.fresh = true;
  remaining_ = k.toEnd + gap_;
  steer_ = k.count > 0 ? Vec3(k.corners[0], k.corners[1], k.corners[2]) : position_;
  if (partial_ && logPartial)
    Log::Warning(Who() + ": " + PointText(target) +
                 " cannot be reached; walking to the closest point " + PointText(pathEnd));
  return true;
}

float NavAgent::Measure(float* corners, unsigned char* flags, int& count) {
  corridor_->fresh = false;
  dtPolyRef polys[kMaxCorners];
  count = corridor_->path.findCorners(corners, flags, polys, kMaxCorners, mesh_->Query(),
                                      &mesh_->Filter());
  float d = 0;
  Vec3 at = position_;
  for (int i = 0; i < count; ++i) {
    Vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    d += Distance(at, c);
    at = c;
  }
  // The corners stop short of the end: the rest of the way as planned, or
  // the straight line when that corner is not one of the plan's any more.
  if (count > 0 && !(flags[count - 1] & DT_STRAIGHTPATH_END)) {
    Corridor& k = *corridor_;
    size_t j = k.cursor;
    while (j < k.plan.size() && Distance(k.plan[j], at) > 0.01f) ++j;
    if (j < k.plan.size()) {
      k.cursor = j;
      d += k.tail[j];
    } else {
      d += Distance(at, pathEnd_);
    }
  }
  return d;
}

void NavAgent::Step(float dt) {
  if (!IsActiveAndEnabled() || !mesh_) return;
  if (!CheckMesh()) return;
  SyncFromObject();
  if (!placed_) return;
  if (!hasPath_ || stopped || dt <= 0) {
    if (stopped || !hasPath_) velocity_ = Vec3(0);
    return;
  }
  Corridor& k = *corridor_;
  if (!k.fresh) k.toEnd = Measure(k.corners, k.flags, k.count);
  float toEnd = k.toEnd;
  int count = k.count;
  remaining_ = toEnd + gap_;
  if (count == 0 || toEnd <= std::max(stoppingDistance, 0.001f)) {
    velocity_ = Vec3(0);
    steer_ = position_;
    k.fresh = false;
    return;
  }
  steer_ = Vec3(k.corners[0], k.corners[1], k.corners[2]);
  Vec3 dir = steer_ - position_;
  dir.y = 0;
  float len = glm::length(dir);
  if (len < 1e-5f) return;
  dir /= len;
  // Brake so the agent comes to rest at its stopping distance; aim a hair
  // inside it so the last step ends within, not forever just outside.
  float left = toEnd - stoppingDistance + 0.002f;
  float want = std::min(speed, std::sqrt(2.0f * std::max(acceleration, 0.01f) * left));
  Vec3 desired = dir * want;
  Vec3 dv = desired - velocity_;
  float maxDv = std::max(acceleration, 0.0f) * dt;
  float dvl = glm::length(dv);
  velocity_ = dvl <= maxDv ? desired : velocity_ + dv * (maxDv / dvl);
  Vec3 step = velocity_ * dt;
  float stepLen = glm::length(step);
  if (stepLen > left) step *= left / stepLen;  // never past the stopping point
  Vec3 next = position_ + step;
  corridor_->path.movePosition(&next.x, mesh_->Query(), &mesh_->Filter());
  const float* p = corridor_->path.getPos();
  position_ = Vec3(p[0], p[1], p[2]);
  k.toEnd = Measure(k.corners, k.flags, k.count);
  k.fresh = true;
  remaining_ = k.toEnd + gap_;
  WritePose(dt);
}

bool NavAgent::Warp(const Vec3& target) {
  if (!IsAlive() || !Wake() || !mesh_) return false;
  dtNavMeshQuery* q = mesh_->Query();
  dtPolyRef ref = 0;
  Vec3 nearest = target;
  if (q) q->findNearestPoly(&target.x, kSnapExtent, &mesh_->Filter(), &ref, &nearest.x);
  if (!ref) {
    Log::Warning(Who() + ": cannot warp to " + PointText(target) +
                 ", it is not near the navigation mesh");
    return false;
  }
  meshVersion_ = mesh_->Version();
  corridor_->path.reset(ref, &nearest.x);
  position_ = nearest;
  placed_ = true;
  loggedOff_ = false;
  ResetPath();
  Transform& tr = GetTransform();
  tr.SetPosition(position_);
  lastWritten_ = tr.Position();
  return true;
}

void NavAgent::WritePose(float dt) {
  Transform& tr = GetTransform();
  tr.SetPosition(position_);
  lastWritten_ = tr.Position();
  Vec3 flat(velocity_.x, 0, velocity_.z);
  if (!updateRotation || glm::length(flat) < 0.05f) return;
  Quat want = LookRotation(glm::normalize(flat));
  Quat have = tr.Rotation();
  float angle = AngleBetween(have, want);
  float maxTurn = angularSpeed * dt;
  tr.SetRotation(angle <= maxTurn || angle < 1e-3f ? want : Slerp(have, want, maxTurn / angle));
}

}  // namespace engine
