/*
 * Packs float colours into 32-bit integers and gives the UI enums their names as text.
 */
#include "engine/ui/ui_types.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
unsigned Byte(float v) {
  // The negated test also catches NaN, which gives 0 like negatives and never reaches lround.
  if (!(v > 0)) return 0;
  // Values above 1 saturate at 255; 0.5 gives 127.5, which rounds to 128.
  return static_cast<unsigned>(std::lround(std::min(v, 1.0f) * 255.0f));
}
}  // namespace

unsigned Color::PackedAbgr() const {
  // Opaque red, (1, 0, 0, 1), packs to 0xFF0000FF.
  return (Byte(a) << 24) | (Byte(b) << 16) | (Byte(g) << 8) | Byte(r);
}

std::string_view EnumName(UiHAlign a) {
  switch (a) {
    case UiHAlign::Left: return "Left";
    case UiHAlign::Center: return "Center";
    case UiHAlign::Right: return "Right";
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer.
  return "Unknown";
}

std::string_view EnumName(UiVAlign a) {
  switch (a) {
    case UiVAlign::Top: return "Top";
    case UiVAlign::Middle: return "Middle";
    case UiVAlign::Bottom: return "Bottom";
  }
  return "Unknown";
}

std::string_view EnumName(UiFillMode m) {
  switch (m) {
    case UiFillMode::None: return "None";
    case UiFillMode::Horizontal: return "Horizontal";
    case UiFillMode::Vertical: return "Vertical";
    case UiFillMode::Radial360: return "Radial360";
  }
  return "Unknown";
}

std::string_view EnumName(UiFillOrigin o) {
  switch (o) {
    case UiFillOrigin::Left: return "Left";
    case UiFillOrigin::Right: return "Right";
    case UiFillOrigin::Top: return "Top";
    case UiFillOrigin::Bottom: return "Bottom";
  }
  return "Unknown";
}

}  // namespace engine
