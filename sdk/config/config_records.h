// Small records of the configuration layer.
#pragma once

#include <string>

#include "sdk/facade/zrsp.h"

namespace Kestro {

// Filled by GetDeviceInfo.
struct DeviceInfo {
  std::string GAID;
};
KESTRO_JSON_RECORD(DeviceInfo, GAID)

struct InitSdkRsp : ZRsp<InitSdkRsp> {};

}  // namespace Kestro
