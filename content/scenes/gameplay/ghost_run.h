// The ghost of the best run and the replay a player can send.
//
// GhostRun keeps the vehicle's path of the level being played (ten poses a
// second). When the level is completed faster than ever before (or for the
// first time) it stores that path, the time and the run's recording in the
// data directory (ghosts/level-N.json, ghosts/level-N.t3drun); when the level
// is played again, a translucent copy of the vehicle follows the best path
// beside the player, unless the player switched the ghost off ("GhostOff" in
// the preference store). Beating a best time shows "新纪录 New best" on the
// complete screen.
//
// ReplaySaver is the pause panel's "保存回放 Save replay": the last ten
// minutes of the run go to replays/ in the data directory, and the panel
// says where.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class UiText;
class UiToggle;
}  // namespace engine

namespace content {

class GameplayHud;

class GhostRun : public engine::Component {
 public:
  static constexpr const char* kGhostOffKey = "GhostOff";
  static constexpr float kSampleSeconds = 0.1f;  // game seconds between poses
  static constexpr float kGhostAlpha = 0.35f;

  engine::Ref<GameplayHud> hud;
  engine::Ref<engine::SceneObject> completeScreen;
  engine::Ref<engine::SceneObject> newBest;  // "新纪录 New best"
  engine::Ref<engine::UiToggle> ghostToggle;
  engine::Ref<engine::UiText> ghostLabel;  // says whether the ghost is on

  struct Pose {
    float t;
    engine::Vec3 position;
    engine::Quat rotation;
  };
  struct Best {
    float seconds = 0;
    std::string vehicle;
    std::vector<Pose> poses;
  };
  static std::string GhostPath(int level);
  static bool Load(int level, Best& out);
  static bool Save(int level, const Best& best);
  bool GhostShown() const { return ghost_.Get() != nullptr; }

  void OnFirstFrame() override;
  void OnLateFrame() override;
  // The ghost toggle's value changed (a person's input).
  void GhostToggled();
  const engine::Operations* GetOperations() const override;

 private:
  void ShowSwitch(bool on);
  void SpawnGhost(engine::SceneObject& vehicle);
  void MoveGhost(float t);
  void Finished(float seconds);

  int level_ = -1;
  bool hasBest_ = false;
  bool done_ = false;
  Best best_;
  Best run_;
  float nextSample_ = 0;
  engine::Ref<engine::SceneObject> ghost_;
};

class ReplaySaver : public engine::Component {
 public:
  static constexpr double kSeconds = 600;  // the last ten minutes
  engine::Ref<engine::UiText> where;
  void SaveReplay();
  const engine::Operations* GetOperations() const override;
};

}  // namespace content
