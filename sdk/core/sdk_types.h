// The vocabulary of the SDK's operations: enumerations and plain records
// that travel through the facade and the channel implementations.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/core/kv_items.h"
#include "sdk/core/zjson.h"

namespace Kestro {

using Action = std::function<void()>;
// With no arguments, Callback<> is the same type as Action.
template <class... T>
using Callback = std::function<void(T...)>;
// Lists of values of any type (alternating keys and values, object arrays).
using ObjectList = std::vector<ZAny>;

// --- advertising ---
enum class BannerType : int32_t { Bottom = 0, Top = 1 };
// Bottom is 1 here but 0 in BannerType, so a number must not be carried from one enumeration to
// the other.
enum class PatchAdType : int32_t { Center = 0, Bottom = 1, Custom = 2 };
enum class CallBackCode : int32_t { IntersOnClose = 0 };
// Numbered row by row, three columns to a row: MiddleRight is 1 * 3 + 2 = 5. EnumName's table
// relies on this order.
enum class PivotType : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
std::string_view EnumName(BannerType v);
std::string_view EnumName(PatchAdType v);
std::string_view EnumName(CallBackCode v);
std::string_view EnumName(PivotType v);

// --- analytics ---
enum class EventLevel : int32_t {
  // The following levels count up from here, so inserting one in the middle renumbers all later
  // ones and shifts them against EnumName's table.
  Level_0 = 0,
  Level_1,
  Level_2,
  Level_3,
  Level_4,
  Level_5,
  Level_6,
  Level_7,
  Level_8,
  Level_9,
  Level_10,
};
// Starts at 1, so a zero-initialised value matches no member.
enum class SpecialEventName : int32_t {
  ShareAction = 1,
  TutorialFinish = 2,
  GameReady = 3,
  ClickVideo = 4
};
std::string_view EnumName(EventLevel v);
std::string_view EnumName(SpecialEventName v);

// --- device and platform features ---
enum class DeviceType : int32_t {
  UnKnown = 0,
  Window = 1,
  Android = 2,
  Ios = 3,
  Mac = 4,
  Devtools = 5
};
// Zero means WIFI here, unlike DeviceType, where zero is UnKnown; a zero-initialised value
// therefore does not read as unknown.
enum class NetworkType : int32_t {
  WIFI = 0,
  _5G = 1,
  _4G = 2,
  _3G = 3,
  _2G = 4,
  NO = 5,
  UnKnown = 6
};
enum class CrossActionType : int32_t { Show = 0, Click = 1 };
std::string_view EnumName(DeviceType v);
std::string_view EnumName(NetworkType v);
std::string_view EnumName(CrossActionType v);

struct FloatPair {
  float first = 0, second = 0;
};
std::string ToText(const FloatPair& p);
struct SafeRect {
  float x = 0, y = 0, width = 0, height = 0;
};
std::string ToText(const SafeRect& r);

struct CrossInfo {
  std::string type, name, package, pic, desc;
  int32_t weight = 0;
  bool isInstall = false;
};
// The list fixes the order in which members are written. A field added to the struct but not
// listed here is neither written nor read, and nothing reports it.
KESTRO_JSON_RECORD(CrossInfo, type, name, package, pic, desc, weight, isInstall)

struct RankData {
  std::string rankId, rankCategory, groupId;
  int32_t maxRank = 0;
};
// The alias RankingInfo below is the same type, so these converters serve it too.
KESTRO_JSON_RECORD(RankData, rankId, rankCategory, groupId, maxRank)
using RankingInfo = RankData;

struct RankResponseInfo {
  // The score is text here but an integer in UpScore. Reading {"score":12} into this record
  // throws, naming "score".
  std::string userId, score, rankId, extra;
};
KESTRO_JSON_RECORD(RankResponseInfo, userId, score, rankId, extra)

struct UpScore {
  std::string rankId, rankCategory, groupId;
  // Whole numbers up to 2147483647 only; a larger one, a fraction or the text "12" is refused when
  // read.
  int32_t score = 0;
  std::string extra;
};
KESTRO_JSON_RECORD(UpScore, rankId, rankCategory, groupId, score, extra)

struct SnapshotPlayerInfo {
  std::string playerId, playerName;
};
KESTRO_JSON_RECORD(SnapshotPlayerInfo, playerId, playerName)

struct ImRankData {
  int32_t dataType = 0;
  std::string value;
  int32_t priority = 0;
  std::string zoneId, extra;
};
KESTRO_JSON_RECORD(ImRankData, dataType, value, priority, zoneId, extra)

struct ImRankListInfo {
  std::string rankType;
  int32_t dataType = 0;
  std::string relationType, suffix, rankTitle, zoneId;
};
KESTRO_JSON_RECORD(ImRankListInfo, rankType, dataType, relationType, suffix, rankTitle, zoneId)

struct GameClubDataByType {
  // 64 bits wide, so 3000000000 is accepted here, while the 32-bit dataType of ImRankListInfo
  // would refuse it.
  int64_t dataType = 0;
  int64_t value = 0;
};
KESTRO_JSON_RECORD(GameClubDataByType, dataType, value)

struct ShareTaskDetailInfo {
  std::string uid, ext;
};
KESTRO_JSON_RECORD(ShareTaskDetailInfo, uid, ext)

struct ShareAppSuccessResult {
  std::map<std::string, ZAny> Data;
  ShareAppSuccessResult() = default;
  explicit ShareAppSuccessResult(std::map<std::string, ZAny> data) : Data(std::move(data)) {}
  std::string GetVideoId() const {
    // Looks the key up without inserting it, which also lets the method be const.
    auto it = Data.find("videoId");
    // An absent member and a null one both give empty text; a number comes back in its text form.
    return it == Data.end() ? std::string() : it->second.ToText();
  }
};

struct MPushContent {
  std::string name, icon;
  int64_t content_id = 0;
};
KESTRO_JSON_RECORD(MPushContent, name, icon, content_id)
struct MPushReqItemsData {
  std::vector<MPushContent> contents;
};
KESTRO_JSON_RECORD(MPushReqItemsData, contents)

struct SubsidyLevelItem {
  // Integer fields: an amount such as 9.5 makes the read of the whole reply fail instead of being
  // rounded.
  int32_t buyQuantity = 0, money = 0, subsidyMoney = 0, subsidyAfterMoney = 0;
};
KESTRO_JSON_RECORD(SubsidyLevelItem, buyQuantity, money, subsidyMoney, subsidyAfterMoney)
struct SubsidyInfoResult {
  bool hasSubsidy = false;
  std::vector<SubsidyLevelItem> subsidyItems;
};
KESTRO_JSON_RECORD(SubsidyInfoResult, hasSubsidy, subsidyItems)

}  // namespace Kestro

namespace KestroHttpModel {
enum class RankType : int32_t { Month = 0, Week = 1 };
std::string_view EnumName(RankType v);

struct VideoRankItem {
  std::string videoId, diggCount, coverUrl, source, userName;
  int32_t rank = 0;
  std::string videoTag;
  // Opens this video through the facade.
  void NavigateToVideoView(Kestro::Action success, Kestro::Action fail,
                           Kestro::Action complete) const;
};
KESTRO_JSON_RECORD(VideoRankItem, videoId, diggCount, coverUrl, source, userName, rank, videoTag)

struct VideoRankRsp {
  int32_t code = 0;
  std::string codeMsg;
  std::vector<VideoRankItem> data;
  // Refers into this reply, so the reply must outlive the use of the returned list.
  const std::vector<VideoRankItem>& GetRankData() const { return data; }
};
KESTRO_JSON_RECORD(VideoRankRsp, code, codeMsg, data)
}  // namespace KestroHttpModel
