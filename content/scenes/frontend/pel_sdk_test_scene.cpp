// "PelSDKTestScene": the channel bridge's demonstration screens. A menu of
// five sub-panels (login, ads, pay, iOS, other) with one button per bridge
// operation; the answers appear in the engine log. The six ad canvases of
// mini-game builds are here too, hidden, each closed by its
// "Panel/AD/Close" button.
#include <string>
#include <vector>

#include "content/scenes/frontend/front_end_scenes.h"
#include "content/scenes/frontend/front_end_ui.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_input.h"
#include "frontend/menu/main_menu_extras.h"
#include "flow/sceneflow/back_handlers.h"
#include "flow/sceneflow/qarn_application.h"
#include "sdk/channel/panels/pel_test_panels.h"

using engine::Color;
using engine::Vec2;

namespace {

// Gives the page's own Back button something to call: the button holds this component and the
// operation name "Back", and the call loads the ads test scene.
class PelSdkTestScreen : public engine::Component {
 public:
  void Back() { QARNApplication::LoadLevel(kAdsTestSceneName); }
  const engine::Operations* GetOperations() const override {
    // The string must stay equal to the operation name passed to BackButton below. The table is
    // static, so it is built on the first call and shared by later ones.
    static const engine::OpTable<PelSdkTestScreen> ops{{"Back", &PelSdkTestScreen::Back}};
    return &ops;
  }
};

// Passes no target and an empty operation name, so the button does nothing by itself; the caller
// stores the returned pointer in a panel or menu field, and that component owns the reaction.
engine::UiButton& PanelButton(engine::SceneObject& parent, const std::string& name,
                              const std::string& label, Vec2 pos, Vec2 size = {300, 56},
                              Color color = fe_ui::kButton) {
  return fe_ui::Button(parent, name, label, pos, size, nullptr, "", color, 22);
}

// A sub-panel: a titled card holding its component, a back button and a
// grid of buttons (three a row) that Add() fills in order.
template <class P>
struct Card {
  // Card is a short-lived builder. The object and the panel component belong to the scene and
  // outlive it, so plain pointers are enough while the scene is being built.
  engine::SceneObject* object;
  P* panel;
  // Index of the next free grid cell, counted row by row; callers may raise it to leave cells
  // empty.
  int next = 0;

  Card(engine::SceneObject& canvas, const std::string& name, const std::string& title) {
    object = &fe_ui::Panel(canvas, name, {0, 50}, {1000, 540}, Color(0.09f, 0.12f, 0.2f, 0.97f),
                           true);
    panel = &object->Add<P>();
    fe_ui::Text(*object, name + "Title", title, {0, -235}, {700, 50}, 32, fe_ui::kAccent);
    panel->Btn_Back =
        &PanelButton(*object, "Btn_Back", "返回 Back", {400, -235}, {160, 50}, fe_ui::kQuiet);
  }
  engine::UiButton* Add(const std::string& name, const std::string& label) {
    // Column is next % 3 and row is next / 3, with y growing downwards. The fifth button (next =
    // 4) lands in column 1, row 1: x = 0, y = -150 + 72 = -78.
    const float x = static_cast<float>(next % 3 - 1) * 320.0f;
    const float y = -150.0f + 72.0f * static_cast<float>(next / 3);
    ++next;
    return &PanelButton(*object, name, label, {x, y});
  }
};

// One of the mini-game ad canvases: root, "Panel", "AD" and its "Close".
void AdCanvas(const std::string& name, const std::string& label, int sortOrder) {
  engine::SceneObject& root = fe_ui::Overlay(name, sortOrder);
  engine::SceneObject& panel = fe_ui::Panel(root, "Panel", {0, 0}, {0, 0}, Color(0, 0, 0, 0.5f), true);
  // The panel is made with size zero and then stretched over its parent, so the half-transparent
  // black covers the whole canvas whatever its size.
  panel.Get<engine::UiRect>()->SetStretch();
  engine::SceneObject& ad = fe_ui::Panel(panel, "AD", {0, 0}, {520, 300}, Color(0.95f, 0.95f, 0.9f, 1), true);
  fe_ui::Text(ad, "Label", label, {0, 0}, {480, 60}, 30, Color(0.1f, 0.1f, 0.1f, 1));
  engine::UiButton& close = fe_ui::Button(ad, "Close", "X", {230, -120}, {48, 48}, nullptr, "",
                                          fe_ui::kQuiet, 24);
  // A Ref is captured by value instead of the bare reference, so a click that comes after the
  // canvas has gone finds null and does nothing.
  engine::Ref<engine::SceneObject> target = &root;
  close.onClick.Add([target] {
    if (engine::SceneObject* o = target.Get()) o->SetActive(false);
  });
  // Hidden last, once the tree is complete. Closing hides the canvas too and does not destroy it,
  // so it can be shown again.
  root.SetActive(false);
}

}  // namespace

// Builds the page in a fixed order: FirstIn, the canvas with its screen component, the five cards,
// the menu that refers to them, and finally the hidden ad canvases. Object names matter as much as
// the pointers, because the tests find and press things by name.
void BuildPelSdkTestScene(engine::Engine& e) {
  e.CreateObject("FirstIn").Add<PelSDK::FirstIn>();
  engine::SceneObject& canvas = flow_ui::Canvas("PelSDKTestScene", Color(0.1f, 0.1f, 0.14f));
  auto& screen = canvas.Add<PelSdkTestScreen>();
  canvas.Add<BackHandler>();
  fe_ui::Text(canvas, "Title", "SDK 测试 / SDK Test Panels", {0, -322}, {800, 50}, 34);
  fe_ui::Button(canvas, "BackButton", "返回 Back", {560, -320}, {140, 48}, &screen, "Back",
                fe_ui::kQuiet, 22);

  // The sub-panels come first and the menu last, so the menu's creation
  // step finds them and hides them before they wake.
  Card<PelSDK::LoginPanel> login(canvas, "LoginPanel", "登录 Login");
  login.panel->Btn_Login = login.Add("Btn_Login", "登录 Login");
  login.panel->Btn_Logout = login.Add("Btn_Logout", "登出 Logout");
  login.panel->Btn_SwitchAccount = login.Add("Btn_SwitchAccount", "切换账号 Switch account");

  Card<PelSDK::AdsPanel> ads(canvas, "AdsPanel", "广告 Ads");
  PelSDK::AdsPanel& a = *ads.panel;
  a.Btn_Splash = ads.Add("Btn_Splash", "开屏 Splash");
  a.Btn_Inters = ads.Add("Btn_Inters", "插屏 Interstitial");
  a.Btn_RewardVideo = ads.Add("Btn_RewardVideo", "激励视频 Rewarded video");
  a.Btn_ShowBanner = ads.Add("Btn_ShowBanner", "显示横幅 Show banner");
  a.Btn_HideBanner = ads.Add("Btn_HideBanner", "隐藏横幅 Hide banner");
  a.Btn_HiddenRewardVideo = ads.Add("Btn_HiddenRewardVideo", "隐藏激励 Hidden video");
  a.Btn_ShowBigNative = ads.Add("Btn_ShowBigNative", "显示原生 Show big native");
  a.Btn_HideBigNative = ads.Add("Btn_HideBigNative", "隐藏原生 Hide big native");
  // Eight buttons have filled cells 0 to 7. Skipping cell 8 starts the icon pair on a fresh row,
  // at y = -150 + 72 * 3 = 66.
  ads.next = 9;
  a.Btn_ShowIcon = ads.Add("Btn_ShowIcon", "显示图标 Show icon");
  a.Btn_HideIcon = ads.Add("Btn_HideIcon", "隐藏图标 Hide icon");

  Card<PelSDK::PayPanel> pay(canvas, "PayPanel", "支付 Pay");
  PelSDK::PayPanel& p = *pay.panel;
  p.BtnBuyCoin1 = pay.Add("BtnBuyCoin1", "购买1金币 Buy 1 coin");
  p.BtnBuyCoin2 = pay.Add("BtnBuyCoin2", "购买8金币 Buy 8 coins");
  p.ResertButton = pay.Add("ResertButton", "重置 Reset");
  {
    // From here the pay card is laid out by hand and the grid is left at cell 3. Row 1 (y = -78)
    // is still free, but row 2 would sit at y = -6 and overlap this field at y = 10, so a seventh
    // grid button needs the field moved first.
    engine::SceneObject& field = flow_ui::Node(*pay.object, "GetGiftInputField", {-160, 10}, {620, 56});
    field.Add<engine::UiImage>().color = Color(0.95f, 0.95f, 0.95f, 1);
    auto& input = field.Add<engine::UiTextInput>();
    input.placeholder = "兑换码 Gift code";
    input.label = &fe_ui::Text(field, "GetGiftInputText", "", {0, 0}, {600, 50}, 24,
                               Color(0.1f, 0.1f, 0.1f, 1));
    p.GetGiftInputField = &input;
    p.ExchangeButton = &PanelButton(*pay.object, "ExchangeButton", "兑换 Exchange", {320, 10});
    fe_ui::Text(*pay.object, "CoinLabel", "金币 Coins:", {-120, 120}, {240, 56}, 28);
    // Starts at "0" and is handed to the panel, which shows the coin total in it.
    p.CoinSum = &fe_ui::Text(*pay.object, "CoinSum", "0", {60, 120}, {160, 56}, 36, fe_ui::kAccent);
  }

  Card<PelSDK::IOSPanel> ios(canvas, "IOSPanel", "iOS");
  ios.panel->Btn_Achievement = ios.Add("Btn_Achievement", "成就 Achievements");

  Card<PelSDK::OtherPanel> other(canvas, "OtherPanel", "其他 Other");
  PelSDK::OtherPanel& o = *other.panel;
  o.Btn_GetObbDownloadUrl = other.Add("Btn_GetObbDownloadUrl", "资源地址 Obb URL");
  o.Btn_BlockdWords = other.Add("Btn_BlockdWords", "敏感词 Blocked words");
  o.Btn_GetChannelvalue = other.Add("Btn_GetChannelvalue", "渠道值 Channel value");
  o.Btn_SaveGame = other.Add("Btn_SaveGame", "存档 Save game");
  o.Btn_LoadGame = other.Add("Btn_LoadGame", "读档 Load game");
  o.Btn_ClearGameData = other.Add("Btn_ClearGameData", "删档 Clear game");
  o.Btn_UmcustomEvent = other.Add("Btn_UmcustomEvent", "事件 Event");
  o.Btn_UmcustomEvents = other.Add("Btn_UmcustomEvents", "事件表 Event map");
  // Same gap as on the ads card: cells 0 to 7 are taken, cell 8 stays empty, and the three push
  // buttons share row 3.
  other.next = 9;
  o.Btn_SelectmutualPush = other.Add("Btn_SelectmutualPush", "互推选择 Select push");
  o.Btn_CentermutualPush = other.Add("Btn_CentermutualPush", "互推中心 Center push");
  o.Btn_HiddenMutualPush = other.Add("Btn_HiddenMutualPush", "互推隐藏 Hide push");

  engine::SceneObject& menuBar = flow_ui::Node(canvas, "MenuPanel", {0, -262}, {1200, 60});
  auto& menu = menuBar.Add<PelSDK::MenuPanel>();
  // The menu gets the card objects, not their panel components, because it shows and hides whole
  // cards.
  menu.loginPanel = login.object;
  menu.adsPanel = ads.object;
  menu.payPanel = pay.object;
  menu.iosPanel = ios.object;
  menu.otherPanel = other.object;
  // These names differ from those inside the cards (Btn_MenuLogin against Btn_Login), so a lookup
  // by name can tell a tab from an operation button.
  const std::pair<const char*, const char*> tabs[] = {{"Btn_MenuLogin", "登录 Login"},
                                                      {"Btn_MenuAds", "广告 Ads"},
                                                      {"Btn_MenuPay", "支付 Pay"},
                                                      {"Btn_MenuIOS", "iOS"},
                                                      {"Btn_MenuOther", "其他 Other"}};
  // Runs parallel to tabs: entry i here receives the button made from entry i there, so both lists
  // must keep the same order and length, and the loop's 5 must change with them.
  PelSDK::ButtonRef* fields[] = {&menu.Btn_Login, &menu.Btn_Ads, &menu.Btn_Pay, &menu.Btn_IOS,
                                 &menu.Btn_Other};
  // Offsets -2 to 2 centre the row: x runs from -460 to 460 in steps of 230, leaving 20 between
  // buttons 210 wide.
  for (int i = 0; i < 5; ++i)
    *fields[i] = &PanelButton(menuBar, tabs[i].first, tabs[i].second,
                              {static_cast<float>(i - 2) * 230.0f, 0}, {210, 56}, fe_ui::kAccent);
  fe_ui::Text(canvas, "Hint", "按下按钮，查看日志中的应答 / Press a button, the answers go to the log",
              {0, 342}, {1100, 32}, 20, Color(0.7f, 0.75f, 0.85f, 1));

  // Distinct sort orders, 40 to 45, keep the stacking definite if several of these canvases are
  // shown at once.
  AdCanvas("UiCanvas_Banner", "Banner", 40);
  AdCanvas("UiCanvas_BigNative", "Big native", 41);
  AdCanvas("UiCanvas_Icon", "Icon", 42);
  AdCanvas("UiCanvas_Inters", "Interstitial", 43);
  AdCanvas("UiCanvas_RewardVideo", "Rewarded video", 44);
  AdCanvas("UiCanvas_Setting", "Setting", 45);
}
