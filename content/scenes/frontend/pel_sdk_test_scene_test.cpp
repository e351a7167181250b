// The bridge's demonstration screens, pressed through the pointer as a
// person would, against a recording host activity: each button must send
// the request of the operation it names, and each answer its log line.
#include <gtest/gtest.h>

#include "content/scenes/frontend/front_end_scenes.h"
#include "engine/core/script_hooks.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_input.h"
#include "frontend/menu/main_menu_extras.h"
#include "flow/progress/pref_keys.h"
#include "flow/sceneflow/flow_scenes.h"
#include "sdk/channel/channel_test_fixture.h"
#include "sdk/channel/panels/pel_test_panels.h"

using PelSDK::PelSDKManager;
using PelSDK::testing::Request;

namespace {

// World shared by the tests below, made afresh in each: a bridge with a recording host, the scenes
// registered, and helpers that press buttons by name and read back the requests sent.
struct Panels {
  PelSDK::testing::BridgeWorld b;
  // Refers into b, so b must stay declared above it; members are initialised in declaration order.
  engine::TestWorld& w = b.s.w;
  // Target and reason of the latest failed click, streamed into the assertion message. A
  // successful click leaves it as it was.
  std::string last;

  Panels() {
    // The instance is static and would carry over from an earlier test, so it is cleared here and
    // again in the destructor.
    PelSDK::FirstIn::Instance = nullptr;
    auto& scenes = w.engine.Scenes();
    RegisterGameplayFlowScenes(scenes);
    RegisterFrontEndScenes(scenes);
    // The host's answers to the bridge's yes/no getters. With isSingleGame true, purchases take
    // the single-player path; the pay test turns it off near its end.
    for (const char* flag : {"getIntersFlag", "getVideoFlag", "getHiddenVideoFlag",
                             "getBigNativeFlag", "getFloatIconFlag", "isSingleGame"})
      b.host->getters[flag] = true;
    b.host->getters["requestChannelValue"] = int32_t{1007};
  }
  ~Panels() { PelSDK::FirstIn::Instance = nullptr; }
  void Open() {
    w.engine.LoadSceneNow(kPelSdkTestSceneName);
    // Lets the fresh scene run before anything is pressed, so the menu has had its chance to hide
    // the cards.
    w.Frames(2);
  }
  bool Click(const std::string& target) {
    std::string why;
    const bool ok = engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why);
    // The frames run even when the click failed; after a good one they give the press time to
    // reach the panel and the request to go out.
    w.Frames(2);
    if (!ok) last = target + ": " + why;
    return ok;
  }
  // Opens a tab, presses a button and answers what it sent.
  std::vector<Request> Press(const char* tab, const char* button) {
    // Cleared first, so the result holds just what this tab, button and Back sent. Back closes the
    // card, which leaves the menu ready for the next Press.
    b.host->requests.clear();
    EXPECT_TRUE(Click(tab)) << last;
    EXPECT_TRUE(Click(button)) << last;
    EXPECT_TRUE(Click("Btn_Back")) << last;
    return b.host->requests;
  }
  bool Active(const std::string& name) {
    engine::SceneObject* o = w.engine.FindByName(name);
    // A missing object and a hidden one both give false, so a check for false does not prove that
    // the object exists.
    return o && o->ActiveInHierarchy();
  }
  std::string Coins() {
    engine::SceneObject* o = w.engine.FindByName("CoinSum");
    // "?" can't equal a coin count, so a missing label shows up as a failed comparison instead of
    // a null dereference.
    return o ? o->Get<engine::UiText>()->text : "?";
  }
  void LogIn() {
    // Answer type 2 is the login reply. It is sent directly, without pressing Login, and one frame
    // passes before its effects are checked.
    b.Answer(2, "");
    w.Frames(1);
  }
};

// For comparing with the whole request list, so an extra request fails the test just as a wrong
// one does.
std::vector<Request> Only(int32_t type, const std::string& msg) { return {{type, msg}}; }

}  // namespace

// Walks the way in and out: from the ads page to this one, one card opened and closed, then back
// to the ads page.
TEST(PelSdkTestScene, ReachedFromTheAdsTestPageWithEveryPanelHidden) {
  Panels p;
  engine::Prefs::SetInt(keys::NewUser, 1);
  p.w.engine.LoadSceneNow(kAdsTestSceneName);
  p.w.Frames(2);
  ASSERT_TRUE(p.Click("SDK Test Panels")) << p.last;
  // The scene change doesn't have to finish within the click's own two frames, so the test waits
  // for the name to change, up to a limit.
  ASSERT_TRUE(p.w.RunUntil([&] { return p.w.engine.SceneName() == kPelSdkTestSceneName; }, 5));
  p.w.Frames(2);
  for (const char* panel : {"LoginPanel", "AdsPanel", "PayPanel", "IOSPanel", "OtherPanel"})
    EXPECT_FALSE(p.Active(panel)) << panel;
  // Nobody logged in yet: FirstIn asked for the splash ad.
  EXPECT_EQ(p.b.host->OfType(11).size(), 1u);
  ASSERT_TRUE(p.Click("Btn_MenuAds")) << p.last;
  EXPECT_TRUE(p.Active("AdsPanel"));
  ASSERT_TRUE(p.Click("Btn_Back")) << p.last;
  EXPECT_FALSE(p.Active("AdsPanel"));
  ASSERT_TRUE(p.Click("BackButton")) << p.last;
  ASSERT_TRUE(p.w.RunUntil([&] { return p.w.engine.SceneName() == kAdsTestSceneName; }, 5));
}

TEST(PelSdkTestScene, FirstInStaysOnceAcrossScenesAndSubmitsTheRoleOnLogin) {
  Panels p;
  p.Open();
  PelSDK::FirstIn* first = PelSDK::FirstIn::Instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Object().KeptAcrossScenes());
  // Loading the scene again builds another FirstIn beside the kept one. The checks below want the
  // same pointer as before and exactly one component left.
  p.Open();  // a second copy removes itself
  p.w.Frames(1);
  EXPECT_EQ(PelSDK::FirstIn::Instance.Get(), first);
  EXPECT_EQ(p.w.engine.FindAll<PelSDK::FirstIn>().size(), 1u);
  // Drops what the two loads sent, so the role submission, type 39, is counted from the login
  // alone.
  p.b.host->requests.clear();
  p.LogIn();
  EXPECT_TRUE(p.w.log.Contains("登录成功,进入游戏..."));
  auto submitted = p.b.host->OfType(39);
  ASSERT_EQ(submitted.size(), 1u);
  const Kestro::ZNode role = Kestro::ZJson::Parse(submitted[0].msg);
  EXPECT_EQ(role["roleID"], "角色_ID");
  EXPECT_EQ(role["serverID"], 12345);
  EXPECT_EQ(role["partyName"], "宇宙无敌超级厉害帮");
  // Answer 9 reports a logout and 10 an account switch; both are checked through their log lines.
  p.b.Answer(9, "");
  p.w.Frames(1);
  EXPECT_TRUE(p.w.log.Contains("用户账号登出！"));
  p.b.Answer(10, "");
  p.w.Frames(1);
  EXPECT_TRUE(p.w.log.Contains("Account switching succeeded"));
}

TEST(PelSdkTestScene, LoginAndAdButtonsSendTheirRequests) {
  Panels p;
  p.Open();
  EXPECT_EQ(p.Press("Btn_MenuLogin", "Btn_Login"), Only(1, ""));
  // The same button is pressed again after LogIn, where it must send type 23; a logout without a
  // login sends nothing.
  EXPECT_TRUE(p.Press("Btn_MenuLogin", "Btn_Logout").empty()) << "nobody logged in";
  p.LogIn();
  EXPECT_EQ(p.Press("Btn_MenuLogin", "Btn_SwitchAccount"), Only(22, ""));
  EXPECT_EQ(p.Press("Btn_MenuLogin", "Btn_Logout"), Only(23, ""));

  // One row per ad button: the request type it must send and the exact message that goes with it.
  // Btn_ShowIcon is tested apart, because its message is JSON with fractions.
  struct Case {
    const char* button;
    int32_t type;
    const char* msg;
  } cases[] = {
      {"Btn_Splash", 11, ""},       {"Btn_Inters", 3, ""},         {"Btn_ShowBanner", 4, "0"},
      {"Btn_HideBanner", 14, ""},   {"Btn_ShowBigNative", 19, ""}, {"Btn_HideBigNative", 16, ""},
      {"Btn_RewardVideo", 5, ""},   {"Btn_HiddenRewardVideo", 32, ""},
      {"Btn_HideIcon", 35, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(p.Press("Btn_MenuAds", c.button), Only(c.type, c.msg));
    if (c.type == 5) {  // the reward answer gives the game its time back
      p.b.Answer(7, "1");
      p.w.Frames(1);
      // An exact count, so a reward reported twice would fail as well.
      EXPECT_EQ(p.w.log.Count("激励视频播放成功"), 1);
    }
  }
  auto icon = p.Press("Btn_MenuAds", "Btn_ShowIcon");
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0].type, 34);
  // Compared as floats after parsing, since 0.7 and 0.3 have no exact binary form and their
  // printed digits may differ.
  EXPECT_FLOAT_EQ(Kestro::ZJson::Parse(icon[0].msg)["PosX"].get<float>(), 0.7f);
  EXPECT_FLOAT_EQ(Kestro::ZJson::Parse(icon[0].msg)["PosY"].get<float>(), 0.3f);

  // The interstitial's close shows the banner.
  p.Press("Btn_MenuAds", "Btn_Inters");
  // Press leaves the interstitial's own request in the list; without this clear the comparison
  // below would see two entries.
  p.b.host->requests.clear();
  p.b.Answer(14, R"({"adType":3,"adStatus":507})");
  p.w.Frames(1);
  EXPECT_EQ(p.b.host->requests, Only(4, "0"));
}

TEST(PelSdkTestScene, OtherButtonsSendTheirRequestsAndLogTheAnswers) {
  Panels p;
  p.Open();
  // A row names the button, the request it must send, then the answer fed back and the log line
  // that answer must produce. Type 0 marks a button that sends no request.
  struct Case {
    const char* button;
    int32_t type;
    const char* msg;
    int32_t answerType;  // -1: none
    const char* answer;
    const char* line;
  } cases[] = {
      {"Btn_GetObbDownloadUrl", 12, "1.0.1", 8, "http://obb", "url地址：http://obb"},
      {"Btn_BlockdWords", 30, "sb", 13, "true_false", "查询是否成功：True      是否包括敏感词：False"},
      {"Btn_SaveGame", 25, "1_存档的游戏数据/Game data to be archived", 12, "ok", "存档数据ok"},
      {"Btn_LoadGame", 26, "1", 12, "data", "读档数据data"},
      {"Btn_ClearGameData", 31, "1", 12, "gone", "删除存档数据gone"},
      {"Btn_UmcustomEvent", 20, R"({"eventId":"eventname"})", -1, "", nullptr},
      {"Btn_SelectmutualPush", 37, "2", -1, "", nullptr},
      {"Btn_CentermutualPush", 37, "1", -1, "", nullptr},
      {"Btn_HiddenMutualPush", 37, "3", -1, "", nullptr},
      {"Btn_GetChannelvalue", 0, "", -1, "", nullptr},  // a getter, no request
  };
  // Save, load and clear all receive answer type 12, yet expect different log lines, so each
  // answer has to come before the next button is pressed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto sent = p.Press("Btn_MenuOther", c.button);
    if (c.type == 0) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].type, c.type);
      // The event's message is JSON and is compared parsed, so key order and spacing don't matter;
      // the other messages must match to the letter.
      if (c.type == 20)
        EXPECT_EQ(Kestro::ZJson::Parse(sent[0].msg), Kestro::ZJson::Parse(c.msg));
      else
        EXPECT_EQ(sent[0].msg, c.msg);
    }
    if (c.answerType >= 0) {
      p.b.Answer(c.answerType, c.answer);
      p.w.Frames(1);
      EXPECT_TRUE(p.w.log.Contains(c.line));
    }
  }
  auto events = p.Press("Btn_MenuOther", "Btn_UmcustomEvents");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Kestro::ZJson::Parse(events[0].msg),
            Kestro::ZJson::Parse(R"({"eventId":"shop","data":{"coin":"3","level":"54"}})"));
  EXPECT_TRUE(p.Press("Btn_MenuIOS", "Btn_Achievement").empty());  // nothing on Android
}

// Follows one coin total through purchases, a reset and gift codes, so the steps depend on each
// other and their order can't be changed freely.
TEST(PelSdkTestScene, PayPanelCountsCoinsAndRedeemsCodes) {
  Panels p;
  p.Open();
  p.LogIn();
  ASSERT_TRUE(p.Click("Btn_MenuPay")) << p.last;
  EXPECT_EQ(p.Coins(), "0");
  struct Buy {
    const char* button;
    const char* productId;
    int price;
  } buys[] = {{"BtnBuyCoin1", "Coin1", 1}, {"BtnBuyCoin2", "Coin8", 8}};
  // Checks the outgoing orders only. No answer is given here, so the total is still 0 when the
  // answers start.
  for (const Buy& buy : buys) {
    p.b.host->requests.clear();
    ASSERT_TRUE(p.Click(buy.button)) << p.last;
    auto sent = p.b.host->OfType(2);
    ASSERT_EQ(sent.size(), 1u);
    const Kestro::ZNode params = Kestro::ZJson::Parse(sent[0].msg);
    EXPECT_EQ(params["productId"], buy.productId);
    EXPECT_EQ(params["price"], buy.price);
    EXPECT_NE(params["extension"], "123456789");
  }
  EXPECT_EQ(p.w.log.Count("单机游戏开始支付"), 2);

  // The coins column is a running total, not the gain per row: 0 + 8 = 8, then 5 more make 13 and
  // 10 more make 23. The unknown product, the failure and code 2 leave it at 23.
  struct Answer {
    int code;
    const char* productId;
    const char* coins;
    const char* line;
  } answers[] = {{0, "Coin8", "8", "支付成功"},  // eight coins, as the product says
                 {0, "Coin1", "13", "Payment successful"},
                 {0, "Coin5", "23", "支付成功"},
                 {0, "Other", "23", "支付成功"},
                 {1, "Coin8", "23", "Payment failed"},
                 {2, "Coin8", "23", nullptr}};
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.productId);
    // Several rows expect the same line, so an uncleared log would let an earlier row satisfy a
    // later one.
    p.w.log.Clear();
    p.b.host->requests.clear();
    Kestro::ZNode msg = {{"payResult", a.code}, {"productId", a.productId}, {"orderId", "o-7"}};
    p.b.Answer(5, Kestro::ZJson::Dump(msg));
    p.w.Frames(1);
    EXPECT_EQ(p.Coins(), a.coins);
    // Code 2 has no expected line; its row checks the unchanged total and the absent confirmation.
    if (a.line) {
      EXPECT_TRUE(p.w.log.Contains(a.line));
    }
    // Type 7 must follow payResult 0 even for the product that adds no coins, and must not be sent
    // for codes 1 and 2.
    EXPECT_EQ(p.b.host->OfType(7).size(), a.code == 0 ? 1u : 0u) << "delivery confirmed on success";
  }

  ASSERT_TRUE(p.Click("ResertButton")) << p.last;
  EXPECT_EQ(p.Coins(), "0");
  p.b.host->requests.clear();
  // First with an empty field: a prompt is logged and no type 6 request goes out.
  ASSERT_TRUE(p.Click("ExchangeButton")) << p.last;
  EXPECT_TRUE(p.w.log.Contains("请输入兑换码！"));
  EXPECT_TRUE(p.b.host->OfType(6).empty());
  // The click gives the field the focus; TypeText names no target, so the text goes to whichever
  // field has it.
  ASSERT_TRUE(p.Click("GetGiftInputField")) << p.last;
  engine::UiSystem::TypeText("GIFT2026");
  ASSERT_TRUE(p.Click("ExchangeButton")) << p.last;
  EXPECT_EQ(p.b.host->OfType(6), Only(6, "GIFT2026"));
  // The gift adds to coins the player already holds.
  p.b.Answer(5, R"({"payResult":0,"productId":"Coin8","orderId":"o-8"})");
  p.w.Frames(1);
  ASSERT_EQ(p.Coins(), "8");
  p.b.Answer(6, R"({"propNumber":10,"propType":"golds","msg":"success"})");
  p.w.Frames(1);
  EXPECT_EQ(p.Coins(), "18");
  // Differs from the accepted answer in the capital S alone: the match is case-sensitive, the gift
  // is refused and the total stays at 18.
  p.b.Answer(6, R"({"propNumber":10,"propType":"golds","msg":"Success"})");
  p.w.Frames(1);
  EXPECT_TRUE(p.w.log.Contains("道具下放失败"));
  EXPECT_EQ(p.Coins(), "18");

  // An online game marks its purchases.
  p.b.host->getters["isSingleGame"] = false;
  // The scene is not reloaded after the flag changes, so the next purchase must read the getter
  // anew.
  p.b.host->requests.clear();
  ASSERT_TRUE(p.Click("BtnBuyCoin1")) << p.last;
  EXPECT_TRUE(p.w.log.Contains("网游开始支付"));
  ASSERT_EQ(p.b.host->OfType(2).size(), 1u);
  EXPECT_EQ(Kestro::ZJson::Parse(p.b.host->OfType(2)[0].msg)["extension"], "123456789");
}

TEST(PelSdkTestScene, SixAdCanvasesCloseThroughPanelADClose) {
  Panels p;
  p.Open();
  for (const char* name : {"UiCanvas_Banner", "UiCanvas_BigNative", "UiCanvas_Icon",
                           "UiCanvas_Inters", "UiCanvas_RewardVideo", "UiCanvas_Setting"}) {
    SCOPED_TRACE(name);
    // The plain lookup used elsewhere would not do for a canvas that starts hidden.
    engine::SceneObject* root = p.w.engine.FindByNameIncludingInactive(name);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->ActiveSelf()) << "nothing shows them";
    engine::SceneObject* panel = root->ChildNamed("Panel");
    // A missing link passes null down the chain, so a broken path ends at the one assertion below
    // instead of a crash.
    engine::SceneObject* ad = panel ? panel->ChildNamed("AD") : nullptr;
    engine::SceneObject* close = ad ? ad->ChildNamed("Close") : nullptr;
    ASSERT_NE(close, nullptr);
    root->SetActive(true);
    p.w.Frames(1);
    // All six buttons are named "Close". Each canvas is hidden again before the next is shown, so
    // the name finds the right one.
    ASSERT_TRUE(p.Click("Close")) << p.last;
    EXPECT_FALSE(root->ActiveSelf());
  }
}
