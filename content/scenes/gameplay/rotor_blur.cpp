/*
 * Each frame turns the rotor's speed into the disc's opacity and switches the disc's renderer off
 * while it would be all but invisible.
 */
#include "content/scenes/gameplay/rotor_blur.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace content {

void RotorBlur::OnFrame() {
  if (!disc) return;
  const float speed = rotor ? rotor->RotarSpeed() : 0.0f;
  // With the default limits 1020 degrees per second gives (1020 - 240) / 1560 = 0.5, hence alpha
  // 0.19. The floor of 1 keeps equal limits from dividing by zero.
  const float k = std::clamp((speed - startAt) / std::max(1.0f, fullAt - startAt), 0.0f, 1.0f);
  disc->color.a = maxAlpha * k;
  if (auto* r = Object().Get<engine::MeshRenderer>()) {
    const bool show = k > 0.01f;
    if (r->Enabled() != show) r->SetEnabled(show);
  }
}

}  // namespace content
