// The cloud save at start-up and at every store, against the local online games service told to
// fail in each way a real one does: the log lines of each path, which copy is used, the conflict
// rule, the reset, the leaderboard, and the settings' sign-in button.
#include "services/play_games_manager.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/preference_store.h"
#include "menu/settings_panel.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/json_io.h"
#include "run/common.h"
#include "run/startup_scenes.h"
#include "services/cloud_store.h"
#include "services/leaderboard_panel.h"
#include "services/local_games_service.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"
#include "ui/dialogs.h"
#include "ui/tips.h"

namespace game {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SaveData WithHoney(int harvested, int honey = 0, int hives = 0) {
    SaveData save = SaveData::Default();
    save.PlayerData.TotalHoneyHarvested = harvested;
    save.CurrentRunData.CurrentHoney = honey;
    for (int i = 0; i < hives; ++i) {
        HiveData hive;
        hive.Name = "Hive " + std::to_string(i + 1);
        save.CurrentRunData.PruchasedHives.push_back(hive);
    }
    return save;
}

class CloudSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::FreshTestDir("cloudsave");
        store_ = std::make_unique<engine::PreferenceStore>((dir_ / "data").string());
        NewRun(engine);
    }
    // A run of the program on the test's folders, on `on`.
    void NewRun(engine::Engine& on) {
        testing_support::ResetRun();
        on.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        on.SetWallClock(std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-22T10:00:00Z"), true));
        GameLoader::SetStore(store_.get());
        Online().CloudDir = (dir_ / "cloud").string();
        SetWallClock(&on.Wall());
        TipHelper::DEBUG_SHOWTIPS() = false;
        RegisterScenes(on, {});
    }
    void TearDown() override {
        cloud_.reset();
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }

    // Starts the game; `failures` are what the service gets wrong from its first answer on.
    void Boot(LocalGamesService::Failures failures = {}) { BootOn(engine, failures); }
    void BootOn(engine::Engine& on, LocalGamesService::Failures failures = {}) {
        on.LoadScene(kStartScene);
        on.Frame();
        ASSERT_NE(Local(), nullptr);
        Local()->failures = failures;
        for (int i = 0; i < 120 && !PlayGamesManager::Initialized(); ++i)
            on.Frame();
        ASSERT_TRUE(PlayGamesManager::Initialized());
        on.RunFrames(3);
    }
    LocalGamesService* Local() {
        PlayGamesManager* m = PlayGamesManager::Instance();
        return m ? m->Local() : nullptr;
    }
    std::string Log() { return Common::Instance() ? Common::Instance()->LogText() : ""; }
    // The log from `from` on, as one text.
    std::string LogSince(size_t from) { return Log().substr(from); }
    // Another device's connection to the same cloud folder.
    CloudStore& Cloud() {
        if (!cloud_) {
            std::filesystem::create_directories(dir_ / "cloud");
            std::string error;
            cloud_ = CloudStore::Open((dir_ / "cloud" / CloudStore::kFileName).string(), error);
            EXPECT_TRUE(cloud_) << error;
        }
        return *cloud_;
    }
    CloudStore::Version CloudGame() {
        CloudStore::Version v;
        std::optional<CloudStore::Conflict> conflict;
        std::string error;
        EXPECT_TRUE(Cloud().Read(PlayGamesManager::CloudSaveName, v, conflict, error)) << error;
        return v;
    }
    void PutInCloud(const std::string& text) {
        CloudStore::CommitOutcome outcome{};
        std::string error;
        ASSERT_TRUE(Cloud().Commit(PlayGamesManager::CloudSaveName, text, "", "other",
                                   CloudGame().version, outcome, error))
            << error;
    }
    void PutLocal(const SaveData& save) {
        ASSERT_TRUE(store_->SetString(GameLoader::SaveFileKey, ToJsonText(save)));
    }
    // The bytes of every cloud copy kept aside, oldest first.
    std::vector<std::string> KeptCloudCopies() {
        std::vector<std::string> texts;
        for (const std::string& path : store_->KeptAside(PlayGamesManager::CloudCopyKey))
            texts.push_back(ReadAll(path));
        return texts;
    }
    std::string LocalText() { return store_->GetString(GameLoader::SaveFileKey).value_or(""); }
    // A commit of another device straight to the cloud, on `base`.
    CloudStore::CommitOutcome CommitAs(const char* device, const SaveData& save, int64_t base) {
        CloudStore::CommitOutcome outcome{};
        std::string error;
        EXPECT_TRUE(Cloud().Commit(PlayGamesManager::CloudSaveName, ToJsonText(save), "", device,
                                   base, outcome, error))
            << error;
        return outcome;
    }
    std::vector<CloudStore::Replaced> Replaced() {
        std::vector<CloudStore::Replaced> kept;
        std::string error;
        EXPECT_TRUE(Cloud().ReplacedVersions(PlayGamesManager::CloudSaveName, false, kept, error))
            << error;
        return kept;
    }
    // The hint showing on the main menu, or "" when none shows.
    std::string Hint() {
        const UIMessageScript* messages =
            Common::Instance() ? Common::Instance()->MessageCanvas : nullptr;
        return messages && messages->IsShown() ? messages->messageText->text : std::string();
    }
    // Runs frames until the next store commits at once: the cloud takes one commit a second.
    void PastCommitInterval() {
        engine.RunFrames(static_cast<int>(PlayGamesManager::kCommitInterval * 60) + 1);
    }
    // Runs the start until the main menu has opened and told what it has to tell.
    void ToMainMenu() { engine.RunFrames(200); }
    int Harvested() { return GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested; }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<CloudStore> cloud_;
    engine::NullPlatform platform;
    engine::Engine engine{platform};
};

// Every way the load can go, with the lines it leaves in the start-up log and the copy it uses.
TEST_F(CloudSaveTest, TheLoadTakesTheCloudCopyOrFallsBackToTheLocalOne) {
    struct Case {
        const char* name;
        const char* cloud;  // the cloud's text before the start; null: never written
        LocalGamesService::Failures failures;
        const char* log;
        int harvested;  // of the game that was loaded
    };
    const std::string cloudGame = ToJsonText(WithHoney(900));
    const Case cases[] = {
        {"signed in, empty cloud game",
         nullptr,
         {},
         "AutoLogin\nWaiting for login attempt\nSign In\nLoad Cloud Data\nWaiting for "
         "Initialize\nCloudDataFetched Success\nFallback to local\nAfterLoad\n",
         5000},
        {"signed in, a cloud game beats more local progress",
         cloudGame.c_str(),
         {},
         "Load Cloud Data\nWaiting for Initialize\nCloudDataFetched Success\nLoad Cloud Data "
         "Success\nAfterLoad\n",
         900},
        {"unreachable",
         cloudGame.c_str(),
         {.unreachable = true},
         "Sign In\nSign in failed\nLoadCloudData user unauth\nFallback to local\nWaiting for "
         "Initialize\nAfterLoad\n",
         5000},
        {"read failure",
         cloudGame.c_str(),
         {.readFailure = true},
         "CloudDataFetched Success\nFallback to local\nAfterLoad\n",
         5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PutLocal(WithHoney(5000));
        if (c.cloud)
            PutInCloud(c.cloud);
        Boot(c.failures);
        EXPECT_NE(Log().find(c.log), std::string::npos) << Log();
        EXPECT_EQ(Harvested(), c.harvested);
        // None of these is worth a word to the player.
        EXPECT_EQ(GameLoader::LoadProblem(), "");
        EXPECT_TRUE(KeptCloudCopies().empty());
        cloud_.reset();
    }
}

// A cloud copy that is not a save game, readable JSON or not, never replaces the player's game:
// it is kept aside once, byte for byte, however many starts meet it, and the local copy is used.
TEST_F(CloudSaveTest, ACloudTextThatIsNotASaveGameIsKeptAsideOnceAndTheLocalCopyUsed) {
    struct Case {
        const char* name;
        std::string cloud;
    };
    const Case cases[] = {
        {"not JSON", "{\"PlayerData\": [not json"},
        {"committed empty", ""},
        {"blank", " \n\t\r\n"},
        {"null", "null"},
        {"empty object", "{}"},
        {"a list", "[]"},
        {"no run", R"({"PlayerData":{}})"},
        {"empty run", R"({"PlayerData":{"x":1},"CurrentRunData":{}})"},
    };
    const std::string previous = ToJsonText(WithHoney(60));
    const std::string current = ToJsonText(WithHoney(70));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PutLocal(WithHoney(60));
        PutLocal(WithHoney(70));
        PutInCloud(c.cloud);
        EXPECT_GT(CloudGame().version, 0);
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            // Each start is a new run of the program on the same folders.
            engine::NullPlatform devicePlatform;
            engine::Engine device{devicePlatform};
            NewRun(device);
            BootOn(device);
            EXPECT_EQ(Harvested(), 70);
            EXPECT_EQ(KeptCloudCopies(), std::vector<std::string>{c.cloud});
            const std::vector<std::string> kept = store_->KeptAside(PlayGamesManager::CloudCopyKey);
            const std::string first =
                kept.empty() ? "<none>" : std::filesystem::path(kept[0]).filename().string();
            EXPECT_EQ(GameLoader::LoadProblem(),
                      "The cloud copy of your save game could not be read; the copy on this "
                      "device was loaded. The unreadable copy was kept as " +
                          first + ".");
            EXPECT_EQ(LocalText(), current);
            EXPECT_EQ(store_->GetBackup(GameLoader::SaveFileKey), previous);
            EXPECT_EQ(CloudGame().data, c.cloud) << "no store replaced it yet";
        }
        cloud_.reset();
    }
}

TEST_F(CloudSaveTest, AStoreCommitsToTheCloudAndWritesLocallyOnlyWhenTheCommitAnswered) {
    PutLocal(WithHoney(5));
    Boot();
    GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = 6;
    const std::string before = LocalText();
    const size_t from = Log().size();
    GameLoader::Save();
    EXPECT_EQ(LocalText(), before) << "nothing local before the cloud has answered";
    engine.Frame();  // the open answers
    EXPECT_EQ(LocalText(), before);
    engine.Frame();  // the commit answers
    EXPECT_EQ(LogSince(from), "SaveData\nSaved Data to cloud\n");
    EXPECT_NE(LocalText(), before);
    EXPECT_EQ(CloudGame().data, GameLoader::GetGameDataAsString());
    EXPECT_EQ(LocalText(), GameLoader::GetGameDataAsString());

    // A commit that fails still answers, and the local copy is written.
    Local()->failures.commitFailure = true;
    GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = 7;
    PastCommitInterval();
    GameLoader::Save();
    engine.RunFrames(3);
    EXPECT_NE(CloudGame().data, GameLoader::GetGameDataAsString());
    EXPECT_EQ(LocalText(), GameLoader::GetGameDataAsString());
    EXPECT_EQ(Local()->LastStatus(), "InternalError");

    // The cloud out of reach: the open fails and the local copy is written at once.
    Local()->failures = {.unreachable = true};
    GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = 8;
    PastCommitInterval();
    const size_t at = Log().size();
    GameLoader::Save();
    engine.RunFrames(2);
    EXPECT_EQ(LogSince(at), "SaveData\n");
    EXPECT_EQ(LocalText(), GameLoader::GetGameDataAsString());
}

// The cloud takes one commit a second: the stores in between are written locally at once and
// reach the cloud together with the next commit, or with the quit that comes first.
TEST_F(CloudSaveTest, StoresWithinASecondOfACommitAreLocalAtOnceAndReachTheCloudAsOneCommit) {
    PutLocal(WithHoney(5));
    Boot();
    PastCommitInterval();
    const int64_t first = CloudGame().version;
    GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = 6;
    GameLoader::Save();
    engine.RunFrames(2);
    ASSERT_EQ(CloudGame().version, first + 1);
    for (int harvested : {7, 8}) {
        GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = harvested;
        GameLoader::Save();
        EXPECT_EQ(LocalText(), GameLoader::GetGameDataAsString()) << "at once";
        engine.Frame();
    }
    engine.RunFrames(static_cast<int>(PlayGamesManager::kCommitInterval * 60) - 10);
    EXPECT_EQ(CloudGame().version, first + 1) << "not within the second";
    PastCommitInterval();
    EXPECT_EQ(CloudGame().version, first + 2);
    EXPECT_EQ(CloudGame().data, GameLoader::GetGameDataAsString());
    PastCommitInterval();
    EXPECT_EQ(CloudGame().version, first + 2) << "nothing more is owed";

    // Owed at a quit: committed then, with no frame after it.
    GameLoader::Save();
    engine.Frame();
    GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = 9;
    GameLoader::MarkChanged();
    engine.Notify(engine::AppEvent::Quit);
    EXPECT_EQ(FromJsonText<SaveData>(CloudGame().data)->PlayerData.TotalHoneyHarvested, 9);
    EXPECT_EQ(LocalText(), GameLoader::GetGameDataAsString());
}

// A service that takes no more requests for now: the store falls back to the local copy, and the
// commit is tried again at the next coalesced moment without another change.
TEST_F(CloudSaveTest, ATooManyRequestsAnswerKeepsTheStoreLocalAndCommitsASecondLater) {
    PutLocal(WithHoney(5));
    Boot();
    PastCommitInterval();
    const int64_t before = CloudGame().version;
    Local()->failures.tooManyRequests = true;
    GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = 12;
    GameLoader::Save();
    engine.RunFrames(3);
    EXPECT_EQ(Local()->LastStatus(), "TooManyRequests");
    EXPECT_EQ(CloudGame().version, before);
    EXPECT_EQ(LocalText(), GameLoader::GetGameDataAsString());
    Local()->failures = {};
    PastCommitInterval();
    EXPECT_EQ(CloudGame().version, before + 1);
    EXPECT_EQ(CloudGame().data, GameLoader::GetGameDataAsString());
}

TEST_F(CloudSaveTest, NotSignedInAStoreIsLocalAndNoScoreIsReported) {
    PutLocal(WithHoney(5));
    // The sign-in fails during this start and is not tried again by itself, so the service stays
    // signed out after it can be reached.
    Boot({.unreachable = true});
    Local()->failures = {};  // reachable again, but nobody signed in
    GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = 40;
    GameLoader::Save();
    EXPECT_EQ(LocalText(), GameLoader::GetGameDataAsString()) << "at once";
    PlayGamesManager::AddScoreToLeaderboard(GPGSIds::leaderboard_honey_harvested, 40);
    engine.RunFrames(3);
    // Version 0 means that neither the start nor the save wrote a cloud game.
    EXPECT_EQ(CloudGame().version, 0);
    std::vector<CloudStore::ScoreEntry> top;
    std::string error;
    ASSERT_TRUE(Cloud().TopScores(GPGSIds::leaderboard_honey_harvested, 10, top, error));
    EXPECT_TRUE(top.empty());
    // The total is marked as reported only when the service took the score, so a report that was
    // never sent leaves it at 0.
    EXPECT_EQ(GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvestedReported, 0);
}

// A cloud that another program holds, or one off the network, is not waited on: the game starts
// from this device's copy within about a second and says so on the main menu, once. A player who
// logged out hears nothing of it.
TEST_F(CloudSaveTest, ACloudOutOfReachAtStartIsNotWaitedOnAndIsToldOnce) {
    struct Case {
        const char* name;
        bool held;  // another connection holds the database's write lock meanwhile
        LocalGamesService::Failures failures;
        bool autoLogin;
        bool told;
    };
    const Case cases[] = {
        {"held by another program", true, {}, true, true},
        {"off the network", false, {.unreachable = true}, true, true},
        {"logged out, off the network", false, {.unreachable = true}, false, false},
    };
    constexpr const char* kNotice =
        "The cloud could not be reached; your progress is kept on this device.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PutLocal(WithHoney(42));
        if (!c.autoLogin) {
            ASSERT_TRUE(
                store_->SetString(GameLoader::AppSettingsFileKey, R"({"AutoLogin": false})"));
        }
        PutInCloud(ToJsonText(WithHoney(900)));  // what a reachable cloud would have given
        cloud_.reset();
        sqlite3* holder = nullptr;
        if (c.held) {
            ASSERT_EQ(sqlite3_open((dir_ / "cloud" / CloudStore::kFileName).c_str(), &holder),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        const auto start = std::chrono::steady_clock::now();
        Boot(c.failures);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(Harvested(), 42);
        EXPECT_NE(Log().find("Fallback to local"), std::string::npos) << Log();
        ToMainMenu();
        EXPECT_EQ(Hint(), c.told ? kNotice : "");

        // Told once: the next stores, local now, say nothing more.
        Common::Instance()->MessageCanvas->CloseHintCanvas();
        GameLoader::Save();
        engine.RunFrames(3);
        EXPECT_EQ(Hint(), "");
        EXPECT_EQ(LocalText(), GameLoader::GetGameDataAsString());
        sqlite3_close(holder);
    }
}

// When two devices' versions meet, the one the rule does not choose is kept, and the device whose
// progress it was says so on the main menu, once, whether another device settled the conflict
// before this start or this start's own open settles it.
TEST_F(CloudSaveTest, ProgressAnotherDeviceReplacedIsKeptAndToldOnceOnTheMainMenu) {
    struct Case {
        const char* name;
        bool settledBefore;  // the tablet settled the conflict, else this start's open does
        int tabletHarvested;
        int loaded;              // the honey harvested of the game that is loaded
        const char* lostDevice;  // whose version was kept aside
        int lostHives, lostHarvested;
        const char* hint;
    };
    const Case cases[] = {
        {"settled by the other device", true, 300, 300, "phone", 2, 100,
         "Your progress on this device was replaced by another device's: 2 hives, 100 honey "
         "harvested were kept aside."},
        {"settled at this start", false, 300, 300, "phone", 2, 100,
         "Your progress on this device was replaced by another device's: 2 hives, 100 honey "
         "harvested were kept aside."},
        {"the other device's progress lost", false, 50, 100, "tablet", 1, 50, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(store_->SetString(PlayGamesManager::DeviceKey, "phone"));
        // This device's version in the cloud, and the tablet's that came in late on it.
        ASSERT_EQ(CommitAs("phone", WithHoney(100, 0, 2), 0), CloudStore::CommitOutcome::Stored);
        ASSERT_EQ(CommitAs("tablet", WithHoney(c.tabletHarvested, 0, 1), 0),
                  CloudStore::CommitOutcome::KeptAsConflict);
        if (c.settledBefore) {
            CloudStore::Version v;
            std::optional<CloudStore::Conflict> conflict;
            std::string error;
            ASSERT_TRUE(Cloud().Read(PlayGamesManager::CloudSaveName, v, conflict, error));
            ASSERT_TRUE(conflict);
            ASSERT_TRUE(Cloud().Resolve(PlayGamesManager::CloudSaveName, conflict->id, true,
                                        {"2026-12-21T08:00:00Z", PlayGamesManager::Summarize}, v,
                                        error))
                << error;
        }
        Boot();
        EXPECT_EQ(Harvested(), c.loaded);
        ToMainMenu();
        EXPECT_EQ(Hint(), c.hint);

        const nlohmann::ordered_json replaced =
            PlayGamesManager::Instance()->Describe()["replaced"];
        ASSERT_EQ(replaced.size(), 1u) << replaced.dump();
        EXPECT_EQ(replaced[0]["device"], c.lostDevice);
        EXPECT_EQ(replaced[0]["hives"], c.lostHives);
        EXPECT_EQ(replaced[0]["honeyHarvested"], c.lostHarvested);
        // When it was set aside: the other device's time, or this start's clock.
        const std::string time = replaced[0]["time"];
        EXPECT_EQ(c.settledBefore ? time : time.substr(0, 17),
                  c.settledBefore ? "2026-12-21T08:00:00Z" : "2026-12-22T10:00:");
        ASSERT_EQ(Replaced().size(), 1u);
        EXPECT_EQ(Replaced()[0].told, *c.hint != '\0');

        // Once: the stores that follow tell nothing more, and keep nothing more.
        Common::Instance()->MessageCanvas->CloseHintCanvas();
        for (int i = 0; i < 2; ++i) {
            GameLoader::Save();
            engine.RunFrames(3);
        }
        EXPECT_EQ(Hint(), "");
        EXPECT_EQ(Replaced().size(), 1u);
    }
}

// The phone plays on while the tablet stores: the phone's late commit loses to the tablet's at
// its next store, but the phone then stores its own progress over the tablet's. What is lost is
// the tablet's, kept and told to the tablet at its next start; the phone hears nothing.
TEST_F(CloudSaveTest, ADevicePlayingOnOverAnotherDevicesStoreKeepsThatStoreForIt) {
    ASSERT_TRUE(store_->SetString(PlayGamesManager::DeviceKey, "phone"));
    ASSERT_EQ(CommitAs("phone", WithHoney(100, 0, 1), 0), CloudStore::CommitOutcome::Stored);
    Boot();
    ToMainMenu();
    ASSERT_EQ(Hint(), "");
    GameLoader::Save();
    engine.Frame();  // the phone's open answered at version 1
    ASSERT_EQ(CommitAs("tablet", WithHoney(500, 0, 3), 1), CloudStore::CommitOutcome::Stored);
    engine.RunFrames(2);  // the phone's commit came in late
    PastCommitInterval();
    GameLoader::Save();  // its open keeps the tablet's (500 > 100), its commit the phone's
    engine.RunFrames(3);
    EXPECT_EQ(Hint(), "") << "the phone's progress is still what the cloud holds";
    EXPECT_EQ(FromJsonText<SaveData>(CloudGame().data)->PlayerData.TotalHoneyHarvested, 100);
    EXPECT_EQ(CloudGame().device, "phone");

    const std::vector<CloudStore::Replaced> kept = Replaced();
    std::vector<std::pair<std::string, bool>> whose;
    for (const CloudStore::Replaced& r : kept)
        whose.emplace_back(r.device, r.told);
    // The phone's late commit, set aside by the rule and carried on by its store; the tablet's
    // version, overwritten by that store and not yet told.
    const std::vector<std::pair<std::string, bool>> expected = {{"phone", true}, {"tablet", false}};
    EXPECT_EQ(whose, expected);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].summary.hives, 3);
    EXPECT_EQ(kept[1].summary.honeyHarvested, 500);
    EXPECT_EQ(kept[1].replacedBy, "phone");
}

// A cloud version at the largest number keeps taking the game's stores: each waits as a
// conflict and the next open settles it, so the cloud never wraps round or stalls.
TEST_F(CloudSaveTest, ACloudVersionAtTheLargestNumberKeepsTakingTheStores) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    PutInCloud(ToJsonText(WithHoney(10)));
    cloud_.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "cloud" / CloudStore::kFileName).c_str(), &db), SQLITE_OK);
        const std::string set = "UPDATE saved_games SET version = " + std::to_string(kMax);
        EXPECT_EQ(sqlite3_exec(db, set.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    Boot();
    ASSERT_EQ(Harvested(), 10);
    for (int harvested : {20, 30}) {
        GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = harvested;
        PastCommitInterval();
        GameLoader::Save();
        engine.RunFrames(3);
        EXPECT_EQ(Local()->LastStatus(), "Success");
        EXPECT_EQ(CloudGame().version, kMax);
    }
    // The store of 20 was settled by the open of the store of 30, which waits for the next.
    EXPECT_EQ(FromJsonText<SaveData>(CloudGame().data)->PlayerData.TotalHoneyHarvested, 20);
    PastCommitInterval();
    GameLoader::Save();
    engine.RunFrames(3);
    EXPECT_EQ(CloudGame().version, kMax);
    EXPECT_EQ(CloudGame().data, GameLoader::GetGameDataAsString());
}

TEST(ConflictRuleTest, MoreHoneyHarvestedWinsAndATieGoesToTheLateCopy) {
    struct Recorder final : ConflictResolver {
        void ChooseMetadata(const SavedGameMetadata& m) override { tookUnmerged = m.Unmerged; }
        bool tookUnmerged = false;
    };
    const std::string h500 = ToJsonText(WithHoney(500)), h501 = ToJsonText(WithHoney(501));
    const std::string h0 = ToJsonText(WithHoney(0));
    const std::string broken = "{ nope", empty, blank = " \n", null = "null", object = "{}",
                      noRun = R"({"PlayerData":{}})";
    struct Case {
        const std::string* original;
        const std::string* unmerged;
        bool unmergedWins;
        std::vector<std::string> kept;  // the versions kept aside, which are not save games
    };
    // A copy that is not a save game loses even to a game with no honey harvested yet.
    const Case cases[] = {
        {&h500, &h500, true, {}},
        {&h501, &h500, false, {}},
        {&h500, &h501, true, {}},
        {nullptr, &h500, true, {}},
        {&h500, nullptr, false, {}},
        {&broken, &h500, true, {broken}},
        {&h500, &broken, false, {broken}},
        {&h0, &empty, false, {empty}},
        {&h0, &blank, false, {blank}},
        {&h0, &null, false, {null}},
        {&h0, &object, false, {object}},
        {&noRun, &h0, true, {noRun}},
        {&object, &broken, true, {object, broken}},
    };
    SavedGameMetadata original, unmerged;
    unmerged.Unmerged = true;
    const std::filesystem::path dir = testing_support::FreshTestDir("conflictrule");
    for (const Case& c : cases) {
        SCOPED_TRACE((c.original ? *c.original : "none") + " / " +
                     (c.unmerged ? *c.unmerged : "none"));
        std::filesystem::remove_all(dir);
        engine::PreferenceStore store(dir.string());
        GameLoader::SetStore(&store);
        Recorder r;
        PlayGamesManager::ResolveConflict(r, original, c.original, unmerged, c.unmerged);
        EXPECT_EQ(r.tookUnmerged, c.unmergedWins);
        std::vector<std::string> kept;
        for (const std::string& path : store.KeptAside(PlayGamesManager::CloudCopyKey))
            kept.push_back(ReadAll(path));
        EXPECT_EQ(kept, c.kept);
        GameLoader::SetStore(nullptr);
    }
    std::filesystem::remove_all(dir);
}

// Another device commits between this one's open and commit: its commit comes in late, and the
// next open settles the conflict by the rule.
TEST_F(CloudSaveTest, ACommitThatRacedAnotherDeviceIsSettledByTheRuleAtTheNextOpen) {
    PutInCloud(ToJsonText(WithHoney(100)));
    Boot();
    ASSERT_EQ(Harvested(), 100);
    GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvested = 300;
    GameLoader::Save();
    engine.Frame();                          // this device's open answered at version 1
    PutInCloud(ToJsonText(WithHoney(200)));  // the other device's commit: version 2
    engine.RunFrames(2);
    EXPECT_EQ(CloudGame().version, 2) << "the late commit waits as a conflict";
    EXPECT_EQ(FromJsonText<SaveData>(CloudGame().data)->PlayerData.TotalHoneyHarvested, 200);

    PastCommitInterval();
    GameLoader::Save();  // the next open: 300 against 200
    engine.RunFrames(3);
    EXPECT_EQ(FromJsonText<SaveData>(CloudGame().data)->PlayerData.TotalHoneyHarvested, 300);
    CloudStore::Version v;
    std::optional<CloudStore::Conflict> conflict;
    std::string error;
    ASSERT_TRUE(Cloud().Read(PlayGamesManager::CloudSaveName, v, conflict, error));
    EXPECT_FALSE(conflict);
}

// Two devices may meet the same late commit; the one that settles it second finds it gone and
// opens what stands.
TEST_F(CloudSaveTest, AConflictAnotherDeviceSettledMeanwhileIsNotAnError) {
    Boot();
    PutInCloud(ToJsonText(WithHoney(1)));
    CloudStore::CommitOutcome outcome{};
    std::string error;
    ASSERT_TRUE(Cloud().Commit(PlayGamesManager::CloudSaveName, ToJsonText(WithHoney(2)), "",
                               "late", 0, outcome, error));
    ASSERT_EQ(outcome, CloudStore::CommitOutcome::KeptAsConflict);
    int asked = 0;
    SavedGameRequestStatus status = SavedGameRequestStatus::InternalError;
    SavedGameMetadata opened;
    Local()->OpenWithManualConflictResolution(
        PlayGamesManager::CloudSaveName,
        [&](ConflictResolver& resolver, const SavedGameMetadata& original, const std::string*,
            const SavedGameMetadata&, const std::string*) {
            ++asked;
            CloudStore::Version current;
            std::optional<CloudStore::Conflict> conflict;
            std::string e;
            ASSERT_TRUE(Cloud().Read(PlayGamesManager::CloudSaveName, current, conflict, e));
            ASSERT_TRUE(conflict);
            ASSERT_TRUE(Cloud().Resolve(PlayGamesManager::CloudSaveName, conflict->id, true, {},
                                        current, e));
            resolver.ChooseMetadata(original);
        },
        [&](SavedGameRequestStatus s, const SavedGameMetadata& m) {
            status = s;
            opened = m;
        });
    engine.RunFrames(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_EQ(opened.Version, CloudGame().version) << "the version the other device left";
}

TEST_F(CloudSaveTest, AResetDeletesCloudAndLocalThenQuitsButNothingWhileTheCloudIsAway) {
    PutLocal(WithHoney(5));
    Boot();
    // Makes sure that the cloud holds a game, so there is something for the reset to delete.
    GameLoader::Save();
    engine.RunFrames(3);
    ASSERT_GT(CloudGame().version, 0);

    // A start takes the cloud copy over the local one, so deleting only the local game would bring
    // the old one back next time. While the cloud is out of reach, both copies and the running
    // game therefore stay as they are.
    Local()->failures = {.unreachable = true};
    PlayGamesManager::Instance()->DeleteCloudSavedGame();
    engine.RunFrames(3);
    EXPECT_FALSE(engine.QuitRequested()) << "the game keeps running";
    EXPECT_GT(CloudGame().version, 0);
    EXPECT_FALSE(LocalText().empty());
    EXPECT_EQ(Harvested(), 5);

    // With the cloud back, the same request goes through: the cloud game is deleted, the game in
    // memory starts again at 0 and the engine is asked to quit.
    Local()->failures = {};
    PlayGamesManager::Instance()->DeleteCloudSavedGame();
    engine.RunFrames(3);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(CloudGame().version, 0);
    EXPECT_EQ(Harvested(), 0) << "a new game";
}

TEST_F(CloudSaveTest, AScoreReportIsRememberedAndAFailedOneChangesNothing) {
    Boot();
    Local()->failures.leaderboardFailure = true;
    // The service refuses this 40, so it must neither be remembered as reported nor stay in the
    // queue for another try.
    PlayGamesManager::AddScoreToLeaderboard(GPGSIds::leaderboard_honey_harvested, 40);
    engine.RunFrames(5);
    EXPECT_EQ(GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvestedReported, 0);
    EXPECT_EQ(Local()->PendingCount(), 0u) << "not retried";

    Local()->failures = {};
    PlayGamesManager::AddScoreToLeaderboard(GPGSIds::leaderboard_honey_harvested, 60);
    engine.RunFrames(5);
    // Set once the service has accepted the score, and to the reported 60, not to the total in the
    // save game.
    EXPECT_EQ(GameLoader::GameSaveData()->PlayerData.TotalHoneyHarvestedReported, 60);
    const auto top = Local()->TopScores(GPGSIds::leaderboard_honey_harvested, 5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 60);

    // The service's screen marks this player among the others.
    std::string error;
    // Reported from the other device's connection. Its 90 ranks above this player's 60, so the
    // player's own row is the second.
    ASSERT_TRUE(Cloud().ReportScore(GPGSIds::leaderboard_honey_harvested, "Ada", 90,
                                    "2026-12-22T09:00:00Z", error));
    PlayGamesManager::ShowLeaderboardsUI();
    // Read without a frame in between, so the panel and its rows have to be there as soon as the
    // call returns.
    const LeaderboardPanel* panel = LeaderboardPanel::Current(engine);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->rows.size(), 2u);
    EXPECT_EQ(panel->rows[0].player, "Ada");
    EXPECT_FALSE(panel->rows[0].mine);
    EXPECT_TRUE(panel->rows[1].mine);
}

// The button reads the service when the panel first shows and after a press, not in between.
TEST_F(CloudSaveTest, TheSignInButtonIsRefreshedOnlyAtItsStartAndAfterAPress) {
    // Starts with nobody signed in, which is the state the button first reads.
    Boot({.unreachable = true});
    auto* canvas = engine.ActiveScene()->Create<engine::Canvas>();
    SettingsScript* settings = AddSignInToggle(*engine.ActiveScene(), canvas, {0, 0, 400, 130});
    engine.Frame();
    EXPECT_EQ(settings->AutoLoginButtonText->text, "Log In");
    Local()->failures = {};
    // The press starts the sign-in and refreshes the text in the same call. The answer comes in a
    // later frame, so the text still shows the signed-out state, while the AutoLogin setting
    // changes at once.
    settings->AutoLoginToggleClick();
    EXPECT_EQ(settings->AutoLoginButtonText->text, "Log In") << "the sign-in answers later";
    EXPECT_TRUE(GameLoader::AppSettings()->AutoLogin);
    engine.RunFrames(3);
    EXPECT_TRUE(PlayGamesManager::SignedIn());
    EXPECT_EQ(settings->AutoLoginButtonText->text, "Log In") << "not refreshed in between";
    // The press goes by the service's state and not by the button's text: it says "Log In", but
    // the player is signed in, so this signs out. Signing out needs no answer, so the text and the
    // setting are right without another frame.
    settings->AutoLoginToggleClick();
    EXPECT_FALSE(PlayGamesManager::SignedIn());
    EXPECT_FALSE(GameLoader::AppSettings()->AutoLogin);
    EXPECT_EQ(settings->AutoLoginButtonText->text, "Log In");
    settings->AutoLoginToggleClick();
    engine.RunFrames(3);
    ASSERT_TRUE(PlayGamesManager::SignedIn());
    // A second panel, built while signed in, reads the state for itself at its first frame; the
    // first panel would not have changed by now.
    SettingsScript* reopened = AddSignInToggle(*engine.ActiveScene(), canvas, {0, 200, 400, 130});
    engine.Frame();
    EXPECT_EQ(reopened->AutoLoginButtonText->text, "Log Out") << "read when it first shows";
    // The sign-out takes effect inside the call, so this refresh already shows the new state.
    reopened->AutoLoginToggleClick();
    EXPECT_EQ(reopened->AutoLoginButtonText->text, "Log In");
}

}  // namespace
}  // namespace game
