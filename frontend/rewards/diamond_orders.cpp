/*
 * Keeps the ledger of paid diamond orders as one JSON text in the preference store. Each public
 * call loads the record afresh, and Start and Settle write it back only after changing it, so
 * nothing is held in memory between calls. Start has to run before the answer arrives, because
 * Settle pairs an answer with a waiting order by product alone.
 */
#include "frontend/rewards/diamond_orders.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

using engine::Log;
using engine::Prefs;
using nlohmann::json;

namespace {

// next is the number the coming order will get. Both lists grow at the back, so their oldest entry
// is in front.
struct Record {
  int next = 1;
  std::vector<DiamondOrder> waiting;
  std::vector<std::string> delivered;
};

// A record that cannot be read is kept aside, never overwritten unseen.
Record Load() {
  Record r;
  const std::string text = Prefs::GetString(keys::DiamondOrders);
  if (text.empty()) return r;
  try {
    const json j = json::parse(text);
    // at() throws on a missing key and get() on a wrong type, so a record of the wrong shape ends
    // in the same catch as broken JSON.
    r.next = j.at("next").get<int>();
    for (const json& o : j.at("waiting"))
      r.waiting.push_back({o.at("order").get<std::string>(), o.at("product").get<std::string>(),
                           o.at("diamonds").get<int>()});
    for (const json& d : j.at("delivered")) r.delivered.push_back(d.get<std::string>());
  } catch (const json::exception& e) {
    const std::string aside = std::string(keys::DiamondOrders) + ".unreadable";
    Log::Error(std::string("Diamond orders: the stored record cannot be read (") + e.what() +
               "); kept as \"" + aside + "\", starting a new one");
    Prefs::SetString(aside, text);
    // A new record, not r, which may be half filled when the exception comes. The bad text stays
    // under its own key until the next Start writes over it.
    return Record{};
  }
  return r;
}

std::string Text(const Record& r) {
  json j;
  j["next"] = r.next;
  j["waiting"] = json::array();
  for (const DiamondOrder& o : r.waiting)
    j["waiting"].push_back({{"order", o.order}, {"product", o.product}, {"diamonds", o.diamonds}});
  j["delivered"] = r.delivered;
  return j.dump();
}

bool Has(const std::vector<std::string>& list, const std::string& s) {
  for (const std::string& x : list)
    if (x == s) return true;
  return false;
}

}  // namespace

std::string DiamondOrders::Start(const std::string& product, int diamonds) {
  Record r = Load();
  // With next at 4 the order becomes "T3D-4" and 5 is stored.
  const std::string order = "T3D-" + std::to_string(r.next++);
  r.waiting.push_back({order, product, diamonds});
  Prefs::SetString(keys::DiamondOrders, Text(r));
  Log::Info("Diamond order " + order + " waits for the payment of " + product);
  return order;
}

DiamondOrders::Settled DiamondOrders::Settle(bool success, const std::string& product,
                                             const std::string& channelOrder) {
  Record r = Load();
  Settled s;
  // Must come before the search for a waiting order: a repeated success would otherwise use up a
  // second, still unpaid order of the same product.
  if (success && !channelOrder.empty() && Has(r.delivered, channelOrder)) {
    Log::Info("Diamond order " + channelOrder + " was delivered before; nothing added");
    s.outcome = Outcome::AlreadyDelivered;
    return s;
  }
  // Searching from the front finds the oldest waiting order of the product.
  auto it = r.waiting.begin();
  while (it != r.waiting.end() && it->product != product) ++it;
  if (!success) {
    s.outcome = Outcome::Failed;
    if (it == r.waiting.end()) return s;
    Log::Info("Diamond order " + it->order + " of " + product + " not paid; nothing added");
    r.waiting.erase(it);
    Prefs::SetString(keys::DiamondOrders, Text(r));
    return s;
  }
  if (it == r.waiting.end()) {
    Log::Warning("Diamond payment " + channelOrder + " of " + product +
                 ": no order waits for it; nothing added");
    return s;
  }
  s.outcome = Outcome::Delivered;
  s.diamonds = it->diamonds;
  // Copied out because the erase below invalidates it, and the log line still needs the id.
  const std::string order = it->order;
  r.waiting.erase(it);
  if (!channelOrder.empty()) r.delivered.push_back(channelOrder);
  // At most one id is added per call, so dropping one is enough: the 201st pushes out the first.
  if (r.delivered.size() > kDeliveredKept) r.delivered.erase(r.delivered.begin());
  const int balance = Prefs::GetInt(keys::TotalDiamonds) + s.diamonds;
  Prefs::SetAll({{keys::TotalDiamonds, balance}, {keys::DiamondOrders, Text(r)}});
  Log::Info("Diamond order " + order + " delivered: +" + std::to_string(s.diamonds) +
            " diamonds (" + channelOrder + "), balance " + std::to_string(balance));
  return s;
}

std::vector<DiamondOrder> DiamondOrders::Waiting() {
  return Load().waiting;
}

bool DiamondOrders::Delivered(const std::string& channelOrder) {
  return Has(Load().delivered, channelOrder);
}
