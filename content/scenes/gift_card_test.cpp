// The economy of the shipped game: a completed level deals the gift card,
// the card pays into the balances, the complete screen says what the level
// paid, and the Store sells for the coins earned that way.
#include <gtest/gtest.h>

#include <string>

#include "content/register.h"
#include "engine/core/engine.h"
#include "engine/core/script_hooks.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_text.h"
#include "game/gameplay/game_play_controller.h"

namespace {

using engine::Prefs;

struct Game {
  engine::TestWorld w;
  Game() { content::RegisterAll(w.engine); }
  bool Click(const std::string& target) {
    std::string why;
    const bool ok = engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why);
    EXPECT_TRUE(ok) << target << ": " << why;
    w.Frames(2);
    return ok;
  }
  bool Up(const std::string& name) {
    auto* o = w.engine.FindByNameIncludingInactive(name);
    return o && o->ActiveInHierarchy();
  }
  std::string Text(const std::string& name) {
    auto* o = w.engine.FindByNameIncludingInactive(name);
    auto* t = o ? o->Get<engine::UiText>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
  }
  // Plays level up to its end: the objective's OK, then the level is
  // complete (the zones' call, which the zone tests drive for real).
  void CompleteLevel(int level) {
    Prefs::SetInt("SelectedLevel", level);
    w.engine.LoadSceneNow("Gameplay");
    w.Frames(2);
    Click("ObjectiveOkButton");
    w.Frames(5);
    w.engine.FindFirst<GamePlayController>()->LevelComplete();
    w.Frames(2);
  }
};

TEST(GiftCard, ACompletedLevelDealsTheCardWhichPaysAndTheCompleteScreenSaysWhat) {
  Game g;
  Prefs::SetInt("UnlockedBusLevelsCount", 1);
  Prefs::SetInt("TotalCoins", 120);
  g.CompleteLevel(0);
  // The card comes first; the level is already stored as complete.
  EXPECT_TRUE(g.Up("RandomCardResult"));
  EXPECT_FALSE(g.Up("GameCompleteScreen"));
  EXPECT_EQ(Prefs::GetInt("UnlockedBusLevelsCount"), 2);
  EXPECT_EQ(g.w.log.Count("ShowInterstitial"), 0);
  // A second completion call while the card is up changes nothing.
  g.w.engine.FindFirst<GamePlayController>()->LevelComplete();
  EXPECT_EQ(g.w.log.Count("Selected level0"), 1);

  const int coins = Prefs::GetInt("TotalCoins"), diamonds = Prefs::GetInt("TotalDiamonds");
  EXPECT_TRUE(g.Up("GiftPrompt"));
  g.Click("GiftCard1");
  EXPECT_NE(g.Text("GiftResultText").find("Congratulations You Have Recieved"), std::string::npos);
  EXPECT_FALSE(g.Up("GiftCard1"));
  EXPECT_FALSE(g.Up("GiftPrompt"));  // picked: no more "Pick a card"
  g.Click("GiftDoneButton");
  EXPECT_FALSE(g.Up("RandomCardResult"));
  ASSERT_TRUE(g.Up("GameCompleteScreen"));
  EXPECT_EQ(g.w.log.Count("ShowInterstitial"), 1);
  const int paidCoins = Prefs::GetInt("TotalCoins") - coins, paidDiamonds = Prefs::GetInt("TotalDiamonds") - diamonds;
  EXPECT_EQ(g.Text("EarnedText"), "+" + std::to_string(paidCoins) + " 金币 Coins   +" +
                                      std::to_string(paidDiamonds) + " 钻石 Diamonds");
}

TEST(GiftCard, AGoodFromTheCardIsWhatTheCompleteScreenSaysTheLevelPaid) {
  Game g;
  // Levels until a card deals one of the Store's goods rather than money.
  std::string won;
  for (int seed = 0; seed < 40 && won.empty(); ++seed) {
    engine::Random::Seed(seed);
    g.CompleteLevel(0);
    g.Click("GiftCard0");
    const std::string result = g.Text("GiftResultText");
    const std::string lead = "Congratulations You Have Recieved ";
    if (result.rfind(lead, 0) == 0 && result.find(" Coins") == std::string::npos &&
        result.find(" Diamonds") == std::string::npos)
      won = result.substr(lead.size());
  }
  ASSERT_FALSE(won.empty()) << "no card dealt a good";
  g.Click("GiftDoneButton");
  ASSERT_TRUE(g.Up("GameCompleteScreen"));
  EXPECT_EQ(g.Text("EarnedText"), "+1 " + won);
}

TEST(GiftCard, CoinsEarnedFromLevelsBuyInTheStore) {
  Game g;
  engine::Random::Seed(3);
  // Levels until the cards have paid enough coins for the bus paint (300).
  int levels = 0;
  while (Prefs::GetInt("TotalCoins") < 300 && levels < 40) {
    g.CompleteLevel(levels % 17);
    g.Click("GiftCard0");
    g.Click("GiftDoneButton");
    ++levels;
  }
  const int earned = Prefs::GetInt("TotalCoins");
  ASSERT_GE(earned, 300) << "after " << levels << " levels";
  // A card may have given the paint already; then it cannot be bought twice.
  const bool gifted = Prefs::GetInt("Product20") > 0;
  g.w.engine.LoadSceneNow("Store");
  g.w.Frames(2);
  g.Click("BuyCoins0");
  EXPECT_EQ(Prefs::GetInt("TotalCoins"), gifted ? earned : earned - 300);
  EXPECT_EQ(Prefs::GetInt("Product20"), 1);
  const std::string status = g.Text("StoreStatus");
  EXPECT_NE(status.find("Bus Red Paint"), std::string::npos) << status;
}

}  // namespace
