// The autoplay driver and the requested level live with the game content;
// the executable only forwards to them.
#pragma once

namespace engine {
class Engine;
}

namespace app {

// --level N: the level a direct start or autoplay should use (-1: none).
void SetRequestedLevel(int level);
int RequestedLevel();
// Plays level (or every level when level < 0) to completion; the exit code.
int RunAutoplay(engine::Engine& engine, int level);
// --autoplay --hazards: drives or flies each level's vehicle into the lake
// and at the city's edge and checks what the game does; the exit code.
int RunHazardAutoplay(engine::Engine& engine, int level);

}  // namespace app
