// Enabled render components, so the renderer walks them without searching
// every object each frame. Components join on OnEnabled and leave on
// OnDisabled or destruction; the renderer still checks IsActiveAndEnabled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class RenderList {
 public:
  static void Add(T* c) {
    auto& v = Items();
    if (std::find(v.begin(), v.end(), c) == v.end()) {
      v.push_back(c);
      ++Revision();
    }
  }
  static void Remove(T* c) {
    auto& v = Items();
    auto it = std::find(v.begin(), v.end(), c);
    if (it != v.end()) {
      *it = v.back();
      v.pop_back();
      ++Revision();
    }
  }
  // Bumped whenever a component joins or leaves: what keeps its own copy
  // of the list (the renderer's scene index) syncs only then.
  static uint64_t& Revision() {
    static uint64_t revision = 0;
    return revision;
  }
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
