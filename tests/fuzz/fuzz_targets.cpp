/*
 * Turns fuzz bytes into save data or a hive record and checks that what the game writes survives
 * being read again. The save path is text only: parse, write, parse, write, compare. The record
 * path runs a game on a null platform: it opens a new hive to have a comb to check against,
 * installs the record, opens the scene again, and lets the check's verdict decide which outcome is
 * demanded. Both paths share one tally, which is raised only once an input's outcome is settled,
 * so an input that breaks a promise is not counted.
 */
#include "tests/fuzz/fuzz_targets.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "hive/level_manager.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_snapshot.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/json_io.h"
#include "record/save_data.h"
#include "run/game_run.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

namespace fuzzing {

namespace {

// Never reset here, so a caller who wants the figures of one batch subtracts an earlier copy. The
// increments are plain, so the targets must not run on several threads at once.
Tally tally;

[[noreturn]] void Broken(const std::string& what, const std::string& detail) {
    throw BrokenPromise(what + ":\n" + detail);
}

// The first line where two texts part, for the report.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // The search starts one before the difference, so that a difference falling on a line end
    // stays with that line: for "x\ny" and "x!\ny" they part at 1, and the lines shown are "x" and
    // "x!".
    const size_t line = a.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = line == std::string::npos ? 0 : line + 1;
    auto lineOf = [from](const std::string& s) {
        const size_t end = s.find('\n', from);
        return s.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    return "first written:  " + lineOf(a) + "\nwritten again:  " + lineOf(b);
}

// An engine on a stopped clock with a save game of one new hive, "Hive 1", picked.
class OneHiveGame {
public:
    OneHiveGame() {
        game::TipHelper::DEBUG_SHOWTIPS() = false;
        auto wall = std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-22T10:00:00Z"), false);
        // Local time equals UTC, so a run does not depend on the machine's time zone.
        wall->SetLocalOffset(std::chrono::minutes{0});
        engine_->SetWallClock(std::move(wall));
        engine_->Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        // The game reads the engine's clock through this pointer, which is good only while engine_
        // lives.
        game::SetWallClock(&engine_->Wall());
        game::GameLoader::GameSaveData() =
            std::make_unique<game::SaveData>(game::SaveData::Default());
        auto& hives = Save().CurrentRunData.PruchasedHives;
        hives.push_back(game::HiveData::NewHiveData(Save()));
        hives.back().Name = "Hive 1";
        // Taken after the push and the naming, so it points at the hive stored in the save, not at
        // a temporary.
        game::CurrentHive::ActiveHive() = &hives.back();
        engine_->RegisterScene("GameScene", game::BuildGameScene);
        // The menu is needed too, because a refused record leads there.
        engine_->RegisterScene(game::MainMenuScript::MainMenuSceneName, game::BuildMainMenu);
    }
    // The engine goes first, while its run is still there.
    ~OneHiveGame() { engine_.reset(); }
    OneHiveGame(const OneHiveGame&) = delete;
    OneHiveGame& operator=(const OneHiveGame&) = delete;

    game::SaveData& Save() { return *game::GameLoader::GameSaveData(); }
    game::HiveData& Hive() { return Save().CurrentRunData.PruchasedHives.front(); }
    engine::Engine& Engine() { return *engine_; }
    void Open() {
        game::CurrentHive::ActiveHive() = &Hive();
        engine_->LoadScene("GameScene");
        engine_->RunFrames(2);
    }
    [[nodiscard]] std::string SceneName() const {
        const engine::Scene* s = engine_->ActiveScene();
        return s ? s->Name() : "";
    }
    // Why the open hive's comb cannot hold `record`, or nullopt.
    [[nodiscard]] std::optional<std::string> Check(const game::HiveProgress& record) const {
        // The manager is used without a null test, so the hive scene must be open; the callers
        // look at SceneName first.
        game::GameManager& m = *game::Game::Manager;
        return game::CheckSnapshot(record, *m.LevelManager->InsideHexMap, *m.MergeManager);
    }

private:
    // A fresh run for each input, so one leaves nothing behind for the next; the run it
    // replaced comes back with its end.
    game::GameRun run_;
    // Declared ahead of engine_, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    engine::NullPlatform platform_;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(platform_, 7);
};

}  // namespace

int SaveTextTarget(const uint8_t* data, size_t size) {
    // A view of the caller's bytes, bounded by size, since the input need not end in a zero and
    // may hold zeros inside.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::SaveData first;
    try {
        first = game::GameLoader::SaveDataFromString(text);
    } catch (const game::SaveDataError&) {
        ++tally.unreadable;  // the loader keeps such a text aside
        return 0;
    }
    // The first text written is the baseline, not the input, which may be laid out differently and
    // still be fine.
    const std::string written = game::ToJsonText(first);
    game::SaveData second;
    try {
        second = game::GameLoader::SaveDataFromString(written);
    } catch (const game::SaveDataError& e) {
        Broken("the game cannot read the save text it wrote itself", e.what());
    }
    const std::string again = game::ToJsonText(second);
    if (again != written)
        Broken("a save text read back writes out differently", FirstDifference(written, again));
    ++tally.taken;
    return 0;
}

int HiveRecordTarget(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<game::HiveProgress> record;
    try {
        record = game::FromJsonText<game::HiveProgress>(text);
    } catch (const game::SaveDataError&) {
        ++tally.unreadable;
        return 0;
    }
    // The reader can also come back with no record and no exception; that counts as unreadable
    // too.
    if (!record) {
        ++tally.unreadable;
        return 0;
    }

    OneHiveGame game;
    // The comb of a new hive is the comb every record is checked against.
    game.Open();
    if (game.SceneName() != "GameScene")
        Broken("a new hive does not open", game.SceneName());
    const std::optional<std::string> refused = game.Check(*record);

    // A copy goes into the save, so the parsed record stays as the measure for whether a refusal
    // left it alone.
    game.Hive().HiveProgress = *record;
    game.Hive().Initialized = true;
    game.Open();
    if (refused) {
        // Going back to the menu is a further scene change, so it gets two more frames before the
        // name is read.
        game.Engine().RunFrames(2);
        if (game.SceneName() != game::MainMenuScript::MainMenuSceneName)
            Broken("a refused record did not go back to the main menu", *refused);
        if (!(game.Hive().HiveProgress == *record))
            Broken("a refused record was changed", *refused);
        ++tally.refused;
        return 0;
    }
    if (game.SceneName() != "GameScene")
        Broken("an accepted record did not open", game.SceneName());
    game.Engine().RunFrames(30);
    // Leaving takes the snapshot the back button takes; it must open again.
    game::SaveManager::UpdateSaveData(&game.Hive());
    if (auto why = game.Check(game.Hive().HiveProgress))
        Broken("the record a restored hive leaves does not open again", *why);
    ++tally.taken;
    return 0;
}

const Tally& Counts() {
    return tally;
}

Target FindTarget(const std::string& name) {
    if (name == "save_text")
        return SaveTextTarget;
    if (name == "hive_record")
        return HiveRecordTarget;
    return nullptr;
}

}  // namespace fuzzing
