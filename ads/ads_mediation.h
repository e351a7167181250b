// The rewarded-video mediation service the ad manager asks for rewarded
// videos. The build installs one; the desktop stand-in has no videos, so
// a rewarded-video request does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

class AdsMediation {
 public:
  virtual ~AdsMediation() = default;
  // zoneId empty: the default zone.
  virtual bool IsRewardedVideoAvailable(const std::string& zoneId = "") = 0;
  // onComplete receives whether the video was watched to the end.
  virtual void ShowRewardedVideo(const std::string& zoneId,
                                 std::function<void(bool)> onComplete) = 0;

  static void Install(std::shared_ptr<AdsMediation> mediation);
  // The installed service, or the desktop stand-in.
  static AdsMediation& Get();
};

// Reports no video available and shows nothing.
class DesktopAdsMediation : public AdsMediation {
 public:
  bool IsRewardedVideoAvailable(const std::string&) override { return false; }
  void ShowRewardedVideo(const std::string&, std::function<void(bool)>) override {}
};

// Rewarded videos through the bound SDK channel: available when the
// channel has one, completed when the channel reports the reward.
class ChannelAdsMediation : public AdsMediation {
 public:
  bool IsRewardedVideoAvailable(const std::string& zoneId = "") override;
  void ShowRewardedVideo(const std::string& zoneId, std::function<void(bool)> onComplete) override;
};
