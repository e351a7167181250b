/*
 * Holds the fixed list of channel rows and two ways to read it by channel. The list is the single
 * source: the map is built from it on first use, and FindSdkBinding searches that map, so a row
 * for a new channel reaches both. The two tables are function-local statics, built once and not
 * changed afterwards.
 */
#include "sdk/facade/sdk_bindings.h"

namespace Kestro {

const std::vector<std::pair<AppChannel, SDKBindingItem>>& SdkBindingRows() {
  using C = AppChannel;
  // Class names can repeat: Kestro.ByteDanceSdk serves the rows with codes d and di, so only the
  // channel and its code tell such rows apart.
  static const std::vector<std::pair<AppChannel, SDKBindingItem>> rows{
      {C::WeChat, {"Kestro.WXSdk", true, "w"}},
      {C::WeChat_ZUB, {"Kestro.WXZUBSdk", false, "w2"}},
      {C::WeChat_ZSDK, {"Kestro.WXZSDK", true, "w3"}},
      {C::VivoMini, {"Kestro.VivoMiniSdk", true, "v"}},
      {C::Vivo_ZUB, {"Kestro.VivoZubSdk", false, "v2"}},
      {C::Vivo_ZSDK, {"Kestro.VivoZSDK", true, "v3"}},
      {C::OppoMini, {"Kestro.OppoMiniSdk", true, "o"}},
      {C::Oppo_ZUB, {"Kestro.OppoZubSdk", false, "o2"}},
      {C::Oppo_ZSDK, {"Kestro.OppoZSDK", true, "o3"}},
      {C::Google, {"Kestro.ZenGoogleSdk", false, "g"}},
      {C::RivGoogle, {"Kestro.RivGoogleSdk", false, "g2"}},
      {C::Pel, {"Kestro.PelSdk", false, "a"}},
      {C::Android_Light, {"Kestro.LightSdk", false, "a2"}},
      {C::ByteDanceMiniGame, {"Kestro.ByteDanceSdk", true, "d"}},
      {C::ByteDanceMiniGameIOS, {"Kestro.ByteDanceSdk", true, "di"}},
      {C::Douyin_ZSDK_Android, {"Kestro.DouyinZSDK", true, "d2"}},
      {C::Douyin_ZSDK_IOS, {"Kestro.DouyinZSDK", true, "di2"}},
      {C::IOSInland, {"Kestro.IOSSdkInstance", false, "ii"}},
      {C::IOSOverseas, {"Kestro.IOSSdkInstance", false, "io"}},
      {C::IOS_Wolu_China, {"Kestro.IOSWoluSdk", false, "iwc"}},
      {C::IOS_Wolu_Sea, {"Kestro.IOSWoluSdk", false, "iws"}},
      {C::Kuaishou_ZSDK_Android, {"Kestro.KuaishouZSDK", true, "k"}},
      {C::Kuaishou_ZSDK, {"Kestro.KuaishouWebZSDK", true, "k2"}},
      {C::Huawei_ZSDK, {"Kestro.HuaweiZSDK", true, "h"}},
      {C::Bilibili_ZSDK, {"Kestro.BilibiliZSDK", true, "b"}},
      {C::Test, {"Kestro.KestroTestSdk", false, "t"}},
  };
  return rows;
}

const std::map<AppChannel, SDKBindingItem>& SdkBindings() {
  // A map keeps the first row given for a key, so a later row for the same channel would be
  // ignored here while still appearing in the list.
  static const std::map<AppChannel, SDKBindingItem> map(SdkBindingRows().begin(),
                                                        SdkBindingRows().end());
  return map;
}

const SDKBindingItem* FindSdkBinding(AppChannel channel) {
  auto it = SdkBindings().find(channel);
  // The pointer leads into the static map, so the caller must not delete it.
  return it == SdkBindings().end() ? nullptr : &it->second;
}

}  // namespace Kestro
