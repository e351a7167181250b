// Each of the Store's goods bought through its own button, then seen (or
// heard) in the scenes: a paint on its family's vehicles in play and in the
// menu's backdrop, the livery on both helicopters, the air horn on the road
// vehicles; the Vehicles screen switches a family between its paints.
#include "content/scenes/store_goods.h"

#include <gtest/gtest.h>

#include <string>

#include "content/register.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound.h"
#include "engine/core/engine.h"
#include "engine/core/script_hooks.h"
#include "engine/platform/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/test_world.h"
#include "flow/progress/pref_keys.h"
#include "game/sound/vehicle_sounds.h"

namespace {

using engine::Prefs;
using engine::Vec4;

struct Shop {
  engine::TestWorld w;
  Shop() { content::RegisterAll(w.engine); }
  void Open(const char* scene) {
    w.engine.LoadSceneNow(scene);
    w.Frames(2);
    // Some showings of the menu ask for a rating first.
    if (engine::SceneObject* rate = w.engine.FindByName("RateUsDialogue");
        rate && rate->ActiveInHierarchy())
      Click("RateUsCloseButton");
  }
  bool Click(const std::string& target) {
    std::string why;
    const bool ok = engine::ScriptHooks::Pointer(target, engine::PointerAction::Click, why);
    EXPECT_TRUE(ok) << target << ": " << why;
    w.Frames(2);
    return ok;
  }
  // Whether any part of the object wears that colour.
  bool Wears(const std::string& object, Vec4 color) {
    engine::SceneObject* o = w.engine.FindByNameIncludingInactive(object);
    if (!o) return false;
    for (auto* r : o->GetAllInChildren<engine::MeshRenderer>(true))
      if (r->material && r->material->color == color) return true;
    return false;
  }
  std::string Horn(const std::string& vehicle) {
    engine::SceneObject* o = w.engine.FindByNameIncludingInactive(vehicle);
    auto* s = o ? o->Get<RoadVehicleSound>() : nullptr;
    engine::AudioSource* horn = s ? s->hornSource.Get() : nullptr;
    return horn && horn->clip ? horn->clip->Name() : "<no horn>";
  }
};

const content::Good& GoodOf(int id) {
  for (const content::Good& g : content::Goods())
    if (g.productId == id) return g;
  ADD_FAILURE() << "no good " << id;
  return content::Goods().front();
}

TEST(StoreGoods, EachPaintBoughtInTheStoreIsWornByItsFamilyInPlay) {
  struct Case {
    const char* scene;
    const char* button;
    int product;
    std::vector<const char*> vehicles;  // that family's vehicles in the gameplay scene
    std::vector<const char*> others;    // keep their factory paint
  };
  const Case cases[] = {
      {"Store", "BuyCoins0", 20, {"Bus"}, {"TrailerTruck", "Jeep"}},
      {"Store", "BuyCoins1", 21, {"TrailerTruck"}, {"Bus"}},
      {"Store", "BuyCoins2", 22, {"CargoTruck", "CargoTruck2"}, {"Bus"}},
      {"Store", "BuyCoins3", 23, {"Jeep", "Jeep2"}, {"CargoTruck"}},
      {"ProductPurchase", "BuyDiamonds1", 31, {"Bus"}, {"Jeep"}},
      {"ProductPurchase", "BuyDiamonds2", 32, {"Jeep", "Jeep2"}, {"Bus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Shop s;
    Prefs::SetInt(keys::TotalCoins, 1000);
    Prefs::SetInt(keys::TotalDiamonds, 100);
    const content::Good& good = GoodOf(c.product);
    s.Open(c.scene);
    ASSERT_TRUE(s.Click(c.button));
    EXPECT_EQ(Prefs::GetInt(keys::Product(c.product)), 1);
    EXPECT_EQ(Prefs::GetInt(keys::VehiclePaint(static_cast<int>(good.family))), c.product)
        << "chosen at once";
    s.Open("Gameplay");
    for (const char* v : c.vehicles) EXPECT_TRUE(s.Wears(v, good.color)) << v;
    for (const char* v : c.others) EXPECT_FALSE(s.Wears(v, good.color)) << v;
  }
}

TEST(StoreGoods, TheLiveryAndTheAirHornShowAndSoundInPlay) {
  Shop s;
  Prefs::SetInt(keys::TotalCoins, 400);
  Prefs::SetInt(keys::TotalDiamonds, 30);
  s.Open("Gameplay");
  const Vec4 livery = GoodOf(30).color;
  EXPECT_FALSE(s.Wears("CargoHelicopter", livery));
  EXPECT_EQ(s.Horn("Bus"), "Horn");

  s.Open("ProductPurchase");
  ASSERT_TRUE(s.Click("BuyDiamonds0"));
  EXPECT_EQ(Prefs::GetInt(keys::TotalDiamonds), 0);
  s.Open("Store");
  ASSERT_TRUE(s.Click("BuyCoins4"));
  EXPECT_EQ(Prefs::GetInt(keys::TotalCoins), 0);

  s.Open("Gameplay");
  EXPECT_TRUE(s.Wears("CargoHelicopter", livery));
  EXPECT_TRUE(s.Wears("PassengerHelicopter", livery));
  for (const char* v : {"Bus", "TrailerTruck", "CargoTruck", "Jeep2"})
    EXPECT_EQ(s.Horn(v), "AirHorn") << v;
}

TEST(StoreGoods, TheVehiclesScreenSwitchesBetweenOwnedPaintsAndTheBackdropFollows) {
  Shop s;
  Prefs::SetInt(keys::NewUser, 1);
  Prefs::SetInt(keys::Accept, 1);
  const Vec4 red = GoodOf(20).color, gold = GoodOf(31).color,
             factory = content::FactoryPaint(content::RoadFamily::Bus);
  Prefs::SetInt(keys::Product(20), 1);
  Prefs::SetInt(keys::Product(31), 1);
  Prefs::SetInt(keys::VehiclePaint(0), 31);
  s.Open("MainMenu");
  EXPECT_TRUE(s.Wears("Bus", gold));
  ASSERT_TRUE(s.Click("VehiclesButton"));
  // Gold, factory, red, gold: the owned paints in turn; the unowned truck
  // paint never comes up for the bus.
  const std::pair<int, Vec4> turns[] = {{0, factory}, {20, red}, {31, gold}};
  for (const auto& [id, color] : turns) {
    ASSERT_TRUE(s.Click("PaintButton0"));
    EXPECT_EQ(Prefs::GetInt(keys::VehiclePaint(0)), id);
    s.Open("MainMenu");
    EXPECT_TRUE(s.Wears("Bus", color)) << id;
    ASSERT_TRUE(s.Click("VehiclesButton"));
  }
  // A family with no paint owned stays in the factory paint.
  ASSERT_TRUE(s.Click("PaintButton1"));
  EXPECT_EQ(Prefs::GetInt(keys::VehiclePaint(1)), 0);
}

}  // namespace
