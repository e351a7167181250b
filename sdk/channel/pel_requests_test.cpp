// The Android interface's requests and getters, and the receiver's answers.
#include <gtest/gtest.h>

#include <functional>

#include "sdk/channel/channel_test_fixture.h"
#include "sdk/channel/pel_sdk_interface_android.h"

using namespace PelSDK;
using PelSDK::testing::BridgeWorld;
using PelSDK::testing::Request;

TEST(PelRequests, EveryOperationSendsItsNumberAndPayload) {
  BridgeWorld b;
  PelSDKInterfaceAndroid a;
  PELUserExtraData role;
  role.roleID = "r";
  PELPayParams pay = PELPayParamsBuilder()
                         .setProductId("gold")
                         .setProductName("Gold")
                         .setProductDesc("100 gold")
                         .setPrice(600)
                         .setExtension("1700000000000")
                         .builder();
  struct Case {
    const char* what;
    std::function<void()> call;
    Request expected;
  } cases[] = {
      {"Login", [&] { a.Login(); }, {1, ""}},
      {"Pay", [&] { a.Pay(&pay); },
       {2, R"({"productId":"gold","productName":"Gold","productDesc":"100 gold","price":600,)"
           R"("extension":"1700000000000","buyNum":1,"coinNum":0,"serverId":"1","serverName":"1",)"
           R"("roleId":"1","roleName":"1","roleLevel":1,"vip":"0","orderId":""})"}},
      {"ShowInters", [&] { a.ShowInters(); }, {3, ""}},
      {"ShowBanner", [&] { a.ShowBanner("1"); }, {4, "1"}},
      {"ShowReward", [&] { a.ShowReward(); }, {5, ""}},
      {"Gift", [&] { a.Gift("CODE7"); }, {6, "CODE7"}},
      {"SetPropDeliveredComplete", [&] { a.SetPropDeliveredComplete("o-9"); }, {7, "o-9"}},
      {"Exit", [&] { a.Exit(); }, {8, ""}},
      {"ShowSplash", [&] { a.ShowSplash(); }, {11, ""}},
      {"getGameObbRes", [&] { a.getGameObbRes("v2"); }, {12, "v2"}},
      {"Openforum", [&] { a.Openforum(); }, {13, ""}},
      {"HideBanner", [&] { a.HideBanner(); }, {14, ""}},
      {"hideBigNative", [&] { a.hideBigNative(); }, {16, ""}},
      {"OpenMoreGame", [&] { a.OpenMoreGame(); }, {18, ""}},
      {"showBigNative", [&] { a.showBigNative(); }, {19, ""}},
      {"UmCustomEvent", [&] { a.UmCustomEvent("lvl", R"({"n":1})"); },
       {20, R"({"eventId":"lvl","data":{"n":1}})"}},
      {"UmCustomEvent without data", [&] { a.UmCustomEvent("lvl", ""); }, {20, R"({"eventId":"lvl"})"}},
      {"UmCustomEvent with text data", [&] { a.UmCustomEvent("lvl", "not json"); },
       {20, R"({"eventId":"lvl","data":"not json"})"}},
      {"switchAccount", [&] { a.switchAccount(); }, {22, ""}},
      {"Logout", [&] { a.Logout(); }, {23, ""}},
      {"UmRegisterEvent", [&] { a.UmRegisterEvent("reg"); }, {24, "reg"}},
      {"setGameArchive", [&] { a.setGameArchive(3, "abc"); }, {25, "3_abc"}},
      {"getGameArchive", [&] { a.getGameArchive(3); }, {26, "3"}},
      {"setVibrator", [&] { a.setVibrator(250); }, {28, "250"}},
      {"getBlockedWords", [&] { a.getBlockedWords("bad"); }, {30, "bad"}},
      {"ClearGameArchive", [&] { a.ClearGameArchive(4); }, {31, "4"}},
      {"ShowHiddenVideo", [&] { a.ShowHiddenVideo(); }, {32, ""}},
      {"ShowFloatIcon", [&] { a.ShowFloatIcon(0.5f, 0.25f); }, {34, R"({"PosX":0.5,"PosY":0.25})"}},
      {"ShowFloatIcon 0.7", [&] { a.ShowFloatIcon(0.7f, 0.1f); }, {34, R"({"PosX":0.7,"PosY":0.1})"}},
      {"HideFloatIcon", [&] { a.HideFloatIcon(); }, {35, ""}},
      {"CentermutualPush", [&] { a.CentermutualPush(2); }, {37, "2"}},
      {"setUserProperty", [&] { a.setUserProperty(R"({"vip":1})"); }, {38, R"({"vip":1})"}},
      {"submitExtraData", [&] { a.submitExtraData(role); },
       {39, R"({"dataType":0,"roleID":"r","roleName":"","roleLevel":"","serverID":0,"serverName":"",)"
            R"("moneyNum":0,"roleCreateTime":0,"roleLevelUpTime":0,"vip":"","roleGender":0,)"
            R"("professionID":"","professionName":"","power":"","partyID":"","partyName":""})"}},
      {"showProtocol", [&] { a.showProtocol(); }, {40, ""}},
      {"showUserAgreement", [&] { a.showUserAgreement(); }, {41, ""}},
      {"ShowNativeLucency", [&] { a.ShowNativeLucency(0.5f, 0.75f); },
       {42, R"({"PosX":0.5,"PosY":0.75})"}},
      {"HideNativeLucency", [&] { a.HideNativeLucency(); }, {43, ""}},
      {"CrossPushAction", [&] { a.CrossPushAction(5); }, {44, "5"}},
  };
  for (const Case& c : cases) {
    b.host->requests.clear();
    c.call();
    ASSERT_EQ(b.host->requests.size(), 1u) << c.what;
    EXPECT_EQ(b.host->requests[0].type, c.expected.type) << c.what;
    EXPECT_EQ(b.host->requests[0].msg, c.expected.msg) << c.what;
  }
  EXPECT_TRUE(b.s.w.log.Contains("the event data is not JSON"));
}

TEST(PelRequests, GettersAskTheActivityAndAThrowingHostCallAnswersTheDefault) {
  BridgeWorld b;
  b.host->getters = {{"getIntersFlag", true},       {"getVideoFlag", true},
                     {"getHiddenVideoFlag", false},  {"getBigNativeFlag", true},
                     {"getFloatIconFlag", true},     {"getNativeLucencyFlag", true},
                     {"isSupportExit", true},        {"isSingleGame", true},
                     {"getCustomSwitch", true},      {"requestChannelValue", int32_t{1007}},
                     {"getNewTime", int64_t{1700000000123}}};
  PelSDKInterfaceAndroid a;
  EXPECT_TRUE(a.getIntersFlag());
  EXPECT_TRUE(a.getVideoFlag());
  EXPECT_FALSE(a.getHiddenVideoFlag());
  EXPECT_TRUE(a.getBigNativeFlag());
  EXPECT_TRUE(a.getFloatIconFlag());
  EXPECT_TRUE(a.getNativeLucencyFlag());
  EXPECT_TRUE(a.isSupportExit());
  EXPECT_TRUE(a.isSingleGame());
  EXPECT_TRUE(a.getCustomSwitch());
  EXPECT_EQ(a.requestChannelValue(), 1007);
  EXPECT_EQ(a.getNewTime(), 1700000000123);

  b.host->throwing = {"getIntersFlag", "requestChannelValue", "getNewTime", "ReciveMessageFromCore"};
  EXPECT_FALSE(a.getIntersFlag());
  EXPECT_EQ(a.requestChannelValue(), 0);
  EXPECT_EQ(a.getNewTime(), 0);
  EXPECT_TRUE(b.s.w.log.Contains("NoSuchMethodError: getIntersFlag"));
  // An undelivered request raises no callback.
  bool raised = false;
  a.OnPayResult = [&](int32_t, const std::string&, const std::string&) { raised = true; };
  PELPayParams ok = PELPayParamsBuilder().setProductId("p").setProductName("n").setProductDesc("d").builder();
  a.Pay(&ok);
  EXPECT_FALSE(raised);
  EXPECT_TRUE(b.s.w.log.Contains("request 2 not delivered"));
  EXPECT_TRUE(b.host->requests.empty());
}

TEST(PelRequests, ARejectedPurchaseReportsFailureTwice) {
  BridgeWorld b;
  PelSDKInterfaceAndroid a;
  std::vector<std::string> reports;
  a.OnPayResult = [&](int32_t code, const std::string& productId, const std::string& ext) {
    reports.push_back(std::to_string(code) + ":" + productId + ":" + ext);
  };
  PELPayParams noName = PELPayParamsBuilder().setProductId("gold").setProductDesc("d").setExtension("77").builder();
  a.Pay(&noName);
  EXPECT_EQ(reports, (std::vector<std::string>{"1:gold:77", "1:gold:77"}));
  EXPECT_EQ(b.s.w.log.CountExact("支付失败，产品名称为空"), 1);
  EXPECT_EQ(b.s.w.log.CountExact("支付失败，请检查必传参数是否正确"), 1);

  reports.clear();
  PELPayParams nothing = PELPayParamsBuilder().setExtension("78").builder();
  a.Pay(&nothing);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(b.s.w.log.CountExact("支付失败，产品id为空"), 1);
  EXPECT_EQ(b.s.w.log.CountExact("支付失败，产品名称为空"), 1);  // only the first empty field

  reports.clear();
  a.Pay(nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>{"1::"}));
  EXPECT_TRUE(b.s.w.log.Contains("支付失败，支付的信息 PELPayParams 为空"));
  EXPECT_TRUE(b.host->requests.empty());
}

TEST(PelRequests, BuildersFillTheDefaultsFromTheLocalClock) {
  engine::Clock::SetSource([] { return int64_t{1700000000123}; }, 8 * 3600);
  PELPayParams p = PELPayParamsBuilder().setProductId("x").builder();
  EXPECT_EQ(p.extension, "1700028800123");
  EXPECT_EQ(p.buyNum, 1);
  EXPECT_EQ(p.roleLevel, 1);
  EXPECT_EQ(p.serverId + p.serverName + p.roleId + p.roleName + p.vip, "11110");
  EXPECT_EQ(p.orderId, "");
  PELUserExtraData d = PELUserExtraDataBuilder().setRoleLevelUpTime(5).setVip("3").builder();
  EXPECT_EQ(d.roleCreateTime, 1700028800123);
  EXPECT_EQ(d.roleLevelUpTime, 5);
  EXPECT_EQ(d.vip, "3");
  EXPECT_EQ(d.professionID + d.professionName + d.power + d.partyID + d.partyName, "11111");
  engine::Clock::SetSource(nullptr);
}

// --- the receiver ---

TEST(PelReceive, AnswersReachTheirCallbacks) {
  BridgeWorld b;
  PelSDKInterface& iface = PelSDKManager::Interface();
  PelSDKCallback::InitCallback();
  std::vector<std::string> got;
  iface.OnInitSDKSuccessful = [&] { got.push_back("init"); };
  iface.OnInitSDKFail = [&] { got.push_back("initFail"); };
  iface.OnLoginSuccess = [&](const std::string& m) { got.push_back("login:" + m); };
  iface.OnLoginFail = [&] { got.push_back("loginFail"); };
  iface.OnPayResult = [&](int32_t c, const std::string& p, const std::string& o) {
    got.push_back("pay:" + std::to_string(c) + ":" + p + ":" + o);
  };
  iface.OnRedeemResult = [&](int32_t n, const std::string& t, const std::string& m) {
    got.push_back("redeem:" + std::to_string(n) + ":" + t + ":" + m);
  };
  iface.OnRewardVideo = [&](const std::string& c) { got.push_back("reward:" + c); };
  iface.OnResourceResult = [&](const std::string& m) { got.push_back("res:" + m); };
  iface.OnLoginOut = [&] { got.push_back("out"); };
  iface.OnSwitchAccount = [&] { got.push_back("switch"); };
  iface.OnGameArchiveResult = [&](const std::string& m) { got.push_back("archive:" + m); };
  iface.OnBlockedWordsResult = [&](bool a, bool c) {
    got.push_back(std::string("words:") + (a ? "T" : "F") + (c ? "T" : "F"));
  };
  iface.OnThirdPartyResult = [&](const std::string& m) { got.push_back("third:" + m); };
  struct Case {
    std::string answer;
    std::string expected;
  } cases[] = {
      {R"({"type":0,"msg":""})", "init"},
      {R"({"type":"1","msg":""})", "initFail"},
      {R"({"type":2,"msg":"uid-1"})", "login:uid-1"},
      {R"({"type":3,"msg":""})", "loginFail"},
      {R"({"type":5,"msg":"{\"payResult\":\"0\",\"productId\":\"gold\",\"orderId\":\"o1\"}"})", "pay:0:gold:o1"},
      {R"({"type":5,"msg":"{\"payResult\":1,\"productId\":\"gold\",\"orderId\":\"o2\"}"})", "pay:1:gold:o2"},
      {R"({"type":6,"msg":"{\"propNumber\":3,\"propType\":\"coin\",\"msg\":\"success\"}"})", "redeem:3:coin:success"},
      {R"({"type":7,"msg":"1"})", "reward:1"},
      {R"({"type":8,"msg":"obb"})", "res:obb"},
      {R"({"type":9,"msg":""})", "out"},
      {R"({"type":10,"msg":""})", "switch"},
      {R"({"type":12,"msg":"save"})", "archive:save"},
      {R"({"type":13,"msg":"true_false"})", "words:TF"},
      {R"({"type":13,"msg":"False_True"})", "words:FT"},
      {R"({"type":15,"msg":"x"})", "third:x"},
  };
  for (const Case& c : cases) {
    got.clear();
    b.Answer(c.answer);
    ASSERT_EQ(got.size(), 1u) << c.answer;
    EXPECT_EQ(got[0], c.expected) << c.answer;
  }
  EXPECT_TRUE(b.s.w.log.Contains("msg::::::::::存档save"));
  EXPECT_TRUE(b.s.w.log.Contains("[PelReceive] type:5 msg:{"));
  // The login answer's text (a session credential, maybe) stays out of the log.
  EXPECT_FALSE(b.s.w.log.Contains("uid-1"));
  EXPECT_TRUE(b.s.w.log.Contains("[PelReceive] type:2 msg:(5 characters, not shown)"));
  got.clear();
  b.Answer(R"({"type":4,"msg":""})");
  b.Answer(R"({"type":11,"msg":""})");
  b.Answer(R"({"type":99,"msg":""})");
  EXPECT_TRUE(got.empty());
}

TEST(PelReceive, LoginAndLogoutAnswersMoveTheLoginState) {
  BridgeWorld b;
  PelSDKCallback::InitCallback();
  b.Answer(FromAndroid::LoginFail, "");
  EXPECT_FALSE(PelSDKManager::IsLogin);
  b.Answer(FromAndroid::LoginSuccess, "");
  EXPECT_TRUE(PelSDKManager::IsLogin);
  b.Answer(FromAndroid::LoginFail, "");
  EXPECT_TRUE(PelSDKManager::IsLogin);
  b.Answer(FromAndroid::LogOut, "");
  EXPECT_FALSE(PelSDKManager::IsLogin);
}

TEST(PelReceive, MalformedAnswersAreDroppedAndChangeNothing) {
  BridgeWorld b;
  PelSDKCallback& r = PelSDKCallback::InitCallback();
  PelSDKInterface& iface = PelSDKManager::Interface();
  int raised = 0;
  iface.OnLoginSuccess = [&](const std::string&) { ++raised; };
  iface.OnPayResult = [&](int32_t, const std::string&, const std::string&) { ++raised; };
  iface.OnRedeemResult = [&](int32_t, const std::string&, const std::string&) { ++raised; };
  iface.OnBlockedWordsResult = [&](bool, bool) { ++raised; };
  iface.OnBannerResult = [&](const AdParams&) { ++raised; };
  const char* bad[] = {
      "",
      "{not json",
      "[2]",
      R"({"msg":"no type"})",
      R"({"type":"two","msg":""})",
      R"({"type":2.5,"msg":""})",
      R"({"type":true,"msg":""})",
      R"({"type":5,"msg":"not json"})",
      R"({"type":5,"msg":"{\"payResult\":\"zero\"}"})",
      R"({"type":5,"msg":"{\"productId\":\"p\"}"})",
      R"({"type":6,"msg":"{\"propNumber\":\"3\"}"})",
      R"({"type":6,"msg":"{\"propNumber\":1.5}"})",
      R"({"type":6,"msg":"{\"propType\":\"golds\",\"msg\":\"success\"}"})",
      R"({"type":6,"msg":"{\"propNumber\":null,\"propType\":\"golds\",\"msg\":\"success\"}"})",
      R"({"type":13,"msg":"truefalse"})",
      R"({"type":13,"msg":"true_maybe"})",
      R"({"type":14,"msg":"{\"adType\":\"banner\",\"adStatus\":504}"})",
      R"({"type":14,"msg":"{\"adType\":2,\"adStatus\":\"5o4\"}"})",
      R"({"type":14,"msg":"[]"})",
  };
  for (const char* a : bad) {
    EXPECT_FALSE(r.recieveMessageFromAndroid(a)) << a;
  }
  // Nested far too deep to write or copy: refused before a tree exists.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& a : {R"({"type":2,"msg":)" + deep + "}",
                               R"({"type":14,"msg":{"adType":)" + deep + "}}",
                               R"({"type":14,"msg":")" + std::string(65, '[') + "\"}"}) {
    EXPECT_FALSE(r.recieveMessageFromAndroid(a)) << a.substr(0, 40);
  }
  EXPECT_TRUE(b.s.w.log.Contains("nested deeper than 64 levels"));
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(PelSDKManager::IsLogin);
  EXPECT_GE(b.s.w.log.Count("[PelReceive] answer dropped"), static_cast<int>(std::size(bad)) + 3);
  // The receiver still works afterwards.
  EXPECT_TRUE(r.recieveMessageFromAndroid(R"({"type":2,"msg":""})"));
  EXPECT_EQ(raised, 1);
}

TEST(PelReceive, AdResultsReachTheCallbackOfTheirType) {
  BridgeWorld b;
  PelSDKCallback::InitCallback();
  PelSDKInterface& iface = PelSDKManager::Interface();
  std::vector<std::string> got;
  auto rec = [&](const char* slot) {
    return [&got, slot](const AdParams& p) {
      got.push_back(std::string(slot) + ":" + std::to_string(p.adType) + ":" +
                    std::to_string(p.adStatus) + ":" + p.platform + ":" + p.adCode + ":" + p.error);
    };
  };
  iface.OnSplashResult = rec("splash");
  iface.OnBannerResult = rec("banner");
  iface.OnIntersResult = rec("inters");
  iface.OnVideoResult = rec("video");
  iface.OnNativeResult = rec("native");
  iface.OnFloatIconResult = rec("float");
  iface.OnNativeLucencyResult = rec("lucency");
  auto ad = [&](const std::string& body) { b.Answer(FromAndroid::onAdResult, body); };
  ad(R"({"adType":1,"adStatus":504,"adCode":"c1"})");
  ad(R"({"adType":"2","adStatus":"502","error":"no fill"})");
  ad(R"({"adType":3,"adStatus":507})");
  ad(R"({"adType":4,"adStatus":505})");
  ad(R"({"adType":5,"adStatus":506})");
  ad(R"({"adType":6,"adStatus":504})");
  ad(R"({"adType":7,"adStatus":501})");
  ad(R"({"adType":8,"adStatus":504})");
  ad(R"({})");
  EXPECT_EQ(got, (std::vector<std::string>{
                     "splash:1:504:android:c1:", "banner:2:502:android::no fill",
                     "inters:3:507:android::", "video:4:505:android::", "native:5:506:android::",
                     "float:6:504:android::", "lucency:7:501:android::"}));
}

TEST(PelReceive, NoCredentialOfAnAnswerReachesTheLog) {
  BridgeWorld b;
  PelSDKCallback& r = PelSDKCallback::InitCallback();
  const char* answers[] = {
      // Login answers dropped for their form, and one cut short.
      R"({"type":"2 ","msg":"{\"token\":\"S3CR3T\"}"})",
      R"({"type":2.0,"msg":"S3CR3T"})",
      R"({"type":"+2","msg":"S3CR3T"})",
      R"({"type":2,"msg":"{\"token\":\"S3CR3T)",
      R"({"type":2,"msg":"S3CR3T)",
      R"({"type":2,"msg":"S3CR3T"})",
      // Pay, archive and third-party answers, read or dropped.
      R"({"type":5,"msg":"{\"payResult\":0,\"productId\":\"p\",\"orderId\":\"o\",\"sign\":\"S3CR3T\"}"})",
      R"({"type":5,"msg":"{\"payResult\":\"x\",\"sign\":\"S3CR3T\"}"})",
      R"({"type":12,"msg":"{\"user_token\":\"S3CR3T\",\"data\":\"d\"}"})",
      R"({"type":15,"msg":"{\"access_token\":\"S3CR3T\",\"session_key\":\"S3CR3T\",\"openid\":\"o\"}"})",
      R"({"type":15,"msg":"https://h/cb?code=S3CR3T&state=1"})",
      R"({"type":15,"msg":"{\"ticket\":\"S3CR3T\"")",
  };
  for (const char* a : answers) r.recieveMessageFromAndroid(a);
  EXPECT_FALSE(b.s.w.log.Contains("S3CR3T")) << [&] {
    std::string all;
    for (const auto& l : b.s.w.log.Lines())
      if (l.find("S3CR3T") != std::string::npos) all += l + "\n";
    return all;
  }();
  // What is not a credential still shows, for whoever reads the log.
  EXPECT_TRUE(b.s.w.log.Contains("\"openid\":\"o\""));
  EXPECT_TRUE(b.s.w.log.Contains("msg::::::::::存档"));
  EXPECT_TRUE(b.s.w.log.Contains("characters, not shown"));
}

namespace {
bool WholeCharacters(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}
}  // namespace

// However large a dropped answer is, its line stays short: the start of its
// masked text, cut between characters, and how many bytes came.
TEST(PelReceive, ADroppedAnswerIsLoggedAsAShortMaskedExcerpt) {
  BridgeWorld b;
  PelSDKCallback& r = PelSDKCallback::InitCallback();
  const std::string deep =
      R"({"type":14,"msg":{"adType":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  // The credential's value runs across the point where the line is cut.
  const std::string secretAtCut = R"({"type":5,"msg":"{\"payResult\":\"x\",\"note\":\")" + std::string(40, 'n') +
                                  R"(\",\"sign\":\")" + std::string(60, 'S') + "S3CR3T" + std::string(300, 'S') +
                                  R"(\"}"})";
  // Three-byte characters, cut inside one both in the reason and in the text.
  std::string words = "x";
  for (int i = 0; i < 60; ++i) words += "是";
  const std::string chinese = R"({"type":13,"msg":")" + words + R"(_true"})";
  struct Case {
    const char* what;
    std::string answer;
    std::string start;  // what the line shows of it
  } cases[] = {
      {"nested too deep", deep, R"(levels at byte 89: {"type":14,"msg":{"adType":[[[)"},
      {"a credential at the cut", secretAtCut, R"({"type":5,"msg":"{\"payResult\":\"x\",\"note\":\")"},
      {"Chinese words", chinese, R"({"type":13,"msg":"x是是)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    b.s.w.log.Clear();
    EXPECT_FALSE(r.recieveMessageFromAndroid(c.answer));
    std::string line;
    for (const auto& l : b.s.w.log.Lines())
      if (l.find("[PelReceive] answer dropped: ") != std::string::npos) line = l;
    ASSERT_FALSE(line.empty());
    EXPECT_LT(line.size(), 300u) << line;
    EXPECT_NE(line.find(c.start), std::string::npos) << line;
    const std::string tail = "… (" + std::to_string(c.answer.size()) + " bytes)";
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    EXPECT_TRUE(WholeCharacters(line)) << line;
    EXPECT_EQ(line.find("S3CR3T"), std::string::npos) << line;
  }
  // A short one is shown whole, as before.
  b.s.w.log.Clear();
  r.recieveMessageFromAndroid(R"({"type":5,"msg":"not json"})");
  EXPECT_TRUE(b.s.w.log.Contains(R"(: {"type":5,"msg":"not json"})"));
  EXPECT_FALSE(b.s.w.log.Contains("bytes)"));
}
