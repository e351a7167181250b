// The build's SDK configuration: the record stored as the resource
// "KestroKit_AppConfig" (JSON, member names are the field names) and the
// static accessor AppConfig.
//
//   AppChannel ch = AppConfig::CHANNEL();
//
// Tokens and keys are configuration values of the build, never code. They
// are never written to a log: ToLogText() masks them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "sdk/config/app_channel.h"
#include "sdk/core/zjson.h"

namespace Kestro {

class AppConfigMissingError : public std::runtime_error {
 public:
  explicit AppConfigMissingError(const std::string& what) : std::runtime_error(what) {}
};

struct AppConfigAsset {
  static constexpr const char* RESOURCE_NAME = "KestroKit_AppConfig";

  AppChannel CHANNEL = AppChannel::Pel;
  std::string BYTE_DANCE_VIDEO_AD_ID;
  std::string BYTE_DANCE_INTERS_AD_ID;
  std::string VERSION = "1.0.0";
  BuildType BUILD_TYPE = BuildType::Release;
  std::string BUILD_DATE_TIME = "230830";
  int32_t BYTE_DANCE_ANDROID_CHANNEL_ID = -1;
  int32_t DOUYIN_ZSDK_CHANNEL_ID = -1;
  int32_t KUAISHOU_ZSDK_CHANNEL_ID = -1;
  std::string KUAISHOU_APP_ID;
  bool KUAISHOU_GE_IS_ON = true;
  std::string KUAISHOU_GE_ACCESS_TOKEN;
  int32_t KUAISHOU_GE_VERSION = 1;
  bool BYTE_DANCE_GE_IS_ON = true;
  std::string BYTE_DANCE_GE_ACCESS_TOKEN;
  std::string BYTE_DANCE_GE_AES_KEY;
  int32_t BYTE_DANCE_GE_VERSION = 0;
  int32_t HUAWEI_ZSDK_CHANNEL_ID = -1;
  std::string HUAWEI_APP_ID;
  std::string HUAWEI_KUAIGAME_GE_ACCESS_TOKEN;
  int32_t HUAWEI_KUAIGAME_GE_VERSION = 1;
  bool HUAWEI_KUAIGAME_GE_IS_ON = false;
  int32_t OPPO_ZSDK_CHANNEL_ID = -1;
  int32_t BILIBILI_ZSDK_CHANNEL_ID = -1;
  std::string BILIBILI_GE_ACCESS_TOKEN;
  int32_t BILIBILI_GE_VERSION = 1;
  bool BILIBILI_GE_IS_ON = false;

  // Loads the record from the resources on every access; null (with an
  // error line) when the asset is missing or unreadable.
  static std::shared_ptr<const AppConfigAsset> Instance();
  // Reads a record from JSON text; throws ZJsonError on bad text.
  static AppConfigAsset FromJsonText(const std::string& json);

  // Every field as JSON, with the access tokens and keys masked.
  std::string ToLogText() const;
};

// Each property is the field of AppConfigAsset::Instance(); without the
// asset they throw AppConfigMissingError.
class AppConfig {
 public:
  static AppChannel CHANNEL();
  static std::string BYTE_DANCE_VIDEO_AD_ID();
  static std::string BYTE_DANCE_INTERS_AD_ID();
  static std::string VERSION();
  static BuildType BUILD_TYPE();
  static std::string BUILD_DATE_TIME();
  static int32_t BYTE_DANCE_ANDROID_CHANNEL_ID();
  static int32_t DOUYIN_ZSDK_CHANNEL_ID();
  static int32_t KUAISHOU_ZSDK_CHANNEL_ID();
  static std::string KUAISHOU_APP_ID();
  static bool KUAISHOU_GE_IS_ON();
  static std::string KUAISHOU_GE_ACCESS_TOKEN();
  static int32_t KUAISHOU_GE_VERSION();
  static bool BYTE_DANCE_GE_IS_ON();
  static std::string BYTE_DANCE_GE_ACCESS_TOKEN();
  static std::string BYTE_DANCE_GE_AES_KEY();
  static int32_t BYTE_DANCE_GE_VERSION();
  static int32_t HUAWEI_ZSDK_CHANNEL_ID();
  static std::string HUAWEI_APP_ID();
  static bool HUAWEI_KUAIGAME_GE_IS_ON();
  static std::string HUAWEI_KUAIGAME_GE_ACCESS_TOKEN();
  static int32_t HUAWEI_KUAIGAME_GE_VERSION();
  static int32_t OPPO_ZSDK_CHANNEL_ID();
  static int32_t BILIBILI_ZSDK_CHANNEL_ID();
  static std::string BILIBILI_GE_ACCESS_TOKEN();
  static int32_t BILIBILI_GE_VERSION();
  static bool BILIBILI_GE_IS_ON();
};

}  // namespace Kestro
