// BaseSdk defaults: payments, analytics, sharing and social, remote
// configuration and the mini-game services.
#include "sdk/default/base_sdk.h"
#include "sdk/core/sdk_text.h"

namespace Kestro {

namespace {
// Turns optional items into log text. A missing set gives an empty string instead of JSON, so
// TrackSpecial called without items logs "items： level：Level_0", with nothing between the two
// labels.
std::string Json(const std::optional<KVItems>& items) {
  // The test must come first, since dereferencing an empty optional is undefined. A set that is
  // present but has no entries still goes through ZJson.
  return items ? ZJson::ToJson(*items) : std::string();
}
}  // namespace

// --- payments and gifts ---
void BaseSdk::Pay(int32_t, const std::string& productId, const std::string& productName,
                  const std::string& productDesc) {
  // The first parameter is unnamed and left out of the line. The signature has no callback, so
  // this log line is the only sign that the purchase did not happen.
  Log("[BaseSdk] Pay 未实现！ 模拟购买失败 productId：" + productId + " productName：" +
      productName + " productDesc：" + productDesc);
}
// The success callback is unnamed and so can never run. The failure callback is called before this
// method returns, so callers must be ready for the answer during the call itself.
void BaseSdk::RestoreCompletedPayInfo(Action, Callback<std::string> fail) {
  Log("[BaseSdk] RestoreCompletedTransactions 不支持! 默认触发失败回调");
  // Callers may pass nullptr, hence the check before the call. base_sdk_test.cpp compares the
  // message character by character, including its double space.
  if (fail) fail("no support in  current app channel");
}
void BaseSdk::RequestProductInfo(RequestProductInfoResult complete) {
  Log("[BaseSdk] RequestProductInfo 不支持！触发失败回调");
  // One callback carries both outcomes, so the refusal is the false flag together with an empty
  // list. Callers have to read the flag to tell this from a successful request that found nothing.
  if (complete) complete(false, {});
}
void BaseSdk::RequestSubscribeStates(RequestSubscribeStatesResult complete, bool requestNew) {
  // ValueText writes a bool with a capital, as in "requestNew：True", whereas ZJson writes true in
  // lower case.
  Log(Format("[BaseSdk] RequestSubscribeStates 不支持！触发失败回调 requestNew：{0}",
             {ValueText(requestNew)}));
  if (complete) complete(false, {});
}
void BaseSdk::Gift(const std::string& giftCode) {
  Log("[BaseSdk] Gift 不支持！ giftCode:" + giftCode);
}
bool BaseSdk::CanGift() {
  Log("[BaseSdk] CanGift 不支持！ 返回false");
  return false;
}
void BaseSdk::GetSubsidyInfo(Callback<SubsidyInfoResult>, Callback<std::string> fail) {
  Log("[BaseSdk] GetSubsidyInfo 空实现!");
  // The SubsidyInfoResult callback is dropped and the refusal goes to fail alone, so a caller that
  // passes no fail callback learns nothing from this method.
  if (fail) fail("not support");
}

// --- analytics: nothing is recorded ---
namespace {
// Shared by the three DotEvent overloads, which differ only in how they turn the value into text.
// The places are 0 name, 1 field, 2 value and 3 level, and a change of order here must be made in
// all three calls.
constexpr const char* kDotEvent =
    "[BaseSdk] DotEvent  未实现！  eventName：{0}  field:{1} value:{2} level:{3}";
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field,
                       const std::string& value, EventLevel level) {
  // The text value goes in unchanged. An empty one leaves its place blank, as in "value:
  // level:Level_0".
  Log(Format(kDotEvent, {eventName, field, value, ValueText(level)}));
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, int32_t value,
                       EventLevel level) {
  Log(Format(kDotEvent, {eventName, field, ValueText(value), ValueText(level)}));
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, float value,
                       EventLevel level) {
  // A float is written in short form: 1.5f becomes "value:1.5".
  Log(Format(kDotEvent, {eventName, field, ValueText(value), ValueText(level)}));
}
// The list is flat, with keys and values as neighbours: {"k", 1} is logged as ["k",1]. Nothing
// here checks that the entries pair up.
void BaseSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                       const ObjectList& keyValues) {
  Log(Format(
      "[BaseSdk] DoEventMultipleWithLevel  未实现！  eventName：{0}  level:{1} keyValues:{2}",
      {eventName, ValueText(level), ZJson::ToJson(keyValues)}));
}
void BaseSdk::DoEventMultiple(const std::string& eventName, const ObjectList& keyValues) {
  Log("[BaseSdk] DoEventMultiple  未实现！  eventName：" + eventName +
      " keyValues:" + ZJson::ToJson(keyValues));
}
// Unlike the list overload, this one takes a keyed set, so the JSON is an object such as
// {"k":"v"}, and the level is logged as well.
void BaseSdk::DoEventMultiple(const std::string& eventName, const KVItems& items,
                              EventLevel level) {
  Log(Format("[BaseSdk] DoEventMultiple  未实现！  eventName：{0} items:{1} level:{2}",
             {eventName, ZJson::ToJson(items), ValueText(level)}));
}
void BaseSdk::SetUserProperty(const ObjectList& data) {
  Log("[BaseSdk] SetUserProperty  未实现！  data：" + ZJson::ToJson(data) + " ");
}
void BaseSdk::SetUserProperty(const KVItems& items) {
  Log("[BaseSdk] SetUserProperty  未实现！  items：" + ZJson::ToJson(items) + " ");
}
void BaseSdk::TrackUserProperty(const KVItems& items) {
  Log("[BaseSdk] TrackUserProperty  未实现！  items：" + ZJson::ToJson(items));
}
void BaseSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  Log(Format("[BaseSdk] Track  未实现！ eventName：{0} items：{1} level：{2}",
             {eventName, ZJson::ToJson(items), ValueText(level)}));
}
void BaseSdk::TrackSpecial(SpecialEventName eventName, const std::optional<KVItems>& items,
                           EventLevel level) {
  // The items are optional here, so they go through the local Json helper and not straight to
  // ZJson, which Track uses for its required set.
  Log(Format("[BaseSdk] TrackSpecial  未实现！ eventName：{0} items：{1} level：{2}",
             {ValueText(eventName), Json(items), ValueText(level)}));
}
void BaseSdk::UmaTrackEvent(const std::string& eventId) {
  Log("[BaseSdk] UmaTrackEvent 未实现！ eventId:" + eventId);
}
void BaseSdk::UmaTrackEvent(const std::string& eventId, const ObjectList& keyValues) {
  Log("[BaseSdk] UmaTrackEvent 未实现！ eventId:" + eventId +
      " keyValues:" + ZJson::ToJson(keyValues) + "  ");
}

// --- sharing, ranking and social ---
void BaseSdk::Share(const std::optional<KVItems>& dictionary, Action,
                    Callback<int32_t, std::string> fail) {
  Log("[BaseSdk] Share  不支持！ dictionary：" + Json(dictionary));
  // This failure callback takes a code and a message, unlike the text-only ones nearby. The code
  // is -1 and the message is in Chinese, and the table test expects both as "fail(-1,不支持分享)".
  if (fail) fail(-1, "不支持分享");
}
void BaseSdk::ShareApp(const std::string& title, const std::string& imageUrl,
                       const std::string& imageUrlId, Action) {
  // The Action parameter is unnamed and is not called, so a caller must not wait for it before
  // going on. ShareAppWithQuery and ShareAppWithTask behave the same way.
  Log("[BaseSdk] ShareApp  不支持！ title：" + title + " imageUrl：" + imageUrl +
      " imageUrlId:" + imageUrlId);
}
void BaseSdk::SetShareStyle(const std::string& title, const std::string& imageUrl,
                            const std::string& imageUrlId) {
  Log("[BaseSdk] SetShareStyle  不支持！ title：" + title + " imageUrl：" + imageUrl +
      " imageUrlId:" + imageUrlId);
}
void BaseSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                                const std::string& imageUrlId, const std::string& query, Action) {
  Log("[BaseSdk] ShareAppWithQuery  不支持！ title：" + title + " imageUrl：" + imageUrl +
      " imageUrlId:" + imageUrlId + " query:" + query);
}
void BaseSdk::ShareAppWithTask(const std::string&, const std::string&, const std::string&,
                               const std::string&, const std::string&, Action) {
  Log("[BaseSdk] ShareAppWithTask  不支持！");
}
std::shared_ptr<IWXGameClubBtn> BaseSdk::CreateWXGameClubButton(int32_t left, int32_t top,
                                                                int32_t width, int32_t height,
                                                                const std::string& imageUrl) {
  // The five values fill the places in the order left, top, width, height, imageUrl, so the braces
  // must keep that order.
  Log(
      Format("[BaseSdk] CreateWXGameClubButton  不支持！返回模拟按钮 left：{0} top：{1} width:{2} "
             "height：{3} imageUrl：{4}",
             {ValueText(left), ValueText(top), ValueText(width), ValueText(height), imageUrl}));
  // Callers get a real object and not null, so they can use the button without a check. Each call
  // makes a new one and keeps no reference to it, so it lives as long as the caller holds it.
  return std::make_shared<SimpleWXGameClubBtn>();
}
void BaseSdk::GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>&,
                                Callback<std::vector<GameClubDataByType>>,
                                Callback<std::string> fail) {
  Log("[BaseSdk] GetWxGameClubData  不支持！默认触发失败回调");
  if (fail) fail("no support");
}
void BaseSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid,
                              const std::string& ext, Action, Callback<std::string> fail) {
  Log("[BaseSdk] UploadShareTask  不支持！默认触发失败回调 taskId:" + taskId +
      " fromUid:" + fromUid + ",ext:" + ext + " ");
  if (fail) fail("not support");
}
void BaseSdk::GetShareTaskDetail(const std::string& taskId,
                                 Callback<std::vector<ShareTaskDetailInfo>>,
                                 Callback<std::string> fail) {
  Log("[BaseSdk] GetShareTaskDetail,taskId:" + taskId + "  不支持！ 默认触发失败回调");
  if (fail) fail("not support");
}
void BaseSdk::GetRankData(const RankData&, Callback<std::vector<RankResponseInfo>>,
                          Callback<std::string> fail) {
  Log("[BaseSdk] GetRankData 不支持！ 默认触发失败回调");
  if (fail) fail("no support");
}
void BaseSdk::UploadUserRankData(const UpScore&, Action, Callback<std::string> fail) {
  Log("[BaseSdk] UploadUserRankData, 不支持！ 默认触发失败回调");
  if (fail) fail("no support");
}
void BaseSdk::SetImRankData(const ImRankData&, Callback<bool, std::string> action) {
  Log("[BaseSdk] SetImRankData 空实现!");
  // The single callback reports success or failure through its flag. The text repeats the log line
  // without its "[BaseSdk] " prefix, and the table test pins both strings.
  if (action) action(false, "SetImRankData 空实现!");
}
void BaseSdk::ShowImRankList(const ImRankListInfo&, Callback<bool, std::string> action) {
  Log("[BaseSdk] ShowImRankList 空实现!");
  if (action) action(false, "ShowImRankList 空实现!");
}

// --- remote configuration and mini-game services ---
void BaseSdk::RequestRemoteConfig(Callback<std::string> complete) {
  Log("[BaseSdk] RequestRemoteConfig  不支持！ 返回空");
  // There is no failure callback, so the refusal is an empty string passed to complete. Code that
  // parses the configuration must accept empty text.
  if (complete) complete("");
}
void BaseSdk::PlayMiniGameBgm(const std::string& url) {
  Log("[BaseSdk] PlayMiniGameBgm  不支持！ url：" + url);
}
void BaseSdk::StopMiniGameBgm() {
  Log("[BaseSdk] StopMiniGameBgm  不支持！");
}
void BaseSdk::MPush_ReqItems(const std::string&, int32_t, Callback<MPushReqItemsData>,
                             Callback<std::string> fail) {
  Log("[BaseSdk] MPush_ReqItems 不支持,触发失败回调");
  if (fail) fail("no support");
}
void BaseSdk::MPush_ClickItem(const MPushContent&, Action, Callback<std::string> fail) {
  Log("[BaseSdk] MPush_ClickItem 不支持,触发失败回调");
  if (fail) fail("no support");
}
void BaseSdk::KTRApi_User(const std::string&, const ZAny&, Callback<KTRApiResponse<>>,
                          Callback<std::string> fail) {
  Log("[BaseSdk] KTRApi_User 不支持,触发失败回调");
  // The response callback is unnamed and unused, so the refusal reaches the caller only as plain
  // text through fail, without a KTRApiResponse.
  if (fail) fail("no support");
}

}  // namespace Kestro
