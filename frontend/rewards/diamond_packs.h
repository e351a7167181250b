// DiamondPacks: the diamond packs of the Store, paid with money through
// the channel (KestroSdk::Pay, the channel's payment dialog), and the
// game's receiver of payment results.
//
// A pack button notes the order (DiamondOrders::Start) and then pays; the
// result comes back whenever the channel sends it, whatever screen is open
// then, to GamePayResult, which settles the order: diamonds added once and
// a toast "已到账 ... delivered", or for a declined or cancelled payment
// nothing added and the toast "支付未完成 Payment not completed". The Store
// never waits for an answer: its buttons stay usable throughout.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"
#include "sdk/facade/pay_result.h"

struct DiamondPack {
  std::string ProductId;  // the channel's product id, "diamonds_60"
  std::string Name;       // "60 钻石 Diamonds"
  std::string Desc;
  int Diamonds = 0;
  int Price = 0;  // in the channel's smallest unit (fen): 600 is 6 yuan
};

class DiamondPacks : public engine::Component {
 public:
  std::vector<DiamondPack> Packs;
  engine::Ref<engine::UiText> Status;

  void BuyPack(int index);

  void OnCreated() override;
  const engine::Operations* GetOperations() const override;

  // A payment's result: settles its order and tells the player.
  static void PaymentAnswered(bool success, const std::string& productId,
                              const std::string& orderId);
  // "¥6", "¥9.80"
  static std::string PriceText(int fen);

 private:
  static inline engine::Ref<DiamondPacks> shown_;
};

// The receiver the facade creates under KestroSdk::PAY_RESULT_CLASS_NAME:
// the SDK's success line, then the order settled.
class GamePayResult : public Kestro::KestroSdkPayResult {
 public:
  void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                   const std::string& failedCode, const std::string& failedMsg) override;
  // Registers it in the SDK's class registry; before the facade binds.
  static void Register();
};

// A short message to the player on the SDK's toast overlay (also logged
// as "Toast: <text>").
void EconomyToast(const std::string& text);
