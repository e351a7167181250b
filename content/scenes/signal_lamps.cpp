/*
 * Keeps one traffic-light head in step with the signals. The first frame finds them and picks the
 * nearest junction; every frame then reads that junction's light for each axis, and materials are
 * recoloured only when an axis changes.
 */
#include "content/scenes/signal_lamps.h"

#include "engine/core/engine.h"
#include "game/traffic/traffic_signals.h"

namespace content {

engine::Vec4 LampColour(int lamp, bool lit) {
  static const engine::Vec4 kLit[3] = {{1.0f, 0.12f, 0.08f, 1}, {1.0f, 0.7f, 0.1f, 1}, {0.2f, 1.0f, 0.35f, 1}};
  static const engine::Vec4 kDark[3] = {{0.3f, 0.06f, 0.05f, 1}, {0.3f, 0.22f, 0.05f, 1}, {0.06f, 0.25f, 0.1f, 1}};
  return lit ? kLit[lamp] : kDark[lamp];
}

void SignalLamps::Show(int axis, int lit) {
  // shown_ starts at -1, which no lamp index equals, so the first call always paints all three
  // lamps.
  if (shown_[axis] == lit) return;
  shown_[axis] = lit;
  for (int k = 0; k < 3; ++k)
    if (lamps[axis][k]) lamps[axis][k]->color = LampColour(k, k == lit);
}

void SignalLamps::OnFrame() {
  if (!looked_) {
    // Set before the search, so it runs once even when nothing is found.
    looked_ = true;
    signals_ = GetEngine().FindFirst<TrafficSignals>();
    if (TrafficSignals* s = signals_.Get(); s && s->network) {
      float best = 1e9f;
      const auto& js = s->network->Junctions();
      for (size_t i = 0; i < js.size(); ++i) {
        const float d = glm::length(js[i].pos - junction);
        // With junctions 12 and 5 away the second wins; one 20 or more away is never taken,
        // leaving the index at -1.
        if (d < best && d < 20.0f) {
          best = d;
          junctionIndex_ = int(i);
        }
      }
    }
  }
  const TrafficSignals* s = signals_.Get();
  for (int axis = 0; axis < 2; ++axis) {
    int lit = axis == 0 ? 2 : 0;
    if (s && junctionIndex_ >= 0) {
      const TrafficSignals::Light l = s->ForAxis(junctionIndex_, axis);
      lit = l == TrafficSignals::Light::Red ? 0 : l == TrafficSignals::Light::Amber ? 1 : 2;
    }
    Show(axis, lit);
  }
}

}  // namespace content
