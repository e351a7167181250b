/*
 * Logs and raises the ad life-cycle events, and owns the five handlers that channel code raises
 * and games subscribe to. The log line comes first, so it is present even if a subscriber throws.
 */
#include "sdk/facade/ad_listener.h"

#include "sdk/facade/kestro_sdk.h"

namespace Kestro {

void ADResultHandler::InvokeOnShowSuccess() {
  KestroSdk::Log(_handlerName + " OnShowSuccess");
  OnShowSuccess.Invoke();
}
void ADResultHandler::InvokeOnShowFail() {
  KestroSdk::Log(_handlerName + " OnShowFail");
  OnShowFail.Invoke();
}
void ADResultHandler::InvokeOnAdClicked() {
  KestroSdk::Log(_handlerName + " OnAdClicked");
  OnAdClicked.Invoke();
}
void ADResultHandler::InvokeOnAdClosed() {
  KestroSdk::Log(_handlerName + " OnAdClosed");
  OnAdClosed.Invoke();
}

// Built on the first call, which C++ makes thread-safe for local statics, and then shared by all
// callers, so subscriptions last until they are removed.
ADResultHandler& KestroADListener::BannerHandler() {
  static ADResultHandler h("BannerHandler");
  return h;
}
ADResultHandler& KestroADListener::VideoHandler() {
  static ADResultHandler h("VideoHandler");
  return h;
}
ADResultHandler& KestroADListener::InterHandler() {
  static ADResultHandler h("InterHandler");
  return h;
}
ADResultHandler& KestroADListener::BigNativeHandler() {
  static ADResultHandler h("BigNativeHandler");
  return h;
}
ADResultHandler& KestroADListener::FloatIconHandler() {
  static ADResultHandler h("FloatIconHandler");
  return h;
}

}  // namespace Kestro
