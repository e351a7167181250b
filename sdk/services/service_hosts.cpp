/*
 * Reads the root addresses of the network services from the app configuration asset. Four getters
 * go through Host, while TimeProbeSites reads its list itself. The asset is asked for again on
 * each call and nothing is kept here, so callers should not expect two calls to agree if the
 * configuration changes in between. A missing asset, a value of the wrong type or an empty value
 * ends in the built-in default.
 */
#include "sdk/services/service_hosts.h"

#include <optional>

#include "engine/platform/resources.h"
#include "sdk/config/app_config.h"
#include "sdk/config/ktr_setting.h"

namespace Kestro {

namespace {
std::optional<nlohmann::json> Config() {
  return engine::Resources::LoadJson(AppConfigAsset::RESOURCE_NAME);
}

// A configured root without its trailing "/", so paths join cleanly.
std::string Host(const char* key, const std::string& absent) {
  // The default passes through the stripping below as well, and repeated slashes all go: "root//"
  // becomes "root".
  std::string host = absent;
  if (auto c = Config(); c && c->is_object()) {
    auto it = c->find(key);
    if (it != c->end() && it->is_string() && !it->get<std::string>().empty())
      host = it->get<std::string>();
  }
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}
}  // namespace

std::string ServiceHosts::MiniGameServer() {
  return Host("KESTRO_MINI_GAME_SERVER_HOST", "https://minigame.kestro.invalid");
}
std::string ServiceHosts::AppServer() {
  return Host("KESTRO_APP_SERVER_HOST", "https://app.kestro.invalid");
}
std::string ServiceHosts::PlatformApi() {
  return Host("KESTRO_PLATFORM_API_HOST", KTRSetting::ReleaseAddress().ServiceBaseAddress);
}
std::string ServiceHosts::IpArea() {
  return Host("KESTRO_IP_AREA_HOST", "https://iparea.kestro.invalid");
}

std::vector<std::string> ServiceHosts::TimeProbeSites() {
  std::vector<std::string> sites;
  if (auto c = Config(); c && c->is_object()) {
    auto it = c->find("KESTRO_TIME_PROBE_SITES");
    // Entries that are not strings are skipped. The others are kept as written, trailing slash
    // included.
    if (it != c->end() && it->is_array())
      for (const auto& s : *it)
        if (s.is_string()) sites.push_back(s.get<std::string>());
  }
  if (sites.empty())
    sites = {"https://probe-a.kestro.invalid/", "https://probe-b.kestro.invalid/",
             "https://probe-c.kestro.invalid/", "https://probe-d.kestro.invalid/"};
  return sites;
}

}  // namespace Kestro
