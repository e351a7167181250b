// CommonTool::IsSeaApp: whether the build counts as an overseas build.
// Computed afresh on every call and logged through the SDK log.
#pragma once

#include <functional>

#include "sdk/config/app_channel.h"

namespace Kestro {

class CommonTool {
 public:
  static bool IsSeaApp();
  // The sub-channel of the bound implementation. The facade sits above this
  // folder, so it hands the question down when it is created; before that
  // (or in a program without the facade) the answer is Unknown.
  static inline std::function<ChannelName()> BoundChannelName;
};

}  // namespace Kestro
