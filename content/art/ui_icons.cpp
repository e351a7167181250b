/*
 * Draws the steering wheel and the control icons from signed distance functions and registers each
 * under its sprite name. A shape returns a distance that is negative inside; min joins shapes, max
 * with a negated shape cuts a hole, and Cover turns the result into a soft-edged alpha. Paint
 * evaluates a colour function for each pixel through PaintPixels, so a sprite may be registered
 * before its pixels are done. Icon covers the plain white shapes, while the steering wheel stacks
 * coloured layers with Over.
 */
#include "content/art/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/art/art_worker.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/render/ui_drawer.h"

namespace content {

namespace {

using engine::Vec2;

constexpr float kPi = 3.14159265358979f;

// Coverage of a signed distance (negative inside), one pixel of smoothing.
float Cover(float d, float px) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); }

float Box(Vec2 p, Vec2 c, Vec2 half, float r) {
  const Vec2 q = glm::abs(p - c) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// w is half the band's width: r = 0.82 with w = 0.12 covers radii 0.70 to 0.94.
float Ring(Vec2 p, Vec2 c, float r, float w) { return std::abs(glm::length(p - c) - r) - w; }
float Segment(Vec2 p, Vec2 a, Vec2 b, float w) {
  const Vec2 pa = p - a, ba = b - a;
  // The nearest point's position along the line, held to its two ends, which rounds the caps. The
  // ends a and b must differ, or this divides by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - w;
}
// A triangle pointing along dir from its base centre c.
float Arrow(Vec2 p, Vec2 c, Vec2 dir, float len, float half) {
  // dir must have length 1, as it serves directly as an axis; q is then the point measured along
  // the arrow and across it.
  const Vec2 side(-dir.y, dir.x);
  const Vec2 q(glm::dot(p - c, dir), glm::dot(p - c, side));
  const float d1 = -q.x;
  // Zero on the slanted sides, from half at the base to the tip at len; the square root scales it
  // to a true distance, so the edge smoothing has an even width.
  const float d2 = (q.x - len + std::abs(q.y) * len / half) / std::sqrt(1 + (len / half) * (len / half));
  return std::max(d1, d2);
}

struct Rgba {
  float r, g, b, a;
};

// Paints size x size pixels from a function of the point in -1..1 (y down).
engine::TexturePtr Paint(int size, std::function<Rgba(Vec2 p, float px)> at) {
  auto t = std::make_shared<engine::Texture>();
  t->width = t->height = size;
  t->repeat = false;
  PaintPixels(t, [size, at = std::move(at)](std::vector<uint8_t>& pixels, const engine::Texture&) {
    // The square is 2 units wide, so one pixel of a 128-pixel icon is 0.0156; the shapes are
    // smoothed over this length.
    const float px = 2.0f / size;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Vec2 p((x + 0.5f) * px - 1, (y + 0.5f) * px - 1);
        const Rgba c = at(p, px);
        uint8_t* o = &pixels[(size_t(y) * size + x) * 4];
        o[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
        o[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
        o[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        o[3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
      }
  });
  return t;
}

engine::TexturePtr Icon(std::function<float(Vec2 p)> distance) {
  return Paint(128, [distance = std::move(distance)](Vec2 p, float px) {
    return Rgba{1, 1, 1, Cover(distance(p), px)};
  });
}

// Over: b painted on a.
Rgba Over(Rgba a, Rgba b) {
  // Colours are not premultiplied by alpha, so the mix is divided by the combined alpha. Two
  // layers of 0.5 give 0.75, with the upper one counting for two thirds of the colour. Two fully
  // clear layers would divide by zero, hence the early return.
  const float out = b.a + a.a * (1 - b.a);
  if (out <= 0) return {0, 0, 0, 0};
  auto mix = [&](float x, float y) { return (y * b.a + x * a.a * (1 - b.a)) / out; };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), out};
}

engine::TexturePtr SteeringWheel() {
  return Paint(256, [](Vec2 p, float px) {
    Rgba c{0, 0, 0, 0};
    // Shadow under the rim, the rim with a grip pattern and a light edge,
    // three spokes, the hub with its emblem, a yellow mark at the top.
    c = Over(c, {0, 0, 0, 0.35f * Cover(Ring(p - Vec2(0, 0.03f), {0, 0}, 0.82f, 0.13f), px * 3)});
    const float rim = Ring(p, {0, 0}, 0.82f, 0.12f);
    const float ang = std::atan2(p.y, p.x);
    // The factor 36 has to be a whole number, or the ridges would not meet where the angle jumps
    // from pi to -pi.
    const float grip = 0.06f * (0.5f + 0.5f * std::cos(ang * 36));
    // y points down, so -p.y makes the top of the rim lighter than the bottom.
    const float shade = 0.2f + 0.12f * (-p.y) + grip;
    c = Over(c, {shade, shade, shade + 0.02f, Cover(rim, px)});
    c = Over(c, {1, 1, 1, 0.25f * Cover(Ring(p, {0, 0}, 0.9f, 0.015f), px)});
    float spokes = 1e9f;
    // Left, right and, as y points down, the bottom.
    for (float a : {kPi, 0.0f, kPi * 0.5f})
      spokes = std::min(spokes, Segment(p, {0, 0}, Vec2(std::cos(a), std::sin(a)) * 0.74f, 0.075f));
    c = Over(c, {0.32f, 0.33f, 0.36f, Cover(spokes, px)});
    // Painted after the spokes to hide where they meet; each Over call covers what came before it.
    c = Over(c, {0.16f, 0.16f, 0.18f, Cover(Circle(p, {0, 0}, 0.3f), px)});
    c = Over(c, {0.55f, 0.56f, 0.6f, Cover(Ring(p, {0, 0}, 0.22f, 0.03f), px)});
    c = Over(c, {1.0f, 0.8f, 0.12f, Cover(Box(p, {0, -0.82f}, {0.06f, 0.125f}, 0.03f), px)});
    return c;
  });
}

}  // namespace

// Registers the sprites on the first call; later calls return at once, so the textures are not
// painted again.
void RegisterUiIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::SetUiSprite(kSteeringWheelSprite, SteeringWheel());
  // The accelerator: a tall pedal with ribs; the brake: a wide one.
  engine::SetUiSprite(kIconGas, Icon([](Vec2 p) {
    float d = Box(p, {0, 0}, {0.36f, 0.8f}, 0.16f);
    // Cuts five slots, at y from -0.5 to 0.5. The bound lies slightly above 0.5 so that the last
    // one is included.
    for (float y = -0.5f; y <= 0.51f; y += 0.25f) d = std::max(d, -Box(p, {0, y}, {0.22f, 0.04f}, 0.04f));
    return d;
  }));
  engine::SetUiSprite(kIconBrake, Icon([](Vec2 p) {
    float d = Box(p, {0, 0}, {0.78f, 0.5f}, 0.18f);
    for (float y = -0.25f; y <= 0.26f; y += 0.25f) d = std::max(d, -Box(p, {0, y}, {0.6f, 0.045f}, 0.04f));
    return d;
  }));
  // The horn: a trumpet's bell and its sound waves.
  engine::SetUiSprite(kIconHorn, Icon([](Vec2 p) {
    // Moves the whole horn 0.3 to the left, making room for the waves on its right.
    const Vec2 q = p + Vec2(0.3f, 0);
    const float body = Box(q, {-0.35f, 0}, {0.18f, 0.18f}, 0.04f);
    // The half height grows from 0.18 at q.x = -0.17 to about 0.65 at the mouth, q.x = 0.35; the
    // second max cuts the cone off at both ends.
    const float bell = std::max(std::abs(q.y) - (0.18f + (q.x + 0.17f) * 0.9f), std::max(-0.17f - q.x, q.x - 0.35f));
    float waves = 1e9f;
    // Each ring keeps just the part lying more than 0.6 of its radius to the right of its centre,
    // an arc of about 53 degrees either side of the axis.
    for (float r : {0.55f, 0.85f})
      waves = std::min(waves, std::max(Ring(q, {0.1f, 0}, r, 0.05f), -(q.x - 0.1f - r * 0.6f) + 0.0f * r));
    return std::min({body, bell, waves});
  }));
  // The view switch: a camera.
  engine::SetUiSprite(kIconView, Icon([](Vec2 p) {
    const float body = Box(p, {-0.1f, 0.05f}, {0.55f, 0.38f}, 0.1f);
    const float lens = Circle(p, {-0.1f, 0.05f}, 0.22f);
    const float top = Box(p, {-0.25f, -0.38f}, {0.18f, 0.1f}, 0.04f);
    const float side = std::max(Arrow(p, {0.48f, 0.05f}, {1, 0}, 0.4f, 0.3f), -1.0f);
    // The lens is cut out of the body and a smaller disc is put back, leaving a clear ring between
    // radii 0.1 and 0.22.
    return std::min({std::max(body, -lens), top, side, Circle(p, {-0.1f, 0.05f}, 0.1f)});
  }));
  engine::SetUiSprite(kIconPause, Icon([](Vec2 p) {
    return std::min(Box(p, {-0.3f, 0}, {0.16f, 0.62f}, 0.06f), Box(p, {0.3f, 0}, {0.16f, 0.62f}, 0.06f));
  }));
  // Subtracting 0.04 moves each edge outwards by that much, so the base at x = 0.45 ends up at
  // 0.49.
  engine::SetUiSprite(kIconLeft, Icon([](Vec2 p) { return Arrow(p, {0.45f, 0}, {-1, 0}, 1.0f, 0.62f) - 0.04f; }));
  engine::SetUiSprite(kIconRight, Icon([](Vec2 p) { return Arrow(p, {-0.45f, 0}, {1, 0}, 1.0f, 0.62f) - 0.04f; }));
}

}  // namespace content
