/*
 * Checks gifts, the card screen, balance labels, product purchases and the store buttons against
 * the stored Prefs values, the log and the UI. Each test builds its own TestWorld, directly or
 * inside the CardScreen and Shop fixtures, then sets balances and calls the code under test.
 * Counts that a component or product loads at its start are stored before Init or the first frame.
 * Several checks compare whole log lines, so a changed log text breaks them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_text.h"
#include "frontend/menu/rating_system.h"
#include "flow/progress/pref_keys.h"
#include "frontend/rewards/coins_diamonds_display_count.h"
#include "frontend/rewards/product_info.h"
#include "frontend/rewards/random_card_gift_generator.h"
#include "frontend/rewards/random_card_tier.h"
#include "frontend/rewards/store_products.h"

using engine::Prefs;

// One-entry lists make the drawn value certain, so exact texts and balances can be checked: 120 +
// 50 = 170 coins. No catalogue is passed, so product 3 is named by its id, and the last check
// shows that a product gift leaves the coins alone.
TEST(RandomCardTier, GiftsOfEachKind) {
  engine::TestWorld w;
  RandomCardTier tier;
  tier.Coins = {50};
  tier.Diamonds = {5};
  tier.ProductIds = {3};
  Prefs::SetInt(keys::TotalCoins, 120);
  EXPECT_EQ(tier.GiveGiftOfKind(GiftKind::Coins), "Congratulations You Have Recieved 50 Coins");
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 170);
  EXPECT_TRUE(w.log.Contains("Congratulations You Have Recieved 50 Coins"));
  EXPECT_EQ(tier.GiveGiftOfKind(GiftKind::Diamonds), "Congratulations You Have Recieved 5 Diamonds");
  EXPECT_EQ(Prefs::GetInt(keys::TotalDiamonds), 5);
  EXPECT_EQ(tier.GiveGiftOfKind(GiftKind::Product), "Congratulations You Have Recieved Product 3");
  EXPECT_EQ(Prefs::GetInt("Product3"), 1);
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 170);
}

// A product gift grants the product as a purchase would, for free; an owned
// non-consumable pays the tier's first coin amount instead.
TEST(RandomCardTier, AProductGiftGrantsTheProductOrCoinsWhenOwned) {
  engine::TestWorld w;
  std::vector<ProductInfo> catalogue(2);
  catalogue[0].ProductId = 20;
  catalogue[0].ProductName = "巴士红漆 Bus Red Paint";
  catalogue[0].Consumeable = false;
  catalogue[0].PurchaseWithCoins = true;
  catalogue[0].PriceInCoins = 300;
  catalogue[1].ProductId = 21;
  catalogue[1].ProductName = "Spare Tyre";
  catalogue[1].Consumeable = true;
  std::vector<int> granted;
  // The lambda refers to the local vector and the hook is shared by the whole process, so it has
  // to be cleared before this test returns.
  ProductInfo::SetGrantedHook([&](const ProductInfo& p) { granted.push_back(p.ProductId); });
  RandomCardTier paint;
  paint.Coins = {75, 150};
  paint.ProductIds = {20};
  Prefs::SetInt(keys::TotalCoins, 40);

  EXPECT_EQ(paint.GiveGiftOfKind(GiftKind::Product, catalogue),
            "Congratulations You Have Recieved 巴士红漆 Bus Red Paint");
  EXPECT_EQ(Prefs::GetInt("Product20"), 1);
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 40) << "free, like nothing else";
  // The log line joins the key and the new count without a space: "Product20" and "1".
  EXPECT_TRUE(w.log.Contains("Updating Product Product201"));
  EXPECT_EQ(granted, std::vector<int>{20});

  // The second gift finds the paint owned. The tier's first amount is paid, 40 + 75 = 115, the
  // count stays 1 and the hook is not called again.
  EXPECT_EQ(paint.GiveGiftOfKind(GiftKind::Product, catalogue),
            "巴士红漆 Bus Red Paint 已拥有 already yours: Congratulations You Have Recieved 75 Coins");
  EXPECT_EQ(Prefs::GetInt("Product20"), 1);
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 115);
  EXPECT_EQ(granted.size(), 1u);

  RandomCardTier tyre;
  tyre.ProductIds = {21};
  // Stored after the catalogue was built, so a result of 3 proves that the gift reads the count
  // from Prefs and not from the catalogue entry, which still says 0.
  Prefs::SetInt("Product21", 2);
  EXPECT_EQ(tyre.GiveGiftOfKind(GiftKind::Product, catalogue), "Congratulations You Have Recieved Spare Tyre");
  EXPECT_EQ(Prefs::GetInt("Product21"), 3);
  ProductInfo::SetGrantedHook(nullptr);
}

TEST(RandomCardTier, TheThreeKindsComeAThirdOfTheTimeEach) {
  engine::TestWorld w;
  RandomCardTier tier;
  // Every list holds one entry, and the amounts are 1, so each gift adds exactly 1 to one of three
  // counters. The counters therefore tell how often each kind was drawn, and their sum must be the
  // number of draws.
  tier.Coins = {1};
  tier.Diamonds = {1};
  tier.ProductIds = {9};
  const int draws = 3000;
  for (int i = 0; i < draws; ++i) tier.GiveRandomGift();
  const int products = Prefs::GetInt("Product9");
  const int coins = Prefs::GetInt(keys::TotalCoins);
  const int diamonds = Prefs::GetInt(keys::TotalDiamonds);
  EXPECT_EQ(products + coins + diamonds, draws);
  // A third is 1000; 4.5 standard deviations (26 each) either side.
  for (int n : {products, coins, diamonds}) EXPECT_NEAR(n, draws / 3, 120);
}

// Two entries for each of three kinds make six possible messages, each with a chance of one in
// six. With independent draws, the chance that 200 gifts miss one of them is far below one in a
// billion.
TEST(RandomCardTier, RandomGiftsDrawEveryKindAndAmount) {
  engine::TestWorld w;
  RandomCardTier tier;
  tier.Coins = {10, 20};
  tier.Diamonds = {1, 2};
  tier.ProductIds = {7, 8};
  std::vector<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string m = tier.GiveRandomGift();
    if (std::find(seen.begin(), seen.end(), m) == seen.end()) seen.push_back(m);
  }
  EXPECT_EQ(seen.size(), 6u);
  // What the messages announce is what was granted.
  int coins = 0, diamonds = 0, products = 0;
  // GiveGiftOfKind logs each message once, so adding up the logged amounts gives the totals that
  // Prefs should hold.
  for (const std::string& l : w.log.Lines()) {
    if (l == CoinGiftMessage(10)) coins += 10;
    if (l == CoinGiftMessage(20)) coins += 20;
    if (l == DiamondGiftMessage(1)) diamonds += 1;
    if (l == DiamondGiftMessage(2)) diamonds += 2;
    if (l == ProductGiftMessage("Product 7") || l == ProductGiftMessage("Product 8")) ++products;
  }
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), coins);
  EXPECT_EQ(Prefs::GetInt(keys::TotalDiamonds), diamonds);
  EXPECT_EQ(Prefs::GetInt("Product7") + Prefs::GetInt("Product8"), products);
}

// The tier has no entries at all, so both kinds must return an empty message and leave the balance
// at 0, with the error naming the list that was needed.
TEST(RandomCardTier, AnEmptyListGrantsNothing) {
  engine::TestWorld w;
  RandomCardTier tier;
  EXPECT_EQ(tier.GiveGiftOfKind(GiftKind::Coins), "");
  EXPECT_EQ(tier.GiveGiftOfKind(GiftKind::Product), "");
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 0);
  EXPECT_TRUE(w.log.Contains("Gift tier has no coins to draw from"));
}

namespace {

// Stands in for the gameplay screen and counts messages. Send reaches the method by its name in
// the operation table, so the string there must match the generator's Message.
class GiftReceiver : public engine::Component {
 public:
  int gifts = 0;
  void GiftDidGivenNonStatic() { ++gifts; }
  const engine::Operations* GetOperations() const override {
    static const engine::OpTable<GiftReceiver> ops{
        {"GiftDidGivenNonStatic", &GiftReceiver::GiftDidGivenNonStatic}};
    return &ops;
  }
};

// Builds a card screen with two cards, a done button, a wired result text and the given number of
// tiers. Tier t holds 100 * (t + 1) coins, t + 1 diamonds and product t, so tier 1 pays 200 coins,
// 2 diamonds or product 1. The pointers refer to objects of the fixture's own world and are valid
// as long as it lives.
struct CardScreen {
  engine::TestWorld w;
  RandomCardGiftGenerator* gen = nullptr;
  GiftReceiver* receiver = nullptr;
  engine::UiText* wired = nullptr;

  explicit CardScreen(int tiers, bool namedResult = false) {
    receiver = &w.engine.CreateObject("Screens").Add<GiftReceiver>();
    auto& root = w.engine.CreateObject("CardScreen");
    w.engine.BeginBuild();
    gen = &root.Add<RandomCardGiftGenerator>();
    wired = &w.engine.CreateObject("Wired", &root).Add<engine::UiText>();
    gen->CardResultShowText = wired;
    // Made before the first frame, because the generator looks the name up in OnFirstFrame.
    if (namedResult) w.engine.CreateObject(kRandomCardResultName).Add<engine::UiText>();
    for (int i = 0; i < 2; ++i) gen->Buttons.push_back(&w.engine.CreateObject("Card", &root));
    gen->DoneButton = &w.engine.CreateObject("Done", &root);
    gen->GiftMessageReceiver = &receiver->Object();
    gen->Message = "GiftDidGivenNonStatic";
    for (int t = 0; t < tiers; ++t) {
      RandomCardTier tier;
      tier.Coins = {100 * (t + 1)};
      tier.Diamonds = {t + 1};
      tier.ProductIds = {t};
      gen->Tiers.push_back(tier);
    }
    w.engine.EndBuild();
    // Runs the generator's OnFirstFrame, which hides the done button; the tests rely on that
    // starting state.
    w.Frame();
  }
};

}  // namespace

// The kind is random here, so the text is matched by the beginning that coin, diamond and product
// messages share. The gift alone sends nothing; the receiver counts 1 after GiftMessage is called.
TEST(RandomCardGiftGenerator, AGiftHidesTheCardsAndShowsDone) {
  CardScreen s(3);
  EXPECT_FALSE(s.gen->DoneButton->ActiveSelf());
  s.gen->GiveRandomGiftFromTier(1);
  EXPECT_TRUE(s.w.log.Contains("Tier 1"));
  EXPECT_TRUE(s.w.log.Contains("Gift Message 1"));
  EXPECT_NE(s.wired->Text().find("Congratulations You Have Recieved "), std::string::npos);
  for (auto& b : s.gen->Buttons) EXPECT_FALSE(b->ActiveSelf());
  EXPECT_TRUE(s.gen->DoneButton->ActiveSelf());
  EXPECT_EQ(s.gen->GetTotalTiersCount(), 3);

  s.gen->GiftMessage();
  EXPECT_TRUE(s.w.log.Contains("Gift Message 2"));
  EXPECT_EQ(s.receiver->gifts, 1);
}

// With the receiver reset, GiftMessage must return without sending. The receiver object still
// exists in the world, so its count of 0 shows that nothing reached it.
TEST(RandomCardGiftGenerator, CardsStayWhenToldSoAndAMissingReceiverIsFine) {
  CardScreen s(1);
  s.gen->HideButtonsOnGiftGive = false;
  s.gen->GiftMessageReceiver.Reset();
  s.gen->GiveRandomGiftFromTier(0);
  for (auto& b : s.gen->Buttons) EXPECT_TRUE(b->ActiveSelf());
  s.gen->GiftMessage();
  EXPECT_EQ(s.receiver->gifts, 0);
}

// Both texts exist. The gift must go to the one found by name, and the wired one must stay empty.
TEST(RandomCardGiftGenerator, TheNamedResultTextReplacesTheWiredOne) {
  CardScreen s(1, true);
  EXPECT_NE(s.gen->CardResultShowText.Get(), s.wired);
  s.gen->GiveRandomGiftFromTier(0);
  EXPECT_FALSE(s.gen->CardResultShowText->Text().empty());
  EXPECT_TRUE(s.wired->Text().empty());
}

// Checks the level-to-tier formula with three tiers, then that the gift uses the same tier. Level
// 3 of 10 gives 0.9 and so tier 0, level 4 gives 1.2 and so tier 1, and level 7 gives 2.1 and so
// tier 2.
TEST(RandomCardGiftGenerator, TierGrowsWithTheLevel) {
  struct Case {
    int selected, total;
    bool totalSet;
    int tier;
  };
  const Case cases[] = {
      {0, 10, true, 0}, {5, 10, true, 1}, {9, 10, true, 2},
      // Either side of each tier boundary, and levels exactly on one.
      {3, 10, true, 0}, {4, 10, true, 1}, {6, 10, true, 1}, {7, 10, true, 2},
      {1, 6, true, 0}, {2, 6, true, 1}, {3, 6, true, 1}, {4, 6, true, 2}, {5, 6, true, 2},
      // Past the end: the last tier.
      {10, 10, true, 2}, {40, 10, true, 2},
      // "TotalLevels" has no writer: 0 is taken as 17 levels.
      {0, 0, false, 0}, {6, 0, false, 1}, {16, 0, false, 2}, {16, 0, true, 2},
  };
  for (const Case& c : cases) {
    // A new screen for each case starts with the done button hidden, so the last check shows that
    // this case's gift revealed it.
    CardScreen s(3);
    Prefs::SetInt(keys::SelectedLevel, c.selected);
    // Cases without totalSet leave the key absent, which has to act like a stored 0: level 16 of
    // the assumed 17 gives 2.82, so tier 2.
    if (c.totalSet) Prefs::SetInt(keys::TotalLevels, c.total);
    EXPECT_EQ(s.gen->TierIndexForSelectedLevel(), c.tier) << c.selected << "/" << c.total;
    s.gen->GiveRandomGiftWithSelectedLevel();
    // The log shows the stored total, so it reads 0 even where the formula used 17.
    EXPECT_TRUE(s.w.log.Contains("Selected Tier is " + std::to_string(c.selected) + "  Tier " +
                                 std::to_string(c.total)));
    EXPECT_TRUE(s.w.log.Contains("Tier " + std::to_string(c.tier)));
    EXPECT_TRUE(s.gen->DoneButton->ActiveSelf());
  }
}

TEST(RandomCardGiftGenerator, ATierThatDoesNotExistGivesNothing) {
  CardScreen s(2);
  s.gen->GiveRandomGiftFromTier(5);
  EXPECT_TRUE(s.w.log.Contains("Gift tier 5 does not exist (2 tiers)"));
  EXPECT_FALSE(s.gen->DoneButton->ActiveSelf());
  // With no tiers the scaled index is clamped to 0, which is still out of range, so no gift is
  // given.
  CardScreen none(0);
  none.gen->GiveRandomGiftWithSelectedLevel();
  EXPECT_FALSE(none.gen->DoneButton->ActiveSelf());
}

// The diamonds label stays unset for the first two frames, so the display also has to cope with a
// missing label. Once wired, it shows the balance on the next frame.
TEST(CoinsDiamondsDisplayCount, LabelsFollowTheBalancesEveryFrame) {
  engine::TestWorld w;
  auto& o = w.engine.CreateObject("Balances");
  auto& d = o.Add<CoinsDiamondsDisplayCount>();
  d.CoinsCountDisplay = &w.engine.CreateObject("Coins").Add<engine::UiText>();
  w.Frame();
  EXPECT_EQ(d.CoinsCountDisplay->Text(), "0");
  Prefs::SetInt(keys::TotalCoins, 1234);
  Prefs::SetInt(keys::TotalDiamonds, 7);
  w.Frame();
  EXPECT_EQ(d.CoinsCountDisplay->Text(), "1234");
  d.DiamondsCountDisplay = &w.engine.CreateObject("Diamonds").Add<engine::UiText>();
  w.Frame();
  EXPECT_EQ(d.DiamondsCountDisplay->Text(), "7");
  // Reading is all it does.
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 1234);
}

namespace {

// A product named "Turbo" with a full set of labels and images in its own world. A price of 0
// means it is not sold for that currency. The constructor does not call Init, so a test can store
// counts and balances first. The world is declared before the product and so outlives it on
// destruction.
struct Shop {
  engine::TestWorld w;
  ProductInfo p;
  engine::UiText* name = nullptr;
  engine::UiText* count = nullptr;
  engine::UiText* coins = nullptr;
  engine::UiText* diamonds = nullptr;
  engine::SceneObject* locked = nullptr;
  engine::SceneObject* owned = nullptr;

  Shop(int id, bool consumable, int coinPrice, int diamondPrice) {
    p.ProductId = id;
    p.ProductName = "Turbo";
    p.Consumeable = consumable;
    p.PurchaseWithCoins = coinPrice > 0;
    p.PriceInCoins = coinPrice;
    p.PurchaseWithDiamonds = diamondPrice > 0;
    p.PriceInDiamonds = diamondPrice;
    p.DoesContainsUI = true;
    auto text = [&](const char* n) { return &w.engine.CreateObject(n).Add<engine::UiText>(); };
    p.Product.Name = name = text("Name");
    p.Product.ConsumablePurchasedCount = count = text("Count");
    p.Product.PriceInCoins = coins = text("CoinPrice");
    p.Product.PriceInDiamonds = diamonds = text("DiamondPrice");
    p.Product.NonConsumableLockedImage = locked = &w.engine.CreateObject("Locked");
    p.Product.NonConsumablePurchasedImage = owned = &w.engine.CreateObject("Owned");
  }
  // Position of the first log line equal to the given text, or -1. Tests use 0 for the opening
  // line and a value above 0 for a later one, which also fails when the line is absent.
  int Index(const std::string& line) const {
    auto lines = w.log.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace

// The stored 4 replaces the default count of 0. A consumable shows its number, so both ownership
// images are hidden.
TEST(ProductInfo, InitLoadsTheCountAndShowsAConsumable) {
  Shop s(3, true, 100, 0);
  Prefs::SetInt("Product3", 4);
  s.p.Init();
  EXPECT_TRUE(s.w.log.Contains("Counstructor"));
  EXPECT_EQ(s.p.PurchasedCount, 4);
  EXPECT_EQ(s.name->Text(), "Turbo");
  EXPECT_EQ(s.count->Text(), "4");
  EXPECT_FALSE(s.locked->ActiveSelf());
  EXPECT_FALSE(s.owned->ActiveSelf());
  EXPECT_EQ(s.coins->Text(), "100");
  EXPECT_FALSE(s.diamonds->Object().ActiveSelf());  // not sold for diamonds
}

TEST(ProductInfo, NonConsumableImages) {
  Shop s(2, false, 0, 40);
  s.p.Init();
  EXPECT_FALSE(s.count->Object().ActiveSelf());
  EXPECT_TRUE(s.locked->ActiveSelf());  // left as the scene has it
  EXPECT_FALSE(s.owned->ActiveSelf());
  EXPECT_FALSE(s.coins->Object().ActiveSelf());
  EXPECT_EQ(s.diamonds->Text(), "40");
  // Called directly, so no price is paid; the count goes from 0 to 1, and the images change
  // without another Init.
  s.p.UpdatePurchase();
  EXPECT_FALSE(s.locked->ActiveSelf());
  EXPECT_TRUE(s.owned->ActiveSelf());
}

// Each row sets what is owned, the price and the balance, then names the expected result and, for
// a refusal, the log line that tells which check stopped it. A refusal must leave both the coins
// and the count as they were.
TEST(ProductInfo, CoinPurchases) {
  struct Case {
    bool consumable;
    int owned, price, coins;
    bool sellsForCoins;
    bool ok;
    const char* out;
  };
  const Case cases[] = {
      {true, 0, 100, 250, true, true, nullptr},
      {true, 3, 100, 100, true, true, nullptr},  // exactly the price: leaves 0
      {true, 0, 100, 99, true, false, "Out 2"},
      {true, 0, 100, 500, false, false, "Out 1"},
      {false, 1, 100, 500, true, false, "Out 3"},
      {false, 0, 100, 500, true, true, nullptr},
  };
  for (const Case& c : cases) {
    Shop s(3, c.consumable, c.price, 0);
    // Overrides the flag that Shop derived from the price, so a product with a price of 100 can
    // still be one not sold for coins.
    s.p.PurchaseWithCoins = c.sellsForCoins;
    Prefs::SetInt("Product3", c.owned);
    Prefs::SetInt(keys::TotalCoins, c.coins);
    s.p.Init();
    // Init logs a line of its own; clearing it makes the purchase's first line index 0.
    s.w.log.Clear();
    EXPECT_EQ(s.p.TryPurchaseWithCoins(), c.ok);
    EXPECT_EQ(s.Index("Trying To Purchase 3 Price  100 Total Coins " + std::to_string(c.coins)), 0);
    if (c.ok) {
      EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), c.coins - c.price);
      EXPECT_EQ(Prefs::GetInt("Product3"), c.owned + 1);
      EXPECT_TRUE(s.w.log.Contains("Updating Product Product3" + std::to_string(c.owned + 1)));
    } else {
      EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), c.coins);
      EXPECT_EQ(Prefs::GetInt("Product3"), c.owned);
      EXPECT_GT(s.Index(c.out), 0);
    }
  }
}

// The first purchase leaves 100 - 10 = 90 coins, enough for another, so ownership alone causes the
// refusal. The whole log is compared, which fixes the order of its three lines and rules out extra
// ones.
TEST(ProductInfo, ASecondNonConsumablePurchaseLogsWhy) {
  Shop s(3, false, 10, 0);
  Prefs::SetInt(keys::TotalCoins, 100);
  s.p.Init();
  ASSERT_TRUE(s.p.TryPurchaseWithCoins());
  EXPECT_TRUE(s.w.log.Contains("Updating Product Product31"));
  s.w.log.Clear();
  EXPECT_FALSE(s.p.TryPurchaseWithCoins());
  EXPECT_EQ(s.w.log.Lines(),
            (std::vector<std::string>{"Trying To Purchase 3 Price  10 Total Coins 90",
                                      "Non-Consumable Already Purchased, Cannot Purchase More",
                                      "Out 3"}));
}

// The same checks for diamonds: 5 of 5 leaves 0, 4 is too few, and 50 does not help when the
// product is not sold for diamonds. The count starts at 0 and becomes 1 on success.
TEST(ProductInfo, DiamondPurchases) {
  struct Case {
    int price, diamonds;
    bool sells, ok;
    const char* out;
  };
  for (Case c : {Case{5, 5, true, true, nullptr}, Case{5, 4, true, false, "Out 2"},
                 Case{5, 50, false, false, "Out 1"}}) {
    Shop s(4, true, 0, c.price);
    s.p.PurchaseWithDiamonds = c.sells;
    Prefs::SetInt(keys::TotalDiamonds, c.diamonds);
    s.p.Init();
    s.w.log.Clear();
    EXPECT_EQ(s.p.TryPurchaseWithDiamonds(), c.ok);
    EXPECT_EQ(s.Index("Trying To Purchase 4 Price  " + std::to_string(c.price)), 0);
    EXPECT_EQ(Prefs::GetInt(keys::TotalDiamonds), c.ok ? c.diamonds - c.price : c.diamonds);
    EXPECT_EQ(Prefs::GetInt("Product4"), c.ok ? 1 : 0);
    if (c.out) { EXPECT_GT(s.Index(c.out), 0); }
  }
}

// One product is sold for both currencies, so the two paths can be compared. The diamond purchase
// leaves the stored event count at 0, and two coin purchases bring it to 2.
TEST(ProductInfo, OnlyCoinPurchasesRaiseTheRatingEvent) {
  Shop s(1, true, 10, 1);
  auto& r = s.w.engine.CreateObject("RatingSystem").Add<RatingSystem>();
  r.RatingEvents = {{kAnyCoinPurchaseEvent, 3}};
  Prefs::SetInt(keys::TotalCoins, 100);
  Prefs::SetInt(keys::TotalDiamonds, 100);
  s.p.Init();
  ASSERT_TRUE(s.p.TryPurchaseWithDiamonds());
  EXPECT_EQ(Prefs::GetInt(kAnyCoinPurchaseEvent), 0);
  ASSERT_TRUE(s.p.TryPurchaseWithCoins());
  ASSERT_TRUE(s.p.TryPurchaseWithCoins());
  EXPECT_EQ(Prefs::GetInt(kAnyCoinPurchaseEvent), 2);
  // A failed purchase is no purchase.
  Prefs::SetInt(keys::TotalCoins, 0);
  EXPECT_FALSE(s.p.TryPurchaseWithCoins());
  EXPECT_EQ(Prefs::GetInt(kAnyCoinPurchaseEvent), 2);
}

// Two products at 50 coins each are bought through the store's index-based methods, and the status
// text is checked after each try. The first call goes by operation name, as a button would make
// it.
TEST(StoreProducts, ButtonsBuyByIndexAndSayWhatHappened) {
  engine::TestWorld w;
  auto& o = w.engine.CreateObject("Store");
  w.engine.BeginBuild();
  auto& store = o.Add<StoreProducts>();
  ProductInfo a;
  a.ProductId = 0;
  a.ProductName = "燃油 Fuel";
  a.PurchaseWithCoins = true;
  a.PriceInCoins = 50;
  ProductInfo b = a;
  b.ProductId = 1;
  b.ProductName = "漆 Paint";
  b.Consumeable = false;
  store.Products = {a, b};
  store.Status = &w.engine.CreateObject("Status").Add<engine::UiText>();
  w.engine.EndBuild();
  // Stored before the first frame, when the store loads its products' counts.
  Prefs::SetInt("Product1", 1);
  Prefs::SetInt(keys::TotalCoins, 60);
  w.Frame();
  EXPECT_EQ(store.Products[1].PurchasedCount, 1);  // loaded at start

  ASSERT_TRUE(store.Call("BuyWithCoins", 0));
  EXPECT_EQ(store.Status->Text(), "已购买 燃油 Bought Fuel");
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 10);
  // After the first purchase 60 - 50 = 10 coins are left, too few for a second.
  store.BuyWithCoins(0);
  EXPECT_EQ(store.Status->Text(), "金币不足 Not enough coins");
  // The balance is too low here as well, but the text must name ownership as the reason.
  store.BuyWithCoins(1);
  EXPECT_EQ(store.Status->Text(), "漆 已拥有 Paint is already yours");
  store.BuyWithDiamonds(0);
  EXPECT_EQ(store.Status->Text(), "燃油 不能用钻石购买 Fuel cannot be bought with diamonds");
  store.BuyWithCoins(9);
  EXPECT_TRUE(w.log.Contains("Store has no product at index 9"));
}
