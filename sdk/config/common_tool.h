// CommonTool::IsSeaApp: whether the build counts as an overseas build.
// Computed afresh on every call and logged through the SDK log.
#pragma once

namespace Kestro {

class CommonTool {
 public:
  static bool IsSeaApp();
};

}  // namespace Kestro
