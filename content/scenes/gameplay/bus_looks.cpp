// The bus body: window band, destination sign, doorway and driver's place.
// Its door leaf and seats belong to the driven bus (road_vehicle_models.cpp).
#include "content/scenes/gameplay/road_vehicle_looks.h"

namespace content::vehicle_looks {

void BusLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, float bottom, float height,
              Vec4 color) {
  const float hw = d.width * 0.5f, front = d.length * 0.5f, rear = -front;
  const float sill = bottom + 1.05f, top = bottom + height;
  const Vec4 trim = Vec4(0.95f, 0.95f, 0.93f, 1);
  // Lower body, a window band of glass with pillars, the roof above.
  Part(e, body, "Shell", Panel({d.width, sill - bottom, d.length}, 0.14f), {0, (bottom + sill) * 0.5f, 0}, color);
  Part(e, body, "Windows", engine::MakeBox({d.width - 0.04f, top - 0.35f - sill, d.length - 0.1f}),
       {0, (sill + top - 0.35f) * 0.5f, 0}, kGlass);
  Part(e, body, "Roof", Panel({d.width, 0.35f, d.length}, 0.16f), {0, top - 0.175f, 0}, color);
  Part(e, body, "RoofPod", Panel({d.width - 0.7f, 0.28f, 2.4f}), {0, top + 0.14f, -1.5f}, trim * 0.9f);
  Part(e, body, "Stripe", engine::MakeBox({d.width + 0.02f, 0.16f, d.length - 0.3f}), {0, sill - 0.12f, 0}, trim);
  const float bandH = top - 0.35f - sill, bandY = (sill + top - 0.35f) * 0.5f;
  auto pillar = engine::MakeBox({0.05f, bandH, 0.14f});
  for (float z = rear + 0.6f; z < front - 0.6f; z += 1.45f)
    for (float side : {-1.0f, 1.0f}) {
      if (side > 0 && z > front - 2.3f) continue;  // the door's place
      Part(e, body, "Pillar", pillar, {side * (hw - 0.005f), bandY, z}, color);
    }
  // Front: a tall windscreen, the destination sign above it, lamps, grille.
  Part(e, body, "Windscreen", engine::MakeBox({d.width - 0.2f, top - 0.45f - (bottom + 0.95f), 0.05f}),
       {0, (bottom + 0.95f + top - 0.45f) * 0.5f, front + 0.01f}, kGlass);
  Part(e, body, "SignBox", engine::MakeBox({d.width - 0.3f, 0.34f, 0.06f}), {0, top - 0.25f, front + 0.03f}, kDark);
  Lamp(e, body, "DestinationSign", {d.width - 0.6f, 0.2f, 0.02f}, {0, top - 0.25f, front + 0.07f},
       {1.0f, 0.68f, 0.1f, 1});
  Lamp(e, body, "RouteNumber", {0.4f, 0.2f, 0.02f}, {hw - 0.45f, top - 0.25f, rear - 0.05f}, {1.0f, 0.68f, 0.1f, 1});
  Part(e, body, "RearWindow", engine::MakeBox({d.width - 0.5f, 0.7f, 0.05f}), {0, top - 0.8f, rear - 0.01f}, kGlass);
  Part(e, body, "Grille", engine::MakeBox({1.2f, 0.3f, 0.05f}), {0, bottom + 0.55f, front + 0.02f}, kDark);
  LampsAndBumpers(e, body, hw, front, rear, bottom + 0.55f, bottom + 0.12f);
  for (float side : {-1.0f, 1.0f}) Mirror(e, body, side, hw, top - 0.6f, front - 0.15f);
  // Dark wheel arches, and the doorway behind the leaf.
  for (float z : {d.frontAxle, d.rearAxle})
    Part(e, body, "WheelArch", engine::MakeBox({d.width + 0.01f, 0.45f, 1.35f}), {0, bottom + 0.2f, z}, kDark);
  Part(e, body, "Doorway", engine::MakeBox({0.02f, height - 0.3f, 1.15f}),
       {hw + 0.005f, bottom + (height - 0.3f) * 0.5f, front - 1.6f}, kDark);
  // Inside: the driver's seat and the dashboard under the windscreen.
  Part(e, body, "DriverSeat", engine::MakeBox({0.55f, 0.9f, 0.5f}), {-hw + 0.6f, bottom + 0.55f, front - 1.4f}, kDark);
  Part(e, body, "Dashboard", engine::MakeBox({d.width - 0.3f, 0.35f, 0.5f}), {0, bottom + 0.9f, front - 0.3f}, kDark);
}

}  // namespace content::vehicle_looks
