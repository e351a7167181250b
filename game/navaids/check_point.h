// CheckPoint: a level-authoring aid. GenerateCheckPoints derives one
// checkpoint object per road piece: for every direct child whose name
// contains "Road", the centre of the rendered mesh of its first direct child
// named like "Surface" becomes a new "CheckPoint" under checkPointRoot.
// GetNearestCheckPoint looks up the closest entry of CheckPoints.
//
// No step of the running game calls either; level authors run the
// generation with `level_validator --checkpoints SCENE`, which prints the
// positions to copy into the level data.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class CheckPoint : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> checkPointRoot;
  // Searched by GetNearestCheckPoint; generation does not add to it.
  std::vector<engine::Ref<engine::SceneObject>> CheckPoints;

  // The last CheckPoint created.
  static inline engine::Ref<CheckPoint> Instance;

  void OnCreated() override;

  // Returns the objects it made, in road order.
  std::vector<engine::SceneObject*> GenerateCheckPoints();
  // The closest entry (3D distance), the earlier one on ties; null when empty.
  engine::SceneObject* GetNearestCheckPoint(const engine::Vec3& point) const;
};

// Runs GenerateCheckPoints on every CheckPoint of the loaded scene, those of
// inactive levels included (the level tools' entry point).
std::vector<engine::SceneObject*> GenerateSceneCheckPoints(engine::Engine& engine);
