// The command line of combwright.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"

namespace app {

struct Options {
    bool headless = false;
    std::string script;    // "-" for standard input; empty: play interactively
    std::string dataDir;   // empty: the XDG data directory's combwright folder
    std::string cloudDir;  // the local online games service's folder; empty: DATA/cloud
    std::optional<uint64_t> seed;
    std::optional<engine::WallTime> clock;
    std::string scene;    // open this scene after start-up instead of the main menu
    std::string font;     // empty: find DejaVu Sans
    bool noTips = false;  // never show tutorial tips
    bool debug = false;   // the cheat panel and the hive's debug panel
    // The window's renderer: "" the hardware's if there is one, "software" or "accelerated".
    std::string renderer;
};

enum class ParseOutcome { Run, Help, Version, Error };

// Parses argv. On Error, `error` says what was wrong.
ParseOutcome ParseOptions(const std::vector<std::string>& args, Options& options,
                          std::string& error);
std::string Usage();
// $XDG_DATA_HOME/combwright, else ~/.local/share/combwright.
std::string DefaultDataDir();

}  // namespace app
