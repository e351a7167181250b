// TovControl: the mini-game path's ad pacing. It turns the publisher's
// ad-control record (AdvertParams, as JSON text) into switches, ratios and
// counters, sets up the ad objects of the enabled kinds, and decides when an
// interstitial, a hidden video or a banner may show.
//
//   auto& tov = PelSDK::TovControl::Instance();
//   tov.setTovManageAdInterface(factory);       // the mini platform's ad objects
//   tov.analysisTovControlData(configText);     // switches on what the record enables
//   if (tov.getIntersFlag()) tov.showInterst(); // paced by start number, interval, time
//
// Counters and times only grow during a run and are never stored. Every
// operation writes TAG + its name + "--------->" + its switch or answer to
// the engine log. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/channel/mini/tov_ad_type.h"
#include "sdk/channel/mini/tov_manage_ad_interface.h"
#include "sdk/config/advert_params.h"

namespace PelSDK {

class TovAdInterface;

class TovControl {
 public:
  static TovControl& Instance();
  // A fresh instance with the starting values (tests, new runs in one process).
  static void ResetInstance();

  std::string TAG = "PELSDK-Mini-Tov:";
  std::shared_ptr<TovManageAdInterface> tovManageAd;
  Kestro::AdvertParams advertParams;

  bool isAdSwitch = false;
  bool splashSwitch = false;
  bool nativeSplashSwitch = false;
  bool bannerSwitch = false;
  bool nativeBannerSwitch = false;
  bool intersSwitch = false;
  bool intersVideoSwitch = false;
  bool nativeIntersSwitch = false;
  bool nativeBigSwitch = false;
  bool interstEnableSwitch = false;
  bool delayedSwitch = false;
  bool videoSwitch = false;
  bool videoEnableSwitch = false;
  bool floatSwitch = false;
  bool nativeLucencySwitch = false;
  bool customSwitch = false;

  int32_t refreshRate = 30;
  int32_t loadIntervalTime = 0;
  std::string priority;
  int32_t bannermaxCloseNum = 0;

  int32_t interstStartNum = 0;
  int32_t interstIntervalNum = 0;
  int32_t interstIntervalTime = 0;  // seconds
  int32_t intersRatio = 0;
  int32_t nativeIntersRatio = 0;
  int32_t intersVideoRatio = 0;
  int32_t incentiveVideoRatio = 0;
  int32_t splashAdvertRatio = 0;

  int32_t ejectionTime = 0;  // milliseconds
  int32_t ejectionEndTime = 0;
  int32_t ejectionInterval = 0;

  int32_t videoStartNum = 0;
  int32_t videolimitNum = 0;
  int32_t videoIntervalTime = 0;  // seconds

  std::vector<std::string> bannerAdvertId;
  std::vector<std::string> intersAdvertId;
  std::vector<std::string> incentiveVideoAdvertId;
  std::vector<std::string> nativeBannerAdvertId;
  std::vector<std::string> nativeIntersAdvertId;
  std::vector<std::string> nativeBigPictureAdvertId;
  std::vector<std::string> floatIconAdvertId;

  int32_t bannerCloseNum = 0;
  int32_t InStartNum = 0;
  float delayedtime = 0;  // seconds
  int64_t Inlasttime = 0;  // milliseconds since 1970
  std::string interstFalg = "inters";
  int32_t VdStartNum = 0;
  int32_t VdCount = 0;
  int64_t Vdlasttime = 0;

  void setTovManageAdInterface(std::shared_ptr<TovManageAdInterface> factory);
  void analysisTovControlData(const std::string& jsonstr);
  void Init();

  void showSplash() {}
  void showBnner(const std::string& msg);
  void hideBnner();
  bool getIntersFlag();
  void showInterst();
  bool getNativeIntersFlag();
  void showNativeInters();
  bool getIntersVideoFlag();
  void showIntersVideo();
  bool getVideoFlag();
  void showReward();
  bool getHiddenVideoFlag();
  void showHiddenVideo();
  bool getBigNativeFlag();
  void showBigNative();
  void hideBigNative();
  void checkBigNative() {}
  bool getFloatIconFlag();
  void showFloatIcon(float posx, float posy);
  void hideFloatIcon();
  bool getNativeLucencyFlag();
  void showNativeLucency(float posx, float posy);
  void hideNativeLucency();

  // The interstitial kind for the next show (weighted by the ratios).
  std::string getInterstControl();
  // The weighted walk on its own: the first entry whose weight reaches r,
  // after subtracting the weights of those before it; "inters" when none.
  static std::string PickByWeight(const std::vector<std::pair<std::string, int32_t>>& entries,
                                  int64_t r);
  // Splits an id text at ";" and shuffles it on the seeded random source.
  static std::vector<std::string> SplitAndShuffle(const std::string& ids);

 private:
  TovAdInterface* Ad(TovAdType type) const;
  bool Loaded(TovAdType type) const;
  void Log(const std::string& text) const;
  void ShowInterstKind(const std::string& kind);
};

}  // namespace PelSDK
