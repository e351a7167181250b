// Remote configuration's time limit in game time (the engine clock is
// advanced frame by frame, never slept), and CDN configuration fetched from
// a real loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/scene_object.h"
#include "engine/testing/http_test_server.h"
#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::SdkTestWorld;

namespace {

// Keeps the reply callback so the test decides when (and whether) it answers.
class HoldingSdk : public BaseSdk {
 public:
  // Static so that the test can answer without holding the channel instance, which it registers
  // only by type.
  static inline Callback<std::string> pending;
  void InitSdk(Action, Action) override {}
  // The callback is stored and not called, so the request stays open. The test may call it late,
  // or twice, to see what the facade lets through.
  void RequestRemoteConfig(Callback<std::string> complete) override { pending = complete; }

 protected:
  void OnCreate() override {}
};

struct RemoteWorld {
  SdkTestWorld s;
  KestroSdk* sdk;
  std::vector<std::string> heard;
  RemoteWorld() {
    // The static outlives each test, so it is emptied before this world's channel can be asked
    // anything.
    HoldingSdk::pending = nullptr;
    s.Register<HoldingSdk>("Kestro.PelSdk");
    sdk = &KestroSdk::Instance();
  }
  // A stored reply leads back to this world's `heard`, so it must not outlive the world. The time
  // scale is global too, and a test that froze it would otherwise stop the clock for the next one.
  ~RemoteWorld() {
    HoldingSdk::pending = nullptr;
    engine::Time::scale = 1;
  }
  Callback<std::string> Complete() {
    return [this](std::string t) { heard.push_back(t); };
  }
  // Sixty frames make one second at scale 1. Adding 0.5 before the cast rounds to the nearest
  // frame, so 7.9 gives 474 even if the product falls slightly below it.
  void GameSeconds(double seconds) { s.w.Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

}  // namespace

TEST(RemoteConfig, DefaultChannelAnswersEmptyDuringTheCallAndNothingLater) {
  SdkTestWorld s;
  KestroSdk& sdk = KestroSdk::Instance();  // DemoSdk: the default answers at once
  std::vector<std::string> heard;
  sdk.RequestRemoteConfig([&](std::string t) { heard.push_back(t); });
  // Checked before any frame runs: the answer must arrive while RequestRemoteConfig is still on
  // the stack.
  EXPECT_EQ(heard, (std::vector<std::string>{""}));
  // 600 frames are ten seconds, beyond the default limit of eight, so the time limit has had its
  // chance to add a second answer.
  s.w.Frames(600);
  EXPECT_EQ(heard, (std::vector<std::string>{""}));
}

TEST(RemoteConfig, LateReplyLosesToTheLimitOfEightGameSeconds) {
  RemoteWorld r;
  r.sdk->RequestRemoteConfig(r.Complete());
  // The test calls this callback further down, so there is no point in going on if the request
  // never reached the channel.
  ASSERT_TRUE(HoldingSdk::pending);
  r.GameSeconds(7.9);
  EXPECT_TRUE(r.heard.empty());
  // 474 frames have passed and 12 more make 486, or 8.1 seconds: just past the limit, where the
  // empty answer is due.
  r.GameSeconds(0.2);
  EXPECT_EQ(r.heard, (std::vector<std::string>{""}));
  r.GameSeconds(2);  // the reply comes at 10 s
  // The holder was emptied by the time limit, so this reply has no one left to reach and `heard`
  // keeps its single entry.
  HoldingSdk::pending("{\"late\":true}");
  EXPECT_EQ(r.heard, (std::vector<std::string>{""}));
}

TEST(RemoteConfig, ReplyInsideTheLimitWinsOnce) {
  RemoteWorld r;
  r.sdk->RequestRemoteConfig(r.Complete(), 5);
  r.GameSeconds(3);
  HoldingSdk::pending("cfg");
  EXPECT_EQ(r.heard, (std::vector<std::string>{"cfg"}));
  // Three seconds plus five is past the limit of five. Neither the expired limit nor the second
  // reply below may add to `heard`.
  r.GameSeconds(5);
  HoldingSdk::pending("again");
  EXPECT_EQ(r.heard, (std::vector<std::string>{"cfg"}));
}

TEST(RemoteConfig, FrozenGameTimeNeverRunsOut) {
  RemoteWorld r;
  r.sdk->RequestRemoteConfig(r.Complete(), 2);
  // Changed after the request was made, so a limit that is already running has to follow the
  // scale.
  engine::Time::scale = 0;
  r.GameSeconds(30);  // thirty seconds of frames, no game time
  EXPECT_TRUE(r.heard.empty());
  engine::Time::scale = 0.5f;
  // 234 frames at half speed give 1.95 game seconds, just under the limit of 2; the 12 frames
  // added below bring it to 2.05.
  r.GameSeconds(3.9);  // 1.95 game seconds
  EXPECT_TRUE(r.heard.empty());
  r.GameSeconds(0.2);
  EXPECT_EQ(r.heard, (std::vector<std::string>{""}));
}

TEST(RemoteConfig, NothingBoundAnswersEmptyAtOnce) {
  SdkTestWorld s;
  KestroSdk& sdk = s.w.engine.CreateObject("Unbound").Add<KestroSdk>();
  std::vector<std::string> heard;
  sdk.RequestRemoteConfig([&](std::string t) { heard.push_back(t); });
  // A null callback must be accepted without a crash, and it leaves `heard` at the one entry from
  // the call above.
  sdk.RequestRemoteConfig(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{""}));
}

TEST(CdnConfig, AddressCarriesTheUnixSecondsTruncatedTowardZero) {
  // Integer division drops the fraction toward zero: 1700000000999 gives 1700000000, and -1500
  // gives -1 where rounding down would give -2. An address that already has a query gets "?="
  // appended just the same.
  struct Case {
    int64_t millis;
    std::string url, address;
  } cases[] = {
      {1700000000999, "https://cdn.test/a.json", "https://cdn.test/a.json?=1700000000"},
      {0, "u", "u?=0"},
      {-1500, "u", "u?=-1"},
      {1700000000000, "https://cdn.test/a.json?v=2", "https://cdn.test/a.json?v=2?=1700000000"},
  };
  SdkTestWorld s;
  KestroSdk& sdk = KestroSdk::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    engine::Clock::SetSource([m = c.millis] { return m; });
    EXPECT_EQ(sdk.GetUrl(c.url), c.address);
    EXPECT_EQ(KestroSdk::TimeStampNow(), c.millis / 1000);
  }
  // The clock source is global, so the fixed one is taken out again before other tests read the
  // time.
  engine::Clock::SetSource(nullptr);
}

namespace {

struct CdnWorld {
  SdkTestWorld s;
  engine::HttpTestServer server;
  KestroSdk* sdk;
  int calls = 0;
  // Empty both before any answer and after an answer without a map; `calls` tells the two apart.
  std::optional<ZJsonObject> got;

  CdnWorld() {
    KestroSdk::LOG_MODE = true;
    sdk = &KestroSdk::Instance();
  }
  // Runs before the members are destroyed, so a request still hanging ends while the server and
  // the fields its callback writes to exist.
  ~CdnWorld() { engine::Http::CancelAll(); }

  KestroSdk::CdnConfigResult Complete() {
    return [this](std::optional<ZJsonObject> m) {
      ++calls;
      got = std::move(m);
    };
  }
  // The server answers in wall-clock time: frames are spaced by a millisecond.
  template <class P>
  bool RunUntil(P pred, double wallSeconds = 5) {
    // The deadline is in wall-clock time because a real server answers; game time would pass at
    // whatever speed the frames are run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      s.w.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool Fetch(const std::string& path, int32_t timeOut = -1) {
    sdk->LoadCdnConfig(server.Url(path), Complete(), timeOut);
    // This waits for the request to end, not for the callback. The loading task sees the reply
    // only when it next resumes, so callers run two more frames before they look at `calls`.
    return RunUntil([&] { return engine::Http::Pending() == 0; });
  }
};

// There is no int32_t or float branch: JSON numbers are expected as int64_t or double, and
// anything narrower would show up as other: and fail the comparison.
std::string Typed(const ZAny& v) {
  if (v.IsNull()) return "null";
  if (v.Is<bool>()) return "b:" + v.ToText();
  if (v.Is<int64_t>()) return "i64:" + v.ToText();
  if (v.Is<double>()) return "d:" + v.ToText();
  if (v.Is<std::string>()) return "s:" + v.ToText();
  if (v.Is<ZNode>()) return "node:" + v.ToText();
  return "other:" + v.ToText();
}

}  // namespace

TEST(CdnConfig, DocumentArrivesAsTypedMembersInOrder) {
  CdnWorld c;
  std::string target;
  c.server.Get("/cfg.json", [&target](const httplib::Request& req, httplib::Response& res) {
    target = req.target;
    res.set_content(R"({"s":"x","i":3,"d":2.5,"b":true,"n":null,"o":{"k":1},"a":[1]})",
                    "application/json");
  });
  // A fixed time makes the address predictable: 1700000000123 milliseconds become the 1700000000
  // expected in the request target.
  engine::Clock::SetSource([] { return int64_t{1700000000123}; });
  ASSERT_TRUE(c.Fetch("/cfg.json"));
  engine::Clock::SetSource(nullptr);
  c.s.w.Frames(2);
  ASSERT_EQ(c.calls, 1);
  ASSERT_TRUE(c.got);
  std::string members;
  for (const auto& [k, v] : *c.got) members += k + "=" + Typed(v) + " ";
  EXPECT_EQ(members, "s=s:x i=i64:3 d=d:2.5 b=b:True n=null o=node:{\"k\":1} a=node:[1] ");
  EXPECT_EQ(c.s.w.log.CountExact("[KESTRO_CORE] load config done"), 1);
  // The cache breaker travels as "?=<seconds>".
  EXPECT_EQ(target, "/cfg.json?=1700000000");
}

TEST(CdnConfig, FailuresGiveAnEmptyMapAndAnErrorLine) {
  struct Case {
    const char* name;
    std::string url;
  };
  CdnWorld c;
  c.server.Text("/gone", "not here", 404);
  const Case cases[] = {
      {"404", c.server.Url("/gone")},
      {"connection refused", "http://127.0.0.1:1/cfg.json"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.calls = 0;
    c.got.reset();
    c.s.w.log.Clear();
    c.sdk->LoadCdnConfig(k.url, c.Complete());
    ASSERT_TRUE(c.RunUntil([&] { return c.calls > 0; }));
    // A failure must give a map that is present but empty. No map at all is the answer to the
    // document null.
    ASSERT_TRUE(c.got);
    EXPECT_TRUE(c.got->empty());
    EXPECT_EQ(c.s.w.log.CountExact("[KESTRO_CORE] load config error"), 1);
    // Debug mode or not, the cause is in the engine log.
    EXPECT_EQ(c.s.w.log.Count("[KestroSdk] LoadCdnConfig " + k.url + " failed: "), 1);
  }
}

TEST(CdnConfig, BodiesThatAreNoObjectFailClearlyOrGiveNoMap) {
  CdnWorld c;
  c.server.Text("/broken", "{\"a\":", 200);
  c.server.Text("/array", "[1,2]", 200);
  c.server.Text("/null", "null", 200);
  // Correct JSON apart from its depth: an object holding 100000 nested arrays. The reader has to
  // refuse it with an error instead of recursing until the stack runs out.
  c.server.Text("/deep", R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}", 200);
  for (const char* path : {"/broken", "/array", "/deep"}) {
    SCOPED_TRACE(path);
    c.s.w.log.Clear();
    ASSERT_TRUE(c.Fetch(path));
    c.s.w.Frames(2);
    // The reader's error leaves the task before the line that calls `complete`, so the caller
    // hears nothing and the log is the only trace.
    EXPECT_EQ(c.calls, 0);
    EXPECT_TRUE(c.s.w.log.Contains("ZJson"));
    EXPECT_FALSE(c.s.w.log.Contains("load config done"));
  }
  ASSERT_TRUE(c.Fetch("/null"));
  c.s.w.Frames(2);
  // `calls` was still 0 after the three refused bodies, so this one call belongs to the null
  // document.
  EXPECT_EQ(c.calls, 1);
  EXPECT_FALSE(c.got.has_value());
}

TEST(CdnConfig, TimeLimitOnlyFromOneSecond) {
  CdnWorld c;
  c.server.Hang("/slow");
  int limited = 0, unlimited = 0;
  c.sdk->LoadCdnConfig(
      c.server.Url("/slow"),
      [&](std::optional<ZJsonObject> m) {
        ++limited;
        EXPECT_TRUE(m && m->empty());
      },
      1);
  c.sdk->LoadCdnConfig(
      c.server.Url("/slow"), [&](std::optional<ZJsonObject>) { ++unlimited; }, 0);
  ASSERT_TRUE(c.RunUntil([&] { return limited > 0; }, 4));
  EXPECT_TRUE(c.s.w.log.Contains("load config error"));
  // The predicate is never true, so this just runs frames for 0.3 seconds to give the unlimited
  // request time to end wrongly.
  c.RunUntil([] { return false; }, 0.3);
  EXPECT_EQ(unlimited, 0);
  // The request with limit 1 is gone; the one with limit 0 is still waiting.
  EXPECT_EQ(engine::Http::Pending(), 1u);
}

TEST(CdnConfig, RemovedFacadeReleasesItsRequest) {
  CdnWorld c;
  c.server.Hang("/slow");
  c.sdk->LoadCdnConfig(c.server.Url("/slow"), c.Complete());
  c.s.w.Frames(2);
  EXPECT_EQ(engine::Http::Pending(), 1u);
  // Removing the object ends the waiting task, and the guard inside that task cancels the request
  // as it is destroyed. The frames that follow let this happen.
  c.s.w.engine.Remove(&c.sdk->Object());
  c.s.w.Frames(2);
  EXPECT_EQ(engine::Http::Pending(), 0u);
  EXPECT_EQ(c.calls, 0);
}
