// The mini-game path's ad-configuration download: the reply body as the
// publisher's service sends it ({"status":200,"data":{...}}), read, stored
// under "AdConfigData" and parsed into the ad pacing; then the pacing's
// weighted pick and flags on what was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/http.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/prefs.h"
#include "sdk/channel/mini/pel_sdk_mini_manager.h"
#include "sdk/channel/mini/tov_control.h"
#include "sdk/core/zjson.h"

using namespace PelSDK;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    engine::Log::SetStderr(false);
    engine::MainThread::MarkCurrent();
    return true;
  }();
  (void)once;
  // Every input starts from an empty store and fresh pacing.
  engine::Prefs::Use(engine::PrefStore::OpenMemory());
  TovControl::ResetInstance();

  engine::HttpResponse reply;
  reply.status = 200;
  reply.body.assign(reinterpret_cast<const char*>(data), size);
  PelSDKMiniManager::ReadAdConfigReply(reply);

  // Whatever was stored reads again (it was written from a parsed tree).
  const std::string stored = engine::Prefs::GetString(PelSDKMiniManager::AD_CONFIG_KEY);
  if (!stored.empty()) {
    try {
      (void)Kestro::ZJson::Parse(stored);
    } catch (const Kestro::ZJsonError&) {
      __builtin_trap();
    }
  }
  TovControl& tov = TovControl::Instance();
  for (int i = 0; i < 4; ++i) {
    const std::string kind = tov.getInterstControl();
    if (kind != "inters" && kind != "nativeInters" && kind != "intersVideo" && kind != "incentiveVideo" &&
        kind != "splashAdvert")
      __builtin_trap();
  }
  (void)tov.getIntersFlag();
  (void)tov.getHiddenVideoFlag();
  return 0;
}
