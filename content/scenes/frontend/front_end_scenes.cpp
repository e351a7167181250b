#include "content/scenes/frontend/front_end_scenes.h"

#include "frontend/menu/main_menu.h"
#include "frontend/menu/main_menu_extras.h"
#include "frontend/sceneflow/flow_scenes.h"

void RegisterFrontEndScenes(engine::SceneRegistry& registry) {
  registry.Register(kMainMenuSceneName, BuildMainMenuScene);
  registry.Register(kLevelSelectionSceneName, BuildLevelSelectionScene);
  registry.Register("Store", BuildStoreScene);
  registry.Register("ProductPurchase", BuildProductPurchaseScene);
  registry.Register(kAdsTestSceneName, BuildAdsTestScene);
  registry.Register(kPelSdkTestSceneName, BuildPelSdkTestScene);
}
