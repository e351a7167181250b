// "Store" and "ProductPurchase": product lists bought with coins or
// diamonds, the balances, and the back button to the screen that opened
// them. Purchases are kept as counts in the preference store.
#include "content/scenes/frontend/front_end_scenes.h"
#include "content/scenes/frontend/front_end_ui.h"
#include "engine/core/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "frontend/rewards/store_products.h"
#include "flow/sceneflow/back_handlers.h"
#include "flow/sceneflow/store_back_buttons.h"

using engine::Color;
using engine::SceneObject;

namespace {

// A price of 0 means the product is not sold in that currency. Turbo Boost with 250 and 5 gets
// both purchase flags, while Fuel Refill with 100 and 0 gets only the coin flag.
ProductInfo Product(int id, const char* name, bool consumable, int coins, int diamonds) {
  ProductInfo p;
  p.ProductId = id;
  p.ProductName = name;
  p.Consumeable = consumable;
  p.PurchaseWithCoins = coins > 0;
  p.PriceInCoins = coins;
  p.PurchaseWithDiamonds = diamonds > 0;
  p.PriceInDiamonds = diamonds;
  p.DoesContainsUI = true;
  return p;
}

// A buy button whose own text is the price, so hiding the price (a
// currency the product is not sold for) hides the button with it.
engine::UiText& PriceButton(SceneObject& row, const std::string& name, engine::Vec2 pos,
                            StoreProducts& store, const char* op, int index, Color icon) {
  SceneObject& o = flow_ui::Node(row, name, pos, {220, 70});
  o.Add<engine::UiImage>().color = fe_ui::kAccent;
  // The index is fixed here as the argument of the click, so one operation on the store can serve
  // every row.
  o.Add<engine::UiButton>().onClick.Add(&store, op, index);
  auto& price = o.Add<engine::UiText>();
  price.fontSize = 30;
  flow_ui::Image(o, name + "Icon", {-80, 0}, {28, 28}, icon);
  return price;
}

// One row per product: name, owned count or mark, and a buy button per currency.
void BuildProductList(SceneObject& canvas, StoreProducts& store) {
  // Takes each product by reference, so the widget pointers set below stay in the store's own list
  // and not in a copy.
  for (int i = 0; i < static_cast<int>(store.Products.size()); ++i) {
    ProductInfo& p = store.Products[i];
    // Rows are 96 high and 110 apart, which leaves a gap of 14. Four rows end at y = 180; a fifth
    // would sit at 290, right on the status line.
    const float y = -150.0f + 110.0f * i;
    SceneObject& row = fe_ui::Panel(canvas, "Product" + engine::ToText(p.ProductId), {0, y},
                                    {1000, 96}, Color(0.1f, 0.13f, 0.2f, 0.95f));
    p.Product.Name = &fe_ui::Text(row, "Name", "", {-330, 0}, {280, 60}, 30);
    // The count and the two ownership marks share x = -120, so they are meant to be shown one at a
    // time.
    p.Product.ConsumablePurchasedCount =
        &fe_ui::Text(row, "OwnedCount", "0", {-120, 0}, {100, 60}, 28, Color(0.8f, 0.9f, 1));
    p.Product.NonConsumableLockedImage =
        &fe_ui::Text(row, "NotOwned", "未拥有 Not owned", {-120, 0}, {140, 50}, 22, Color(0.6f, 0.6f, 0.65f))
             .Object();
    p.Product.NonConsumablePurchasedImage =
        &fe_ui::Text(row, "Owned", "已拥有 Owned", {-120, 0}, {120, 50}, 24, Color(0.4f, 1, 0.5f)).Object();
    // Passes the position in Products, not the ProductId: No Ads has id 10 but is bought with
    // index 0. Reordering the list after this point would make the buttons buy the wrong product.
    p.Product.PriceInCoins = &PriceButton(row, "BuyCoins" + engine::ToText(i), {120, 0}, store,
                                          "BuyWithCoins", i, Color(1, 0.85f, 0.1f));
    p.Product.PriceInDiamonds = &PriceButton(row, "BuyDiamonds" + engine::ToText(i), {370, 0},
                                             store, "BuyWithDiamonds", i, Color(0.4f, 0.85f, 1));
  }
}

// Shared frame of both shops, which differ in title, products and the handler type behind the back
// button. That type has to answer to "StoreBackPressed", since the button refers to the operation
// by name.
template <class BackButton>
void BuildShop(const char* canvasName, const char* title, std::vector<ProductInfo> products) {
  SceneObject& canvas = flow_ui::Canvas(canvasName, Color(0.06f, 0.08f, 0.12f));
  auto& back = canvas.Add<BackButton>();
  canvas.Add<BackHandler>();
  auto& store = canvas.Add<StoreProducts>();
  // Must come before BuildProductList, which loops over this list and stores widget pointers in
  // its elements. Filled later, the shop would have no rows.
  store.Products = std::move(products);
  fe_ui::Text(canvas, "Title", title, {0, -290}, {600, 70}, 44);
  fe_ui::Balances(canvas, {470, -290});
  fe_ui::Button(canvas, "BackButton", "返回 Back", {-540, -290}, {170, 64}, &back, "StoreBackPressed",
                fe_ui::kQuiet);
  store.Status = &fe_ui::Text(canvas, "StoreStatus", "", {0, 290}, {900, 50}, 28,
                              Color(1, 0.9f, 0.5f));
  BuildProductList(canvas, store);
}

}  // namespace

void BuildStoreScene(engine::Engine&) {
  BuildShop<StoreSceneHandler>("Store", "商店 Store",
                               {Product(0, "燃油 Fuel Refill", true, 100, 0),
                                Product(1, "涡轮 Turbo Boost", true, 250, 5),
                                Product(2, "金漆 Gold Paint", false, 500, 0),
                                Product(3, "夜灯 Night Lights", false, 300, 0)});
}

// Everything here has a coin price of 0, so it sells for diamonds only. Its ids start at 10 and do
// not overlap the 0 to 3 used in the other shop.
void BuildProductPurchaseScene(engine::Engine&) {
  BuildShop<ProductSceneHandler>("ProductPurchase", "高级物品 Premium Items",
                                 {Product(10, "免广告 No Ads", false, 0, 50),
                                  Product(11, "车辆包 Vehicle Pack", false, 0, 30),
                                  Product(12, "金币翻倍 Coin Doubler", false, 0, 20)});
}
