// What the SDK receives from outside: session replies, the local archive
// text, HTTP dates, IP literals and the server-time replies. The first byte
// picks the receiver, the rest is what arrives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/facade/kestro_sdk_pay.h"
#include "sdk/core/session_invoker.h"
#include "sdk/services/http_api.h"
#include "sdk/services/local_host_cloud_archive.h"
#include "sdk/services/net_text.h"

using namespace Kestro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t pick = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (pick % 6) {
    case 0: {
      // A reply to a bound session; one that does not parse stays bound
      // and is answered with a blank record so the table does not grow.
      bool done = false;
      SessionInvoker::Bind<PayRsp>([&](PayRsp) { done = true; });
      const int64_t session = SessionInvoker::LastSession();
      SessionInvoker::ReceiveSession(session);
      try {
        SessionInvoker::Invoke(text);
      } catch (const ZJsonError&) {
        SessionInvoker::ReceiveSession(session);
        SessionInvoker::Invoke("{}");
      }
      if (SessionInvoker::IsRegistered(session)) __builtin_trap();
      (void)done;
      break;
    }
    case 1: {
      LocalHostCloudArchive archive;
      if (LocalHostCloudArchive::TryFromJson(text, archive)) {
        LocalHostCloudArchive again;
        if (!LocalHostCloudArchive::TryFromJson(archive.ToJson(), again) || !(again.Data == archive.Data))
          __builtin_trap();  // what was read must read back the same
      }
      break;
    }
    case 2:
      (void)ParseHttpDate(text);
      break;
    case 3:
      if (IsIpLiteral(text) && text.find('\0') != std::string::npos) __builtin_trap();
      break;
    default: {
      // 0 is the Date header of the overseas endpoint, 1 to 3 the bodies.
      const int kind = (pick / 6) % 4;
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
  }
  return 0;
}
