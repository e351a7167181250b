/*
 * Loads the SDK configuration from its JSON resource and serves single values from it. An
 * AppConfig accessor goes through Required() to Instance(), which loads and parses the text again,
 * so a replaced resource takes effect on the next read. Failures show in two ways: Instance() logs
 * an error and returns null, and the accessors turn that null into AppConfigMissingError.
 */
#include "sdk/config/app_config.h"

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace Kestro {

// The fields that take part in JSON. Keys absent from the text keep the struct's defaults and
// unknown keys are ignored, so a field left out of this list would quietly stay at its default.
KESTRO_JSON_RECORD(AppConfigAsset, CHANNEL, BYTE_DANCE_VIDEO_AD_ID, BYTE_DANCE_INTERS_AD_ID,
                   VERSION, BUILD_TYPE, BUILD_DATE_TIME, BYTE_DANCE_ANDROID_CHANNEL_ID,
                   DOUYIN_ZSDK_CHANNEL_ID, KUAISHOU_ZSDK_CHANNEL_ID, KUAISHOU_APP_ID,
                   KUAISHOU_GE_IS_ON, KUAISHOU_GE_ACCESS_TOKEN, KUAISHOU_GE_VERSION,
                   BYTE_DANCE_GE_IS_ON, BYTE_DANCE_GE_ACCESS_TOKEN, BYTE_DANCE_GE_AES_KEY,
                   BYTE_DANCE_GE_VERSION, HUAWEI_ZSDK_CHANNEL_ID, HUAWEI_APP_ID,
                   HUAWEI_KUAIGAME_GE_ACCESS_TOKEN, HUAWEI_KUAIGAME_GE_VERSION,
                   HUAWEI_KUAIGAME_GE_IS_ON, OPPO_ZSDK_CHANNEL_ID, BILIBILI_ZSDK_CHANNEL_ID,
                   BILIBILI_GE_ACCESS_TOKEN, BILIBILI_GE_VERSION, BILIBILI_GE_IS_ON)

AppConfigAsset AppConfigAsset::FromJsonText(const std::string& json) {
  return ZJson::FromJson<AppConfigAsset>(json);
}

std::shared_ptr<const AppConfigAsset> AppConfigAsset::Instance() {
  std::optional<std::string> text = engine::Resources::LoadText(RESOURCE_NAME);
  if (!text) {
    engine::Log::Error(std::string(RESOURCE_NAME) + ": the SDK configuration asset is missing");
    return nullptr;
  }
  // Parsing throws on broken JSON, on a non-object such as [1,2] and on a wrongly typed value such
  // as "VERSION": 3; each ends in the error line and null.
  try {
    return std::make_shared<const AppConfigAsset>(FromJsonText(*text));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(RESOURCE_NAME) +
                       ": the SDK configuration asset cannot be read: " + e.what());
    return nullptr;
  }
}

std::string AppConfigAsset::ToLogText() const {
  // Masking works on a JSON copy, so the record keeps its real values.
  ZNode j = *this;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // Secrets are found by the ending of the field name. A new secret field needs one of these
    // endings, or its value appears in the text in full.
    const bool secret = key.ends_with("_ACCESS_TOKEN") || key.ends_with("_AES_KEY");
    // An empty secret stays empty, so the text still shows that it is not set.
    if (secret && it.value().is_string() && !it.value().get<std::string>().empty())
      it.value() = "***";
  }
  return ZJson::Dump(j);
}

namespace {
std::shared_ptr<const AppConfigAsset> Required() {
  auto a = AppConfigAsset::Instance();
  if (!a)
    throw AppConfigMissingError(std::string(AppConfigAsset::RESOURCE_NAME) +
                                " is missing or unreadable");
  return a;
}
}  // namespace

// Returns a copy: the record dies with the temporary pointer at the end of the statement, so a
// reference into it would dangle. Reading several fields parses the asset once per field.
#define KESTRO_APP_CONFIG_FIELD(Type, Name) \
  Type AppConfig::Name() {                  \
    return Required()->Name;                \
  }
KESTRO_APP_CONFIG_FIELD(AppChannel, CHANNEL)
KESTRO_APP_CONFIG_FIELD(std::string, BYTE_DANCE_VIDEO_AD_ID)
KESTRO_APP_CONFIG_FIELD(std::string, BYTE_DANCE_INTERS_AD_ID)
KESTRO_APP_CONFIG_FIELD(std::string, VERSION)
KESTRO_APP_CONFIG_FIELD(BuildType, BUILD_TYPE)
KESTRO_APP_CONFIG_FIELD(std::string, BUILD_DATE_TIME)
KESTRO_APP_CONFIG_FIELD(int32_t, BYTE_DANCE_ANDROID_CHANNEL_ID)
KESTRO_APP_CONFIG_FIELD(int32_t, DOUYIN_ZSDK_CHANNEL_ID)
KESTRO_APP_CONFIG_FIELD(int32_t, KUAISHOU_ZSDK_CHANNEL_ID)
KESTRO_APP_CONFIG_FIELD(std::string, KUAISHOU_APP_ID)
KESTRO_APP_CONFIG_FIELD(bool, KUAISHOU_GE_IS_ON)
KESTRO_APP_CONFIG_FIELD(std::string, KUAISHOU_GE_ACCESS_TOKEN)
KESTRO_APP_CONFIG_FIELD(int32_t, KUAISHOU_GE_VERSION)
KESTRO_APP_CONFIG_FIELD(bool, BYTE_DANCE_GE_IS_ON)
KESTRO_APP_CONFIG_FIELD(std::string, BYTE_DANCE_GE_ACCESS_TOKEN)
KESTRO_APP_CONFIG_FIELD(std::string, BYTE_DANCE_GE_AES_KEY)
KESTRO_APP_CONFIG_FIELD(int32_t, BYTE_DANCE_GE_VERSION)
KESTRO_APP_CONFIG_FIELD(int32_t, HUAWEI_ZSDK_CHANNEL_ID)
KESTRO_APP_CONFIG_FIELD(std::string, HUAWEI_APP_ID)
KESTRO_APP_CONFIG_FIELD(bool, HUAWEI_KUAIGAME_GE_IS_ON)
KESTRO_APP_CONFIG_FIELD(std::string, HUAWEI_KUAIGAME_GE_ACCESS_TOKEN)
KESTRO_APP_CONFIG_FIELD(int32_t, HUAWEI_KUAIGAME_GE_VERSION)
KESTRO_APP_CONFIG_FIELD(int32_t, OPPO_ZSDK_CHANNEL_ID)
KESTRO_APP_CONFIG_FIELD(int32_t, BILIBILI_ZSDK_CHANNEL_ID)
KESTRO_APP_CONFIG_FIELD(std::string, BILIBILI_GE_ACCESS_TOKEN)
KESTRO_APP_CONFIG_FIELD(int32_t, BILIBILI_GE_VERSION)
KESTRO_APP_CONFIG_FIELD(bool, BILIBILI_GE_IS_ON)
#undef KESTRO_APP_CONFIG_FIELD

}  // namespace Kestro
