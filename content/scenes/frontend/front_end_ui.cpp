/*
 * Assembles the front-end widgets from scene objects and engine UI components, handing back a
 * reference to the part the caller goes on to fill or adjust. Panel, Button and Text stand on
 * flow_ui's nodes and labels; Dialog and Popup stand on Panel, and Prompt on Modal. Clicks and
 * delayed calls name their operation by string, which the target component lists in its operation
 * table. The black-out at the end uses that same route to hide itself.
 */
#include "content/scenes/frontend/front_end_ui.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "frontend/rewards/coins_diamonds_display_count.h"

using engine::Color;

namespace fe_ui {

engine::SceneObject& Overlay(const std::string& name, int sortOrder) {
  engine::SceneObject& root = engine::CreateObject(name);
  root.Add<engine::UiRect>().SetStretch();
  root.Add<engine::UiCanvas>().sortOrder = sortOrder;
  return root;
}

engine::SceneObject& Panel(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, Color color, bool modal) {
  engine::SceneObject& o = flow_ui::Node(parent, name, pos, size);
  auto& p = o.Add<engine::UiPanel>();
  p.color = color;
  p.raycastTarget = modal;
  return o;
}

// The dimming goes on root itself, so root should already fill the screen, as one from Overlay
// does. Show and hide root, not the returned panel: with the panel alone hidden, the dim layer
// would stay and go on swallowing clicks. A root named "Exit" gets a panel named "ExitPanel".
engine::SceneObject& Dialog(engine::SceneObject& root, engine::Vec2 size) {
  auto& dim = root.Add<engine::UiPanel>();
  dim.color = Color(0, 0, 0, 0.55f);
  dim.raycastTarget = true;
  return Panel(root, root.Name() + "Panel", {0, 0}, size, Color(0.1f, 0.13f, 0.2f, 0.97f), true);
}

engine::SceneObject& Popup(engine::SceneObject& parent, const std::string& name, engine::Vec2 size) {
  // The zero size doesn't matter, as SetStretch makes the layer fill its parent.
  engine::SceneObject& root = Panel(parent, name, {0, 0}, {0, 0}, Color(0, 0, 0, 0.55f), true);
  root.Get<engine::UiRect>()->SetStretch();
  return Panel(root, name + "Panel", {0, 0}, size, Color(0.1f, 0.13f, 0.2f, 0.98f), true);
}

engine::UiButton& Button(engine::SceneObject& parent, const std::string& name,
                         const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                         engine::Component* target, const std::string& op, Color color,
                         float fontSize) {
  engine::SceneObject& o = flow_ui::Node(parent, name, pos, size);
  o.Add<engine::UiImage>().color = color;
  auto& b = o.Add<engine::UiButton>();
  // With a null target the button is built without a click action, and the caller can add one to
  // the returned button.
  if (target) b.onClick.Add(target, op);
  auto& label = flow_ui::Label(o, name + "Label", text, {0, 0}, size, fontSize);
  label.color = Color::White();
  return b;
}

engine::UiText& Text(engine::SceneObject& parent, const std::string& name, const std::string& text,
                     engine::Vec2 pos, engine::Vec2 size, float fontSize, Color color) {
  auto& t = flow_ui::Label(parent, name, text, pos, size, fontSize);
  t.color = color;
  return t;
}

engine::UiModal& Modal(engine::SceneObject& root, int rank) {
  auto& m = root.Add<engine::UiModal>();
  m.priority = rank;
  return m;
}

engine::UiModal& Prompt(engine::SceneObject& root) {
  auto& m = Modal(root, kPromptRank);
  m.waits = true;
  m.quietSeconds = kPromptQuietSeconds;
  return m;
}

void Balances(engine::SceneObject& parent, engine::Vec2 pos) {
  // Offsets run from the box's centre, so its 300 units reach from -150 to 150. The coin icon ends
  // at -105, where its count begins; the diamond count ends at 125, inside the edge.
  engine::SceneObject& box = Panel(parent, "Balances", pos, {300, 56});
  auto& display = box.Add<CoinsDiamondsDisplayCount>();
  flow_ui::Image(box, "CoinIcon", {-120, 0}, {30, 30}, Color(1, 0.8f, 0.1f));
  display.CoinsCountDisplay = &Text(box, "CoinsCount", "0", {-60, 0}, {90, 40}, 26);
  flow_ui::Image(box, "DiamondIcon", {20, 0}, {26, 26}, Color(0.4f, 0.85f, 1));
  display.DiamondsCountDisplay = &Text(box, "DiamondsCount", "0", {80, 0}, {90, 40}, 26);
}

}  // namespace fe_ui

// Runs again at every showing, so each one gets its own countdown; the name must match the entry
// in GetOperations.
void MenuBlackOut::OnEnabled() { Schedule("Hide", Seconds); }
void MenuBlackOut::Hide() { Object().SetActive(false); }

const engine::Operations* MenuBlackOut::GetOperations() const {
  static const engine::OpTable<MenuBlackOut> ops{{"Hide", &MenuBlackOut::Hide}};
  return &ops;
}
