/*
 * Starts a complete game inside the test process and drives it by script words. The constructor
 * builds the platform, then the engine with its clock, store and scenes, and last the runner, to
 * which Run hands each command; Dump reads the engine's state directly. When no platform can be
 * made the engine and runner stay null, so Started() must be true before the session is used.
 */
#include "tests/support/game_session.h"

#include <exception>

#include <fmt/format.h>

#include "app/app.h"
#include "hivescene/debug_panels.h"
#include "platform/backend.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/online_services.h"
#include "run/startup_scenes.h"
#include "ui/tips.h"

namespace test_support {

GameSession::GameSession(const SessionOptions& options, std::string& error)
    : store_(options.dataDir) {
    if (options.render) {
        platform_ = platform::CreateHeadlessPlatform(platform::BackendOptions{}, error);
        if (!platform_)
            return;
    } else {
        platform_ = std::make_unique<engine::NullPlatform>();
    }
    engine_ = std::make_unique<engine::Engine>(*platform_, options.seed);
    engine_->Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    engine_->SetRendering(options.render);
    auto clock = std::make_unique<engine::ManualWallClock>(options.start, true);
    if (options.utcLocalTime)
        clock->SetLocalOffset(std::chrono::minutes(0));
    engine_->SetWallClock(std::move(clock));
    game::GameLoader::SetStore(&store_);
    // Taken after the engine has its new clock; an earlier call would pass the address of the
    // clock being replaced.
    game::SetWallClock(&engine_->Wall());
    game::TipHelper::DEBUG_SHOWTIPS() = options.tips;
    game::DebugTools::Enabled() = options.debugTools;
    game::RegisterScenes(*engine_, game::StartupOptions{});
    engine_->LoadScene(game::kStartScene);
    runner_ = std::make_unique<app::ScriptRunner>(*engine_, out_,
                                                  [this] { return app::DumpState(*engine_); });
    app::AddGameCommands(*runner_, *engine_);
}

GameSession::~GameSession() {
    // The runner and its dump callback refer to the engine, so the runner goes first.
    runner_.reset();
    engine_.reset();
}

bool GameSession::Run(const std::vector<std::string>& words, std::string& error) {
    std::string why;
    bool ok = false;
    try {
        ok = runner_->Execute(words, why);
    } catch (const std::exception& e) {
        // A throwing command becomes an ordinary refusal, so the caller still gets the script line
        // that caused it.
        why = fmt::format("the game failed: {}", e.what());
    }
    if (!ok)
        error = fmt::format("{}: {}", ScriptLine(words), why);
    return ok;
}

nlohmann::ordered_json GameSession::Dump() {
    return app::DumpState(*engine_);
}

void GameSession::Quit() {
    std::string ignored;
    Run({"quit"}, ignored);
    // Runs even when the quit command was refused, since its result is ignored.
    if (game::OnlineGamesService* games = game::Online().Games)
        games->FinishPending();
}

std::string ScriptLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) {
        if (!line.empty())
            line += ' ';
        // An empty word is quoted too, as "", or it would vanish from the line; a"b is written
        // "a\"b".
        if (!w.empty() && w.find_first_of(" \"\\#") == std::string::npos) {
            line += w;
            continue;
        }
        line += '"';
        for (char c : w) {
            if (c == '"' || c == '\\')
                line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

}  // namespace test_support
