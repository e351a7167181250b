// The game's emblem, painted in code: a rounded badge with a bus on a road
// under a sun (the splash, the loading screen, the window icon and the
// desktop icon made at build time). RGBA8, top row first, smooth edges.
#pragma once

#include <cstdint>
#include <vector>

namespace logo_art {

// The wide emblem for the splash and loading screens (about 2:1).
std::vector<uint8_t> PaintLogo(int width, int height);
// The square icon.
std::vector<uint8_t> PaintIcon(int size);

}  // namespace logo_art
