/*
 * Checks a parsed catalogue against the city and collects every problem as text instead of
 * stopping at the first. Family totals are compared first, then each level on its own: plain
 * fields, the ends of the route, the zones it must visit, and last the checks that depend on the
 * kind of vehicle. Land routes are walked in small steps over roads and water, while helicopter
 * routes are only tested for height. Nothing is changed, so an empty result is the sole sign of
 * success. The text entry point parses both files and hands them to the same checks.
 */
#include "content/levels/level_validator.h"

#include <cmath>
#include <set>

#include "engine/core/text.h"

namespace content {

using engine::Vec2;

namespace {

// The y of a Vec2 is the world z here, so messages read as (x, z), the order used in the JSON.
std::string At(Vec2 p) {
  return "(" + engine::ToText(p.x) + ", " + engine::ToText(p.y) + ")";
}

Vec2 Ground(const engine::Vec3& v) { return Vec2(v.x, v.z); }

// Largest distance in metres between two samples on a route leg. A larger step could jump over a
// narrow strip of water or a gap between roads.
constexpr float kSampleStep = 1.0f;
constexpr float kVehicleHalfWidth = 1.2f;  // a road vehicle must fit on the carriageway
constexpr float kWaterNearby = 20.0f;
// No road of the city runs this far in one straight line; a longer leg is a
// typo, and sampling it metre by metre would not end in reasonable time.
constexpr double kLongestLeg = 100000.0;

}  // namespace

std::vector<std::string> ValidateCatalogue(const Catalogue& cat, const City& city) {
  std::vector<std::string> out;
  auto err = [&](const LevelRecord& L, const std::string& what) {
    out.push_back("level " + std::to_string(L.index) + " (" + L.family + "): " + what);
  };

  // A family listed twice still adds its count to the total, so one duplicate can produce both
  // messages.
  int total = 0;
  std::set<std::string> names;
  for (const auto& f : cat.families) {
    total += f.count;
    if (!names.insert(f.name).second) out.push_back("family \"" + f.name + "\" is listed twice");
  }
  if (total != static_cast<int>(cat.levels.size()))
    out.push_back("family totals add up to " + std::to_string(total) + " but the catalogue holds " +
                  std::to_string(cat.levels.size()) + " levels");

  for (size_t i = 0; i < cat.levels.size(); ++i) {
    const LevelRecord& L = cat.levels[i];
    // The message prefix uses the level's own index, which may be the wrong one, so the text also
    // gives the position in the list.
    if (L.index != static_cast<int>(i))
      err(L, "field \"index\" is " + std::to_string(L.index) + " but the record stands at position " +
                 std::to_string(i));
    std::string fam = cat.FamilyOf(static_cast<int>(i));
    // An empty name means no family covers this position; the mismatch is then left to the totals
    // check above.
    if (!fam.empty() && fam != L.family)
      err(L, "field \"family\" says \"" + L.family + "\" but position " + std::to_string(i) +
                 " belongs to the " + fam + " family");
    if (L.kind == LevelKind::None) err(L, "the record has no kind (field \"kind\")");
    if (L.objective.empty()) err(L, "field \"objective\" is empty");
    if (L.help.empty()) err(L, "field \"help\" is empty");
    if (L.mapPoints.empty()) err(L, "field \"mapPoints\" is empty: the minimap needs a target");
    if (!L.destination.present && !L.parking.present)
      err(L, "the level has no way to end: it needs a \"destination\" or a \"parking\" zone");
    if (L.hasBoarding && !L.destination.present)
      err(L, "field \"boarding\" needs a \"destination\" zone to walk the passengers out");
    if (L.hasBoarding && L.passengers <= 0) err(L, "field \"boarding\" needs at least one passenger");
    if (L.switchZone.present && L.switchVehicle.empty())
      err(L, "field \"switchZone\" names no vehicle");
    // The checks below read the first and last route points, so a route that is too short must
    // skip the rest of this level.
    if (L.route.size() < 2) {
      err(L, "field \"route\" needs at least two points");
      continue;
    }
    Vec2 start = Ground(L.startPos);
    // Only the ground distance counts, and up to 3 m between the start pose and the first point is
    // accepted.
    if (glm::length(Ground(L.route.front().pos) - start) > 3.0f)
      err(L, "route point 0 " + At(Ground(L.route.front().pos)) + " is not at the start pose " + At(start));
    // The last point must end the level inside its final zone.
    Vec2 last = Ground(L.route.back().pos);
    // The destination wins when a level has both zones. With neither, this is the absent parking
    // zone, and the test on present avoids a second message.
    const Zone& final = L.destination.present ? L.destination : L.parking;
    if (final.present && !final.Contains(last))
      err(L, "the route ends at " + At(last) + ", outside its " +
                 std::string(L.destination.present ? "destination" : "parking") + " zone");
    // Only the route points themselves count. A leg that passes through a zone without a point in
    // it is still reported.
    auto visited = [&](const Zone& z) {
      for (const auto& p : L.route)
        if (z.Contains(Ground(p.pos))) return true;
      return false;
    };
    if (L.pickupZone.present && !visited(L.pickupZone)) err(L, "no route point lies in the pickup zone");
    if (L.switchZone.present && !visited(L.switchZone)) err(L, "no route point lies in the switch zone");

    if (L.kind == LevelKind::Land) {
      // Leg k runs from the point before it to point k, so leg 0 joins the start pose to the first
      // point.
      Vec2 prev = start;
      for (size_t k = 0; k < L.route.size(); ++k) {
        const RoutePoint& rp = L.route[k];
        Vec2 p = Ground(rp.pos);
        // No leg is driven to a restart point, because the vehicle was switched; the next leg is
        // measured from here.
        if (rp.restart) {
          prev = p;
          continue;
        }
        Vec2 d = p - prev;
        // Worked out in double because squaring a coordinate such as 1e30 overflows a float.
        const double length = std::hypot(static_cast<double>(d.x), static_cast<double>(d.y));
        // This must come before the cast to int below, which is undefined for a value out of
        // range. The finite test also catches NaN, which compares false with any limit.
        if (!std::isfinite(length) || length > kLongestLeg) {
          err(L, "route leg " + std::to_string(k) + " is " + engine::ToText(std::round(length)) +
                     " m long: no road runs further than " + engine::ToText(kLongestLeg) + " m");
          prev = p;
          continue;
        }
        // A leg of 2.5 m gives 3 steps and 4 samples, both ends included. The minimum of 1 keeps a
        // leg of zero length from dividing by zero.
        int steps = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
        for (int s = 0; s <= steps; ++s) {
          Vec2 q = prev + d * (static_cast<float>(s) / steps);
          // Water is tested before roads, so a road drawn across a lake does not hide the lake.
          // The break leaves one message per leg.
          if (city.InWater(q, kVehicleHalfWidth)) {
            err(L, "route leg " + std::to_string(k) + " crosses water at " + At(q));
            break;
          }
          if (!city.OnRoad(q, kVehicleHalfWidth)) {
            err(L, "route leg " + std::to_string(k) + " leaves the roads at " + At(q));
            break;
          }
        }
        prev = p;
      }
      // Only the centre of each zone is tested, so its edges may reach beyond the road.
      for (const Zone* z : {&L.pickupZone, &L.destination, &L.parking, &L.switchZone})
        if (z->present && !city.OnRoad(z->center))
          err(L, "a zone centred at " + At(z->center) + " is not on a road");
      if (L.hasBoarding && !city.OnRoadOrPavement(L.boardingStop))
        err(L, "the boarding stop " + At(L.boardingStop) + " is neither on a road nor on a pavement");
      if (L.destination.present && !city.OnRoadOrPavement(L.destinationExit))
        err(L, "the destination exit " + At(L.destinationExit) + " is off the pavement");
    } else if (L.IsHelicopter()) {
      for (size_t k = 0; k < L.route.size(); ++k)
        if (L.route[k].pos.y < 0 || L.route[k].pos.y > 32)
          err(L, "route point " + std::to_string(k) + " flies at " + engine::ToText(L.route[k].pos.y) +
                     " m: a helicopter can only hover up to about 32 m");
    }
    if (L.waterBeside) {
      // Starts far above any real distance, so the first sample replaces it.
      float nearest = 1e9f;
      for (const auto& p : L.route) nearest = std::min(nearest, city.DistanceToWater(Ground(p.pos)));
      // Intermediate points along the legs count too.
      for (size_t k = 1; k < L.route.size(); ++k) {
        Vec2 a = Ground(L.route[k - 1].pos), b = Ground(L.route[k].pos);
        // Each leg is cut into 50 equal parts whatever its length, so a 500 m leg is sampled every
        // 10 m.
        for (int s = 0; s <= 50; ++s) nearest = std::min(nearest, city.DistanceToWater(a + (b - a) * (s / 50.0f)));
      }
      if (nearest > kWaterNearby)
        err(L, "field \"water\" says the route runs beside water, but the nearest water is " +
                   engine::ToText(std::round(nearest)) + " m away");
    }
  }
  // Index 6 exists only from seven levels upwards.
  if (cat.levels.size() <= 6) out.push_back("the catalogue has no level with global index 6");
  return out;
}

std::vector<std::string> ValidateLevelTexts(const std::string& levelsJson, const std::string& cityJson) {
  std::vector<std::string> errors;
  // Both texts are parsed before either result is tested, so one run can report errors from both
  // files.
  auto city = ParseCity(cityJson, errors);
  auto cat = ParseCatalogue(levelsJson, errors);
  if (!city || !cat) return errors;
  return ValidateCatalogue(*cat, *city);
}

}  // namespace content
