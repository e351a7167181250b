// The city's surfaces: the project's textures laid on the ground, roads,
// paving, shores and lakes, and on each building a facade type with a wall
// finish and colour to suit it. Looks only, applied where frames are drawn.
#pragma once

#include "content/scenes/city_builder.h"

namespace content {

void LayCitySurfaces(const CityObjects& objects);

// The facade type of the i-th building (Material::facadeType), the same in
// every run, and whether that type has balconies before its upper windows.
int FacadeTypeOf(size_t building);
bool FacadeHasBalconies(int type);
// The window rhythm of a facade type (as the renderer draws it): bay width
// and floor height in metres.
float FacadeBay(int type);
float FacadeFloor(int type);
// Where the glass of an upper window sits: half its width as a share of
// the bay, its sill and lintel as shares of the floor.
struct FacadeWindowShape {
  float halfWidth, sill, lintel;
};
FacadeWindowShape FacadeWindow(int type);

}  // namespace content
