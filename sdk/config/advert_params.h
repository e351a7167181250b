// The advertising controls that the channel publisher delivers as JSON
// text. Plain data: a missing key leaves the field at its zero value; a
// sub-record of AdvertParams that is missing or null is absent (nullopt),
// so "when present" can be told from "present with zero values".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/core/zjson.h"

namespace Kestro {

// Turns the publisher's JSON text into typed records that the rest of the SDK can read without
// touching JSON. Each struct is followed by a KESTRO_JSON_RECORD line naming its fields, which is
// what ties the members to JSON keys. AdvertParams comes last because it holds the other records
// by value inside std::optional, and that needs their complete types. Nothing here checks ranges
// or relations between fields, so the code that uses a value has to do so.
struct AdvertIdMini {
  int32_t channelId = 0;
  bool enableSwitch = false;
  std::string bannerAdvertId;
  std::string intersAdvertId;
  std::string incentiveVideoAdvertId;
  std::string nativeBannerAdvertId;
  std::string nativeIntersAdvertId;
  std::string nativeBigPictureAdvertId;
  std::string floatIconAdvertId;
};
// A field added to the struct must be added to this list as well, or it keeps its default value
// whatever the JSON says. Renaming a member here changes the key that is read.
KESTRO_JSON_RECORD(AdvertIdMini, channelId, enableSwitch, bannerAdvertId, intersAdvertId,
                   incentiveVideoAdvertId, nativeBannerAdvertId, nativeIntersAdvertId,
                   nativeBigPictureAdvertId, floatIconAdvertId)

struct AdIntersControl {
  std::string id;
  int32_t channelId = 0;
  // Kept as a plain number next to its text value, so a kind the program does not know is stored
  // and not rejected.
  int32_t configType = 0;
  std::string configTypeValue;
  int32_t startNum = 0;
  int32_t intervalNum = 0;
  // The record fixes no unit for this number; code that reads it must agree on one with the
  // publisher.
  int32_t intervalTime = 0;
};
KESTRO_JSON_RECORD(AdIntersControl, id, channelId, configType, configTypeValue, startNum,
                   intervalNum, intervalTime)

struct AdInoutControlEntity {
  int32_t channelId = 0;
  bool enableSwitch = false;
  // Free text, not an enum: an unexpected value arrives as it was sent, and a missing one is the
  // empty string.
  std::string popupType;
  int32_t intervalNum = 0;
  int32_t intervalTime = 0;
  // Nothing makes the four ratios add up to a fixed total. With all keys missing their sum is 0,
  // so code that divides by the sum must handle that case first.
  int32_t intersRatio = 0;
  int32_t nativeIntersRatio = 0;
  int32_t nativeSplashRatio = 0;
  int32_t splashAdvertRatio = 0;
};
KESTRO_JSON_RECORD(AdInoutControlEntity, channelId, enableSwitch, popupType, intervalNum,
                   intervalTime, intersRatio, nativeIntersRatio, nativeSplashRatio,
                   splashAdvertRatio)

struct AdDynamicNativeInters {
  std::string id;
  int32_t channelId = 0;
  int32_t configType = 0;
  std::string configTypeValue;
  // The settings of the paster, inters, lucency and splash groups are partly interleaved below, so
  // look for a setting by its prefix and not by its position.
  bool nativePasterSwitch = false;
  // Called "Most" here while the other groups say "Max". The spelling is part of the JSON key, so
  // making the names uniform would break the reading.
  int32_t nativePasterMostNumber = 0;
  std::string nativePasterBigPicStyle;
  bool nativeIntersSwitch = false;
  int32_t nativeIntersStartNumber = 0;
  int32_t nativeIntersIntervalTime = 0;
  int32_t nativeIntersMaxNumber = 0;
  bool nativePasterMaskSwitch = false;
  int32_t nativePasterHeightRatio = 0;
  int32_t nativePasterStartNumber = 0;
  int32_t nativePasterIntervalTime = 0;
  bool nativeIntersRandomStyleSwitch = false;
  int32_t nativeIntersIntervalNumber = 0;
  int32_t nativePasterIntervalNumber = 0;
  bool nativeLucencySwitch = false;
  bool nativeLucencyMaskSwitch = false;
  int32_t nativeLucencyStartNumber = 0;
  int32_t nativeLucencyMaxNumber = 0;
  int32_t nativeLucencyIntervalTime = 0;
  int32_t nativeLucencyIntervalNumber = 0;
  int32_t nativeLucencyHeightRatio = 0;
  bool nativeSplashSwitch = false;
  int32_t nativeSplashStartNumber = 0;
  int32_t nativeSplashMaxNumber = 0;
  int32_t nativeSplashIntervalTime = 0;
  int32_t nativeSplashIntervalNumber = 0;
};
// With thirty fields a forgotten name is easy to miss and would show only as a setting stuck at
// zero. The list keeps the order of the declarations, which makes the two easy to compare.
KESTRO_JSON_RECORD(AdDynamicNativeInters, id, channelId, configType, configTypeValue,
                   nativePasterSwitch, nativePasterMostNumber, nativePasterBigPicStyle,
                   nativeIntersSwitch, nativeIntersStartNumber, nativeIntersIntervalTime,
                   nativeIntersMaxNumber, nativePasterMaskSwitch, nativePasterHeightRatio,
                   nativePasterStartNumber, nativePasterIntervalTime, nativeIntersRandomStyleSwitch,
                   nativeIntersIntervalNumber, nativePasterIntervalNumber, nativeLucencySwitch,
                   nativeLucencyMaskSwitch, nativeLucencyStartNumber, nativeLucencyMaxNumber,
                   nativeLucencyIntervalTime, nativeLucencyIntervalNumber, nativeLucencyHeightRatio,
                   nativeSplashSwitch, nativeSplashStartNumber, nativeSplashMaxNumber,
                   nativeSplashIntervalTime, nativeSplashIntervalNumber)

struct AdCombineControl {
  std::string id;
  int32_t channelId = 0;
  int32_t configType = 0;
  std::string configTypeValue;
  // Off unless sent. For example, {"adCombineControl":{"intersRatio":50}} gives a record that is
  // present, with a ratio of 50, but switched off; presence alone does not mean enabled.
  bool enableSwitch = false;
  int32_t intersRatio = 0;
  int32_t nativeIntersRatio = 0;
  int32_t intersVideoRatio = 0;
  int32_t splashAdvertRatio = 0;
  int32_t incentiveVideoRatio = 0;
};
KESTRO_JSON_RECORD(AdCombineControl, id, channelId, configType, configTypeValue, enableSwitch,
                   intersRatio, nativeIntersRatio, intersVideoRatio, splashAdvertRatio,
                   incentiveVideoRatio)

struct AdCombineDelayed {
  std::string id;
  int32_t channelId = 0;
  int32_t configType = 0;
  std::string configTypeValue;
  bool delayedSwitch = false;
  int32_t ejectionTime = 0;
  int32_t ejectionInterval = 0;
  // No order between the times is enforced. If only ejectionTime is sent, say 5, the end stays 0
  // and lies before the start.
  int32_t ejectionEndTime = 0;
};
KESTRO_JSON_RECORD(AdCombineDelayed, id, channelId, configType, configTypeValue, delayedSwitch,
                   ejectionTime, ejectionInterval, ejectionEndTime)

struct AdVirtualKeyControl {
  bool virtualKeySwitch = false;
  // A bool despite its name, unlike the integer returnProbability in AdReturnKeyControl, so it can
  // hold yes or no but no percentage.
  bool virtualProbability = false;
};
KESTRO_JSON_RECORD(AdVirtualKeyControl, virtualKeySwitch, virtualProbability)

struct AdSwitch {
  std::string id;
  int32_t channelId = 0;
  int32_t configType = 0;
  std::string configTypeValue;
  bool bannerSwitch = false;
  bool intersSwitch = false;
  bool splashSwitch = false;
  bool videoSwitch = false;
  bool nativeBannerSwitch = false;
  // AdDynamicNativeInters has a switch of the same name, as it does for nativeSplashSwitch. They
  // are separate values, and nothing here keeps them in agreement.
  bool nativeIntersSwitch = false;
  bool nativeBigSwitch = false;
  bool intersVideoSwitch = false;
  bool floatSwitch = false;
  // Missing and false look the same for this switch too, so leaving the key out has the same
  // effect as sending false.
  bool disableRealnameSwitch = false;
  bool jumpRealnameSwitch = false;
  bool rebootSkipLoginSwitch = false;
  bool nativeLucencyAdvertSwitch = false;
  bool nativeSplashSwitch = false;
  bool customSwitch = false;
};
KESTRO_JSON_RECORD(AdSwitch, id, channelId, configType, configTypeValue, bannerSwitch, intersSwitch,
                   splashSwitch, videoSwitch, nativeBannerSwitch, nativeIntersSwitch,
                   nativeBigSwitch, intersVideoSwitch, floatSwitch, disableRealnameSwitch,
                   jumpRealnameSwitch, rebootSkipLoginSwitch, nativeLucencyAdvertSwitch,
                   nativeSplashSwitch, customSwitch)

struct AdBannerControl {
  std::string id;
  int32_t channelId = 0;
  int32_t configType = 0;
  std::string configTypeValue;
  int32_t refreshRate = 0;
  int32_t loadIntervalTime = 0;
  // Text, unlike the numbers around it, so comparing two priorities directly would order them as
  // strings: "10" comes before "9".
  std::string priority;
  int32_t maxCloseNum = 0;
};
KESTRO_JSON_RECORD(AdBannerControl, id, channelId, configType, configTypeValue, refreshRate,
                   loadIntervalTime, priority, maxCloseNum)

struct AdIncentiveVideoControl {
  std::string id;
  int32_t channelId = 0;
  int32_t configType = 0;
  std::string configTypeValue;
  bool enableSwitch = false;
  int32_t startNum = 0;
  int32_t intervalTime = 0;
  // A missing key and an explicit 0 both read as 0. The reader of this field has to decide whether
  // that means no videos or no limit.
  int32_t limitNum = 0;
};
KESTRO_JSON_RECORD(AdIncentiveVideoControl, id, channelId, configType, configTypeValue,
                   enableSwitch, startNum, intervalTime, limitNum)

struct AdReturnKeyControl {
  bool returnKeySwitch = false;
  // Stored as sent, without a check that it lies within a percentage range.
  int32_t returnProbability = 0;
  std::string popupType;
};
KESTRO_JSON_RECORD(AdReturnKeyControl, returnKeySwitch, returnProbability, popupType)

struct AdvertParams {
  // Test each of these optionals before using it: reading an empty one with * or -> is undefined
  // behaviour, while value() throws.
  std::optional<AdIntersControl> adIntersControl;
  std::optional<AdInoutControlEntity> adInoutControlEntity;
  // Plain bool among the optionals, so a missing key cannot be told from advertSwitch sent as
  // false.
  bool advertSwitch = false;
  std::optional<AdDynamicNativeInters> adDynamicNativeInters;
  std::optional<AdCombineControl> adCombineControl;
  std::optional<AdCombineDelayed> adCombineDelayed;
  std::optional<AdVirtualKeyControl> adVirtualKeyControl;
  std::optional<AdSwitch> adSwitch;
  std::string ip;
  std::optional<AdBannerControl> adBannerControl;
  std::optional<AdIncentiveVideoControl> adIncentiveVideoControl;
  std::optional<AdReturnKeyControl> adReturnKeyControl;
  std::optional<AdvertIdMini> advertIdMini;
};
// The order of names follows the struct, with the plain advertSwitch and ip in between the
// sub-records; each new sub-record needs its own list above as well as an entry here.
KESTRO_JSON_RECORD(AdvertParams, adIntersControl, adInoutControlEntity, advertSwitch,
                   adDynamicNativeInters, adCombineControl, adCombineDelayed, adVirtualKeyControl,
                   adSwitch, ip, adBannerControl, adIncentiveVideoControl, adReturnKeyControl,
                   advertIdMini)

}  // namespace Kestro
