// The kinds of ad object on the mini-game path, with their fixed numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace PelSDK {

enum class TovAdType : int32_t {
  Splash = 0,
  Banner = 1,
  Interst = 2,
  Reward = 3,
  HiddenVideo = 4,
  NativeBig = 5,
  FloatIcon = 6,
  NativeLucency = 7,
  NativeBanner = 8,
  NativeInterst = 9,
  NativeSplash = 10,
  InterstVideo = 11,
};

std::string_view EnumName(TovAdType t);

}  // namespace PelSDK
