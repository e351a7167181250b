// The goods of the Store and the Premium Items screen, as scene data, and
// what each does in the game once owned:
//
//   paints      one vehicle family's body colour (chosen on the Vehicles
//               screen; a bought one is chosen at once), on the vehicle in
//               play and in the menu backdrop
//   livery      both helicopters in the rescue colours
//   air horn    the road vehicles' horn sounds as a two-tone air horn
//
// and the diamond packs sold for money through the channel.
#pragma once

#include <vector>

#include "content/scenes/gameplay/vehicle_models.h"
#include "content/scenes/gameplay/vehicle_paint.h"
#include "engine/core/math.h"
#include "frontend/rewards/diamond_packs.h"
#include "frontend/rewards/paint_chooser.h"
#include "frontend/rewards/product_info.h"

namespace content {

enum class GoodKind { Paint, Livery, AirHorn };

struct Good {
  int productId = 0;
  const char* name = "";
  GoodKind kind = GoodKind::Paint;
  RoadFamily family = RoadFamily::Bus;  // paints
  engine::Vec4 color{1};                // paints and the livery
  int coins = 0;                        // price; 0: not sold for coins
  int diamonds = 0;
};

const std::vector<Good>& Goods();
// The product records of the coin Store and of the diamond screen.
std::vector<ProductInfo> CoinGoods();
std::vector<ProductInfo> DiamondGoods();
// Every good, for naming and granting gifts.
std::vector<ProductInfo> AllGoods();
std::vector<DiamondPack> DiamondPackList();

std::vector<PaintOption> PaintsOf(RoadFamily family);
// The body paint a family's vehicles wear: the chosen owned paint, else factory.
engine::Vec4 RoadPaint(RoadFamily family, engine::Vec4 factory);
// The helicopters' paint: the livery when owned, else factory.
engine::Vec4 HelicopterPaint(engine::Vec4 factory);
bool AirHornOwned();

// The goods' effects on purchase and gift, and the game's payment receiver.
void InstallGoods();

}  // namespace content
