/*
 * Times how long the player's vehicle stays tilted, then runs a fade with the set-back at its
 * darkest point. The sign of fadeT_ picks the phase: below zero OnFrame watches the tilt,
 * otherwise it only advances the fade, even if the tag changes meanwhile. SetBack clears lying_,
 * so watching restarts from zero afterwards.
 */
#include "game/vehicles/overturn_recovery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

using engine::Vec3;

void OverturnRecovery::OnFrame() {
  const float dt = engine::Time::delta;
  if (fadeT_ >= 0.0f) {
    // Out to black, set back while the screen is dark, then back in.
    fadeT_ += dt;
    // The floor keeps the divisions below finite when fadeSeconds is zero.
    const float half = std::max(tuning.fadeSeconds, 1e-3f);
    if (!setBack_ && fadeT_ >= half) {
      SetBack();
      setBack_ = true;
    }
    // With half at 0.3, alpha is 0.5 at 0.15 s, 1 at 0.3 s and 0.5 again at 0.45 s.
    const float alpha = fadeT_ < half ? fadeT_ / half : 1.0f - (fadeT_ - half) / half;
    ShowFade(std::clamp(alpha, 0.0f, 1.0f));
    if (fadeT_ >= 2.0f * half) {
      fadeT_ = -1.0f;
      ShowFade(0.0f);
    }
    return;
  }
  if (!Object().CompareTag("Player")) {
    lying_ = 0.0f;
    return;
  }
  const float up = glm::dot(Object().GetTransform().Up(), Vec3(0, 1, 0));
  // A single frame above the threshold restarts the count.
  lying_ = up < tuning.overturnedUpright ? lying_ + dt : 0.0f;
  if (lying_ >= tuning.waitSeconds) {
    fadeT_ = 0.0f;
    setBack_ = false;
  }
}

void OverturnRecovery::SetBack() {
  engine::Transform& t = Object().GetTransform();
  const Vec3 at = t.Position();
  Vec3 nose = t.Forward();
  nose.y = 0;
  if (glm::length(nose) < 1e-3f) nose = t.Up() * -1.0f;  // standing on its nose: its roof faced that way
  nose.y = 0;
  if (glm::length(nose) < 1e-3f) nose = Vec3(0, 0, 1);
  Vec3 facing = alongRoad ? alongRoad(at, glm::normalize(nose)) : glm::normalize(nose);
  facing.y = 0;
  // A road direction that is vertical or zero has no heading left once levelled, so the nose's is
  // used.
  if (glm::length(facing) < 1e-3f) facing = glm::normalize(nose);

  auto* body = Object().Get<engine::RigidBody>();
  float ground = 0.0f;
  engine::RaycastOptions opt;
  opt.ignore = body;
  engine::RaycastHit hit;
  // The ray spans 6 m above to 24 m below the vehicle and skips its own body; a miss leaves ground
  // at 0.
  if (engine::PhysicsWorld::Of(GetEngine()).Raycast(at + Vec3(0, 6, 0), {0, -1, 0}, 30.0f, &hit, opt))
    ground = hit.point.y;
  const Vec3 place{at.x, ground + tuning.restHeight, at.z};
  const engine::Quat turn = engine::LookRotation(glm::normalize(facing));
  if (body) {
    body->SetPosition(place);
    body->SetRotation(turn);
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  } else {
    t.SetPosition(place);
    t.SetRotation(turn);
  }
  lying_ = 0.0f;
  ++setBacks_;
  engine::Log::Info("Vehicle set back on its wheels");
}

void OverturnRecovery::ShowFade(float alpha) {
  engine::UiImage* img = fade.Get();
  if (!img) return;
  if (img->Object().ActiveSelf() != (alpha > 0.0f)) img->Object().SetActive(alpha > 0.0f);
  img->color.a = alpha;
}
