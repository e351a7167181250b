// The payment operations of the facade. Outcomes of Pay and Gift do not come
// back here: the channel reports them through the listener to the receivers
// created by class name at binding time.
#include "sdk/facade/kestro_sdk.h"
#include "sdk/core/pay_types.h"

namespace Kestro {

void KestroSdk::Pay(int32_t price, const std::string& productId, const std::string& productName,
                    const std::string& productDesc) {
  Forward([&](BaseSdk& s) { s.Pay(price, productId, productName, productDesc); });
}
void KestroSdk::RequestProductInfo(RequestProductInfoResult complete) {
  ForwardOr([&](BaseSdk& s) { s.RequestProductInfo(complete); },
            [&] {
              if (complete) complete(true, {});
            });
}
void KestroSdk::RequestSubscribeStates(RequestSubscribeStatesResult complete, bool requestNew) {
  ForwardOr([&](BaseSdk& s) { s.RequestSubscribeStates(complete, requestNew); },
            [&] {
              if (complete) complete(true, {});
            });
}
void KestroSdk::RestoreCompletedPayInfo(Action success, Callback<std::string> fail) {
  ForwardOr([&](BaseSdk& s) { s.RestoreCompletedPayInfo(success, fail); },
            [&] {
              if (fail) fail("no support");
            });
}
void KestroSdk::Gift(const std::string& giftCode) {
  Forward([&](BaseSdk& s) { s.Gift(giftCode); });
}
bool KestroSdk::CanGift() {
  return Forward([&](BaseSdk& s) { return s.CanGift(); });
}

engine::DateTime SubscribeState::GetExpireDateTime() const {
  // Floor, so an instant before 1970 lands in the right second.
  int64_t seconds = expireTime / 1000;
  if (expireTime % 1000 < 0) --seconds;
  return engine::Clock::FromUnix(seconds + engine::Clock::LocalOffsetSeconds());
}

}  // namespace Kestro
