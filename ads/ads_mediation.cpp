#include "ads/ads_mediation.h"

namespace {
std::shared_ptr<AdsMediation>& Installed() {
  static std::shared_ptr<AdsMediation> m;
  return m;
}
}  // namespace

void AdsMediation::Install(std::shared_ptr<AdsMediation> mediation) {
  Installed() = std::move(mediation);
}

AdsMediation& AdsMediation::Get() {
  static DesktopAdsMediation desktop;
  return Installed() ? *Installed() : desktop;
}
