/*
 * Checks that choosing the test channel makes KestroSdk::Instance() answer as KestroTestSdk, and
 * that its requests succeed before the call returns. The first case appends callback results to
 * one string, so both the answers and their order are compared; the second pays five times and
 * reads back what a registered listener heard. Both build an SdkTestWorld and set the channel
 * before asking for Instance(), and read log lines from that world.
 */
#include "sdk/channel/panels/kestro_test_sdk.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::SdkTestWorld;

namespace {
// The test registers this type and holds no object of it, so what was heard is kept in static
// members.
struct HeardPays : IOnPayResult {
  static inline std::vector<std::string> orders;
  static inline std::string heard;
  void OnPayResult(bool ok, const std::string& p, const std::string& o, const std::string& code,
                   const std::string& msg) override {
    heard += (ok ? "ok:" : "failed:") + p + "/" + code + "/" + msg + ";";
    orders.push_back(o);
  }
};
}  // namespace

TEST(KestroTestSdk, BoundForTheTestChannelAndAnswersWithSuccess) {
  SdkTestWorld s;
  s.SetChannel(AppChannel::Test);
  KestroSdk& sdk = KestroSdk::Instance();
  EXPECT_TRUE(s.w.log.Contains("[KestroTestSdk] OnCreate..."));
  EXPECT_TRUE(s.w.log.Contains("[KestroTestSdk] OnCreate Done!"));
  EXPECT_FALSE(s.w.log.Contains("DemoSdk"));

  std::string got;
  sdk.InitSdk([&] { got += "init;"; }, [&] { got += "init-failed;"; });
  sdk.Login([&] { got += "login;"; });
  sdk.LoginGoogle([&](std::string a, std::string b) { got += a + "," + b + ";"; });
  sdk.ShowVideo("shop", [&] { got += "video;"; });
  sdk.ShareRecord([&] { got += "record;"; }, {}, {}, "t", {});
  sdk.ShareApp("t", "u", "i", [&] { got += "app;"; });
  EXPECT_EQ(got, "init;login;demo_token,demo_uid;video;record;app;");
  EXPECT_TRUE(sdk.HasVideo());
  EXPECT_TRUE(sdk.CanShareRecord());
  sdk.ShowVideo("no callbacks", {});  // callbacks are optional

  for (const char* line :
       {"[KestroTestSdk] InitSdk 成功！", "[KestroTestSdk] Login 成功！",
        "[KestroTestSdk] ShowVideo 成功！", "[KestroTestSdk] HasVideo 返回true",
        "[KestroTestSdk] CanShareRecord 返回true", "[KestroTestSdk] ShareRecord 分享成功!",
        "[KestroTestSdk] ShareApp 分享成功!"})
    EXPECT_GE(s.w.log.CountExact(line), 1) << line;
  EXPECT_EQ(s.w.log.CountExact("[KestroTestSdk] Login 成功！"), 1) << "Login itself writes nothing";
}

TEST(KestroTestSdk, PayReportsSuccessWithAFreshGuid) {
  SdkTestWorld s;
  s.SetChannel(AppChannel::Test);
  s.Register<HeardPays>(KestroSdk::PAY_RESULT_CLASS_NAME);
  // Static members survive a repeated run in the same process, so both are emptied before paying.
  HeardPays::orders.clear();
  HeardPays::heard.clear();
  KestroSdk& sdk = KestroSdk::Instance();
  for (int i = 0; i < 5; ++i) sdk.Pay(600, "gold", "金币", "一袋金币");
  EXPECT_TRUE(s.w.log.Contains(
      "[KestroTestSdk] Pay price:600 productId:gold productName:金币 productDesc:一袋金币 触发支付成功！"));
  ASSERT_EQ(HeardPays::orders.size(), 5u);
  EXPECT_EQ(HeardPays::heard, "ok:gold//;ok:gold//;ok:gold//;ok:gold//;ok:gold//;");
  const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  for (const std::string& o : HeardPays::orders) EXPECT_TRUE(std::regex_match(o, guid)) << o;
  // The pattern checks only the shape of an order id; a set drops duplicates, so size 5 after five
  // payments means no id was reused.
  EXPECT_EQ(std::set<std::string>(HeardPays::orders.begin(), HeardPays::orders.end()).size(), 5u);
}
