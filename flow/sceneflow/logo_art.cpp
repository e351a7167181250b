/*
 * Paints the logo and the icon in code as rows of RGBA bytes. PaintLogo and PaintIcon create a
 * Canvas, Scene fills it shape by shape, and Take hands over the pixels. Shapes are distance
 * functions, negative inside, in units of the shorter side, so one drawing serves any size. Later
 * shapes cover earlier ones, so the order of the calls in Scene is part of the picture.
 */
#include "flow/sceneflow/logo_art.h"

#include <algorithm>
#include <cmath>

namespace logo_art {

namespace {

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Signed distance to a rounded box centred at (cx, cy), half size (hx, hy), corner radius r.
float RoundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
  // Measures from an inner box that is smaller by r on each side. A point on the middle of the
  // right edge has qx = r, and subtracting r at the end gives 0.
  const float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// A canvas in units where the shorter side is 1, painted shape by shape
// with coverage from the distance (one pixel of smoothing).
class Canvas {
 public:
  // Starts fully transparent. The cast to size_t comes first so the product is not computed in
  // int. A 384 x 192 canvas has a unit of 192 and so measures 2 by 1.
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0), unit_(float(std::min(w, h))) {}
  template <class Dist>
  void Fill(Rgb c, Dist dist, float alpha = 1.0f) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Samples at the pixel's centre, hence the half.
        const float u = (x + 0.5f) / unit_, v = (y + 0.5f) / unit_;
        const float d = dist(u, v) * unit_;
        // The distance is in pixels here: -0.5 or less is fully covered, 0 on the edge is half
        // covered, and 0.5 or more is untouched.
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * alpha;
        if (cover <= 0) continue;
        uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
        // Usual "over" blending with colours not multiplied by alpha, which is why the sum is
        // divided by the new alpha. On an empty pixel a0 is 0 and the result is the source colour
        // itself.
        const float a0 = p[3] / 255.0f, a = cover + a0 * (1 - cover);
        auto blend = [&](uint8_t& dst, float src) {
          const float d0 = dst / 255.0f;
          dst = uint8_t(std::clamp((src * cover + d0 * a0 * (1 - cover)) / std::max(a, 1e-4f), 0.0f, 1.0f) * 255 + 0.5f);
        };
        blend(p[0], c.r);
        blend(p[1], c.g);
        blend(p[2], c.b);
        p[3] = uint8_t(a * 255 + 0.5f);
      }
  }
  // A vertical gradient inside a shape.
  template <class Dist>
  void Gradient(Rgb top, Rgb bottom, float y0, float y1, Dist dist) {
    for (int y = 0; y < h_; ++y) {
      const float v = (y + 0.5f) / unit_;
      // The colour depends only on the row, so it is mixed once for each. Rows above y0 or below
      // y1 keep the end colours, and y0 and y1 must differ.
      const Rgb c = Mix(top, bottom, std::clamp((v - y0) / (y1 - y0), 0.0f, 1.0f));
      Row(y, c, dist);
    }
  }
  // Moves the buffer out, so the canvas must not be painted on afterwards.
  std::vector<uint8_t> Take() { return std::move(px_); }
  float Width() const { return w_ / unit_; }
  float Height() const { return h_ / unit_; }

 private:
  // Paints one row with the same coverage and blending as Fill, at full opacity.
  template <class Dist>
  void Row(int y, Rgb c, Dist dist) {
    for (int x = 0; x < w_; ++x) {
      const float u = (x + 0.5f) / unit_, v = (y + 0.5f) / unit_;
      const float cover = std::clamp(0.5f - dist(u, v) * unit_, 0.0f, 1.0f);
      if (cover <= 0) continue;
      uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
      const float a0 = p[3] / 255.0f, a = cover + a0 * (1 - cover);
      const float src[3] = {c.r, c.g, c.b};
      for (int i = 0; i < 3; ++i)
        p[i] = uint8_t(std::clamp((src[i] * cover + p[i] / 255.0f * a0 * (1 - cover)) / std::max(a, 1e-4f), 0.0f, 1.0f) *
                           255 + 0.5f);
      p[3] = uint8_t(a * 255 + 0.5f);
    }
  }
  int w_, h_;
  std::vector<uint8_t> px_;
  float unit_;
};

const Rgb kSkyTop{0.16f, 0.42f, 0.86f}, kSkyLow{0.55f, 0.78f, 0.98f};
const Rgb kSun{1.0f, 0.82f, 0.25f}, kRoad{0.2f, 0.21f, 0.24f}, kLine{0.97f, 0.97f, 0.92f};
const Rgb kBus{0.98f, 0.72f, 0.1f}, kBusDark{0.8f, 0.52f, 0.05f}, kGlass{0.16f, 0.26f, 0.38f};
const Rgb kTyre{0.08f, 0.08f, 0.09f}, kRim{0.78f, 0.8f, 0.82f}, kWhite{1, 1, 1}, kFrame{0.05f, 0.12f, 0.3f};

// The scene inside a badge spanning [x0, x1] x [y0, y1] (canvas units).
void Scene(Canvas& c, float x0, float y0, float x1, float y1) {
  const float w = x1 - x0, h = y1 - y0, cx = (x0 + x1) * 0.5f;
  const float radius = std::min(w, h) * 0.18f;
  auto badge = [=](float u, float v) { return RoundBox(u, v, cx, (y0 + y1) * 0.5f, w * 0.5f, h * 0.5f, radius); };
  // Subtracting from the distance grows the badge by that amount on every side. The sky then
  // covers the middle and leaves only a rim.
  c.Fill(kFrame, [=](float u, float v) { return badge(u, v) - h * 0.035f; });
  c.Gradient(kSkyTop, kSkyLow, y0, y1, badge);
  const float s = h;  // the picture scales with the badge's height
  c.Fill(kSun, [=](float u, float v) { return Circle(u, v, x1 - w * 0.2f, y0 + s * 0.26f, s * 0.13f); });
  c.Fill(Mix(kSun, kWhite, 0.5f), [=](float u, float v) { return Circle(u, v, x1 - w * 0.2f, y0 + s * 0.26f, s * 0.08f); });
  // Road across the bottom with a dashed line.
  const float roadTop = y1 - s * 0.24f;
  // The larger of two distances is the overlap of two shapes, so the road is cut off by the
  // badge's rounded corners.
  c.Fill(kRoad, [=](float u, float v) { return std::max(badge(u, v), roadTop - v); });
  // A dash is 0.12 s long and a new one starts every 0.22 s, which leaves gaps of 0.1 s.
  for (float x = x0 + s * 0.05f; x < x1; x += s * 0.22f)
    c.Fill(kLine, [=](float u, float v) {
      return std::max(badge(u, v), RoundBox(u, v, x, y1 - s * 0.11f, s * 0.06f, s * 0.012f, s * 0.01f));
    });
  // The bus: body, roof band, window row, door, wheels with rims, head lamp.
  const float bw = std::min(w * 0.34f, s * 0.62f), bh = s * 0.21f, bx = cx - w * 0.04f, by = roadTop - bh - s * 0.035f;
  // Reaches down to 1.05 bh, while the lighter body above it ends at 0.97 bh, so a dark strip
  // remains along the lower edge.
  c.Fill(kBusDark, [=](float u, float v) { return RoundBox(u, v, bx, by + bh * 0.55f, bw, bh * 0.5f, s * 0.04f); });
  c.Fill(kBus, [=](float u, float v) { return RoundBox(u, v, bx, by + bh * 0.45f, bw, bh * 0.52f, s * 0.05f); });
  const int windows = 5;
  // Five equal slots share the length left after a margin of 0.06 s at each end; the glass takes
  // 84 per cent of a slot.
  const float ww = (bw * 2 - s * 0.12f) / windows;
  for (int i = 0; i < windows; ++i) {
    const float wx = bx - bw + s * 0.06f + ww * (i + 0.5f);
    c.Fill(kGlass, [=](float u, float v) {
      return RoundBox(u, v, wx, by + bh * 0.25f, ww * 0.42f, bh * 0.2f, s * 0.012f);
    });
  }
  c.Fill(kGlass, [=](float u, float v) {
    return RoundBox(u, v, bx + bw - s * 0.03f, by + bh * 0.42f, s * 0.025f, bh * 0.38f, s * 0.012f);
  });
  c.Fill(kWhite, [=](float u, float v) { return RoundBox(u, v, bx, by + bh * 0.66f, bw - s * 0.02f, s * 0.012f, 0.0f); });
  c.Fill(kSun, [=](float u, float v) { return Circle(u, v, bx + bw - s * 0.015f, by + bh * 0.82f, s * 0.018f); });
  // Painted after the body so that the tyres overlap its lower edge, with each rim on top of its
  // tyre.
  for (float fx : {-0.62f, 0.62f}) {
    const float wx = bx + bw * fx, wy = by + bh * 0.98f;
    c.Fill(kTyre, [=](float u, float v) { return Circle(u, v, wx, wy, s * 0.075f); });
    c.Fill(kRim, [=](float u, float v) { return Circle(u, v, wx, wy, s * 0.035f); });
  }
}

}  // namespace

std::vector<uint8_t> PaintLogo(int width, int height) {
  // An empty result for a size without pixels; it also keeps the division by the unit from meeting
  // zero.
  if (width <= 0 || height <= 0) return {};
  Canvas c(width, height);
  const float W = c.Width(), H = c.Height();
  // The margin of 0.04 leaves room for the rim, which adds about 0.032 when the height is the
  // shorter side.
  Scene(c, W * 0.03f, H * 0.04f, W * 0.97f, H * 0.96f);
  return c.Take();
}

std::vector<uint8_t> PaintIcon(int size) {
  if (size <= 0) return {};
  Canvas c(size, size);
  // On a square canvas both sides measure 1, so the bounds can be written as plain numbers.
  Scene(c, 0.04f, 0.04f, 0.96f, 0.96f);
  return c.Take();
}

}  // namespace logo_art
