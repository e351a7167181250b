// TovManageAdInterface: the mini platform's factory of ad objects. TovControl
// asks it for the object of a kind; none means the platform has no such ad.
#pragma once

#include <string>

#include "sdk/channel/mini/tov_ad_type.h"

namespace PelSDK {

class TovAdInterface;

class TovManageAdInterface {
 public:
  virtual ~TovManageAdInterface() = default;
  // The ad object of that kind, owned by the factory, or null.
  virtual TovAdInterface* TovAd(TovAdType type) = 0;
  // The text form in log lines: the class's full name.
  std::string ToString() const;
};

}  // namespace PelSDK
