// DemoSdk: the fallback implementation for a channel without a binding.
// InitSdk and Login succeed at once; everything else is BaseSdk's default.
#pragma once

#include "sdk/default/base_sdk.h"

namespace Kestro {

class DemoSdk : public BaseSdk {
 public:
  void InitSdk(Action success, Action fail = {}) override;
  void Login(Action success = {}, Action fail = {}) override;
  void LoginGoogle(Callback<std::string, std::string> success = {}, Action fail = {}) override;

 protected:
  void OnCreate() override {}

 private:
  static void DemoLog(const std::string& text);
};

}  // namespace Kestro
