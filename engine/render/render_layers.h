// Layer numbers (SceneObject::SetLayer) that the renderer's cameras use.
// Cameras draw an object when the bit of its layer is in their culling mask.
#pragma once

#include <cstdint>

namespace engine {

namespace layers {
inline constexpr int Default = 0;
// Map sprites and arrows: seen by the minimap camera, not by the main camera.
inline constexpr int Minimap = 8;
}  // namespace layers

constexpr uint32_t LayerBit(int layer) { return 1u << (layer & 31); }
inline constexpr uint32_t kEveryLayer = 0xffffffffu;
// What a new camera sees: everything except the minimap layer.
inline constexpr uint32_t kDefaultCullingMask = kEveryLayer & ~LayerBit(layers::Minimap);

}  // namespace engine
