#include "content/autoplay/ui_pointer.h"

#include "engine/core/log.h"
#include "engine/core/script_hooks.h"

namespace autoplay {

bool UiPointer::Click(const std::string& name, std::string& why) {
  held_.clear();
  return engine::ScriptHooks::Pointer(name, engine::PointerAction::Click, why);
}

void UiPointer::Hold(const std::string& name, bool tap) {
  if (name == held_ && !(tap && !name.empty())) return;
  std::string why;
  if (!held_.empty() && name.empty()) engine::ScriptHooks::Pointer(held_, engine::PointerAction::Release, why);
  held_.clear();
  if (name.empty()) return;
  // A press on another button first lets go of the held one (the UI does it).
  if (engine::ScriptHooks::Pointer(name, engine::PointerAction::Press, why))
    held_ = name;
  else
    engine::Log::Warning("autoplay: cannot hold \"" + name + "\": " + why);
}

}  // namespace autoplay
