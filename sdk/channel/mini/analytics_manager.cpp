/*
 * Forwards analytics calls to one back end, made by class name when Backend is first asked for it.
 * Each forwarding call asks Backend again and does nothing when it gives null. The back end and
 * its made_ flag are class-wide, so ResetInstance has to clear them beside the manager itself.
 */
#include "sdk/channel/mini/analytics_manager.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "sdk/config/game_setting.h"

namespace PelSDK {

namespace {
std::unique_ptr<AnalyticsManager>& Slot() {
  static std::unique_ptr<AnalyticsManager> instance;
  return instance;
}
}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
  if (!Slot()) Slot() = std::make_unique<AnalyticsManager>();
  return *Slot();
}

void AnalyticsManager::ResetInstance() {
  Slot().reset();
  analyticsInterface.reset();
  made_ = false;
}

// The first call decides for good: made_ is set before the search, so a missing GameSetting,
// another analytics type or a failed creation keeps giving null, without a new try or a second
// error line, until ResetInstance. GameSetting must therefore be in place before the first
// analytics call.
AnalyticsInterface* AnalyticsManager::Backend() {
  if (made_) return analyticsInterface.get();
  made_ = true;
  const Kestro::GameSetting* setting = Kestro::GameSetting::Known();
  if (!setting && engine::Engine::CurrentOrNull())
    setting = engine::Engine::Current().FindFirst<Kestro::GameSetting>();
  if (!setting || !setting->isGravityEngine()) return nullptr;
  try {
    std::unique_ptr<Kestro::SdkObject> made = Kestro::ClassRegistry::Create(GRAVITY_ENGINE_CLASS);
    if (!made) throw std::runtime_error(std::string("no class named ") + GRAVITY_ENGINE_CLASS);
    auto* backend = dynamic_cast<AnalyticsInterface*>(made.get());
    if (!backend)
      throw std::runtime_error(std::string(GRAVITY_ENGINE_CLASS) + " is not an AnalyticsInterface");
    // Released only after the cast has succeeded; until then made still owns the object and frees
    // it when the throw above leaves the block.
    made.release();
    analyticsInterface.reset(backend);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PELSDK AnalyticsManager _analyticsInterface Exception:") +
                       e.what());
    analyticsInterface.reset();
  }
  return analyticsInterface.get();
}

void AnalyticsManager::Init() {
  if (auto* b = Backend()) b->Init();
}
void AnalyticsManager::setRegister(const std::string& msg) {
  if (auto* b = Backend()) b->setRegister(msg);
}
void AnalyticsManager::Login(const std::string& msg) {
  if (auto* b = Backend()) b->Login(msg);
}
void AnalyticsManager::Pay(const PELPayParams& params) {
  if (auto* b = Backend()) b->Pay(params);
}
void AnalyticsManager::setCustom(const std::string& eventId, const std::string& eventData) {
  if (auto* b = Backend()) b->setCustom(eventId, eventData);
}
void AnalyticsManager::TrackAdEvent(const AdParams& params) {
  if (auto* b = Backend()) b->TrackAdEvent(params);
}
void AnalyticsManager::setUserProperty(const std::string& user) {
  if (auto* b = Backend()) b->setUserProperty(user);
}

}  // namespace PelSDK
