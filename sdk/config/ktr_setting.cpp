/*
 * Builds each address set once, on first use, as a function-local static, so the returned
 * references stay valid and keep the same address.
 */
#include "sdk/config/ktr_setting.h"

namespace Kestro {

const KTRAddress& KTRSetting::DevelopmentAddress() {
  static const KTRAddress a{std::string(DEVELOPMENT_HOST) + "/ktr",
                            std::string(DEVELOPMENT_HOST) + "/ktr/ktr_user", TOOLS_API_HOST};
  return a;
}

const KTRAddress& KTRSetting::ReleaseAddress() {
  static const KTRAddress a{PLATFORM_API_HOST, std::string(PLATFORM_API_HOST) + "/ktr_user",
                            TOOLS_API_HOST};
  return a;
}

}  // namespace Kestro
