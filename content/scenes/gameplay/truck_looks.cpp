// The trucks' bodies on one chassis and cab: the trailer truck's coupled box
// trailer and the cargo truck's open bed with its load.
#include "content/scenes/gameplay/road_vehicle_looks.h"

namespace content::vehicle_looks {

void TruckLooks(engine::Engine& e, engine::SceneObject& body, const Dimensions& d, RoadFamily family, float bottom,
                float height, Vec4 color) {
  const bool trailer = family == RoadFamily::TrailerTruck;
  // z runs from `front` to `rear` about the body's middle: 7 to -7 on the trailer truck, 4 to -4
  // on the cargo truck. The parts below are placed from these ends, so they follow a change of
  // length.
  const float hw = d.width * 0.5f, front = d.length * 0.5f, rear = -front;
  const float cab = trailer ? 2.6f : 2.3f, cabTop = bottom + (trailer ? 2.9f : 2.6f);
  const float frameTop = bottom + 0.45f;
  // The chassis frame the whole length, the cab on its front.
  for (float side : {-1.0f, 1.0f})
    Part(e, body, "FrameRail", engine::MakeBox({0.18f, 0.3f, d.length - 0.2f}), {side * 0.55f, bottom + 0.3f, 0}, kDark);
  // The painted cab stops 0.6 below cabTop and the glass band fills the rest: on the trailer truck
  // paint runs from 0.6 to 2.45 and glass from there to 3.05.
  const float cabZ = front - cab * 0.5f;
  Part(e, body, "Cab", Panel({d.width, cabTop - frameTop - 0.6f, cab}, 0.16f),
       {0, frameTop + (cabTop - frameTop - 0.6f) * 0.5f, cabZ}, color);
  Part(e, body, "CabGlass", engine::MakeBox({d.width - 0.06f, 0.6f, cab - 0.3f}), {0, cabTop - 0.3f, cabZ + 0.1f},
       kGlass);
  Part(e, body, "CabRoof", Panel({d.width, 0.12f, cab}, 0.06f), {0, cabTop + 0.06f, cabZ}, color);
  // Taller than the glass band, it reaches down over the painted front, which is why it stands
  // slightly ahead of the cab's face.
  Part(e, body, "Windscreen", engine::MakeBox({d.width - 0.2f, 0.9f, 0.05f}), {0, cabTop - 0.5f, front + 0.01f},
       kGlass);
  if (trailer) {
    // A wind deflector on the roof up to the trailer's height.
    Tilted(Part(e, body, "Deflector", engine::MakeBox({d.width - 0.2f, 0.08f, 1.4f}),
                {0, cabTop + 0.45f, cabZ - 0.2f}, color * 0.9f + Vec4(0, 0, 0, 0.1f)),
           {-22, 0, 0});
  }
  Part(e, body, "Grille", engine::MakeBox({d.width - 0.6f, 0.7f, 0.05f}), {0, frameTop + 0.45f, front + 0.02f}, kDark);
  // The bars start at frameTop + 0.2 and end at frameTop + 0.71, within the grille, which spans
  // frameTop + 0.1 to + 0.8.
  for (int i = 0; i < 4; ++i)
    Part(e, body, "GrilleBar", engine::MakeBox({d.width - 0.7f, 0.05f, 0.02f}),
         {0, frameTop + 0.2f + 0.17f * i, front + 0.05f}, kChrome);
  LampsAndBumpers(e, body, hw, front, rear, frameTop + 0.2f, bottom + 0.15f);
  for (float side : {-1.0f, 1.0f}) {
    Mirror(e, body, side, hw, cabTop - 0.4f, front - 0.2f);
    Part(e, body, "CabStep", engine::MakeBox({0.2f, 0.08f, 0.6f}), {side * (hw + 0.02f), bottom + 0.1f, front - 1.2f},
         kChrome);
  }
  // Fuel tank and air tank under the cab, an exhaust stack behind it.
  Tilted(Part(e, body, "FuelTank", engine::MakeCylinder(0.3f, 1.2f, 14), {-hw + 0.35f, bottom + 0.25f, front - cab - 0.8f},
              kChrome),
         {90, 0, 0});
  // Rises 0.7 m above cabTop. On the trailer truck it stands in the 0.4 m gap between the cab and
  // the trailer's front, so that gap can't shrink much without the two meeting.
  Part(e, body, "Exhaust", engine::MakeCylinder(0.08f, 1.6f, 10), {hw - 0.25f, cabTop - 0.1f, front - cab - 0.1f}, kChrome);
  if (trailer) {
    // The coupling: a fifth-wheel plate behind the cab, the trailer's kingpin over it.
    const float coupleZ = front - cab - 1.1f;
    Part(e, body, "FifthWheel", engine::MakeCylinder(0.55f, 0.12f, 16), {0, frameTop + 0.06f, coupleZ}, kDark);
    // Spans the height from the plate's top, frameTop + 0.12, to the trailer's floor at frameTop +
    // 0.4, so the two look joined.
    Part(e, body, "Kingpin", engine::MakeCylinder(0.12f, 0.3f, 8), {0, frameTop + 0.25f, coupleZ}, kChrome);
    // With the trailer truck's measures the box runs from z 4.0 back to -7 and from y 1.0 up to
    // 3.4. Its top follows `height`, while its floor follows the frame.
    const float tFront = coupleZ + 0.7f, tRear = rear, tBottom = frameTop + 0.4f, tTop = bottom + height + 0.35f;
    const Vec4 box{0.88f, 0.88f, 0.9f, 1};
    Part(e, body, "Trailer", Panel({d.width, tTop - tBottom, tFront - tRear}, 0.1f),
         {0, (tTop + tBottom) * 0.5f, (tFront + tRear) * 0.5f}, box);
    // A rib every 1.2 m from z -6.6 to 3.0, nine a side; the next would be at 4.2, past the
    // trailer's front at 4.0.
    for (float z = tRear + 0.4f; z < tFront; z += 1.2f)
      for (float side : {-1.0f, 1.0f})
        Part(e, body, "Rib", engine::MakeBox({0.04f, tTop - tBottom - 0.1f, 0.08f}),
             {side * (hw + 0.02f), (tTop + tBottom) * 0.5f, z}, box * 0.8f + Vec4(0, 0, 0, 0.2f));
    // Stands 0.03 out from each side wall, a little less than the ribs' 0.04, so the ribs still
    // show across it. It stops half a metre short of either end.
    Part(e, body, "TrailerStripe", engine::MakeBox({d.width + 0.06f, 0.5f, tFront - tRear - 1.0f}),
         {0, tTop - 0.9f, (tFront + tRear) * 0.5f}, color);
    Part(e, body, "UnderRun", engine::MakeBox({d.width - 0.3f, 0.12f, 0.1f}), {0, bottom + 0.1f, tRear + 0.05f}, kDark);
    for (float side : {-1.0f, 1.0f})
      Part(e, body, "LandingLeg", engine::MakeBox({0.12f, tBottom - bottom + 0.1f, 0.12f}),
           {side * 0.8f, (tBottom + bottom) * 0.5f - 0.2f, tFront - 2.0f}, kDark);
  } else {
    // An open bed with drop sides and its load of crates and a sack pile.
    const float bFront = front - cab - 0.15f, bRear = rear + 0.05f, bBottom = frameTop + 0.12f;
    // On the cargo truck the bed runs from z 1.55 to -3.95, so it is 5.5 m long about -1.2.
    const float len = bFront - bRear, mid = (bFront + bRear) * 0.5f;
    Part(e, body, "Bed", engine::MakeBox({d.width, 0.12f, len}), {0, bBottom, mid}, kDark * 1.6f + Vec4(0, 0, 0, 0.4f));
    const Vec4 boards = color * 0.9f + Vec4(0, 0, 0, 0.1f);
    // The boards stand on the bed with their outer faces flush with the truck's sides.
    for (float side : {-1.0f, 1.0f})
      Part(e, body, "SideBoard", engine::MakeBox({0.06f, 0.55f, len}), {side * (hw - 0.03f), bBottom + 0.33f, mid}, boards);
    Part(e, body, "TailBoard", engine::MakeBox({d.width, 0.55f, 0.06f}), {0, bBottom + 0.33f, bRear + 0.03f}, boards);
    // Reaches 1.35 m above the bed's centre, over twice the side boards' 0.6, to back the stacked
    // crates behind the cab.
    Part(e, body, "HeadBoard", engine::MakeBox({d.width, 1.3f, 0.08f}), {0, bBottom + 0.7f, bFront - 0.04f}, kDark);
    const Vec4 wood{0.62f, 0.45f, 0.25f, 1}, wood2{0.5f, 0.36f, 0.2f, 1}, sack{0.78f, 0.72f, 0.55f, 1};
    struct Crate { Vec3 at, size; Vec4 c; };
    // Heights are measured from the bed and get bBottom added in the loop, but z already includes
    // mid. Each stack has to add up: the first crates' tops are at 0.45 + 0.4 = 0.85, where the
    // upper crate starts (1.2 - 0.35). A bed much shorter than 5.5 m would let the rear crates,
    // which end at mid - 2.25, poke through the tail board.
    const Crate load[] = {{{-0.55f, 0.45f, mid + 1.2f}, {1.0f, 0.8f, 1.0f}, wood},
                          {{0.55f, 0.45f, mid + 1.2f}, {1.0f, 0.8f, 1.0f}, wood2},
                          {{-0.5f, 1.2f, mid + 1.2f}, {0.9f, 0.7f, 0.9f}, wood2},
                          {{0.0f, 0.4f, mid - 0.3f}, {2.0f, 0.7f, 1.2f}, sack},
                          {{0.0f, 0.95f, mid - 0.3f}, {1.6f, 0.45f, 1.0f}, sack * 0.92f + Vec4(0, 0, 0, 0.08f)},
                          {{-0.5f, 0.45f, mid - 1.7f}, {0.9f, 0.8f, 1.1f}, wood},
                          {{0.55f, 0.35f, mid - 1.7f}, {0.9f, 0.6f, 1.1f}, {0.3f, 0.45f, 0.6f, 1}}};
    for (const Crate& c : load)
      Part(e, body, "Load", engine::MakeBox(c.size), c.at + Vec3(0, bBottom, 0), c.c, Finish::Matt);
  }
}

}  // namespace content::vehicle_looks
