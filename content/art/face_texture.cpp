#include "content/art/face_texture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content {

namespace {

// The picture wraps round the sphere: u the angle (a quarter of the way
// round faces +Z), v the height from the chin's pole (row 0) to the crown.
constexpr int kWide = 128, kHigh = 64;
constexpr float kFront = 0.25f;

struct Feature {
  float u, v;      // centre, in texture units
  float ru, rv;    // half sizes
  float r, g, b;   // what it multiplies the skin with
  float tilt = 0;  // rise of the outer end (brows), in v per u
};

float Cover(const Feature& f, float u, float v) {
  const float du = (u - f.u) / f.ru;
  const float dv = (v - f.v - f.tilt * std::abs(u - kFront)) / f.rv;
  const float d = du * du + dv * dv;
  return std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);  // an ellipse with a soft rim
}

engine::TexturePtr Paint(int variant) {
  // Bold features: a head is a dozen pixels high from the bus stop, so
  // the eyes and brows are drawn larger than life, like a toy's.
  const float eyeU = 0.052f, eyeV = 0.56f;
  const float browRise = variant == 1 ? 0.35f : (variant == 2 ? -0.2f : 0.1f);
  const float mouthW = variant == 2 ? 0.05f : 0.065f;
  std::vector<Feature> f;
  for (float s : {-1.0f, 1.0f}) {
    f.push_back({kFront + s * eyeU, eyeV, 0.02f, 0.05f, 0.08f, 0.07f, 0.07f});  // eye
    f.push_back({kFront + s * eyeU, 0.64f, 0.036f, 0.018f, 0.2f, 0.15f, 0.12f, browRise});  // brow
    f.push_back({kFront + s * 0.09f, 0.43f, 0.03f, 0.05f, 1.0f, 0.86f, 0.84f});            // cheek's blush
  }
  f.push_back({kFront, 0.47f, 0.012f, 0.07f, 0.82f, 0.76f, 0.72f});  // the nose's shade
  f.push_back({kFront, 0.375f, mouthW, 0.018f, 0.52f, 0.2f, 0.2f});  // mouth
  auto t = std::make_shared<engine::Texture>();
  t->width = kWide;
  t->height = kHigh;
  t->repeat = true;
  t->pixels.resize(size_t(kWide) * kHigh * 4);
  for (int y = 0; y < kHigh; ++y)
    for (int x = 0; x < kWide; ++x) {
      const float u = (x + 0.5f) / kWide, v = (y + 0.5f) / kHigh;
      float r = 1, g = 1, b = 1;
      for (const Feature& k : f) {
        const float c = Cover(k, u, v);
        r += (k.r - r) * c;
        g += (k.g - g) * c;
        b += (k.b - b) * c;
      }
      // A little shade under the chin and round the back of the head.
      const float back = 0.5f + 0.5f * std::cos((u - kFront) * 6.2832f);
      const float shade = (0.9f + 0.1f * back) * (0.85f + 0.15f * std::clamp(v * 3.0f, 0.0f, 1.0f));
      uint8_t* p = &t->pixels[(size_t(y) * kWide + x) * 4];
      p[0] = uint8_t(std::lround(std::clamp(r * shade, 0.0f, 1.0f) * 255));
      p[1] = uint8_t(std::lround(std::clamp(g * shade, 0.0f, 1.0f) * 255));
      p[2] = uint8_t(std::lround(std::clamp(b * shade, 0.0f, 1.0f) * 255));
      p[3] = 255;
    }
  return t;
}

}  // namespace

engine::TexturePtr FaceTexture(int variant) {
  static std::array<engine::TexturePtr, kFaceVariants> cache;
  const int i = ((variant % kFaceVariants) + kFaceVariants) % kFaceVariants;
  if (!cache[i]) cache[i] = Paint(i);
  return cache[i];
}

}  // namespace content
