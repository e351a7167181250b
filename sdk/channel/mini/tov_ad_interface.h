// TovAdInterface: the base of the mini platform's ad objects (one per kind).
// It loads the configured ad units in rotation, keeps the load and show
// state, and reports every ad event into the bridge's result callbacks and
// to analytics. A platform class overrides load() and hide() and calls the
// On* events as its ad answers:
//
//   class MyBanner : public PelSDK::TovAdInterface {
//     void load(const std::string& id) override { ... on ready: OnLoad(true, ""); }
//     void show(const std::string& msg) override { ... OnShow(true, ""); AdCallback(adid, 504, 2); }
//     void hide() override { ... }
//   };
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/channel/mini/tov_ad_type.h"

namespace PelSDK {

class TovAdInterface {
 public:
  // Seconds between the background load attempts.
  static constexpr float kLoadInterval = 5.0f;

  std::string TAG = "PELSDK-Mini-AD:";
  std::vector<std::string> bannerAdvertId;
  std::vector<std::string> intersAdvertId;
  std::vector<std::string> incentiveVideoAdvertId;
  std::vector<std::string> nativeBannerAdvertId;
  std::vector<std::string> nativeIntersAdvertId;
  std::vector<std::string> nativeBigPictureAdvertId;
  std::vector<std::string> floatIconAdvertId;
  bool isload = false;
  bool isShow = false;
  std::string adid;
  int32_t nextnum = 0;  // rotation counter
  int32_t failnum = 0;  // consecutive load failures
  TovAdType adtype = TovAdType::Splash;

  virtual ~TovAdInterface();

  virtual void OnLoad(bool loads, const std::string& msg);
  virtual void OnShow(bool show, const std::string& msg);
  virtual void OnClose();
  virtual void OnClick();
  virtual bool isLoad();
  virtual void load(const std::string& adid) = 0;
  virtual void show() {}
  virtual void show(const std::string& /*msg*/) {}
  virtual void show(float /*posx*/, float /*posy*/) {}
  virtual void hide() = 0;

  // Takes the id lists from TovControl, loads, and keeps loading every
  // kLoadInterval game seconds. Running it again (a new configuration)
  // replaces this object's timer rather than adding one.
  void Init(TovAdType type);
  void loadAD(TovAdType type);
  // One ad event: raised on the bridge interface's result callback of
  // adType and passed to analytics. A banner close counts towards the
  // banner close limit.
  void AdCallback(const std::string& id, int32_t adStatus, int32_t adType);
  void RewardCallBack(const std::string& code);
};

}  // namespace PelSDK
