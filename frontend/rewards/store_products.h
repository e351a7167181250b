// StoreProducts: the product records of one store screen and its buy
// buttons (bound with the product's index in Products). Every record is
// loaded from the preference store when the screen starts; Status, when
// set, tells the player what a purchase did.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"
#include "frontend/rewards/product_info.h"

class StoreProducts : public engine::Component {
 public:
  std::vector<ProductInfo> Products;
  engine::Ref<engine::UiText> Status;

  void OnFirstFrame() override;

  void BuyWithCoins(int index);
  void BuyWithDiamonds(int index);

  const engine::Operations* GetOperations() const override;

 private:
  ProductInfo* At(int index);
  void Tell(const ProductInfo& p, bool bought, const char* currency, int price, int balance);
};
