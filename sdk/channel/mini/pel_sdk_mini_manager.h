// PelSDKMiniManager: the mini-game path's exchanges with the publisher's
// services, as far as they feed the ad pacing: the ad-configuration
// download. The mini platform runs it after its own login.
//
//   PelSDKMiniManager::ServerUrl = "https://...";    // the publisher's host
//   PelSDKMiniManager::DownAdConfigure();            // answers on a later frame
//
// Status 200 stores the reply's "data" under "AdConfigData" and parses it;
// any other answer, or no answer, parses the text stored by the last
// success, so the last good configuration keeps working offline.
#pragma once

#include <functional>
#include <string>

namespace engine {
struct HttpResponse;
}

namespace PelSDK {

class PelSDKMiniManager {
 public:
  static constexpr const char* AD_CONFIG_PATH =
      "/api/pelune-pelsdk-advert/mobile/advert/downAdConfigure";
  static constexpr const char* AD_CONFIG_KEY = "AdConfigData";
  // The publisher's host (scheme and authority, no trailing slash); build
  // configuration.
  static inline std::string ServerUrl = "https://sdk.pelune.invalid";
  static inline double TimeoutSeconds = 15;

  // The request's URL for the current MiniSDKConfig.
  static std::string AdConfigUrl();
  // Starts the download; done (optional) runs after the parse.
  static void DownAdConfigure(std::function<void()> done = {});
  // What the download does with its reply (the fuzzers call it directly).
  static void ReadAdConfigReply(const engine::HttpResponse& r);
};

}  // namespace PelSDK
