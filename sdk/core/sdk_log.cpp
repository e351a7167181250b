#include "sdk/core/sdk_log.h"

#include "engine/core/log.h"
#include "sdk/core/log_mask.h"

namespace Kestro {

void SdkLog::Write(const std::string& text) {
  // Credentials in request and reply texts never reach the log in the clear.
  if (enabled) engine::Log::Info("[KESTRO_CORE] " + MaskSecrets(text));
}

}  // namespace Kestro
