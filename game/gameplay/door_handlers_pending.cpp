// The boarding and drop-off sequences behind the two door buttons land with
// the pickup and destination components, which replace this file. Until
// then the doors only open.
#include "game/gameplay/destination_handler.h"
#include "game/gameplay/pick_handler.h"

namespace {

void OpenDoors(const std::vector<engine::Ref<engine::AnimationController>>& doors) {
  for (const auto& d : doors)
    if (d) d->SetBool("DoorOpen", true);
}

}  // namespace

void PickHandler::DoorOpen() {
  OpenDoors(Doors);
}
void DestinationHandler::DoorOpen() {
  OpenDoors(Doors);
}
