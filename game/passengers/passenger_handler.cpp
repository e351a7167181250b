/*
 * Each raised flag is spent in one frame: the index is wrapped, the three arrays are switched to
 * it and the flag is lowered.
 */
#include "game/passengers/passenger_handler.h"

#include "engine/core/log.h"

namespace {

constexpr int kLastGroup = 6;

void ShowOnly(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]) objects[i]->SetActive(static_cast<int>(i) == index);
}

}  // namespace

void PassengerHandler::OnFrame() {
  if (!PFlag) return;
  // Groups run from 0 to 6, so 7 becomes 0.
  if (Pcount > kLastGroup) Pcount = 0;
  ShowOnly(Drop, Pcount);
  ShowOnly(Pick, Pcount);
  ShowOnly(Images, Pcount);
  engine::Log::Info("PFlag");
  PFlag = false;
}
