// Small builders for the screens of the scene flow (loading, gate, splash),
// so each scene builder reads as its layout.
#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_types.h"

namespace engine {
class Component;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace flow_ui {

// A full-screen canvas root with a backdrop panel of the given colour.
engine::SceneObject& Canvas(const std::string& name, engine::Color backdrop);
// A rect centred on its parent, offset by pos (reference pixels, y down).
engine::SceneObject& Node(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                          engine::Vec2 size);
engine::UiText& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      engine::Vec2 pos, engine::Vec2 size, float fontSize);
engine::UiImage& Image(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                       engine::Vec2 size, engine::Color color);
// A button whose click calls op on target; labelled with text.
engine::UiButton& Button(engine::SceneObject& parent, const std::string& name,
                         const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                         engine::Component* target, const std::string& op);

}  // namespace flow_ui
