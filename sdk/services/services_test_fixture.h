// Test support for the network services: an SDK test world with a loopback
// server playing every publisher host, the debug log on, and the IP cache
// cleared. Header-only, tests only.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/http_test_server.h"
#include "sdk/testing/sdk_test_fixture.h"
#include "sdk/services/http_api.h"

namespace Kestro::testing {

// Nothing listens on port 1 of the loopback address: connections are refused at once.
inline constexpr const char* kRefusedHost = "http://127.0.0.1:1";

class ServicesTestWorld {
 public:
  SdkTestWorld s;
  engine::HttpTestServer server;

  explicit ServicesTestWorld(AppChannel channel = AppChannel::Pel) : channel_(channel) {
    HttpApi::ClearIpCache();
    KestroSdk::LOG_MODE = true;
    Configure();
  }
  ~ServicesTestWorld() { HttpApi::ClearIpCache(); }

  // Points one host at another root (kRefusedHost for a host that is down).
  void SetHost(const std::string& key, const std::string& root) {
    hosts_[key] = root;
    Configure();
  }
  void SetProbeSites(const std::vector<std::string>& paths) {
    ZNode sites = ZNode::array();
    for (const auto& p : paths) sites.push_back(p.rfind("http", 0) == 0 ? p : server.Url(p));
    hosts_["KESTRO_TIME_PROBE_SITES"] = sites;
    Configure();
  }

  KestroSdk& Sdk() { return KestroSdk::Instance(); }

  // Ticks frames until pred() holds or wallSeconds of real time passed.
  // The loopback server answers in wall-clock time, so frames are spaced by
  // a millisecond of sleep (the world's own clock runs faster than the wall).
  template <class P>
  bool RunUntil(P pred, double wallSeconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      s.w.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Lets any late answer arrive (and be counted) before a test checks "exactly once".
  void Settle(double wallSeconds = 0.05) {
    RunUntil([] { return false; }, wallSeconds);
  }

 private:
  void Configure() {
    ZNode config = {{"CHANNEL", static_cast<int>(channel_)},
                    {"KESTRO_MINI_GAME_SERVER_HOST", server.Url("")},
                    {"KESTRO_APP_SERVER_HOST", server.Url("")},
                    {"KESTRO_PLATFORM_API_HOST", server.Url("")},
                    {"KESTRO_IP_AREA_HOST", server.Url("")}};
    for (auto it = hosts_.begin(); it != hosts_.end(); ++it) config[it.key()] = it.value();
    s.SetConfig(config);
  }

  AppChannel channel_;
  ZNode hosts_ = ZNode::object();
};

}  // namespace Kestro::testing
