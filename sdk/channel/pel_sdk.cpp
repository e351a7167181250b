#include "sdk/channel/pel_sdk.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "sdk/channel/pel_sdk_callback.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/core/ad_listener.h"
#include "sdk/default/base_sdk.h"
#include "sdk/core/sdk_text.h"
#include "sdk/core/zjson.h"

namespace Kestro {

using PelSDK::PelSDKManager;

namespace {
std::string Flag(bool b) {
  return ValueText(b);
}
}  // namespace

void RegisterChannelClasses() {
  ClassRegistry::Register<PelSdk>();
}

void PelSdk::OnCreate() {
  engine::Log::Info("[PelSdk] OnCreate...");
  _hostActivity = std::make_unique<AndroidHostActivity>();
  // Answers that arrive before the first bridge request must find their
  // receiver.
  PelSDK::PelSDKCallback::InitCallback();
  PelSDK::PelSDKInterface& iface = PelSDKManager::Interface();
  iface.OnLoginSuccess = [this](const std::string&) {
    engine::Log::Info("登录成功,进入游戏...");
    engine::Log::Info("Login successful, enter the game...");
    OnLoginResult(true);
  };
  iface.OnLoginFail = [this] {
    engine::Log::Error("登录失败！");
    engine::Log::Error("Login failed!");
    OnLoginResult(false);
  };
  iface.OnInitSDKSuccessful = [] {
    engine::Log::Info("初始化成功，登录游戏");
    engine::Log::Info("SDK Initialization succeeded. Login to the game");
  };
  iface.OnInitSDKFail = [] {
    engine::Log::Error("SDK初始化失败！");
    engine::Log::Error("SDK initialization failed!");
  };
  iface.OnSwitchAccount = [this] {
    engine::Log::Error("切换账号成功！");
    engine::Log::Error("Account switching succeeded");
    OnLoginResult(true);
  };
  iface.OnLoginOut = [this] {
    engine::Log::Error("登出账号成功！");
    engine::Log::Error("Account logout succeeded");
    OnLoginOut();
  };
  iface.OnRedeemResult = [this](int32_t propNumber, const std::string& propType,
                                const std::string& msg) { OnGiftCallBack(propNumber, propType, msg); };
  iface.OnPayResult = [this](int32_t code, const std::string& productId,
                             const std::string& orderId) { OnPayCallback(code, productId, orderId); };
  engine::Log::Info("[PelSdk] OnCreate Done!");
}

void PelSdk::InitSdk(Action success, Action) {
  Log("[PelSdk] InitSdk 成功");
  if (success) success();
}

void PelSdk::Login(Action success, Action fail) {
  Log("[PelSdk] Login...");
  _loginSuccess = std::make_shared<ActionHandler<>>(std::move(success));
  _loginFail = std::make_shared<ActionHandler<>>(std::move(fail));
  PelSDKManager::Instance().Login();
  // The game goes on at once; the native SDK's own answer follows later.
  OnLoginResult(true);
}

void PelSdk::OnLoginResult(bool ok) {
  if (ok) {
    if (_loginSuccess) _loginSuccess->Invoke();
    PelSDK::PELUserExtraDataBuilder b;
    b.setDataType(2)
        .setRoleID(GetDeviceUniqueID())
        .setRoleName("角色名称")
        .setRoleLevel("1")
        .setServerID(12345)
        .setServerName("1大区")
        .setMoneyNum(100)
        .setVip("1")
        .setRoleGender(1)
        .setProfessionID("123")
        .setProfessionName("圣骑士")
        .setPower("123456789")
        .setPartyID("123")
        .setPartyName("宇宙无敌超级厉害帮");
    PelSDKManager::Instance().submitExtraData(b.builder());
  } else {
    const bool someoneWaits = _loginFail && _loginFail->Complete;
    if (_loginFail) _loginFail->Invoke();
    // The game was told of a login already; the failure must not pass unseen.
    if (!someoneWaits)
      engine::Log::Error("[PelSdk] the channel reported a failed login after the game went on");
  }
  if (_loginSuccess) _loginSuccess->Clear();
  if (_loginFail) _loginFail->Clear();
}

void PelSdk::OnLoginOut() {
  Log("[PelSdk] OnLoginOut");
  const ChannelName channel = GetChannelName();
  if (channel != ChannelName::_4399 && channel != ChannelName::_4399_AD) return;
  Log("[PelSdk] _4399,_4399_AD 特殊处理，登出时杀掉游戏进程");
  if (IsSupportExitRetention()) Exit();
  engine::Platform::Quit();
}

void PelSdk::OnPayCallback(int32_t code, const std::string& productId,
                           const std::string& orderId) {
  if (code == 0) {
    if (SdkListener) SdkListener->InvokeOnPayResult(true, productId, orderId, "", "");
    PelSDKManager::Instance().SetPropDeliveredComplete(orderId);
  } else if (code == 1) {
    if (SdkListener) SdkListener->InvokeOnPayResult(false, productId, orderId, "", "");
  }
}

void PelSdk::OnGiftCallBack(int32_t propNumber, const std::string& propType,
                            const std::string& msg) {
  Log(Format("[PelSdk] OnGiftCallBack propNumber:{0} propType:{1}  msg:{2}",
             {std::to_string(propNumber), propType, msg}));
  if (SdkListener) SdkListener->InvokeOnGiftResult(msg == "success", propNumber, propType);
}

// --- advertising ---

void PelSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
  Log("[PelSdk] ShowVideo sceneName：" + sceneName);
  ADResultHandler& h = KestroADListener::VideoHandler();
  PelSDKManager::Instance().ShowReward(
      [success] { if (success) success(); }, [fail] { if (fail) fail(); },
      [&h] { h.InvokeOnShowSuccess(); }, [&h] { h.InvokeOnShowFail(); },
      [&h] { h.InvokeOnAdClicked(); }, [&h] { h.InvokeOnAdClosed(); });
}

bool PelSdk::HasVideo() {
  const bool flag = PelSDKManager::Instance().IsVideoFlag();
  Log(Format("[PelSdk] HasVideo flag：{0}", {Flag(flag)}));
  return flag;
}

bool PelSdk::HasInters() {
  const bool flag = PelSDKManager::Instance().IsInterFlag();
  Log(Format("[PelSdk] HasInters flag:{0}", {Flag(flag)}));
  return flag;
}

void PelSdk::ShowInters(const std::string& scene, Action onClose) {
  Log("[PelSdk] ShowInters scene:" + scene);
  ADResultHandler& h = KestroADListener::InterHandler();
  PelSDKManager::Instance().ShowInters([&h] { h.InvokeOnShowSuccess(); },
                                       [&h] { h.InvokeOnShowFail(); },
                                       [&h] { h.InvokeOnAdClicked(); },
                                       [&h, onClose] {
                                         h.InvokeOnAdClosed();
                                         if (onClose) onClose();
                                       });
}

void PelSdk::ShowBanner(BannerType bannerType) {
  Log(Format("[PelSdk] ShowBanner arg：{0}", {ValueText(bannerType)}));
  ADResultHandler& h = KestroADListener::BannerHandler();
  PelSDKManager::Instance().ShowBanner(
      std::to_string(static_cast<int32_t>(bannerType)), [&h] { h.InvokeOnShowSuccess(); },
      [&h] { h.InvokeOnShowFail(); }, [&h] { h.InvokeOnAdClicked(); },
      [&h] { h.InvokeOnAdClosed(); });
}

void PelSdk::HideBanner() {
  Log("[PelSdk] HideBanner");
  PelSDKManager::Instance().HidenBanner();
}

bool PelSdk::HasBigNative() {
  const bool flag = PelSDKManager::Instance().IsBigNativeFlag();
  Log(Format("[PelSdk] HasBigNative flag:{0}", {Flag(flag)}));
  return flag;
}

void PelSdk::ShowBigNative(const std::string& scene) {
  Log("[PelSdk] ShowBigNative scene:" + scene);
  ADResultHandler& h = KestroADListener::BigNativeHandler();
  PelSDKManager::Instance().ShowBigNative(
      [&h] { h.InvokeOnShowSuccess(); }, [&h] { h.InvokeOnShowFail(); },
      [&h] { h.InvokeOnAdClicked(); }, [&h] { h.InvokeOnAdClosed(); });
}

void PelSdk::HideBigNative() {
  Log("[PelSdk] HideBigNative");
  PelSDKManager::Instance().HidenBigNative();
}

void PelSdk::ShowFloatIconAd(float posX, float posY) {
  Log(Format("[PelSdk] ShowFloatIconAd posX：{0} posY:{1}", {ValueText(posX), ValueText(posY)}));
  ADResultHandler& h = KestroADListener::FloatIconHandler();
  PelSDKManager::Instance().ShowFloatIcon(
      posX, posY, [&h] { h.InvokeOnShowSuccess(); }, [&h] { h.InvokeOnShowFail(); },
      [&h] { h.InvokeOnAdClicked(); }, [&h] { h.InvokeOnAdClosed(); });
}

void PelSdk::HideFloatIcon() {
  Log("[PelSdk] HideFloatIcon");
  PelSDKManager::Instance().HidenFloatIcon();
}

// --- exit, channel, pages ---

bool PelSdk::IsSupportExitRetention() {
  const bool flag = PelSDKManager::Instance().isSupportExit();
  Log(Format("[PelSdk] isSupportExit flag:{0}", {Flag(flag)}));
  return flag;
}

void PelSdk::PopUpExitRetention() {
  Log("[PelSdk] PopUpExitRetention");
  PelSDKManager::Instance().Exit();
}

bool PelSdk::HasExit() {
  Log("[PelSdk] HasExit 返回true");
  return true;
}

void PelSdk::Exit() {
  Log("[PelSdk] Exit");
  PelSDKManager::Instance().Exit();
}

ChannelName PelSdk::GetChannelName() {
  const auto channel = static_cast<ChannelName>(PelSDKManager::Instance().RequestChannelValue());
  Log(Format("[PelSdk] GetChannelName result:{0}", {ValueText(channel)}));
  return channel;
}

bool PelSdk::HasGameCounsel() {
  const ChannelName c = GetChannelName();
  return c != ChannelName::HuaWei_Sea && c != ChannelName::Honor_Sea;
}

bool PelSdk::HasMoreGame() {
  const bool flag = GetChannelName() == ChannelName::Oppo;
  Log(Format("[PelSdk] HasMoreGame flag:{0} ", {Flag(flag)}));
  return flag;
}

void PelSdk::OpenMoreGame() {
  Log("[PelSdk] OpenMoreGame");
  PelSDKManager::Instance().OpenMoreGame();
}

bool PelSdk::GetSpecialGameSwitch() {
  const bool flag = PelSDKManager::Instance().getCustomSwitch();
  Log(Format("[PelSdk] GetSpecialGameSwitch result：{0}", {Flag(flag)}));
  return flag;
}

// --- payments and gifts ---

void PelSdk::Pay(int32_t price, const std::string& productId, const std::string& productName,
                 const std::string& productDesc) {
  Log(Format("[PelSdk] Pay price:{0} productId:{1} productName:{2} productDesc:{3}",
             {std::to_string(price), productId, productName, productDesc}));
  PelSDK::PELPayParamsBuilder b;
  b.setProductId(productId).setProductName(productName).setProductDesc(productDesc).setPrice(price);
  PelSDKManager::Instance().Pay(b.builder());
}

bool PelSdk::CanGift() {
  Log("[PelSdk] CanGift result:true ");
  return true;
}

void PelSdk::Gift(const std::string& giftCode) {
  Log("[PelSdk] Gift giftCode:" + giftCode + " ");
  PelSDKManager::Instance().GetGift(giftCode);
}

// --- analytics ---

void PelSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  Log(Format("[PelSdk] Track eventName：{0} items:{1} level:{2}",
             {eventName, ZJson::ToJson(items), ValueText(level)}));
  ZNode event = ZNode::object();
  event["eventName"] = eventName;
  event["data"] = ZJson::Parse(ZJson::ToJson(KVItemsExtension::ToTrackDictionaryData(items)));
  event["level"] = static_cast<int32_t>(level);
  if (!_hostActivity) _hostActivity = std::make_unique<AndroidHostActivity>();
  _hostActivity->Call("ReportEvent", ZJson::Dump(event));
}

void PelSdk::TrackUserProperty(const KVItems& items) {
  Log("[PelSdk] TrackUserProperty items:" + ZJson::ToJson(items));
  PelSDKManager::Interface().setUserProperty(
      ZJson::ToJson(KVItemsExtension::ToTrackDictionaryData(items)));
}

}  // namespace Kestro
