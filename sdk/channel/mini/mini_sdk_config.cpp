/*
 * Turns the shared mini-game values into one log line and puts them back to their starting state.
 */
#include "sdk/channel/mini/mini_sdk_config.h"

#include "engine/core/text.h"

namespace PelSDK {

using engine::ToText;

// A set token appears as six asterisks whatever its length, so the line shows only whether one
// exists.
std::string MiniSDKConfig::ToLogText() {
  return "onlineGame:" + ToText(onlineGame) + " gameType:" + ToText(gameType) +
         " gameId:" + ToText(gameId) + " AndroidchannelId:" + ToText(AndroidchannelId) +
         " IOSchannelId:" + ToText(IOSchannelId) + " gameVersion:" + gameVersion +
         " gameVersionCode:" + ToText(gameVersionCode) + " channelId:" + ToText(channelId) +
         " sdkVersionCode:" + sdkVersionCode + " userId:" + userId +
         " token:" + (token.empty() ? "" : "******") + " nickName:" + nickName +
         " openId:" + openId;
}

// These values repeat the initializers in the header, and both places must change together.
void MiniSDKConfig::Reset() {
  onlineGame = false;
  gameType = 3;
  gameId = 0;
  AndroidchannelId = 0;
  IOSchannelId = 0;
  gameVersion = "1.0.0";
  gameVersionCode = 1;
  channelId = 0;
  sdkVersionCode = "0";
  userId.clear();
  token.clear();
  nickName.clear();
  openId.clear();
}

}  // namespace PelSDK
