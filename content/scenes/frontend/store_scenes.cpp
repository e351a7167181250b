// "Store" and "ProductPurchase": the goods bought with coins or diamonds
// (content/scenes/store_goods.*), the Store's diamond packs bought with
// money through the channel, the balances, and the back button to the
// screen that opened them. Purchases are kept as counts in the preference
// store.
#include "content/scenes/frontend/front_end_scenes.h"
#include "content/scenes/frontend/front_end_ui.h"
#include "content/scenes/store_goods.h"
#include "engine/core/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "flow/sceneflow/back_handlers.h"
#include "flow/sceneflow/store_back_buttons.h"
#include "frontend/rewards/diamond_packs.h"
#include "frontend/rewards/store_products.h"

using engine::Color;
using engine::SceneObject;

namespace {

const Color kCoin(1, 0.85f, 0.1f);
const Color kDiamond(0.4f, 0.85f, 1);

// A buy button whose own text is the price, so hiding the price (a
// currency the product is not sold for) hides the button with it.
engine::UiText& PriceButton(SceneObject& row, const std::string& name, engine::Vec2 pos,
                            float width, engine::Component& target, const char* op, int index,
                            Color icon) {
  SceneObject& o = flow_ui::Node(row, name, pos, {width, 70});
  o.Add<engine::UiImage>().color = fe_ui::kAccent;
  o.Add<engine::UiButton>().onClick.Add(&target, op, index);
  auto& price = o.Add<engine::UiText>();
  price.fontSize = 30;
  if (icon.a > 0) flow_ui::Image(o, name + "Icon", {-width * 0.5f + 30, 0}, {28, 28}, icon);
  return price;
}

// Where a product list stands and how wide its columns are.
struct ListLayout {
  float x = 0, top = -150, width = 1000, step = 110, rowHeight = 96;
  float name = -330, nameWidth = 280, owned = -120, coins = 120, diamonds = 370, buttonWidth = 220;
};

// One row per product: name, owned count or mark, and a buy button per currency.
void BuildProductList(SceneObject& canvas, StoreProducts& store, const ListLayout& l) {
  for (int i = 0; i < static_cast<int>(store.Products.size()); ++i) {
    ProductInfo& p = store.Products[i];
    SceneObject& row =
        fe_ui::Panel(canvas, "Product" + engine::ToText(p.ProductId), {l.x, l.top + l.step * i},
                     {l.width, l.rowHeight}, Color(0.1f, 0.13f, 0.2f, 0.95f));
    p.Product.Name = &fe_ui::Text(row, "Name", "", {l.name, 0}, {l.nameWidth, 60}, 26);
    p.Product.ConsumablePurchasedCount =
        &fe_ui::Text(row, "OwnedCount", "0", {l.owned, 0}, {100, 60}, 28, Color(0.8f, 0.9f, 1));
    p.Product.NonConsumableLockedImage =
        &fe_ui::Text(row, "NotOwned", "未拥有 Not owned", {l.owned, 0}, {140, 50}, 22,
                     Color(0.6f, 0.6f, 0.65f))
             .Object();
    p.Product.NonConsumablePurchasedImage = &fe_ui::Text(row, "Owned", "已拥有 Owned", {l.owned, 0},
                                                         {120, 50}, 24, Color(0.4f, 1, 0.5f))
                                                 .Object();
    p.Product.PriceInCoins = &PriceButton(row, "BuyCoins" + engine::ToText(i), {l.coins, 0},
                                          l.buttonWidth, store, "BuyWithCoins", i, kCoin);
    p.Product.PriceInDiamonds =
        &PriceButton(row, "BuyDiamonds" + engine::ToText(i), {l.diamonds, 0}, l.buttonWidth, store,
                     "BuyWithDiamonds", i, kDiamond);
  }
}

// The diamond packs: name and the money price, paid through the channel.
void BuildPackList(SceneObject& canvas, DiamondPacks& packs, engine::Vec2 at) {
  SceneObject& panel = fe_ui::Panel(canvas, "DiamondPacks", {at.x, at.y}, {390, 430},
                                    Color(0.1f, 0.13f, 0.2f, 0.95f));
  fe_ui::Text(panel, "PacksTitle", "钻石礼包 Diamond packs", {0, -180}, {360, 50}, 28, kDiamond);
  for (int i = 0; i < static_cast<int>(packs.Packs.size()); ++i) {
    const DiamondPack& p = packs.Packs[i];
    const float y = -95.0f + 120.0f * i;
    flow_ui::Image(panel, "PackIcon" + engine::ToText(i), {-170, y}, {30, 30}, kDiamond);
    fe_ui::Text(panel, "PackName" + engine::ToText(i), p.Name, {-55, y}, {190, 50}, 22);
    auto& price = PriceButton(panel, "BuyPack" + engine::ToText(i), {122, y}, 125, packs, "BuyPack",
                              i, Color::Clear());
    price.SetText(DiamondPacks::PriceText(p.Price));
  }
}

template <class BackButton>
StoreProducts& BuildShop(const char* canvasName, const char* title,
                         std::vector<ProductInfo> products, const ListLayout& layout) {
  SceneObject& canvas = flow_ui::Canvas(canvasName, Color(0.06f, 0.08f, 0.12f));
  auto& back = canvas.Add<BackButton>();
  canvas.Add<BackHandler>();
  auto& store = canvas.Add<StoreProducts>();
  store.Products = std::move(products);
  fe_ui::Text(canvas, "Title", title, {0, -290}, {600, 70}, 44);
  fe_ui::Balances(canvas, {470, -290});
  fe_ui::Button(canvas, "BackButton", "返回 Back", {-540, -290}, {170, 64}, &back,
                "StoreBackPressed", fe_ui::kQuiet);
  // Under the list and above the banner strip a later visit brings (the
  // bottom 72 pixels of the reference screen).
  store.Status =
      &fe_ui::Text(canvas, "StoreStatus", "", {0, 258}, {1100, 36}, 24, Color(1, 0.9f, 0.5f));
  BuildProductList(canvas, store, layout);
  return store;
}

}  // namespace

void BuildStoreScene(engine::Engine&) {
  ListLayout goods;
  goods.x = -200;
  goods.top = -200;
  goods.step = 96;
  goods.rowHeight = 90;
  goods.width = 780;
  goods.name = -220;
  goods.nameWidth = 320;
  goods.owned = 20;
  goods.coins = 230;
  goods.diamonds = 230;
  goods.buttonWidth = 200;
  StoreProducts& store =
      BuildShop<StoreSceneHandler>("Store", "商店 Store", content::CoinGoods(), goods);
  SceneObject& canvas = store.Object();
  auto& packs = canvas.Add<DiamondPacks>();
  packs.Packs = content::DiamondPackList();
  packs.Status = store.Status;
  BuildPackList(canvas, packs, {430, 5});
}

void BuildProductPurchaseScene(engine::Engine&) {
  BuildShop<ProductSceneHandler>("ProductPurchase", "高级物品 Premium Items",
                                 content::DiamondGoods(), ListLayout{});
}
