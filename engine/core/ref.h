// Checked handles to scene objects and components.
//
// A Ref<T> never dangles: it reads empty from the moment its target is
// removed, even though the memory is only released at the end of the frame.
// Using an empty Ref through -> or * raises DeadReferenceError, which the
// engine catches around every component hook.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class DeadReferenceError : public std::runtime_error {
 public:
  explicit DeadReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// Shared between a tracked thing and every Ref to it; outlives both.
struct LifeState {
  bool alive = true;
};

class Tracked {
 public:
  Tracked() : life_(std::make_shared<LifeState>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { life_->alive = false; }

  bool IsAlive() const { return alive_; }
  const std::shared_ptr<LifeState>& Life() const { return life_; }

  // Engine use only: every Ref to this reads empty from now on.
  void MarkDead() {
    alive_ = false;
    life_->alive = false;
  }

 private:
  std::shared_ptr<LifeState> life_;
  bool alive_ = true;  // mirrors life_->alive without the pointer chase in hot loops
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, fields are assigned from raw pointers
    if (target) {
      ptr_ = target;
      life_ = static_cast<const Tracked*>(target)->Life();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.Raw()), life_(other.RawLife()) {}

  // The target, or nullptr once it was removed.
  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return Get() == nullptr; }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  // For conversions between Ref types; not for general use.
  T* Raw() const { return ptr_; }
  const std::shared_ptr<LifeState>& RawLife() const { return life_; }

 private:
  T& Checked() const {
    T* p = Get();
    if (!p) throw DeadReferenceError("reference to a removed or unset object was used");
    return *p;
  }

  T* ptr_ = nullptr;
  std::shared_ptr<LifeState> life_;
};

}  // namespace engine
