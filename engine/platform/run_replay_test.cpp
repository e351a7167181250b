// A replay gives the game what the recording holds, at the frame it came:
// an HTTP response from a real server (which the replay never calls), the
// host's answers (the live ones dropped), a driver's preference writes and
// the wall clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/http.h"
#include "engine/platform/install.h"
#include "engine/platform/prefs.h"
#include "engine/platform/run_recorder.h"
#include "engine/testing/http_test_server.h"

namespace engine {
namespace {

struct Seen {
  std::string body;
  int64_t bodyFrame = -1;
  std::vector<std::pair<int64_t, std::string>> answers;
  int64_t clockAtFrame5 = 0;
};

// The "game" of both runs: a request before frame 3, a host answer in frame
// 5 (what the host says is the run's own), a driver's write before frame 4.
void Play(Engine& e, Seen& seen, const std::string& url, const std::string& hostSays, int frames) {
  HostAnswers::SetReceiver([&seen](const std::string& a) { seen.answers.push_back({Time::frame, a}); });
  for (int i = 1; i <= frames; ++i) {
    if (i == 3)
      Http::Get(url, [&seen](const HttpResponse& r) {
        seen.body = r.body;
        seen.bodyFrame = Time::frame;
      }, 5);
    if (i == 4) Prefs::SetInt("DriverWrote", 44);
    if (i == 5) {
      HostAnswers::Pass(hostSays);
      seen.clockAtFrame5 = Clock::NowUnixMillis();
    }
    e.Tick(1.0f / 60.0f);
    // The live run waits for the network as a player's frames would.
    if (seen.bodyFrame < 0 && i >= 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  HostAnswers::SetReceiver(nullptr);
}

TEST(RunReplay, TheGameGetsTheRecordedAnswersAtTheirFrames) {
  HttpTestServer server;
  server.Get("/info", [](const httplib::Request&, httplib::Response& res) { res.set_content("live body", "text/plain"); });
  Prefs::Use(PrefStore::OpenMemory());
  Prefs::SetInt("Start", 1);
  RunFile run;
  Seen recorded;
  {
    Engine e;
    InstallPlatform(e);
    RunRecorder rec(e, RunHeader{}, nullptr);
    Play(e, recorded, server.Url("/info"), "hello", 120);
    run = rec.Recent(1e9);
  }
  ASSERT_EQ(recorded.body, "live body");
  ASSERT_GT(recorded.bodyFrame, 3);
  ASSERT_EQ(server.Hits("/info"), 1);

  // Another store, another day, another host: the replay still sees the run.
  Prefs::Use(PrefStore::OpenMemory());
  Prefs::SetInt("Start", 99);
  server.Get("/info", [](const httplib::Request&, httplib::Response& res) { res.set_content("other", "text/plain"); });
  Seen replayed;
  {
    Engine e;
    InstallPlatform(e);
    RunPlayer player(e, run, nullptr);
    player.Begin();
    EXPECT_EQ(Prefs::GetInt("Start"), 1);
    EXPECT_FALSE(Prefs::Has("DriverWrote"));
    Play(e, replayed, server.Url("/info"), "bye", 120);
    EXPECT_FALSE(player.Departure()) << *player.Departure();
    EXPECT_EQ(Prefs::GetInt("DriverWrote"), 44);
  }
  EXPECT_EQ(server.Hits("/info"), 1);  // never reached the network
  EXPECT_EQ(replayed.body, "live body");
  EXPECT_EQ(replayed.bodyFrame, recorded.bodyFrame);
  EXPECT_EQ(replayed.answers, recorded.answers);
  EXPECT_EQ(replayed.clockAtFrame5, recorded.clockAtFrame5);
}

}  // namespace
}  // namespace engine
