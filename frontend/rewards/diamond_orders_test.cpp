/*
 * Exercises the order ledger through its public calls and the preference store of a TestWorld. The
 * first test walks a table of starts and answers over one store, so each row depends on the rows
 * before it. The second begins with a broken record and checks that a payment can still be started
 * and delivered.
 */
#include "frontend/rewards/diamond_orders.h"

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;
using Outcome = DiamondOrders::Outcome;

// Each step of a payment's life and what it leaves: the balance and the
// orders still waiting.
TEST(DiamondOrders, EachPaidOrderIsDeliveredOnce) {
  struct Step {
    const char* what;
    bool start;  // start a payment of product (else: an answer)
    bool success;
    const char* product;
    const char* channelOrder;
    // Compared for answers only; rows that start a payment fill it, success and channelOrder with
    // values nobody reads.
    Outcome outcome;
    int balance;
    size_t waiting;
  };
  // The balance begins at 5: the 60 pack makes it 65 and one 300 pack 365. The four starts take
  // T3D-1 to T3D-4; the decline closes T3D-2, C-3 delivers T3D-3, and T3D-4 is left waiting.
  const Step steps[] = {
      {"start 60", true, false, "diamonds_60", "", Outcome::Delivered, 5, 1},
      {"paid", false, true, "diamonds_60", "C-1", Outcome::Delivered, 65, 0},
      {"the same success again", false, true, "diamonds_60", "C-1", Outcome::AlreadyDelivered, 65,
       0},
      {"a success nothing waits for", false, true, "diamonds_60", "C-9", Outcome::NotWaiting, 65,
       0},
      {"start 300 twice", true, false, "diamonds_300", "", Outcome::Delivered, 65, 1},
      {"", true, false, "diamonds_300", "", Outcome::Delivered, 65, 2},
      {"one declined", false, false, "diamonds_300", "C-2", Outcome::Failed, 65, 1},
      {"the other paid", false, true, "diamonds_300", "C-3", Outcome::Delivered, 365, 0},
      {"a failure nothing waits for", false, false, "diamonds_980", "C-4", Outcome::Failed, 365, 0},
      {"start 980, never answered", true, false, "diamonds_980", "", Outcome::Delivered, 365, 1},
  };
  engine::TestWorld w;
  Prefs::SetInt(keys::TotalDiamonds, 5);
  const int amounts[] = {60, 300, 980};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.start) {
      const std::string p = s.product;
      const int diamonds = p == "diamonds_60"    ? amounts[0]
                           : p == "diamonds_300" ? amounts[1]
                                                 : amounts[2];
      // Searching backwards from position 0 can match only at the very start, so a result of 0
      // means the id has the prefix.
      EXPECT_EQ(DiamondOrders::Start(p, diamonds).rfind("T3D-", 0), 0u);
    } else {
      EXPECT_EQ(DiamondOrders::Settle(s.success, s.product, s.channelOrder).outcome, s.outcome);
    }
    EXPECT_EQ(Prefs::GetInt(keys::TotalDiamonds), s.balance);
    EXPECT_EQ(DiamondOrders::Waiting().size(), s.waiting);
  }
  // Only paid ids are remembered; C-2 was declined, so it is absent.
  EXPECT_TRUE(DiamondOrders::Delivered("C-1"));
  EXPECT_TRUE(DiamondOrders::Delivered("C-3"));
  EXPECT_FALSE(DiamondOrders::Delivered("C-2"));
  // The game's own order ids are never used twice.
  EXPECT_EQ(DiamondOrders::Waiting()[0].order, "T3D-4");
}

TEST(DiamondOrders, AnUnreadableRecordIsKeptAsideAndPaymentsGoOn) {
  engine::TestWorld w;
  // Cut off inside an array, so parsing throws.
  Prefs::SetString(keys::DiamondOrders, "{\"next\": 3, \"waiting\": [");
  EXPECT_TRUE(DiamondOrders::Waiting().empty());
  EXPECT_TRUE(w.log.Contains("Diamond orders: the stored record cannot be read"));
  EXPECT_EQ(Prefs::GetString("DiamondOrders.unreadable"), "{\"next\": 3, \"waiting\": [");
  // Start meets the broken text again, falls back to an empty record and writes it with the new
  // order, so Settle then reads a valid one.
  DiamondOrders::Start("diamonds_60", 60);
  EXPECT_EQ(DiamondOrders::Settle(true, "diamonds_60", "C-1").diamonds, 60);
  EXPECT_EQ(Prefs::GetInt(keys::TotalDiamonds), 60);
}
