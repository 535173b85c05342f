// The hive-scene state of one run: the hive picked on the main menu, whether the open hive has
// started, the idle replay its restores run, the debug tools' switch and the tuning read. The run's
// GameRun owns one and installs it; HiveRun() reads the installed one.
#pragma once

#include <optional>

#include "hive/idle_replay.h"
#include "hivescene/hive_tuning.h"
#include "record/hive_ref.h"

namespace game {

struct RunHive {
    // The hive the player opened from the hive list; survives scene changes.
    HiveRef ActiveHive;
    // False from the moment a hive scene's manager is created until one frame after it started.
    bool ObjectsLoaded = false;
    // The idle replay restores run; empty: the game's own. Tests set the round-by-round one.
    IdleReplay Replay;
    // Set by the --debug command-line option.
    bool DebugTools = false;
    // The tuning file as read by the first hive scene of the run.
    std::optional<HiveTuning> Tuning;
};

// The hive-scene state of the installed run (see Records() for a program without one).
[[nodiscard]] RunHive& HiveRun();
// For GameRun only.
void InstallHiveRun(RunHive* hive);

}  // namespace game
