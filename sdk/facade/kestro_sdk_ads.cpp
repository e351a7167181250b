// The advertising operations of the facade.
#include <stdexcept>

#include "engine/core/log.h"
#include "sdk/facade/kestro_sdk.h"
#include "sdk/core/sdk_text.h"

namespace Kestro {

// Stores both callbacks and also hands them to the implementation, which can run the ones it was
// given or report through OnRewardVideoCallBack. Doing both for one ad would run a callback twice.
// Each new call replaces the stored pair, even with empty callbacks.
void KestroSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
  // Kept even when nothing is bound, for implementations that report back
  // through OnRewardVideoCallBack.
  _videoSuccess = success;
  _videoFail = fail;
  // Comes after the two stores, so a result reported during this very call already finds the new
  // callbacks. The lambda captures by reference, so it has to run before this method returns.
  Forward([&](BaseSdk& s) { s.ShowVideo(sceneName, success, fail); });
}
// Logs a notice that points to GetVideoFlag, then returns its answer. GetVideoFlag calls HasVideo
// on the BaseSdk, not this method, so the two do not loop.
bool KestroSdk::HasVideo() {
  engine::Log::Info("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag");
  return GetVideoFlag();
}
bool KestroSdk::GetVideoFlag() {
  return Forward([&](BaseSdk& s) { return s.HasVideo(); });
}
bool KestroSdk::IsClickTriggerVideo() {
  return Forward([&](BaseSdk& s) { return s.IsClickTriggerVideo(); });
}
// Success goes through InvokeVideoSuccess and so also raises OnVideoRewardSuccessEvent. Failure
// runs only the stored fail callback, if there is one, and raises no event.
void KestroSdk::OnRewardVideoCallBack(bool success) {
  if (success)
    InvokeVideoSuccess();
  else if (_videoFail)
    _videoFail();
}
void KestroSdk::InvokeVideoSuccess() {
  // The callback is optional but the event is not: listeners are told even when ShowVideo was
  // given no success callback. The callback runs before the listeners.
  if (_videoSuccess) _videoSuccess();
  OnVideoRewardSuccessEvent.Invoke();
}
void KestroSdk::InvokeVideoFail() {
  if (_videoFail) _videoFail();
}

bool KestroSdk::HasInters() {
  engine::Log::Info("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag");
  return GetIntersFlag();
}
bool KestroSdk::GetIntersFlag() {
  return Forward([&](BaseSdk& s) { return s.HasInters(); });
}
void KestroSdk::ShowInters(const std::string& sceneName, Action onClose) {
  // This form has no show callback, so the one left by an earlier ShowInterstitial is cleared
  // rather than kept beside the new close callback.
  _interOnShow = nullptr;
  _intersClose = onClose;
  Forward([&](BaseSdk& s) { s.ShowInters(sceneName, onClose); });
}
void KestroSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
  _interOnShow = onShow;
  _intersClose = onClose;
  Forward([&](BaseSdk& s) { s.ShowInterstitial(sceneName, onShow, onClose); });
}
// Acts only on IntersOnClose, and only when a close callback is stored; other codes do nothing,
// and the text argument is ignored.
void KestroSdk::OnExtraCallBack(CallBackCode code, const std::string&) {
  if (code == CallBackCode::IntersOnClose && _intersClose) _intersClose();
}

// Unlike ShowVideo, this stores neither callback. OnRewardVideoCallBack would therefore run those
// of the last ShowVideo, so results for this ad must come through the callbacks passed here.
void KestroSdk::ShowRewardInters(const std::string& sceneName, Action success, Action fail) {
  ForwardUnchecked([&](BaseSdk& s) { s.ShowRewardInters(sceneName, success, fail); });
}
bool KestroSdk::GetRewardIntersFlag() {
  return ForwardUnchecked([&](BaseSdk& s) { return s.HasRewardInters(); });
}
// Asks the same question as GetRewardIntersFlag, without the log notice that HasInters and
// HasVideo write.
bool KestroSdk::HasRewardInters() {
  return ForwardUnchecked([&](BaseSdk& s) { return s.HasRewardInters(); });
}

void KestroSdk::ShowBanner(BannerType bannerType) {
  Forward([&](BaseSdk& s) { s.ShowBanner(bannerType); });
}
void KestroSdk::HideBanner() {
  Forward([&](BaseSdk& s) { s.HideBanner(); });
}
bool KestroSdk::GetNativeFlag() {
  return Forward([&](BaseSdk& s) { return s.HasNative(); });
}
void KestroSdk::ShowNativeAd(const std::string& scene) {
  Forward([&](BaseSdk& s) { s.ShowNativeAd(scene); });
}
void KestroSdk::HideNative() {
  Forward([&](BaseSdk& s) { s.HideNative(); });
}
bool KestroSdk::HasBigNative() {
  engine::Log::Info("[SDK调用成功] HasBigNative 已过时,请改用GetBigNativeFlag");
  return GetBigNativeFlag();
}
bool KestroSdk::GetBigNativeFlag() {
  return Forward([&](BaseSdk& s) { return s.HasBigNative(); });
}
void KestroSdk::ShowBigNative() {
  // Uses the overload below, so an implementation always receives a scene name.
  ShowBigNative("unknown");
}
void KestroSdk::ShowBigNative(const std::string& scene) {
  Forward([&](BaseSdk& s) { s.ShowBigNative(scene); });
}
void KestroSdk::HideBigNative() {
  Forward([&](BaseSdk& s) { s.HideBigNative(); });
}
void KestroSdk::ShowFloatIconAd(float posX, float posY) {
  Forward([&](BaseSdk& s) { s.ShowFloatIconAd(posX, posY); });
}
void KestroSdk::HideFloatIcon() {
  Forward([&](BaseSdk& s) { s.HideFloatIcon(); });
}
void KestroSdk::ShowCustomAd(int32_t type, float x, float y) {
  Forward([&](BaseSdk& s) { s.ShowCustomAd(type, x, y); });
}
void KestroSdk::HideCustomAd(int32_t type) {
  Forward([&](BaseSdk& s) { s.HideCustomAd(type); });
}
// Takes the pivot as plain numbers and passes them on without a range check.
void KestroSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x,
                                float y) {
  Forward([&](BaseSdk& s) { s.ShowCustomAdPos(sceneId, pivotX, pivotY, x, y); });
}
// Turns a named pivot into its two fractions and calls the overload above. The table is indexed by
// the enum's numeric value, three entries per row from the top, so the order of PivotType and of
// the table must change together. Value 5 is row 1, column 2, which gives (1, 0.5), the middle of
// the right edge.
void KestroSdk::ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y) {
  // Pivot x runs from left 0 to right 1, y from top 0 to bottom 1.
  static constexpr float kPivots[9][2] = {{0, 0},    {0.5f, 0}, {1, 0},    {0, 0.5f}, {0.5f, 0.5f},
                                          {1, 0.5f}, {0, 1},    {0.5f, 1}, {1, 1}};
  const int index = static_cast<int>(pivot);
  // The check must come before the lookup, since a cast enum can hold a number outside the nine
  // entries. It throws before anything is forwarded.
  if (index < 0 || index > 8) throw std::invalid_argument("未处理的类型:" + ValueText(pivot));
  ShowCustomAdPos(sceneId, kPivots[index][0], kPivots[index][1], x, y);
}
// Only the scene id is passed, so it alone has to identify what to hide; pivot and position play
// no part.
void KestroSdk::HideCustomAdPos(const std::string& sceneId) {
  Forward([&](BaseSdk& s) { s.HideCustomAdPos(sceneId); });
}
bool KestroSdk::GetTemplateAdFlag() {
  return Forward([&](BaseSdk& s) { return s.GetTemplateAdFlag(); });
}
void KestroSdk::ShowTemplateAd(const std::string& scene) {
  Forward([&](BaseSdk& s) { s.ShowTemplateAd(scene); });
}
void KestroSdk::HideTemplateAd() {
  Forward([&](BaseSdk& s) { s.HideTemplateAd(); });
}
bool KestroSdk::GetNativeIconFlag() {
  return Forward([&](BaseSdk& s) { return s.GetNativeIconFlag(); });
}
void KestroSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
  Forward([&](BaseSdk& s) { s.ShowNativeIcon(scene, spx, spy); });
}
void KestroSdk::HideNativeIcon() {
  Forward([&](BaseSdk& s) { s.HideNativeIcon(); });
}
bool KestroSdk::GetNativeIcon2Flag() {
  return Forward([&](BaseSdk& s) { return s.GetNativeIcon2Flag(); });
}
void KestroSdk::ShowNativeIcon2(const std::string& scene, float spx, float spy) {
  Forward([&](BaseSdk& s) { s.ShowNativeIcon2(scene, spx, spy); });
}
void KestroSdk::HideNativeIcon2() {
  Forward([&](BaseSdk& s) { s.HideNativeIcon2(); });
}
bool KestroSdk::GetBlockFlag() {
  return Forward([&](BaseSdk& s) { return s.GetBlockFlag(); });
}
void KestroSdk::ShowBlock(const std::string& scene) {
  Forward([&](BaseSdk& s) { s.ShowBlock(scene); });
}
void KestroSdk::HideBlock() {
  Forward([&](BaseSdk& s) { s.HideBlock(); });
}
bool KestroSdk::GetNavigateBoxBannerFlag() {
  return Forward([&](BaseSdk& s) { return s.GetNavigateBoxBannerFlag(); });
}
void KestroSdk::ShowNavigateBoxBanner(const std::string& scene) {
  Forward([&](BaseSdk& s) { s.ShowNavigateBoxBanner(scene); });
}
void KestroSdk::HideNavigateBoxBanner() {
  Forward([&](BaseSdk& s) { s.HideNavigateBoxBanner(); });
}
bool KestroSdk::GetPatchAdFlag() {
  return Forward([&](BaseSdk& s) { return s.GetPatchAdFlag(); });
}
void KestroSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize,
                            float yNormalize, float widthNormalize, float heightNormalize) {
  // The position and size go on exactly as given; nothing is clamped or converted here.
  Forward([&](BaseSdk& s) {
    s.ShowPatchAd(scene, type, xNormalize, yNormalize, widthNormalize, heightNormalize);
  });
}
void KestroSdk::HidePatchAd() {
  Forward([&](BaseSdk& s) { s.HidePatchAd(); });
}
// The state is only passed along; the facade keeps no copy of it here.
void KestroSdk::SetADLoadingState(bool isOn) {
  Forward([&](BaseSdk& s) { s.SetADLoadingState(isOn); });
}

}  // namespace Kestro
