#include "content/art/surface_textures.h"

#include "content/art/art_worker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace content {
namespace {

// Brightness spread of a texture's red channel and how far its opposite
// edges differ (a tiling texture's last column runs on into its first).
struct Stats {
  float spread, edgeStep, innerStep;
};

Stats Measure(const engine::Texture& t) {
  double sum = 0, sq = 0, edge = 0, inner = 0;
  const int n = t.width * t.height;
  auto at = [&](int x, int y) { return t.pixels[(size_t(y) * t.width + x) * 4] / 255.0; };
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      sum += at(x, y);
      sq += at(x, y) * at(x, y);
    }
  for (int y = 0; y < t.height; ++y) {
    edge += std::abs(at(t.width - 1, y) - at(0, y));
    inner += std::abs(at(t.width / 2, y) - at(t.width / 2 - 1, y));
  }
  const double m = sum / n;
  return {float(std::sqrt(sq / n - m * m)), float(edge / t.height), float(inner / t.height)};
}

TEST(SurfaceTextures, EachIsDetailAroundItsMaterialsColourAndTiles) {
  for (int k = 0; k < int(SurfaceKind::Count); ++k) {
    const engine::TexturePtr t = SurfaceTexture(SurfaceKind(k));
    ASSERT_TRUE(t) << k;
    EXPECT_EQ(t, SurfaceTexture(SurfaceKind(k))) << "painted once, then shared";
    ASSERT_EQ(t->pixels.size(), size_t(t->width) * t->height * 4) << k;
    EXPECT_EQ(t->width & (t->width - 1), 0) << "a power of two, for its mipmaps";
    // It multiplies the material's colour: near white on average, never black.
    const float mean = MeanLevel(*t);
    EXPECT_GT(mean, 0.6f) << k;
    EXPECT_LE(mean, 1.0f) << k;
    const Stats s = Measure(*t);
    EXPECT_GT(s.spread, 0.01f) << "texture " << k << " is flat";
    // Across the wrap the step is no bigger than between two inner columns.
    EXPECT_LT(s.edgeStep, s.innerStep * 2.5f + 0.02f) << "texture " << k << " shows a seam";
  }
  EXPECT_EQ(SurfaceTexture(SurfaceKind::Count), nullptr);
}

// A windowed start paints on a worker what the scene asks for, in order: the
// pictures are the ones the main thread paints, to the byte.
TEST(SurfaceTextures, PaintedOnTheWorkerTheyAreTheSamePixels) {
  std::vector<engine::TexturePtr> onWorker;
  PaintOnWorker();
  for (int k = 0; k < int(SurfaceKind::Count); ++k) onWorker.push_back(PaintSurfaceTexture(SurfaceKind(k)));
  PaintOnWorker(false);  // what was queued is still painted
  for (int k = 0; k < int(SurfaceKind::Count); ++k) {
    const engine::TexturePtr here = PaintSurfaceTexture(SurfaceKind(k));
    EXPECT_FALSE(here->painting.valid());
    ASSERT_TRUE(onWorker[k]->painting.valid()) << k;
    onWorker[k]->WaitForPixels();
    EXPECT_EQ(onWorker[k]->width, here->width);
    EXPECT_EQ(onWorker[k]->metres, here->metres);
    EXPECT_TRUE(onWorker[k]->pixels == here->pixels) << "texture " << k;
  }
}

}  // namespace
}  // namespace content
