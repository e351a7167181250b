// DiamondOrders: diamond packs paid for with money through the channel,
// delivered exactly once.
//
//   std::string order = DiamondOrders::Start("diamonds_60", 60);  // before Pay
//   ...the channel answers, perhaps twice, perhaps after a restart...
//   auto s = DiamondOrders::Settle(true, "diamonds_60", channelOrderId);
//   if (s.outcome == DiamondOrders::Outcome::Delivered) ...s.diamonds...
//
// The record lives in the preference store ("DiamondOrders", JSON text)
// from the moment a payment starts: the orders waiting for their answer
// (the game's own order id, the product and its diamonds) and the channel
// order ids already delivered. A success for a product that has an order
// waiting delivers it: the diamonds and the updated record are written in
// one transaction, so a kill leaves either both or neither. A success whose
// channel order id was delivered before, or for which no order waits,
// adds nothing. A failure (declined or cancelled) closes the oldest
// waiting order of its product and adds nothing. An order never answered
// stays waiting; it blocks nothing.
#pragma once

#include <string>
#include <vector>

struct DiamondOrder {
  std::string order;    // the game's own id, "T3D-<n>"
  std::string product;  // the channel's product id
  int diamonds = 0;
};

class DiamondOrders {
 public:
  // Channel order ids remembered as delivered (the oldest go first).
  static constexpr size_t kDeliveredKept = 200;

  enum class Outcome { Delivered, AlreadyDelivered, NotWaiting, Failed };
  struct Settled {
    Outcome outcome = Outcome::NotWaiting;
    int diamonds = 0;  // added to "TotalDiamonds" (Delivered only)
  };

  // Notes a payment about to be sent; returns the game's order id.
  static std::string Start(const std::string& product, int diamonds);
  static Settled Settle(bool success, const std::string& product, const std::string& channelOrder);

  static std::vector<DiamondOrder> Waiting();
  static bool Delivered(const std::string& channelOrder);
};
