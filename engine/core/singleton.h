// The two single-instance patterns.
//
// SceneSingleton: a self-creating component that survives scene changes.
//   Instance() finds the first one in the loaded scenes, or creates an
//   object named "SceneSingleton" with one. A later copy destroys its whole
//   object when it comes alive.
//
// SingletonComponent<T>: generic base of components of which one instance
//   is wanted. Instance() finds the first T in the loaded scenes, or (with
//   an error line "<full type name>is nothing") creates an object named after
//   the type with a T. A later T removes itself (the component only) when it
//   comes alive. Neither makes its object survive scene changes.
//
//   class ToastMgr : public SingletonComponent<ToastMgr> {
//    public:
//     void OnSingletonCreated() override;   // only for the instance
//   };
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

class SceneSingleton : public Component {
 public:
  static SceneSingleton& Instance();
  // The known instance, without finding or creating one.
  static SceneSingleton* Known() { return instance_.Get(); }
  void OnCreated() override;

 private:
  static inline Ref<SceneSingleton> instance_;
};

template <class T>
class SingletonComponent : public Component {
 public:
  static T& Instance() {
    if (T* t = instance_.Get()) return *t;
    if (T* found = Engine::Current().FindFirst<T>()) {
      instance_ = found;
      return *found;
    }
    const std::string name = FullTypeNameOf<T>();
    Log::Error(name + "is nothing");
    SceneObject& o = Engine::Current().CreateObject(ShortTypeName(typeid(T)));
    T& t = o.Add<T>();
    instance_ = &t;
    return t;
  }
  static T* Known() { return instance_.Get(); }

  void OnCreated() override {
    if (ClaimInstance()) OnSingletonCreated();
  }
  // Runs in place of OnCreated for the one instance.
  virtual void OnSingletonCreated() {}

 protected:
  // True when this is the instance; a second copy removes itself and says false.
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    if (!instance_.Get()) {
      // What Instance() would find: the first T in the loaded scenes.
      T* first = Engine::Current().FindFirst<T>();
      instance_ = first ? first : self;
    }
    if (instance_.Get() != self) {
      Engine::Current().Remove(this);
      return false;
    }
    return true;
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
