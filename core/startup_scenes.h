// The scenes of the program and the start-up that leads to the first of them.
#pragma once

#include <string>

#include "engine/engine.h"

namespace core {

inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kMainScene = "Main";

struct StartupOptions {
    std::string dataDir;     // where the preference store lives
    std::string firstScene;  // empty: the main menu
};

// Registers every scene with the engine.
void RegisterScenes(engine::Engine& engine, const StartupOptions& options);

}  // namespace core
