#include "tests/fuzz/fuzz_targets.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/preference_store.h"
#include "hive/level_manager.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_snapshot.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/json_io.h"
#include "record/save_data.h"
#include "run/game_run.h"
#include "services/games_platform.h"
#include "services/play_games_manager.h"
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

// An online games service whose one saved game holds `data`, committed once; every answer comes
// at once and succeeds. A store would be told, but the starts make none.
class OneCopyCloud final : public game::GamesPlatform {
public:
    explicit OneCopyCloud(std::string data) : data_(std::move(data)) {}

    void Authenticate(std::function<void(bool)> callback) override { callback(true); }
    [[nodiscard]] bool IsAuthenticated() const override { return true; }
    void SignOut() override {}
    void OpenWithManualConflictResolution(std::string name, game::ConflictCallback,
                                          game::OpenCallback completed) override {
        completed(game::SavedGameRequestStatus::Success, Opened(std::move(name)));
    }
    void OpenWithAutomaticConflictResolution(std::string name, game::ConflictResolutionStrategy,
                                             game::OpenCallback completed) override {
        completed(game::SavedGameRequestStatus::Success, Opened(std::move(name)));
    }
    void ReadBinaryData(const game::SavedGameMetadata&, game::ReadCallback completed) override {
        completed(game::SavedGameRequestStatus::Success, data_);
    }
    void CommitUpdate(const game::SavedGameMetadata&, game::SavedGameMetadataUpdate, std::string,
                      game::OpenCallback) override {
        Broken("a start stored the game in the cloud", "");
    }
    void Delete(const game::SavedGameMetadata&,
                std::function<void(game::SavedGameRequestStatus)>) override {
        Broken("a start deleted the cloud saved game", "");
    }
    void ReportScore(int64_t, std::string, std::function<void(bool)> completed) override {
        completed(false);
    }
    void ShowLeaderboardUI(std::string) override {}
    void FinishPending() override {}

private:
    static game::SavedGameMetadata Opened(std::string name) {
        game::SavedGameMetadata m;
        m.Filename = std::move(name);
        m.IsOpen = true;
        m.Version = 1;
        return m;
    }
    std::string data_;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The data folder every cloud copy starts beside: a good save game and its previous version,
// written once for the process; what an input keeps aside goes before the next one.
class CloudCopyFolder {
public:
    CloudCopyFolder()
        : dir_(std::filesystem::temp_directory_path() /
               ("combwright-fuzz-cloud-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        game::GameRun run;
        game::SaveData save = game::SaveData::Default();
        save.PlayerData.TotalHoneyHarvested = 4000;
        save.CurrentRunData.PruchasedHives.push_back(game::HiveData::NewHiveData(save));
        previous_ = game::ToJsonText(save);
        save.PlayerData.TotalHoneyHarvested = 5000;
        save.PremiumCurrency = 77;
        current_ = game::ToJsonText(save);
        engine::PreferenceStore store(dir_.string());
        std::string error;
        if (!store.SetString(game::GameLoader::SaveFileKey, previous_, &error) ||
            !store.SetString(game::GameLoader::SaveFileKey, current_, &error))
            Broken("the fuzz folder cannot be written", error);
    }
    ~CloudCopyFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    CloudCopyFolder(const CloudCopyFolder&) = delete;
    CloudCopyFolder& operator=(const CloudCopyFolder&) = delete;

    [[nodiscard]] std::string Dir() const { return dir_.string(); }
    [[nodiscard]] const std::string& Current() const { return current_; }
    [[nodiscard]] const std::string& Previous() const { return previous_; }
    // Every file of the folder by name, with its bytes.
    [[nodiscard]] std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }
    // Removes the cloud copies earlier inputs kept aside.
    void ForgetKept() const {
        for (const std::string& path :
             engine::PreferenceStore(dir_.string()).KeptAside(game::PlayGamesManager::CloudCopyKey))
            std::filesystem::remove(path);
    }

private:
    std::filesystem::path dir_;
    std::string previous_;
    std::string current_;
};

CloudCopyFolder& CloudFolder() {
    static CloudCopyFolder folder;
    return folder;
}

// The save game a cloud text holds by the rule, judged apart from the game's check: the reader
// takes it, and its PlayerData and CurrentRunData (the last ones, for a repeated key) are
// objects with a key in them.
std::optional<game::SaveData> SaveGameByTheRule(const std::string& text, bool& readable) {
    game::SaveData save;
    readable = false;
    try {
        save = game::GameLoader::SaveDataFromString(text);
    } catch (const game::SaveDataError&) {
        return std::nullopt;
    }
    readable = true;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    for (const char* key : {"PlayerData", "CurrentRunData"}) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_object() || it->empty())
            return std::nullopt;
    }
    return save;
}

struct CloudStart {
    game::SaveData loaded;
    std::string problem;
};

// One start of the game signed in, on the folder, with `cloudText` in the cloud: a run of its own
// whose service loads the save game as the start-up does.
CloudStart StartSignedIn(const CloudCopyFolder& folder, const std::string& cloudText) {
    game::GameRun run;
    engine::PreferenceStore store(folder.Dir());
    game::GameLoader::SetStore(&store);
    OneCopyCloud cloud(cloudText);
    engine::NullPlatform platform;
    // The engine goes first, while its run is still there.
    auto engine = std::make_unique<engine::Engine>(platform, 7);
    engine->RegisterScene("Start", [&cloud](engine::Scene& scene) {
        scene.Create<game::PlayGamesManager>()->UsePlatform(&cloud);
    });
    engine->LoadScene("Start");
    engine->Frame();  // the service's first frame signs in
    if (!game::PlayGamesManager::SignedIn())
        Broken("the start did not sign in", "");
    game::GameLoader::Load();
    if (!game::PlayGamesManager::Initialized() || !game::GameLoader::GameSaveData())
        Broken("the load did not complete", "");
    CloudStart start{*game::GameLoader::GameSaveData(), game::GameLoader::LoadProblem()};
    engine.reset();
    return start;
}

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

int CloudCopyTarget(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CloudCopyFolder& folder = CloudFolder();
    folder.ForgetKept();
    bool readable = false;
    const std::optional<game::SaveData> saveGame = SaveGameByTheRule(text, readable);
    std::string keptAs;  // the name the first start kept the text under
    for (int start = 1; start <= 2; ++start) {
        const std::string which = start == 1 ? "first start" : "second start";
        const CloudStart started = StartSignedIn(folder, text);
        const std::vector<std::string> kept =
            engine::PreferenceStore(folder.Dir()).KeptAside(game::PlayGamesManager::CloudCopyKey);
        if (saveGame) {
            if (!(started.loaded == *saveGame))
                Broken(which + ": a cloud save game was not loaded", started.problem);
            if (!kept.empty() || !started.problem.empty())
                Broken(which + ": a cloud save game was kept aside or told", started.problem);
        } else {
            if (game::ToJsonText(started.loaded) != folder.Current())
                Broken(which + ": a cloud copy that is no save game did not load the local one",
                       FirstDifference(folder.Current(), game::ToJsonText(started.loaded)));
            if (kept.size() != 1)
                Broken(which + ": the cloud copy was not kept aside exactly once",
                       std::to_string(kept.size()) + " copies");
            if (ReadFile(kept[0]) != text)
                Broken(which + ": the kept copy is not the cloud's bytes", kept[0]);
            const std::string name = std::filesystem::path(kept[0]).filename().string();
            if (start == 1)
                keptAs = name;
            else if (name != keptAs)
                Broken(which + ": the copy kept first is gone", keptAs + " / " + name);
            const std::string told =
                "The cloud copy of your save game could not be read; the copy on this device was "
                "loaded. The unreadable copy was kept as " +
                name + ".";
            if (started.problem != told)
                Broken(which + ": the player was not told", started.problem);
        }
        // Nothing but the kept copy was written: the local save and its previous version stand.
        std::map<std::string, std::string> files = folder.Files();
        if (!kept.empty())
            files.erase(std::filesystem::path(kept[0]).filename().string());
        const std::map<std::string, std::string> local = {
            {"CombwrightSaveData.txt", folder.Current()},
            {"CombwrightSaveData.bak", folder.Previous()}};
        if (files != local)
            Broken(which + ": the local save game or its previous version changed",
                   std::to_string(files.size()) + " files");
    }
    if (saveGame)
        ++tally.taken;
    else if (readable)
        ++tally.refused;
    else
        ++tally.unreadable;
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
    if (name == "cloud_copy")
        return CloudCopyTarget;
    return nullptr;
}

}  // namespace fuzzing
