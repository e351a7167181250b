// KestroTestSdk: the channel implementation bound for the test channel. It
// answers every request it overrides with success at once, so a build made
// for testing runs every ad, payment and sharing path without a publisher.
// What it does not override keeps BaseSdk's default.
#pragma once

#include "sdk/default/base_sdk.h"

namespace Kestro {

class KestroTestSdk : public BaseSdk {
 public:
  void InitSdk(Action success, Action fail = {}) override;
  void LoginGoogle(Callback<std::string, std::string> success = {}, Action fail = {}) override;
  void Login(Action success = {}, Action fail = {}) override;
  void ShowVideo(const std::string& sceneName, Action success, Action fail = {}) override;
  bool HasVideo() override;
  // Reports success through SdkListener with a fresh order GUID.
  void Pay(int32_t price, const std::string& productId, const std::string& productName,
           const std::string& productDesc) override;
  bool CanShareRecord() override;
  void ShareRecord(Action success, Callback<std::string> fail, Action cancel,
                   const std::string& title, const std::vector<std::string>& topics) override;
  void ShareApp(const std::string& title, const std::string& imageUrl,
                const std::string& imageUrlId, Action result) override;

 protected:
  void OnCreate() override;
};

}  // namespace Kestro
