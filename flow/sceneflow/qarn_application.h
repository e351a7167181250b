// QARNApplication: the common way to change scene.
//
//   QARNApplication::LoadLevel("Store");   // via the loading scene
//
// LoadLevel records the destination under "QARNSceneToLoadName" and opens
// the loading scene "QARNInGameLoading", which reads it back and moves on.
// An unknown destination is reported by the engine's scene loader, from
// the loading scene.
#pragma once

#include <string>

inline constexpr const char* kLoadingSceneName = "QARNInGameLoading";

class QARNApplication {
 public:
  // How many times the main menu was shown in this run; never stored.
  static inline int MainMenuDisplayCount = 0;

  static void LoadLevel(const std::string& name);
};
