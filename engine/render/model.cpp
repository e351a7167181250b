/*
 * Turns a list of parts into an object tree: BuildModel creates the root, then AddModelPart gives
 * each part a child object with a pose relative to its parent and a mesh renderer.
 */
#include "engine/render/model.h"

#include "engine/render/mesh_renderer.h"

namespace engine {

SceneObject& AddModelPart(Engine& engine, SceneObject& parent, const ModelPart& part) {
  SceneObject& o = engine.CreateObject(part.name, &parent);
  // Cameras cull by layer, so parts must match their parent's.
  o.SetLayer(parent.Layer());
  Transform& t = o.GetTransform();
  t.SetLocalPosition(part.position);
  t.SetLocalEulerAngles(part.eulerAngles);
  t.SetLocalScale(part.scale);
  o.Add<MeshRenderer>(part.mesh, part.material);
  return o;
}

SceneObject& BuildModel(Engine& engine, const std::string& name, const std::vector<ModelPart>& parts,
                        SceneObject* parent) {
  SceneObject& root = engine.CreateObject(name, parent);
  for (const ModelPart& p : parts) AddModelPart(engine, root, p);
  return root;
}

}  // namespace engine
