// ProductInfo: one store product bought with coins or diamonds, and the
// labels and images that show it (ProductUI).
//
//   ProductInfo p;  p.ProductId = 3;  p.PriceInCoins = 100;  ...
//   p.Init();                        // reads "Product3"
//   if (p.TryPurchaseWithCoins()) ...
//
// A purchase that fails (wrong currency, too expensive, a non-consumable
// already owned) stores nothing. A price equal to the balance is
// affordable. Every coin purchase raises the rating event "AnyCoinPurchase".
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_text.h"

inline constexpr const char* kAnyCoinPurchaseEvent = "AnyCoinPurchase";

struct ProductUI {
  engine::Ref<engine::UiText> PriceInCoins;
  engine::Ref<engine::UiText> PriceInDiamonds;
  engine::Ref<engine::UiText> Name;
  engine::Ref<engine::UiText> ConsumablePurchasedCount;
  engine::Ref<engine::SceneObject> NonConsumableLockedImage;
  engine::Ref<engine::SceneObject> NonConsumablePurchasedImage;
};

class ProductInfo {
 public:
  int ProductId = 0;
  std::string ProductName;
  bool Consumeable = true;
  int PurchasedCount = 0;
  bool PurchaseWithCoins = false;
  bool PurchaseWithDiamonds = false;
  int PriceInCoins = 0;
  int PriceInDiamonds = 0;
  ProductUI Product;
  bool DoesContainsUI = false;

  void Init();
  void RefreshUI();
  bool CanPurchase() const;
  bool TryPurchaseWithCoins();
  bool TryPurchaseWithDiamonds();
  void UpdatePurchase();

  // Called after every purchase and every product gift, once the count is
  // stored: the goods of the store take effect through it (a bought paint
  // becomes the chosen one). One hook for the run; empty clears it.
  static void SetGrantedHook(std::function<void(const ProductInfo&)> hook);
};
