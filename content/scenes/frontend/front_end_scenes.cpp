/*
 * Fills the scene registry with the front-end builders, so that a scene can be loaded by name. The
 * menu scenes go through WithMusic, while the two test scenes are registered bare and so do not
 * ask for menu music.
 */
#include "content/scenes/frontend/front_end_scenes.h"

#include "frontend/menu/main_menu.h"
#include "frontend/menu/main_menu_extras.h"
#include "frontend/menu/menu_music.h"
#include "flow/sceneflow/flow_scenes.h"

namespace {
// A menu scene: its builder, then the music (kept playing from the last menu).
engine::SceneBuilder WithMusic(void (*build)(engine::Engine&)) {
  // The function pointer is captured by value because the lambda lives on in the registry after
  // WithMusic has returned.
  return [build](engine::Engine& e) {
    build(e);
    MenuMusic::Ensure(e);
  };
}
}  // namespace

void RegisterFrontEndScenes(engine::SceneRegistry& registry) {
  registry.Register(kMainMenuSceneName, WithMusic(BuildMainMenuScene));
  registry.Register(kLevelSelectionSceneName, WithMusic(BuildLevelSelectionScene));
  registry.Register("Store", WithMusic(BuildStoreScene));
  registry.Register("ProductPurchase", WithMusic(BuildProductPurchaseScene));
  registry.Register(kAdsTestSceneName, BuildAdsTestScene);
  registry.Register(kPelSdkTestSceneName, BuildPelSdkTestScene);
}
