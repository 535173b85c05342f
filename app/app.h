// The application: picks a backend, sets up the engine and the game, runs the frame loop or a
// script.
#pragma once

#include <string>

#include "app/options.h"
#include "engine/engine.h"

namespace app {

// Exit codes besides 0 (done) and 1 (the game or its script failed); 2 is a bad command line.
constexpr int kExitDataFolderInUse = 3;  // another running game holds the data folder
// The file in the data folder that a running game keeps locked.
inline constexpr const char* kDataFolderLockFile = "combwright.lock";

class ScriptRunner;

// Runs the program; returns the process exit code.
int Run(const Options& options);

// The automation dump: scene, overlays, time, wall clock, visible UI, and what the game adds.
nlohmann::ordered_json DumpState(engine::Engine& engine);

// The game's own script commands (taps on cells, things and bees, actions, opening a hive,
// reading the tips), added to `runner`, which must not outlive `engine`.
void AddGameCommands(ScriptRunner& runner, engine::Engine& engine);

}  // namespace app
