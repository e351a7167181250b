// Until the gameplay content ships its driver, autoplay says so and fails.
#include <cstdio>

#include "app/autoplay_hook.h"
#include "engine/platform/prefs.h"

namespace app {

namespace {
int gLevel = -1;
}

void SetRequestedLevel(int level) {
  gLevel = level;
  // A direct start reads the level the way the game does.
  engine::Prefs::SetInt("SelectedLevel", level);
}
int RequestedLevel() { return gLevel; }

int RunAutoplay(engine::Engine&, int) {
  std::fprintf(stderr, "autoplay: this build has no gameplay levels yet\n");
  return 2;
}

}  // namespace app
