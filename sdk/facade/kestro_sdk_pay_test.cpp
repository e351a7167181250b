// The facade's payments: forwarding with and without an implementation,
// outcomes through the listener to the receivers, subscription expiry and
// the payment reply record.
#include "sdk/facade/kestro_sdk_pay.h"

#include <gtest/gtest.h>

#include <functional>

#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::SdkTestWorld;

namespace {

// Records what arrives and reports outcomes the way a channel does.
class PaySdk : public BaseSdk {
 public:
  // Static because the tests register the type by class name and never hold the instance. Null
  // turns recording off, so a test that looks just at outcomes needs no vector.
  static inline std::vector<std::string>* calls = nullptr;
  // Shared by every test in the process, so a test that sets it to false puts it back to true
  // before it ends.
  static inline bool paySucceeds = true;

  void InitSdk(Action, Action) override {}
  void Pay(int32_t price, const std::string& id, const std::string& name,
           const std::string& desc) override {
    // The arguments are written in arrival order, so a swapped name and description would change
    // the text.
    Add("Pay(" + std::to_string(price) + "," + id + "," + name + "," + desc + ")");
    // The outcome is reported before Pay returns, which lets a test check it on the next line. A
    // failure carries the code E7 and a success an empty code; the message is "declined" either
    // way.
    SdkListener->InvokeOnPayResult(paySucceeds, id, "o-1", paySucceeds ? "" : "E7", "declined");
  }
  void RequestProductInfo(RequestProductInfoResult complete) override {
    Add("RequestProductInfo");
    ProductInfo p;
    p.id = "p1";
    if (complete) complete(true, {p});
  }
  void RequestSubscribeStates(RequestSubscribeStatesResult complete, bool requestNew) override {
    Add(std::string("RequestSubscribeStates(") + (requestNew ? "new" : "cached") + ")");
    // Answers failed with an empty list, heard as "failed/0". The facade's own answer is "ok/0",
    // so the two can't be confused.
    if (complete) complete(false, {});
  }
  void RestoreCompletedPayInfo(Action success, Callback<std::string>) override {
    Add("RestoreCompletedPayInfo");
    // The failure callback is ignored, so a bound restore is heard as "success" and nothing else.
    if (success) success();
  }
  void Gift(const std::string& code) override {
    Add("Gift(" + code + ")");
    SdkListener->InvokeOnGiftResult(true, 3, "Coins");
  }
  bool CanGift() override {
    Add("CanGift");
    return true;
  }

 protected:
  void OnCreate() override {}

 private:
  void Add(std::string c) {
    if (calls) calls->push_back(std::move(c));
  }
};

// What the caller heard.
struct Heard {
  std::string text;
  // Entries are joined by one space, so a callback that runs twice shows up as a longer text.
  void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
  RequestProductInfoResult Products() {
    // Captures this, so the Heard must outlive the callback. Here the answers arrive while the
    // operation is still running.
    return [this](bool ok, std::vector<ProductInfo> list) {
      Add(std::string(ok ? "ok" : "failed") + "/" + std::to_string(list.size()));
    };
  }
  RequestSubscribeStatesResult States() {
    return [this](bool ok, std::vector<SubscribeState> list) {
      Add(std::string(ok ? "ok" : "failed") + "/" + std::to_string(list.size()));
    };
  }
  Action Success() {
    return [this] { Add("success"); };
  }
  Callback<std::string> Fail() {
    return [this](std::string e) { Add("fail(" + e + ")"); };
  }
};

// One facade operation. The call is shared by the bound and the unbound test, while reached and
// heard describe the bound case.
struct Row {
  const char* name;
  std::function<void(KestroSdk&, Heard&)> call;
  std::string reached;
  std::string heard;
};

// Built once and shared. Each name is also the key under which the unbound test looks up its
// expected answer, so renaming a row means renaming it there too.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"Pay keeps the description fourth",
       [](KestroSdk& k, Heard&) { k.Pay(600, "p1", "Coins", "A pile"); },
       "Pay(600,p1,Coins,A pile)", ""},
      {"RequestProductInfo", [](KestroSdk& k, Heard& h) { k.RequestProductInfo(h.Products()); },
       "RequestProductInfo", "ok/1"},
      {"RequestSubscribeStates asks for new states",
       [](KestroSdk& k, Heard& h) { k.RequestSubscribeStates(h.States()); },
       "RequestSubscribeStates(new)", "failed/0"},
      {"RequestSubscribeStates cached",
       [](KestroSdk& k, Heard& h) { k.RequestSubscribeStates(h.States(), false); },
       "RequestSubscribeStates(cached)", "failed/0"},
      {"RestoreCompletedPayInfo",
       [](KestroSdk& k, Heard& h) { k.RestoreCompletedPayInfo(h.Success(), h.Fail()); },
       "RestoreCompletedPayInfo", "success"},
      {"Gift", [](KestroSdk& k, Heard&) { k.Gift("CODE-1"); }, "Gift(CODE-1)", ""},
      {"CanGift", [](KestroSdk& k, Heard& h) { h.Add(k.CanGift() ? "true" : "false"); }, "CanGift",
       "true"},
  };
  return rows;
}

}  // namespace

TEST(PayApi, BoundImplementationGetsTheSameArgumentsAndAnswers) {
  SdkTestWorld s;
  std::vector<std::string> calls;
  // Points at a local vector, so it has to be reset before the test returns; later tests would
  // otherwise write through a dangling pointer.
  PaySdk::calls = &calls;
  s.Register<PaySdk>("Kestro.PelSdk");
  KestroSdk& sdk = KestroSdk::Instance();
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.name);
    calls.clear();
    Heard h;
    r.call(sdk, h);
    // Compares the whole list, so a call forwarded twice or an extra call to the implementation
    // fails as well.
    EXPECT_EQ(calls, (std::vector<std::string>{r.reached}));
    EXPECT_EQ(h.text, r.heard);
  }
  PaySdk::calls = nullptr;
}

// The facade is added straight to a fresh object instead of being taken from Instance(), which
// leaves it without an implementation.
TEST(PayApi, NothingBoundAnswersTheFacadesOwn) {
  SdkTestWorld s;
  KestroSdk& sdk = s.w.engine.CreateObject("Unbound").Add<KestroSdk>();
  // Catalogue requests succeed empty here, unlike the default implementation.
  const std::map<std::string, std::string> heard = {
      {"Pay keeps the description fourth", ""},
      {"RequestProductInfo", "ok/0"},
      {"RequestSubscribeStates asks for new states", "ok/0"},
      {"RequestSubscribeStates cached", "ok/0"},
      {"RestoreCompletedPayInfo", "fail(no support)"},
      {"Gift", ""},
      {"CanGift", "false"},
  };
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.name);
    Heard h;
    r.call(sdk, h);
    // at() throws for a name without an entry, so a row added to Rows() must get an unbound answer
    // here.
    EXPECT_EQ(h.text, heard.at(r.name));
  }
  // Callbacks are optional.
  sdk.RequestProductInfo(nullptr);
  sdk.RequestSubscribeStates(nullptr);
  sdk.RestoreCompletedPayInfo();
}

TEST(PayApi, OutcomesReachTheReceiversByClassName) {
  SdkTestWorld s;
  s.Register<PaySdk>("Kestro.PelSdk");
  KestroSdk& sdk = KestroSdk::Instance();
  // Cleared after Instance(), so lines written while the facade starts up don't count towards the
  // totals below.
  s.w.log.Clear();
  PaySdk::paySucceeds = true;
  sdk.Pay(100, "p1", "Coins", "");
  EXPECT_EQ(s.w.log.CountExact("支付成功：p1"), 1);
  PaySdk::paySucceeds = false;
  sdk.Pay(100, "p2", "Coins", "");
  sdk.Gift("G");
  EXPECT_EQ(s.w.log.Count("支付成功"), 1);
  // One line in total: the failed payment for p2 and the successful gift added none to the line
  // for p1.
  EXPECT_EQ(s.w.log.Lines().size(), 1u);
  PaySdk::paySucceeds = true;
}

namespace {
struct Counting : IOnPayResult {
  static inline std::string heard;
  void OnPayResult(bool ok, const std::string& p, const std::string& o, const std::string& code,
                   const std::string& msg) override {
    // Appends instead of overwriting, so a second delivery of the same outcome would show in the
    // text.
    heard += (ok ? "ok:" : "failed:") + p + "/" + o + "/" + code + "/" + msg + ";";
  }
};
}  // namespace

TEST(PayApi, ReplacedReceiverHearsEveryOutcome) {
  SdkTestWorld s;
  s.Register<PaySdk>("Kestro.PelSdk");
  // The class name is what selects the receiver: registering another type under it puts Counting
  // in the place of the usual one.
  s.Register<Counting>(KestroSdk::PAY_RESULT_CLASS_NAME);
  Counting::heard.clear();
  KestroSdk& sdk = KestroSdk::Instance();
  PaySdk::paySucceeds = false;
  sdk.Pay(1, "p9", "n", "d");
  PaySdk::paySucceeds = true;
  // Product, order, code and message arrive as PaySdk reported them for a declined payment.
  EXPECT_EQ(Counting::heard, "failed:p9/o-1/E7/declined;");
}

// The time is in milliseconds and is rounded down to whole seconds before the offset shows.
// 1700000000999 loses its 999 ms and gives 22:13:20; -1 goes back to 23:59:59 of the day before,
// where cutting towards zero would give midnight.
TEST(SubscribeState, ExpiryInLocalTime) {
  struct Case {
    int64_t expireMs;
    int64_t offsetSeconds;
    engine::DateTime local;
  } cases[] = {
      {0, 0, {1970, 1, 1, 0, 0, 0}},
      {0, 8 * 3600, {1970, 1, 1, 8, 0, 0}},
      {0, -5 * 3600, {1969, 12, 31, 19, 0, 0}},
      {1700000000999, 0, {2023, 11, 14, 22, 13, 20}},
      {-1, 0, {1969, 12, 31, 23, 59, 59}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expireMs);
    engine::Clock::SetSource([] { return int64_t{0}; }, c.offsetSeconds);
    SubscribeState st;
    st.expireTime = c.expireMs;
    EXPECT_EQ(st.GetExpireDateTime(), c.local);
  }
  // The clock source is global, so the one set by the last case must not stay in place for later
  // tests.
  engine::Clock::SetSource(nullptr);
}

// The nested result has the same shape as the outer reply but a different product and success
// value, so mixing up the two levels would be noticed. A text cut off after a key has to throw
// rather than give a half-filled record.
TEST(PayRsp, ReadsItsMembersAndTheNestedResult) {
  const auto rsp = ZJson::FromJson<PayRsp>(
      R"({"ret":"ok","error":"","success":true,"productId":"p1","orderId":"o1",)"
      R"("result":{"ret":"ok","success":false,"productId":"p2"}})");
  EXPECT_TRUE(rsp.IsOK());
  EXPECT_TRUE(rsp.success);
  EXPECT_EQ(rsp.productId, "p1");
  EXPECT_EQ(rsp.orderId, "o1");
  // ASSERT, because the next lines dereference the nested result.
  ASSERT_TRUE(rsp.result);
  EXPECT_EQ(rsp.result->productId, "p2");
  EXPECT_FALSE(rsp.result->success);
  EXPECT_THROW(ZJson::FromJson<PayRsp>("{\"success\":"), ZJsonError);
}
