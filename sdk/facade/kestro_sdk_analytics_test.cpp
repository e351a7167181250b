// The facade's analytics: every call form funnels into Track or
// TrackUserProperty with exact types and order, key-value lists become bags,
// the user-property switch, and the track dictionary conversion.
#include "sdk/facade/kestro_sdk_analytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::SdkTestWorld;

namespace {

// A value with its type: the facade must not turn 3 into 3.0 or "3".
std::string Typed(const ZAny& v) {
  // Null is tested first, then each Is<T> names the stored type, so an int32_t 3 prints as i32:3
  // and an int64_t 9 as i64:9. A value that matches none of the tests, such as an array node,
  // falls through to the node: prefix.
  if (v.IsNull()) return "null";
  if (v.Is<bool>()) return "b:" + v.ToText();
  if (v.Is<int32_t>()) return "i32:" + v.ToText();
  if (v.Is<int64_t>()) return "i64:" + v.ToText();
  if (v.Is<float>()) return "f:" + v.ToText();
  if (v.Is<double>()) return "d:" + v.ToText();
  if (v.Is<std::string>()) return "s:" + v.ToText();
  return "node:" + v.ToText();
}
// A template, so the same printer serves KVItems and the TrackDictionary of the last test. It
// keeps the container's own enumeration order, which is what lets the expected strings check order
// as well as content.
template <class Map>
std::string Bag(const Map& items) {
  std::string out = "{";
  // The text starts as "{" with size 1, so the first entry gets no comma and every later one does.
  for (const auto& [k, v] : items) out += (out.size() > 1 ? "," : "") + k + "=" + Typed(v);
  return out + "}";
}

// Records every analytics operation, including those the facade must not call.
class AnalyticsSdk : public BaseSdk {
 public:
  // Static because the tests register the class by type and never hold the instance. The vector
  // belongs to AnalyticsWorld, which sets this pointer and clears it again.
  static inline std::vector<std::string>* calls = nullptr;
  // Neither callback is invoked, so the calls below have to reach the recorder without
  // initialisation having reported an outcome.
  void InitSdk(Action, Action) override {}
  void Track(const std::string& e, const KVItems& items, EventLevel l) override {
    Add("Track(" + e + "," + Bag(items) + "," + std::string(EnumName(l)) + ")");
  }
  void TrackUserProperty(const KVItems& items) override {
    Add("TrackUserProperty(" + Bag(items) + ")");
  }
  // Absent items print as "none" and an empty bag as "{}", so a facade that replaced a missing
  // argument with an empty bag would be noticed.
  void TrackSpecial(SpecialEventName e, const std::optional<KVItems>& items,
                    EventLevel l) override {
    Add("TrackSpecial(" + std::string(EnumName(e)) + "," + (items ? Bag(*items) : "none") + "," +
        std::string(EnumName(l)) + ")");
  }
  void UmaTrackEvent(const std::string& id) override { Add("Uma(" + id + ")"); }
  // The list is printed value by value and not as pairs. Typed returns at least a prefix, so an
  // empty `list` can only mean the first element.
  void UmaTrackEvent(const std::string& id, const ObjectList& kv) override {
    std::string list;
    for (const ZAny& v : kv) list += (list.empty() ? "" : ",") + Typed(v);
    Add("Uma(" + id + ",[" + list + "])");
  }
  // No row expects an "impl" line. If the facade handed a convenience form to the channel instead
  // of turning it into Track, this text would appear in `calls` and the comparison would fail.
  void DotEvent(const std::string&, const std::string&, const std::string&, EventLevel) override {
    Add("impl DotEvent");
  }
  void DotEvent(const std::string&, const std::string&, int32_t, EventLevel) override {
    Add("impl DotEvent");
  }
  void DotEvent(const std::string&, const std::string&, float, EventLevel) override {
    Add("impl DotEvent");
  }
  void DoEventMultipleWithLevel(const std::string&, EventLevel, const ObjectList&) override {
    Add("impl DoEventMultipleWithLevel");
  }
  void DoEventMultiple(const std::string&, const ObjectList&) override {
    Add("impl DoEventMultiple");
  }
  void DoEventMultiple(const std::string&, const KVItems&, EventLevel) override {
    Add("impl DoEventMultiple");
  }
  // Same trap for user properties: the facade has to arrive at TrackUserProperty, not at these
  // overloads.
  void SetUserProperty(const ObjectList&) override { Add("impl SetUserProperty"); }
  void SetUserProperty(const KVItems&) override { Add("impl SetUserProperty"); }

 protected:
  void OnCreate() override {}

 private:
  // The pointer is null whenever no AnalyticsWorld is alive; a call arriving then is dropped.
  void Add(std::string c) {
    if (calls) calls->push_back(std::move(c));
  }
};

// Order matters here. The recorder is registered before Instance() is called, so the facade can
// find it under that name when it binds; without a registration the tests get DemoSdk.
struct AnalyticsWorld {
  SdkTestWorld s;
  std::vector<std::string> calls;
  KestroSdk* sdk = nullptr;
  AnalyticsWorld() {
    AnalyticsSdk::calls = &calls;
    s.Register<AnalyticsSdk>("Kestro.PelSdk");
    sdk = &KestroSdk::Instance();
  }
  // The destructor body runs before the members go, and `calls` is destroyed before `s`. Clearing
  // the pointer first keeps a call made while `s` shuts down from writing into a dead vector.
  ~AnalyticsWorld() { AnalyticsSdk::calls = nullptr; }
};

struct Row {
  const char* name;
  // A std::function rather than a plain function pointer, because the rows that pass `bag` capture
  // it by reference.
  std::function<void(KestroSdk&)> call;
  std::string reached;  // "" when nothing may reach the implementation
};

}  // namespace

TEST(AnalyticsApi, EveryFormReachesTrackWithExactTypes) {
  AnalyticsWorld a;
  // z goes in before a, so a bag that sorted its keys would print a first and fail. The 9 is an
  // int64_t to show that a small number is not narrowed to i32.
  const KVItems bag = KVItems().Add("z", int64_t{9}).Add("a", "x");
  // The rows also fix the defaults: a level left out becomes Level_0, DotEvent without a value
  // sends empty text, and Track without a value sends the int32_t 1.
  const Row rows[] = {
      {"DotEvent int", [](KestroSdk& k) { k.DotEvent("lv", "id", 3); },
       "Track(lv,{id=i32:3},Level_0)"},
      {"DotEvent text without value", [](KestroSdk& k) { k.DotEvent("lv", "id"); },
       "Track(lv,{id=s:},Level_0)"},
      {"DotEvent text", [](KestroSdk& k) { k.DotEvent("lv", "id", "easy", EventLevel::Level_3); },
       "Track(lv,{id=s:easy},Level_3)"},
      {"DotEvent float", [](KestroSdk& k) { k.DotEvent("lv", "t", 1.5f, EventLevel::Level_10); },
       "Track(lv,{t=f:1.5},Level_10)"},
      {"Track without value", [](KestroSdk& k) { k.Track("start", "n"); },
       "Track(start,{n=i32:1},Level_0)"},
      {"Track any value", [](KestroSdk& k) { k.Track("start", "ok", false, EventLevel::Level_1); },
       "Track(start,{ok=b:False},Level_1)"},
      {"Track bag keeps order", [&](KestroSdk& k) { k.Track("buy", bag, EventLevel::Level_2); },
       "Track(buy,{z=i64:9,a=s:x},Level_2)"},
      {"DoEventMultiple list",
       [](KestroSdk& k) {
         // Five elements make two pairs, a=1 and b=2.5; the final "c" has no value and is dropped.
         // The literal 2.5 is a double, hence d: and not f:.
         k.DoEventMultiple("m", ObjectList{"a", 1, "b", 2.5, "c"});
       },
       "Track(m,{a=i32:1,b=d:2.5},Level_0)"},
      {"DoEventMultipleWithLevel",
       [](KestroSdk& k) {
         // In this form the level stands before the list, yet it must arrive as the last argument
         // of Track.
         k.DoEventMultipleWithLevel("m", EventLevel::Level_4, ObjectList{"k", "v"});
       },
       "Track(m,{k=s:v},Level_4)"},
      {"DoEventMultiple bag",
       [&](KestroSdk& k) { k.DoEventMultiple("m", bag, EventLevel::Level_5); },
       "Track(m,{z=i64:9,a=s:x},Level_5)"},
      {"SetUserProperty list",
       [](KestroSdk& k) {
         k.SetUserProperty(ObjectList{"vip", true});
       },
       "TrackUserProperty({vip=b:True})"},
      {"SetUserProperty bag", [&](KestroSdk& k) { k.SetUserProperty(bag); },
       "TrackUserProperty({z=i64:9,a=s:x})"},
      {"TrackUserProperty name and value", [](KestroSdk& k) { k.TrackUserProperty("age", ZAny()); },
       "TrackUserProperty({age=null})"},
      {"TrackSpecial alone", [](KestroSdk& k) { k.TrackSpecial(SpecialEventName::GameReady); },
       "TrackSpecial(GameReady,none,Level_0)"},
      {"TrackSpecial with items",
       [](KestroSdk& k) {
         // The key constant holds the text "CostTimeMs", which is what the channel sees. Unlike
         // the other event forms, this one stays a TrackSpecial call and is not rewritten to
         // Track.
         k.TrackSpecial(SpecialEventName::TutorialFinish,
                        KVItems().Add(SpecialEventPropKey::COST_TIME_MS, int64_t{1200}),
                        EventLevel::Level_1);
       },
       "TrackSpecial(TutorialFinish,{CostTimeMs=i64:1200},Level_1)"},
      {"UmaTrackEvent", [](KestroSdk& k) { k.UmaTrackEvent("u1"); }, "Uma(u1)"},
      {"UmaTrackEvent list unchanged",
       [](KestroSdk& k) {
         // Read as key-value pairs this list would shrink to {a=null}, since the last "a" has no
         // partner. All three elements arriving shows that no conversion takes place.
         k.UmaTrackEvent("u1", ObjectList{"a", ZAny(), "a"});
       },
       "Uma(u1,[s:a,null,s:a])"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // One world serves all rows, so the record is emptied before each call.
    a.calls.clear();
    r.call(*a.sdk);
    // Comparing with a one-element vector checks the text and also that exactly one operation
    // reached the channel.
    EXPECT_EQ(a.calls, (std::vector<std::string>{r.reached}));
  }
}

// ObjectsToKvItems is static, so the conversion is checked without a world or a bound channel.
// Elements are taken in twos, key then value: {"a", 1, "b", 2, "c"} gives a=1 and b=2.
TEST(AnalyticsApi, KeyValueListsBecomeBags) {
  struct Case {
    const char* name;
    ObjectList list;
    std::string bag;  // "error" when the list must be refused
  } cases[] = {
      {"lone last key dropped", {"a", 1, "b", 2, "c"}, "{a=i32:1,b=i32:2}"},
      {"empty key skipped", {"", 1, "b", 2}, "{b=i32:2}"},
      {"missing key skipped", {ZAny(), 1, "b", 2}, "{b=i32:2}"},
      {"number key uses its text", {5, "x", 2.5f, "y"}, "{5=s:x,2.5=s:y}"},
      {"missing value kept", {"a", ZAny()}, "{a=null}"},
      {"nested value kept as node", {"a", ZAny(ZNode::array({1, 2}))}, "{a=node:[1,2]}"},
      {"empty list", {}, "{}"},
      {"repeated key", {"a", 1, "a", 2}, "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker cannot be mistaken for a result, because the text made by Bag begins with "{".
    if (c.bag == "error") {
      EXPECT_THROW(KestroSdk::ObjectsToKvItems(c.list), std::invalid_argument);
    } else {
      EXPECT_EQ(Bag(KestroSdk::ObjectsToKvItems(c.list)), c.bag);
    }
  }
}

TEST(AnalyticsApi, RepeatedKeyFailsTheCallAndSendsNothing) {
  AnalyticsWorld a;
  // The exception travels through the facade to the caller, so game code that passes a list must
  // keep its keys distinct.
  EXPECT_THROW(a.sdk->DoEventMultiple("m", ObjectList{"a", 1, "a", 2}), std::invalid_argument);
  EXPECT_THROW(a.sdk->SetUserProperty(ObjectList{"a", 1, "a", 2}), std::invalid_argument);
  // Not even the first pair, a=1, may be sent: the whole list is converted before the channel is
  // called.
  EXPECT_TRUE(a.calls.empty());
}

TEST(AnalyticsApi, UserPropertySwitchOffDropsEverything) {
  AnalyticsWorld a;
  KestroSdk::LOG_MODE = true;
  KestroSdk::UserPropertyIsEnable = false;
  // The text says that the user property switch is off and reporting is skipped. CountExact is
  // given the whole line, both tags included.
  const std::string line = "[KESTRO_CORE] [KestroSdk] 用户属性开关已关闭，略过上报";
  a.s.w.log.Clear();
  // The list form checks first and says nothing; a bad list is not even read.
  a.sdk->SetUserProperty(ObjectList{"a", 1, "a", 2});
  EXPECT_EQ(a.s.w.log.CountExact(line), 0);
  a.sdk->SetUserProperty(KVItems().Add("a", 1));
  EXPECT_EQ(a.s.w.log.CountExact(line), 1);
  // The log is not cleared between these calls, so the count must rise by exactly one each time. A
  // form that passes through another one must not log twice.
  a.sdk->TrackUserProperty("a", 1);
  EXPECT_EQ(a.s.w.log.CountExact(line), 2);
  a.sdk->TrackUserProperty(KVItems().Add("a", 1));
  EXPECT_EQ(a.s.w.log.CountExact(line), 3);
  EXPECT_TRUE(a.calls.empty());
}

TEST(AnalyticsApi, NothingBoundDoesNothingAndSaysNothing) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  // Added to an object directly instead of through Instance(), so this facade has no channel bound
  // to it.
  KestroSdk& sdk = s.w.engine.CreateObject("Unbound").Add<KestroSdk>();
  s.w.log.Clear();
  sdk.DotEvent("e", "f", 1);
  sdk.DotEvent("e", "f");
  sdk.DotEvent("e", "f", 1.0f);
  sdk.Track("e", "f");
  sdk.Track("e", KVItems().Add("a", 1));
  sdk.DoEventMultiple("e", ObjectList{"a", 1});
  sdk.DoEventMultipleWithLevel("e", EventLevel::Level_1, ObjectList{"a", 1});
  sdk.DoEventMultiple("e", KVItems());
  sdk.SetUserProperty(ObjectList{"a", 1});
  sdk.SetUserProperty(KVItems());
  sdk.TrackUserProperty("a", 1);
  sdk.TrackSpecial(SpecialEventName::ClickVideo);
  sdk.UmaTrackEvent("u");
  sdk.UmaTrackEvent("u", ObjectList{"a"});
  // The whole log is examined, not one known line. It was cleared after the facade was created, so
  // only the calls above could have written to it.
  EXPECT_TRUE(s.w.log.Lines().empty());
}

TEST(AnalyticsApi, DefaultChannelOnlyLogsTheTrackLine) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  KestroSdk& sdk = KestroSdk::Instance();  // DemoSdk
  s.w.log.Clear();
  sdk.DotEvent("lv", "id", 3);
  // This is the base class's default Track, whose text says it is not implemented. DotEvent("lv",
  // "id", 3) has become the bag {"id":3} at Level_0 by the time it gets there.
  EXPECT_EQ(
      s.w.log.CountExact(
          "[KESTRO_CORE] [BaseSdk] Track  未实现！ eventName：lv items：{\"id\":3} level：Level_0"),
      1);
  // The base DotEvent must not be reached as well, or one event would be reported along two paths.
  EXPECT_EQ(s.w.log.Count("DotEvent"), 0);
}

TEST(KVItems, TrackDictionaryKeepsNumbersAndOrderAndTextsTheRest) {
  // A missing value becomes the int32_t 1, the same value Track sends when none is given. Booleans
  // become the lower-case text true or false, unlike ToText, which prints True. 1 << 40 is
  // 1099511627776, too large for an int32_t, so narrowing would show.
  struct Case {
    const char* name;
    ZAny in;
    std::string out;
  } cases[] = {
      {"missing", ZAny(), "i32:1"},
      {"true", true, "s:true"},
      {"false", false, "s:false"},
      {"float", 2.5f, "f:2.5"},
      {"double", 0.25, "d:0.25"},
      {"int32", int32_t{-7}, "i32:-7"},
      {"int64", int64_t{1} << 40, "i64:1099511627776"},
      {"text", "x", "s:x"},
      {"empty text", "", "s:"},
      {"array", ZAny(ZNode::array({1, "a"})), "s:[1,\"a\"]"},
      {"object", ZAny(ZNode{{"k", true}}), "s:{\"k\":true}"},
  };
  KVItems items;
  std::string expected = "{";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each value is first converted alone, so a failure is traced to its case; the same value then
    // joins `items` under the case name for the combined check.
    TrackDictionary one = KVItemsExtension::ToTrackDictionaryData(KVItems().Add("k", c.in));
    EXPECT_EQ(Bag(one), std::string("{k=") + c.out + "}");
    items.Add(c.name, c.in);
    expected += (expected.size() > 1 ? "," : "") + std::string(c.name) + "=" + c.out;
  }
  // All together: enumeration order is the bag's insertion order.
  EXPECT_EQ(Bag(KVItemsExtension::ToTrackDictionaryData(items)), expected + "}");
}
