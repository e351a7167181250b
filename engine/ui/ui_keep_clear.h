// UiKeepClear: a notice (a toast, a login line) that places itself where it
// covers no control and no text of the screen below it. Put it on the
// notice's root rect; each drawn frame the UI system tries its spots in
// order (each a fraction of the screen, used as anchor and pivot) and takes
// the first where the notice's rect overlaps nothing that can be pressed or
// read; when none is clear, the one that covers least, and never one over a
// UiStayUncovered element while another spot spares it. A screen that keeps
// room for notices marks it with a UiNoticeSlot: a notice that fits there,
// and covers nothing there, goes there before any spot.
//
//   notice.Add<UiKeepClear>();   // top centre, then lower, middle, ...
//   hint.Add<UiStayUncovered>(); // a notice goes over the title rather than this
//   gap.Add<UiNoticeSlot>();     // an empty rect of the layout, kept for notices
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

// What the player is reading to play on (a hint that waits for them): a
// crowded screen puts a notice over anything else first. On the root rect
// of the element; all of it counts.
class UiStayUncovered : public Component {};

// Room a layout keeps free for notices and toasts: on an empty rect (no
// text, no control) that nothing else of the screen lies on. A notice is
// centred in it.
class UiNoticeSlot : public Component {};

}  // namespace engine
