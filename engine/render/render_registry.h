// Enabled render components, so the renderer walks them without searching
// every object each frame. Components join on OnEnabled and leave on
// OnDisabled or destruction; the renderer still checks IsActiveAndEnabled.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class RenderList {
 public:
  static void Add(T* c) {
    auto& v = Items();
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  }
  static void Remove(T* c) {
    auto& v = Items();
    auto it = std::find(v.begin(), v.end(), c);
    if (it != v.end()) {
      *it = v.back();
      v.pop_back();
    }
  }
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
