// The advert component over the local advert service, on real time with the game's time scale
// at 0: readiness, the reward one frame after the card closes (the save game stored before it
// unless the advert failed), the late Skip button, one finish per show, a replaced reward, and
// the order of the calls into the service.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/preference_store.h"
#include "engine/ui.h"
#include "record/game_loader.h"
#include "services/ad_manager.h"
#include "services/local_advert_service.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"

using namespace game;

namespace {

// Counts the writes of the save game.
class CountingStore : public engine::PreferenceStore {
public:
    using PreferenceStore::PreferenceStore;
    int saves = 0;
    bool SetString(std::string_view key, std::string_view value, std::string* error) override {
        if (key == GameLoader::SaveFileKey)
            ++saves;
        return PreferenceStore::SetString(key, value, error);
    }
};

// Writes down every notification, with the frame it came in.
struct Recorder : AdvertListener {
    explicit Recorder(engine::Engine& e) : engine(e) {}
    void OnAdvertReady(std::string_view id) override { Note("ready " + std::string(id)); }
    void OnAdvertError(std::string_view) override { Note("error"); }
    void OnAdvertStart(std::string_view id) override { Note("start " + std::string(id)); }
    void OnAdvertFinish(std::string_view id, ShowResult result) override {
        static const char* kNames[] = {"Failed", "Skipped", "Finished"};
        Note("finish " + std::string(id) + " " + kNames[static_cast<int>(result)]);
    }
    void Note(std::string line) {
        lines.push_back(std::move(line));
        frames.push_back(engine.Time().FrameCount());
    }
    engine::Engine& engine;
    std::vector<std::string> lines;
    std::vector<int64_t> frames;
};

// Shows an advert from its own Update, earlier in the frame than the service's Update.
class Caller : public engine::Object {
public:
    LocalAdvertService* service = nullptr;
    std::string placement;  // shown at the next Update, then cleared
    int64_t calledIn = 0;
    void Update() override {
        if (placement.empty() || !service)
            return;
        service->Show(placement);
        placement.clear();
        calledIn = GetEngine().Time().FrameCount();
    }
};

class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetRun();
        dir_ = testing_support::FreshTestDir("ad-manager");
        store = std::make_unique<CountingStore>(dir_.string());
        GameLoader::SetStore(store.get());
        GameLoader::WriteOnFramesOf(engine);
        GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
        engine.RegisterScene("Screen", [](engine::Scene&) {});
        engine.LoadScene("Screen");
        engine.Frame();
        // Adverts run on real time: a stopped game must not stop them.
        engine.Time().SetTimeScale(0.0f);
        caller = engine.ActiveScene()->Create<Caller>();
        ads = engine.ActiveScene()->Create<AdManager>();
        caller->service = ads->Local();
    }
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }
    LocalAdvertService& Local() { return *ads->Local(); }
    void RunSeconds(double s) { engine.RunFrames(static_cast<int>(std::lround(s * 60))); }
    void Ready() {
        RunSeconds(LocalAdvertService::kReadySeconds + 0.1);
        ASSERT_TRUE(ads->AdReady());
    }
    void Tap(engine::Widget* w) {
        const engine::Rect r = w->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // Runs frames until the card closes; false if it never does.
    bool RunUntilClosed() {
        for (int i = 0; i < 60 * 60 && Local().Showing(); ++i)
            engine.Frame();
        return !Local().Showing();
    }

    std::filesystem::path dir_;
    std::unique_ptr<CountingStore> store;
    engine::NullPlatform platform;
    engine::Engine engine{platform};
    Caller* caller = nullptr;
    AdManager* ads = nullptr;
};

TEST_F(AdManagerTest, PlacementsAreReadyAfterOneAndAHalfRealSecondsAndStayReady) {
    RunSeconds(1.4);
    EXPECT_FALSE(ads->AdReady());
    EXPECT_FALSE(ads->AdBreakReady());
    EXPECT_EQ(Online().Adverts, ads);
    RunSeconds(0.2);
    EXPECT_TRUE(ads->AdReady());
    EXPECT_TRUE(ads->AdBreakReady());

    ads->ShowRewardedVideo(nullptr);
    ASSERT_TRUE(RunUntilClosed());
    engine.RunFrames(2);
    EXPECT_TRUE(ads->AdReady());
    EXPECT_TRUE(ads->AdBreakReady());
}

TEST_F(AdManagerTest, TheRewardComesOneFrameAfterTheAdvertClosesWithTheSaveGameStoredFirst) {
    struct Row {
        const char* name;
        ShowResult result;
        int saves;  // save game writes expected before the reward
    };
    Ready();
    for (const Row& row :
         {Row{"skipped", ShowResult::Skipped, 1}, Row{"watched", ShowResult::Finished, 1},
          Row{"failed", ShowResult::Failed, 0}}) {
        SCOPED_TRACE(row.name);
        Local().SetFailing(row.result == ShowResult::Failed);
        const int savesBefore = store->saves;
        const int finishedBefore = Local().ShowsFinished();
        const double shownAt = engine.Time().UnscaledTime();
        int rewards = 0, savesAtReward = -1;
        ads->ShowRewardedVideo([&] {
            ++rewards;
            savesAtReward = store->saves;
        });
        EXPECT_EQ(Local().Showing(), row.result != ShowResult::Failed);
        if (row.result == ShowResult::Skipped) {
            RunSeconds(LocalAdvertService::kSkipAfterSeconds + 0.1);
            engine::Button* skip = engine.UI().FindVisibleButton("Skip");
            ASSERT_NE(skip, nullptr);
            Tap(skip);
        }
        for (int i = 0; i < 60 * 60 && Local().ShowsFinished() == finishedBefore; ++i)
            engine.Frame();
        // The frame the advert reports its end: closed, stored, not yet rewarded.
        EXPECT_EQ(Local().ShowsFinished(), finishedBefore + 1);
        EXPECT_FALSE(Local().Showing());
        EXPECT_EQ(engine.UI().FindVisibleButton("Skip"), nullptr);
        EXPECT_EQ(store->saves, savesBefore + row.saves);
        EXPECT_EQ(rewards, 0);
        if (row.result == ShowResult::Finished) {
            EXPECT_NEAR(engine.Time().UnscaledTime() - shownAt, LocalAdvertService::kAdvertSeconds,
                        1.5 / 60);
        }
        engine.Frame();
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(savesAtReward, savesBefore + row.saves);
        engine.RunFrames(5);
        EXPECT_EQ(rewards, 1);
        EXPECT_TRUE(ads->PostAdAction == nullptr);
    }
    ASSERT_TRUE(store->GetString(GameLoader::SaveFileKey).has_value());
}

TEST_F(AdManagerTest, TheCardCountsDownTakesEveryPressAndOffersSkipOnlyAfterThreeSeconds) {
    // An ordinary button under where the card lies, on a canvas above most of the game's.
    auto* screen = engine.ActiveScene()->Create<engine::Canvas>();
    screen->sortOrder = 2000;
    auto* below =
        engine::Button::Create(*engine.ActiveScene(), screen, "Below", {40, 1760, 300, 120});
    int belowClicks = 0;
    below->Keep(below->onClick.Subscribe([&belowClicks] { ++belowClicks; }));
    Ready();

    ads->ShowRewardedVideo(nullptr);
    engine.Frame();
    Tap(below);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(engine.UI().FindVisibleButton("Below"), below);  // drawn, but under the card
    RunSeconds(LocalAdvertService::kSkipAfterSeconds - 0.2);
    EXPECT_EQ(engine.UI().FindVisibleButton("Skip"), nullptr);
    RunSeconds(0.3);
    EXPECT_NE(engine.UI().FindVisibleButton("Skip"), nullptr);
    bool counting = false;
    engine.UI().ForEachVisible([&counting](engine::Widget& w) {
        if (auto* t = dynamic_cast<engine::Text*>(&w))
            counting = counting || t->text == "Reward in 3";
    });
    EXPECT_TRUE(counting);
    ASSERT_TRUE(RunUntilClosed());
    Tap(below);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(AdManagerTest, EveryShowFinishesOnceInALaterFrameAndASecondShowFailsAlone) {
    Recorder recorder(engine);
    Local().AddListener(&recorder);
    Ready();
    recorder.lines.clear();
    recorder.frames.clear();

    ads->ShowRewardedVideo(nullptr);
    const int64_t shownIn = engine.Time().FrameCount();
    EXPECT_TRUE(recorder.lines.empty());  // nothing inside the call
    RunSeconds(1.0);
    // Another show while the first runs fails on its own; the first carries on. Asked for in
    // the middle of a frame, it is answered in a later one.
    caller->placement = "video";
    engine.Frame();
    EXPECT_TRUE(Local().Showing());
    EXPECT_EQ(Local().ShowingPlacement(), "rewardedVideo");
    ASSERT_TRUE(RunUntilClosed());
    engine.RunFrames(3);
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"start rewardedVideo", "error", "finish video Failed",
                                        "finish rewardedVideo Finished"}));
    EXPECT_GT(recorder.frames.front(), shownIn);
    EXPECT_GT(recorder.frames[2], caller->calledIn);

    // A failing service: an error, then the one finish, and no card.
    Local().SetFailing(true);
    recorder.lines.clear();
    Local().Show("rewardedVideo");
    EXPECT_FALSE(Local().Showing());
    EXPECT_TRUE(recorder.lines.empty());
    engine.RunFrames(3);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"error", "finish rewardedVideo Failed"}));
    Local().RemoveListener(&recorder);
}

TEST_F(AdManagerTest, ASecondRewardedShowBeforeTheFirstFinishedReplacesTheReward) {
    Ready();
    int first = 0, second = 0;
    ads->ShowRewardedVideo([&first] { ++first; });
    RunSeconds(1.0);
    ads->ShowRewardedVideo([&second] { ++second; });
    ASSERT_TRUE(RunUntilClosed());
    engine.RunFrames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdManagerTest, AnAdBreakShowsThePlainPlacementAfterItsDelay) {
    Ready();
    ads->PostAdAction = [] { FAIL() << "an advert break gives no reward"; };
    ads->ShowAdBreak();
    RunSeconds(AdManager::kAdBreakDelaySeconds - 0.1);
    EXPECT_FALSE(Local().Showing());
    RunSeconds(0.2);
    EXPECT_TRUE(Local().Showing());
    EXPECT_EQ(Local().ShowingPlacement(), "video");
    ASSERT_TRUE(RunUntilClosed());
    engine.RunFrames(2);
    EXPECT_TRUE(ads->PostAdAction == nullptr);
}

// A service that writes down the calls made to it.
struct CallLog : AdvertPlatform {
    void AddListener(AdvertListener*) override { calls.push_back("listen"); }
    void RemoveListener(AdvertListener*) override { calls.push_back("leave"); }
    void Initialize(std::string_view gameId, bool testMode) override {
        calls.push_back("init " + std::string(gameId) + (testMode ? " test" : ""));
    }
    void Show(std::string_view id) override { calls.push_back("show " + std::string(id)); }
    std::vector<std::string> calls;
};

TEST_F(AdManagerTest, AtItsFirstFrameItListensAndThenInitializesTheService) {
    CallLog log;
    auto* other = engine.ActiveScene()->Create<AdManager>();
    other->UsePlatform(&log);
    EXPECT_EQ(other->Local(), nullptr);
    EXPECT_TRUE(log.calls.empty());
    engine.Frame();
    other->ShowRewardedVideo(nullptr);
    other->Destroy();
    engine.Frame();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"listen", "init combwright-local test",
                                                   "show rewardedVideo", "leave"}));
}

}  // namespace
