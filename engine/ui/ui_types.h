// Plain data shared by the UI components and whoever draws them.
//
// Screen space: pixels, origin at the top left, x right, y down (the same
// space as Input::PointerPosition). Layout values (positions, sizes, font
// sizes) are in reference pixels of the 1280x720 layout; the canvas scales
// them to the real screen.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/platform/platform.h"  // ScreenRect

namespace engine {

// Linear RGBA, each 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  // 0xAABBGGRR, the packed form ImGui draw lists take.
  unsigned PackedAbgr() const;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

enum class UiHAlign { Left, Center, Right };
enum class UiVAlign { Top, Middle, Bottom };
std::string_view EnumName(UiHAlign a);
std::string_view EnumName(UiVAlign a);

// How a filled image shows only part of itself.
enum class UiFillMode {
  None,        // the whole image
  Horizontal,  // a strip growing from the fill origin edge
  Vertical,
  Radial360,   // a pie sweeping clockwise from the fill origin
};
std::string_view EnumName(UiFillMode m);

// Where the fill starts. Horizontal: Left, or Right; Vertical: Bottom (any
// value but Top), or Top; Radial360: the edge the sweep starts at (Top =
// 12 o'clock).
enum class UiFillOrigin { Left, Right, Top, Bottom };
std::string_view EnumName(UiFillOrigin o);

inline bool Contains(const ScreenRect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

}  // namespace engine
