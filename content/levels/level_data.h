// The level catalogue and the city it is played in, as data.
//
// Both are JSON (content/levels/*.json, embedded into the binary). Parsing
// never throws: every problem comes back as a message naming the level and
// the field, and the validator adds the checks that need the whole picture
// (roads, water, zones).
//
// Shipped data: content/levels/data/levels.json and city.json, embedded as
// the resources "levels" and "city".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace content {

struct RoadSegment {
  std::string name;
  engine::Vec2 from{0}, to{0};  // (x, z)
  float width = 12;
};

struct WaterArea {
  std::string name;
  engine::Vec2 min{0}, max{0};
  float surfaceY = -1;
  float depth = 5;
};

struct Helipad {
  std::string name;
  engine::Vec2 pos{0};
};

struct BuildingRules {
  unsigned seed = 1;
  float minHeight = 6, maxHeight = 24, lotSize = 26, gap = 6;
};

struct City {
  float size = 500;
  float pavementWidth = 3;
  std::vector<RoadSegment> roads;
  std::vector<WaterArea> water;
  std::vector<Helipad> helipads;
  BuildingRules buildings;

  // On the carriageway of some road (pavements excluded).
  bool OnRoad(engine::Vec2 p, float margin = 0) const;
  // On a carriageway or a pavement.
  bool OnRoadOrPavement(engine::Vec2 p) const;
  bool InWater(engine::Vec2 p, float margin = 0) const;
  float DistanceToWater(engine::Vec2 p) const;
};

struct Zone {
  bool present = false;
  engine::Vec2 center{0};
  engine::Vec2 size{0};  // world-axis extents (x, z)
  bool Contains(engine::Vec2 p, float margin = 0) const;
};

struct RoutePoint {
  engine::Vec3 pos{0};  // land routes use y = 0
  float dwell = 0;      // seconds to stay here (inside a zone)
  bool restart = false;  // the vehicle was switched: carry on from the start pose
};

enum class LevelKind { None, Land, CargoHelicopter, PassengerHelicopter };
std::string_view EnumName(LevelKind k);

// When a level is played: by day, or at dusk with a low sun and the lamps lit.
enum class TimeOfDay { Day, Dusk };

struct LevelRecord {
  int index = -1;
  std::string family;
  LevelKind kind = LevelKind::None;
  std::string vehicle;
  std::string objective;
  std::string help;
  engine::Vec3 startPos{0};
  float startYaw = 0;
  bool hasBoarding = false;
  engine::Vec2 boardingStop{0};
  int passengers = 0;
  Zone pickupZone;
  Zone destination;
  engine::Vec2 destinationVehiclePos{0};
  float destinationYaw = 0;
  engine::Vec2 destinationExit{0};
  Zone parking;
  Zone switchZone;
  std::string switchVehicle;
  bool waterBeside = false;
  std::vector<engine::Vec2> mapPoints;
  std::vector<RoutePoint> route;
  float timeLimit = 180;
  TimeOfDay timeOfDay = TimeOfDay::Day;  // "timeOfDay": "day" (absent) or "dusk"

  bool IsHelicopter() const {
    return kind == LevelKind::CargoHelicopter || kind == LevelKind::PassengerHelicopter;
  }
};

struct Family {
  std::string name;
  int count = 0;
};

struct Catalogue {
  std::vector<Family> families;
  std::vector<LevelRecord> levels;
  // Family of a global index, by position alone.
  std::string FamilyOf(int index) const;
};

std::optional<City> ParseCity(const std::string& json, std::vector<std::string>& errors);
std::optional<Catalogue> ParseCatalogue(const std::string& json, std::vector<std::string>& errors);

// The catalogue and city shipped with the game; errors go to the engine log.
const Catalogue& ShippedCatalogue();
// The two-level course used by scripted runs (resource "course").
const Catalogue& CourseCatalogue();
const City& ShippedCity();

}  // namespace content
