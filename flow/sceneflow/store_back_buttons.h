// Back buttons of the store and product-purchase scenes: they return,
// through the loading scene, to the scene recorded by whoever opened them
// ("StoreBackScene", "ProductBackScene"). Nothing recorded, or a name that
// is no scene: the main menu.
#pragma once

#include "engine/core/component.h"

class StoreSceneHandler : public engine::Component {
 public:
  void StoreBackPressed();
  const engine::Operations* GetOperations() const override;
};

class ProductSceneHandler : public engine::Component {
 public:
  void StoreBackPressed();
  const engine::Operations* GetOperations() const override;
};
