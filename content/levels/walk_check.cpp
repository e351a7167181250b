/*
 * Tests in the running scene that passengers can walk on and off. For each level with boarding it
 * loads the scene, lets the vehicle settle and searches a path from every passenger to the seat
 * with the same index. It then moves the vehicle to the drop-off and searches from each seat to
 * its exit. The navmesh is baked again before each round because the vehicle has moved.
 */
#include "content/levels/walk_check.h"

#include "content/levels/level_data.h"
#include "engine/core/text.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/prefs.h"
#include "game/passengers/destination_handler.h"
#include "game/gameplay/game_play_controller.h"
#include "game/passengers/pick_handler.h"

namespace content {

namespace {

std::string At(const engine::Vec3& p) {
  return "(" + engine::ToText(p.x) + ", " + engine::ToText(p.z) + ")";
}

bool Walkable(engine::NavMesh& nav, const engine::Vec3& from, const engine::Vec3& to) {
  engine::NavPath path = nav.FindPath(from, to);
  // A partial path stops short of its goal, so it counts as unreachable.
  return path.found && !path.partial;
}

}  // namespace

std::vector<std::string> CheckPassengerWalks(engine::Engine& e, const std::string& scene) {
  std::vector<std::string> out;
  const Catalogue& cat = ShippedCatalogue();
  for (const LevelRecord& L : cat.levels) {
    if (!L.hasBoarding) continue;
    const std::string where = "level " + std::to_string(L.index) + " (" + L.family + "): ";
    // Must be set before the load: the scene name is the same for every level, and this preference
    // is what tells them apart.
    engine::Prefs::SetInt("SelectedLevel", L.index);
    if (!e.LoadSceneNow(scene)) {
      out.push_back(where + "the scene \"" + scene + "\" is not registered");
      // Returns instead of going on, since every other level would fail on the same scene name.
      return out;
    }
    e.TickFrames(2);  // the controller puts the vehicle at its start pose
    auto* pick = e.FindFirst<PickHandler>();
    auto* controller = e.FindFirst<GamePlayController>();
    engine::NavMesh* nav = engine::NavMesh::Find(e);
    if (!pick || !controller || !nav) {
      out.push_back(where + "the scene has no boarding handler or no navmesh");
      continue;
    }
    nav->Rebake();
    // Passengers and seats are paired by index, up to the end of the shorter list.
    for (size_t k = 0; k < pick->Characters.size() && k < pick->InPositions.size(); ++k) {
      engine::Vec3 from = pick->Characters[k]->GetTransform().Position();
      engine::Vec3 seat = pick->InPositions[k]->GetTransform().Position();
      // A point off the mesh is reported as such, and no path is searched from it.
      if (!nav->NearestPoint(from, {0.5f, 1.0f, 0.5f}))
        out.push_back(where + "passenger " + std::to_string(k) + " stands off the navmesh at " + At(from));
      else if (!Walkable(*nav, from, seat))
        out.push_back(where + "seat " + std::to_string(k) + " at " + At(seat) +
                      " cannot be reached from the stop at " + At(from));
    }
    auto* dest = e.FindFirst<DestinationHandler>();
    const LevelInfo* level = controller->CurrentLevelInfo();
    // Everything dereferenced below is tested here; a level that fails keeps the messages from its
    // boarding round.
    if (!dest || !level || !level->Vehicle || !dest->VehiclePos) {
      out.push_back(where + "the level has no destination to walk out at");
      continue;
    }
    // Park the vehicle where the drop-off will, then walk from each seat.
    level->Vehicle->GetTransform().SetPosition(dest->VehiclePos->GetTransform().Position());
    level->Vehicle->GetTransform().SetRotation(dest->VehiclePos->GetTransform().Rotation());
    // Without this bake the paths would be searched on a mesh made with the vehicle still at the
    // stop.
    nav->Rebake();
    for (size_t k = 0; k < dest->OutPositions.size() && k < pick->InPositions.size(); ++k) {
      // Read again after the move, because the walk now begins at the parked vehicle.
      engine::Vec3 seat = pick->InPositions[k]->GetTransform().Position();
      engine::Vec3 exit = dest->OutPositions[k]->GetTransform().Position();
      if (!nav->NearestPoint(exit, {0.5f, 1.0f, 0.5f}))
        out.push_back(where + "exit point " + std::to_string(k) + " at " + At(exit) + " is off the navmesh");
      else if (!Walkable(*nav, seat, exit))
        out.push_back(where + "exit point " + std::to_string(k) + " at " + At(exit) +
                      " cannot be reached from its seat");
    }
  }
  return out;
}

}  // namespace content
