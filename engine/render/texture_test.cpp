#include <gtest/gtest.h>

#include <vector>

#include "engine/render/texture.h"

namespace engine {
namespace {

std::vector<uint8_t> Grey(std::initializer_list<int> levels) {
  std::vector<uint8_t> px;
  for (int v : levels) px.insert(px.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 255});
  return px;
}

// Each level below is the rounded mean of the 2 x 2 pixels it covers; odd
// and one-pixel sides go down to at least one pixel, as GL's chain does.
TEST(TextureMipmaps, HalfSizeIsTheRoundedMeanOfEachTwoByTwo) {
  struct Case {
    int w, h;
    std::vector<uint8_t> in;
    int ow, oh;
    std::vector<uint8_t> out;
  };
  const Case cases[] = {
      {2, 2, Grey({0, 255, 255, 0}), 1, 1, Grey({128})},
      {4, 2, Grey({10, 20, 100, 100, 30, 41, 0, 1}), 2, 1, Grey({25, 50})},
      {3, 1, Grey({1, 2, 200}), 1, 1, Grey({2})},
      {1, 4, Grey({0, 4, 8, 9}), 1, 2, Grey({2, 9})},
      {1, 1, Grey({77}), 1, 1, Grey({77})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::vector<uint8_t> out = HalfSize(c.in, c.w, c.h);
    EXPECT_EQ(out.size(), size_t(c.ow) * c.oh * 4);
    EXPECT_EQ(out, c.out);
  }
  // Alpha is averaged like the colours.
  const std::vector<uint8_t> half = HalfSize({0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, 2, 2);
  EXPECT_EQ(half[3], 191);
}

}  // namespace
}  // namespace engine
