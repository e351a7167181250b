// The publisher's hosts behind the SDK's network services. They are build
// configuration: members of the resource "KestroKit_AppConfig" (read afresh
// on every use, as the rest of that asset is), with placeholder hosts
// shipped. Only the paths are fixed in code.
//
//   "KESTRO_MINI_GAME_SERVER_HOST": mini-game server (server info, channel archive)
//   "KESTRO_APP_SERVER_HOST":       app server (server info)
//   "KESTRO_PLATFORM_API_HOST":     platform API host (old server info, platform archive);
//                                   absent: the host of KTRSetting's release address
//   "KESTRO_IP_AREA_HOST":          IP-to-area lookup service
//   "KESTRO_TIME_PROBE_SITES":      the overseas build's four "Date" header sites, in order
#pragma once

#include <string>
#include <vector>

namespace Kestro {

class ServiceHosts {
 public:
  static std::string MiniGameServer();
  static std::string AppServer();
  static std::string PlatformApi();
  static std::string IpArea();
  static std::vector<std::string> TimeProbeSites();
};

}  // namespace Kestro
