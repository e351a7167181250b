#include "content/register.h"

#include "content/embedded_resources.h"
#include "content/scenes/demo_scene.h"

namespace content {

void RegisterEmbeddedLevels();
void RegisterCityPreviewScene(engine::SceneRegistry& registry);

void RegisterAll(engine::Engine& engine) {
  RegisterEmbeddedResources();
  RegisterEmbeddedLevels();
  auto& scenes = engine.Scenes();
  RegisterDemoScenes(scenes);
  RegisterCityPreviewScene(scenes);
  scenes.SetBuildOrder({"DemoStart", "DemoNext"});
}

}  // namespace content
