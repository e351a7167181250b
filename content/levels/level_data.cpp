/*
 * Turns the city and level JSON texts into plain structs and answers geometric questions about
 * roads, water and zones. Parsing goes through small readers that share one error list, so a
 * single pass gathers the problems of many fields instead of stopping at the first. A parse that
 * added any error returns nothing, so callers get complete data or none. The shipped accessors at
 * the end load a resource by name on first use, log what went wrong and keep the result for the
 * rest of the run. In all 2D points, the y component holds world z.
 */
#include "content/levels/level_data.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace content {

using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

// The views point at string literals, so they stay valid for the whole run. The switch has no
// default case, which lets compilers warn when a new kind is added without a name here.
std::string_view EnumName(LevelKind k) {
  switch (k) {
    case LevelKind::None: return "None";
    case LevelKind::Land: return "Land";
    case LevelKind::CargoHelicopter: return "CargoHelicopter";
    case LevelKind::PassengerHelicopter: return "PassengerHelicopter";
  }
  return "None";
}

namespace {

// Projects p onto the line through a and b, then clamps to the segment, so beyond an end the
// distance is to that end point. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 130 / 100,
// clamped to 1, and the result is 5. A segment of zero length would divide by zero, so t stays 0
// and the distance is to a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// A small reader that records what is wrong instead of throwing.
class Reader {
 public:
  Reader(std::vector<std::string>& errors, std::string where) : errors_(errors), where_(std::move(where)) {}

  // On failure out is left untouched, so the default set in the record survives; the other readers
  // below do the same. The required flag only decides whether a missing key is an error: a value
  // of the wrong type is reported even for an optional field. When j is not an object, find
  // returns end and the field counts as missing.
  bool Number(const json& j, const char* key, float& out, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Error(std::string("field \"") + key + "\" is missing");
      return false;
    }
    if (!it->is_number()) {
      Error(std::string("field \"") + key + "\" must be a number");
      return false;
    }
    out = it->get<float>();
    return true;
  }
  bool Int(const json& j, const char* key, int& out, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Error(std::string("field \"") + key + "\" is missing");
      return false;
    }
    // A number written with a decimal point, such as 3.0, is stored as a float by the JSON library
    // and is refused here.
    if (!it->is_number_integer()) {
      Error(std::string("field \"") + key + "\" must be a whole number");
      return false;
    }
    out = it->get<int>();
    return true;
  }
  bool Text(const json& j, const char* key, std::string& out, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Error(std::string("field \"") + key + "\" is missing");
      return false;
    }
    if (!it->is_string()) {
      Error(std::string("field \"") + key + "\" must be a text");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  bool Point2(const json& j, const char* key, Vec2& out, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Error(std::string("field \"") + key + "\" is missing");
      return false;
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
      Error(std::string("field \"") + key + "\" must be [x, z]");
      return false;
    }
    out = Vec2((*it)[0].get<float>(), (*it)[1].get<float>());
    return true;
  }
  bool Point3(const json& j, const char* key, Vec3& out) {
    auto it = j.find(key);
    if (it == j.end()) {
      Error(std::string("field \"") + key + "\" is missing");
      return false;
    }
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
      Error(std::string("field \"") + key + "\" must be [x, y, z]");
      return false;
    }
    out = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return true;
  }
  // A missing zone is no error: the result is false and the zone stays absent. True means that the
  // key holds an object with a valid centre and size, so the caller may go on to read more fields
  // from it.
  bool ZoneAt(const json& j, const char* key, Zone& z) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_object()) {
      Error(std::string("field \"") + key + "\" must be an object");
      return false;
    }
    // Writes to the same error list under a longer prefix, giving messages such as "level 3
    // pickupZone: field "size" must be positive".
    Reader sub(errors_, where_ + " " + key);
    // A plain & evaluates both sides, so a bad centre does not hide a bad size; && would stop
    // after the first.
    bool ok = sub.Point2(*it, "center", z.center) & sub.Point2(*it, "size", z.size);
    if (ok && (z.size.x <= 0 || z.size.y <= 0)) {
      sub.Error("field \"size\" must be positive");
      ok = false;
    }
    z.present = ok;
    return ok;
  }
  void Error(const std::string& what) { errors_.push_back(where_ + ": " + what); }

 private:
  // Held by reference, so the list must outlive the reader.
  std::vector<std::string>& errors_;
  std::string where_;
};

// Turns the JSON library's exception into a message, so that malformed text reaches the caller as
// an ordinary error.
std::optional<json> Parse(const std::string& text, const char* what, std::vector<std::string>& errors) {
  try {
    return json::parse(text);
  } catch (const std::exception& e) {
    errors.push_back(std::string(what) + " is not valid JSON: " + e.what());
    return std::nullopt;
  }
}

}  // namespace

// A positive margin narrows the road and a negative one widens it: for a width of 12, margin 1
// accepts points up to 5 from the centre line and margin -1 up to 7. Since the distance is to a
// segment, each road also reaches past its end points in a half circle.
bool City::OnRoad(Vec2 p, float margin) const {
  for (const auto& r : roads)
    if (SegmentDistance(p, r.from, r.to) <= r.width * 0.5f - margin) return true;
  return false;
}

bool City::OnRoadOrPavement(Vec2 p) const {
  for (const auto& r : roads)
    if (SegmentDistance(p, r.from, r.to) <= r.width * 0.5f + pavementWidth) return true;
  return false;
}

// Here a positive margin enlarges the rectangle, the opposite of its effect in OnRoad. Points on
// the edge count as inside.
bool City::InWater(Vec2 p, float margin) const {
  for (const auto& w : water)
    if (p.x >= w.min.x - margin && p.x <= w.max.x + margin && p.y >= w.min.y - margin &&
        p.y <= w.max.y + margin)
      return true;
  return false;
}

// Zero inside a water rectangle, and 1e9 when the city has no water at all.
float City::DistanceToWater(Vec2 p) const {
  float best = 1e9f;
  for (const auto& w : water) {
    // Each axis gives the gap to the rectangle, or 0 when p lies within its span. For a rectangle
    // from (0, 0) to (10, 10) and p = (13, 14) the gaps are 3 and 4, so the distance is 5.
    float dx = std::max({w.min.x - p.x, 0.0f, p.x - w.max.x});
    float dz = std::max({w.min.y - p.y, 0.0f, p.y - w.max.y});
    best = std::min(best, std::sqrt(dx * dx + dz * dz));
  }
  return best;
}

// An absent zone contains nothing, whatever the margin. The margin is added on each side: a size
// of 8 with margin 1 reaches 5 from the centre.
bool Zone::Contains(Vec2 p, float margin) const {
  return present && std::abs(p.x - center.x) <= size.x * 0.5f + margin &&
         std::abs(p.y - center.y) <= size.y * 0.5f + margin;
}

// Families take consecutive blocks of indices in list order, and end is the first index after the
// current block. With counts 3 and 2, index 3 fails 3 < 3 and then passes 3 < 5, so it belongs to
// the second family. An index beyond the last block gives an empty name.
std::string Catalogue::FamilyOf(int index) const {
  int end = 0;
  for (const auto& f : families) {
    end += f.count;
    if (index < end) return f.name;
  }
  return "";
}

std::optional<City> ParseCity(const std::string& text, std::vector<std::string>& errors) {
  auto j = Parse(text, "city data", errors);
  if (!j) return std::nullopt;
  // The list may already hold errors from earlier calls, so success is judged by whether it grew,
  // not by whether it is empty.
  size_t before = errors.size();
  City c;
  Reader r(errors, "city");
  if (!j->is_object()) {
    r.Error("the top level must be an object");
    return std::nullopt;
  }
  r.Number(*j, "size", c.size);
  r.Number(*j, "pavementWidth", c.pavementWidth, false);
  if (j->contains("roads") && (*j)["roads"].is_array()) {
    int i = 0;
    for (const auto& rj : (*j)["roads"]) {
      Reader rr(errors, "city road " + std::to_string(i++));
      RoadSegment s;
      rr.Text(rj, "name", s.name, false);
      rr.Point2(rj, "from", s.from);
      rr.Point2(rj, "to", s.to);
      rr.Number(rj, "width", s.width);
      // Stored even if a field failed, because the error count rejects the whole city at the end;
      // going on lets later entries be checked too.
      c.roads.push_back(s);
    }
  } else {
    r.Error("field \"roads\" must be a list");
  }
  if (j->contains("water") && (*j)["water"].is_array()) {
    int i = 0;
    for (const auto& wj : (*j)["water"]) {
      Reader wr(errors, "city water " + std::to_string(i++));
      WaterArea w;
      wr.Text(wj, "name", w.name, false);
      wr.Point2(wj, "min", w.min);
      wr.Point2(wj, "max", w.max);
      wr.Number(wj, "surfaceY", w.surfaceY, false);
      wr.Number(wj, "depth", w.depth, false);
      c.water.push_back(w);
    }
  }
  if (j->contains("helipads") && (*j)["helipads"].is_array()) {
    int i = 0;
    for (const auto& hj : (*j)["helipads"]) {
      Reader hr(errors, "city helipad " + std::to_string(i++));
      Helipad h;
      hr.Text(hj, "name", h.name, false);
      hr.Point2(hj, "pos", h.pos);
      c.helipads.push_back(h);
    }
  }
  if (j->contains("buildings") && (*j)["buildings"].is_object()) {
    const auto& b = (*j)["buildings"];
    Reader br(errors, "city buildings");
    int seed = 1;
    if (br.Int(b, "seed", seed, false)) c.buildings.seed = static_cast<unsigned>(seed);
    br.Number(b, "minHeight", c.buildings.minHeight, false);
    br.Number(b, "maxHeight", c.buildings.maxHeight, false);
    br.Number(b, "lotSize", c.buildings.lotSize, false);
    br.Number(b, "gap", c.buildings.gap, false);
  }
  if (errors.size() != before) return std::nullopt;
  return c;
}

std::optional<Catalogue> ParseCatalogue(const std::string& text, std::vector<std::string>& errors) {
  auto j = Parse(text, "level data", errors);
  if (!j) return std::nullopt;
  size_t before = errors.size();
  Catalogue cat;
  Reader top(errors, "catalogue");
  if (!j->is_object()) {
    top.Error("the top level must be an object");
    return std::nullopt;
  }
  if (j->contains("families") && (*j)["families"].is_array()) {
    for (const auto& fj : (*j)["families"]) {
      Family f;
      Reader fr(errors, "catalogue family");
      fr.Text(fj, "name", f.name);
      fr.Int(fj, "count", f.count);
      if (f.count < 0) fr.Error("field \"count\" must not be negative");
      cat.families.push_back(f);
    }
  } else {
    top.Error("field \"families\" must be a list");
  }
  if (!j->contains("levels") || !(*j)["levels"].is_array()) {
    top.Error("field \"levels\" must be a list");
    return std::nullopt;
  }
  // Messages number levels by their position in the list, since the level's own index may be
  // missing or wrong. It has to advance for skipped entries as well.
  int pos = 0;
  for (const auto& lj : (*j)["levels"]) {
    LevelRecord L;
    Reader r(errors, "level " + std::to_string(pos));
    if (!lj.is_object()) {
      r.Error("must be an object");
      ++pos;
      continue;
    }
    r.Int(lj, "index", L.index);
    r.Text(lj, "family", L.family);
    std::string kind;
    // Must be read before the route, because the kind decides how many coordinates a route point
    // has. Without a kind the level stays None and its points are read as [x, z].
    if (r.Text(lj, "kind", kind, false)) {
      if (kind == "land") L.kind = LevelKind::Land;
      else if (kind == "cargoHelicopter") L.kind = LevelKind::CargoHelicopter;
      else if (kind == "passengerHelicopter") L.kind = LevelKind::PassengerHelicopter;
      else r.Error("field \"kind\" must be land, cargoHelicopter or passengerHelicopter, not \"" + kind + "\"");
    }
    r.Text(lj, "vehicle", L.vehicle);
    r.Text(lj, "objective", L.objective);
    r.Text(lj, "help", L.help);
    // The contains test has to come first: lj is const, and indexing a const JSON object with a
    // missing key is undefined.
    if (lj.contains("start") && lj["start"].is_object()) {
      Reader sr(errors, "level " + std::to_string(pos) + " start");
      sr.Point3(lj["start"], "pos", L.startPos);
      sr.Number(lj["start"], "yaw", L.startYaw);
    } else {
      r.Error("field \"start\" is missing");
    }
    if (lj.contains("boarding")) {
      Reader br(errors, "level " + std::to_string(pos) + " boarding");
      L.hasBoarding = br.Point2(lj["boarding"], "stop", L.boardingStop) &
                      br.Int(lj["boarding"], "passengers", L.passengers);
    }
    r.ZoneAt(lj, "pickupZone", L.pickupZone);
    // The extra fields are read only once the zone itself is valid, so their errors appear after
    // its centre and size have been put right.
    if (r.ZoneAt(lj, "destination", L.destination)) {
      Reader dr(errors, "level " + std::to_string(pos) + " destination");
      dr.Point2(lj["destination"], "vehiclePos", L.destinationVehiclePos);
      dr.Number(lj["destination"], "yaw", L.destinationYaw);
      dr.Point2(lj["destination"], "exit", L.destinationExit);
    }
    r.ZoneAt(lj, "parking", L.parking);
    if (r.ZoneAt(lj, "switchZone", L.switchZone))
      Reader(errors, "level " + std::to_string(pos) + " switchZone")
          .Text(lj["switchZone"], "vehicle", L.switchVehicle);
    if (lj.contains("water")) L.waterBeside = lj["water"].is_boolean() && lj["water"].get<bool>();
    if (lj.contains("mapPoints") && lj["mapPoints"].is_array()) {
      for (const auto& p : lj["mapPoints"]) {
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
          L.mapPoints.emplace_back(p[0].get<float>(), p[1].get<float>());
        else
          r.Error("a map point must be [x, z]");
      }
    }
    if (lj.contains("route") && lj["route"].is_array()) {
      int k = 0;
      for (const auto& p : lj["route"]) {
        RoutePoint rp;
        bool ok = p.is_array() && p.size() >= 2;
        // Two more entries may follow the coordinates: a dwell time, then "restart". A land point
        // [10, 20, 3, "restart"] has coords = 2, so its first three entries must be numbers and
        // the fourth the word; it becomes x 10, z 20, dwell 3 with restart set. The word cannot
        // stand without a dwell time, as [10, 20, "restart"] fails the number check.
        size_t coords = L.IsHelicopter() ? 3 : 2;
        for (size_t i = 0; ok && i < std::min(p.size(), coords + 1); ++i) ok = p[i].is_number();
        if (!ok || p.size() < coords || p.size() > coords + 2 ||
            (p.size() == coords + 2 && !(p[coords + 1].is_string() && p[coords + 1] == "restart"))) {
          r.Error("route point " + std::to_string(k) + " must be " +
                  (coords == 3 ? "[x, y, z]" : "[x, z]") + " with an optional dwell time and \"restart\"");
        } else {
          if (coords == 3)
            rp.pos = Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
          else
            rp.pos = Vec3(p[0].get<float>(), 0, p[1].get<float>());
          if (p.size() > coords) rp.dwell = p[coords].get<float>();
          rp.restart = p.size() == coords + 2;
          L.route.push_back(rp);
        }
        // Counts rejected points too, so the number in a message matches the position in the JSON
        // list.
        ++k;
      }
    }
    r.Number(lj, "timeLimit", L.timeLimit, false);
    if (lj.contains("timeOfDay")) {
      const auto& t = lj["timeOfDay"];
      // Comparing JSON with a text is simply false for other types, so a number or null here ends
      // in the error below.
      if (t == "dusk")
        L.timeOfDay = TimeOfDay::Dusk;
      else if (t != "day")
        r.Error("field \"timeOfDay\" must be \"day\" or \"dusk\"");
    }
    cat.levels.push_back(L);
    ++pos;
  }
  if (errors.size() != before) return std::nullopt;
  return cat;
}

namespace {
// One cache per resource: the course and the shipped levels are both
// catalogues, and must not share one.
template <class T, class F>
const T& LoadShipped(const char* name, F parse) {
  // Each T has its own map, and the name separates resources of the same type. Map entries do not
  // move when others are added, so references handed out earlier stay valid.
  static std::map<std::string, std::optional<T>> caches;
  std::optional<T>& cached = caches[name];
  if (!cached) {
    std::vector<std::string> errors;
    std::optional<T> v;
    if (auto text = engine::Resources::LoadText(name))
      v = parse(*text, errors);
    else
      errors.push_back(std::string("resource \"") + name + "\" is missing from this build");
    for (auto& e : errors) engine::Log::Error("Level data: " + e);
    // A failed load stores a default T, so callers still get a usable reference, with empty lists,
    // and later calls neither parse nor log again.
    cached = v ? std::move(*v) : T{};
  }
  return *cached;
}
}  // namespace

const Catalogue& ShippedCatalogue() { return LoadShipped<Catalogue>("levels", ParseCatalogue); }
const Catalogue& CourseCatalogue() { return LoadShipped<Catalogue>("course", ParseCatalogue); }
const City& ShippedCity() { return LoadShipped<City>("city", ParseCity); }

}  // namespace content
