/*
 * Builds the gameplay UI's scene objects in layers. Node, FullScreen and Canvas create an object
 * with a UiRect; Label and Button put text, image and click handling on such objects; Screen and
 * RestartAndHome combine them into a modal screen. Nothing is kept between calls: the caller
 * wires, fills or shows the result through the returned reference.
 */
#include "content/scenes/gameplay/gameplay_ui_parts.h"

#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "game/gameplay/gameplay_screens_handler.h"

namespace content::gameplay_ui {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

SceneObject& Node(engine::Engine& e, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos,
                  Vec2 size) {
  auto& o = e.CreateObject(name, parent);
  o.Add<engine::UiRect>().SetAnchored(anchor, pos, size);
  return o;
}

SceneObject& FullScreen(engine::Engine& e, const std::string& name, SceneObject& parent) {
  auto& o = e.CreateObject(name, &parent);
  o.Add<engine::UiRect>().SetStretch();
  return o;
}

SceneObject& Canvas(engine::Engine& e, const std::string& name, int order) {
  auto& o = e.CreateObject(name);
  o.Add<engine::UiRect>().SetStretch();
  o.Add<engine::UiCanvas>().sortOrder = order;
  return o;
}

engine::UiText& Label(engine::Engine& e, SceneObject& parent, const std::string& text, float size, Color color) {
  auto& o = e.CreateObject("Label", &parent);
  o.Add<engine::UiRect>().SetStretch(kStyle.labelMargin);
  auto& t = o.Add<engine::UiText>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  return t;
}

engine::UiButton& Button(engine::Engine& e, const std::string& name, SceneObject& parent, const std::string& label,
                         Vec2 anchor, Vec2 pos, Vec2 size, Color color) {
  auto& o = Node(e, name, &parent, anchor, pos, size);
  o.Add<engine::UiImage>().color = color;
  auto& b = o.Add<engine::UiButton>();
  // The comparison is strict: a button exactly 70 high, such as Restart or Home, still gets the 22
  // font.
  Label(e, o, label, size.y > kStyle.bigButtonHeight ? kStyle.bigLabelFont : kStyle.labelFont);
  return b;
}

SceneObject& Screen(engine::Engine& e, SceneObject& canvas, const std::string& name, const std::string& title,
                    Color titleColor, int rank) {
  auto& s = FullScreen(e, name, canvas);
  s.Add<engine::UiModal>().priority = rank;
  auto& dim = s.Add<engine::UiPanel>();
  dim.color = kStyle.screenDim;
  dim.raycastTarget = true;
  // Shares its centre with the screen, so buttons parented to the screen land on the panel while
  // they stay within 310 across and 210 up or down.
  auto& panel = Node(e, "Panel", &s, {0.5f, 0.5f}, {0, 0}, kStyle.screenPanel);
  panel.Add<engine::UiImage>().color = kStyle.panel;
  auto& t = Node(e, "Title", &panel, {0.5f, 0}, {0, kStyle.screenTitleTop}, kStyle.screenTitle);
  auto& text = t.Add<engine::UiText>();
  text.text = title;
  text.fontSize = kStyle.titleFont;
  text.color = titleColor;
  // Callers go on adding children to the inactive screen; opening it means activating it.
  s.SetActive(false);
  return s;
}

engine::UiButton& RestartAndHome(engine::Engine& e, SceneObject& screen, GameplayScreensHandler& screens, float row,
                                 Color restartColor) {
  // With a spread of 160 and a width of 280, Restart covers -300 to -20 and Home 20 to 300, inside
  // the panel's half width of 310.
  auto& restart = Button(e, "RestartButton", screen, "重来 Restart", {0.5f, 0.5f}, {-kStyle.pairSpread, row},
                         kStyle.pairButton, restartColor);
  restart.onClick.Add(&screens, "RestartButtonPressed");
  Button(e, "HomeButton", screen, "主页 Home", {0.5f, 0.5f}, {kStyle.pairSpread, row}, kStyle.pairButton)
      .onClick.Add(&screens, "HomeButtonPressed");
  return restart;
}

}  // namespace content::gameplay_ui
