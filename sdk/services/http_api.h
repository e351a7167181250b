// HttpApi: server time, the client's public IP and the IP's area, for every
// channel that does not answer these itself.
//
//   HttpApi::GetNTP([](int64_t seconds) { ... }, [](std::string err) { ... });
//   HttpApi::GetIp([](std::string ip) { ... }, ...);   // "" when unknown
//
// Server information comes from a chain of endpoints tried in turn through
// the facade's HttpGet: the publisher's three servers for a domestic build,
// the "Date" header of four probe sites for an overseas one. The chain
// moves on after any bad reply and ends in exactly one success or one fail
// (with the last endpoint's error). The first domestic reply that carries
// an IP fills a cache that lasts for the run. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "sdk/services/http_records.h"
#include "sdk/services/network_records.h"

namespace Kestro {

class HttpApi {
 public:
  // Endpoints (hosts from ServiceHosts, fixed paths).
  static std::string MINI_GAME_SERVER_TIME_URL();  // JSON MiniServerInfoResult
  static std::string APP_SERVER_TIME_URL();        // JSON AppServerInfoResult
  static std::string OLD_SERVER_TIME_URL();        // "ip|seconds"
  static std::string IP_AREA_URL(const std::string& ip);

  static inline bool hasCacheIp = false;
  static inline std::string ip;

  static void GetNTP(std::function<void(int64_t)> success, HttpFail fail);
  static void GetIp(std::function<void(std::string)> success, HttpFail fail);
  static void GetServerInfo(std::function<void(ServerInfo)> success, HttpFail fail);

  // The area lookup, run with the operations of whoever asks (the default
  // implementation or the facade), so a channel's own overrides take part.
  struct AreaSteps {
    std::function<bool()> isSeaApp;
    std::function<void(std::function<void(std::string)>, HttpFail)> getIp;
    std::function<void(const std::string& url, HttpGetSuccess, HttpFail)> httpGet;
  };
  static void GetArea(const AreaSteps& steps, std::function<void(AreaData)> success, HttpFail fail);
  // What an overseas build answers without asking the network.
  static AreaData SeaAreaData();

  // Forgets the cached IP (tests; a run never clears it).
  static void ClearIpCache();

  // Reads one server-time reply as it came from the endpoint of that kind
  // (0 the overseas Date header, 1 mini-game JSON, 2 app JSON, 3 "ip|seconds");
  // the fuzzers reach the readers through this.
  static bool ReadServerTimeReply(int kind, const HttpGetSuccessResult& r, ServerInfo& info,
                                  std::string& error) {
    if (kind < 0 || kind > 3) return false;
    return ReadReply(Attempt{"fuzz", static_cast<Endpoint>(kind)}, r, info, error);
  }

 private:
  enum class Endpoint { Sea, Mini, App, Old };
  struct Attempt {
    std::string url;
    Endpoint kind;
  };
  using Queue = std::shared_ptr<std::deque<Attempt>>;
  static void TryGetServerInfo(bool isSea, std::function<void(ServerInfo)> success, HttpFail fail,
                               Queue urls, std::string error);
  // The ServerInfo of a reply, or the endpoint's error text.
  static bool ReadReply(const Attempt& at, const HttpGetSuccessResult& r, ServerInfo& info,
                        std::string& error);
};

}  // namespace Kestro
