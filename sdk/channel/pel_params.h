// The records and constant tables of the channel bridge's message protocol:
// ad events (AdParams), purchase requests (PELPayParams), the player's role
// data (PELUserExtraData) with their builders, and the request and answer
// numbers spoken with the host activity (SendAndroid, FromAndroid).
//
//   PELPayParams p = PELPayParamsBuilder().setProductId("gold").setPrice(600).builder();
//   std::string json = Kestro::ZJson::ToJson(p);   // members in declaration order
#pragma once

#include <cstdint>
#include <string>

#include "sdk/core/zjson.h"
#include "sdk/core/zrsp.h"

namespace PelSDK {

// One ad event as the native SDK reports it.
struct AdParams {
  std::string platform;
  std::string adCode;
  std::string adSource;
  int32_t adType = 0;
  int32_t adStatus = 0;
  std::string error;

  static constexpr int32_t AD_TYPE_UNKNOW = 0;
  static constexpr int32_t AD_TYPE_SPLASH = 1;
  static constexpr int32_t AD_TYPE_BANNER = 2;
  static constexpr int32_t AD_TYPE_INTERSTITIAL = 3;
  static constexpr int32_t AD_TYPE_VIDEO = 4;
  static constexpr int32_t AD_TYPE_NATIVEBIG = 5;
  static constexpr int32_t AD_TYPE_FLOAT_ICON = 6;
  static constexpr int32_t AD_TYPE_NATIVE_LUCENCY = 7;

  static constexpr int32_t AD_LOAD_SUCCESS = 501;
  static constexpr int32_t AD_LOAD_FAILED = 502;
  static constexpr int32_t AD_SHOW_SUCCESS = 504;
  static constexpr int32_t AD_SHOW_FAILED = 505;
  static constexpr int32_t AD_CLICK = 506;
  static constexpr int32_t AD_CLOSE = 507;
};
KESTRO_JSON_RECORD(AdParams, platform, adCode, adSource, adType, adStatus, error)

// Request numbers to the host activity (ReciveMessageFromCore's type).
struct SendAndroid {
  static constexpr int32_t Login = 1;
  static constexpr int32_t Pay = 2;
  static constexpr int32_t ShowInterVideo = 3;
  static constexpr int32_t BannerAD = 4;
  static constexpr int32_t ShowRewardedVideo = 5;
  static constexpr int32_t Gift = 6;
  static constexpr int32_t payOK = 7;
  static constexpr int32_t Exit = 8;
  static constexpr int32_t ShowSplash = 11;
  static constexpr int32_t getGameObbRes = 12;
  static constexpr int32_t OpenMoment = 13;
  static constexpr int32_t HideBanner = 14;
  static constexpr int32_t getBigNativeFlag = 15;
  static constexpr int32_t hideBigNative = 16;
  static constexpr int32_t checkBigNative = 17;
  static constexpr int32_t OpenMoreGame = 18;
  static constexpr int32_t showBigNative = 19;
  static constexpr int32_t UmCustomEvent = 20;
  static constexpr int32_t switchAccount = 22;
  static constexpr int32_t onLogout = 23;
  static constexpr int32_t UmRegisterEvent = 24;
  static constexpr int32_t setGameArchive = 25;
  static constexpr int32_t getGameArchive = 26;
  static constexpr int32_t showNativeInters = 27;
  static constexpr int32_t setVibrator = 28;
  static constexpr int32_t getBlockedWords = 30;
  static constexpr int32_t ClearGameArchive = 31;
  static constexpr int32_t showHiddenVideo = 32;
  static constexpr int32_t ShowFloatIcon = 34;
  static constexpr int32_t HideFloatIcon = 35;
  static constexpr int32_t SelectmutualPush = 37;
  static constexpr int32_t setUserProperty = 38;
  static constexpr int32_t submitExtraData = 39;
  static constexpr int32_t showProtocol = 40;
  static constexpr int32_t showUserAgreement = 41;
  static constexpr int32_t ShowNativeLucency = 42;
  static constexpr int32_t HideNativeLucency = 43;
  static constexpr int32_t SelectCrossPush = 44;
};

// Answer types from the native SDK (the "type" member of an answer).
struct FromAndroid {
  static constexpr int32_t InitSDKSuccessful = 0;
  static constexpr int32_t InitSDKFail = 1;
  static constexpr int32_t LoginSuccess = 2;
  static constexpr int32_t LoginFail = 3;
  static constexpr int32_t Exit = 4;
  static constexpr int32_t PayResult = 5;
  static constexpr int32_t onRedeemResult = 6;
  static constexpr int32_t onResult = 7;
  static constexpr int32_t onResourceResult = 8;
  static constexpr int32_t LogOut = 9;
  static constexpr int32_t onSwitchAccount = 10;
  static constexpr int32_t getGameArchive = 12;
  static constexpr int32_t OnSelectResult = 13;
  static constexpr int32_t onAdResult = 14;
  static constexpr int32_t ThirdResult = 15;
};

// Milliseconds from 1970-01-01 00:00 to the local clock time now, the local
// time read as if it were that epoch's zone (whole milliseconds, truncated).
int64_t LocalClockMillis();

// A purchase request; the JSON member order is the field order.
struct PELPayParams {
  std::string productId;
  std::string productName;
  std::string productDesc;
  int32_t price = 0;
  std::string extension;
  int32_t buyNum = 0;
  int32_t coinNum = 0;
  std::string serverId;
  std::string serverName;
  std::string roleId;
  std::string roleName;
  int32_t roleLevel = 0;
  std::string vip;
  std::string orderId;
};
KESTRO_JSON_RECORD(PELPayParams, productId, productName, productDesc, price, extension, buyNum,
                   coinNum, serverId, serverName, roleId, roleName, roleLevel, vip, orderId)

// Fills the defaults the native SDK needs: extension (local-clock
// milliseconds), buyNum 1, roleLevel 1, server and role "1", vip "0".
class PELPayParamsBuilder : public Kestro::Builder<PELPayParams> {
 public:
  std::string productId;
  std::string productName;
  std::string productDesc;
  int32_t price = 0;
  std::string extension;
  int32_t buyNum = 0;
  int32_t coinNum = 0;
  std::string serverId;
  std::string serverName;
  std::string roleId;
  std::string roleName;
  int32_t roleLevel = 0;
  std::string vip;

  PELPayParamsBuilder& setProductId(std::string v) { productId = std::move(v); return *this; }
  PELPayParamsBuilder& setProductName(std::string v) { productName = std::move(v); return *this; }
  PELPayParamsBuilder& setProductDesc(std::string v) { productDesc = std::move(v); return *this; }
  PELPayParamsBuilder& setPrice(int32_t v) { price = v; return *this; }
  PELPayParamsBuilder& setExtension(std::string v) { extension = std::move(v); return *this; }
  PELPayParamsBuilder& setBuyNum(int32_t v) { buyNum = v; return *this; }
  PELPayParamsBuilder& setCoinNum(int32_t v) { coinNum = v; return *this; }
  PELPayParamsBuilder& setServerId(std::string v) { serverId = std::move(v); return *this; }
  PELPayParamsBuilder& setServerName(std::string v) { serverName = std::move(v); return *this; }
  PELPayParamsBuilder& setRoleId(std::string v) { roleId = std::move(v); return *this; }
  PELPayParamsBuilder& setRoleName(std::string v) { roleName = std::move(v); return *this; }
  PELPayParamsBuilder& setRoleLevel(int32_t v) { roleLevel = v; return *this; }
  PELPayParamsBuilder& setVip(std::string v) { vip = std::move(v); return *this; }

  PELPayParams builder() override;
};

// The player's role data; the JSON member order is the field order.
struct PELUserExtraData {
  int32_t dataType = 0;
  std::string roleID;
  std::string roleName;
  std::string roleLevel;
  int32_t serverID = 0;
  std::string serverName;
  int32_t moneyNum = 0;
  int64_t roleCreateTime = 0;
  int64_t roleLevelUpTime = 0;
  std::string vip;
  int32_t roleGender = 0;
  std::string professionID;
  std::string professionName;
  std::string power;
  std::string partyID;
  std::string partyName;
};
KESTRO_JSON_RECORD(PELUserExtraData, dataType, roleID, roleName, roleLevel, serverID, serverName,
                   moneyNum, roleCreateTime, roleLevelUpTime, vip, roleGender, professionID,
                   professionName, power, partyID, partyName)

// Fills: the two times (0 -> local-clock milliseconds), vip "0", the
// profession and party texts "1".
class PELUserExtraDataBuilder : public Kestro::Builder<PELUserExtraData> {
 public:
  int32_t dataType = 0;
  std::string roleID;
  std::string roleName;
  std::string roleLevel;
  int32_t serverID = 0;
  std::string serverName;
  int32_t moneyNum = 0;
  int64_t roleCreateTime = 0;
  int64_t roleLevelUpTime = 0;
  std::string vip;
  int32_t roleGender = 0;
  std::string professionID;
  std::string professionName;
  std::string power;
  std::string partyID;
  std::string partyName;

  PELUserExtraDataBuilder& setDataType(int32_t v) { dataType = v; return *this; }
  PELUserExtraDataBuilder& setRoleID(std::string v) { roleID = std::move(v); return *this; }
  PELUserExtraDataBuilder& setRoleName(std::string v) { roleName = std::move(v); return *this; }
  PELUserExtraDataBuilder& setRoleLevel(std::string v) { roleLevel = std::move(v); return *this; }
  PELUserExtraDataBuilder& setServerID(int32_t v) { serverID = v; return *this; }
  PELUserExtraDataBuilder& setServerName(std::string v) { serverName = std::move(v); return *this; }
  PELUserExtraDataBuilder& setMoneyNum(int32_t v) { moneyNum = v; return *this; }
  PELUserExtraDataBuilder& setRoleCreateTime(int64_t v) { roleCreateTime = v; return *this; }
  PELUserExtraDataBuilder& setRoleLevelUpTime(int64_t v) { roleLevelUpTime = v; return *this; }
  PELUserExtraDataBuilder& setVip(std::string v) { vip = std::move(v); return *this; }
  PELUserExtraDataBuilder& setRoleGender(int32_t v) { roleGender = v; return *this; }
  PELUserExtraDataBuilder& setProfessionID(std::string v) { professionID = std::move(v); return *this; }
  PELUserExtraDataBuilder& setProfessionName(std::string v) { professionName = std::move(v); return *this; }
  PELUserExtraDataBuilder& setPower(std::string v) { power = std::move(v); return *this; }
  PELUserExtraDataBuilder& setPartyID(std::string v) { partyID = std::move(v); return *this; }
  PELUserExtraDataBuilder& setPartyName(std::string v) { partyName = std::move(v); return *this; }

  PELUserExtraData builder() override;
};

}  // namespace PelSDK
