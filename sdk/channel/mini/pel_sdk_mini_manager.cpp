/*
 * Fetches the ad configuration over HTTP and feeds it to TovControl. The GET's callback hands the
 * reply to ReadAdConfigReply and then calls done, whatever the outcome. A good reply is saved to
 * Prefs and parsed; anything else falls back to the saved text.
 */
#include "sdk/channel/mini/pel_sdk_mini_manager.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/http.h"
#include "engine/platform/prefs.h"
#include "sdk/channel/mini/mini_sdk_config.h"
#include "sdk/channel/mini/tov_control.h"
#include "sdk/core/log_mask.h"
#include "sdk/core/zjson.h"

namespace PelSDK {

namespace {

// Query values are configuration, but a version text with '&' or spaces
// must still stay one value.
std::string QueryEscape(const std::string& s) {
  // Letters, digits and - _ . ~ pass unchanged; any other byte becomes % and two hex digits, so a
  // space (0x20) gives %20 and '&' (0x26) gives %26.
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would be invalid for isalnum and would index hex out of
  // range.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void ParseStored() {
  TovControl::Instance().analysisTovControlData(
      engine::Prefs::GetString(PelSDKMiniManager::AD_CONFIG_KEY));
}

}  // namespace

std::string PelSDKMiniManager::AdConfigUrl() {
  return ServerUrl + AD_CONFIG_PATH + "?channelId=" + engine::ToText(MiniSDKConfig::channelId) +
         "&gameVersion=" + QueryEscape(MiniSDKConfig::gameVersion);
}

void PelSDKMiniManager::ReadAdConfigReply(const engine::HttpResponse& r) {
  bool stored = false;
  // Any HTTP status except 0 gets this far; the decision rests on the status inside the body.
  if (r.status != 0 && !r.body.empty()) {
    try {
      const Kestro::ZNode reply = Kestro::ZJson::Parse(r.body);
      // Stays 0 when the body has no status, which counts as a failure.
      int status = 0;
      if (reply.is_object() && reply.contains("status")) {
        const Kestro::ZNode& s = reply["status"];
        // Accepts both "200" and 200, since dump() writes the number as the same text.
        const std::string text = s.is_string() ? s.get<std::string>() : s.dump();
        engine::ParseInt(text, status);
      }
      if (status == 200 && reply.contains("data")) {
        const std::string data = Kestro::ZJson::Dump(reply["data"]);
        engine::Prefs::SetString(AD_CONFIG_KEY, data);
        engine::Prefs::Flush();
        engine::Log::Info("PELSDK-Mini: downAdConfigure status:200");
        TovControl::Instance().analysisTovControlData(data);
        stored = true;
      } else {
        engine::Log::Warning("PELSDK-Mini: downAdConfigure status:" + engine::ToText(status) +
                             ", using the stored configuration");
      }
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("PELSDK-Mini: downAdConfigure reply unreadable: ") +
                           Kestro::MaskSecrets(e.what()) + ", using the stored configuration");
    }
  } else {
    engine::Log::Warning("PELSDK-Mini: downAdConfigure failed: " + Kestro::MaskSecrets(r.error) +
                         ", using the stored configuration");
  }
  if (!stored) ParseStored();
}

void PelSDKMiniManager::DownAdConfigure(std::function<void()> done) {
  const std::string url = AdConfigUrl();
  engine::Log::Info("PELSDK-Mini: downAdConfigure " + Kestro::MaskSecrets(url));
  engine::Http::Get(
      url,
      [done](const engine::HttpResponse& r) {
        ReadAdConfigReply(r);
        if (done) done();
      },
      TimeoutSeconds);
}

}  // namespace PelSDK
