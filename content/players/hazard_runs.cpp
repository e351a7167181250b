#include "content/players/hazard_runs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "content/players/autoplay_hook.h"
#include "content/players/flight_plan.h"
#include "content/players/heli_pilot.h"
#include "content/players/level_session.h"
#include "content/players/route_geometry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/prefs.h"
#include "engine/vehicle/road_vehicle.h"

namespace autoplay {

using engine::Vec2;
using engine::Vec3;

const char* HazardRunName(HazardRun r) { return r == HazardRun::Lake ? "lake" : "edge"; }

namespace {

constexpr float kShowWait = 10.0f;
constexpr float kBoardingWait = 90.0f;
constexpr float kRunLimit = 240.0f;    // game seconds for one run to show its outcome
constexpr float kCruiseHeight = 28.0f;  // above the roofs
constexpr float kYawLead = 0.35f;       // seconds of yaw rate the steering allows for
const char* const kShoreNames[] = {"south", "north", "west", "east"};

struct Grid {
  std::vector<float> avenues;  // z of the roads along x
  std::vector<float> streets;  // x of the roads along z
  float ring = 0;              // where the rail round the city stands
};

Grid GridOf(const content::City& city) {
  Grid g;
  float outer = 0;
  for (const auto& r : city.roads) {
    const bool alongX = std::abs(r.to.y - r.from.y) < std::abs(r.to.x - r.from.x);
    (alongX ? g.avenues : g.streets).push_back(alongX ? r.from.y : r.from.x);
    outer = std::max({outer, std::abs(r.from.x), std::abs(r.to.x), std::abs(r.from.y), std::abs(r.to.y)});
  }
  std::sort(g.avenues.begin(), g.avenues.end());
  std::sort(g.streets.begin(), g.streets.end());
  g.ring = outer + city.pavementWidth;
  return g;
}

float Nearest(const std::vector<float>& lines, float v) {
  float best = v, d = std::numeric_limits<float>::max();
  for (float l : lines)
    if (std::abs(l - v) < d) d = std::abs(l - v), best = l;
  return best;
}

// The first line more than a few metres ahead of v, going in direction sign.
float Ahead(const std::vector<float>& lines, float v, float sign) {
  float best = sign > 0 ? lines.back() : lines.front();
  for (float l : lines)
    if ((l - v) * sign > 6.0f && std::abs(l - v) < std::abs(best - v)) best = l;
  return best;
}

Vec2 Heading(float yaw) { return {std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))}; }

struct ShoreSide {
  Vec2 edge, inward, road;  // middle of the side, towards the water, the road point beside it
};

ShoreSide SideOf(const content::WaterArea& w, const Grid& g, int side) {
  const Vec2 c = (w.min + w.max) * 0.5f;
  auto below = [](const std::vector<float>& l, float v) {
    float b = l.front();
    for (float x : l) if (x < v) b = x;
    return b;
  };
  auto above = [](const std::vector<float>& l, float v) {
    float b = l.back();
    for (auto it = l.rbegin(); it != l.rend(); ++it) if (*it > v) b = *it;
    return b;
  };
  switch (side) {
    case 0: return {{c.x, w.min.y}, {0, 1}, {c.x, below(g.avenues, w.min.y)}};
    case 1: return {{c.x, w.max.y}, {0, -1}, {c.x, above(g.avenues, w.max.y)}};
    case 2: return {{w.min.x, c.y}, {1, 0}, {below(g.streets, w.min.x), c.y}};
    default: return {{w.max.x, c.y}, {-1, 0}, {above(g.streets, w.max.x), c.y}};
  }
}

// True when the polyline from start (heading h) never turns back on itself.
bool NoUTurns(Vec2 start, Vec2 h, const std::vector<Vec2>& pts) {
  Vec2 dir = h, at = start;
  for (Vec2 p : pts) {
    const Vec2 d = p - at;
    if (glm::length(d) < 1.0f) continue;
    const Vec2 n = glm::normalize(d);
    if (glm::dot(n, dir) < -0.5f) return false;
    dir = n;
    at = p;
  }
  return true;
}

// Clear of every zone of the level (a destination parks the vehicle, a
// parking bay or a pickup point would end the run its own way).
bool ClearOfZones(const content::LevelRecord& L, Vec2 start, const std::vector<Vec2>& pts) {
  std::vector<Vec3> line;
  for (Vec2 p : pts) line.push_back({p.x, 0, p.y});
  for (Vec3 q : Densify({start.x, 0, start.y}, line, 2.0f))
    for (const content::Zone* z : {&L.destination, &L.parking, &L.pickupZone, &L.switchZone})
      if (z->present && z->Contains({q.x, q.z}, 8.0f)) return false;
  return true;
}

// From a start pose into the lake: ahead to the first junction, along the
// streets to the road beside the chosen side (0 south, 1 north, 2 west,
// 3 east), then across the shore into the water.
std::vector<Vec2> LakeRoute(const content::City& city, Vec2 start, Vec2 h, int side) {
  const Grid g = GridOf(city);
  const bool alongX = std::abs(h.x) > std::abs(h.y);
  const Vec2 j = alongX ? Vec2(Ahead(g.streets, start.x, h.x > 0 ? 1.0f : -1.0f), Nearest(g.avenues, start.y))
                        : Vec2(Nearest(g.streets, start.x), Ahead(g.avenues, start.y, h.y > 0 ? 1.0f : -1.0f));
  const ShoreSide s = SideOf(city.water.front(), g, side);
  const bool avenueTarget = side < 2;
  const Vec2 k = avenueTarget ? Vec2(j.x, s.road.y) : Vec2(s.road.x, j.y);
  std::vector<Vec2> out;
  for (Vec2 p : {j, k, s.road, s.edge, s.edge + s.inward * 30.0f})
    if (out.empty() ? glm::length(p - start) > 1.0f : glm::length(p - out.back()) > 1.0f) out.push_back(p);
  return out;
}

// One thumb on the road controls: each frame it holds the one button the
// moment needs (a steering button while the heading is off, else a pedal),
// exactly as a player with a single finger on the screen would.
class ThumbDriver {
 public:
  ThumbDriver(Vec3 from, const std::vector<Vec3>& points, size_t finalFrom, float cruise, float finalKmh)
      : cruise_(cruise), final_(finalKmh) {
    std::vector<Vec3> head(points.begin(), points.begin() + static_cast<long>(std::min(finalFrom, points.size())));
    path_ = Densify(from, head, 2.0f);
    finalFrom_ = path_.size();
    std::vector<Vec3> tail(points.begin() + static_cast<long>(std::min(finalFrom, points.size())), points.end());
    auto rest = Densify(head.empty() ? from : head.back(), tail, 2.0f);
    path_.insert(path_.end(), rest.begin(), rest.end());
  }

  bool OnFinalLeg() const { return next_ >= finalFrom_; }
  bool AtEnd() const { return next_ + 1 >= path_.size(); }

  std::string Button(const engine::SceneObject& v, float kmh) {
    const Vec3 p3 = v.GetTransform().Position();
    const Vec3 f3 = v.GetTransform().Forward();
    const Vec2 p{p3.x, p3.z}, f{f3.x, f3.z};
    const float look = std::clamp(kmh / 3.6f * 0.9f, 5.0f, 14.0f);
    while (next_ + 1 < path_.size()) {
      const Vec2 to = Vec2(path_[next_].x, path_[next_].z) - p;
      if (glm::length(to) < look || (glm::dot(to, f) < 0 && glm::length(to) < 15.0f)) ++next_;
      else break;
    }
    const Vec2 to = Vec2(path_[next_].x, path_[next_].z) - p;
    const float heading = Bearing({f.x, 0, f.y});
    const float rate = haveHeading_ ? WrapDegrees(heading - lastHeading_) / kFrameDelta : 0.0f;
    lastHeading_ = heading;
    haveHeading_ = true;
    // Where the heading will be once the wheels straighten: steer on that,
    // or the one-button steering swings from side to side.
    const float err = WrapDegrees(Bearing({to.x, 0, to.y}) - heading) - rate * kYawLead;

    if (kick_ > 0) {
      --kick_;
      return "Accelerator";
    }
    float target = OnFinalLeg() ? final_ : cruise_;
    if (!OnFinalLeg() && (Bend() > 30.0f || std::abs(err) > 25.0f)) target = std::min(target, 14.0f);

    const int want = std::abs(err) > (steer_ != 0 ? 1.0f : 3.0f) ? (err > 0 ? 1 : -1) : 0;
    steer_ = want;
    if (want != 0) {
      if (kmh < 3.0f) {
        kick_ = 12;  // too slow to turn: roll on a little first
        return "Accelerator";
      }
      return want > 0 ? "SteerRight" : "SteerLeft";
    }
    if (kmh > target + 5.0f) return "Brake";
    if (kmh < target) return "Accelerator";
    return "";
  }

 private:
  // The sharpest turn of the path within the next 25 m, in degrees.
  float Bend() const {
    float worst = 0;
    for (size_t i = next_; i + 2 < path_.size() && i < next_ + 12; ++i) {
      const Vec3 a = path_[i + 1] - path_[i], b = path_[i + 2] - path_[i + 1];
      worst = std::max(worst, std::abs(WrapDegrees(Bearing(b) - Bearing(a))));
    }
    return worst;
  }

  std::vector<Vec3> path_;
  size_t next_ = 0, finalFrom_ = 0;
  float cruise_, final_;
  int steer_ = 0;
  int kick_ = 0;
  float lastHeading_ = 0;
  bool haveHeading_ = false;
};

// Game time of the first log line containing text, while it lives.
class LogWatch {
 public:
  LogWatch(LevelSession& s, std::string text) : text_(std::move(text)) {
    id_ = engine::Log::AddSink([this, &s](const engine::LogEntry& e) {
      if (at_ < 0 && e.text.find(text_) != std::string::npos) at_ = s.GameSeconds();
    });
  }
  ~LogWatch() { engine::Log::RemoveSink(id_); }
  double At() const { return at_; }

 private:
  std::string text_;
  int id_ = 0;
  double at_ = -1;
};

std::string Fmt(const char* f, double a, double b = 0) {
  char line[160];
  std::snprintf(line, sizeof line, f, a, b);
  return line;
}

bool Board(LevelSession& s) {
  if (!s.ClickWhenShown("ObjectiveOkButton", kShowWait)) return false;
  const content::LevelRecord& L = s.Level();
  if (L.IsHelicopter() || !L.hasBoarding) return true;
  if (!s.ClickWhenShown("PickDoorOpenBtn", kShowWait)) return false;
  return s.WaitUntil([&] { return s.Active("LandControls"); }, kBoardingWait,
                     "the passengers never finished boarding");
}

HazardVerdict JudgeFailure(LevelSession& s, const LogWatch& cause, const std::string& how, float kmh) {
  if (s.Outcome() != Result::Failed)
    return {false, std::string(ResultName(s.Outcome())) + (s.Note().empty() ? "" : ": " + s.Note())};
  if (cause.At() < 0) return {false, "failed, but not by the " + how};
  const double after = s.GameSeconds() - cause.At();
  const std::string what =
      how + (kmh > 0 ? Fmt(" at %.0f km/h, failed %.2f s later", kmh, after) : Fmt(", failed %.2f s later", after));
  return {std::abs(after - 1.0) < 0.1, what};
}

HazardVerdict RoadLake(LevelSession& s, engine::SceneObject& v, engine::RoadVehicle* car) {
  const content::LevelRecord& L = s.Level();
  const content::City& city = content::ShippedCity();
  const Vec2 start{L.startPos.x, L.startPos.z}, h = Heading(L.startYaw);
  // Every level its own shore, as far as the streets allow without a U-turn
  // or a zone on the way.
  int side = L.index % 4;
  std::vector<Vec2> route;
  for (int k = 0; k < 8; ++k, side = (side + 1) % 4) {
    route = LakeRoute(city, start, h, side);
    if (NoUTurns(start, h, route) && (k >= 4 || ClearOfZones(L, start, route))) break;
  }
  std::vector<Vec3> pts;
  for (Vec2 p : route) pts.push_back({p.x, 0, p.y});
  static const float kEntryKmh[] = {6.0f, 18.0f, 35.0f};
  ThumbDriver driver(v.GetTransform().Position(), pts, pts.size() - 2, 45.0f, kEntryKmh[L.index % 3]);
  LogWatch touch(s, "Underwater detected");
  float touchKmh = 0;
  s.WaitUntil([] { return false; }, kRunLimit, "driving into the lake", [&] {
    if (touch.At() < 0) touchKmh = car->SpeedKmh();
    s.Pointer().Hold(driver.Button(v, car->SpeedKmh()));
  });
  s.Pointer().LetGo();
  return JudgeFailure(s, touch, std::string("water from the ") + kShoreNames[side] + " shore", touchKmh);
}

HazardVerdict RoadEdge(LevelSession& s, engine::SceneObject& v, engine::RoadVehicle* car) {
  const content::LevelRecord& L = s.Level();
  const Grid g = GridOf(content::ShippedCity());
  const Vec2 h = Heading(L.startYaw);
  const bool alongX = std::abs(h.x) > std::abs(h.y);
  const Vec3 p = v.GetTransform().Position();
  const Vec2 start{p.x, p.z};
  const float far = g.ring + 20;
  // Straight on along the start road, the accelerator down, to the rail; or,
  // with a zone in the way, left or right at the first junction.
  const Vec2 ahead = alongX ? Vec2((h.x > 0 ? 1 : -1) * far, Nearest(g.avenues, p.z))
                            : Vec2(Nearest(g.streets, p.x), (h.y > 0 ? 1 : -1) * far);
  const Vec2 j = alongX ? Vec2(Ahead(g.streets, p.x, h.x > 0 ? 1.0f : -1.0f), ahead.y)
                        : Vec2(ahead.x, Ahead(g.avenues, p.z, h.y > 0 ? 1.0f : -1.0f));
  std::vector<std::vector<Vec2>> options{{ahead}};
  // The longer run-up first: a turn right at the rail leaves no room.
  const float toward = alongX ? (j.y > 0 ? -1.0f : 1.0f) : (j.x > 0 ? -1.0f : 1.0f);
  for (float sign : {toward, -toward})
    options.push_back({j, alongX ? Vec2(j.x, sign * far) : Vec2(sign * far, j.y)});
  std::vector<Vec2> route = options.front();
  for (const auto& o : options)
    if (ClearOfZones(L, start, o)) {
      route = o;
      break;
    }
  std::vector<Vec3> pts;
  for (Vec2 q : route) pts.push_back({q.x, 0, q.y});
  ThumbDriver driver(p, pts, pts.size(), 90.0f, 90.0f);
  float top = 0, still = 0;
  auto reached = [&] {
    const Vec3 q = v.GetTransform().Position();
    return std::max(std::abs(q.x), std::abs(q.z)) > g.ring - 12.0f;
  };
  s.WaitUntil([&] { return reached() && still > 3.0f; }, kRunLimit, "driving at the edge", [&] {
    const float kmh = car->SpeedKmh();
    top = std::max(top, kmh);
    still = kmh < 1.0f ? still + kFrameDelta : 0.0f;
    s.Pointer().Hold(driver.Button(v, kmh));
  });
  s.Pointer().LetGo();
  const Vec3 q = v.GetTransform().Position();
  const float out = std::max(std::abs(q.x), std::abs(q.z));
  if (s.Outcome() != Result::Playing)
    return {false, std::string(ResultName(s.Outcome())) + (s.Note().empty() ? "" : ": " + s.Note())};
  const bool held = out < g.ring && q.y > -1.0f;
  return {held, Fmt(held ? "stopped by the rail (its centre %.1f m inside it), after %.0f km/h"
                         : "got past the rail, %.1f m out from the city's centre, after %.0f km/h",
                    held ? g.ring - out : out, top)};
}

HazardVerdict Helicopter(LevelSession& s, HazardRun run) {
  const content::LevelRecord& L = s.Level();
  const content::City& city = content::ShippedCity();
  std::vector<content::RoutePoint> route(2);
  route[0].pos = {L.startPos.x, kCruiseHeight, L.startPos.z};
  std::string how;
  std::unique_ptr<LogWatch> cause;
  if (run == HazardRun::Lake) {
    const auto& w = city.water.front();
    const Vec2 c = (w.min + w.max) * 0.5f;
    route[1].pos = {c.x, 0, c.y};
    cause = std::make_unique<LogWatch>(s, "Underwater detected");
    how = "water, set down in the lake";
  } else {
    // Out over the nearest side of the rim, and down beyond it.
    const float h = city.size * 0.5f + 60.0f;
    const Vec3 p = L.startPos;
    const float dx = city.size * 0.5f - std::abs(p.x), dz = city.size * 0.5f - std::abs(p.z);
    route[1].pos = dx < dz ? Vec3(p.x > 0 ? h : -h, 0, p.z) : Vec3(p.x, 0, p.z > 0 ? h : -h);
    cause = std::make_unique<LogWatch>(s, "Vehicle off the world detected");
    how = "rim, flown out of the city";
  }
  FlyRoute(s, route);
  // Down on the water: the failure follows a second later.
  s.WaitUntil([] { return false; }, 5.0f, "set down, but the level never failed");
  return JudgeFailure(s, *cause, how, 0);
}

}  // namespace

HazardVerdict PlayHazardRun(LevelSession& s, HazardRun run) {
  if (!Board(s)) return {false, std::string(ResultName(s.Outcome())) + ": " + s.Note()};
  const content::LevelRecord& L = s.Level();
  if (L.IsHelicopter()) return Helicopter(s, run);
  engine::SceneObject* v = s.Object(L.vehicle);
  auto* car = v ? v->Get<engine::RoadVehicle>() : nullptr;
  if (!car || !s.WaitUntil([&] { return car->CanBeControlled() && s.Active("LandControls"); }, kShowWait,
                           "\"" + L.vehicle + "\" is not controllable"))
    return {false, "stuck: " + s.Note()};
  return run == HazardRun::Lake ? RoadLake(s, *v, car) : RoadEdge(s, *v, car);
}

}  // namespace autoplay

namespace app {

int RunHazardAutoplay(engine::Engine& engine, int level) {
  const content::Catalogue& catalogue = content::ShippedCatalogue();
  struct Row {
    int index;
    std::string family, kind, run;
    double seconds;
    int frames;
    autoplay::HazardVerdict verdict;
  };
  std::vector<Row> rows;
  const auto wallStart = std::chrono::steady_clock::now();
  double gameTotal = 0;
  bool allOk = true;
  for (const auto& L : catalogue.levels) {
    if (level >= 0 && L.index != level) continue;
    for (autoplay::HazardRun run : {autoplay::HazardRun::Lake, autoplay::HazardRun::Edge}) {
      autoplay::LevelSession s(engine, L);
      autoplay::HazardVerdict v{false, "the level did not start: " + s.Note()};
      if (s.Start()) {
        autoplay::HazardPlayer player(run);
        player.Play(s);
        v = player.Verdict();
      }
      Row r{L.index, L.family, std::string(content::EnumName(L.kind)), autoplay::HazardRunName(run), s.GameSeconds(),
            s.Frames(), v};
      gameTotal += r.seconds;
      allOk = allOk && v.ok;
      std::printf("level %2d %-13s %-20s %s: %s in %.1f game s (%s)\n", r.index, r.family.c_str(), r.kind.c_str(),
                  r.run.c_str(), v.ok ? "ok" : "FAULT", r.seconds, v.what.c_str());
      std::fflush(stdout);
      rows.push_back(std::move(r));
    }
  }
  if (rows.empty()) {
    std::fprintf(stderr, "autoplay: there is no level %d (the catalogue has %zu)\n", level, catalogue.levels.size());
    return 2;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("\n%-5s %-13s %-20s %-5s %8s %7s  %s\n", "level", "family", "kind", "run", "game s", "frames", "result");
  for (const Row& r : rows)
    std::printf("%-5d %-13s %-20s %-5s %8.1f %7d  %s: %s\n", r.index, r.family.c_str(), r.kind.c_str(), r.run.c_str(),
                r.seconds, r.frames, r.verdict.ok ? "ok" : "FAULT", r.verdict.what.c_str());
  std::printf("\ngame time %.1f s, wall time %.2f s, ratio %.0fx\n", gameTotal, wall, wall > 0 ? gameTotal / wall : 0.0);
  engine::Prefs::Flush();
  return allOk ? 0 : 1;
}

}  // namespace app
