/*
 * Turns the channel and analytics choices of GameSetting into text that matches the member names
 * letter for letter.
 */
#include "sdk/config/game_setting.h"

namespace Kestro {

std::string_view EnumName(GameSetting::ChannelType v) {
  switch (v) {
    case GameSetting::ChannelType::Android:
      return "Android";
    case GameSetting::ChannelType::Ios:
      return "Ios";
    case GameSetting::ChannelType::WeiXin:
      return "WeiXin";
    case GameSetting::ChannelType::TiKTok:
      return "TiKTok";
    case GameSetting::ChannelType::NoAd:
      return "NoAd";
  }
  // Reached only for a number that names no member, such as a cast of 9.
  return "";
}

std::string_view EnumName(GameSetting::AnalyticsType v) {
  switch (v) {
    case GameSetting::AnalyticsType::NoAnalytics:
      return "NoAnalytics";
    case GameSetting::AnalyticsType::GravityEngine:
      return "GravityEngine";
  }
  return "";
}

}  // namespace Kestro
