/*
 * Registers a modal with its engine's UI system once created.
 */
#include "engine/ui/ui_modal.h"

#include "engine/ui/ui_system.h"

namespace engine {

void UiModal::OnCreated() { UiSystem::Of(GetEngine()).AddModal(this); }

}  // namespace engine
