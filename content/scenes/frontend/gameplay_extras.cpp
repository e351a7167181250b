/*
 * Builds two gameplay overlays, the gift card screen and the help panel, by creating the widgets
 * and handing them to a controller component that runs them. On the gift screen a card click
 * reaches the generator, which fills the result text; the Done button then sends the message on to
 * the receiver. On the help panel both buttons call the one controller, and the caller gets the
 * text to fill in.
 */
#include "content/scenes/frontend/gameplay_extras.h"

#include "content/scenes/frontend/front_end_ui.h"
#include "content/scenes/store_goods.h"
#include "engine/core/component.h"
#include "frontend/help/gp_help_controller.h"
#include "frontend/rewards/random_card_gift_generator.h"

using engine::Color;

namespace {

RandomCardTier Tier(int id, std::vector<int> coins, std::vector<int> diamonds,
                    std::vector<int> products) {
  RandomCardTier t;
  t.TierId = id;
  t.Coins = std::move(coins);
  t.Diamonds = std::move(diamonds);
  t.ProductIds = std::move(products);  // the Store's products
  return t;
}

// "Pick a card" is for before the pick: once the Done button is up (the gift
// given), the prompt goes and the result stands where the cards were.
class GiftPromptUntilPicked : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> prompt, done;
  void OnLateFrame() override {
    const bool picked = done && done->ActiveSelf();
    // Equal flags mean the prompt is in the wrong state: shown after the pick, or hidden before
    // it. SetActive is therefore called just on a change, not every frame. A missing Done button
    // counts as not picked.
    if (prompt && prompt->ActiveSelf() == picked) prompt->SetActive(!picked);
  }
};

}  // namespace

// The receiver needs a component that lists "GiftDidGivenNonStatic" in its operation table, since
// the message is sent by that name.
void BuildGiftCardScreen(engine::SceneObject& screen, engine::SceneObject& receiver) {
  auto& gen = screen.Add<RandomCardGiftGenerator>();
  // Early levels give the coin goods, later ones the diamond goods too.
  gen.Tiers = {Tier(0, {50, 100, 150}, {1, 2, 3}, {20, 21, 22, 23}),
               Tier(1, {150, 200, 300}, {3, 5}, {21, 22, 23, 24}),
               Tier(2, {300, 400, 500}, {5, 10}, {24, 30, 31, 32})};
  gen.Products = content::AllGoods();
  gen.GiftMessageReceiver = &receiver;
  gen.Message = "GiftDidGivenNonStatic";
  auto& prompt = fe_ui::Text(screen, "GiftPrompt", "选一张卡 Pick a card", {0, -102}, {580, 40}, 28);
  for (int i = 0; i < 3; ++i) {
    // Centres fall at -190, 0 and 190, so cards 160 wide stand 30 apart. All three call the same
    // operation, which is given nothing here to tell the cards apart.
    auto& card = fe_ui::Button(screen, "GiftCard" + std::to_string(i), "?",
                               {-190.0f + 190.0f * i, -5}, {160, 150}, &gen,
                               "GiveRandomGiftWithSelectedLevel", fe_ui::kAccent, 64);
    gen.Buttons.push_back(&card.Object());
  }
  // Shares the middle of the screen with the cards, so it stays empty until they have gone.
  gen.CardResultShowText = &fe_ui::Text(screen, "GiftResultText", "", {0, -5}, {600, 60}, 30,
                                        Color(1, 0.95f, 0.6f));
  auto& done = fe_ui::Button(screen, "GiftDoneButton", "完成 Done", {0, 165}, {220, 60}, &gen, "GiftMessage");
  done.submit = true;  // a game controller's A
  gen.DoneButton = &done.Object();
  // Sits on the screen rather than on the prompt it switches, so hiding the prompt doesn't touch
  // the watcher.
  auto& until = screen.Add<GiftPromptUntilPicked>();
  until.prompt = &prompt.Object();
  until.done = &done.Object();
}

engine::UiText& BuildGameplayHelpPanel(engine::SceneObject& canvas) {
  // The controller has a node of its own, apart from the menu and the button that take turns being
  // hidden.
  engine::SceneObject& root = flow_ui::Node(canvas, "GameplayHelp", {0, 0}, {10, 10});
  auto& help = root.Add<GPHelpController>();
  engine::SceneObject& menu = fe_ui::Panel(canvas, "HelpMenu", {-430, -70}, {380, 200});
  menu.Add<PanelAnimations>().clips = PanelAnimations::ScaleInOut(0.35f);
  fe_ui::Text(menu, "HelpTitle", "帮助 Help", {0, -75}, {300, 40}, 28, fe_ui::kAccent);
  // From just under the title downwards, so a long help never climbs into it.
  engine::UiText& text = fe_ui::Text(menu, "HelpMenuText", "", {0, 20}, {340, 130}, 22);
  // The title spans -95 to -55 and this box -45 to 85, y growing downwards, which leaves a gap of
  // 10.
  text.vAlign = engine::UiVAlign::Top;
  help.HelpMenu = &menu;
  help.CloseBtn = &fe_ui::Button(menu, "HelpCloseButton", "X", {165, -75}, {44, 44}, &help,
                                 "HelpClick", fe_ui::kQuiet, 24)
                       .Object();
  help.HelpBtn = &fe_ui::Button(canvas, "HelpButton", "?", {-600, -150}, {60, 60}, &help,
                                "HelpClick", fe_ui::kButton, 32)
                      .Object();
  // The panel starts open, so its reopening button starts hidden.
  help.HelpBtn->SetActive(false);
  return text;
}
