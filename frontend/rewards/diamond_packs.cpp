/*
 * Sells diamond packs through the payment SDK and tells the player how each payment ended. BuyPack
 * notes the order, shows the paying status and sends the payment; the answer comes in through
 * GamePayResult, which hands it to PaymentAnswered to settle the order and show the result.
 * Register has to run before the SDK looks up its payment result class, or answers never reach
 * this code.
 */
#include "frontend/rewards/diamond_packs.h"

#include "engine/core/log.h"
#include "frontend/rewards/diamond_orders.h"
#include "sdk/default/toast_gui.h"
#include "sdk/core/class_registry.h"
#include "sdk/facade/kestro_sdk.h"

void EconomyToast(const std::string& text) {
  engine::Log::Info("Toast: " + text);
  Kestro::ToastGUI::Instance().ShowToast(text, 2.5f);
}

// Whole amounts get no decimals: 600 gives "¥6", 1250 gives "¥12.50", and 1205 gives "¥12.05",
// where the added zero keeps the 5 from reading as fifty.
std::string DiamondPacks::PriceText(int fen) {
  std::string s = "¥" + std::to_string(fen / 100);
  if (fen % 100 != 0) {
    const int cents = fen % 100;
    s += "." + std::string(cents < 10 ? "0" : "") + std::to_string(cents);
  }
  return s;
}

void DiamondPacks::OnCreated() {
  // The latest component created takes over the status line for payment answers.
  shown_ = this;
}

void DiamondPacks::BuyPack(int index) {
  if (index < 0 || index >= static_cast<int>(Packs.size())) {
    engine::Log::Error("Store has no diamond pack at index " + std::to_string(index));
    return;
  }
  const DiamondPack& p = Packs[index];
  // Noted before it is sent: an answer can only find an order that exists.
  DiamondOrders::Start(p.ProductId, p.Diamonds);
  const std::string paying = "支付中 Paying: " + p.Name + " " + PriceText(p.Price);
  engine::Log::Info("Store status: " + paying);
  // Set before Pay, so that an answer arriving during that call is not overwritten by the paying
  // text.
  if (Status) Status->SetText(paying);
  Kestro::KestroSdk::Instance().Pay(p.Price, p.ProductId, p.Name, p.Desc);
}

// Works without a store on screen: the order is settled and the toast shown either way, and only
// the status text needs a live component with a label.
void DiamondPacks::PaymentAnswered(bool success, const std::string& productId,
                                   const std::string& orderId) {
  const DiamondOrders::Settled s = DiamondOrders::Settle(success, productId, orderId);
  std::string text;
  switch (s.outcome) {
    case DiamondOrders::Outcome::Delivered:
      text = "已到账 +" + std::to_string(s.diamonds) + " 钻石 " + std::to_string(s.diamonds) +
             " Diamonds delivered";
      break;
    case DiamondOrders::Outcome::Failed:
      text = "支付未完成，未到账 Payment not completed: nothing added";
      break;
    case DiamondOrders::Outcome::AlreadyDelivered:
    case DiamondOrders::Outcome::NotWaiting:
      return;  // logged; the player was told when it was delivered
  }
  EconomyToast(text);
  if (DiamondPacks* shown = shown_.Get())
    if (shown->Status) {
      engine::Log::Info("Store status: " + text);
      shown->Status->SetText(text);
    }
}

const engine::Operations* DiamondPacks::GetOperations() const {
  static const engine::OpTable<DiamondPacks> ops{{"BuyPack", &DiamondPacks::BuyPack}};
  return &ops;
}

void GamePayResult::OnPayResult(bool success, const std::string& productId,
                                const std::string& orderId, const std::string& failedCode,
                                const std::string& failedMsg) {
  KestroSdkPayResult::OnPayResult(success, productId, orderId, failedCode, failedMsg);
  DiamondPacks::PaymentAnswered(success, productId, orderId);
}

void GamePayResult::Register() {
  // The factory is stored under the SDK's own class name, so an object made by that name is a
  // GamePayResult.
  Kestro::ClassRegistry::Register(Kestro::KestroSdk::PAY_RESULT_CLASS_NAME, [] {
    return std::unique_ptr<Kestro::SdkObject>(new GamePayResult());
  });
}
