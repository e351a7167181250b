// How the vehicles of the gameplay scene handle in a person's hands: the
// scene's tuning of the flight model and of the road-vehicle package, kept
// apart from their looks.
//
// Helicopters: a person climbs, then holds power and full forward stick all
// the way to the target. The lift fades with height and the forward stick
// tilts the nose down and pushes along it, so at full power and full stick
// the helicopter settles where
//   maxPower x (1 - Y / effectiveHeight) x cos(tilt) - forwardForce x sin(tilt) = g;
// with the values below that is about 44 m, 20 m over the city's tallest
// roof (24 m), and a still hover at full power is about 62 m.
//
// Road vehicles skid rather than flip under full lock: their tyres' side
// forces act close to the centre of mass (a low roll influence, what a low
// centre of mass and stiff anti-roll bars give a real vehicle) and the lock
// narrows further with speed; a roll that a kerb, the lake's beach or a
// rail starts is damped while its wheels are on the ground. When one still
// ends on its side or roof, it is set back on its wheels after 2.5 s
// (OverturnRecovery).
#pragma once

#include "content/scenes/gameplay/vehicle_models.h"

namespace engine {
class Engine;
class SceneObject;
class UiImage;
}  // namespace engine
class HelicopterController;

namespace content {

struct City;

struct HelicopterHandling {
  float effectiveHeight = 180.0f;   // m: the lift has faded to nothing here
  float forwardForce = 8.0f;        // m/s^2 along the nose at full forward stick
  float forwardTiltDegrees = 10.0f; // nose down at full forward stick
  float turnTiltDegrees = 20.0f;    // bank at full side stick
  // Yaw buttons: a torque of (turnForcePercent - |forward stick|) per mass,
  // so they must stay strong enough at full forward stick to steer with.
  float turnForcePercent = 3.0f;
  float turnForce = 4.0f;           // side stick yaw gain
  float friction = 0.15f;           // of its hull: it slides along a wall it is pushed against
};

HelicopterHandling CargoHelicopterHandling();
HelicopterHandling PassengerHelicopterHandling();
// The height at which full power and full forward stick hold it level.
float FullForwardHoldHeight(const HelicopterHandling& h);

void ApplyHelicopterHandling(engine::SceneObject& helicopter, const HelicopterHandling& h);

struct RoadHandling {
  float rollInfluence = 0.05f;        // 1 = the tyres' full roll torque, 0 = none
  float highSpeedSteerDegrees = 4.0f; // lock at and above steerFadeKmh
  float steerFadeKmh = 80.0f;         // km/h at which the lock has narrowed to it
  // N m per rad/s of roll rate per kg while on its wheels. The jeep's stiff
  // dampers settle a roll that a kerb, the beach, a rail or a corner of a
  // block starts in about a fifth of a second instead of carrying it over;
  // the heavy vehicles (slower, and wider for their height) need none.
  float rollDamping = 0.0f;
};

RoadHandling RoadHandlingOf(RoadFamily family);
// Tunes the vehicle and gives it the set-back on its wheels: facing along
// the nearest road of city, behind fade (may be null).
void ApplyRoadHandling(const RoadVehicleModel& vehicle, RoadFamily family, const City& city,
                       engine::UiImage* fade);
// The full-screen black image of the set-back's fade, on the gameplay canvas.
engine::UiImage& BuildSetBackFade(engine::Engine& e, engine::SceneObject& canvas);

}  // namespace content
