/*
 * Runs the configuration download against a local HTTP server and checks what ends up in
 * TovControl, Prefs and the log; a last test covers the masking in MiniSDKConfig. The download
 * tests share a fixture that pumps engine frames until the done callback has run. ServerUrl,
 * TovControl and MiniSDKConfig are process-wide state, so the fixture puts them back around each
 * use.
 */
#include "sdk/channel/mini/pel_sdk_mini_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/prefs.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/test_world.h"
#include "sdk/channel/mini/mini_sdk_config.h"
#include "sdk/channel/mini/tov_control.h"

using namespace PelSDK;

namespace {

// The startNum of 4 differs from the 7 served in the success test, so it shows that the values
// came from the stored text.
const char* kStored = R"({"advertSwitch":true,"adIntersControl":{"startNum":4}})";

struct DownloadWorld {
  engine::TestWorld w;
  // Copied when the fixture is built, before the test points ServerUrl at its own server; the
  // destructor restores it.
  std::string savedUrl = PelSDKMiniManager::ServerUrl;
  DownloadWorld() {
    TovControl::ResetInstance();
    MiniSDKConfig::Reset();
  }
  ~DownloadWorld() {
    PelSDKMiniManager::ServerUrl = savedUrl;
    TovControl::ResetInstance();
    MiniSDKConfig::Reset();
  }
  // The callback is delivered while frames run, hence the loop around Frame(). If it has not come
  // within ten seconds the assertion fails, but that only leaves this function: the calling test
  // carries on with its own checks.
  void Download() {
    bool done = false;
    PelSDKMiniManager::DownAdConfigure([&] { done = true; });
    // The server answers on its own thread: wait on the wall clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < end) {
      w.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
  }
};

}  // namespace

TEST(AdConfigDownload, Status200StoresTheDataAndParsesIt) {
  DownloadWorld d;
  engine::HttpTestServer server;
  server.Get(PelSDKMiniManager::AD_CONFIG_PATH, [](const httplib::Request&, httplib::Response& res) {
    // The status is sent as text here, which exercises the string branch of the reply reader.
    res.set_content(R"({"status":"200","data":{"advertSwitch":true,"adIntersControl":{"startNum":7}}})",
                    "application/json");
  });
  PelSDKMiniManager::ServerUrl = server.Url("");
  MiniSDKConfig::channelId = 1234;
  // The space and '&' must arrive as part of one value; unescaped, the '&' would start a second
  // parameter.
  MiniSDKConfig::gameVersion = "2.1.0 beta&x";
  // Set so that the log check at the end has a real value to search for.
  MiniSDKConfig::token = "secret-token-value";
  d.Download();

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].params.find("channelId")->second, "1234");
  EXPECT_EQ(requests[0].params.find("gameVersion")->second, "2.1.0 beta&x");
  const std::string stored = engine::Prefs::GetString(PelSDKMiniManager::AD_CONFIG_KEY);
  // Compares parsed values, so spacing and key order in the stored text do not matter.
  EXPECT_EQ(Kestro::ZJson::Parse(stored),
            Kestro::ZJson::Parse(R"({"advertSwitch":true,"adIntersControl":{"startNum":7}})"));
  EXPECT_TRUE(TovControl::Instance().isAdSwitch);
  EXPECT_EQ(TovControl::Instance().interstStartNum, 7);
  EXPECT_FALSE(d.w.log.Contains("secret-token-value"));
}

TEST(AdConfigDownload, FailuresParseTheStoredTextOfAnEarlierSuccess) {
  enum class Way { Status500, StatusInBody, Refused, Garbage, Deep };
  // Each failure gets a fresh world, so values parsed in one round cannot satisfy the next.
  for (Way way : {Way::Status500, Way::StatusInBody, Way::Refused, Way::Garbage, Way::Deep}) {
    SCOPED_TRACE(static_cast<int>(way));
    DownloadWorld d;
    engine::Prefs::SetString(PelSDKMiniManager::AD_CONFIG_KEY, kStored);
    auto server = std::make_unique<engine::HttpTestServer>();
    PelSDKMiniManager::ServerUrl = server->Url("");
    server->Get(PelSDKMiniManager::AD_CONFIG_PATH,
                [way](const httplib::Request&, httplib::Response& res) {
                  if (way == Way::Status500) {
                    res.status = 500;
                    res.set_content("{\"status\":500}", "application/json");
                  } else if (way == Way::StatusInBody) {
                    // HTTP itself succeeds here and only the body refuses. Its data would turn ads
                    // off, so using it by mistake would fail the isAdSwitch check below.
                    res.set_content(R"({"status":403,"data":{"advertSwitch":false}})",
                                    "application/json");
                  } else if (way == Way::Deep) {
                    // 200 KB, far under the body cap, nested 100,000 deep.
                    res.set_content(R"({"status":200,"data":)" + std::string(100000, '[') +
                                        std::string(100000, ']') + "}",
                                    "application/json");
                  } else {
                    res.set_content("<html>oops", "text/html");
                  }
                });
    // The URL was read while the server was up, so it still names the closed port; the unique_ptr
    // is there to allow this early shutdown.
    if (way == Way::Refused) server.reset();  // nobody listens on that port any more
    d.Download();
    EXPECT_EQ(TovControl::Instance().interstStartNum, 4);
    EXPECT_TRUE(TovControl::Instance().isAdSwitch);
    EXPECT_EQ(engine::Prefs::GetString(PelSDKMiniManager::AD_CONFIG_KEY), kStored)
        << "a failed download keeps the stored text";
  }
}

TEST(AdConfigDownload, AnUnreadableStoredTextChangesNothing) {
  DownloadWorld d;
  // Cut off in the middle of a value, so the fallback parse fails as well.
  engine::Prefs::SetString(PelSDKMiniManager::AD_CONFIG_KEY, "{\"advertSwitch\":tru");
  engine::HttpTestServer server;
  const std::string base = server.Url("");
  PelSDKMiniManager::ServerUrl = base;  // no route: 404
  d.Download();
  EXPECT_TRUE(d.w.log.Contains("PELSDK-Mini-Tov:Exception-analysisTovControlData:"));
  // False and 30 are the values TovControl has after its reset, so the failed parse left them
  // alone.
  EXPECT_FALSE(TovControl::Instance().isAdSwitch);
  EXPECT_EQ(TovControl::Instance().refreshRate, 30);

  // Nothing stored at all: nothing parsed, no exception.
  DownloadWorld e;
  PelSDKMiniManager::ServerUrl = base;
  e.Download();
  // Looks at the second world's own log; the exception line of the first half is in d's.
  EXPECT_FALSE(e.w.log.Contains("Exception"));
  EXPECT_FALSE(TovControl::Instance().isAdSwitch);
}

TEST(MiniSDKConfig, TheTokenNeverReachesTheLogText) {
  // This test does not use the fixture, so it resets the static values itself, before and after.
  MiniSDKConfig::Reset();
  MiniSDKConfig::token = "tok-123456";
  MiniSDKConfig::channelId = 77;
  const std::string text = MiniSDKConfig::ToLogText();
  EXPECT_EQ(text.find("tok-123456"), std::string::npos);
  // The mask has to be present as well: a log text that simply left the token out would fail here.
  EXPECT_NE(text.find("token:******"), std::string::npos);
  EXPECT_NE(text.find("channelId:77"), std::string::npos);
  MiniSDKConfig::Reset();
  EXPECT_EQ(MiniSDKConfig::gameVersion, "1.0.0");
  EXPECT_EQ(MiniSDKConfig::gameType, 3);
}
