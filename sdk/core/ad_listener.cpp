#include "sdk/core/ad_listener.h"

#include "sdk/core/sdk_log.h"

namespace Kestro {

void ADResultHandler::InvokeOnShowSuccess() {
  SdkLog::Write(_handlerName + " OnShowSuccess");
  OnShowSuccess.Invoke();
}
void ADResultHandler::InvokeOnShowFail() {
  SdkLog::Write(_handlerName + " OnShowFail");
  OnShowFail.Invoke();
}
void ADResultHandler::InvokeOnAdClicked() {
  SdkLog::Write(_handlerName + " OnAdClicked");
  OnAdClicked.Invoke();
}
void ADResultHandler::InvokeOnAdClosed() {
  SdkLog::Write(_handlerName + " OnAdClosed");
  OnAdClosed.Invoke();
}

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
