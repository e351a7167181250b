// The scenes of the flow between screens, and the scene-name aliases.
//
//   RegisterGameplayFlowScenes(engine.Scenes());
//   ... register the real screens ...
//   RegisterPlaceholderLevelSelectionScene(engine.Scenes());  // fills the gap, if any
//
// Registers "QARNInGameLoading" (spinner and progress bar), the privacy
// gate "PrivacyPolicy" and the splash "Splash", and the aliases "GamePlay"
// -> "Gameplay" and "Selection" -> "LevelSelection". The build order (which
// scene follows the gate) is the caller's.
#pragma once

#include "engine/core/engine.h"

inline constexpr const char* kPrivacyPolicySceneName = "PrivacyPolicy";
inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr const char* kGameplaySceneName = "Gameplay";
inline constexpr const char* kLevelSelectionSceneName = "LevelSelection";

void RegisterGameplayFlowScenes(engine::SceneRegistry& registry);

// A bare level selection ("LevelSelection"): one button that plays level 0
// through the loading scene, and the selection back key. Registered only
// when no scene of that name is, so the real screen always wins.
void RegisterPlaceholderLevelSelectionScene(engine::SceneRegistry& registry);

// The scene builders, for tests and tools that want one scene alone.
void BuildLoadingScene(engine::Engine& engine);
void BuildPrivacyPolicyScene(engine::Engine& engine);
void BuildSplashScene(engine::Engine& engine);
void BuildPlaceholderLevelSelectionScene(engine::Engine& engine);
