// Composite models: an object tree whose children are generated primitives,
// for vehicles, stops and props made of boxes and cylinders.
//
//   engine::SceneObject& bus = engine::BuildModel(engine, "Bus", {
//       {"Body", engine::MakeBox({2.5f, 2.8f, 11}), engine::Material::Colored({1, 0.8f, 0.1f, 1}), {0, 1.6f, 0}},
//       {"WheelFL", engine::MakeCylinder(0.5f, 0.3f), dark, {-1.2f, 0.5f, 3.5f}, {0, 0, 90}},
//   });
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

struct ModelPart {
  std::string name;
  MeshPtr mesh;
  MaterialPtr material;
  Vec3 position{0, 0, 0};
  Vec3 eulerAngles{0, 0, 0};  // degrees
  Vec3 scale{1, 1, 1};
};

// A root object (under parent, when given) with one child per part.
SceneObject& BuildModel(Engine& engine, const std::string& name, const std::vector<ModelPart>& parts,
                        SceneObject* parent = nullptr);
// Adds one part as a child of parent; returns the child.
SceneObject& AddModelPart(Engine& engine, SceneObject& parent, const ModelPart& part);

}  // namespace engine
