// Whether a frame's GUI would put on the screen what the last frame shown
// put there: ImGui's draw lists (the UI canvas and the GUI passes: every
// vertex, index, clip rectangle and texture) compared byte for byte, with a
// stamp for what the lists do not show (textures changed in place, a new
// font atlas). A few hundred kilobytes copied and compared in a menu; the
// frame it saves costs the software rasteriser milliseconds.
//
//   if (sceneStill && change.Same(ImGui::GetDrawData(), stamp)) skip the frame;
#pragma once

#include <cstdint>
#include <vector>

struct ImDrawData;

namespace engine {

class ScreenChange {
 public:
  // True when data and stamp equal those of the last call since Forget;
  // remembers them for the next call either way.
  bool Same(const ImDrawData* data, uint64_t stamp);
  // The next call compares with nothing (the screen may show anything).
  void Forget() { valid_ = false; }

 private:
  std::vector<unsigned char> last_, now_;
  bool valid_ = false;
};

}  // namespace engine
