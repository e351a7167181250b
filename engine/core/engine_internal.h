// What the engine's own files share: the order of components within a
// phase and the phases' hook bits. Not for use outside engine/core.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace engine::detail {

inline bool Before(const Component* a, const Component* b) {
  if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
  return a->CreationSeq() < b->CreationSeq();
}

enum Phase { kFirstFramePhase = 0, kFramePhase, kLatePhase, kPhysicsPhase, kGuiPhase };
inline constexpr uint32_t kPhaseBits[5] = {kHookFirstFrame, kHookFrame, kHookLateFrame,
                                           kHookPhysicsStep, kHookGuiPass};
inline constexpr int kMaxPhysicsStepsPerFrame = 200;

}  // namespace engine::detail
