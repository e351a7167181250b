// level_validator [LEVELS.json CITY.json]
// level_validator --checkpoints SCENE
// level_validator --walks
//
// Checks the level catalogue against the city: family totals, kinds, routes
// on the roads and clear of water, zones and map points. Without arguments
// it checks the data compiled into this build. Exit status 0 when the data
// is sound, 1 with one line per problem otherwise, 2 on unreadable files.
//
// --checkpoints loads the named scene headless and runs the checkpoint
// generation of its CheckPoint components (inactive levels included),
// printing "<parent> x y z" per generated checkpoint. Exit status 2 when the
// scene is unknown.
//
// --walks builds the gameplay scene for every level that boards passengers
// and checks on the baked navmesh that each passenger reaches its seat at
// the stop and each seat its exit point at the destination.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "content/levels/level_validator.h"
#include "content/levels/walk_check.h"
#include "content/register.h"
#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "game/navaids/check_point.h"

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

int GenerateCheckPoints(const std::string& scene) {
  // Loading a scene wakes its components; none of it may touch the
  // author's stored progress.
  engine::Prefs::Use(engine::PrefStore::OpenMemory());
  engine::Engine engine;
  engine.SetHeadless(true);
  content::RegisterAll(engine);
  if (!engine.Scenes().Resolve(scene)) {
    std::fprintf(stderr, "level_validator: unknown scene %s\n", scene.c_str());
    return 2;
  }
  engine.LoadSceneNow(scene);
  for (engine::SceneObject* cp : GenerateSceneCheckPoints(engine)) {
    const engine::Vec3 p = cp->GetTransform().Position();
    std::printf("%s %g %g %g\n", cp->Parent() ? cp->Parent()->Name().c_str() : "-", p.x, p.y, p.z);
  }
  return 0;
}
int CheckWalks() {
  engine::Prefs::Use(engine::PrefStore::OpenMemory());
  engine::Engine engine;
  engine.SetHeadless(true);
  content::RegisterAll(engine);
  auto errors = content::CheckPassengerWalks(engine);
  for (const auto& e : errors) std::printf("%s\n", e.c_str());
  if (errors.empty()) std::printf("every passenger can walk to its seat and out again\n");
  return errors.empty() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::string levels, city;
  if (argc == 3 && std::string(argv[1]) == "--checkpoints") return GenerateCheckPoints(argv[2]);
  if (argc == 2 && std::string(argv[1]) == "--walks") return CheckWalks();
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
    std::fprintf(stderr,
                 "usage: level_validator [LEVELS.json CITY.json]\n"
                 "       level_validator --checkpoints SCENE\n"
                 "       level_validator --walks\n");
    return 2;
  }
  auto errors = content::ValidateLevelTexts(levels, city);
  for (const auto& e : errors) std::printf("%s\n", e.c_str());
  if (errors.empty()) std::printf("level data is sound\n");
  return errors.empty() ? 0 : 1;
}
