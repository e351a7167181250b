// The SDK's readers of HTTP replies: the four server-time replies, the IP
// area lookup (the address text and then the area reply), and a reply body
// read into its record through KTRApiResponse. The first byte picks the
// reader and, for the typed replies, the status.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "sdk/core/zrsp.h"
#include "sdk/services/http_api.h"
#include "sdk/services/http_records.h"
#include "sdk/services/net_text.h"
#include "sdk/services/network_records.h"
#include "sdk/services/zsdk_cloud_archive.h"

using namespace Kestro;

namespace {

template <class T>
void Typed(const std::string& body, int64_t status) {
  try {
    KTRApiResponse<T> r(HttpPostSuccessResult(body, {}, status));
    if (!r.IsSuccess()) {
      // Nothing but a 200 is read.
      if (!(ZJson::ToJson(r.Body) == ZJson::ToJson(T{}))) __builtin_trap();
    }
  } catch (const ZJsonError&) {
    if (status != 200) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    engine::Log::SetStderr(false);
    return true;
  }();
  (void)once;
  if (size < 1) return 0;
  const uint8_t pick = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (pick % 4) {
    case 0: {
      // 0 is the Date header of the overseas endpoint, 1 to 3 the bodies.
      const int kind = (pick / 4) % 4;
      HttpGetSuccessResult r;
      if (kind == 0)
        r.Header["Date"] = text;
      else
        r.Data = text;
      r.StatusCode = 200;
      ServerInfo info;
      std::string error;
      if (!HttpApi::ReadServerTimeReply(kind, r, info, error) && error.empty()) __builtin_trap();
      HttpApi::ClearIpCache();
      break;
    }
    case 1: {
      // The address reply up to the first NUL, the area reply after it.
      const size_t cut = text.find('\0');
      const std::string ipText = text.substr(0, cut);
      const std::string body = cut == std::string::npos ? "" : text.substr(cut + 1);
      int answers = 0;
      bool asked = false;
      HttpApi::AreaSteps steps;
      steps.isSeaApp = [] { return false; };
      steps.getIp = [&](std::function<void(std::string)> ok, HttpFail) { ok(ipText); };
      steps.httpGet = [&](const std::string& url, HttpGetSuccess ok, HttpFail) {
        asked = true;
        if (url.find(ipText) == std::string::npos) __builtin_trap();
        ok(HttpGetSuccessResult(body, {}, 200));
      };
      HttpApi::GetArea(
          steps, [&](AreaData) { ++answers; }, [&](std::string) { ++answers; });
      if (answers != 1) __builtin_trap();  // one answer, success or failure
      if (asked && !IsIpLiteral(ipText)) __builtin_trap();  // only an address goes into the URL
      break;
    }
    default: {
      const int64_t status = (pick / 4) % 2 ? 200 : 200 + pick % 300;
      if (pick % 4 == 2)
        Typed<AreaData>(text, status);
      else
        Typed<GetGameArchiveRsp>(text, status);
      break;
    }
  }
  return 0;
}
