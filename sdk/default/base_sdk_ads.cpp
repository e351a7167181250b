// BaseSdk defaults: start-up, login and advertising.
#include "sdk/default/base_sdk.h"
#include "sdk/core/sdk_log.h"
#include "sdk/core/sdk_text.h"

namespace Kestro {

// The text is complete before it gets here: callers join strings and run Format first, so that
// work is done whatever SdkLog does with the result.
void BaseSdk::Log(const std::string& text) {
  SdkLog::Write(text);
}

// Both callback parameters are unnamed because neither is run; the log line is the whole effect.
void BaseSdk::LoginGoogle(Callback<std::string, std::string>, Action) {
  Log("[BaseSdk] LoginGoogle 空实现！");
}
void BaseSdk::Login(Action, Action) {
  Log("[BaseSdk] Login 空实现！");
}

// success is left unnamed since the base class has no video to show. fail runs before this method
// returns, so the caller's state must be ready for it at the time of the call.
void BaseSdk::ShowVideo(const std::string& sceneName, Action, Action fail) {
  Log("[BaseSdk] ShowVideo 空实现！sceneName：" + sceneName + " 触发失败回调");
  // The declaration makes {} the default for fail, so it is tested before the call.
  if (fail) fail();
}
bool BaseSdk::HasVideo() {
  Log("[BaseSdk] HasVideo 默认返回:false");
  return false;
}
bool BaseSdk::IsClickTriggerVideo() {
  Log("[BaseSdk] IsClickTriggerVideo 默认返回:false");
  return false;
}
bool BaseSdk::HasInters() {
  Log("[BaseSdk] HasInters 默认返回:false");
  return false;
}
void BaseSdk::ShowInters(const std::string& scene, Action onClose) {
  Log("[BaseSdk] ShowInters  空实现！ sceneName：" + scene);
  Log("[BaseSdk] ShowInters  触发onclose");
  // Reporting the close although nothing appeared lets a caller that continues its flow in onClose
  // go on. This happens inside the call, not in a later frame.
  if (onClose) onClose();
}
void BaseSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
  Log("[BaseSdk] ShowInterstitial 空实现！sceneName：" + sceneName);
  Log("[BaseSdk] ShowInterstitial  onShow");
  Log("[BaseSdk] ShowInterstitial  onClose");
  // The order matters to callers that pair the two: one that adds 1 to a pause count in onShow and
  // takes 1 off in onClose goes 0, 1, 0 here, while the reverse order would pass through -1.
  if (onShow) onShow();
  if (onClose) onClose();
}
void BaseSdk::ShowBanner(BannerType bannerType) {
  // Format takes its arguments as a list of texts, hence ValueText for a value that is not a
  // string; {0} stands for the first entry.
  Log(Format("[BaseSdk] ShowBanner  空实现！ bannerType：{0}", {ValueText(bannerType)}));
}
void BaseSdk::HideBanner() {
  Log("[BaseSdk] HideBanner  空实现！");
}
bool BaseSdk::HasBigNative() {
  Log("[BaseSdk] HasBigNative  默认返回:false");
  return false;
}
void BaseSdk::HideBigNative() {
  Log("[BaseSdk] HideBigNative  空实现！");
}
void BaseSdk::ShowBigNative(const std::string& scene) {
  Log("[BaseSdk] ShowBigNative  空实现！scene:" + scene + " ");
}
bool BaseSdk::HasNative() {
  Log("[BaseSdk] HasNative  默认返回:false");
  return false;
}
void BaseSdk::ShowNativeAd(const std::string& scene) {
  Log("[BaseSdk] showNative 空实现！ scene：" + scene);
}
void BaseSdk::HideNative() {
  Log("[BaseSdk] HideNative 空实现！");
}
void BaseSdk::ShowFloatIconAd(float posX, float posY) {
  Log(Format("[BaseSdk] ShowFloatIconAd  空实现！posX:{0} posY:{1}",
             {ValueText(posX), ValueText(posY)}));
}
void BaseSdk::HideFloatIcon() {
  Log("[BaseSdk] HideFloatIcon  空实现！");
}
void BaseSdk::ShowCustomAd(int32_t type, float x, float y) {
  Log(Format("[BaseSdk] ShowCustomAd  空实现！ type:{0} x:{1} y:{2}",
             {ValueText(type), ValueText(x), ValueText(y)}));
}
void BaseSdk::HideCustomAd(int32_t type) {
  Log(Format("[BaseSdk] HideCustomAd  空实现！ type:{0} ", {ValueText(type)}));
}
void BaseSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x,
                              float y) {
  // Five placeholders, five list entries, matched by index: sceneId is already text and goes in as
  // {0}, y is {4}. A new value has to be added in both places.
  Log(Format("[BaseSdk] ShowCustomAdPos  空实现！ sceneId:{0} pivot：{1} pivotY:{2} x:{3} y:{4}",
             {sceneId, ValueText(pivotX), ValueText(pivotY), ValueText(x), ValueText(y)}));
}
void BaseSdk::HideCustomAdPos(const std::string& sceneId) {
  Log("[BaseSdk] HideCustomAdPos  空实现！ sceneId:" + sceneId);
}
bool BaseSdk::GetTemplateAdFlag() {
  Log("[BaseSdk] GetTemplateAdFlag  不支持！返回false");
  return false;
}
void BaseSdk::ShowTemplateAd(const std::string& scene) {
  Log("[BaseSdk] ShowTemplateAd  空实现！ scene:" + scene);
}
void BaseSdk::HideTemplateAd() {
  Log("[BaseSdk] HideTemplateAd  空实现！");
}
bool BaseSdk::GetNativeIconFlag() {
  Log("[BaseSdk] GetNativeIconFlag 默认返回false");
  return false;
}
void BaseSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
  Log(Format("[BaseSdk] ShowNativeIcon 空实现！scene:{0} spx:{1}  spy:{2}",
             {scene, ValueText(spx), ValueText(spy)}));
}
void BaseSdk::HideNativeIcon() {
  Log("[BaseSdk] HideNativeIcon 空实现！");
}
bool BaseSdk::GetNativeIcon2Flag() {
  Log("[BaseSdk] GetNativeIcon2Flag 默认返回false");
  return false;
}
void BaseSdk::ShowNativeIcon2(const std::string& scene, float spx, float spy) {
  Log(Format("[BaseSdk] ShowNativeIcon2 空实现！scene:{0} spx:{1}  spy:{2}",
             {scene, ValueText(spx), ValueText(spy)}));
}
void BaseSdk::HideNativeIcon2() {
  Log("[BaseSdk] HideNativeIcon2 空实现！");
}
bool BaseSdk::GetBlockFlag() {
  Log("[BaseSdk] GetBlockFlag 默认返回:false");
  return false;
}
void BaseSdk::ShowBlock(const std::string& scene) {
  Log("[BaseSdk] ShowBlock 空实现！ scene：" + scene);
}
void BaseSdk::HideBlock() {
  Log("[BaseSdk] HideBlock 空实现！");
}
bool BaseSdk::GetNavigateBoxBannerFlag() {
  Log("[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false");
  return false;
}
void BaseSdk::ShowNavigateBoxBanner(const std::string& scene) {
  Log("[BaseSdk] ShowNavigateBoxBanner 空实现！ scene:" + scene);
}
void BaseSdk::HideNavigateBoxBanner() {
  Log("[BaseSdk] HideNavigateBoxBanner 空实现！");
}
bool BaseSdk::GetPatchAdFlag() {
  // The shipped text names the navigate-box query; kept as it is.
  Log("[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false");
  return false;
}
void BaseSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize,
                          float yNormalize, float widthNormalize, float heightNormalize) {
  // Adjacent literals form one format string, so the numbering runs on from {3} to {4} and {5}
  // across the line breaks. The four position and size numbers are logged as given, with no range
  // check.
  Log(
      Format("[BaseSdk] ShowPatchAd 空实现！ scene：{0} type：{1} xNormalize：{2} yNormalize：{3} "
             "widthNormalize：{4} "
             "heightNormalize：{5}",
             {scene, ValueText(type), ValueText(xNormalize), ValueText(yNormalize),
              ValueText(widthNormalize), ValueText(heightNormalize)}));
}
void BaseSdk::HidePatchAd() {
  Log("[BaseSdk] HidePatchAd 空实现！");
}
void BaseSdk::SetADLoadingState(bool isOn) {
  Log(Format("[BaseSdk] SetADLoadingState 不支持！ isOn:{0}", {ValueText(isOn)}));
}
// Same contract as ShowVideo: fail runs synchronously and success is dropped, so a caller can
// share its handling of the two.
void BaseSdk::ShowRewardInters(const std::string& sceneName, Action, Action fail) {
  Log("[BaseSdk] ShowRewardInters 空实现！sceneName：" + sceneName + " 触发失败回调");
  if (fail) fail();
}
bool BaseSdk::HasRewardInters() {
  Log("[BaseSdk] HasRewardInters 默认返回:false");
  return false;
}

}  // namespace Kestro
