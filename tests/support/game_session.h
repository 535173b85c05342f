// One start of the game in the test's own process, as app::Run sets it up: a fresh run, the
// data folder's store, a manual wall clock, the scenes and the script runner with the game's own
// commands. Used by the programs that play the game through its automation (random play, the
// tap study, the newcomer).
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "engine/engine.h"
#include "engine/preference_store.h"
#include "run/game_run.h"

namespace test_support {

struct SessionOptions {
    std::string dataDir;
    uint64_t seed = 1;
    engine::WallTime start{};
    // The headless backend, which makes every frame's drawing commands; else no platform at all.
    bool render = false;
    bool tips = true;
    bool debugTools = false;
    // Local time is UTC, whatever the machine's zone; else the machine's, as the program has it.
    bool utcLocalTime = true;
};

class GameSession {
public:
    // Check Started(): `error` says why not.
    GameSession(const SessionOptions& options, std::string& error);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    [[nodiscard]] bool Started() const { return engine_ != nullptr; }
    engine::Engine& Engine() { return *engine_; }
    app::ScriptRunner& Runner() { return *runner_; }

    // Runs one script command; false with `error` ("line: reason") when the game refuses it or
    // fails.
    bool Run(const std::vector<std::string>& words, std::string& error);
    [[nodiscard]] nlohmann::ordered_json Dump();
    // Quits as the program does: the last store of the save game is finished.
    void Quit();

private:
    game::GameRun run_;
    std::ostringstream out_;
    engine::PreferenceStore store_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<app::ScriptRunner> runner_;
};

// A command as a script line ("button \"Build House\"").
[[nodiscard]] std::string ScriptLine(const std::vector<std::string>& words);

}  // namespace test_support
