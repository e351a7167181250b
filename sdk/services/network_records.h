// Records read from the network information replies. JSON member names are
// the field names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/core/zjson.h"

namespace Kestro {

struct ServerInfo {
  std::string clientIp;
  int64_t serverTimeMillis = 0;
  int64_t serverTimeSeconds = 0;  // since 1970-01-01 00:00 UTC
};
KESTRO_JSON_RECORD(ServerInfo, clientIp, serverTimeMillis, serverTimeSeconds)

// `data` is empty when the reply carried none (or null).
struct MiniServerInfoResult {
  bool succeed = false;
  int32_t code = 0;
  std::string codeMsg;
  std::optional<ServerInfo> data;
};
void to_json(ZNode& j, const MiniServerInfoResult& r);
void from_json(const ZNode& j, MiniServerInfoResult& r);

struct AppServerInfoResult {
  int32_t code = 0;
  std::string msg;
  std::string detail;
  std::optional<ServerInfo> data;
};
void to_json(ZNode& j, const AppServerInfoResult& r);
void from_json(const ZNode& j, AppServerInfoResult& r);

// Also the reply of the IP-to-area lookup service. `net` may be missing.
struct AreaData {
  std::string country;
  std::string short_name;
  std::string province;
  std::string city;
  std::string area;
  std::string isp;
  std::optional<std::string> net;
  std::string ip;
  int64_t code = 0;
  std::string desc;
};
void to_json(ZNode& j, const AreaData& a);
void from_json(const ZNode& j, AreaData& a);

}  // namespace Kestro
