// Scenes: the registry of builders and aliases, and loading (the swap at the
// end of a frame, stage 9).
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Registering a name a second time replaces its earlier builder.
void SceneRegistry::Register(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}
// The target is not checked here but when the name is resolved, so an alias may be added before
// its scene.
void SceneRegistry::Alias(const std::string& alias, const std::string& target) {
  aliases_[alias] = target;
}
void SceneRegistry::SetBuildOrder(std::vector<std::string> names) { buildOrder_ = std::move(names); }

// A registered scene wins over an alias of the same name. Aliases are followed one step only: with
// "a" to "b" and "b" to "c", "a" gives nothing unless "b" itself has a builder.
std::optional<std::string> SceneRegistry::Resolve(const std::string& name) const {
  if (builders_.count(name)) return name;
  auto a = aliases_.find(name);
  if (a != aliases_.end() && builders_.count(a->second)) return a->second;
  return std::nullopt;
}

const SceneBuilder* SceneRegistry::Builder(const std::string& canonical) const {
  auto it = builders_.find(canonical);
  return it == builders_.end() ? nullptr : &it->second;
}

// Entries of the build order may be aliases, so each is resolved before comparing. With the order
// "Menu", "Race" and "Race" an alias of "Track", "Track" gives 1, while "Race" gives -1 because it
// is not a canonical name. The first match counts.
int SceneRegistry::BuildIndex(const std::string& canonical) const {
  for (size_t i = 0; i < buildOrder_.size(); ++i) {
    auto r = Resolve(buildOrder_[i]);
    if (r && *r == canonical) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> SceneRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  for (auto& [a, t] : aliases_) out.push_back(a);
  return out;
}



bool Engine::LoadScene(const std::string& name) {
  auto canonical = registry_.Resolve(name);
  if (!canonical) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: no scene of that name is registered");
    return false;
  }
  // Only notes the request; a later one before the swap replaces it.
  pendingScene_ = *canonical;
  if (observer_ && !inFrame_) observer_->SceneRequested(*canonical);
  return true;
}

bool Engine::LoadSceneAt(int index) {
  const auto& order = registry_.BuildOrder();
  if (index < 0 || index >= static_cast<int>(order.size())) {
    Log::Error("Scene at build position " + std::to_string(index) +
               " cannot be loaded: the build order holds " + std::to_string(order.size()) +
               " scenes");
    return false;
  }
  return LoadScene(order[index]);
}

void Engine::ReloadScene() {
  if (!sceneName_.empty()) LoadScene(sceneName_);
}

bool Engine::LoadSceneNow(const std::string& name) {
  auto canonical = registry_.Resolve(name);
  if (!canonical) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: no scene of that name is registered");
    return false;
  }
  // Game code runs in the swap: for the observer it is part of the run, not a
  // driver's action between frames.
  const bool outside = !inFrame_;
  if (outside && observer_) observer_->SceneLoadingNow(*canonical);
  inFrame_ = true;
  DoSceneSwap(*canonical);
  // Puts back the value found on entry, so a call from inside a frame leaves the flag set.
  inFrame_ = !outside;
  return true;
}

int Engine::SceneBuildIndex() const { return registry_.BuildIndex(sceneName_); }

void Engine::DoSceneSwap(const std::string& canonical) {
  // Cleared first, so that a scene requested by code running during the swap stays pending.
  pendingScene_.reset();
  if (observer_) observer_->SceneUnloading();
  for (EngineSystem* s : SystemsSnapshot()) s->SceneUnloading();
  for (SceneObject* r : Roots())
    if (!r->keep_) Remove(r);
  // The old objects are released before the new scene's builder runs; roots marked to be kept
  // stay.
  ReleaseRemoved();
  sceneName_ = canonical;
  ++sceneLoads_;
  const SceneBuilder* b = registry_.Builder(canonical);
  BeginBuild();
  try {
    if (b) (*b)(*this);
  } catch (const std::exception& e) {
    // A failed build does not stop the swap: what was built so far stays, and the systems are
    // still told.
    Log::Error("Building scene \"" + canonical + "\" failed: " + e.what());
  }
  for (EngineSystem* s : SystemsSnapshot()) s->SceneBuilt();
  EndBuild();
}

}  // namespace engine
