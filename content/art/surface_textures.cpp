/*
 * Generates a texture for each surface kind from formulas over the unit square. Make picks the
 * size, the metres per repeat and a colour function, and Paint wraps that function in a job for
 * PaintPixels, which runs it at once or on the worker. The patterns are built from hashed lattice
 * noise, joints and stripes with fixed seeds, so a kind gives the same pixels each time.
 * SurfaceTexture keeps one texture per kind, while PaintSurfaceTexture makes a fresh one; either
 * may be returned before its pixels are done.
 */
#include "content/art/surface_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "content/art/art_worker.h"

namespace content {

namespace {

// Tileable value noise: the lattice wraps at period cells.
float Lattice(int x, int y, int period, uint32_t seed) {
  // Wraps negative cells as well: with a period of 4, x = -1 becomes 3 and x = 4 becomes 0, so
  // opposite edges read the same values.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  // Unsigned arithmetic, where overflow simply wraps; the result depends on nothing but the cell
  // and the seed.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 24 bits are kept, which a float holds exactly, giving 0 to 1 with both ends possible.
  return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

float Noise(float u, float v, int period, uint32_t seed) {
  const float x = u * period, y = v * period;
  const int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - xi, fy = y - yi;
  // Smooths the blend so its slope is zero at the lattice points and the cells don't show as
  // creases; 0.25 becomes 0.156, and 0.5 stays 0.5.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(xi, yi, period, seed), b = Lattice(xi + 1, yi, period, seed);
  const float c = Lattice(xi, yi + 1, period, seed), d = Lattice(xi + 1, yi + 1, period, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of noise from period base upwards, 0..1.
float Fractal(float u, float v, int base, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  // Each octave doubles the cells and halves the weight. Doubling keeps the period whole, so each
  // octave still tiles, and the shifted seed stops the octaves from repeating one another's
  // pattern.
  for (int i = 0; i < octaves; ++i, base *= 2, amp *= 0.5f) {
    sum += amp * Noise(u, v, base, seed + i * 17);
    norm += amp;
  }
  // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875, so dividing by the sum brings the result back
  // to 0..1. At least one octave is needed, or this divides zero by zero.
  return sum / norm;
}

// One random value per whole index pair, for shading single stones or bricks; the period is so
// large that the small indices used here don't wrap.
float Hash(int a, int b, uint32_t seed) { return Lattice(a, b, 1 << 20, seed); }

struct Rgb {
  float r, g, b;
};

engine::TexturePtr Paint(int size, float metres, std::function<Rgb(float u, float v)> at) {
  auto t = std::make_shared<engine::Texture>();
  t->width = t->height = size;
  t->metres = metres;
  // The job owns its copies of size and at, because it may run after this function has returned.
  // Width, height and metres are set before it is handed over.
  PaintPixels(t, [size, at = std::move(at)](std::vector<uint8_t>& px, const engine::Texture&) {
    auto byte = [](float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Sampled at pixel centres, so x = 0 of 128 gives u = 0.0039 and u never reaches 1.
        const Rgb c = at((x + 0.5f) / size, (y + 0.5f) / size);
        uint8_t* p = &px[(size_t(y) * size + x) * 4];
        p[0] = byte(c.r);
        p[1] = byte(c.g);
        p[2] = byte(c.b);
        p[3] = 255;
      }
  });
  return t;
}

Rgb Grey(float f) { return {f, f, f}; }

// Joints between the cw x ch tiles of the unit square: 0 in a joint of the
// given width (in units of the square), 1 inside a tile.
float Joint(float u, float v, int cw, int ch, float width) {
  // The distance to the nearest tile edge is measured within the tile, then divided by the tile
  // count to bring it back to units of the square. In a 128-pixel picture a width of 0.008 catches
  // one pixel on each side of an edge, so the joint is two pixels wide.
  const float fx = u * cw - std::floor(u * cw), fy = v * ch - std::floor(v * ch);
  const float jx = std::min(fx, 1 - fx) / cw, jy = std::min(fy, 1 - fy) / ch;
  return std::min(jx, jy) < width ? 0.0f : 1.0f;
}

engine::TexturePtr Make(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Asphalt:
      return Paint(256, 4.0f, [](float u, float v) {
        const float grain = Noise(u, v, 128, 1) * 0.5f + Noise(u, v, 64, 2) * 0.5f;
        const float wear = Fractal(u, v, 4, 3, 3);
        float f = 0.84f + 0.3f * (grain - 0.5f) + 0.22f * (wear - 0.5f);
        // With 256 cells over 256 pixels each sample falls in the middle of a cell and averages
        // four lattice values, so passing a threshold this high is rare.
        if (Noise(u, v, 256, 4) > 0.93f) f -= 0.12f;  // dark stones
        if (Noise(u, v, 256, 5) > 0.95f) f += 0.1f;   // light stones
        // A tar-sealed crack wandering across.
        const float crack = std::abs(v - 0.3f - 0.08f * std::sin(u * 6.2832f * 2) - 0.05f * Noise(u, v, 16, 6));
        // The sine makes two whole waves across the picture and the noise wraps, so the crack
        // meets itself at the left and right edges.
        if (crack < 0.004f) f *= 0.72f;
        return Grey(f);
      });
    case SurfaceKind::LanePaint:
      return Paint(128, 2.0f, [](float u, float v) {
        const float wear = Fractal(u, v, 8, 3, 11);
        float f = 0.97f - 0.06f * Noise(u, v, 64, 12);
        // Wear of 0.2 gives 0.72, and at the threshold 0.78, so even the lightest worn spot is
        // visibly darker than the paint.
        if (wear < 0.32f) f = 0.62f + 0.5f * wear;  // worn through to the asphalt
        return Grey(f);
      });
    case SurfaceKind::Kerb:
      return Paint(128, 2.0f, [](float u, float v) {
        // Two stones a repeat, each a shade of its own.
        const int stone = int(u * 2);
        float f = 0.88f + 0.08f * (Hash(stone, 0, 21) - 0.5f) + 0.1f * (Noise(u, v, 32, 22) - 0.5f);
        const float fx = u * 2 - std::floor(u * 2);
        if (fx < 0.015f || fx > 0.985f) f *= 0.6f;
        return Grey(f);
      });
    case SurfaceKind::Paving:
      return Paint(128, 1.2f, [](float u, float v) {
        const int sx = int(u * 2), sy = int(v * 2);
        float f = 0.9f + 0.07f * (Hash(sx, sy, 31) - 0.5f) + 0.08f * (Noise(u, v, 64, 32) - 0.5f);
        f *= Joint(u, v, 2, 2, 0.008f) > 0 ? 1.0f : 0.66f;
        return Grey(f);
      });
    case SurfaceKind::Grass:
      return Paint(256, 6.0f, [](float u, float v) {
        const float blades = Noise(u, v, 128, 41), patch = Fractal(u, v, 4, 3, 42);
        const float f = 0.74f + 0.3f * blades + 0.2f * (patch - 0.5f);
        // Starts where patch passes 0.55 and is full from about 0.88; a patch of 0.75 gives 0.6,
        // which lifts red and lowers blue.
        const float dry = std::clamp((patch - 0.55f) * 3, 0.0f, 1.0f);  // yellower patches
        return Rgb{f * (1 + 0.18f * dry), f * (1 - 0.02f * dry), f * (1 - 0.2f * dry)};
      });
    case SurfaceKind::Sand:
      return Paint(128, 3.0f, [](float u, float v) {
        const float f = 0.88f + 0.12f * Noise(u, v, 128, 51) + 0.06f * (Fractal(u, v, 4, 2, 52) - 0.5f);
        return Grey(f);
      });
    case SurfaceKind::Water:
      return Paint(128, 8.0f, [](float u, float v) {
        const float f = 0.9f + 0.1f * Fractal(u, v, 8, 3, 61);
        return Grey(f);
      });
    case SurfaceKind::Walls:
      // 2.4 m a repeat: 10 bricks of 0.24 m by 32 courses of 0.075 m,
      // concrete panels of 1.2 m, plaster with weather streaks.
      return Paint(256, 2.4f, [](float u, float v) {
        const float plaster = 0.9f + 0.08f * (Fractal(u, v, 16, 3, 71) - 0.5f) -
                              0.05f * std::max(0.0f, Noise(u * 0.0f + u, v * 0.1f, 32, 72) - 0.6f);
        const int course = int(v * 32);
        // Odd courses are shifted by half a brick. The number of courses is even, so the
        // alternation carries on across the vertical repeat.
        const float bu = u * 10 + 0.5f * (course % 2);
        const int brick = int(std::floor(bu));
        const float fx = bu - brick, fy = v * 32 - course;
        float brickF = 0.82f + 0.16f * (Hash(brick, course, 73) - 0.5f) + 0.06f * (Noise(u, v, 128, 74) - 0.5f);
        // Measured as parts of one brick: 0.05 of 0.24 m is 12 mm, and 0.14 of 0.075 m is about 10
        // mm.
        if (fx < 0.05f || fy < 0.14f) brickF = 1.0f;  // light mortar
        const float px = u * 2 - std::floor(u * 2), py = v * 2 - std::floor(v * 2);
        float panel = 0.9f + 0.05f * (Noise(u, v, 64, 75) - 0.5f) + 0.04f * (Hash(int(u * 2), int(v * 2), 76) - 0.5f);
        if (px < 0.012f || py < 0.012f) panel *= 0.7f;
        return Rgb{std::min(plaster, 1.0f), brickF, panel};
      });
    case SurfaceKind::Roof:
      return Paint(128, 4.0f, [](float u, float v) {
        float f = 0.85f + 0.14f * Noise(u, v, 128, 81) + 0.06f * (Fractal(u, v, 4, 2, 82) - 0.5f);
        const float sx = u * 4 - std::floor(u * 4);
        // A quarter of the picture is 32 pixels, whose first centre is at sx = 0.0156, so this
        // darkens a single column; a limit below that would lose the seams.
        if (sx < 0.02f) f *= 0.8f;  // membrane seams
        return Grey(f);
      });
    case SurfaceKind::Tyre:
      return Paint(128, 0.0f, [](float u, float v) {
        // u round the tyre, v across its width: blocks between grooves.
        const float fu = u * 36 - std::floor(u * 36);
        const bool groove = std::abs(v - 0.5f) < 0.04f || std::abs(v - 0.22f) < 0.03f || std::abs(v - 0.78f) < 0.03f;
        const bool sipe = fu < 0.16f && std::abs(v - 0.5f) > 0.08f;
        float f = 1.0f - 0.06f * Noise(u, v, 64, 91);
        if (groove || sipe) f = 0.35f;
        // Tested last, so the shoulder overrides the sipes that would otherwise run out to the
        // edge.
        if (v < 0.06f || v > 0.94f) f = 0.8f;  // the shoulder
        return Grey(f);
      });
    case SurfaceKind::Count: break;
  }
  return nullptr;
}

}  // namespace

engine::TexturePtr SurfaceTexture(SurfaceKind kind) {
  static std::array<engine::TexturePtr, size_t(SurfaceKind::Count)> cache;
  const size_t i = size_t(kind);
  // Count has no slot of its own, and a negative value turns into a huge size_t, so both end here.
  if (i >= cache.size()) return nullptr;
  if (!cache[i]) cache[i] = Make(kind);
  return cache[i];
}

engine::TexturePtr PaintSurfaceTexture(SurfaceKind kind) { return Make(kind); }

float MeanLevel(const engine::Texture& t) {
  // The worker may still be filling the pixels, and they must not be read before it is done.
  t.WaitForPixels();
  if (t.pixels.empty()) return 0;
  double sum = 0;
  // Steps over whole pixels and reads red alone, so for Walls this measures the plaster and not
  // the brick or the panels.
  for (size_t i = 0; i < t.pixels.size(); i += 4) sum += t.pixels[i];
  return float(sum / (t.pixels.size() / 4) / 255.0);
}

}  // namespace content
