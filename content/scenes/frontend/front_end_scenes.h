// The front-end scenes: "MainMenu", "LevelSelection", "Store",
// "ProductPurchase", "AdsTestScene" and the channel bridge's demonstration
// screens "PelSDKTestScene" (reached from the ads test page).
//
//   RegisterGameplayFlowScenes(scenes);   // loading scene, gate, splash, aliases
//   RegisterFrontEndScenes(scenes);
//
// The main menu holds the ad manager and the rating scheduler; later
// copies of either remove themselves, so every scene may carry them.
#pragma once

#include <string>

#include "engine/core/engine.h"

void RegisterFrontEndScenes(engine::SceneRegistry& registry);

// The builders, for tests and tools that want one scene alone.
void BuildMainMenuScene(engine::Engine& engine);
void BuildLevelSelectionScene(engine::Engine& engine);
void BuildStoreScene(engine::Engine& engine);
void BuildProductPurchaseScene(engine::Engine& engine);
void BuildAdsTestScene(engine::Engine& engine);
void BuildPelSdkTestScene(engine::Engine& engine);

inline constexpr const char* kPelSdkTestSceneName = "PelSDKTestScene";

// The level selection's family sizes: bus, trailer truck, cargo truck, jeep.
inline constexpr int kSelectionFamilySizes[4] = {5, 4, 4, 4};

// A developer run (transport3d --dev) shows the developer hooks of the
// menus, such as the ads test page; players never see them.
void SetDeveloperRun(bool on);
bool DeveloperRun();
// "巴士 Bus 3" for global level 2: the family and the number its button shows.
std::string LevelDisplayName(int globalLevel);
