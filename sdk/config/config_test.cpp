#include <gtest/gtest.h>

#include "sdk/config/advert_params.h"
#include "sdk/config/app_config.h"
#include "sdk/config/common_tool.h"
#include "sdk/config/ktr_channels.h"
#include "sdk/config/ktr_setting.h"
#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::RecordingSdk;
using Kestro::testing::SdkTestWorld;

// These defaults are what a stored configuration falls back to key by key, so changing one changes
// builds whose JSON omits that key.
TEST(AppConfigAsset, NewRecordDefaults) {
  AppConfigAsset a;
  EXPECT_EQ(a.CHANNEL, AppChannel::Pel);
  EXPECT_EQ(a.VERSION, "1.0.0");
  EXPECT_EQ(a.BUILD_TYPE, BuildType::Release);
  EXPECT_EQ(a.BUILD_DATE_TIME, "230830");
  for (int id :
       {a.BYTE_DANCE_ANDROID_CHANNEL_ID, a.DOUYIN_ZSDK_CHANNEL_ID, a.KUAISHOU_ZSDK_CHANNEL_ID,
        a.HUAWEI_ZSDK_CHANNEL_ID, a.OPPO_ZSDK_CHANNEL_ID, a.BILIBILI_ZSDK_CHANNEL_ID})
    EXPECT_EQ(id, -1);
  // The one version number that starts at 0; the other three start at 1.
  EXPECT_EQ(a.BYTE_DANCE_GE_VERSION, 0);
  EXPECT_EQ(a.KUAISHOU_GE_VERSION, 1);
  EXPECT_EQ(a.HUAWEI_KUAIGAME_GE_VERSION, 1);
  EXPECT_EQ(a.BILIBILI_GE_VERSION, 1);
  EXPECT_TRUE(a.KUAISHOU_GE_IS_ON);
  EXPECT_TRUE(a.BYTE_DANCE_GE_IS_ON);
  EXPECT_FALSE(a.HUAWEI_KUAIGAME_GE_IS_ON);
  EXPECT_FALSE(a.BILIBILI_GE_IS_ON);
}

// The test adds no resource of its own. The accessors throw without a readable asset, so it also
// proves that the world already supplies one.
TEST(AppConfigAsset, ShippedAssetSelectsPel) {
  SdkTestWorld s;
  EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Pel);
  EXPECT_EQ(AppConfig::VERSION(), "1.0.0");
  EXPECT_EQ(AppConfig::BUILD_TYPE(), BuildType::Release);
}

TEST(AppConfigAsset, StoredValuesOverrideAndAbsentOnesKeepDefaults) {
  SdkTestWorld s;
  // 7 is the stored number of WeChat. The unknown key must be ignored, and the absent
  // BUILD_DATE_TIME must keep its default.
  s.AddResource("KestroKit_AppConfig", "json",
                R"({"CHANNEL": 7, "VERSION": "2.1.0", "unknown": 1})");
  EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::WeChat);
  EXPECT_EQ(AppConfig::VERSION(), "2.1.0");
  EXPECT_EQ(AppConfig::BUILD_DATE_TIME(), "230830");
  // Read afresh on every access.
  s.AddResource("KestroKit_AppConfig", "json", R"({"CHANNEL": 2})");
  EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Google);
}

TEST(AppConfigAsset, UnreadableAssetIsAClearError) {
  // Three ways to be unreadable: JSON that breaks off, valid JSON that is not an object, and a
  // number where a string is expected.
  for (const char* text : {"{\"CHANNEL\": ", "[1,2]", "{\"VERSION\": 3}"}) {
    SCOPED_TRACE(text);
    SdkTestWorld s;
    s.AddResource("KestroKit_AppConfig", "json", text);
    // The same failure seen from both sides: Instance() gives null, while the accessor throws.
    EXPECT_EQ(AppConfigAsset::Instance(), nullptr);
    EXPECT_THROW(AppConfig::CHANNEL(), AppConfigMissingError);
    EXPECT_TRUE(
        s.w.log.Contains("KestroKit_AppConfig: the SDK configuration asset cannot be read"));
  }
}

TEST(AppConfigAsset, SecretsAreMaskedInItsLogText) {
  SdkTestWorld s;
  s.SetConfig({{"BYTE_DANCE_GE_ACCESS_TOKEN", "tok-123"},
               {"BYTE_DANCE_GE_AES_KEY", "key-456"},
               {"KUAISHOU_GE_ACCESS_TOKEN", "tok-789"},
               {"HUAWEI_APP_ID", "app-1"}});
  // ASSERT rather than EXPECT, because the lines below dereference the pointer.
  auto a = AppConfigAsset::Instance();
  ASSERT_NE(a, nullptr);
  // The record itself keeps the real token; only its log text is masked.
  EXPECT_EQ(a->BYTE_DANCE_GE_ACCESS_TOKEN, "tok-123");
  const std::string text = a->ToLogText();
  for (const char* secret : {"tok-123", "key-456", "tok-789"})
    EXPECT_EQ(text.find(secret), std::string::npos);
  // The masked field must still be listed, and an ordinary id such as app-1 must stay readable.
  EXPECT_NE(text.find("\"BYTE_DANCE_GE_ACCESS_TOKEN\":\"***\""), std::string::npos);
  EXPECT_NE(text.find("app-1"), std::string::npos);
  // Starting the SDK writes none of them either.
  KestroSdk::LOG_MODE = true;
  KestroSdk::Instance().GetVersionCode();
  for (const std::string& line : s.w.log.Lines())
    EXPECT_EQ(line.find("tok-"), std::string::npos) << line;
}

// Every field in the JSON holds a different number, so a case that reads the wrong field fails:
// WeChat_ZUB must give 55, not the 33 of WeChat or the 44 of WeChat_ZSDK. Pel and Kuaishou_ZSDK
// have no field and give -1.
TEST(KTRChannels, ChannelNumberForTheConfiguredChannel) {
  struct Case {
    AppChannel channel;
    int expected;
  } cases[] = {
      {AppChannel::ByteDanceMiniGameIOS, 11}, {AppChannel::ByteDanceMiniGame, 11},
      {AppChannel::Douyin_ZSDK_IOS, 22},      {AppChannel::WeChat_ZUB, 55},
      {AppChannel::Vivo_ZSDK, 111},           {AppChannel::Pel, -1},
      {AppChannel::Kuaishou_ZSDK, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    SdkTestWorld s;
    s.AddResource(
        KTRChannels::LOAD_PATH, "json",
        R"({"ByteDanceChannelID":11,"DouyinZSDKChannelID":22,"WechatChannelID":33,"WechatZSDKChannelID":44,
                      "WechatZUBChannelID":55,"OppoChannelID":66,"OppoZUBChannelID":77,"OppoZSDKChannelID":88,
                      "VivoChannelID":99,"VivoZUBChannelID":100,"VivoZSDKChannelID":111})");
    s.SetChannel(c.channel);
    EXPECT_EQ(KTRChannels::GetChannelID(), c.expected);
  }
}

// Needs an empty KTRChannels cache at the start: a record kept from the test above would make the
// first call return 33. The failed parse must leave the cache empty, so that the second resource
// is read and gives 5.
TEST(KTRChannels, UnreadableAssetGivesMinusOneAndIsTriedAgain) {
  SdkTestWorld s;
  s.SetChannel(AppChannel::WeChat);
  s.AddResource(KTRChannels::LOAD_PATH, "json", "{oops");
  EXPECT_EQ(KTRChannels::GetChannelID(), -1);
  EXPECT_TRUE(s.w.log.Contains("KestroKit/KTRChannels: cannot be read"));
  s.AddResource(KTRChannels::LOAD_PATH, "json", R"({"WechatChannelID": 5})");
  EXPECT_EQ(KTRChannels::GetChannelID(), 5);
  EXPECT_EQ(KTRChannels::ASSET_DATABASE_PATH,
            "Assets/KestroKit_Gen/Resources/KestroKit/KTRChannels.asset");
}

// The sub-channel matters only for Pel and Android_Light. The WeChat row proves this: it reports
// HuaWei_Sea and must still be false.
TEST(CommonTool, OverseasBuilds) {
  struct Case {
    const char* name;
    AppChannel channel;
    ChannelName subChannel;
    bool expected;
  } cases[] = {
      {"Pel via HuaWei_Sea", AppChannel::Pel, ChannelName::HuaWei_Sea, true},
      {"Pel via Honor_Sea", AppChannel::Pel, ChannelName::Honor_Sea, false},
      {"Pel via TapTap", AppChannel::Pel, ChannelName::TapTap, false},
      {"Android_Light via HuaWei_Sea", AppChannel::Android_Light, ChannelName::HuaWei_Sea, true},
      {"Google", AppChannel::Google, ChannelName::Unknown, true},
      {"IOS_Wolu_Sea", AppChannel::IOS_Wolu_Sea, ChannelName::Unknown, true},
      {"WeChat", AppChannel::WeChat, ChannelName::HuaWei_Sea, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdkTestWorld s;
    s.SetChannel(c.channel);
    s.BindRecording();
    s.Register<RecordingSdk>("Kestro.LightSdk");
    // The script is static and shared by the recording objects, so each case sets its own
    // sub-channel before the calls.
    RecordingSdk::script.channelName = c.subChannel;
    KestroSdk::LOG_MODE = true;
    EXPECT_EQ(CommonTool::IsSeaApp(), c.expected);
    // The repeated call is deliberate: with the count of 2 below it shows that the answer is
    // neither cached nor logged just once.
    EXPECT_EQ(CommonTool::IsSeaApp(), c.expected);
    const std::string line = std::string("[KESTRO_CORE] [CommonTool] IsSeaApp flag = ") +
                             (c.expected ? "True" : "False");
    EXPECT_EQ(s.w.log.CountExact(line), 2);  // one line per call, also for false
  }
}

// Sets no channel and so relies on the world's own configuration, which selects Pel; with
// HuaWei_Sea as sub-channel the answer is true. The expected line carries the [BaseSdk] prefix,
// not [CommonTool].
TEST(CommonTool, DefaultIsSeaAppLogsBoth) {
  SdkTestWorld s;
  s.BindRecording();
  RecordingSdk::script.channelName = ChannelName::HuaWei_Sea;
  KestroSdk::LOG_MODE = true;
  EXPECT_TRUE(KestroSdk::Instance().Sdk()->IsSeaApp());
  EXPECT_TRUE(s.w.log.Contains("[KESTRO_CORE] [BaseSdk] IsSeaApp flag = True"));
}

TEST(KTRSetting, ReleaseAddressesUnlessDevelopment) {
  // Compares the addresses of the objects, which works because each set is a single static that is
  // returned by reference.
  EXPECT_EQ(&KTRSetting::Address(), &KTRSetting::ReleaseAddress());
  EXPECT_TRUE(KTRSetting::ReleaseAddress().UserApiBaseAddress.ends_with("/ktr_user"));
  KTRSetting::Development = true;
  EXPECT_EQ(&KTRSetting::Address(), &KTRSetting::DevelopmentAddress());
  EXPECT_TRUE(KTRSetting::Address().ServiceBaseAddress.ends_with("/ktr"));
  // The development user API lies below /ktr, whereas the release one hangs directly off the host.
  EXPECT_TRUE(KTRSetting::Address().UserApiBaseAddress.ends_with("/ktr/ktr_user"));
  // Development is a process-wide static, so leaving it true would switch later tests to the
  // development addresses. The checks above are EXPECTs, which do not leave the test on failure,
  // so this line is still reached.
  KTRSetting::Development = false;
}

// Covers nested records: absent keys read as false or 0, the absent advertIdMini stays without a
// value, and the unknown object "surprise" is ignored.
TEST(AdvertParams, MissingKeysLeaveZeroValues) {
  auto p = ZJson::FromJson<AdvertParams>(
      R"({"advertSwitch":true,"ip":"1.2.3.4","adSwitch":{"bannerSwitch":true,"channelId":9},
          "adIntersControl":{"intervalTime":30},"surprise":{"x":1}})");
  EXPECT_TRUE(p.advertSwitch);
  EXPECT_EQ(p.ip, "1.2.3.4");
  EXPECT_TRUE(p.adSwitch->bannerSwitch);
  EXPECT_FALSE(p.adSwitch->intersSwitch);
  EXPECT_EQ(p.adSwitch->channelId, 9);
  EXPECT_EQ(p.adIntersControl->intervalTime, 30);
  EXPECT_EQ(p.adIntersControl->startNum, 0);
  EXPECT_FALSE(p.advertIdMini.has_value());
  // A wrong type inside a nested record fails the whole parse instead of leaving that one field at
  // its default.
  EXPECT_THROW(ZJson::FromJson<AdvertParams>(R"({"adSwitch":{"bannerSwitch":"yes"}})"), ZJsonError);
}
