// Start-up and the hive scene's lifecycle: the loading text, the pause panel's time, the
// pause -> resume -> quit handlers writing the hive's save time, a damaged save game at start,
// and the notice of a failed save.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "engine/preference_store.h"
#include "hive/bee_castes.h"
#include "hive/hive_item.h"
#include "hive/hive_script.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "run/common.h"
#include "run/loading.h"
#include "run/startup_scenes.h"
#include "services/play_games_manager.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"
#include "ui/tips.h"
#include "ui/transition_panel.h"
#include "upgrades/upgrade_configuration.h"
#include "upgrades/upgrade_helper.h"

namespace {

using namespace std::chrono;

// A store whose writes fail, as on a full disk, while `failWrites` is set.
class FailingStore : public engine::PreferenceStore {
public:
    using PreferenceStore::PreferenceStore;
    // Starts off so that a test can boot and load normally, and can be switched in the middle of a
    // test.
    bool failWrites = false;
    // While failing, nothing reaches the base store, so an earlier value stays as it was. The
    // caller may pass no error string, hence the check before it is filled.
    bool SetString(std::string_view key, std::string_view value, std::string* error) override {
        if (!failWrites)
            return PreferenceStore::SetString(key, value, error);
        if (error)
            *error = std::string("could not write ") + FileNameFor(key) +
                     ".tmp: " + std::strerror(ENOSPC);
        return false;
    }
};

// Matches a whole text, not a part of one. The dump is const, so the "ui" and "texts" keys have to
// be present: a const lookup does not add a missing key.
bool Shows(const nlohmann::ordered_json& dump, const std::string& text) {
    for (const auto& t : dump["ui"]["texts"])
        if (t == text)
            return true;
    return false;
}

// Boots the game on a store in a directory of its own and on a clock that the tests move by hand.
// The engine is declared after the platform it refers to, so it is destroyed first.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        dir_ = testing_support::FreshTestDir("startup");
        store_ = std::make_unique<FailingStore>(dir_.string());
        auto wall = std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-17T16:01:04Z"), true);
        // Two hours ahead of UTC, so that local and UTC texts differ: 16:01:04Z is written
        // 18:01:04 +02:00, and mixing them up would fail a test.
        wall->SetLocalOffset(minutes{120});
        // Taken before the move, which leaves the unique_ptr empty. The engine owns the clock from
        // then on.
        wall_ = wall.get();
        engine.SetWallClock(std::move(wall));
        testing_support::ResetRun();
        game::GameLoader::SetStore(store_.get());
        // The game reads the very clock the engine holds, so one Advance moves the time for both.
        game::SetWallClock(&engine.Wall());
        // A new run has tips switched on, so this has to come after the reset.
        game::TipHelper::DEBUG_SHOWTIPS() = false;
        game::RegisterScenes(engine, {});
    }
    // Runs before the members are destroyed, so the run is reset while the store and the engine it
    // was given still exist.
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::unique_ptr<FailingStore> store_;
    engine::ManualWallClock* wall_ = nullptr;
    engine::NullPlatform platform;
    engine::Engine engine{platform};
};

TEST_F(StartupTest, LoadingTextStepsEveryRealSecondAlsoWhenTimeStands) {
    engine.RegisterScene("L", [](engine::Scene& scene) {
        auto* canvas = scene.Create<engine::Canvas>();
        auto* text = engine::Text::Create(scene, canvas, "", {0, 0, 500, 100});
        scene.Create<game::Loading>()->loadingText = text;
    });
    engine.LoadScene("L");
    // Stops game time. The text has to go on stepping, so it cannot depend on scaled time.
    engine.Time().SetTimeScale(0.0f);
    engine.Frame();
    auto* loading = engine.ActiveScene()->FindFirst<game::Loading>();
    std::vector<std::string> seen;
    for (int second = 0; second < 6; ++second) {
        seen.push_back(loading->loadingText->text);
        engine.RunFrames(60);
    }
    // The first sample is taken before any second has passed. The dots go from none to three and
    // start over, so the pattern repeats every four seconds and the fifth sample equals the first.
    EXPECT_EQ(seen, (std::vector<std::string>{"Initializing", "Initializing.", "Initializing..",
                                              "Initializing...", "Initializing", "Initializing."}));
}

TEST_F(StartupTest, PauseTimeShowsTheTimeOfDayAndAFractionOnlyWhenThereIsOne) {
    const auto at = [](const char* iso, int offsetMinutes) {
        return engine::LocalDateTime{*engine::ParseIsoDateTime(iso), minutes{offsetMinutes}};
    };
    // Only the local time of day is shown: 23:30 plus 90 minutes is 01:00:00, with no sign of the
    // next date. A quarter of a second is written with seven digits, as .2500000, and a whole
    // second gets no fraction at all.
    EXPECT_EQ(game::PauseTimeOfDay(at("2026-12-17T16:01:04Z", 0)), "16:01:04");
    EXPECT_EQ(game::PauseTimeOfDay(at("2026-12-17T23:30:00Z", 90)), "01:00:00");
    EXPECT_EQ(game::PauseTimeOfDay(at("2026-12-17T16:01:04.25Z", -300)), "11:01:04.2500000");
}

// Opens a new hive of the loaded save game with `workers` level-1 worker bees beside its queen.
game::HiveData& OpenNewHive(engine::Engine& engine, int workers) {
    engine.LoadScene(game::kStartScene);
    engine.RunFrames(5);  // boots, loads the new game, opens the menu
    auto& hives = game::GameLoader::GameSaveData()->CurrentRunData.PruchasedHives;
    hives.push_back(game::HiveData::NewHiveData(*game::GameLoader::GameSaveData()));
    game::CurrentHive::ActiveHive() = &hives.back();
    engine.LoadScene("GameScene");
    engine.RunFrames(3);
    for (int i = 0; i < workers; ++i)
        game::Game::Manager->InsideHive->AddBee<game::WorkerBee>(1);
    return hives.back();
}

size_t ItemsOnTheComb(engine::Engine& engine) {
    return engine.ActiveScene()->All<game::HiveItem>().size();
}

TEST_F(StartupTest, TenMinutesPausedRunNothingAndAreReplayedOnceOnResume) {
    game::HiveData& hive = OpenNewHive(engine, 3);
    engine.RunFrames(60 * 20);
    const game::GameManager* before = game::Game::Manager;
    const int64_t frame = engine.Time().FrameCount();
    const size_t items = ItemsOnTheComb(engine);
    const game::BeeResources stock = before->ResourceManager->RawResources;

    const engine::LocalDateTime pausedAt = game::UtcNowLocal();
    engine.Notify(engine::AppEvent::Pause);
    EXPECT_TRUE(engine.Paused());
    EXPECT_TRUE(before->PauseNotification->ActiveSelf());
    EXPECT_EQ(hive.HiveProgress.SaveTime, game::FormatSaveTime(pausedAt));
    // Ten minutes minimised: the frame loop goes on, the hive does not.
    engine.RunFrames(60 * 600);
    EXPECT_EQ(engine.Time().FrameCount(), frame);
    EXPECT_EQ(ItemsOnTheComb(engine), items);
    EXPECT_EQ(before->ResourceManager->RawResources, stock);
    EXPECT_EQ(hive.HiveProgress.SaveTime, game::FormatSaveTime(pausedAt));

    // Restored, the hive opens again from the pause's record: the ten minutes are its time
    // away, made once.
    engine.Notify(engine::AppEvent::Resume);
    engine.RunFrames(2);
    ASSERT_NE(game::Game::Manager, nullptr);
    ASSERT_TRUE(game::Game::Manager->Away);  // a hive built anew from its record
    // Save times are kept to the second.
    EXPECT_NEAR(game::Game::Manager->Away->seconds, 600.0, 1.0);
    EXPECT_GT(game::Game::Manager->Away->items + game::Game::Manager->Away->wax, 0);

    // Closed right after: what is stored is the hive as played to now, so the next start has
    // nothing of the ten minutes left to credit.
    engine.Notify(engine::AppEvent::Quit);
    EXPECT_EQ(hive.HiveProgress.SaveTime, game::FormatSaveTime(game::UtcNowLocal()));
    const auto stored = store_->GetString(game::GameLoader::SaveFileKey);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find(hive.HiveProgress.SaveTime), std::string::npos);
}

// Pauses ten minutes into the hive, waits half an hour, resumes and plays on for five minutes
// when `resumeFirst`, and quits; the hive's stored save time and the moment it should be.
std::pair<std::string, std::string> QuitAfterAPause(engine::Engine& engine,
                                                    engine::ManualWallClock& wall,
                                                    bool resumeFirst) {
    game::HiveData* hive = &OpenNewHive(engine, 0);
    wall.Advance(minutes{10});
    const engine::WallTime pausedAt = wall.UtcNow();
    engine.Notify(engine::AppEvent::Pause);
    EXPECT_TRUE(game::Game::Manager->PauseTime);
    wall.Advance(minutes{30});
    if (resumeFirst) {
        engine.Notify(engine::AppEvent::Resume);
        engine.RunFrames(60);
        wall.Advance(minutes{5});
        hive = &game::GameLoader::GameSaveData()->CurrentRunData.PruchasedHives.back();
    }
    engine.Notify(engine::AppEvent::Quit);
    EXPECT_FALSE(game::Game::Manager->PauseTime);
    return {hive->HiveProgress.SaveTime,
            game::FormatSaveTime({resumeFirst ? wall.UtcNow() : pausedAt, minutes{0}})};
}

TEST_F(StartupTest, ClosedWhilePausedTheHiveIsStoredAtThePauseMoment) {
    const auto [stored, want] = QuitAfterAPause(engine, *wall_, false);
    EXPECT_EQ(stored, want);
}

TEST_F(StartupTest, ClosedAfterAResumeTheHiveIsStoredAtTheQuit) {
    // The time paused was replayed on resume: stored as the pause moment it would count twice.
    const auto [stored, want] = QuitAfterAPause(engine, *wall_, true);
    EXPECT_EQ(stored, want);
}

TEST_F(StartupTest, AClockBehindTheSaveGameNeverStoresAnEarlierTimeAndIsLogged) {
    // Played up to 10:00 on a device whose clock runs an hour ahead of this one's.
    game::HiveData& hive = OpenNewHive(engine, 0);
    // Save times are kept to the second.
    const engine::WallTime ahead = time_point_cast<seconds>(engine.Wall().UtcNow()) + hours{1};
    hive.HiveProgress.SaveTime = game::FormatSaveTime({ahead, minutes{0}});
    game::Game::Manager->Leave();
    engine.RunFrames(90);
    EXPECT_EQ(game::ParseSaveTime(hive.HiveProgress.SaveTime)->utc, ahead);

    // Opened here, it goes on from there: two minutes played are stored as two minutes past
    // the time it was played to, whatever this clock says.
    game::CurrentHive::ActiveHive() = &hive;
    engine.LoadScene("GameScene");
    engine.RunFrames(3);
    const engine::WallTime openedAt = engine.Wall().UtcNow();
    engine.RunFrames(60 * 120);
    const engine::Ticks played = engine.Wall().UtcNow() - openedAt;
    game::Game::Manager->Leave();
    const double past =
        std::chrono::duration<double>(game::ParseSaveTime(hive.HiveProgress.SaveTime)->utc - ahead)
            .count();
    // The scene started a frame or two before the clock was read.
    EXPECT_NEAR(past, std::chrono::duration<double>(played).count(), 0.1);

    // The next start says the clock is behind.
    engine.LoadScene(game::kStartScene);
    engine.RunFrames(5);
    EXPECT_NE(game::Common::Instance()->LogText().find("Clock behind the save game by 00:5"),
              std::string::npos)
        << game::Common::Instance()->LogText();
}

TEST_F(StartupTest, QuitWithoutPauseStoresTheSnapshotsOwnTime) {
    engine.LoadScene(game::kStartScene);
    engine.RunFrames(5);
    auto& hives = game::GameLoader::GameSaveData()->CurrentRunData.PruchasedHives;
    hives.push_back(game::HiveData::NewHiveData(*game::GameLoader::GameSaveData()));
    game::CurrentHive::ActiveHive() = &hives.back();
    engine.LoadScene("GameScene");
    engine.RunFrames(3);
    wall_->Advance(minutes{7});
    engine.Notify(engine::AppEvent::Quit);
    // Without a pause there is no stored moment to use. The expected time comes from UtcNowLocal
    // and not from LocalNow, which the pause test uses.
    EXPECT_EQ(hives.back().HiveProgress.SaveTime, game::FormatSaveTime(game::UtcNowLocal()));
}

TEST_F(StartupTest, HiveSceneStartedOnItsOwnUsesStandInsAndStoresNothing) {
    // The start scene is skipped, so no save game has been loaded and no hive picked. The scene
    // has to supply both itself: a hive named Test, 100 premium currency and starting hexes at
    // level 5.
    engine.LoadScene("GameScene");
    engine.RunFrames(3);
    ASSERT_NE(game::Game::Manager, nullptr);
    EXPECT_EQ(game::Game::Manager->ActiveHive()->Name, "Test");
    EXPECT_EQ(game::Game::Manager->SaveData()->PremiumCurrency, 100);
    EXPECT_EQ(game::Game::Manager->SaveData()
                  ->CurrentRunData.UpgradeData.HiveUpgrades.StartingHexes.Level,
              5);
    engine.Notify(engine::AppEvent::Pause);
    engine.Notify(engine::AppEvent::Quit);
    EXPECT_FALSE(store_->HasKey(game::GameLoader::SaveFileKey));
}

TEST_F(StartupTest, AFailedSaveShowsANoticeOverEverySceneUntilASaveWorks) {
    engine.LoadScene(game::kStartScene);
    engine.RunFrames(5);
    ASSERT_TRUE(game::GameLoader::GameSaveData());
    EXPECT_EQ(app::DumpState(engine)["saveProblem"], "");

    // Switched on only after the boot, so that starting up is not affected and the dump above
    // could show an empty problem first.
    store_->failWrites = true;
    // Marks this state, so that the check at the end can tell that the stored text came from it.
    game::GameLoader::GameSaveData()->PremiumCurrency = 64;
    game::GameLoader::Save();
    engine.RunFrames(3);  // signed in: the local write follows the cloud's answer
    const std::string notice = std::string(
                                   "Your progress could not be saved: could not write "
                                   "CombwrightSaveData.tmp: ") +
                               std::strerror(ENOSPC);
    nlohmann::ordered_json dump = app::DumpState(engine);
    EXPECT_EQ(dump["saveProblem"], notice);
    EXPECT_TRUE(Shows(dump, notice));

    // Into a hive: the notice stays, and so does the failure.
    auto& hives = game::GameLoader::GameSaveData()->CurrentRunData.PruchasedHives;
    hives.push_back(game::HiveData::NewHiveData(*game::GameLoader::GameSaveData()));
    game::CurrentHive::ActiveHive() = &hives.back();
    engine.LoadScene("GameScene");
    engine.RunFrames(3);
    dump = app::DumpState(engine);
    EXPECT_EQ(dump["scene"], "GameScene");
    EXPECT_EQ(dump["saveProblem"], notice);
    EXPECT_TRUE(Shows(dump, notice));
    // The notice must not time out: it is still shown after 120 more frames without another save.
    engine.RunFrames(120);
    EXPECT_TRUE(Shows(app::DumpState(engine), notice));

    // The next save works: the notice goes.
    store_->failWrites = false;
    // Nothing has been changed since the failed attempt, so this also shows that the failure lost
    // nothing: the 64 is still in memory and now reaches the store.
    game::GameLoader::Save();
    engine.RunFrames(3);
    dump = app::DumpState(engine);
    EXPECT_EQ(dump["saveProblem"], "");
    EXPECT_FALSE(Shows(dump, notice));
    EXPECT_NE(store_->GetString(game::GameLoader::SaveFileKey)->find("\"PremiumCurrency\": 64"),
              std::string::npos);
}

TEST_F(StartupTest, ASaveGameNestedDeeplyIsKeptAsideAndTheMenuOpensWithANewGame) {
    // The brackets balance, so the depth alone is the trouble: a reader that calls itself for each
    // level could run out of stack here instead of reporting a problem.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::filesystem::create_directories(dir_);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // start scene reads it.
    std::ofstream(dir_ / "CombwrightSaveData.txt", std::ios::binary) << deep;
    engine.LoadScene(game::kStartScene);
    engine.RunFrames(200);
    ASSERT_TRUE(game::GameLoader::GameSaveData());
    // 30 is what a new game starts with, so the damaged file has supplied nothing.
    EXPECT_EQ(game::GameLoader::GameSaveData()->PremiumCurrency, 30);
    const std::vector<std::string> kept = store_->KeptAside(game::GameLoader::SaveFileKey);
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    // The file set aside must equal the original byte for byte; both are handled in binary mode so
    // that no line ending is converted.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), deep);
    const nlohmann::ordered_json dump = app::DumpState(engine);
    EXPECT_EQ(dump["scene"], "Main");
    EXPECT_TRUE(Shows(dump, game::GameLoader::LoadProblem())) << game::GameLoader::LoadProblem();
    // A problem while loading is reported apart from a failed save, so this one stays empty.
    EXPECT_EQ(dump["saveProblem"], "");
}

TEST_F(StartupTest, ABrokenPriceTableIsToldAndKeepsThePricesBeforeTheFault) {
    const std::filesystem::path assets = dir_ / "assets";
    std::filesystem::create_directories(assets);
    std::ofstream(assets / "upgradeconfig.txt", std::ios::binary)
        << "HiveSpaceUpgradeInfoLv1:3,\nHiveSpaceUpgradeInfoLv2 5,\nHiveSpaceUpgradeInfoLv3:9,";
    engine.Assets().SetRoot(assets.string());
    ::testing::internal::CaptureStderr();
    engine.LoadScene(game::kStartScene);
    engine.RunFrames(200);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(game::Common::Instance(), nullptr);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Main");
    const std::string told = "Upgrade prices " + (assets / "upgradeconfig.txt").string() +
                             ": piece 2 (at character 28) \"HiveSpaceUpgradeInfoLv2 5\" has no "
                             "':' (the research levels priced after it cannot be bought)";
    EXPECT_NE(stderrText.find(told), std::string::npos) << stderrText;
    EXPECT_NE(game::Common::Instance()->LogText().find(told), std::string::npos);
    // The player is told too, on the main menu.
    EXPECT_TRUE(Shows(app::DumpState(engine), told));
    EXPECT_EQ(game::UpgradeConfiguration::CostForUpgrade("HiveSpaceUpgradeInfo", 0), 3);
    EXPECT_EQ(game::UpgradeConfiguration::MaxLevelForUpgrade("HiveSpaceUpgradeInfo"), 1);
}

TEST_F(StartupTest, ChangeStateToWithoutSubscribersChangesTheStateOnly) {
    engine.LoadScene("GameScene");
    engine.RunFrames(2);
    game::GameManager* m = game::Game::Manager;
    m->ChangeStateTo(game::GameState::Paused);
    EXPECT_EQ(m->CurrentGameState, game::GameState::Paused);
    std::vector<std::pair<game::GameState, game::GameState>> seen;
    // Subscribed after the change to Paused, so only the next change is recorded. The handler gets
    // the new state first and the old one second, and the old one shows that the change made
    // without subscribers took hold.
    auto sub = m->GameStateChanged.Subscribe(
        [&](game::GameState n, game::GameState o) { seen.emplace_back(n, o); });
    m->ChangeStateTo(game::GameState::Cutscene);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, game::GameState::Cutscene);
    EXPECT_EQ(seen[0].second, game::GameState::Paused);
}

}  // namespace

namespace {

TEST(TransitionPanelTest, HideAnimationClosesTheCurtainAndActsAfterOneSecondOfGameTime) {
    engine::NullPlatform platform;
    engine::Engine engine(platform);
    // The scene is built from the panel alone, so a pointer hit on the UI can only come from the
    // panel.
    engine.RegisterScene("S", [](engine::Scene& scene) { game::TransitionPanel::Create(scene); });
    engine.LoadScene("S");
    engine.Frame();
    auto* panel = engine.ActiveScene()->FindFirst<game::TransitionPanel>();
    ASSERT_NE(panel, nullptr);
    panel->ShowScreen();
    engine.RunFrames(60);
    EXPECT_FALSE(engine.UI().IsPointerOverUI({540, 960}));  // open: the scene is reachable

    engine.Time().SetTimeScale(2.0f);  // game time: a fast-forward shortens the wait
    int ran = 0, frames = 0;
    game::TransitionPanel::HideAnimation(engine, [&ran] { ++ran; });
    // The cap on frames ends the loop with a failure if the action never runs, where it would
    // otherwise hang.
    while (!ran && frames < 200) {
        engine.Frame();
        ++frames;
    }
    EXPECT_EQ(ran, 1);
    // One second of game time at double speed is half a real second, which is 30 frames at 60 a
    // second.
    EXPECT_EQ(frames, 30);
    EXPECT_TRUE(engine.UI().IsPointerOverUI({540, 960}));  // closed: it covers the screen
}

}  // namespace
