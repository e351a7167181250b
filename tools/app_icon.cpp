// Writes the game's icon (the painted emblem) as a PNG: the desktop entry
// installs it. Usage: app_icon OUTPUT.png [SIZE]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <stb_image_write.h>

#include "flow/sceneflow/logo_art.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: app_icon OUTPUT.png [SIZE]\n");
    return 2;
  }
  const int size = argc > 2 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 2048) {
    std::fprintf(stderr, "app_icon: size %s is outside 16-2048\n", argc > 2 ? argv[2] : "");
    return 2;
  }
  const auto px = logo_art::PaintIcon(size);
  if (!stbi_write_png(argv[1], size, size, 4, px.data(), size * 4)) {
    std::fprintf(stderr, "app_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
