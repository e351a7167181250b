// TaskSelection: the task picker. Task n is open while n <= "lockFrom";
// an open task shows its star group with the first "Star<n>" stars yellow.
// Picking an open task starts the loading spinner, which moves on to the
// level selection a second later. Neither "lockFrom" nor the star keys
// have a writer in the game: they are provisioned data.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_types.h"

// 235/255 and 4/255 in 8-bit terms.
inline constexpr engine::Color kStarYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

class TaskSelection : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> BlackOut;
  static inline int BIKEIndex = 0;       // not used
  engine::Ref<engine::UiText> TotalCoins;  // not used
  int totalCoinsCount = 0;               // not used
  // One per task; child 1 of each is its lock overlay.
  std::vector<engine::Ref<engine::SceneObject>> Tasks;
  int lockFrom = 0;
  engine::Ref<engine::SceneObject> LoadingSpin;
  // One per task; the children are the star images.
  std::vector<engine::Ref<engine::SceneObject>> LevelStars;
  engine::Ref<engine::SceneObject> GameSounds;

  void OnFirstFrame() override;

  void SelectLevelNum(int LNum);
  void SelectBus(engine::SceneObject* bus);
  void Close();

  const engine::Operations* GetOperations() const override;

 private:
  void ClickSound();
};
