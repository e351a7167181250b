// UiKeepClear: a notice (a toast, a login line) that places itself where it
// covers no control and no text of the screen below it. Put it on the
// notice's root rect; each drawn frame the UI system tries its spots in
// order (each a fraction of the screen, used as anchor and pivot) and takes
// the first where the notice's rect overlaps nothing that can be pressed or
// read; when none is clear, the one that covers least.
//
//   notice.Add<UiKeepClear>();   // top centre, then lower, middle, ...
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class UiKeepClear : public Component {
 public:
  std::vector<Vec2> spots{{0.5f, 0.04f}, {0.5f, 0.8f}, {0.5f, 0.62f}, {0.5f, 0.28f}, {0.5f, 0.5f}, {0.5f, 0.96f}};
  void OnCreated() override;
};

}  // namespace engine
