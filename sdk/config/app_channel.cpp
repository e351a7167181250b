/*
 * Turns the values of four enums into text, with one EnumName overload for each enum, chosen by
 * the argument's type. Each overload is a single switch that returns the enumerator's name exactly
 * as it is spelled in the code. The views point at string literals, which live as long as the
 * program, so a caller may keep them without copying. No state is shared and no order of calls
 * matters. A value without a case leaves its switch and yields an empty view.
 */
#include "sdk/config/app_channel.h"

namespace Kestro {

// With no default label, compilers that check enum switches can warn when a new AppChannel has no
// case here. A default would silence that and let the new value pass as an empty name.
std::string_view EnumName(AppChannel v) {
  switch (v) {
    case AppChannel::Pel:
      return "Pel";
    case AppChannel::Google:
      return "Google";
    case AppChannel::IOSInland:
      return "IOSInland";
    case AppChannel::IOSOverseas:
      return "IOSOverseas";
    case AppChannel::ByteDanceMiniGame:
      return "ByteDanceMiniGame";
    case AppChannel::Test:
      return "Test";
    case AppChannel::WeChat:
      return "WeChat";
    case AppChannel::ByteDanceMiniGameIOS:
      return "ByteDanceMiniGameIOS";
    case AppChannel::OppoMini:
      return "OppoMini";
    case AppChannel::VivoMini:
      return "VivoMini";
    case AppChannel::RivGoogle:
      return "RivGoogle";
    case AppChannel::WeChat_ZUB:
      return "WeChat_ZUB";
    case AppChannel::Vivo_ZUB:
      return "Vivo_ZUB";
    case AppChannel::Oppo_ZUB:
      return "Oppo_ZUB";
    case AppChannel::WeChat_ZSDK:
      return "WeChat_ZSDK";
    case AppChannel::Vivo_ZSDK:
      return "Vivo_ZSDK";
    case AppChannel::Oppo_ZSDK:
      return "Oppo_ZSDK";
    case AppChannel::Douyin_ZSDK_Android:
      return "Douyin_ZSDK_Android";
    case AppChannel::Douyin_ZSDK_IOS:
      return "Douyin_ZSDK_IOS";
    case AppChannel::IOS_Wolu_China:
      return "IOS_Wolu_China";
    case AppChannel::IOS_Wolu_Sea:
      return "IOS_Wolu_Sea";
    case AppChannel::Android_Light:
      return "Android_Light";
    case AppChannel::Kuaishou_ZSDK_Android:
      return "Kuaishou_ZSDK_Android";
    case AppChannel::Huawei_ZSDK:
      return "Huawei_ZSDK";
    case AppChannel::Bilibili_ZSDK:
      return "Bilibili_ZSDK";
    case AppChannel::Kuaishou_ZSDK:
      return "Kuaishou_ZSDK";
  }
  // Reached by a value that matches no case, such as an unlisted integer cast to AppChannel.
  // Without this return the function would run off its end, which is undefined behaviour for a
  // non-void function.
  return "";
}

std::string_view EnumName(BuildType v) {
  switch (v) {
    case BuildType::Base:
      return "Base";
    case BuildType::Alpha:
      return "Alpha";
    case BuildType::Beta:
      return "Beta";
    case BuildType::RC:
      return "RC";
    case BuildType::Release:
      return "Release";
  }
  // An empty result means no matching case; it differs from Base, whose text is "Base".
  return "";
}

std::string_view EnumName(ChannelName v) {
  switch (v) {
    // Unknown is a real enumerator with a text of its own, so a test for an empty result does not
    // catch it.
    case ChannelName::Unknown:
      return "Unknown";
    case ChannelName::Pelune:
      return "Pelune";
    case ChannelName::UC:
      return "UC";
    // An identifier cannot begin with a digit, hence the underscore, and the text keeps it: this
    // gives "_360", not "360".
    case ChannelName::_360:
      return "_360";
    case ChannelName::Baidu:
      return "Baidu";
    case ChannelName::XiaoMi:
      return "XiaoMi";
    case ChannelName::_4399:
      return "_4399";
    case ChannelName::Oppo:
      return "Oppo";
    case ChannelName::Vivo:
      return "Vivo";
    case ChannelName::Huawei:
      return "Huawei";
    case ChannelName::Meizu:
      return "Meizu";
    case ChannelName::YingYongBao:
      return "YingYongBao";
    case ChannelName::XiaoQi:
      return "XiaoQi";
    case ChannelName::Nubia:
      return "Nubia";
    case ChannelName::UCSingle:
      return "UCSingle";
    case ChannelName::KuaiShou:
      return "KuaiShou";
    // Spelled with a capital W, as HuaWeiYingYong is, while the plain entry is "Huawei". A
    // case-sensitive search for one spelling misses the other.
    case ChannelName::HuaWei_Sea:
      return "HuaWei_Sea";
    case ChannelName::YiJiaEPSDK:
      return "YiJiaEPSDK";
    case ChannelName::_233LeYuan:
      return "_233LeYuan";
    case ChannelName::GuangGaoQuDao:
      return "GuangGaoQuDao";
    case ChannelName::TapTap:
      return "TapTap";
    case ChannelName::BanHaoZhuanYong:
      return "BanHaoZhuanYong";
    case ChannelName::DouYinFaXingRen_AD:
      return "DouYinFaXingRen_AD";
    case ChannelName::HaoYouKuaiBao_AD:
      return "HaoYouKuaiBao_AD";
    case ChannelName::KuaiShou_AD:
      return "KuaiShou_AD";
    case ChannelName::JvLiang_AD:
      return "JvLiang_AD";
    case ChannelName::Sigmob_AD:
      return "Sigmob_AD";
    case ChannelName::Mintegral_AD:
      return "Mintegral_AD";
    case ChannelName::MoMoYu_AD:
      return "MoMoYu_AD";
    case ChannelName::KuKuPao_AD:
      return "KuKuPao_AD";
    case ChannelName::_233_AD:
      return "_233_AD";
    case ChannelName::KuaiShou_EPSDK:
      return "KuaiShou_EPSDK";
    case ChannelName::JinRiTouTiao_EPSDK:
      return "JinRiTouTiao_EPSDK";
    case ChannelName::Sigmob_EPSDK:
      return "Sigmob_EPSDK";
    case ChannelName::Mintegral_EPSDK:
      return "Mintegral_EPSDK";
    case ChannelName::Tencent_EPSDK:
      return "Tencent_EPSDK";
    case ChannelName::_7723_EPSDK:
      return "_7723_EPSDK";
    case ChannelName::_7723_AD:
      return "_7723_AD";
    // "_4399_AD" begins with the text of _4399, so comparing by prefix would mix up the two
    // entries; compare whole names.
    case ChannelName::_4399_AD:
      return "_4399_AD";
    case ChannelName::TapTap_EPSDK:
      return "TapTap_EPSDK";
    case ChannelName::MoMoYu_EPSDK:
      return "MoMoYu_EPSDK";
    case ChannelName::HaoYouKuaiBao_EPSDK:
      return "HaoYouKuaiBao_EPSDK";
    case ChannelName::YingYongHui_EPSDK:
      return "YingYongHui_EPSDK";
    case ChannelName::KuKuPao_EPSDK:
      return "KuKuPao_EPSDK";
    case ChannelName::DouYinFaXingRen_EPSDK:
      return "DouYinFaXingRen_EPSDK";
    case ChannelName::_233_EPSDK:
      return "_233_EPSDK";
    case ChannelName::HuaWeiYingYong:
      return "HuaWeiYingYong";
    case ChannelName::TapTap_AD:
      return "TapTap_AD";
    case ChannelName::DouYinZhiBo_Unite:
      return "DouYinZhiBo_Unite";
    case ChannelName::BaiZeHuDong:
      return "BaiZeHuDong";
    case ChannelName::MiGu_EPSDK:
      return "MiGu_EPSDK";
    case ChannelName::Ohayoo_AD:
      return "Ohayoo_AD";
    case ChannelName::Honor_Sea:
      return "Honor_Sea";
    case ChannelName::BiliBili:
      return "BiliBili";
    case ChannelName::MoMoYu_Unite:
      return "MoMoYu_Unite";
    case ChannelName::WuFanYouXiTing:
      return "WuFanYouXiTing";
  }
  return "";
}

// Pel, Google and WeChat are also names in AppChannel, so the text alone does not tell which enum
// it came from.
std::string_view EnumName(SdkType v) {
  switch (v) {
    // "None" is returned as a word; an empty view still means no case.
    case SdkType::None:
      return "None";
    case SdkType::Pel:
      return "Pel";
    case SdkType::Google:
      return "Google";
    case SdkType::IOS:
      return "IOS";
    case SdkType::ByteDance:
      return "ByteDance";
    case SdkType::WeChat:
      return "WeChat";
    case SdkType::ByteDanceIOS:
      return "ByteDanceIOS";
  }
  return "";
}

}  // namespace Kestro
