// Random play: a seeded player that taps, drags, holds, presses keys, leaves hives and comes
// back after time away, pauses, quits and starts the game again, through the automation's
// script runner in this process, and checks after every step that the dump still holds
// together. Every step is written as a script line, so a failing run can be replayed with the
// real program.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace random_play {

// What the dump must always show: a known scene; no hive that "could not be opened" (every
// record is the game's own); in the save game, no negative honey, smoke,
// swarms, crystals or harvests, and stored hive records with one thing a cell; in the open
// hive, one entry a cell, stock neither negative nor above its capacity, bee identities
// unique. The broken rules, one text each; empty when all hold.
[[nodiscard]] std::vector<std::string> CheckDump(const nlohmann::ordered_json& dump);

struct Options {
    uint64_t seed = 1;
    // Stops after this much game time has run in frames (time away does not count) ...
    double gameHours = 0.25;
    // ... or after this many steps, whichever comes first (0: no limit).
    long maxSteps = 0;
    // Where the game stores its files; it should start empty.
    std::string dataDir;
    // The game starts at this wall time (ISO 8601, UTC).
    std::string clock = "2026-12-22T10:00:00Z";
    // Draw every frame with the headless backend as the real program does; off, frames are
    // simulated only (much faster).
    bool render = false;
    bool debugTools = true;
    bool tips = true;
    // Logs each broken rule once and plays on (a crash or exception still ends the run).
    bool keepGoing = false;
    // Each start of the game writes its steps to `scriptPrefix`N.script (N from 1); "" writes
    // none.
    std::string scriptPrefix;
};

struct Outcome {
    long steps = 0;
    long refused = 0;  // commands the game turned down (a button that was not there, say)
    long starts = 0;   // starts of the game (quits and starts again)
    double gameSeconds = 0;
    double awaySeconds = 0;  // wall time moved without frames
    long breaks = 0;         // distinct broken rules seen, with keepGoing
    // Empty when the run went well; else what broke, at which step, and the step's commands.
    std::string failure;
};

// Plays until the options' limit or the first broken rule, exception or failed start.
// Progress and failures go to `log`.
Outcome Play(const Options& options, std::ostream& log);

}  // namespace random_play
