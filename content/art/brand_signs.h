// Shop signs of the game's own invented brands, painted in code: one
// texture with a row per brand (white letters on the brand's colour) and a
// sign mesh per brand showing its row.
//
//   o.Add<engine::MeshRenderer>(content::BrandSignMesh(3), content::BrandSignMaterial());
#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace content {

inline constexpr int kBrandCount = 8;

// A 4 x 0.6 m board facing +Z (its back at z = 0), showing brand i's row.
engine::MeshPtr BrandSignMesh(int brand);
// The shared material of every sign (lit, the brands' texture).
engine::MaterialPtr BrandSignMaterial();
// The brands' names, in row order.
const char* BrandName(int brand);

}  // namespace content
