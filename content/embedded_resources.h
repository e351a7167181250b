// Hands the files compiled in from content/resources/ to engine::Resources.
// Called once at start-up (an explicit call, so the table cannot be dropped
// by the linker the way a static initialiser in a static library can).
#pragma once

namespace content {

void RegisterEmbeddedResources();

}  // namespace content
