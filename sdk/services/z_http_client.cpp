/*
 * Sends GET and POST requests through the engine's HTTP service and sorts each answer into a
 * success or a failure callback. Get and Post build the request and wrap the two callbacks into
 * one; Start sends it and keeps its id in running_ until the answer is delivered. Destroying the
 * component cancels the ids still in that set.
 */
#include "sdk/services/z_http_client.h"

#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace Kestro {

ZHttpClient& ZHttpClient::Ensure(engine::Ref<ZHttpClient>& slot) {
  if (!slot) {
    ZHttpClient& client = CreateInstance();
    engine::Engine::Current().KeepAcrossScenes(&client.Object());
    slot = &client;
  }
  return *slot;
}

ZHttpClient& ZHttpClient::CreateInstance() {
  return engine::Engine::Current().CreateObject(OBJECT_NAME).Add<ZHttpClient>();
}

HttpHeaderMap ZHttpClient::ToHeaderMap(const engine::HttpHeaders& headers) {
  HttpHeaderMap map;
  for (const auto& [name, value] : headers) {
    auto [it, fresh] = map.emplace(name, value);
    // Values join in the order they are listed: X-Two with "a" and then "b" gives "a, b".
    if (!fresh) it->second += ", " + value;
  }
  return map;
}

namespace {
engine::HttpRequest Request(engine::HttpMethod method, const std::string& url,
                            const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
  engine::HttpRequest req;
  req.method = method;
  req.url = url;
  // At 0 or less the field is left alone, so the request keeps the default of engine::HttpRequest.
  if (timeOut >= 1) req.timeoutSeconds = timeOut;
  if (header)
    for (const auto& [name, value] : *header) req.headers.Set(name, value);
  return req;
}
}  // namespace

void ZHttpClient::Start(engine::HttpRequest request, engine::HttpCallback done) {
  // The id is known only after Send returns, and the callback never runs
  // inside Send, so a shared slot is filled in time.
  auto id = std::make_shared<engine::HttpRequestId>(0);
  // The answer can come after the component is gone, when a captured this would dangle; the
  // reference is checked instead.
  engine::Ref<ZHttpClient> self(this);
  *id = engine::Http::Send(std::move(request),
                           [self, id, done = std::move(done)](const engine::HttpResponse& r) {
                             ZHttpClient* client = self.Get();
                             if (!client) return;
                             // Erased before done runs, so Running() no longer counts this request
                             // inside the callback. The client is not touched after done, which
                             // may remove it.
                             client->running_.erase(*id);
                             done(r);
                           });
  running_.insert(*id);
}

void ZHttpClient::Get(const std::string& url, HttpGetSuccess success, HttpFail fail,
                      const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
  Start(Request(engine::HttpMethod::Get, url, header, timeOut),
        [success = std::move(success), fail = std::move(fail)](const engine::HttpResponse& r) {
          if (!r.Ok()) {
            // Either callback may be empty; that outcome is then dropped without a word.
            if (fail) fail(r.error);
            return;
          }
          if (success) success(HttpGetSuccessResult(r.body, ToHeaderMap(r.headers), r.status));
        });
}

void ZHttpClient::Post(const std::string& url, const std::string& postData, HttpPostSuccess success,
                       HttpFail fail, const std::optional<HttpHeaderMap>& header, int32_t timeOut) {
  engine::HttpRequest req = Request(engine::HttpMethod::Post, url, header, timeOut);
  req.body = postData;  // raw bytes, as given
  Start(std::move(req),
        [success = std::move(success), fail = std::move(fail)](const engine::HttpResponse& r) {
          if (!r.Ok()) {
            if (fail) fail(r.error);
            return;
          }
          if (success) success(HttpPostSuccessResult(r.body, ToHeaderMap(r.headers), r.status));
        });
}

void ZHttpClient::OnDestroyed() {
  for (engine::HttpRequestId id : running_) engine::Http::Cancel(id);
  running_.clear();
}

}  // namespace Kestro
