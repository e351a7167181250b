// The game's UI pictures, painted in code: the steering wheel the player
// turns, and the icons of the pedals, horn, view switch, pause and the
// steering buttons. White on transparent (the image's colour tints them),
// except the wheel, which has its own colours.
//
//   content::RegisterUiIcons();          // once frames are drawn
//   img.sprite = content::kIconPause;    // then by name
#pragma once

namespace content {

inline constexpr const char* kSteeringWheelSprite = "ui/steering_wheel";
inline constexpr const char* kIconGas = "ui/icon_gas";
inline constexpr const char* kIconBrake = "ui/icon_brake";
inline constexpr const char* kIconHorn = "ui/icon_horn";
inline constexpr const char* kIconView = "ui/icon_view";
inline constexpr const char* kIconPause = "ui/icon_pause";
inline constexpr const char* kIconLeft = "ui/icon_left";
inline constexpr const char* kIconRight = "ui/icon_right";

// Paints them once per run and hands them to the UI drawer by name.
void RegisterUiIcons();

}  // namespace content
