// ZHttpClient: the SDK's plain HTTP client, a component whose requests run
// asynchronously on the engine's HTTP pump.
//
//   ZHttpClient& c = ZHttpClient::CreateInstance();   // object "ZHttpClient"
//   c.Get(url, [](HttpGetSuccessResult r) { ... }, [](std::string err) { ... });
//
// Get and Post return at once; exactly one of success or fail runs later, on
// the main thread, in the frame after the transfer ends. A network error or
// a status of 400 or more is a failure with the platform's text. timeOut in
// seconds; 0 or less means no limit. Requests still running when the
// component goes away are cancelled and report nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/platform/http.h"
#include "sdk/services/http_records.h"

namespace Kestro {

class ZHttpClient : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "ZHttpClient";

  // A new scene object named "ZHttpClient" carrying a client.
  static ZHttpClient& CreateInstance();
  // The client held in slot, created (and kept across scene loads) when the
  // slot is empty or its client was removed.
  static ZHttpClient& Ensure(engine::Ref<ZHttpClient>& slot);

  void Get(const std::string& url, HttpGetSuccess success, HttpFail fail,
           const std::optional<HttpHeaderMap>& header = std::nullopt, int32_t timeOut = 60);
  void Post(const std::string& url, const std::string& postData, HttpPostSuccess success,
            HttpFail fail, const std::optional<HttpHeaderMap>& header = std::nullopt,
            int32_t timeOut = 60);

  // Requests whose answer has not been delivered yet.
  size_t Running() const { return running_.size(); }

  void OnDestroyed() override;

  // All response headers as a map; a repeated name keeps its values joined
  // by ", " as HTTP allows.
  static HttpHeaderMap ToHeaderMap(const engine::HttpHeaders& headers);

 private:
  void Start(engine::HttpRequest request, engine::HttpCallback done);
  std::unordered_set<engine::HttpRequestId> running_;
};

}  // namespace Kestro
