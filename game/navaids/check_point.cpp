/*
 * Turns road meshes into checkpoint objects and finds the listed checkpoint closest to a point.
 * Generation goes from the road children to their surface child and on to the bounds of its mesh,
 * and hands the new objects back to the caller. The search reads a separate list, so new objects
 * are not found until someone adds them to it.
 */
#include "game/navaids/check_point.h"

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/mesh_renderer.h"

namespace {

// A case-sensitive match anywhere in the name: "Old Road" has "Road", "Pavement" does not.
bool NameHas(const engine::SceneObject& o, const char* part) {
  return o.Name().find(part) != std::string::npos;
}

engine::SceneObject* FirstChildNamedLike(const engine::SceneObject& o, const char* part) {
  for (int i = 0; i < o.ChildCount(); ++i)
    if (NameHas(*o.Child(i), part)) return o.Child(i);
  return nullptr;
}

std::string VecText(const engine::Vec3& v) {
  return "(" + engine::ToText(v.x) + ", " + engine::ToText(v.y) + ", " + engine::ToText(v.z) + ")";
}

}  // namespace

void CheckPoint::OnCreated() {
  Instance = this;
}

std::vector<engine::SceneObject*> CheckPoint::GenerateCheckPoints() {
  // The roads are collected before anything is created, because checkPointRoot may be this same
  // object and would then gain children during the walk.
  std::vector<engine::SceneObject*> roads;
  for (int i = 0; i < Object().ChildCount(); ++i)
    if (NameHas(*Object().Child(i), "Road")) roads.push_back(Object().Child(i));

  std::vector<engine::SceneObject*> made;
  for (engine::SceneObject* road : roads) {
    engine::SceneObject* surface = FirstChildNamedLike(*road, "Surface");
    auto* mesh = surface ? surface->Get<engine::MeshRenderer>() : nullptr;
    // Just the first matching surface is tried: if it has no mesh renderer the road gives no
    // checkpoint, whatever its later children hold.
    if (!mesh) continue;
    const engine::Bounds b = mesh->WorldBounds();
    engine::Log::Info("centre " + VecText(b.Center()) + " min " + VecText(b.min) + " max " +
                      VecText(b.max));
    engine::SceneObject& cp = GetEngine().CreateObject("CheckPoint", checkPointRoot.Get());
    // The middle of the box in world space: min (-4, -0.1, 90) and max (4, 0.1, 110) give (0, 0,
    // 100).
    cp.GetTransform().SetPosition((b.min + b.max) * 0.5f);
    made.push_back(&cp);
  }
  return made;
}

engine::SceneObject* CheckPoint::GetNearestCheckPoint(const engine::Vec3& point) const {
  engine::SceneObject* best = nullptr;
  // Starting at infinity lets the first usable entry win. A list with nothing but empty entries
  // returns null, as an empty list does.
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& c : CheckPoints) {
    if (!c) continue;
    const float d = engine::Distance(c->GetTransform().Position(), point);
    if (d < bestDistance) {
      best = c.Get();
      bestDistance = d;
    }
  }
  return best;
}

std::vector<engine::SceneObject*> GenerateSceneCheckPoints(engine::Engine& engine) {
  std::vector<engine::SceneObject*> made;
  for (CheckPoint* c : engine.FindAllIncludingInactive<CheckPoint>())
    for (engine::SceneObject* o : c->GenerateCheckPoints()) made.push_back(o);
  return made;
}
