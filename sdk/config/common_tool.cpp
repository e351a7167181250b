#include "sdk/config/common_tool.h"

#include "sdk/config/app_config.h"
#include "sdk/core/sdk_log.h"
#include "sdk/core/sdk_text.h"

namespace Kestro {

bool CommonTool::IsSeaApp() {
  bool sea = false;
  switch (AppConfig::CHANNEL()) {
    case AppChannel::Pel:
    case AppChannel::Android_Light:
      // Only the publisher's overseas Huawei sub-channel counts; its
      // overseas Honor sub-channel does not.
      sea = BoundChannelName && BoundChannelName() == ChannelName::HuaWei_Sea;
      break;
    case AppChannel::Google:
    case AppChannel::IOSOverseas:
    case AppChannel::RivGoogle:
    case AppChannel::IOS_Wolu_Sea:
      sea = true;
      break;
    default:
      sea = false;
      break;
  }
  SdkLog::Write(Format("[CommonTool] IsSeaApp flag = {0}", {ValueText(sea)}));
  return sea;
}

}  // namespace Kestro
