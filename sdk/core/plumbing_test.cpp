// One-shot holders, reply registries, the JSON layer and value conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "sdk/config/config_records.h"
#include "sdk/default/h5_audio.h"
#include "sdk/core/action_handler.h"
#include "sdk/core/callback_handler.h"
#include "sdk/core/kv_items.h"
#include "sdk/testing/sdk_test_fixture.h"
#include "sdk/core/session_invoker.h"
#include "sdk/core/zrsp.h"

using namespace Kestro;
using Kestro::testing::SdkTestWorld;

// The reply and the timeout share one holder, and whichever invokes it first uses up the callback;
// the loser's call does nothing.
TEST(ActionHandler, SharedByReplyAndTimeOutReportsOnceWithTheFirst) {
  SdkTestWorld s;
  std::vector<std::string> heard;
  auto holder =
      std::make_shared<ActionHandler<std::string>>([&](std::string v) { heard.push_back(v); });
  // The closure owns a copy of the shared pointer, so the holder lives until the delay ends.
  // Running 1.2 seconds passes the 1.0 second delay, which makes the timeout come first.
  KestroSdk::Instance().StartDelayedCallback(1.0f, [holder] { holder->Invoke("timeout"); });
  s.w.RunFor(1.2);
  holder->Invoke("late reply");
  EXPECT_EQ(heard, std::vector<std::string>{"timeout"});

  int calls = 0;
  ActionHandler<> keep([&] { ++calls; });
  // Passing false runs the callback but keeps it. The next plain Invoke runs it again and uses it
  // up, so the third finds nothing and calls stops at 2.
  keep.Invoke(false);
  keep.Invoke();
  keep.Invoke();
  EXPECT_EQ(calls, 2);
  ActionHandler<> empty;
  empty.Invoke();  // nothing to call
}

namespace {
// The defaults matter: the JSON tests below expect an absent value to read as 0 and an unparsed
// name as "".
struct Reply {
  std::string name;
  int64_t value = 0;
};
KESTRO_JSON_RECORD(Reply, name, value)
}  // namespace

// A reply text carries no session number. ReceiveSession announces the number first, and the next
// Invoke takes it to find the entry the text belongs to.
TEST(SessionInvoker, AnnouncedReplyReachesItsSessionOnly) {
  SdkTestWorld s;
  // The SDK log writes only while this switch is on, and the log check below depends on it.
  KestroSdk::LOG_MODE = true;
  std::vector<std::string> got;
  auto first = SessionInvoker::Bind<Reply>([&](Reply r) { got.push_back("1:" + r.name); });
  auto second = SessionInvoker::Bind<Reply>(
      [&](Reply r) { got.push_back("2:" + r.name + std::to_string(r.value)); });
  ASSERT_EQ(second->Session(), first->Session() + 1);

  SessionInvoker::Invoke(R"({"name":"orphan"})");  // nothing announced
  EXPECT_TRUE(got.empty());
  // The text is logged even when no session was announced and nobody receives it.
  EXPECT_TRUE(s.w.log.Contains("[KESTRO_CORE] SessionInvoker:{\"name\":\"orphan\"}"));

  SessionInvoker::ReceiveSession(second->Session());
  // The value is 2^53 + 1, which a double cannot hold, so a detour through floating point would
  // show up as a different last digit.
  SessionInvoker::Invoke(R"({"name":"b","value":9007199254740993,"extra":1})");
  EXPECT_EQ(got, std::vector<std::string>{"2:b9007199254740993"});
  EXPECT_FALSE(SessionInvoker::IsRegistered(second->Session()));
  EXPECT_TRUE(SessionInvoker::IsRegistered(first->Session()));
  // The announced number is used up by one Invoke and falls back to -1, so a later text cannot
  // reach the same session by accident.
  EXPECT_EQ(SessionInvoker::CachedSession(), -1);
}

TEST(SessionInvoker, MalformedReplyFailsAndKeepsTheEntry) {
  SdkTestWorld s;
  int runs = 0;
  auto entry = SessionInvoker::Bind<Reply>([&](Reply) { ++runs; });
  SessionInvoker::ReceiveSession(entry->Session());
  // The parse error reaches the caller. The announced number is cleared all the same, but the
  // entry stays registered because its callback never ran.
  EXPECT_THROW(SessionInvoker::Invoke("{not json"), ZJsonError);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(SessionInvoker::CachedSession(), -1);
  EXPECT_TRUE(SessionInvoker::IsRegistered(entry->Session()));

  // A number nobody registered is dropped, not a crash.
  SessionInvoker::ReceiveSession(entry->Session() + 1000);
  SessionInvoker::Invoke("{}");
  EXPECT_EQ(SessionInvoker::CachedSession(), -1);
}

TEST(SessionItem, OnlyItemsWithACallbackAreRegisteredAndAnsweredOnce) {
  SdkTestWorld s;
  std::vector<std::string> replies;
  auto silent = SessionItem::Create("Ping", ZAny("x"), nullptr);
  auto item = SessionItem::Create("Load", ZAny(int32_t{3}),
                                  [&](const std::string& j) { replies.push_back(j); });
  // An item without a callback still takes a number from the sequence, though it is never entered
  // in the registry.
  EXPECT_EQ(item->GetSession(), silent->GetSession() + 1);
  EXPECT_FALSE(SessionItem::IsRegistered(silent->GetSession()));
  SessionItem::Invoke(item->GetSession(), "{\"ok\":1}");
  // The first reply removed the registration, so this second one is dropped.
  SessionItem::Invoke(item->GetSession(), "{\"ok\":2}");
  EXPECT_EQ(replies, std::vector<std::string>{"{\"ok\":1}"});
  // The item was created with the value 3, yet its send data reads null once it has been answered.
  EXPECT_TRUE(item->SendData().IsNull());
  // Unknown numbers are ignored by both calls; the test passes simply by getting past them.
  SessionItem::Invoke(123456789, "{}");
  SessionItem::KillSession(123456789);
}

namespace {
// Records each answer as "name=text" in the test's own vector. The vector is held by reference, so
// it must outlive every run of the handler.
class NamedHandler : public CallBackHandler {
 public:
  NamedHandler(std::string n, std::vector<std::string>& out) : name(std::move(n)), out_(out) {}
  std::string name;

 protected:
  void OnExecute(const ZAny& data) override { out_.push_back(name + "=" + data.ToText()); }

 private:
  std::vector<std::string>& out_;
};
}  // namespace

TEST(CallBackHandler, EachIdAnsweredOnceInAnyOrder) {
  std::vector<std::string> out;
  auto h1 = CallBackHandler::Make<NamedHandler>("one", out);
  auto h2 = CallBackHandler::Make<NamedHandler>("two", out);
  EXPECT_EQ(h2->GetCallBackID(), h1->GetCallBackID() + 1);
  const int64_t id1 = h1->GetCallBackID(), id2 = h2->GetCallBackID();
  h1.reset();  // the registry keeps pending handlers alive
  CallBackHandler::Run(id1, ZAny(true));
  CallBackHandler::Run(id2, ZAny(int64_t{5}));
  // The first run used up id1, so this answer must leave no "one=False" in the list.
  CallBackHandler::Run(id1, ZAny(false));
  EXPECT_EQ(out, (std::vector<std::string>{"one=True", "two=5"}));
  EXPECT_FALSE(CallBackHandler::IsRegistered(id1));
}

TEST(KVItems, TrackDictionaryConversion) {
  KVItems items;
  items.Add("a", ZAny()).Add("b", true).Add("c", 2.5f).Add("d", "x").Add("e", int64_t{3});
  items.Add("f", ZAny(ZNode::array({1, 2})));
  // Numbers and strings pass through with their types. A null becomes the integer 1, a bool
  // becomes lower-case text, and a JSON node becomes its compact text.
  TrackDictionary d = KVItemsExtension::ToTrackDictionaryData(items);
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d["a"], ZAny(int32_t{1}));
  EXPECT_EQ(d["b"], ZAny("true"));
  EXPECT_EQ(d["c"], ZAny(2.5f));
  EXPECT_EQ(d["d"], ZAny("x"));
  EXPECT_EQ(d["e"], ZAny(int64_t{3}));
  EXPECT_EQ(d["f"], ZAny("[1,2]"));
  // Enumeration order is insertion order.
  std::string keys;
  for (auto& [k, v] : d) keys += k;
  EXPECT_EQ(keys, "abcdef");
}

TEST(Extension, ConversionsOfUnknownValues) {
  EXPECT_EQ(Extension::ToZLong(ZAny("42")), 42);
  EXPECT_EQ(Extension::ToZLong(ZAny(int32_t{42})), 42);
  EXPECT_EQ(Extension::ToZLong(ZAny(int64_t{1} << 40)), int64_t{1} << 40);
  // A fraction is refused rather than rounded or cut to 4.
  EXPECT_THROW(Extension::ToZLong(ZAny(4.5)), ZConvertError);
  EXPECT_THROW(Extension::ToZLong(ZAny()), ZConvertError);
  EXPECT_EQ(Extension::ToZInt(ZAny("-7")), -7);
  // The text is a valid number but lies above 2147483647, the largest 32-bit value, and must throw
  // instead of wrapping.
  EXPECT_THROW(Extension::ToZInt(ZAny("99999999999")), ZConvertError);
  EXPECT_DOUBLE_EQ(Extension::ToZDouble(ZAny("4.5")), 4.5);
  EXPECT_FLOAT_EQ(Extension::ToZFloat(ZAny(int64_t{2})), 2.0f);
  EXPECT_TRUE(Extension::ToZBool(ZAny(true)));
  // Numbers may be given as text, but a bool may not.
  EXPECT_THROW(Extension::ToZBool(ZAny("true")), ZConvertError);
  EXPECT_EQ(Extension::ToZJson(ZAny("q")), "\"q\"");
}

TEST(ZRsp, OnlyLowerCaseOkIsSuccess) {
  for (auto [ret, ok] : std::vector<std::pair<std::string, bool>>{
           {"ok", true}, {"OK", false}, {"ok ", false}, {"", false}}) {
    ZRsp<> r;
    r.ret = ret;
    EXPECT_EQ(r.IsOK(), ok) << ret;
  }
  // The SDK's own replies name themselves as their result type.
  auto self = ZJson::FromJson<InitSdkRsp>(R"({"ret":"ok","result":{"ret":"inner"}})");
  // ASSERT ends the test here if result is empty, because the next line dereferences it.
  ASSERT_TRUE(self.result);
  EXPECT_EQ(self.result->ret, "inner");
  auto parsed = ZJson::FromJson<ZRsp<Reply>>(R"({"ret":"ok","result":{"name":"n","value":2}})");
  ASSERT_TRUE(parsed.result);
  EXPECT_EQ(parsed.result->value, 2);
  // Empty members are written too, with a missing result as null.
  EXPECT_EQ(ZJson::ToJson(ZRsp<Reply>{}), R"({"ret":"","error":"","result":null})");
}

TEST(KTRApiResponse, BodyParsedOnlyOnStatus200) {
  // Even 201 does not count as success, so its valid JSON is left unread and Body keeps its
  // defaults.
  KTRApiResponse<Reply> created(HttpPostSuccessResult("{\"name\":\"x\"}", {}, 201));
  EXPECT_FALSE(created.IsSuccess());
  EXPECT_EQ(created.Body.name, "");
  KTRApiResponse<Reply> failed(HttpPostSuccessResult("<html>oops", {}, 500));  // never parsed
  EXPECT_EQ(failed.BodyString(), "<html>oops");
  KTRApiResponse<Reply> ok(HttpPostSuccessResult("{\"name\":\"x\",\"value\":4}", {}, 200));
  EXPECT_TRUE(ok.IsSuccess());
  EXPECT_EQ(ok.Body.value, 4);
  // Without a body type the text is kept as it is and parsed only when ToResponse names one.
  KTRApiResponse<> plain(HttpPostSuccessResult("{\"name\":\"y\"}", {}, 200));
  EXPECT_EQ(plain.ToResponse<Reply>().Body.name, "y");
  // With status 200 a malformed body throws from the constructor, so code building a response must
  // expect ZJsonError.
  EXPECT_THROW(KTRApiResponse<Reply>(HttpPostSuccessResult("{bad", {}, 200)), ZJsonError);
}

TEST(ZJson, ReadsLeniently_FailsClearly) {
  // Unknown members ignored, absent members keep their defaults.
  Reply r = ZJson::FromJson<Reply>(R"({"other":[1,2],"name":"n"})");
  EXPECT_EQ(r.name, "n");
  EXPECT_EQ(r.value, 0);
  // Members follow the declaration order when written.
  EXPECT_EQ(ZJson::ToJson(Reply{"a", -1}), R"({"name":"a","value":-1})");

  ZJsonObject o = ZJsonObject::FromJson(
      R"({"s":"t","i":7,"big":18446744073709551615,"d":1.5,"e":1e3,"b":false,"n":null,"o":{"k":1}})");
  EXPECT_EQ(o["s"], ZAny("t"));
  EXPECT_EQ(o["i"], ZAny(int64_t{7}));  // unsigned in the reader, 64-bit signed here
  // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, so it is read as a
  // double.
  EXPECT_TRUE(o["big"].Is<double>());
  EXPECT_EQ(o["d"], ZAny(1.5));
  EXPECT_EQ(o["e"], ZAny(1000.0));
  EXPECT_EQ(o["b"], ZAny(false));
  EXPECT_TRUE(o["n"].IsNull());
  EXPECT_TRUE(o["o"].Is<ZNode>());
  EXPECT_TRUE(o.Value("missing").IsNull());

  EXPECT_THROW(ZJson::FromJson<Reply>("{\"name\":"), ZJsonError);
  EXPECT_THROW(ZJson::FromJson<Reply>("[1]"), ZJsonError);
  // An absent member is tolerated, but one of the wrong type fails the whole read.
  EXPECT_THROW(ZJson::FromJson<Reply>(R"({"value":"seven"})"), ZJsonError);
  EXPECT_THROW(ZJsonObject::FromJson("[]"), ZJsonError);

  // Invalid UTF-8 is replaced on write instead of failing.
  std::string bad =
      "a\xff"
      "b";
  // The byte 0xFF cannot occur in UTF-8 and becomes U+FFFD, the bytes EF BF BD. The literals are
  // split before the b because it would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(ZJson::ToJson(ZAny(bad)),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

TEST(CallBackHandler, CacheSizeAnswerCompletesOnce) {
  std::vector<int64_t> sizes;
  auto h = CallBackHandler::Make<GetCacheSizeResultHandler>([&](int64_t n) { sizes.push_back(n); });
  const int64_t id = h->GetCallBackID();
  // The handler takes the number from the node's Size member; the second answer, with 1, finds the
  // id already used.
  CallBackHandler::Run(id, ZAny(ZNode{{"Size", 4096}}));
  CallBackHandler::Run(id, ZAny(ZNode{{"Size", 1}}));
  EXPECT_EQ(sizes, std::vector<int64_t>{4096});
  // Holding h keeps the handler alive after its answer, so Complete can still be examined; it
  // tests false by then.
  EXPECT_FALSE(h->Complete);
}
