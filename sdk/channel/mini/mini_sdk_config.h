// MiniSDKConfig: the mini-game build's class-wide values, filled by the
// mini-platform code after its login. `token` is a credential issued at run
// time: nothing here or in the bridge ever writes it to a log line; use
// ToLogText() when the values must be shown.
#pragma once

#include <cstdint>
#include <string>

namespace PelSDK {

struct MiniSDKConfig {
  static inline bool onlineGame = false;
  static inline int32_t gameType = 3;
  static inline int32_t gameId = 0;
  static inline int32_t AndroidchannelId = 0;
  static inline int32_t IOSchannelId = 0;
  static inline std::string gameVersion = "1.0.0";
  static inline int32_t gameVersionCode = 1;
  static inline int32_t channelId = 0;
  static inline std::string sdkVersionCode = "0";
  // Empty until the mini platform has answered.
  static inline std::string userId;
  static inline std::string token;
  static inline std::string nickName;
  static inline std::string openId;

  // Every value for a log line, the token masked.
  static std::string ToLogText();
  // Back to the starting values (tests).
  static void Reset();
};

}  // namespace PelSDK
