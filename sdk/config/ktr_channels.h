// KTRChannels: the publisher platform's channel numbers (resource
// "KestroKit/KTRChannels"), -1 where not set.
#pragma once

#include <memory>
#include <string>

namespace Kestro {

struct KTRChannels {
  int32_t ByteDanceChannelID = -1;
  int32_t DouyinZSDKChannelID = -1;
  int32_t WechatChannelID = -1;
  int32_t WechatZSDKChannelID = -1;
  int32_t WechatZUBChannelID = -1;
  int32_t OppoChannelID = -1;
  int32_t OppoZUBChannelID = -1;
  int32_t OppoZSDKChannelID = -1;
  int32_t VivoChannelID = -1;
  int32_t VivoZUBChannelID = -1;
  int32_t VivoZSDKChannelID = -1;

  static constexpr const char* LOAD_PATH = "KestroKit/KTRChannels";
  static inline const std::string ASSET_DATABASE_PATH =
      std::string("Assets/KestroKit_Gen/Resources/") + LOAD_PATH + ".asset";

  // The number for the configured channel, or -1 (no asset, or a channel
  // without a number). The asset is loaded once; a missing one is looked
  // for again on the next call.
  static int32_t GetChannelID();
  // Forgets the loaded asset (tests that swap resources).
  static void Reset();

 private:
  static inline std::shared_ptr<const KTRChannels> _instance;
};

}  // namespace Kestro
