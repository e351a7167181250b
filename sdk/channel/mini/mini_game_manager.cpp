/*
 * Stands between the game and one mini platform: the constructor picks the platform object from
 * GameSetting, and most calls then go straight to it. Analytics calls go to AnalyticsManager
 * instead, and a few queries are answered here from configuration, TovControl and the clock.
 * RegisterMiniGameClasses makes the class itself available to the registry.
 */
#include "sdk/channel/mini/mini_game_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "sdk/channel/mini/analytics_manager.h"
#include "sdk/channel/mini/mini_sdk_config.h"
#include "sdk/channel/mini/tov_control.h"
#include "sdk/channel/pel_sdk_interface_default.h"
#include "sdk/config/game_setting.h"

namespace PelSDK {

using ChannelType = Kestro::GameSetting::ChannelType;

namespace {

// Returns a usable interface on each path. Only WeiXin and TiKTok have a class name; another
// channel gets the do-nothing interface quietly, while a name that cannot be made, has the wrong
// type or throws gets it with an error line that carries the reason.
std::unique_ptr<PelSDKInterface> MakeInner(ChannelType type) {
  const char* name = type == ChannelType::WeiXin   ? MiniGameManager::WEIXIN_CLASS
                     : type == ChannelType::TiKTok ? MiniGameManager::TIKTOK_CLASS
                                                   : nullptr;
  if (!name) return std::make_unique<PelSDKInterfaceDefault>();
  std::string why;
  try {
    std::unique_ptr<Kestro::SdkObject> made = Kestro::ClassRegistry::Create(name);
    if (!made) {
      why = "no class of that name";
    } else if (auto* iface = dynamic_cast<PelSDKInterface*>(made.get())) {
      // The cast pointer and made refer to the same object, so made must let go before the new
      // unique_ptr takes over, or the object would be deleted twice.
      made.release();
      return std::unique_ptr<PelSDKInterface>(iface);
    } else {
      why = "not a PelSDKInterface";
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  // A bridge without an interface would fail on every call; the do-nothing
  // one keeps the game playable without ads.
  engine::Log::Error(std::string("MiniGameManager: cannot make ") + name + " (" + why +
                     "), using PelSDKInterfaceDefault");
  return std::make_unique<PelSDKInterfaceDefault>();
}

}  // namespace

// Uses the known GameSetting, or else searches the current engine for one if there is an engine.
// With neither, the channel counts as Android, which has no class name and so leads to
// PelSDKInterfaceDefault.
MiniGameManager::MiniGameManager() {
  const Kestro::GameSetting* setting = Kestro::GameSetting::Known();
  if (!setting && engine::Engine::CurrentOrNull())
    setting = engine::Engine::Current().FindFirst<Kestro::GameSetting>();
  inner_ = MakeInner(setting ? setting->appChannelType : ChannelType::Android);
  engine::Log::Info(VERSION_LINE);
  // Init asks for the back end, so the analytics choice is settled here at the latest; a
  // GameSetting added after construction changes neither it nor inner_.
  AnalyticsManager::Instance().Init();
}

// The constructor sets inner_ once and MakeInner does not return null, so the forwarding methods
// call it without a check.
void MiniGameManager::Login() { inner_->Login(); }
void MiniGameManager::Logout() { inner_->Logout(); }
void MiniGameManager::switchAccount() { inner_->switchAccount(); }
void MiniGameManager::submitExtraData(const PELUserExtraData& data) {
  inner_->submitExtraData(data);
}
void MiniGameManager::Exit() { inner_->Exit(); }
void MiniGameManager::Pay(const PELPayParams* payParams) { inner_->Pay(payParams); }
void MiniGameManager::SetPropDeliveredComplete(const std::string& orderId) {
  inner_->SetPropDeliveredComplete(orderId);
}
void MiniGameManager::Gift(const std::string& msg) { inner_->Gift(msg); }
void MiniGameManager::ShowSplash() { inner_->ShowSplash(); }
void MiniGameManager::ShowBanner(const std::string& msg) { inner_->ShowBanner(msg); }
void MiniGameManager::HideBanner() { inner_->HideBanner(); }
bool MiniGameManager::getIntersFlag() { return inner_->getIntersFlag(); }
void MiniGameManager::ShowInters() { inner_->ShowInters(); }
bool MiniGameManager::getVideoFlag() { return inner_->getVideoFlag(); }
void MiniGameManager::ShowReward() { inner_->ShowReward(); }
bool MiniGameManager::getHiddenVideoFlag() { return inner_->getHiddenVideoFlag(); }
void MiniGameManager::ShowHiddenVideo() { inner_->ShowHiddenVideo(); }
bool MiniGameManager::getBigNativeFlag() { return inner_->getBigNativeFlag(); }
void MiniGameManager::showBigNative() { inner_->showBigNative(); }
void MiniGameManager::hideBigNative() { inner_->hideBigNative(); }
bool MiniGameManager::getFloatIconFlag() { return inner_->getFloatIconFlag(); }
void MiniGameManager::ShowFloatIcon(float posx, float posy) { inner_->ShowFloatIcon(posx, posy); }
void MiniGameManager::HideFloatIcon() { inner_->HideFloatIcon(); }
bool MiniGameManager::getNativeLucencyFlag() { return inner_->getNativeLucencyFlag(); }
void MiniGameManager::ShowNativeLucency(float posx, float posy) {
  inner_->ShowNativeLucency(posx, posy);
}
void MiniGameManager::HideNativeLucency() { inner_->HideNativeLucency(); }
void MiniGameManager::CentermutualPush(int32_t valueType) { inner_->CentermutualPush(valueType); }
void MiniGameManager::CrossPushAction(int32_t type) { inner_->CrossPushAction(type); }
void MiniGameManager::setGameArchive(int32_t version, const std::string& data) {
  inner_->setGameArchive(version, data);
}
void MiniGameManager::getGameArchive(int32_t version) { inner_->getGameArchive(version); }
void MiniGameManager::ClearGameArchive(int32_t version) { inner_->ClearGameArchive(version); }
void MiniGameManager::showProtocol() { inner_->showProtocol(); }
void MiniGameManager::showUserAgreement() { inner_->showUserAgreement(); }
void MiniGameManager::getGameObbRes(const std::string& version) { inner_->getGameObbRes(version); }
void MiniGameManager::getBlockedWords(const std::string& words) { inner_->getBlockedWords(words); }
void MiniGameManager::Openforum() { inner_->Openforum(); }

// The three analytics calls skip inner_, so a platform class that overrides them is not reached
// through this manager.
void MiniGameManager::UmCustomEvent(const std::string& eventId, const std::string& eventData) {
  AnalyticsManager::Instance().setCustom(eventId, eventData);
}
void MiniGameManager::UmRegisterEvent(const std::string& eventdata) {
  AnalyticsManager::Instance().setRegister(eventdata);
}
void MiniGameManager::setUserProperty(const std::string& param) {
  AnalyticsManager::Instance().setUserProperty(param);
}

int32_t MiniGameManager::requestChannelValue() { return MiniSDKConfig::channelId; }
// The answer is the reverse of onlineGame; the platform object's own isSingleGame, such as the
// desktop one's constant true, is not consulted.
bool MiniGameManager::isSingleGame() { return !MiniSDKConfig::onlineGame; }
bool MiniGameManager::getCustomSwitch() { return TovControl::Instance().customSwitch; }
int64_t MiniGameManager::getNewTime() { return engine::Clock::NowUnixMillis(); }

// Has to run before the registry is asked for this class by name.
void RegisterMiniGameClasses() { Kestro::ClassRegistry::Register<MiniGameManager>(); }

}  // namespace PelSDK
