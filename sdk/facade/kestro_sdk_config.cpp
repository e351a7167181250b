// Remote configuration through the channel, and CDN configuration fetched
// by the facade itself.
#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/http.h"
#include "sdk/core/action_handler.h"
#include "sdk/facade/kestro_sdk.h"
#include "sdk/core/log_mask.h"
#include "sdk/core/sdk_text.h"

namespace Kestro {

namespace {
// Cancels a request that is still running when its task ends early (the
// facade's object went away mid-wait); a finished one is left alone.
class RequestGuard {
 public:
  explicit RequestGuard(engine::HttpRequestId id) : id_(id) {}
  ~RequestGuard() { engine::Http::Cancel(id_); }
  RequestGuard(const RequestGuard&) = delete;
  RequestGuard& operator=(const RequestGuard&) = delete;

 private:
  engine::HttpRequestId id_;
};
}  // namespace

void KestroSdk::RequestRemoteConfig(Callback<std::string> complete, float timeOut) {
  ForwardOr(
      [&](BaseSdk& s) {
        // The reply and the time limit share one holder: whichever comes
        // first reaches the caller, the other finds it empty.
        auto holder = std::make_shared<ActionHandler<std::string>>(std::move(complete));
        s.RequestRemoteConfig([holder](std::string text) { holder->Invoke(std::move(text)); });
        WaitTo(timeOut, [holder] { holder->Invoke(""); });
      },
      [&] {
        if (complete) complete("");
      });
}

void KestroSdk::LoadCdnConfig(const std::string& url, CdnConfigResult complete, int32_t timeOut) {
  StartRoutine(IeLoadCdnConfig(url, std::move(complete), timeOut));
}

engine::Routine KestroSdk::IeLoadCdnConfig(std::string url, CdnConfigResult complete,
                                           int32_t timeOut) {
  const std::string address = GetUrl(url);
  std::optional<ZJsonObject> result = ZJsonObject{};
  auto reply = std::make_shared<std::optional<engine::HttpResponse>>();
  // Below one second the request gets no time limit of its own.
  const double limit = timeOut >= 1 ? static_cast<double>(timeOut) : 0.0;
  RequestGuard guard(engine::Http::Get(
      address, [reply](const engine::HttpResponse& r) { *reply = r; }, limit));
  while (!reply->has_value()) co_await engine::NextFrame();

  const engine::HttpResponse& response = **reply;
  if (!response.Ok()) {
    Log("load config error");
    // The caller only sees an empty map, as if the document were empty; the
    // cause goes to the engine log, which is written in every build.
    engine::Log::Warning("[KestroSdk] LoadCdnConfig " + MaskSecrets(url) + " failed: " + MaskSecrets(response.error));
  } else {
    // A document that is not an object ends the task with the reader's
    // error; the JSON text null is a document without a map.
    if (ZJson::Parse(response.body).is_null())
      result.reset();
    else
      result = ZJson::FromJson<ZJsonObject>(response.body);
    Log("load config done");
  }
  if (complete) complete(std::move(result));
}

std::string KestroSdk::GetUrl(const std::string& url) {
  return Format("{0}?={1}", {url, std::to_string(TimeStampNow())});
}

int64_t KestroSdk::TimeStampNow() {
  // Whole seconds, truncated toward zero.
  return engine::Clock::NowUnixMillis() / 1000;
}

}  // namespace Kestro
