/*
 * Runs the level checks on the data files under T3D_LEVELS_DIR and on copies of them that were
 * damaged on purpose. The damaged copies are edited as JSON values and then dumped back to text,
 * so they enter ValidateLevelTexts the same way the shipped files do. The tests read the files
 * from disk for themselves and share nothing but the directory name, so they can run in any order.
 * Several expectations pin the shipped data itself, such as the level count and the dusk levels,
 * and have to be edited along with it.
 */
#include "content/levels/level_validator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

// A file that cannot be opened gives an empty text instead of an error, so a wrong path shows up
// only later, when json::parse or the validator gets that text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::string kDir = T3D_LEVELS_DIR;

TEST(LevelData, ShippedCatalogueIsValid) {
  auto errors = content::ValidateLevelTexts(ReadFile(kDir + "/levels.json"), ReadFile(kDir + "/city.json"));
  // One failure per message and no early stop, so a single run lists every problem in the data.
  for (auto& e : errors) ADD_FAILURE() << e;
  std::vector<std::string> parseErrors;
  auto cat = content::ParseCatalogue(ReadFile(kDir + "/levels.json"), parseErrors);
  // Has to be an ASSERT: the lines below dereference cat.
  ASSERT_TRUE(cat);
  // A new level changes this number and also the "family totals" case below, whose message quotes
  // 17.
  EXPECT_EQ(cat->levels.size(), 17u);
  int cargo = 0, passenger = 0;
  for (auto& L : cat->levels) {
    cargo += L.kind == content::LevelKind::CargoHelicopter;
    passenger += L.kind == content::LevelKind::PassengerHelicopter;
  }
  EXPECT_GE(cargo, 2);
  EXPECT_GE(passenger, 2);
}

// Each case breaks one thing in a copy of the shipped data.
struct Breakage {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything. Both documents
  // come by reference and a case may leave either one alone.
  void (*edit)(nlohmann::json& levels, nlohmann::json& city);
  // Looked for anywhere inside a message, so it may be just the start of one: "route leg 1 is
  // 21474839" fixes only the first digits of the length.
  const char* message;
};

TEST(LevelData, ValidatorRejectsBrokenCopiesNamingLevelAndField) {
  const Breakage cases[] = {
      {"family totals", [](auto& l, auto&) { l["families"][0]["count"] = 6; },
       "family totals add up to 18 but the catalogue holds 17 levels"},
      {"no kind", [](auto& l, auto&) { l["levels"][5].erase("kind"); },
       "level 5 (trailerTruck): the record has no kind"},
      {"route off road", [](auto& l, auto&) { l["levels"][0]["route"][1] = {-60, -40}; },
       "level 0 (bus): route leg 1 leaves the roads"},
      {"leg of 2^31 m", [](auto& l, auto&) { l["levels"][0]["route"][1] = {2147483648.0, -40}; },
       "level 0 (bus): route leg 1 is 21474839"},
      {"leg of 1e30 m", [](auto& l, auto&) { l["levels"][0]["route"][1] = {1e30, 1e30}; },
       "level 0 (bus): route leg 1 is "},
      {"route through water",
       [](auto& l, auto& c) {
         // A road drawn straight across the lake does not make the lake drivable.
         c["roads"].push_back({{"name", "Causeway"}, {"from", {0, 150}}, {"to", {120, 150}}, {"width", 12}});
         // Leg 2 runs from (3, 150) to (60, 150), along the causeway, which covers x from 0 to
         // 120, so the leg is on a road and over the lake at once. Pairs of numbers stay arrays
         // here, while the road's pairs, which start with a string, become an object.
         l["levels"][7]["route"] = {{3, 20}, {3, 150}, {60, 150}};
         // Moves the zone to the new last route point, so that the route still ends where the
         // vehicle parks.
         l["levels"][7]["parking"]["center"] = {60, 150};
       },
       "level 7 (trailerTruck): route leg 2 crosses water"},
      {"missing zone", [](auto& l, auto&) { l["levels"][13].erase("parking"); },
       "level 13 (jeep): the level has no way to end"},
      {"missing map point", [](auto& l, auto&) { l["levels"][2]["mapPoints"] = nlohmann::json::array(); },
       "level 2 (bus): field \"mapPoints\" is empty"},
      {"wrong family", [](auto& l, auto&) { l["levels"][4]["family"] = "jeep"; },
       "position 4 belongs to the bus family"},
      {"pickup off route", [](auto& l, auto&) { l["levels"][2]["pickupZone"]["center"] = {-100, -123}; },
       "level 2 (bus): no route point lies in the pickup zone"},
      {"malformed point", [](auto& l, auto&) { l["levels"][1]["route"][0] = "north"; },
       "level 1: route point 0 must be [x, z]"},
      {"helicopter too high", [](auto& l, auto&) { l["levels"][3]["route"][0][1] = 80; },
       "level 3 (bus): route point 0 flies at 80 m"},
      {"unknown time of day", [](auto& l, auto&) { l["levels"][4]["timeOfDay"] = "night"; },
       "level 4: field \"timeOfDay\" must be \"day\" or \"dusk\""},
      {"time of day not a word", [](auto& l, auto&) { l["levels"][2]["timeOfDay"] = true; },
       "level 2: field \"timeOfDay\" must be \"day\" or \"dusk\""},
      {"moved lake", [](auto&, auto& c) { c["water"][0]["min"] = {300, 300}; c["water"][0]["max"] = {320, 320}; },
       "level 7 (trailerTruck): field \"water\" says the route runs beside water"},
  };
  const auto levels = nlohmann::json::parse(ReadFile(kDir + "/levels.json"));
  const auto city = nlohmann::json::parse(ReadFile(kDir + "/city.json"));
  for (const auto& c : cases) {
    // Fresh copies for each case, or the damage of one would carry over into the next.
    auto l = levels;
    auto ci = city;
    c.edit(l, ci);
    auto errors = content::ValidateLevelTexts(l.dump(), ci.dump());
    bool found = false;
    // One matching message is enough; the same damage may set off other checks too.
    for (auto& e : errors) found |= e.find(c.message) != std::string::npos;
    std::string got;
    for (auto& e : errors) got += "\n  " + e;
    EXPECT_TRUE(found) << c.what << ": no message containing \"" << c.message << "\"; got"
                       << (errors.empty() ? " none" : got);
  }
}

// A few levels are played at dusk, a road level and a helicopter level
// among them; the rest by day, the levels the screenshots and benchmarks
// use included.
TEST(LevelData, SomeLevelsArePlayedAtDusk) {
  std::vector<std::string> errors;
  auto cat = content::ParseCatalogue(ReadFile(kDir + "/levels.json"), errors);
  ASSERT_TRUE(cat);
  std::vector<int> dusk;
  bool road = false, helicopter = false;
  for (const auto& L : cat->levels) {
    if (L.timeOfDay != content::TimeOfDay::Dusk) continue;
    dusk.push_back(L.index);
    road |= L.kind == content::LevelKind::Land;
    helicopter |= L.IsHelicopter();
  }
  // The exact indexes in catalogue order, so switching a level between day and dusk means changing
  // this list.
  EXPECT_EQ(dusk, (std::vector<int>{4, 6, 12, 15}));
  EXPECT_TRUE(road);
  EXPECT_TRUE(helicopter);
  // The course of the scripted runs says nothing: by day.
  auto course = content::ParseCatalogue(ReadFile(kDir + "/course.json"), errors);
  ASSERT_TRUE(course);
  for (const auto& L : course->levels) EXPECT_EQ(L.timeOfDay, content::TimeOfDay::Day) << L.index;
}

// Only the first text is broken; "{}" parses, so the JSON complaint must be about the level data.
TEST(LevelData, MalformedTextIsAClearError) {
  auto errors = content::ValidateLevelTexts("{ not json", "{}");
  ASSERT_FALSE(errors.empty());
  bool json = false;
  for (auto& e : errors) json |= e.find("level data is not valid JSON") != std::string::npos;
  EXPECT_TRUE(json);
}

}  // namespace
