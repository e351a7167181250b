/*
 * Connects demonstration buttons to PelSDKManager calls and logs what comes back. FirstIn
 * registers login and init callbacks on the shared PelSDKInterface; the menu opens sub-panels;
 * SubPanel::OnCreated binds the back button and then calls the derived Wire(), which binds the
 * rest. A purchase goes from Buy() through Manager().Pay() and returns through the OnPayResult
 * that PayPanel::Wire assigned, which changes CoinCount. Button refs are read when a component is
 * created, so they must be set by then to get a click handler.
 */
#include "sdk/channel/panels/pel_test_panels.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_input.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/core/log_mask.h"

namespace PelSDK {

using engine::Log;
using engine::ToText;

namespace {
PelSDKManager& Manager() { return PelSDKManager::Instance(); }
}  // namespace

// --- FirstIn ---

void FirstIn::OnCreated() {
  // A second copy removes itself and returns before touching the callbacks, so the first copy's
  // registration stays. An empty Instance, or one that already is this object, goes on.
  if (Instance.Get() && Instance.Get() != this) {
    engine::Remove(&Object());
    return;
  }
  Instance = this;
  engine::KeepAcrossScenes(&Object());

  PelSDKInterface& iface = PelSDKManager::Interface();
  iface.OnLoginSuccess = [](const std::string&) {
    Log::Info("登录成功,进入游戏...");
    PELUserExtraDataBuilder b;
    b.dataType = 2;
    b.roleID = "角色_ID";
    b.roleName = "角色名称";
    b.roleLevel = "1";
    b.serverID = 12345;
    b.serverName = "1大区";
    b.moneyNum = 100;
    b.vip = "1";
    b.roleGender = 1;
    b.professionID = "123";
    b.professionName = "圣骑士";
    b.power = "123456789";
    b.partyID = "123";
    b.partyName = "宇宙无敌超级厉害帮";
    Manager().submitExtraData(b.builder());
  };
  iface.OnLoginFail = [] { Log::Error("登录失败！"); };
  iface.OnLoginOut = [] { Log::Info("用户账号登出！"); };
  iface.OnInitSDKSuccessful = [] { Log::Info("初始化成功，登录游戏"); };
  iface.OnInitSDKFail = [] { Log::Info("SDK初始化失败！"); };
  if (!PelSDKManager::IsLogin) Manager().ShowSplash();
  iface.OnSwitchAccount = [] {
    Log::Error("切换账号成功！");
    Log::Error("Account switching succeeded");
  };
}

// --- panels ---

void SubPanel::Bind(const ButtonRef& button, std::function<void()> call) {
  if (engine::UiButton* b = button.Get()) b->onClick.Add(std::move(call));
}

void SubPanel::OnCreated() {
  // The click handler holds a Ref and asks it again on each click, because Get() can give null; a
  // raw this would dangle once the panel is destroyed.
  engine::Ref<SubPanel> self = this;
  Bind(Btn_Back, [self] {
    if (SubPanel* p = self.Get()) p->Hide();
  });
  // Called here and not from a constructor, where virtual dispatch would not reach the derived
  // Wire().
  Wire();
}

void MenuPanel::OnCreated() {
  const std::pair<ButtonRef*, engine::Ref<engine::SceneObject>*> rows[] = {
      {&Btn_Login, &loginPanel}, {&Btn_Ads, &adsPanel},     {&Btn_Pay, &payPanel},
      {&Btn_IOS, &iosPanel},     {&Btn_Other, &otherPanel}};
  for (auto [button, panel] : rows) {
    if (engine::SceneObject* o = panel->Get()) o->SetActive(false);
    // The handler keeps its own copy of the Ref, since panel points into the menu and the click
    // comes long after this call.
    engine::Ref<engine::SceneObject> target = *panel;
    if (engine::UiButton* b = button->Get()) b->onClick.Add([target] {
        if (engine::SceneObject* o = target.Get()) o->SetActive(true);
      });
  }
}

void LoginPanel::Wire() {
  Bind(Btn_Login, [] { Manager().Login(); });
  Bind(Btn_Logout, [] { Manager().LogOut(); });
  Bind(Btn_SwitchAccount, [] { Manager().SwitchAccount(); });
}

void AdsPanel::Wire() {
  Bind(Btn_Splash, [] { Manager().ShowSplash(); });
  // Only the fourth callback is given; it brings up banner "0", the same one Btn_ShowBanner asks
  // for.
  Bind(Btn_Inters, [] { Manager().ShowInters({}, {}, {}, [] { Manager().ShowBanner("0"); }); });
  Bind(Btn_ShowBanner, [] { Manager().ShowBanner("0"); });
  Bind(Btn_HideBanner, [] { Manager().HidenBanner(); });
  Bind(Btn_ShowBigNative, [] { Manager().ShowBigNative(); });
  Bind(Btn_HideBigNative, [] { Manager().HidenBigNative(); });
  Bind(Btn_RewardVideo, [] { Manager().ShowReward([] { Log::Info("激励视频播放成功"); }); });
  Bind(Btn_HiddenRewardVideo,
       [] { Manager().ShowHidenVideo([] { Log::Info("激励视频播放成功"); }); });
  Bind(Btn_ShowIcon, [] { Manager().ShowFloatIcon(0.7f, 0.3f); });
  Bind(Btn_HideIcon, [] { Manager().HidenFloatIcon(); });
}

int32_t PayPanel::CoinsOf(const std::string& productId) {
  // "Coin8" is sold as eight coins; the older products keep their values.
  static const std::map<std::string, int32_t> coins{{"Coin1", 5}, {"Coin5", 10}, {"Coin8", 8}};
  // An unknown product is worth 0 coins, so a successful payment for it leaves the balance
  // unchanged.
  auto it = coins.find(productId);
  return it == coins.end() ? 0 : it->second;
}

void PayPanel::ShowCoins() {
  if (engine::UiText* t = CoinSum.Get()) t->SetText(ToText(CoinCount));
}

void PayPanel::Wire() {
  ShowCoins();
  engine::Ref<PayPanel> self = this;
  PelSDKInterface& iface = PelSDKManager::Interface();
  // Assignment replaces the handler set before, so the PayPanel wired last receives the results.
  // Code 0 is success and 1 failure; any other code passes without a log line. With 10 coins held,
  // a success for Coin8 adds 8 and shows 18.
  iface.OnPayResult = [self](int32_t code, const std::string& productId,
                             const std::string& orderId) {
    if (code == 1) {
      Log::Info("支付失败");
      Log::Info("Payment failed");
    } else if (code == 0) {
      if (PayPanel* p = self.Get()) {
        p->CoinCount += CoinsOf(productId);
        p->ShowCoins();
      }
      Log::Info("支付成功");
      Log::Info("Payment successful");
      Manager().SetPropDeliveredComplete(orderId);
    }
  };
  // Success is recognised by the exact text "success". Only "golds" changes the balance: 30 golds
  // on 18 coins give 48, while another propType is logged as delivered and leaves the count alone.
  iface.OnRedeemResult = [self](int32_t propNumber, const std::string& propType,
                                const std::string& msg) {
    if (msg != "success") {
      Log::Info("道具下放失败");
      return;
    }
    Log::Info("道具下放成功");
    if (propType == "golds")
      if (PayPanel* p = self.Get()) {
        p->CoinCount += propNumber;
        p->ShowCoins();
      }
  };
  Bind(BtnBuyCoin1, [self] {
    if (PayPanel* p = self.Get()) p->Buy(1, "Coin1", "1金币", "获得1金币");
  });
  Bind(BtnBuyCoin2, [self] {
    if (PayPanel* p = self.Get()) p->Buy(8, "Coin8", "8金币", "获得8金币");
  });
  Bind(ResertButton, [self] {
    if (PayPanel* p = self.Get()) {
      p->CoinCount = 0;
      p->ShowCoins();
    }
  });
  Bind(ExchangeButton, [self] {
    PayPanel* p = self.Get();
    // A missing panel or input field yields an empty string, so it takes the same path as a blank
    // entry and no request is sent.
    const std::string code =
        p && p->GetGiftInputField.Get() ? p->GetGiftInputField->Text() : std::string();
    if (code.empty()) {
      Log::Info("请输入兑换码！");
      return;
    }
    Manager().GetGift(code);
  });
}

void PayPanel::Buy(int32_t price, const std::string& productId, const std::string& productName,
                   const std::string& productDesc) {
  PELPayParamsBuilder b;
  b.setPrice(price).setProductId(productId).setProductName(productName).setProductDesc(productDesc);
  if (Manager().isSingleGame()) {
    Log::Info("单机游戏开始支付");
  } else {
    Log::Info("网游开始支付");
    b.setExtension("123456789");
  }
  Manager().Pay(b.builder());
}

void OtherPanel::Wire() {
  Bind(Btn_GetObbDownloadUrl, [] {
    // The answer goes through MaskSecrets before it reaches the log, as the archive answers below
    // do.
    Manager().getGameObbRes("1.0.1", [](const std::string& a) { Log::Info("url地址：" + Kestro::MaskSecrets(a)); });
  });
  Bind(Btn_BlockdWords, [] {
    Manager().GetBlockedWords("sb", [](bool ok, bool contains) {
      Log::Info("查询是否成功：" + ToText(ok) + "      是否包括敏感词：" + ToText(contains));
    });
  });
  Bind(Btn_SaveGame, [] {
    // Save, load and clear pass the same first argument, 1; change it in all three together if
    // they are to act on one archive.
    Manager().SetGameArchive(1, "存档的游戏数据/Game data to be archived",
                             [](const std::string& a) { Log::Info("存档数据" + Kestro::MaskSecrets(a)); });
  });
  Bind(Btn_LoadGame, [] {
    Manager().GetGameArchive(1, [](const std::string& a) { Log::Info("读档数据" + Kestro::MaskSecrets(a)); });
  });
  Bind(Btn_ClearGameData, [] {
    Manager().ClearGameArchive(1, [](const std::string& a) { Log::Info("删除存档数据" + Kestro::MaskSecrets(a)); });
  });
  Bind(Btn_UmcustomEvent, [] { Manager().UmCustomeEvent("eventname"); });
  Bind(Btn_UmcustomEvents,
       [] { Manager().UmCustomeEventDictionary("shop", {{"coin", "3"}, {"level", "54"}}); });
  Bind(Btn_GetChannelvalue, [] { Manager().RequestChannelValue(); });
  Bind(Btn_SelectmutualPush, [] { Manager().SelectmutualPush(); });
  Bind(Btn_CentermutualPush, [] { Manager().CentermutualPush(); });
  Bind(Btn_HiddenMutualPush, [] { Manager().HiddenMutualPush(); });
}

void IOSPanel::Wire() {
  Bind(Btn_Achievement, [] {
    Manager().ShowAchievementUI();
    Manager().SetAchievementProgress("achievementId", 1.0f);
  });
}

}  // namespace PelSDK
