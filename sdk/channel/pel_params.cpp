#include "sdk/channel/pel_params.h"

#include "engine/core/time.h"

namespace PelSDK {

int64_t LocalClockMillis() {
  return engine::Clock::NowUnixMillis() + engine::Clock::LocalOffsetSeconds() * 1000;
}

PELPayParams PELPayParamsBuilder::builder() {
  if (extension.empty()) extension = std::to_string(LocalClockMillis());
  if (buyNum == 0) buyNum = 1;
  if (roleLevel == 0) roleLevel = 1;
  if (serverId.empty()) serverId = "1";
  if (serverName.empty()) serverName = "1";
  if (roleId.empty()) roleId = "1";
  if (roleName.empty()) roleName = "1";
  if (vip.empty()) vip = "0";
  PELPayParams p;
  p.productId = productId;
  p.productName = productName;
  p.productDesc = productDesc;
  p.price = price;
  p.extension = extension;
  p.buyNum = buyNum;
  p.coinNum = coinNum;
  p.serverId = serverId;
  p.serverName = serverName;
  p.roleId = roleId;
  p.roleName = roleName;
  p.roleLevel = roleLevel;
  p.vip = vip;
  return p;
}

PELUserExtraData PELUserExtraDataBuilder::builder() {
  if (roleCreateTime == 0) roleCreateTime = LocalClockMillis();
  if (roleLevelUpTime == 0) roleLevelUpTime = LocalClockMillis();
  if (vip.empty()) vip = "0";
  if (professionID.empty()) professionID = "1";
  if (professionName.empty()) professionName = "1";
  if (power.empty()) power = "1";
  if (partyID.empty()) partyID = "1";
  if (partyName.empty()) partyName = "1";
  PELUserExtraData d;
  d.dataType = dataType;
  d.roleID = roleID;
  d.roleName = roleName;
  d.roleLevel = roleLevel;
  d.serverID = serverID;
  d.serverName = serverName;
  d.moneyNum = moneyNum;
  d.roleCreateTime = roleCreateTime;
  d.roleLevelUpTime = roleLevelUpTime;
  d.vip = vip;
  d.roleGender = roleGender;
  d.professionID = professionID;
  d.professionName = professionName;
  d.power = power;
  d.partyID = partyID;
  d.partyName = partyName;
  return d;
}

}  // namespace PelSDK
