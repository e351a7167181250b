// Casts along a class hierarchy that pay for dynamic_cast once per class.
//
// Looking a component up by type happens on every frame's paths (a HUD
// finding its rect, a vehicle its body); the answer depends only on the
// object's class, so each (wanted type, class) pair is worked out once and
// kept in a small direct-mapped table. A collision just works it out again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

template <class T, class Base>
T* ClassCast(Base* p) {
  if (!p) return nullptr;
  struct Entry {
    const std::type_info* cls = nullptr;
    std::ptrdiff_t offset = 0;  // from the Base part to the T part
    bool is = false;
  };
  constexpr size_t kSlots = 64;
  static thread_local Entry table[kSlots];
  const std::type_info* cls = &typeid(*p);
  Entry& e = table[(reinterpret_cast<uintptr_t>(cls) >> 4) % kSlots];
  if (e.cls != cls) {
    // One complete class lays its bases out the same way in every object.
    T* t = dynamic_cast<T*>(p);
    e.cls = cls;
    e.is = t != nullptr;
    e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : 0;
    return t;
  }
  if (!e.is) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_const_t<Base>*>(p)) + e.offset);
}

}  // namespace engine
