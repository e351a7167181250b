// SceneObject: a named, tagged node with a transform and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_cast.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;

class SceneObject : public Tracked {
 public:
  SceneObject(Engine* engine, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t);
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  // Render layer bit index (0..31); cameras cull by layer mask.
  int Layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Engine& GetEngine() const { return *engine_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating an active object does nothing; so does deactivating an inactive one.
  void SetActive(bool on);

  SceneObject* Parent() const;
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  int ChildCount() const { return static_cast<int>(transform_.Children().size()); }
  SceneObject* Child(int index) const;
  SceneObject* ChildNamed(const std::string& name) const;
  // Depth-first search of the subtree (not this object) by name.
  SceneObject* FindInChildren(const std::string& name) const;

  template <class T, class... Args>
  T& Add(Args&&... args) {
    // T's constructor runs before Attach sets object_, so it cannot reach its owner through that
    // field yet.
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    // The hook mask is worked out here because the concrete T is known only here; Attach sees a
    // plain Component. The returned reference survives later additions, since a growing vector
    // moves the pointers and not the components.
    Attach(std::move(c), HookMaskOf<T>());
    return ref;
  }

  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = ClassCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = ClassCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (int i = 0; i < ChildCount(); ++i)
      if (T* t = Child(i)->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetInParent() const {
    for (const SceneObject* o = this; o; o = o->Parent())
      if (T* t = o->Get<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  uint64_t CreationSeq() const { return seq_; }
  bool KeptAcrossScenes() const;

 private:
  friend class Engine;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetAll<T>()) out.push_back(t);
    for (int i = 0; i < ChildCount(); ++i) Child(i)->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c, uint32_t mask);
  void RefreshActive(bool parentActive);

  // Borrowed, and dereferenced without a null check, so it must be valid for as long as the object
  // is used.
  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached result of activeSelf_ and the parent's own activeInHierarchy_. RefreshActive must run
  // down the subtree after either input changes, or the descendants go stale.
  bool activeInHierarchy_ = true;
  // Also covers the descendants, because KeptAcrossScenes looks for it up the parent chain.
  bool keep_ = false;
  uint64_t seq_ = 0;
  Transform transform_;
  // Declared last and so destroyed first: the name, tag and transform still exist while component
  // destructors run.
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because the body needs the complete SceneObject type.
template <class T>
T* Component::Get() const {
  return object_->Get<T>();
}

}  // namespace engine
