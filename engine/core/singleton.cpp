/*
 * Keeps one SceneSingleton alive: Instance() returns the known one, a found one or a new one, and
 * OnCreated() claims the place or removes a later copy's object.
 */
#include "engine/core/singleton.h"

namespace engine {

SceneSingleton& SceneSingleton::Instance() {
  // Reads null once the instance is gone, which restarts the search.
  if (SceneSingleton* s = instance_.Get()) return *s;
  if (SceneSingleton* found = Engine::Current().FindFirst<SceneSingleton>()) {
    instance_ = found;
    return *found;
  }
  SceneObject& o = Engine::Current().CreateObject("SceneSingleton");
  SceneSingleton& s = o.Add<SceneSingleton>();
  instance_ = &s;
  return s;
}

void SceneSingleton::OnCreated() {
  if (SceneSingleton* known = instance_.Get()) {
    if (known != this) Engine::Current().Remove(&Object());
    return;
  }
  Log::Info("This Will Get Called One Time Only, No Matter What Happens");
  instance_ = this;
  Engine::Current().KeepAcrossScenes(&Object());
}

}  // namespace engine
