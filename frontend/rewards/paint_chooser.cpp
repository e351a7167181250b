/*
 * Keeps one vehicle family's paint choice in Prefs and derives the shown name and colour from it.
 * NextPaint stores the next owned paint, then updates the label and swatch and calls OnChanged.
 * Readers go through Chosen, which checks ownership again.
 */
#include "frontend/rewards/paint_chooser.h"

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

using engine::Prefs;

namespace {
bool Owned(int productId) {
  return Prefs::GetInt(keys::Product(productId)) > 0;
}
}  // namespace

// A stored id that is not among Options, or whose product count is 0, reads as the factory paint;
// the stored value stays as it is.
int PaintChooser::Chosen() const {
  const int id = Prefs::GetInt(keys::VehiclePaint(Family));
  for (const PaintOption& o : Options)
    if (o.ProductId == id && Owned(id)) return id;
  return 0;
}

engine::Vec4 PaintChooser::ChosenColor() const {
  const int id = Chosen();
  for (const PaintOption& o : Options)
    if (o.ProductId == id) return o.Color;
  return FactoryColor;
}

void PaintChooser::NextPaint() {
  // Factory, then the owned paints in catalogue order, then factory again.
  std::vector<int> cycle{0};
  for (const PaintOption& o : Options)
    if (Owned(o.ProductId)) cycle.push_back(o.ProductId);
  const int now = Chosen();
  size_t at = 0;
  while (at < cycle.size() && cycle[at] != now) ++at;
  // The modulo wraps to the factory paint: with {0, 20, 21} and 21 chosen, (2 + 1) % 3 gives index
  // 0. With no paint owned, 0 follows 0.
  const int next = cycle[(at + 1) % cycle.size()];
  Prefs::SetInt(keys::VehiclePaint(Family), next);
  engine::Log::Info("Vehicle family " + std::to_string(Family) + " paint " + std::to_string(next));
  Show();
  if (OnChanged) OnChanged(ChosenColor());
}

void PaintChooser::OnFirstFrame() {
  Show();
}

void PaintChooser::Show() {
  std::string name = "原厂漆 Factory paint";
  const int id = Chosen();
  for (const PaintOption& o : Options)
    if (o.ProductId == id) name = o.Name;
  if (Label) Label->SetText(name);
  if (Swatch) {
    const engine::Vec4 c = ChosenColor();
    Swatch->color = engine::Color(c.r, c.g, c.b, 1);
  }
}

void PaintChooser::ChooseOnGrant(int family, int productId) {
  Prefs::SetInt(keys::VehiclePaint(family), productId);
}

const engine::Operations* PaintChooser::GetOperations() const {
  static const engine::OpTable<PaintChooser> ops{{"NextPaint", &PaintChooser::NextPaint}};
  return &ops;
}
