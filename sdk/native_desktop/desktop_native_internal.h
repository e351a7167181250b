// What the stand-in's files share inside sdk/native_desktop and nowhere
// else: the log prefix of every line it writes, and the few colours and
// widget makers its screens are drawn with, so each screen's file holds only
// its own layout.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_types.h"

namespace engine {
class SceneObject;
class UiText;
}  // namespace engine

namespace Kestro::native_desktop {

inline constexpr const char* kLog = "[NativeSdk] ";

// The channel library's look: dark plates, an orange accent, blue for the
// button that goes on, grey for the one that goes back.
inline constexpr engine::Color kPlate(0.09f, 0.1f, 0.14f, 0.96f);
inline constexpr engine::Color kAccent(0.95f, 0.55f, 0.12f);
inline constexpr engine::Color kBlue(0.2f, 0.45f, 0.8f);
inline constexpr engine::Color kGrey(0.4f, 0.42f, 0.46f);

// A child of parent with a rect of size centred at pos (pixels from the
// parent's centre).
engine::SceneObject& Node(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                          engine::Vec2 size);
engine::UiText& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      engine::Vec2 pos, engine::Vec2 size, float fontSize,
                      engine::Color color = engine::Color::White());
// A coloured button with a centred label named name + "Label".
engine::SceneObject& Button(engine::SceneObject& parent, const std::string& name,
                            const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                            engine::Color color, std::function<void()> onClick);

}  // namespace Kestro::native_desktop
