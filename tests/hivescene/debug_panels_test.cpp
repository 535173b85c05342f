// The debug tools: the --debug switch, the cheats on the save game (each stored at once), the
// cheat panel on the home tab, and the hive's debug panel on a live hive.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/preference_store.h"
#include "hivescene/debug_panels.h"
#include "menu/main_tab.h"
#include "record/game_loader.h"
#include "record/text_formats.h"
#include "tests/hive/inhabited_hive.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"

using namespace game;

namespace {

// The debug tools are tested from the command line switch down to a live hive. The cheat tests run
// on a save game in a directory of their own and look at it twice: in memory, and read back from
// the store. The hive tests build on an inhabited hive, add the debug panel to it and check the
// resources, bees and larvae that result. Where a button is part of what is tested, it is found by
// its visible label and pressed through the pointer input, with one frame for the press and one
// for the release.
void Tap(engine::Engine& engine, const char* label) {
    engine::Button* b = engine.UI().FindVisibleButton(label);
    ASSERT_NE(b, nullptr) << label;
    const engine::Rect r = b->ScreenRect();
    engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
    engine.Frame();
    engine.Input().ReleasePointer();
    engine.Frame();
}

TEST(DebugToolsOptionTest, DebugSwitchIsReadAndDocumented) {
    app::Options options;
    std::string error;
    ASSERT_EQ(app::ParseOptions({"--debug"}, options, error), app::ParseOutcome::Run);
    EXPECT_TRUE(options.debug);
    // The help text has to mention the switch as well, not just the parser accept it.
    EXPECT_NE(app::Usage().find("--debug"), std::string::npos);
}

class CheatsTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A stored save game with one hive and a little honey.
    void Fresh() {
        // Kept apart from SetUp so that a test can start over in the middle, as the table of
        // cheats does for each entry.
        dir_ = testing_support::FreshTestDir("cheats");
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        testing_support::ResetRun();
        GameLoader::SetStore(store_.get());
        GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
        HiveData hive = HiveData::NewHiveData(Save());
        // A fixed time, so that the result of the time cheat can be written out: half an hour back
        // from 10:00 is 09:30.
        hive.HiveProgress.SaveTime = "12/22/2026 10:00:00 +02:00";
        Save().CurrentRunData.PruchasedHives.push_back(hive);
        // Not zero, so that a cheat that sets the honey to 200 instead of adding 200 is caught:
        // the result must be 207.
        Save().CurrentRunData.CurrentHoney = 7;
    }
    // The store is still alive during the reset, since the fixture's members are destroyed only
    // after this. The directory goes last.
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }
    static SaveData& Save() { return *GameLoader::GameSaveData(); }
    // Loads the save game anew from the store, whereas Save() is the one in memory.
    static SaveData Stored() { return GameLoader::LoadLocal(); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

TEST_F(CheatsTest, EachCheatChangesTheSaveGameAndStoresIt) {
    // One predicate serves three checks: it must be false before the cheat, true on the save game
    // in memory after it, and true on what is read back.
    struct Case {
        const char* name;
        void (*cheat)();
        std::function<bool(const SaveData&)> done;
    };
    const std::vector<Case> cases = {
        {"honey", &Cheats::AddHoney,
         [](const SaveData& s) { return s.CurrentRunData.CurrentHoney == 207; }},
        {"swarm", &Cheats::AddSwarm,
         [](const SaveData& s) { return s.CurrentRunData.SwarmCount == 1; }},
        {"seed", &Cheats::AddSeed, [](const SaveData& s) { return s.SeedCount == 1; }},
        {"tips", &Cheats::ShowAllTips,
         [](const SaveData& s) { return s.TutorialProgress == TutorialProgress::Skipped(); }},
        {"features", &Cheats::OpenEveryFeature,
         [](const SaveData& s) { return s.FeatureProgress == GameFeatureProgress::Skipped(); }},
        {"upgrades", &Cheats::UpgradesToFive,
         [](const SaveData& s) {
             return s.CurrentRunData.UpgradeData == UpgradeData::DebugUpgrades();
         }},
        {"time", &Cheats::TimeBack,
         [](const SaveData& s) {
             return s.CurrentRunData.PruchasedHives.at(0).HiveProgress.SaveTime ==
                    "12/22/2026 09:30:00 +02:00";
         }},
    };
    for (const Case& c : cases) {
        // Each cheat gets a new save game, so the effect of one cannot satisfy the check of the
        // next.
        Fresh();
        // Without this check, a cheat that does nothing would pass if the default save already met
        // the predicate.
        EXPECT_FALSE(c.done(Save())) << c.name << " before";
        c.cheat();
        EXPECT_TRUE(c.done(Save())) << c.name;
        // Stored at the end of the frame, as the engine's frame end does.
        EXPECT_TRUE(GameLoader::Changed()) << c.name;
        // No engine runs in this test, so the write a frame's end would do is called by hand.
        GameLoader::WriteIfChanged();
        EXPECT_TRUE(c.done(Stored())) << c.name << " stored";
    }
}

TEST_F(CheatsTest, DeletingTheSaveGameStoresANewGameAndForgetsThePickedHive) {
    // The picked hive is an element of the save game that is about to be replaced, so the
    // selection has to be cleared along with it.
    CurrentHive::ActiveHive() = &Save().CurrentRunData.PruchasedHives.at(0);
    Cheats::DeleteSaveGame();
    EXPECT_FALSE(CurrentHive::ActiveHive().IsSet());
    EXPECT_TRUE(Save().CurrentRunData.PruchasedHives.empty());
    EXPECT_EQ(Save().CurrentRunData.CurrentHoney, 0);
    EXPECT_TRUE(Stored().CurrentRunData.PruchasedHives.empty());
}

TEST_F(CheatsTest, TheCheatPanelIsOnTheHomeTabOnlyWithTheDebugTools) {
    engine::NullPlatform platform;
    engine::Engine engine{platform};
    engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
    // Ties the writing of changes to this engine's frames. That is why the honey can be read from
    // the store right after the tap, without a call to WriteIfChanged.
    GameLoader::WriteOnFramesOf(engine);
    engine.RegisterScene("Main", [](engine::Scene& s) {
        BuildMainTab(s, s.Create<engine::Canvas>())->ActivateTab();
    });
    engine.LoadScene("Main");
    engine.Frame();
    EXPECT_EQ(engine.UI().FindVisibleButton("Cheats"), nullptr);

    // The tab is built when the scene loads, so the scene is loaded again after the switch is
    // turned on.
    DebugTools::Enabled() = true;
    engine.LoadScene("Main");
    engine.Frame();
    Tap(engine, "Cheats");
    Tap(engine, "+200 Honey");
    EXPECT_EQ(Save().CurrentRunData.CurrentHoney, 207);
    EXPECT_EQ(Stored().CurrentRunData.CurrentHoney, 207);
    Tap(engine, "Close");
    EXPECT_EQ(engine.UI().FindVisibleButton("+200 Honey"), nullptr);
}

class DebugHivePanelTest : public testing_support::InhabitedHiveTest {
protected:
    void SetUp() override {
        InhabitedHiveTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the code below would go on to use a scene and manager that may not have been set.
        if (HasFatalFailure())
            return;
        AddDebugHivePanel(*scene, *manager);
        engine.Frame();
    }
    template <class T>
    int Count() {
        // Destroyed objects are left out, in case the scene still lists them.
        int n = 0;
        for (T* t : scene->All<T>())
            n += t->IsDestroyed() ? 0 : 1;
        return n;
    }
};

TEST_F(DebugHivePanelTest, FillButtonsFillEachResourceToCapacity) {
    Tap(engine, "Debug");
    Tap(engine, "+Wax");
    Tap(engine, "+Bread");
    Tap(engine, "+Nectar");
    const BeeResources& have = resources->RawResources;
    EXPECT_EQ(have.BeesWax, resources->WaxMax);
    EXPECT_EQ(have.BeeBread, resources->BreadMax);
    EXPECT_EQ(have.Nectar, resources->NectarMax);
    // Guards the comparisons above: a stock of 0 with a capacity of 0 would also count as full.
    EXPECT_GT(resources->WaxMax, 0);
}

TEST_F(DebugHivePanelTest, SpawnsABeeOfEveryCasteOnRevealedCells) {
    DebugHive::SpawnBees(*manager);
    engine.Frame();
    for (std::string_view kind : {"QueenBee", "WorkerBee", "ConstructionBee", "BakerBee",
                                  "NurseryBee", "GardenerBee", "HarvestQueen", "MilitaryQueen"}) {
        // Counts every bee of the caste in the hive, so a second one fails the test just as a
        // missing one does. The cell nearest to each must be idle, which rules out a bee set down
        // over a building site or an unrevealed cell.
        int n = 0;
        for (InsideBee* bee : scene->All<InsideBee>()) {
            if (bee->KindText() != kind)
                continue;
            ++n;
            const HexTile* under = map->NearestHex(bee->Position().XY());
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(under->CurrentState, HexState::Idle) << kind;
        }
        EXPECT_EQ(n, 1) << kind;
    }
}

TEST_F(DebugHivePanelTest, LarvaeGrowOnFreeCellsAndAllHatch) {
    Tap(engine, "Debug");
    Tap(engine, "+Worker Larva");
    Tap(engine, "+Worker Larva");
    ASSERT_EQ(Count<WorkerBeeLarvae>(), 2);
    for (WorkerBeeLarvae* larva : scene->All<WorkerBeeLarvae>())
        EXPECT_EQ(larva->LivingHex.Get()->ZonedPermanent.Get(), larva);
    // Taken after the larvae are planted and before they hatch, so the difference is due to the
    // hatching alone.
    const int workers = Count<WorkerBee>();
    Tap(engine, "Hatch All");
    engine.Frame();
    EXPECT_EQ(Count<WorkerBeeLarvae>(), 0);
    // Each hatched as its Hatch button hatches it: a worker in its place.
    EXPECT_EQ(Count<WorkerBee>(), workers + 2);

    // A comb with no free cell gets no larva.
    for (HexTile* cell : map->ActiveHexes)
        if (cell->Placable())
            merges->PlantLarvaeBee(1, merges->LarvaTemplateOf(game::WorkerBeeLarvae::kKind), *cell);
    // Every placeable cell was given a larva just above, so the call has to report failure instead
    // of planting on an occupied cell.
    EXPECT_FALSE(DebugHive::SpawnLarva(*manager));
}

}  // namespace
