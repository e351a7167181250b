/*
 * Paints the brands' signs into one shared 256 x 256 texture, a 32-pixel row per brand, and builds
 * a board mesh whose front maps to one of those rows. The picture goes through PaintPixels, so it
 * may still be in the making when the material is handed out. Material and meshes are built on
 * first request and then shared, and a brand number outside the table wraps round. The row layout
 * set by the constants ties the painter to the mesh's texture coordinates, so the two must change
 * together.
 */
#include "content/art/brand_signs.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "content/art/art_worker.h"

namespace content {

namespace {

const char* const kBrands[kBrandCount] = {"KOALA MART", "RIVERSIDE CAFE", "NOVA PHONES", "SUNNY BAKERY",
                                          "METRO BOOKS", "ZIPPY PIZZA",    "BLUE FERN",   "ORBIT TOYS"};
const uint8_t kColours[kBrandCount][3] = {{200, 40, 40}, {30, 90, 160}, {60, 60, 70}, {230, 150, 30},
                                          {40, 120, 70}, {210, 80, 20}, {20, 110, 130}, {120, 50, 150}};

// A 5 x 7 capital alphabet: each row of a letter is 5 bits, the top row first.
const uint8_t kGlyphs[26][7] = {
    {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
    {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
    {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
    {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
    {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
    {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
    {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
    {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
    {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31}};

// Picture width, height of one brand's row, and pixels per glyph dot, so a letter is 15 x 21
// pixels.
constexpr int kWidth = 256, kRow = 32, kScale = 3;

engine::TexturePtr Paint() {
  auto t = std::make_shared<engine::Texture>();
  t->width = kWidth;
  t->height = kRow * kBrandCount;
  t->repeat = false;
  PaintPixels(t, [](std::vector<uint8_t>& pixels, const engine::Texture&) {
    for (int b = 0; b < kBrandCount; ++b) {
      // The board's colour with a light rim, then the name centred in white.
      for (int y = 0; y < kRow; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const bool rim = y < 2 || y >= kRow - 2 || x < 2 || x >= kWidth - 2;
          // The size_t cast comes before the multiplication by the width, and 4 is the bytes per
          // pixel.
          uint8_t* p = &pixels[(size_t(b * kRow + y) * kWidth + x) * 4];
          for (int c = 0; c < 3; ++c) p[c] = rim ? 235 : kColours[b][c];
          p[3] = 255;
        }
      const char* name = kBrands[b];
      const int len = int(std::strlen(name)), advance = 6 * kScale;
      // The gap after the last letter is left out of the centring. KOALA MART has 10 characters at
      // 18 pixels each, less 3, so 177 pixels, and starts at x0 = (256 - 177) / 2 = 39; y0 is (32
      // - 21) / 2 = 5.
      const int x0 = (kWidth - (len * advance - kScale)) / 2, y0 = (kRow - 7 * kScale) / 2;
      for (int i = 0; i < len; ++i) {
        // A space has no glyph but still takes up its advance, as x is worked out from i.
        if (name[i] < 'A' || name[i] > 'Z') continue;
        const uint8_t* g = kGlyphs[name[i] - 'A'];
        for (int gy = 0; gy < 7; ++gy)
          for (int gx = 0; gx < 5; ++gx) {
            // Bit 16 is the leftmost column, so a row of 14 (binary 01110) lights columns 1 to 3.
            if (!(g[gy] & (16 >> gx))) continue;
            for (int sy = 0; sy < kScale; ++sy)
              for (int sx = 0; sx < kScale; ++sx) {
                const int x = x0 + i * advance + gx * kScale + sx, y = b * kRow + y0 + gy * kScale + sy;
                // A name too wide for the board is cut at its sides; without this its pixels would
                // spill into the neighbouring lines.
                if (x < 0 || x >= kWidth) continue;
                uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
                p[0] = p[1] = p[2] = 250;
              }
          }
      }
    }
  });
  return t;
}

}  // namespace

// The second modulo is for negative numbers, whose remainder in C++ is negative: -1 gives -1, then
// 7, the last brand.
const char* BrandName(int brand) { return kBrands[((brand % kBrandCount) + kBrandCount) % kBrandCount]; }

engine::MaterialPtr BrandSignMaterial() {
  static engine::MaterialPtr m = [] {
    auto mat = engine::Material::Colored({1, 1, 1, 1});
    mat->texture = Paint();
    return mat;
  }();
  return m;
}

engine::MeshPtr BrandSignMesh(int brand) {
  static std::array<engine::MeshPtr, kBrandCount> meshes;
  const int b = ((brand % kBrandCount) + kBrandCount) % kBrandCount;
  if (meshes[b]) return meshes[b];
  // A board 4 x 0.6 x 0.12 m: its front shows the brand's row, the rest the rim.
  auto m = std::make_shared<engine::Mesh>();
  const float hw = 2.0f, hh = 0.3f, d = 0.12f;
  // Two pixel rows are trimmed at the top and bottom so the front leaves out the painted rim
  // there. For brand 3 the row spans 96 to 128, giving v0 = 98 / 256 and v1 = 126 / 256.
  const float v0 = float(b * kRow + 2) / (kRow * kBrandCount), v1 = float((b + 1) * kRow - 2) / (kRow * kBrandCount);
  // The centre of the row's first pixel, which lies in the rim; the other five faces use this one
  // point and so get a flat colour.
  const engine::Vec2 rim(0.5f / kWidth, float(b * kRow) / (kRow * kBrandCount) + 0.5f / (kRow * kBrandCount));
  // Adds one face from four corners given in order round it. The corners may run either way, as
  // the winding is chosen from the normal n, but each texture coordinate must stay with its
  // corner.
  auto quad = [&](engine::Vec3 a, engine::Vec3 bb, engine::Vec3 c, engine::Vec3 dd, engine::Vec3 n, engine::Vec2 ta,
                  engine::Vec2 tb, engine::Vec2 tc, engine::Vec2 td) {
    // Taken before the corners are added, so it is the index of the first of them.
    const uint32_t i = uint32_t(m->vertices.size());
    m->vertices.push_back({a, n, ta});
    m->vertices.push_back({bb, n, tb});
    m->vertices.push_back({c, n, tc});
    m->vertices.push_back({dd, n, td});
    // Wound so that cross(b - a, c - a) points along n.
    if (glm::dot(glm::cross(bb - a, c - a), n) >= 0)
      m->indices.insert(m->indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    else
      m->indices.insert(m->indices.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
  };
  // Front (+Z): the picture's left at -X seen from the front... which is +X in
  // these axes seen from +Z looking back, so u runs from +X to -X.
  quad({hw, -hh, d}, {-hw, -hh, d}, {-hw, hh, d}, {hw, hh, d}, {0, 0, 1}, {0, v1}, {1, v1}, {1, v0}, {0, v0});
  quad({-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}, {0, 0, -1}, rim, rim, rim, rim);
  quad({-hw, hh, 0}, {hw, hh, 0}, {hw, hh, d}, {-hw, hh, d}, {0, 1, 0}, rim, rim, rim, rim);
  quad({-hw, -hh, d}, {hw, -hh, d}, {hw, -hh, 0}, {-hw, -hh, 0}, {0, -1, 0}, rim, rim, rim, rim);
  quad({hw, -hh, 0}, {hw, -hh, d}, {hw, hh, d}, {hw, hh, 0}, {1, 0, 0}, rim, rim, rim, rim);
  quad({-hw, -hh, d}, {-hw, -hh, 0}, {-hw, hh, 0}, {-hw, hh, d}, {-1, 0, 0}, rim, rim, rim, rim);
  m->Changed();
  meshes[b] = m;
  return m;
}

}  // namespace content
