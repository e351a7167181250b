// Ad life-cycle handlers: a game subscribes to KestroADListener's five
// handlers to learn when a banner, video, interstitial, big native ad or
// float icon was shown, failed, was clicked or closed; the channel
// implementation raises them on the main thread.
//
//   auto t = KestroADListener::InterHandler().SubscribeOnAdClosed([] { ... });
//   KestroADListener::InterHandler().UnsubscribeOnAdClosed(t);
//
// Subscribing is atomic and may happen on any thread.
#pragma once

#include <string>

#include "sdk/core/sdk_event.h"

namespace Kestro {

class IADResultHandler {
 public:
  using Token = SdkEvent<>::Token;
  virtual ~IADResultHandler() = default;
  virtual Token SubscribeOnShowSuccess(SdkEvent<>::Callback cb) = 0;
  virtual bool UnsubscribeOnShowSuccess(Token t) = 0;
  virtual Token SubscribeOnShowFail(SdkEvent<>::Callback cb) = 0;
  virtual bool UnsubscribeOnShowFail(Token t) = 0;
  virtual Token SubscribeOnAdClicked(SdkEvent<>::Callback cb) = 0;
  virtual bool UnsubscribeOnAdClicked(Token t) = 0;
  virtual Token SubscribeOnAdClosed(SdkEvent<>::Callback cb) = 0;
  virtual bool UnsubscribeOnAdClosed(Token t) = 0;
};

class IADResultHandlerInvoker {
 public:
  virtual ~IADResultHandlerInvoker() = default;
  virtual void InvokeOnShowSuccess() = 0;
  virtual void InvokeOnShowFail() = 0;
  virtual void InvokeOnAdClicked() = 0;
  virtual void InvokeOnAdClosed() = 0;
};

class ADResultHandler : public IADResultHandler, public IADResultHandlerInvoker {
 public:
  explicit ADResultHandler(std::string handlerName) : _handlerName(std::move(handlerName)) {}

  SdkEvent<> OnShowSuccess, OnShowFail, OnAdClicked, OnAdClosed;

  Token SubscribeOnShowSuccess(SdkEvent<>::Callback cb) override {
    return OnShowSuccess.Add(std::move(cb));
  }
  bool UnsubscribeOnShowSuccess(Token t) override { return OnShowSuccess.Remove(t); }
  Token SubscribeOnShowFail(SdkEvent<>::Callback cb) override {
    return OnShowFail.Add(std::move(cb));
  }
  bool UnsubscribeOnShowFail(Token t) override { return OnShowFail.Remove(t); }
  Token SubscribeOnAdClicked(SdkEvent<>::Callback cb) override {
    return OnAdClicked.Add(std::move(cb));
  }
  bool UnsubscribeOnAdClicked(Token t) override { return OnAdClicked.Remove(t); }
  Token SubscribeOnAdClosed(SdkEvent<>::Callback cb) override {
    return OnAdClosed.Add(std::move(cb));
  }
  bool UnsubscribeOnAdClosed(Token t) override { return OnAdClosed.Remove(t); }

  // Each writes "<name> OnShowSuccess" (and so on) to the SDK log, then
  // raises its event.
  void InvokeOnShowSuccess() override;
  void InvokeOnShowFail() override;
  void InvokeOnAdClicked() override;
  void InvokeOnAdClosed() override;

  const std::string& HandlerName() const { return _handlerName; }

 private:
  std::string _handlerName = "unknown";
};

class KestroADListener {
 public:
  static ADResultHandler& BannerHandler();
  static ADResultHandler& VideoHandler();
  static ADResultHandler& InterHandler();
  static ADResultHandler& BigNativeHandler();
  static ADResultHandler& FloatIconHandler();
};

}  // namespace Kestro
