// PelSDKInterface: what the channel bridge asks of one implementation (the
// Android host activity, the ad-free build, a mini-game platform).
//
// The twenty result callbacks are single slots: assigning one replaces the
// previous callback for the rest of the run, whoever assigned it. An
// implementation "raises" a slot by calling it when it is set:
//
//   iface.OnIntersResult = [](const AdParams& p) { ... };
//   Raise(iface.OnIntersResult, params);   // nothing when the slot is empty
//
// Every call belongs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "sdk/channel/pel_params.h"
#include "sdk/core/class_registry.h"

namespace PelSDK {

template <class Slot, class... A>
void Raise(const Slot& slot, A&&... args) {
  if (slot) slot(std::forward<A>(args)...);
}

class PelSDKInterface : public Kestro::SdkObject {
 public:
  using Action = std::function<void()>;
  using TextCallback = std::function<void(const std::string&)>;
  using AdCallback = std::function<void(const AdParams&)>;
  using PayCallback =
      std::function<void(int32_t code, const std::string& productId, const std::string& orderId)>;
  using RedeemCallback =
      std::function<void(int32_t propNumber, const std::string& propType, const std::string& msg)>;
  using BlockedWordsCallback = std::function<void(bool reqSuccess, bool isContain)>;
  using BoolCallback = std::function<void(bool)>;

  ~PelSDKInterface() override = default;

  // --- result callbacks (single slots) ---
  Action OnInitSDKSuccessful;
  Action OnInitSDKFail;
  TextCallback OnLoginSuccess;  // msg, may be empty
  Action OnLoginFail;
  Action OnLoginOut;
  Action OnSwitchAccount;
  PayCallback OnPayResult;
  RedeemCallback OnRedeemResult;
  TextCallback OnResourceResult;
  TextCallback OnGameArchiveResult;
  BlockedWordsCallback OnBlockedWordsResult;
  TextCallback OnThirdPartyResult;
  AdCallback OnSplashResult;
  AdCallback OnBannerResult;
  AdCallback OnIntersResult;
  TextCallback OnRewardVideo;  // code "1" reward earned, "0" none
  AdCallback OnVideoResult;
  AdCallback OnNativeResult;
  AdCallback OnFloatIconResult;
  AdCallback OnNativeLucencyResult;

  // --- account ---
  virtual void Login() = 0;
  virtual void Logout() = 0;
  virtual void switchAccount() = 0;
  virtual void submitExtraData(const PELUserExtraData& data) = 0;
  virtual void Exit() = 0;
  // --- purchases and gifts ---
  virtual void Pay(const PELPayParams* payParams) = 0;  // null: no record (reported as failed)
  virtual void SetPropDeliveredComplete(const std::string& orderId) = 0;
  virtual void Gift(const std::string& msg) = 0;
  // --- ads ---
  virtual void ShowSplash() = 0;
  virtual void ShowBanner(const std::string& msg) = 0;
  virtual void HideBanner() = 0;
  virtual bool getIntersFlag() = 0;
  virtual void ShowInters() = 0;
  virtual bool getVideoFlag() = 0;
  virtual void ShowReward() = 0;
  virtual bool getHiddenVideoFlag() = 0;
  virtual void ShowHiddenVideo() = 0;
  virtual bool getBigNativeFlag() = 0;
  virtual void showBigNative() = 0;
  virtual void hideBigNative() = 0;
  virtual bool getFloatIconFlag() = 0;
  virtual void ShowFloatIcon(float posx, float posy) = 0;
  virtual void HideFloatIcon() = 0;
  virtual bool getNativeLucencyFlag() = 0;
  virtual void ShowNativeLucency(float posx, float posy) = 0;
  virtual void HideNativeLucency() = 0;
  virtual void CentermutualPush(int32_t valueType) = 0;
  virtual void CrossPushAction(int32_t type) = 0;
  // --- game archive, analytics, pages ---
  virtual void setGameArchive(int32_t GameArchiveVersion, const std::string& data) = 0;
  virtual void getGameArchive(int32_t GameArchiveVersion) = 0;
  virtual void ClearGameArchive(int32_t gameArchiveVersion) = 0;
  // eventData empty: no event data.
  virtual void UmCustomEvent(const std::string& eventId, const std::string& eventData) = 0;
  virtual void UmRegisterEvent(const std::string& eventdata) = 0;
  virtual void setUserProperty(const std::string& param) = 0;
  virtual void showProtocol() = 0;
  virtual void showUserAgreement() = 0;
  virtual void getGameObbRes(const std::string& version) = 0;
  virtual void getBlockedWords(const std::string& words) = 0;
  virtual int32_t requestChannelValue() = 0;
  virtual bool isSingleGame() = 0;
  virtual bool getCustomSwitch() = 0;
  virtual void Openforum() = 0;
  virtual int64_t getNewTime() = 0;

  // --- optional operations: the defaults do nothing or answer false ---
  virtual void OpenMoreGame() {}
  virtual bool isSupportExit() { return false; }
  virtual void setVibrator(int64_t vibratorTime) { (void)vibratorTime; }
  virtual void ShowAchievementUI() {}
  virtual void SetAchievementProgress(const std::string& achievementId, float progress) {
    (void)achievementId, (void)progress;
  }
  virtual void HideAchievementUI() {}
  virtual void ShowLeaderboards() {}
  virtual void SetLeaderboardsProgress(const std::string& rankingId, int64_t progress) {
    (void)rankingId, (void)progress;
  }
  virtual void HideLeaderboards() {}
  virtual void Rate(const std::string& appId) { (void)appId; }
  virtual void CopyCommentContent() {}
  virtual void GameCenter() {}
  virtual void CreateShortcut(BoolCallback csCallback) { (void)csCallback; }
  virtual void FollowUserProfile(BoolCallback csCallback) { (void)csCallback; }
  virtual void showGridGame(int32_t type, int32_t sizeType, float top, float left, Action Show,
                            Action Close, Action Error, Action Click) {
    (void)type, (void)sizeType, (void)top, (void)left, (void)Show, (void)Close, (void)Error,
        (void)Click;
  }
  virtual void hideGridGame(int32_t type) { (void)type; }

  // Checks productId, productName and productDesc in this order; at the
  // first empty one writes its line, raises OnPayResult(1, productId,
  // extension) and answers false.
  bool checkPayParams(const PELPayParams& payParams);

  // Raises the ad result slot of p's ad type (1 splash ... 7 native
  // lucency); any other type goes nowhere.
  void RaiseAdResult(const AdParams& p) const;
};

}  // namespace PelSDK
