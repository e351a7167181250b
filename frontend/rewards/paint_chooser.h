// PaintChooser: the paint of one vehicle family on the Vehicles screen.
// Its button steps through the factory paint and every paint of the family
// the player owns; the choice is stored under "VehiclePaint<family>" (the
// product id, 0 for the factory paint) and shows on the vehicle in play and
// in the menu's backdrop. A paint bought or won becomes the chosen one
// (ChooseOnGrant).
//
//   chooser.Family = 0;  chooser.Options = {{20, "巴士红漆 Bus Red Paint", red}};
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

struct PaintOption {
  int ProductId = 0;
  std::string Name;
  engine::Vec4 Color{1};
};

class PaintChooser : public engine::Component {
 public:
  int Family = 0;
  std::vector<PaintOption> Options;  // the family's paints, owned or not
  engine::Vec4 FactoryColor{1};
  engine::Ref<engine::UiText> Label;  // the paint's name, "原厂漆 Factory paint"
  engine::Ref<engine::UiImage> Swatch;
  // After every change (a 3D preview can repaint itself).
  std::function<void(engine::Vec4)> OnChanged;

  void NextPaint();
  // The chosen paint if owned, else the factory paint (product id 0).
  int Chosen() const;
  engine::Vec4 ChosenColor() const;

  void OnFirstFrame() override;
  const engine::Operations* GetOperations() const override;

  // The owned paint of product id chosen for family, when id is a paint.
  static void ChooseOnGrant(int family, int productId);

 private:
  void Show();
};
