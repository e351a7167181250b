// The fixed binding table: which implementation class serves a channel,
// whether it serves the cloud archive itself, and the channel's code in
// the version code.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sdk/config/app_channel.h"

namespace Kestro {

struct SDKBindingItem {
  std::string ClassFullName;
  bool IsSupportCloudArchive = false;
  std::string Abbreviation;
  SDKBindingItem(std::string classFullName, bool isSupportCloudArchive, std::string abbreviation)
      : ClassFullName(std::move(classFullName)),
        IsSupportCloudArchive(isSupportCloudArchive),
        Abbreviation(std::move(abbreviation)) {}
};

// The rows in the order they are added.
const std::vector<std::pair<AppChannel, SDKBindingItem>>& SdkBindingRows();
// Channel -> row.
const std::map<AppChannel, SDKBindingItem>& SdkBindings();
// The row of a channel, or null.
const SDKBindingItem* FindSdkBinding(AppChannel channel);

}  // namespace Kestro
