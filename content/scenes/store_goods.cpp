/*
 * One table of goods feeds the shop lists, the paint choices and the effects in play. Nothing here
 * stores ownership: each effect reads the saved product counts and paint choices when asked, so a
 * purchase shows the next time a colour or the horn is looked up. InstallGoods adds the step that
 * makes a granted paint the chosen one.
 */
#include "content/scenes/store_goods.h"

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

namespace content {

namespace {

bool Owned(int productId) {
  return engine::Prefs::GetInt(keys::Product(productId)) > 0;
}

// The prices decide the currency flags: a good at 300 coins and 0 diamonds becomes a coin purchase
// only.
ProductInfo Record(const Good& g) {
  ProductInfo p;
  p.ProductId = g.productId;
  p.ProductName = g.name;
  p.Consumeable = false;  // every good is kept once bought
  p.PurchaseWithCoins = g.coins > 0;
  p.PriceInCoins = g.coins;
  p.PurchaseWithDiamonds = g.diamonds > 0;
  p.PriceInDiamonds = g.diamonds;
  p.DoesContainsUI = true;
  return p;
}

}  // namespace

const std::vector<Good>& Goods() {
  // Ids from 20 up: the counts of the earlier goods (0-3, 10-12) may still
  // be stored and must not turn into these.
  static const std::vector<Good> goods{
      {20,
       "巴士红漆 Bus Red Paint",
       GoodKind::Paint,
       RoadFamily::Bus,
       {0.8f, 0.12f, 0.12f, 1},
       300,
       0},
      {21,
       "拖车银漆 Truck Silver Paint",
       GoodKind::Paint,
       RoadFamily::TrailerTruck,
       {0.78f, 0.8f, 0.84f, 1},
       300,
       0},
      {22,
       "货车橙漆 Cargo Orange Paint",
       GoodKind::Paint,
       RoadFamily::CargoTruck,
       {0.95f, 0.5f, 0.08f, 1},
       300,
       0},
      {23,
       "吉普沙漆 Jeep Sand Paint",
       GoodKind::Paint,
       RoadFamily::Jeep,
       {0.82f, 0.7f, 0.45f, 1},
       300,
       0},
      {24, "气喇叭 Air Horn", GoodKind::AirHorn, RoadFamily::Bus, {1, 1, 1, 1}, 400, 0},
      {30,
       "救援涂装 Rescue Livery",
       GoodKind::Livery,
       RoadFamily::Bus,
       {0.85f, 0.1f, 0.1f, 1},
       0,
       30},
      {31,
       "金色巴士 Gold Bus Paint",
       GoodKind::Paint,
       RoadFamily::Bus,
       {0.9f, 0.72f, 0.2f, 1},
       0,
       20},
      {32,
       "黑金吉普 Black Jeep Paint",
       GoodKind::Paint,
       RoadFamily::Jeep,
       {0.1f, 0.1f, 0.12f, 1},
       0,
       20},
  };
  return goods;
}

std::vector<ProductInfo> CoinGoods() {
  std::vector<ProductInfo> out;
  for (const Good& g : Goods())
    if (g.coins > 0) out.push_back(Record(g));
  return out;
}

std::vector<ProductInfo> DiamondGoods() {
  std::vector<ProductInfo> out;
  // Tests for no coin price, not for a diamond price, so each good lands in exactly one of the two
  // lists; one priced in both would appear only among the coin goods.
  for (const Good& g : Goods())
    if (g.coins == 0) out.push_back(Record(g));
  return out;
}

std::vector<ProductInfo> AllGoods() {
  std::vector<ProductInfo> out;
  for (const Good& g : Goods()) out.push_back(Record(g));
  return out;
}

std::vector<DiamondPack> DiamondPackList() {
  return {{"diamonds_60", "60 钻石 Diamonds", "60 颗钻石 60 diamonds", 60, 600},
          {"diamonds_300", "300 钻石 Diamonds", "300 颗钻石 300 diamonds", 300, 3000},
          {"diamonds_980", "980 钻石 Diamonds", "980 颗钻石 980 diamonds", 980, 9800}};
}

// Keeps table order and ignores ownership: Bus gives 20, then 31, even when neither is bought.
std::vector<PaintOption> PaintsOf(RoadFamily family) {
  std::vector<PaintOption> out;
  for (const Good& g : Goods())
    if (g.kind == GoodKind::Paint && g.family == family)
      out.push_back({g.productId, g.name, g.color});
  return out;
}

engine::Vec4 RoadPaint(RoadFamily family, engine::Vec4 factory) {
  // The family's enum number is part of the saved key, so reordering RoadFamily would hand saved
  // choices to other families.
  const int chosen = engine::Prefs::GetInt(keys::VehiclePaint(static_cast<int>(family)));
  for (const PaintOption& p : PaintsOf(family))
    if (p.ProductId == chosen && Owned(chosen)) {
      engine::Log::Info("Vehicle paint: family " + std::to_string(static_cast<int>(family)) +
                        " in " + p.Name);
      return p.Color;
    }
  return factory;
}

// Unlike road paints there is no saved choice: the first owned livery in the table applies.
engine::Vec4 HelicopterPaint(engine::Vec4 factory) {
  for (const Good& g : Goods())
    if (g.kind == GoodKind::Livery && Owned(g.productId)) {
      engine::Log::Info(std::string("Helicopter paint: ") + g.name);
      return g.color;
    }
  return factory;
}

bool AirHornOwned() {
  for (const Good& g : Goods())
    if (g.kind == GoodKind::AirHorn && Owned(g.productId)) return true;
  return false;
}

void InstallGoods() {
  // Only paints need a step on being granted, since the livery and horn take effect from their
  // counts alone. A granted 31 is passed on with Bus as its family.
  ProductInfo::SetGrantedHook([](const ProductInfo& p) {
    for (const Good& g : Goods())
      if (g.productId == p.ProductId && g.kind == GoodKind::Paint)
        PaintChooser::ChooseOnGrant(static_cast<int>(g.family), g.productId);
  });
  GamePayResult::Register();
}

}  // namespace content
