#include "sdk/config/ktr_channels.h"

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "sdk/config/app_config.h"
#include "sdk/core/zjson.h"

namespace Kestro {

KESTRO_JSON_RECORD(KTRChannels, ByteDanceChannelID, DouyinZSDKChannelID, WechatChannelID,
                   WechatZSDKChannelID, WechatZUBChannelID, OppoChannelID, OppoZUBChannelID,
                   OppoZSDKChannelID, VivoChannelID, VivoZUBChannelID, VivoZSDKChannelID)

void KTRChannels::Reset() {
  _instance.reset();
}

int32_t KTRChannels::GetChannelID() {
  if (!_instance) {
    if (auto text = engine::Resources::LoadText(LOAD_PATH)) {
      try {
        // Assigned only after parsing succeeds, so an unreadable asset leaves _instance null and
        // the next call tries again, with another error line.
        _instance = std::make_shared<const KTRChannels>(ZJson::FromJson<KTRChannels>(*text));
      } catch (const std::exception& e) {
        engine::Log::Error(std::string(LOAD_PATH) + ": cannot be read: " + e.what());
      }
    }
  }
  if (!_instance) return -1;
  const KTRChannels& c = *_instance;
  // Throws AppConfigMissingError when the SDK configuration cannot be read, even though the
  // channel numbers did load.
  switch (AppConfig::CHANNEL()) {
    case AppChannel::ByteDanceMiniGame:
    case AppChannel::ByteDanceMiniGameIOS:
      return c.ByteDanceChannelID;
    case AppChannel::WeChat:
      return c.WechatChannelID;
    case AppChannel::OppoMini:
      return c.OppoChannelID;
    case AppChannel::VivoMini:
      return c.VivoChannelID;
    case AppChannel::WeChat_ZUB:
      return c.WechatZUBChannelID;
    case AppChannel::Vivo_ZUB:
      return c.VivoZUBChannelID;
    case AppChannel::Oppo_ZUB:
      return c.OppoZUBChannelID;
    case AppChannel::WeChat_ZSDK:
      return c.WechatZSDKChannelID;
    case AppChannel::Vivo_ZSDK:
      return c.VivoZSDKChannelID;
    case AppChannel::Oppo_ZSDK:
      return c.OppoZSDKChannelID;
    // Both Douyin_ZSDK platforms share one number, as the two ByteDance mini-game channels do.
    case AppChannel::Douyin_ZSDK_Android:
    case AppChannel::Douyin_ZSDK_IOS:
      return c.DouyinZSDKChannelID;
    default:
      return -1;
  }
}

}  // namespace Kestro
