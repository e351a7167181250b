// level_validator [LEVELS.json CITY.json]
//
// Checks the level catalogue against the city: family totals, kinds, routes
// on the roads and clear of water, zones and map points. Without arguments
// it checks the data compiled into this build. Exit status 0 when the data
// is sound, 1 with one line per problem otherwise, 2 on unreadable files.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/levels/level_validator.h"
#include "engine/platform/resources.h"

namespace content {
void RegisterEmbeddedLevels();
}

namespace {
bool Read(const char* path, std::string& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::string levels, city;
  if (argc == 3) {
    if (!Read(argv[1], levels) || !Read(argv[2], city)) {
      std::fprintf(stderr, "level_validator: cannot read %s or %s\n", argv[1], argv[2]);
      return 2;
    }
  } else if (argc == 1) {
    content::RegisterEmbeddedLevels();
    levels = engine::Resources::LoadText("levels").value_or("");
    city = engine::Resources::LoadText("city").value_or("");
  } else {
    std::fprintf(stderr, "usage: level_validator [LEVELS.json CITY.json]\n");
    return 2;
  }
  auto errors = content::ValidateLevelTexts(levels, city);
  for (const auto& e : errors) std::printf("%s\n", e.c_str());
  if (errors.empty()) std::printf("level data is sound\n");
  return errors.empty() ? 0 : 1;
}
