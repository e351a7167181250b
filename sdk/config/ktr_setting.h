// The publisher platform's service addresses. Hosts are build
// configuration; only the paths are fixed.
#pragma once

#include <cstdint>
#include <string>

namespace Kestro {

struct KTRAddress {
  std::string ServiceBaseAddress;
  std::string UserApiBaseAddress;
  std::string ToolsApiBaseAddress = "";
};

class KTRSetting {
 public:
  static const KTRAddress& DevelopmentAddress();
  static const KTRAddress& ReleaseAddress();
  static inline bool Development = false;
  static const KTRAddress& Address() {
    return Development ? DevelopmentAddress() : ReleaseAddress();
  }

  // The user API client's development login: route and channel number.
  static constexpr const char* DEVELOPMENT_LOGIN_ROUTE = "/login/platform_login";
  static constexpr int32_t DEVELOPMENT_CHANNEL_NUMBER = 20;

  // Host roots; the platform API and tools hosts are HTTPS.
  static constexpr const char* DEVELOPMENT_HOST = "http://127.0.0.1:8090";
  static constexpr const char* PLATFORM_API_HOST = "https://api.kestro.invalid";
  static constexpr const char* TOOLS_API_HOST = "https://tools.kestro.invalid";
};

}  // namespace Kestro
