// PelSDKManager: the channel bridge's one entry. A persistent scene
// component (object "PelSDKManager") that holds the login state, chooses
// once per run which PelSDKInterface serves the build, and turns every
// request into a call on it, registering result callbacks first where a
// result is expected.
//
//   PelSDK::PelSDKManager::Instance().ShowInters(onShown, onFailed, onClicked, onClosed);
//   if (PelSDK::PelSDKManager::Instance().IsVideoFlag()) ...
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "sdk/channel/pel_params.h"
#include "sdk/channel/pel_sdk_interface.h"

namespace PelSDK {

class PelSDKManager : public engine::Component {
 public:
  using Action = std::function<void()>;
  using TextCallback = std::function<void(const std::string&)>;
  using PayParamsCallback = std::function<void(const PELPayParams&)>;
  using BlockedWordsCallback = std::function<void(bool reqSuccess, bool isContain)>;

  static constexpr const char* OBJECT_NAME = "PelSDKManager";
  static constexpr const char* VERSION = "1.4.0";
  // The class name the interface choice creates for mini-game builds.
  static constexpr const char* MINI_GAME_INTERFACE_CLASS = "PelSDK.MiniGameManager";

  // The component; the first use makes the persistent object "PelSDKManager"
  // and the receiver "PelReceive".
  static PelSDKManager& Instance();
  static bool HasInstance();
  // The chosen interface (chosen on the first access, kept for the run).
  // Every access writes "PelSDKInterface:" and the manager object's text
  // form to the engine log.
  static PelSDKInterface& Interface();

  // True between a reported login and a reported logout.
  static inline bool IsLogin = false;

  // A rewarded video that no answer ends within this much real time gives
  // the game its time back and counts as failed.
  static void SetRewardWatchdogSeconds(float seconds);
  static float RewardWatchdogSeconds();

  // Where "暂时没有广告！" and the like are shown (the game's toast panel);
  // without one the SDK's own toast overlay shows them.
  static void SetToastHandler(std::function<void(const std::string&)> handler);

  // Forgets the instance, the chosen interface, the login state and the
  // watchdog setting (tests and a fresh run).
  static void ResetForTests();
  // Replaces the chosen interface (tests, and stand-ins that must see the
  // requests before the first access).
  static void SetInterface(std::unique_ptr<PelSDKInterface> iface);

  // --- account ---
  void Login();
  void LogOut();
  void SwitchAccount();
  void submitExtraData(const PELUserExtraData& data);
  void Exit();

  // --- purchases and gifts ---
  void Pay(const PELPayParams& payParams);
  void PayCall(const PELPayParams& payParams, PayParamsCallback Sucess, PayParamsCallback Fail);
  void SetPropDeliveredComplete(const std::string& orderId);
  void GetGift(const std::string& code);

  // --- game archive, resources, words ---
  void SetGameArchive(int32_t id, const std::string& data, TextCallback callback);
  void GetGameArchive(int32_t id, TextCallback callback);
  void ClearGameArchive(int32_t id, TextCallback callback);
  void getGameObbRes(const std::string& version, TextCallback callback);
  void GetBlockedWords(const std::string& str, BlockedWordsCallback callback);

  // --- analytics ---
  void UmCustomeEvent(const std::string& eventId);
  void UmCustomeEvents(const std::string& eventId, const std::string& label);
  void UmCustomeEventDictionary(const std::string& eventId,
                                const std::map<std::string, std::string>& eventData);

  // --- ads (four ad callbacks: show-success, show-failed, clicked, closed) ---
  void ShowSplash(Action onAdShowSuccess = {}, Action onAdShowFailed = {}, Action onAdClicked = {},
                  Action OnAdClosed = {});
  void ShowBanner(const std::string& msg = "0", Action onAdShowSuccess = {},
                  Action onAdShowFailed = {}, Action onAdClicked = {}, Action OnAdClosed = {});
  void HidenBanner();
  bool IsInterFlag();
  bool IsVideoFlag();
  bool IsHiddenVideoFlag();
  bool IsBigNativeFlag();
  bool getFloatIconFlag();
  bool getNativeLucencyFlag();
  void ShowInters(Action onAdShowSuccess = {}, Action onAdShowFailed = {}, Action onAdClicked = {},
                  Action OnAdClosed = {});
  void ShowBigNative(Action onAdShowSuccess = {}, Action onAdShowFailed = {},
                     Action onAdClicked = {}, Action OnAdClosed = {});
  void HidenBigNative();
  void ShowFloatIcon(float x, float y, Action onAdShowSuccess = {}, Action onAdShowFailed = {},
                     Action onAdClicked = {}, Action OnAdClosed = {});
  void HidenFloatIcon();
  void ShowNativeLucency(float x, float y, Action onAdShowSuccess = {},
                         Action onAdShowFailed = {}, Action onAdClicked = {},
                         Action OnAdClosed = {});
  void HideNativeLucency();
  void ShowReward(Action success, Action fail = {}, Action onAdShowSuccess = {},
                  Action onAdShowFailed = {}, Action onAdClicked = {}, Action OnAdClosed = {});
  void ShowHidenVideo(Action success, Action fail = {}, Action onAdShowSuccess = {},
                      Action onAdShowFailed = {}, Action onAdClicked = {}, Action OnAdClosed = {});

  // --- cross promotion, pages, device ---
  void SelectmutualPush();
  void CentermutualPush();
  void HiddenMutualPush();
  void CrossPushAction(int32_t type);
  void setVibrator(int64_t milliseconds);
  void OpenMoreGame();
  void showProtocol();
  void showUserAgreement();
  void setOpenforum();
  int32_t RequestChannelValue();
  bool isSingleGame();
  bool getCustomSwitch();
  int64_t getNewTime();
  bool isSupportExit();
  int32_t getWidth();
  int32_t getHeight();

  // --- achievements, leaderboards, store pages (nothing on Android) ---
  void ShowAchievementUI();
  void SetAchievementProgress(const std::string& achievementId, float progress);
  void HideAchievementUI();
  void ShowLeaderboards();
  void SetLeaderboardsProgress(const std::string& rankingId, int64_t progress);
  void HideLeaderboards();
  void Rate(const std::string& appId);
  void CopyCommentContent();
  void GameCenter();
  void CreateShortcut(std::function<void(bool)> csCallback);
  void FollowUserProfile(std::function<void(bool)> csCallback);
  void showGridGame(int32_t type, int32_t sizeType, float top, float left, Action Show,
                    Action Close, Action Error, Action Click);
  void hideGridGame(int32_t type);

  // True while a rewarded video holds the game's time scale at 0.
  bool IsWaitingForReward() const { return _rewardWaiting; }

  void OnFrame() override;
  void OnDestroyed() override;

 private:
  static PelSDKInterface& ChooseInterface();
  static void ShowToast(const std::string& text);
  void EndRewardWait();

  bool _rewardWaiting = false;
  double _rewardStartedRealTime = 0.0;
  Action _rewardFail;
  Action _rewardShowFailed;
};

}  // namespace PelSDK
