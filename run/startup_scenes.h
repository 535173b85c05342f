// The scenes of the program and the start-up that leads to the first of them.
#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

inline constexpr const char* kStartScene = "Start";

struct StartupOptions {
    std::string firstScene;  // empty: the main menu
};

// Registers every scene with the engine, whose frames then write the run's save game when it
// changed (GameLoader::WriteOnFramesOf).
void RegisterScenes(engine::Engine& engine, const StartupOptions& options);
// The scene start-up opens once the save game is loaded: "Main" unless the command line chose
// another.
[[nodiscard]] const std::string& FirstSceneName();

}  // namespace game
