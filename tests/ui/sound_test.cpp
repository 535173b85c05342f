// The sound banks and the music: every effect the game plays by name exists and is short, soft
// and in the direction it should go; the merge chime follows the level; the song loops without a
// click; and a few game actions in a live hive are heard.
#include "ui/sound.h"

#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "actions/merge_actions.h"
#include "economy/action_framework.h"
#include "tests/hive/inhabited_hive.h"
#include "ui/run_ui.h"
#include "ui/shared_services.h"

using namespace game;

namespace {

// Looks at samples from `from` up to but not including `to`, cut to the clip's length, so the
// defaults cover the whole clip. Negative swings count by their size, and an empty range gives 0.
float Peak(const engine::AudioClip& clip, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    const auto& s = clip.Samples();
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Sign changes per second between two fractions of the clip: a plain measure of pitch.
double CrossingRate(const engine::AudioClip& clip, double from = 0.0, double to = 1.0) {
    const auto& s = clip.Samples();
    const size_t a = static_cast<size_t>(from * static_cast<double>(s.size()));
    const size_t b = static_cast<size_t>(to * static_cast<double>(s.size()));
    int crossings = 0;
    // Starts one past a because each step compares with the sample before. Exact zero counts as
    // positive, so touching zero from above is no crossing.
    for (size_t i = a + 1; i < b; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f))
            ++crossings;
    // Divides by the window's length in seconds. 100 crossings in a tenth of a second give 1000,
    // which for a plain tone is 500 Hz, as each cycle crosses twice.
    return crossings / (static_cast<double>(b - a) / engine::AudioClip::kSampleRate);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("T", [](engine::Scene&) {});
        engine.LoadScene("T");
        engine.Frame();
        hive = engine.ActiveScene()->Create<SoundBank>();
        menu = engine.ActiveScene()->Create<SoundBank>();
        SoundBank::FillHiveBank(*hive);
        SoundBank::FillMainMenuBank(*menu);
    }
    engine::NullPlatform platform;
    engine::Engine engine{platform};
    SoundBank* hive = nullptr;
    SoundBank* menu = nullptr;
};

// The full list of the hive bank, not a sample of it: the test also compares sizes, so an effect
// added to the bank has to be added here.
const std::vector<std::string_view> kHiveSounds = {"Click",
                                                   "Merge",
                                                   "Merge1",
                                                   "Merge2",
                                                   "Merge3",
                                                   "Merge4",
                                                   "ItemCollect",
                                                   "ItemCollectWax",
                                                   "ItemCollectNectar",
                                                   "ItemCollectBread",
                                                   "ItemCollectHoney",
                                                   "ItemSpendWax",
                                                   "ItemSpendNectar",
                                                   "ItemSpendBread",
                                                   "ItemSpendHoney",
                                                   "HatchLarvae",
                                                   "BuildStart",
                                                   "BuildEnd",
                                                   "BuildBeeStart",
                                                   "LevelUpBee",
                                                   "FastForward",
                                                   "ActionButtonClick",
                                                   "QueenLayEgg",
                                                   "TrashItem",
                                                   "BeeAwake",
                                                   "BeeSleep"};
const std::vector<std::string_view> kMenuSounds = {
    "TabClick", "BackClick",       "TipStart",         "TipNext",
    "TipEnd",   "DressSelect",     "DressUse",         "DressUnlock",
    "ShopOpen", "CategoryClicked", "UpgradePurchased", "UpgradeCompleted",
    "StartNew", "OpenHive",        "Harvest",          "DeleteHive"};

TEST_F(SoundTest, EveryNamedEffectIsShortSoftAndClickFree) {
    struct Bank {
        SoundBank* bank;
        const std::vector<std::string_view>* names;
    };
    for (const Bank& b : {Bank{hive, &kHiveSounds}, Bank{menu, &kMenuSounds}}) {
        // The count catches an effect too many and the lookups below catch a missing one; together
        // they hold the bank to exactly its list.
        EXPECT_EQ(b.bank->Size(), b.names->size()) << "a bank holds no effect nobody plays";
        // Starts empty for each bank, so sounds must differ within a bank, while the hive and the
        // menu may share one.
        std::vector<engine::ClipPtr> seen;
        for (std::string_view name : *b.names) {
            const engine::ClipPtr clip = b.bank->Find(name);
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_GT(clip->Frames(), 0u) << name;
            EXPECT_LT(clip->Seconds(), 1.0f) << name;
            // Three at once stay under full scale.
            EXPECT_GT(Peak(*clip), 0.05f) << name;
            // Three peaks of 0.3 add up to 0.9, below a full scale of 1. The lower bound rules out
            // a silent clip.
            EXPECT_LE(Peak(*clip), 0.3f) << name;
            // A jump from silence straight to a loud sample, or back, is heard as a click, so both
            // ends must sit near zero.
            EXPECT_NEAR(clip->Samples().front(), 0.0f, 2e-3f) << name;
            EXPECT_NEAR(clip->Samples().back(), 0.0f, 2e-3f) << name;
            for (const engine::ClipPtr& other : seen)
                EXPECT_NE(other->Samples(), clip->Samples())
                    << name << " sounds like " << other->Name();
            seen.push_back(clip);
        }
    }
}

TEST_F(SoundTest, MergesClimbCollectsRiseAndSpendsFall) {
    double last = 0.0;
    for (std::string_view name : {"Merge1", "Merge2", "Merge3", "Merge4"}) {
        // Each chime must cross zero more often than the one before, so equal pitches fail as
        // well.
        const double rate = CrossingRate(*hive->Find(name));
        EXPECT_GT(rate, last) << name;
        last = rate;
    }
    for (std::string_view kind : {"Wax", "Nectar", "Bread", "Honey"}) {
        const auto collect = hive->Find("ItemCollect" + std::string(kind));
        const auto spend = hive->Find("ItemSpend" + std::string(kind));
        // Compares the last fifth of the clip with the first fifth, leaving the middle free to
        // move as it likes.
        EXPECT_GT(CrossingRate(*collect, 0.8, 1.0), CrossingRate(*collect, 0.0, 0.2)) << kind;
        EXPECT_LT(CrossingRate(*spend, 0.8, 1.0), CrossingRate(*spend, 0.0, 0.2)) << kind;
    }
}

TEST_F(SoundTest, MergeSoundGoesRoundTheFourChimesByLevel) {
    const struct {
        int level;
        std::string_view heard;
    } cases[] = {{1, "Merge1"}, {2, "Merge2"}, {3, "Merge3"}, {4, "Merge4"},
                 {5, "Merge1"}, {8, "Merge4"}, {9, "Merge1"}, {16, "Merge4"}};
    // The chimes repeat every four levels: 5 and 9 are one past a multiple of four and start again
    // at the first, while 8 and 16 are multiples and get the fourth.
    for (const auto& c : cases) {
        // Playing another sound first means a chime left over from the previous case cannot pass
        // for this one.
        hive->Play("Click");
        hive->MergeSound(c.level);
        EXPECT_EQ(hive->LastPlayed(), c.heard) << c.level;
    }
    // A negative remainder is no chime at all.
    for (int level : {-1, -2, -3, -5}) {
        // In C++ a remainder keeps the sign of the number divided, so -1 and -5 both leave -1 by
        // four. Silence shows as Click still being the last sound heard.
        hive->Play("Click");
        hive->MergeSound(level);
        EXPECT_EQ(hive->LastPlayed(), "Click") << level;
    }
    // Unknown names are ignored and do not count as heard.
    hive->Play("NoSuchSound");
    EXPECT_EQ(hive->LastPlayed(), "Click");
}

TEST_F(SoundTest, SongsAreLongGentleAndLoopWithoutAClick) {
    auto* music = engine.ActiveScene()->Create<MusicManager>();
    for (const engine::ClipPtr& song : {music->Song1(), music->Song2()}) {
        ASSERT_NE(song, nullptr);
        EXPECT_GE(song->Seconds(), 30.0f) << song->Name();
        EXPECT_LE(Peak(*song), 0.3f) << song->Name();
        EXPECT_GT(Peak(*song), 0.05f) << song->Name();
        // The loop point: silence at both ends, so the seam is not heard.
        const size_t n = song->Frames();
        // The head is checked over 24 samples and the tail over 480, so a song may begin soon
        // after the seam but must have died away well before it.
        EXPECT_LT(Peak(*song, 0, 24), 0.01f) << song->Name();
        EXPECT_LT(Peak(*song, n - 480, n), 0.01f) << song->Name();
    }
    // Compares the samples, since two separate clips could still hold the same tune.
    EXPECT_NE(music->Song1()->Samples(), music->Song2()->Samples());
    // Both songs were already asked for above, so this start has a finished tune and is expected
    // to play at once, without a frame in between.
    music->StartSong();
    EXPECT_EQ(music->clip, music->Song1());
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->IsPlaying());
}

// Start-up does not wait for the tune: it is made on a worker thread and starts when ready.
TEST(MusicTest, TheFirstStartMakesTheTuneAsideAndPlaysItWhenReady) {
    engine::NullPlatform platform;
    engine::Engine engine(platform);
    engine.RegisterScene("S", [](engine::Scene&) {});
    engine.LoadScene("S");
    engine.Frame();
    auto* music = engine.ActiveScene()->Create<MusicManager>();
    music->StartSong();
    // Checked before any frame runs: StartSong has to return with the tune still being made.
    EXPECT_TRUE(music->Preparing());
    EXPECT_FALSE(music->IsPlaying());
    // The worker runs in real time, not in engine frames, so the limit is taken from a real clock.
    // It turns a tune that never arrives into a failure instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!music->IsPlaying() && std::chrono::steady_clock::now() < until)
        engine.Frame();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(music->Preparing());
    EXPECT_TRUE(music->loop);
    EXPECT_GE(music->clip->Seconds(), 30.0f);
}

// The start scene's services as far as the hive's sounds need them.
struct HeardServices : SharedServices {
    void InvokeDataChanged() override {}
    void ShowError(std::string_view) override {}
    void AppendLog(std::string_view) override {}
    void SetGlobalSkin(int) override {}
    // Plays through the main bank when there is one. The fixture below sets GameAudioManager
    // instead, and its tests listen to that bank.
    void PlaySound(std::string_view name) override {
        if (MainAudioManager)
            MainAudioManager->Play(name);
    }
};

// Adds a filled hive bank to the inhabited hive and makes it reachable through UiRun(), so game
// code plays into a bank whose last sound the tests can read.
class HiveSoundTest : public testing_support::InhabitedHiveTest {
protected:
    void SetUp() override {
        InhabitedHiveTest::SetUp();
        // The scene comes from the base SetUp, so nothing here may run if that failed.
        if (HasFatalFailure())
            return;
        bank = scene->Create<SoundBank>();
        SoundBank::FillHiveBank(*bank);
        services.GameAudioManager = bank;
        UiRun().Shared = &services;
    }
    void TearDown() override {
        // services is a member of this fixture, so the shared pointer to it is cleared before the
        // fixture goes away and could leave it dangling.
        UiRun().Shared = nullptr;
        InhabitedHiveTest::TearDown();
    }
    HeardServices services;
    SoundBank* bank = nullptr;
};

TEST_F(HiveSoundTest, StockGoingInAndOutIsHeardByResource) {
    const struct {
        CostType type;
        std::string_view collect, spend;
    } cases[] = {{CostType::Wax, "ItemCollectWax", "ItemSpendWax"},
                 {CostType::Bread, "ItemCollectBread", "ItemSpendBread"},
                 {CostType::Nectar, "ItemCollectNectar", "ItemSpendNectar"}};
    for (const auto& c : cases) {
        // Five go in before three come out, so the spend is covered even from an empty store.
        resources->CollectResource(c.type, 5);
        EXPECT_EQ(bank->LastPlayed(), c.collect);
        resources->Spend({c.type, 3});
        EXPECT_EQ(bank->LastPlayed(), c.spend);
    }
}

TEST_F(HiveSoundTest, MergingThreeWaxPlaysTheChimeOfTheirLevel) {
    HiveHex& centre = *Centre();
    // The selected wax and two neighbours of the same level make the three that the merge needs.
    HiveItem* selected = PlaceWax(centre, 1);
    PlaceWax(*Neighbor(centre, 0), 1);
    PlaceWax(*Neighbor(centre, 1), 1);
    // The list owns the actions and merge only points into it, so it has to stay in scope until
    // DoAction has returned.
    ActionList actions = selected->Actions();
    MergeItemAction* merge = nullptr;
    for (auto& a : actions)
        if (auto* m = dynamic_cast<MergeItemAction*>(a.get()))
            merge = m;
    ASSERT_NE(merge, nullptr);
    ASSERT_TRUE(merge->DoAction());
    // The chime goes by the level of the waxes put in, which is 1, not by that of the item they
    // become.
    EXPECT_EQ(bank->LastPlayed(), "Merge1");
}

}  // namespace
