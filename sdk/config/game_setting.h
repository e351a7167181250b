// GameSetting: the scene-level choice of the bridge's interface and
// analytics back end (fields set in the scene).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/singleton.h"

namespace Kestro {

class GameSetting : public engine::SingletonComponent<GameSetting> {
 public:
  // NoAd is a value beside the platforms, not a flag on top of them: when it is chosen,
  // IsAndroid() and the other platform tests are all false.
  enum class ChannelType : int32_t { Android = 0, Ios = 1, WeiXin = 2, TiKTok = 3, NoAd = 4 };
  enum class AnalyticsType : int32_t { NoAnalytics = 0, GravityEngine = 1 };

  // Independent of AppConfig::CHANNEL(): nothing here derives one from the other. A scene that
  // sets nothing counts as Android without analytics.
  ChannelType appChannelType = ChannelType::Android;
  AnalyticsType analyticsType = AnalyticsType::NoAnalytics;

  bool IsAndroid() const { return appChannelType == ChannelType::Android; }
  bool IsIos() const { return appChannelType == ChannelType::Ios; }
  bool IsWeiXin() const { return appChannelType == ChannelType::WeiXin; }
  bool IsTiKTok() const { return appChannelType == ChannelType::TiKTok; }
  bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }
  bool isGravityEngine() const { return analyticsType == AnalyticsType::GravityEngine; }
};

// Declared at namespace scope, beside the overloads for the other enums, so one call form serves
// them all.
std::string_view EnumName(GameSetting::ChannelType v);
std::string_view EnumName(GameSetting::AnalyticsType v);

}  // namespace Kestro
