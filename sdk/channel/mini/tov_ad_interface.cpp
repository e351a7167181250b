/*
 * Rotates through the ad units of one ad type until one is loaded. Init copies the unit lists,
 * loads at once and starts a repeating timer; the On... methods update the state that decides
 * whether the next loadAD does anything.
 */
#include "sdk/channel/mini/tov_ad_interface.h"

#include "engine/core/log.h"
#include "sdk/channel/mini/mini_http_request.h"
#include "sdk/channel/mini/tov_control.h"

namespace PelSDK {

// The timer's function holds this pointer, so it must not outlive the object.
TovAdInterface::~TovAdInterface() { MiniHttpRequest::Cancel(this); }

void TovAdInterface::Init(TovAdType type) {
  adtype = type;
  engine::Log::Info(TAG + "Init--------->" + std::string(EnumName(type)));
  const TovControl& tov = TovControl::Instance();
  // These are copies, so a configuration parsed later takes effect only with another Init.
  bannerAdvertId = tov.bannerAdvertId;
  intersAdvertId = tov.intersAdvertId;
  incentiveVideoAdvertId = tov.incentiveVideoAdvertId;
  nativeBannerAdvertId = tov.nativeBannerAdvertId;
  nativeIntersAdvertId = tov.nativeIntersAdvertId;
  nativeBigPictureAdvertId = tov.nativeBigPictureAdvertId;
  floatIconAdvertId = tov.floatIconAdvertId;
  loadAD(type);
  MiniHttpRequest::Instance().Repeat(this, kLoadInterval, [this, type] { loadAD(type); });
}

void TovAdInterface::loadAD(TovAdType type) {
  // Ten failures in a row stop the loading, though the timer keeps ticking; a show or a close
  // resets the count.
  if (isload || failnum > 9) return;
  const std::vector<std::string>* list = nullptr;
  int offset = 0;
  switch (type) {
    case TovAdType::Banner: list = &bannerAdvertId; break;
    case TovAdType::Interst: list = &intersAdvertId; break;
    case TovAdType::Reward: list = &incentiveVideoAdvertId; break;
    // One unit apart from the rewarded video, so both do not wait on one unit.
    case TovAdType::HiddenVideo: list = &incentiveVideoAdvertId; offset = 1; break;
    case TovAdType::NativeBig: list = &nativeBigPictureAdvertId; break;
    case TovAdType::FloatIcon: list = &floatIconAdvertId; break;
    case TovAdType::NativeBanner: list = &nativeBannerAdvertId; break;
    case TovAdType::NativeInterst: list = &nativeIntersAdvertId; break;
    default: break;
  }
  const int32_t index = nextnum + offset;
  ++nextnum;
  if (list && !list->empty()) {
    // With three units and nextnum 2, Reward takes unit 2 and HiddenVideo takes (2+1)%3, unit 0.
    adid = (*list)[static_cast<size_t>(index) % list->size()];
    engine::Log::Info(TAG + "loadAD--------->" + std::string(EnumName(type)) + "==" + adid);
    load(adid);
  }
}

void TovAdInterface::OnLoad(bool loads, const std::string&) {
  isload = loads;
  failnum = loads ? 0 : failnum + 1;
}

void TovAdInterface::OnShow(bool show, const std::string&) {
  isShow = show;
  failnum = 0;
}

void TovAdInterface::OnClose() {
  failnum = 0;
  // Must be cleared before loadAD, which returns at once while isload is set.
  isload = false;
  isShow = false;
  loadAD(adtype);
}

void TovAdInterface::OnClick() {}

bool TovAdInterface::isLoad() { return isload; }

}  // namespace PelSDK
