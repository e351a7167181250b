#include "engine/ui/ui_keep_clear.h"

#include "engine/ui/ui_system.h"

namespace engine {

void UiKeepClear::OnCreated() { UiSystem::Of(GetEngine()).AddKeepClear(this); }

}  // namespace engine
