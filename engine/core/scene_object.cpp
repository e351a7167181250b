#include "engine/core/scene_object.h"

#include "engine/core/engine.h"

namespace engine {

SceneObject::SceneObject(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Parent() const {
  return transform_.Parent() ? &transform_.Parent()->Object() : nullptr;
}

SceneObject* SceneObject::Child(int index) const {
  const auto& ch = transform_.Children();
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[index]->Object();
}

SceneObject* SceneObject::ChildNamed(const std::string& name) const {
  for (Transform* t : transform_.Children())
    if (t->Object().Name() == name) return &t->Object();
  return nullptr;
}

// A child's whole subtree is searched before the next sibling, so a deep match can win over a
// later direct child.
SceneObject* SceneObject::FindInChildren(const std::string& name) const {
  for (Transform* t : transform_.Children()) {
    if (t->Object().Name() == name) return &t->Object();
    if (SceneObject* f = t->Object().FindInChildren(name)) return f;
  }
  return nullptr;
}

void SceneObject::SetTag(std::string t) {
  if (t == tag_) return;
  std::string from = std::move(tag_);
  tag_ = std::move(t);
  engine_->TagChanged(this, from);  // dead ones too: their entry must follow them to the release
}

bool SceneObject::KeptAcrossScenes() const {
  for (const SceneObject* o = this; o; o = o->Parent())
    if (o->keep_) return true;
  return false;
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on || !IsAlive()) return;
  activeSelf_ = on;
  bool parentActive = Parent() ? Parent()->ActiveInHierarchy() : true;
  bool was = activeInHierarchy_;
  bool now = on && parentActive;
  // Switching on a child of an inactive parent ends here with only activeSelf_ changed; the child
  // becomes active when RefreshActive later comes down from that parent.
  if (was == now) return;
  if (now) {
    RefreshActive(parentActive);
    engine_->ObjectActivated(this);
  } else {
    engine_->ObjectDeactivated(this);  // hooks see the objects still active
    RefreshActive(parentActive);
  }
}

void SceneObject::RefreshActive(bool parentActive) {
  Transform::NoteHierarchyChanged();
  activeInHierarchy_ = activeSelf_ && parentActive;
  for (auto& c : components_) {
    c->objectActive_ = activeInHierarchy_;
    engine_->RefreshHooks(c.get());
  }
  for (Transform* t : transform_.Children()) t->Object().RefreshActive(activeInHierarchy_);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == Parent()) return;
  bool was = activeInHierarchy_;
  transform_.SetParent(parent ? &parent->GetTransform() : nullptr, keepWorldPose);
  if (Parent() != parent) return;  // refused (cycle)
  bool parentActive = parent ? parent->ActiveInHierarchy() : true;
  bool now = activeSelf_ && parentActive;
  if (was == now) return;
  if (now) {
    RefreshActive(parentActive);
    engine_->ObjectActivated(this);
  } else {
    // The object already hangs under its new parent here, while the active flags of the subtree
    // still hold their old values.
    engine_->ObjectDeactivated(this);
    RefreshActive(parentActive);
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c, uint32_t mask) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->hookMask_ = mask;
  raw->order_ = raw->ExecutionOrder();
  raw->objectActive_ = activeInHierarchy_;
  components_.push_back(std::move(c));
  Transform::NoteHierarchyChanged();
  engine_->OnComponentAttached(raw);
}

}  // namespace engine
