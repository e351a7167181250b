#include "content/register.h"

#include "content/scenes/demo_scene.h"

namespace content {

void RegisterAll(engine::Engine& engine) {
  auto& scenes = engine.Scenes();
  RegisterDemoScenes(scenes);
  scenes.SetBuildOrder({"DemoStart", "DemoNext"});
}

}  // namespace content
