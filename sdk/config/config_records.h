// Small records of the configuration layer.
#pragma once

#include <string>

#include "sdk/core/zrsp.h"

namespace Kestro {

// Filled by GetDeviceInfo.
struct DeviceInfo {
  std::string GAID;
};
KESTRO_JSON_RECORD(DeviceInfo, GAID)

struct InitSdkRsp : ZRsp<InitSdkRsp> {};

}  // namespace Kestro
