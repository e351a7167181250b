/*
 * Hands the game's resources, levels, goods and scenes over in a single call, then sets the order
 * of the main scenes by name.
 */
#include "content/register.h"

#include "content/embedded_resources.h"
#include "content/scenes/demo_scene.h"
#include "content/scenes/frontend/front_end_scenes.h"
#include "content/scenes/gameplay/gameplay_scene.h"
#include "content/scenes/store_goods.h"
#include "flow/sceneflow/flow_scenes.h"

namespace content {

// Declared by hand, so both signatures must match their definitions or linking fails.
void RegisterEmbeddedLevels();
void RegisterCityPreviewScene(engine::SceneRegistry& registry);

void RegisterAll(engine::Engine& engine) {
  RegisterEmbeddedResources();
  RegisterEmbeddedLevels();
  InstallGoods();
  auto& scenes = engine.Scenes();
  RegisterDemoScenes(scenes);
  RegisterCityPreviewScene(scenes);
  RegisterGameplayFlowScenes(scenes);
  RegisterGameplayScene(scenes);
  RegisterFrontEndScenes(scenes);
  // "MainMenu" is a plain literal, so the compiler won't notice if that scene is renamed.
  scenes.SetBuildOrder({kPrivacyPolicySceneName, kSplashSceneName, "MainMenu", kLevelSelectionSceneName,
                        kGameplaySceneName});
}

}  // namespace content
