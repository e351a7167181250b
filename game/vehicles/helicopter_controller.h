// HelicopterController: the arcade flight model of the two helicopters.
//
// The on-screen buttons of the helicopter's control set are hold buttons:
// pointer down sets a flag, pointer up clears it (bind them by the handler
// names below). Once per rendered frame the flags move the smoothed stick
// hMove and the engine power; once per physics step the body gets a lift
// that fades out with altitude, a yaw torque with a forward push, and a
// directly written pitch and roll.
//
// Units: EngineForce is the upward acceleration at full lift (m/s^2); every
// force and torque is scaled by the body's mass, so the gains read as
// accelerations whatever the body weighs.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class AudioSource;
class Collider;
class RigidBody;
}  // namespace engine
class HeliRotorController;

class HelicopterController : public engine::Component {
 public:
  // Masses and drags of a flying helicopter and of a parked (deactivated)
  // one; the heavy, undamped, rotation-frozen set keeps an unused
  // helicopter from being pushed around by the one in use.
  static constexpr float kActiveMass = 1000.0f;
  static constexpr float kActiveDrag = 1.0f;
  static constexpr float kActiveAngularDrag = 4.0f;
  static constexpr float kParkedMass = 10000.0f;
  static constexpr float kParkedDrag = 0.0f;
  static constexpr float kParkedAngularDrag = 0.05f;
  // Engine power change per rendered frame while a power button is held.
  static constexpr float kPowerUpPerFrame = 0.9f;
  static constexpr float kPowerDownPerFrame = 0.4f;
  static constexpr float kMaxPower = 15.0f;
  // A contact counts as ground only when it comes from below, on a surface
  // within this angle of level (its normal within it of straight up): a
  // wall or a roof edge brushed in flight is not somewhere to stand, and
  // the one-frame presses of the ground must not hang the helicopter there.
  static constexpr float kGroundSlopeDegrees = 45.0f;

  engine::Ref<engine::AudioSource> HelicopterSound;
  engine::Ref<engine::SceneObject> HeliSound;
  engine::Ref<engine::RigidBody> HelicopterModel;
  engine::Ref<HeliRotorController> MainRotorController;
  engine::Ref<HeliRotorController> SubRotorController;
  bool isEngineStarted = false;
  bool isSpeedDownPressed = false;
  bool isLeftPressed = false;
  bool isRightPressed = false;
  bool isForwardPressed = false;
  bool isReversePressed = false;
  bool TurnLeftPressed = false;
  bool TurnRightPressed = false;
  float TurnForce = 3.0f;
  float ForwardForce = 10.0f;
  float ForwardTiltForce = 20.0f;
  float TurnTiltForce = 30.0f;
  float EffectiveHeight = 100.0f;
  // -1 while power-down is held, +1 while power-up is held, 0 otherwise.
  int Speed = 0;
  float turnTiltForcePercent = 1.5f;
  float turnForcePercent = 1.3f;
  engine::Vec2 hMove{0, 0};  // x: left -1 .. right +1, y: back -1 .. forward +1
  engine::Vec2 hTilt{0, 0};  // degrees; x is roll (applied negated), y is pitch
  float hTurn = 0.0f;
  bool IsOnGround = true;

  float EngineForce() const { return _engineForce; }
  // Every change of engine power goes through here: the rotors and the
  // engine sound follow it. The stored value itself is not clamped.
  void SetEngineForce(float v);

  void StartEngine();
  void ShutdownEngine();

  // Button handlers (pointer down / pointer up).
  void SpeedUpBtnPressedPointerDown() { Speed = 1; }
  void SpeedUpBtnPressedPointerUp() { Speed = 0; }
  void SpeedABCBtnPressedPointerDown() { Speed = -1; }
  void SpeedABCBtnPressedPointerUp() { Speed = 0; }
  void SpeedDownBtnPressedPointerDown() { isSpeedDownPressed = true; }
  void SpeedDownBtnPressedPointerUp() { isSpeedDownPressed = false; }
  void ForwardPressedPointerDown() { isForwardPressed = true; }
  void ForwardPressedPointerUp() { isForwardPressed = false; }
  void ReversePressedPointerDown() { isReversePressed = true; }
  void ReversePressedPointerUp() { isReversePressed = false; }
  void LeftPressedPointerDown() { isLeftPressed = true; }
  void LeftPressedPointerUp() { isLeftPressed = false; }
  void RightPressedPointerDown() { isRightPressed = true; }
  void RightPressedPointerUp() { isRightPressed = false; }
  void TurnLeftPressedPointerDown() { TurnLeftPressed = true; }
  void TurnLeftPressedPointerUp() { TurnLeftPressed = false; }
  void TurnRightPressedPointerDown() { TurnRightPressed = true; }
  void TurnRightPressedPointerUp() { TurnRightPressed = false; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCollisionStarted(engine::Contact& c) override;
  void OnCollisionEnded(engine::Contact& c) override;
  // Whether a contact with this normal (from the other collider towards the
  // helicopter) is ground.
  static bool IsGroundNormal(const engine::Vec3& normal);

  const engine::Operations* GetOperations() const override;

 private:
  float _engineForce = 0.0f;
  std::vector<engine::Collider*> ground_;  // colliders it stands on
};
