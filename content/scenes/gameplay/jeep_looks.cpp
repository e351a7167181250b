// The jeep body: flared wings, a glazed hard top, the spare on its tail.
#include "content/scenes/gameplay/road_vehicle_looks.h"

namespace content::vehicle_looks {

// Parts are placed in the body's own frame: x runs across, z forward from the middle, so front is
// half the length and rear its negative. Heights count up from bottom.
void JeepLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, float bottom, Vec4 color) {
  const float hw = d.width * 0.5f, front = d.length * 0.5f, rear = -front;
  // Scaling by 0.55 shrinks alpha too; adding 0.45 brings an opaque colour back to alpha 1.
  const Vec4 dark = color * 0.55f + Vec4(0, 0, 0, 0.45f);
  Part(e, body, "Chassis", Panel({d.width - 0.1f, 0.6f, d.length}, 0.15f), {0, bottom + 0.35f, 0}, color);
  Part(e, body, "Bonnet", Panel({d.width - 0.2f, 0.16f, 1.35f}, 0.07f), {0, bottom + 0.72f, front - 0.68f},
       color * 0.92f + Vec4(0, 0, 0, 0.08f));
  // Flared wings over the wheels.
  for (float z : {d.frontAxle, d.rearAxle})
    for (float side : {-1.0f, 1.0f})
      Part(e, body, "Wing", Panel({0.22f, 0.12f, 1.1f}, 0.05f), {side * (hw - 0.02f), bottom + 0.62f, z}, dark);
  // A hard top on four pillars, glass all round.
  const float cabinFront = front - 1.45f, cabinRear = rear + 0.15f, roofY = bottom + 1.42f;
  // The cabin is the body length less 1.6, so the body must be longer than that. At length 4 it
  // runs from z 0.55 back to -1.85.
  Part(e, body, "Cabin", engine::MakeBox({d.width - 0.24f, 0.62f, cabinFront - cabinRear}),
       {0, bottom + 1.0f, (cabinFront + cabinRear) * 0.5f}, kGlass);
  Part(e, body, "HardTop", Panel({d.width - 0.16f, 0.1f, cabinFront - cabinRear + 0.05f}, 0.05f),
       {0, roofY, (cabinFront + cabinRear) * 0.5f}, dark);
  auto post = engine::MakeBox({0.08f, 0.62f, 0.08f});
  // Three rows of two, at both ends and the middle of the cabin, share one mesh.
  for (float z : {cabinFront, (cabinFront + cabinRear) * 0.5f, cabinRear})
    for (float side : {-1.0f, 1.0f}) Part(e, body, "Pillar", post, {side * (hw - 0.13f), bottom + 1.0f, z}, dark);
  Part(e, body, "RoofRack", engine::MakeBox({d.width - 0.5f, 0.06f, 1.4f}), {0, roofY + 0.1f, -0.3f}, kDark);
  Part(e, body, "Grille", engine::MakeBox({d.width - 0.7f, 0.34f, 0.05f}), {0, bottom + 0.5f, front + 0.01f}, kDark);
  // Slots sit at x -0.4 to 0.4 and stand 0.015 proud of the grille's face.
  for (int i = 0; i < 5; ++i)
    Part(e, body, "GrilleSlot", engine::MakeBox({0.06f, 0.3f, 0.02f}), {-0.4f + 0.2f * i, bottom + 0.5f, front + 0.04f},
         kChrome);
  LampsAndBumpers(e, body, hw - 0.05f, front, rear, bottom + 0.5f, bottom + 0.08f);
  for (float side : {-1.0f, 1.0f}) {
    Mirror(e, body, side, hw - 0.1f, bottom + 0.95f, cabinFront - 0.05f);
    Part(e, body, "SideStep", engine::MakeBox({0.22f, 0.06f, 1.6f}), {side * (hw + 0.05f), bottom - 0.02f, -0.1f},
         kDark);
  }
  // The cylinder is made upright, so 90 about X lays its axis along the body.
  Tilted(Part(e, body, "Spare", engine::MakeCylinder(0.38f, 0.25f, 14), {0, bottom + 0.7f, rear - 0.15f}, kTyre),
         {90, 0, 0});
  // Being 0.27 long against the tyre's 0.25, the rim shows 0.01 beyond each face.
  Tilted(Part(e, body, "SpareRim", engine::MakeCylinder(0.22f, 0.27f, 12), {0, bottom + 0.7f, rear - 0.15f}, kRim),
         {90, 0, 0});
  Part(e, body, "Seats", engine::MakeBox({d.width - 0.5f, 0.5f, 0.5f}), {0, bottom + 0.85f, -0.2f}, kDark);
}

}  // namespace content::vehicle_looks
