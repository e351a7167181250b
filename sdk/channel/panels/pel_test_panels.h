// The channel bridge's demonstration screens: one button per bridge
// operation, every answer written to the engine log, so a person (or a
// script) can press each operation and watch the native SDK answer.
//
// The components hold the buttons a scene wires into them and bind the
// clicks themselves when they first wake, the way the layout is authored in
// scene data. All calls go to PelSDKManager::Instance(). Because they
// register result callbacks on the bridge interface, a scene that holds
// them replaces the callbacks PelSdk registered.
//
//   auto& menu = root.Add<PelSDK::MenuPanel>();
//   menu.loginPanel = &loginRoot;  menu.Btn_Login = &loginButton;  ...
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class UiButton;
class UiText;
class UiTextInput;
}  // namespace engine

namespace PelSDK {

using ButtonRef = engine::Ref<engine::UiButton>;

// Keeps the first copy across scene loads and registers the login, logout
// and init callbacks; shows the splash ad while nobody is logged in.
class FirstIn : public engine::Component {
 public:
  static inline engine::Ref<FirstIn> Instance;
  void OnCreated() override;
};

// A sub-panel that its back button hides.
class SubPanel : public engine::Component {
 public:
  ButtonRef Btn_Back;
  void OnCreated() override;
  void Hide() { Object().SetActive(false); }

 protected:
  // Binds a click to a call; an unwired button is skipped.
  static void Bind(const ButtonRef& button, std::function<void()> call);
  virtual void Wire() = 0;
};

class MenuPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> loginPanel, adsPanel, payPanel, iosPanel, otherPanel;
  ButtonRef Btn_Login, Btn_Ads, Btn_Pay, Btn_IOS, Btn_Other;
  void OnCreated() override;
};

class LoginPanel : public SubPanel {
 public:
  ButtonRef Btn_Login, Btn_Logout, Btn_SwitchAccount;

 protected:
  void Wire() override;
};

class AdsPanel : public SubPanel {
 public:
  ButtonRef Btn_Splash, Btn_Inters, Btn_ShowBanner, Btn_HideBanner, Btn_ShowBigNative,
      Btn_HideBigNative, Btn_RewardVideo, Btn_HiddenRewardVideo, Btn_ShowIcon, Btn_HideIcon;

 protected:
  void Wire() override;
};

class PayPanel : public SubPanel {
 public:
  ButtonRef BtnBuyCoin1, BtnBuyCoin2, ResertButton, ExchangeButton;
  engine::Ref<engine::UiTextInput> GetGiftInputField;
  engine::Ref<engine::UiText> CoinSum;
  int32_t CoinCount = 0;

  // The coins a delivered product is worth (0 for an unknown product).
  static int32_t CoinsOf(const std::string& productId);
  void ShowCoins();

 protected:
  void Wire() override;
  void Buy(int32_t price, const std::string& productId, const std::string& productName,
           const std::string& productDesc);
};

class OtherPanel : public SubPanel {
 public:
  ButtonRef Btn_GetObbDownloadUrl, Btn_BlockdWords, Btn_SaveGame, Btn_LoadGame, Btn_UmcustomEvent,
      Btn_UmcustomEvents, Btn_GetChannelvalue, Btn_ClearGameData, Btn_SelectmutualPush,
      Btn_CentermutualPush, Btn_HiddenMutualPush;

 protected:
  void Wire() override;
};

class IOSPanel : public SubPanel {
 public:
  ButtonRef Btn_Achievement;

 protected:
  void Wire() override;
};

}  // namespace PelSDK
