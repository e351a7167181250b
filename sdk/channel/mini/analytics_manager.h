// AnalyticsManager: where the mini-game path sends its analytics. The back
// end is a class made by name on first need: "PelGravityEngine" when the
// scene's GameSetting.analyticsType is GravityEngine; without one every
// call does nothing.
//
//   AnalyticsManager::Instance().TrackAdEvent(params);
//
// A mini-game build registers its back end before the first call:
//   Kestro::ClassRegistry::Register("PelGravityEngine", [] { return std::make_unique<MyBackEnd>(); });
#pragma once

#include <memory>
#include <string>

#include "sdk/channel/pel_params.h"
#include "sdk/core/class_registry.h"

namespace PelSDK {

class AnalyticsInterface : public Kestro::SdkObject {
 public:
  virtual void Init() = 0;
  virtual void setRegister(const std::string& msg) = 0;
  virtual void Login(const std::string& msg) = 0;
  virtual void Pay(const PELPayParams& params) = 0;
  virtual void setCustom(const std::string& eventId, const std::string& eventData) = 0;
  virtual void TrackAdEvent(const AdParams& params) = 0;
  virtual void setUserProperty(const std::string& user) = 0;
};

class AnalyticsManager {
 public:
  static constexpr const char* GRAVITY_ENGINE_CLASS = "PelGravityEngine";

  static AnalyticsManager& Instance();
  // Forgets the manager and its back end (tests, a fresh run).
  static void ResetInstance();

  void Init();
  void setRegister(const std::string& msg);
  void Login(const std::string& msg);
  void Pay(const PELPayParams& params);
  void setCustom(const std::string& eventId, const std::string& eventData);
  void TrackAdEvent(const AdParams& params);
  void setUserProperty(const std::string& user);

  // The back end, made on the first call that needs it (null: none).
  AnalyticsInterface* Backend();

 private:
  static inline std::unique_ptr<AnalyticsInterface> analyticsInterface;
  static inline bool made_ = false;
};

}  // namespace PelSDK
