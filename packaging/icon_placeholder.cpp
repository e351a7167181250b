// Writes a stand-in application icon (a rotor over a yellow disc) until the
// drawn one replaces the app_icon target.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icon_placeholder OUT.png\n");
    return 2;
  }
  const int n = 128;
  std::vector<unsigned char> px(static_cast<size_t>(n * n * 4), 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = x - n / 2.0f + 0.5f, dy = y - n / 2.0f + 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      unsigned char* p = &px[static_cast<size_t>((y * n + x) * 4)];
      if (r > n * 0.47f) continue;  // transparent outside the disc
      p[0] = 245, p[1] = 190, p[2] = 40, p[3] = 255;
      const bool blade = (std::fabs(dy) < 5 && std::fabs(dx) < n * 0.4f) || (std::fabs(dx) < 5 && std::fabs(dy) < n * 0.4f);
      if (blade || r < 12) p[0] = 40, p[1] = 50, p[2] = 60;
    }
  return stbi_write_png(argv[1], n, n, 4, px.data(), n * 4) ? 0 : 1;
}
