// The channel vocabulary of the configuration: distribution channels,
// build types, the channel publisher's sub-channels and the SDK kinds.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kestro {

// No member has the value 0, so a zero names no channel.
enum class AppChannel : int32_t {
  // The numbers are what the configuration stores: "CHANNEL": 7 reads back as WeChat, so
  // renumbering a member changes the meaning of existing configurations. A record without a
  // CHANNEL keeps Pel.
  Pel = 1,
  Google = 2,
  IOSInland = 3,
  IOSOverseas = 4,
  ByteDanceMiniGame = 5,
  Test = 6,
  WeChat = 7,
  ByteDanceMiniGameIOS = 8,
  OppoMini = 9,
  VivoMini = 10,
  RivGoogle = 11,
  // One platform name recurs as separate channels: WeChat is 7, WeChat_ZUB 12 and WeChat_ZSDK 15,
  // and KTRChannels reads a different field for each.
  WeChat_ZUB = 12,
  Vivo_ZUB = 13,
  Oppo_ZUB = 14,
  WeChat_ZSDK = 15,
  Vivo_ZSDK = 16,
  Oppo_ZSDK = 17,
  Douyin_ZSDK_Android = 18,
  Douyin_ZSDK_IOS = 19,
  IOS_Wolu_China = 20,
  IOS_Wolu_Sea = 21,
  Android_Light = 22,
  Kuaishou_ZSDK_Android = 23,
  Huawei_ZSDK = 24,
  Bilibili_ZSDK = 25,
  Kuaishou_ZSDK = 26,
};
std::string_view EnumName(AppChannel v);

enum class BuildType : int32_t { Base = 0, Alpha = 1, Beta = 2, RC = 3, Release = 4 };
std::string_view EnumName(BuildType v);

// The sub-channel through which the channel publisher distributed the app.
enum class ChannelName : int32_t {
  // The one negative value; the named sub-channels start at 1000.
  Unknown = -1,
  Pelune = 1000,
  UC = 1001,
  // The underscore is needed because an identifier cannot begin with a digit.
  _360 = 1003,
  Baidu = 1004,
  XiaoMi = 1005,
  _4399 = 1006,
  Oppo = 1007,
  Vivo = 1008,
  Huawei = 1012,
  Meizu = 1019,
  YingYongBao = 1041,
  XiaoQi = 1055,
  Nubia = 1131,
  UCSingle = 1137,
  KuaiShou = 1158,
  // The only sub-channel that makes a Pel or Android_Light build count as overseas in
  // CommonTool::IsSeaApp.
  HuaWei_Sea = 1182,
  YiJiaEPSDK = 1199,
  _233LeYuan = 1208,
  GuangGaoQuDao = 1238,
  TapTap = 1239,
  BanHaoZhuanYong = 2000,
  DouYinFaXingRen_AD = 2003,
  HaoYouKuaiBao_AD = 2004,
  KuaiShou_AD = 2005,
  JvLiang_AD = 2006,
  Sigmob_AD = 2007,
  Mintegral_AD = 2008,
  MoMoYu_AD = 2009,
  KuKuPao_AD = 2010,
  _233_AD = 2011,
  KuaiShou_EPSDK = 2012,
  JinRiTouTiao_EPSDK = 2013,
  Sigmob_EPSDK = 2014,
  Mintegral_EPSDK = 2015,
  Tencent_EPSDK = 2016,
  _7723_EPSDK = 2017,
  _7723_AD = 2018,
  _4399_AD = 2019,
  TapTap_EPSDK = 2020,
  MoMoYu_EPSDK = 2021,
  HaoYouKuaiBao_EPSDK = 2022,
  YingYongHui_EPSDK = 2023,
  KuKuPao_EPSDK = 2024,
  DouYinFaXingRen_EPSDK = 2025,
  _233_EPSDK = 2026,
  HuaWeiYingYong = 2027,
  TapTap_AD = 2028,
  DouYinZhiBo_Unite = 2029,
  BaiZeHuDong = 2030,
  MiGu_EPSDK = 2034,
  Ohayoo_AD = 2035,
  Honor_Sea = 2037,
  BiliBili = 2038,
  MoMoYu_Unite = 2039,
  WuFanYouXiTing = 2046,
};
std::string_view EnumName(ChannelName v);

// Numbered apart from AppChannel, so a cast between the two picks the wrong member: WeChat is 5
// here and 7 there, where 5 is ByteDanceMiniGame.
enum class SdkType : int32_t {
  None = 0,
  Pel = 1,
  Google = 2,
  IOS = 3,
  ByteDance = 4,
  WeChat = 5,
  ByteDanceIOS = 6
};
std::string_view EnumName(SdkType v);

}  // namespace Kestro
