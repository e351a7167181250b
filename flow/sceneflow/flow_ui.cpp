/*
 * Assembles UI objects from a few repeated parts. Canvas makes the root, Node makes a centred
 * child, and Label, Image and Button each add their component to such a Node. The returned
 * references let the caller go on setting fields, while the components stay with their scene
 * objects.
 */
#include "flow/sceneflow/flow_ui.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace flow_ui {

engine::SceneObject& Canvas(const std::string& name, engine::Color backdrop) {
  engine::SceneObject& root = engine::CreateObject(name);
  root.Add<engine::UiRect>().SetStretch();
  root.Add<engine::UiCanvas>();
  auto& panel = root.Add<engine::UiPanel>();
  panel.color = backdrop;
  return root;
}

engine::SceneObject& Node(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                          engine::Vec2 size) {
  engine::SceneObject& o = engine::CreateObject(name, &parent);
  // Every widget here is placed through this rect, so size and position are settled before the
  // visible component is added.
  o.Add<engine::UiRect>().SetCentered(pos, size);
  return o;
}

engine::UiText& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      engine::Vec2 pos, engine::Vec2 size, float fontSize) {
  auto& t = Node(parent, name, pos, size).Add<engine::UiText>();
  t.text = text;
  t.fontSize = fontSize;
  return t;
}

engine::UiImage& Image(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                       engine::Vec2 size, engine::Color color) {
  auto& img = Node(parent, name, pos, size).Add<engine::UiImage>();
  img.color = color;
  return img;
}

engine::UiButton& Button(engine::SceneObject& parent, const std::string& name,
                         const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                         engine::Component* target, const std::string& op) {
  engine::SceneObject& o = Node(parent, name, pos, size);
  o.Add<engine::UiImage>().color = engine::Color(0.2f, 0.45f, 0.8f);
  auto& b = o.Add<engine::UiButton>();
  // Without a target the button is still drawn but has no action attached.
  if (target) b.onClick.Add(target, op);
  // The label is a child of the button with the same size and no offset, which centres it over the
  // button. A button named PlayButton gets a child named PlayButtonLabel.
  Label(o, name + "Label", text, {0, 0}, size, 28).color = engine::Color::White();
  return b;
}

}  // namespace flow_ui
