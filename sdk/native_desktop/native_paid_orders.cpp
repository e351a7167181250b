// Payments and the paid-order bookkeeping: order numbers that count on
// across runs, the payment request's dialog and answers, and every paid
// order kept in the preference store until the game confirms its delivery,
// so the ones it never confirmed can be reported again after a login.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "sdk/channel/pel_params.h"
#include "sdk/core/log_mask.h"
#include "sdk/core/zjson.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using PelSDK::FromAndroid;
using namespace native_desktop;

namespace {

constexpr const char* kPaidOrdersKey = "NativeSdkPaidOrders";
constexpr const char* kOrderCountKey = "NativeSdkOrderCount";

// Paid orders the game has not confirmed: [{"productId":..,"orderId":..}].
Kestro::ZNode PaidOrders() {
  const std::string text = engine::Prefs::GetString(kPaidOrdersKey);
  if (text.empty()) return Kestro::ZNode::array();
  try {
    Kestro::ZNode list = Kestro::ZJson::Parse(text);
    if (list.is_array()) return list;
  } catch (const Kestro::ZJsonError&) {
  }
  engine::Log::Error(std::string(kLog) + "the kept paid orders cannot be read; starting afresh");
  return Kestro::ZNode::array();
}

void KeepPaidOrders(const Kestro::ZNode& list) {
  engine::Prefs::SetString(kPaidOrdersKey, Kestro::ZJson::Dump(list));
}

std::string PayJsonText(const Kestro::ZNode& o, const char* name) {
  auto it = o.find(name);
  return it != o.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

// Orders paid in this run or an earlier one that the game never confirmed:
// reported again, after the login answer.
void DesktopNativeSdk::PaidOrdersAfterLogin() {
  const double after = settings.answerDelay + 0.1;
  for (const Kestro::ZNode& o : PaidOrders()) {
    if (!o.is_object()) continue;
    const std::string orderId = PayJsonText(o, "orderId");
    engine::Log::Info(std::string(kLog) + "order " + orderId + " paid but not delivered: reported again");
    Kestro::ZNode r = Kestro::ZNode::object();
    r["payResult"] = "0";
    r["productId"] = PayJsonText(o, "productId");
    r["orderId"] = orderId;
    Answer(FromAndroid::PayResult, Kestro::ZJson::Dump(r), after);
  }
}

void DesktopNativeSdk::RequestPay(const std::string& msg, DesktopNativeScreens& s) {
  const Outcome out = settings.outcome;
  const double d = settings.answerDelay;
  const bool auto_ = !Interactive();
  Kestro::ZNode p;
  try {
    p = Kestro::ZJson::Parse(msg);
  } catch (const Kestro::ZJsonError& e) {
    engine::Log::Error(std::string(kLog) + "purchase request is not JSON: " + e.what());
    return;
  }
  if (!p.is_object()) return;
  const std::string productId = PayJsonText(p, "productId");
  const int number = engine::Prefs::GetInt(kOrderCountKey) + 1;
  engine::Prefs::SetInt(kOrderCountKey, number);
  const std::string orderId = "DESKTOP-" + std::to_string(number);
  const int32_t price = p.contains("price") && p["price"].is_number_integer() ? p["price"].get<int32_t>() : 0;
  auto answer = [this, productId, orderId](bool paid) {
    if (paid) {
      // Paid: kept until the game confirms the delivery.
      Kestro::ZNode list = PaidOrders();
      list.push_back(Kestro::ZNode{{"productId", productId}, {"orderId", orderId}});
      KeepPaidOrders(list);
    }
    Kestro::ZNode r = Kestro::ZNode::object();
    r["payResult"] = paid ? "0" : "1";
    r["productId"] = productId;
    r["orderId"] = orderId;
    for (int i = 0; i < std::max(1, settings.payAnswers); ++i)
      Answer(FromAndroid::PayResult, Kestro::ZJson::Dump(r), 0.1 * i);
  };
  if (out == Outcome::Fail) {
    Answer(FromAndroid::PayResult,
           Kestro::ZJson::Dump(Kestro::ZNode{{"payResult", 1}, {"productId", productId}, {"orderId", orderId}}), d);
    return;
  }
  s.ShowPayDialog(PayJsonText(p, "productName"), PayJsonText(p, "productDesc"), price, answer);
  if (auto_ && out == Outcome::Succeed) s.After(d, [&s] { s.ClosePay(true); });
  if (auto_ && out == Outcome::Cancel) s.After(d, [&s] { s.ClosePay(false); });
  if (auto_ && out == Outcome::Never) s.After(d, [&s] { s.DropPay(); });
}

void DesktopNativeSdk::ConfirmDelivery(const std::string& orderId) {
  engine::Log::Info(std::string(kLog) + "order " + MaskSecrets(orderId) + " delivered");
  Kestro::ZNode list = PaidOrders(), left = Kestro::ZNode::array();
  for (const Kestro::ZNode& o : list)
    if (!(o.is_object() && PayJsonText(o, "orderId") == orderId)) left.push_back(o);
  if (left.size() != list.size()) KeepPaidOrders(left);
}

}  // namespace Kestro
