// The main menu's hive tab: unlocking, deleting and harvesting hives, the entry that unlocks the
// next one, the smoke and swarm counters a harvest moves, and the save game stored at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/preference_store.h"
#include "hive/brood.h"
#include "hive/hive_pictures.h"
#include "hivescene/game_manager.h"
#include "menu/hive_list.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "services/play_games_manager.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"
#include "ui/dialogs.h"
#include "ui/hud_widgets.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

using namespace game;

namespace {

class HiveListTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        dir_ = testing_support::FreshTestDir("hive-list");
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        auto wall = std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-22T10:00:00Z"), false);
        wall->SetLocalOffset(std::chrono::minutes{0});
        wall_ = wall.get();
        engine.SetWallClock(std::move(wall));
        testing_support::ResetRun();
        GameLoader::SetStore(store_.get());
        GameLoader::WriteOnFramesOf(engine);
        SetWallClock(&engine.Wall());
        TipHelper::DEBUG_SHOWTIPS() = false;
        PlayGamesManager::Initialized() = true;
        GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
        engine.RegisterScene(MainMenuScript::MainMenuSceneName, BuildMainMenu);
        engine.RegisterScene("Other", [](engine::Scene&) {});
        OpenMenu();
    }
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }

    // Opens the menu and lets its curtain open.
    void OpenMenu() {
        engine.LoadScene(MainMenuScript::MainMenuSceneName);
        engine.RunFrames(60);
    }
    // The hive tab's place on the tab bar.
    static int HiveTabIndex() {
        for (size_t i = 0; i < kMainMenuTabs.size(); ++i)
            if (std::string_view(kMainMenuTabs[i].label) == "Hives")
                return static_cast<int>(i);
        return -1;
    }
    void OpenHiveTab() {
        engine.ActiveScene()->FindFirst<MainTabs>()->TabClick(HiveTabIndex());
        engine.RunFrames(1);
    }
    SaveData& Save() { return *GameLoader::GameSaveData(); }
    HiveSelect& Tab() { return *engine.ActiveScene()->FindFirst<HiveSelect>(); }
    std::vector<HivePickerItem*> Entries() {
        std::vector<HivePickerItem*> live;
        for (HivePickerItem* e : Tab().HiveList->Entries())
            if (!e->ScheduledDestroy)
                live.push_back(e);
        return live;
    }
    HivePickerItem* UnlockEntry() {
        for (HivePickerItem* e : Entries())
            if (e->CurrentPickerState == HivePickerItem::PickerState::Locked)
                return e;
        return nullptr;
    }
    HivePickerItem* EntryOf(const std::string& name) {
        for (HivePickerItem* e : Entries())
            if (e->hiveData() && e->hiveData()->Name == name)
                return e;
        return nullptr;
    }
    // A hive that was opened and left with `honey` in its jars and a queen larva (what a swarm
    // harvest takes).
    HiveData& HiveWithHoney(int honey, int harvests) {
        OpenHiveTab();
        UnlockEntry()->Unlock();
        engine.RunFrames(1);
        HiveData& hive = Save().CurrentRunData.PruchasedHives.back();
        hive.Initialized = true;
        hive.HarvestsLeft = harvests;
        // As many harvests as the run's research gives a hive, no more.
        int& level = Save().CurrentRunData.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level;
        level = std::max(level, harvests / 2);
        hive.HiveProgress.HoneyCount = honey;
        hive.HiveProgress.Buildings.push_back({22, 22, "HoneyJar", 1, 15.0f, ""});
        hive.HiveProgress.Larvae.push_back({0, 23, 22, std::string(QueenLarvae::kKind)});
        Tab().HiveList->UpdateList();
        return hive;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::ManualWallClock* wall_ = nullptr;
    engine::NullPlatform platform;
    engine::Engine engine{platform};
};

TEST_F(HiveListTest, ANewPlayerUnlocksHiveOneAndThenHasNoRoomForMore) {
    OpenHiveTab();
    ASSERT_EQ(Entries().size(), 1u);
    ASSERT_NE(UnlockEntry(), nullptr);
    EXPECT_EQ(Tab().Title->text, "Hives (0/1)");

    UnlockEntry()->Unlock();
    engine.RunFrames(1);
    // In the game the menu's data-changed notification refreshes the title.
    Tab().UpdateText();
    ASSERT_EQ(Save().CurrentRunData.PruchasedHives.size(), 1u);
    const HiveData& hive = Save().CurrentRunData.PruchasedHives[0];
    EXPECT_EQ(hive.Name, "Hive 1");
    EXPECT_EQ(hive.HarvestsLeft, 1);
    EXPECT_EQ(Tab().Title->text, "Hives (1/1)");
    EXPECT_EQ(UnlockEntry(), nullptr);
    HivePickerItem* entry = EntryOf("Hive 1");
    ASSERT_NE(entry, nullptr);
    // Never opened: nothing to show yet.
    EXPECT_EQ(entry->HarvestCountText->text, "\u2013");
    EXPECT_EQ(entry->BeeCountText->text, "1 Queen");
    EXPECT_EQ(entry->HexCountText->text, "New");
    EXPECT_EQ(entry->IdleTimeText->text, "0");
    EXPECT_EQ(entry->HarvestsLeftText->text, "1 harvest: it ends this hive; your research stays");
    // Stored at once.
    EXPECT_EQ(GameLoader::LoadLocal().CurrentRunData.PruchasedHives.size(), 1u);

    // Deleting it brings the unlock entry back; the next hive has a new name.
    entry->DeleteClick();
    engine.RunFrames(1);
    ASSERT_NE(UnlockEntry(), nullptr);
    EXPECT_TRUE(GameLoader::LoadLocal().CurrentRunData.PruchasedHives.empty());
    UnlockEntry()->Unlock();
    engine.RunFrames(1);
    EXPECT_EQ(Save().CurrentRunData.PruchasedHives.at(0).Name, "Hive 2");
}

TEST_F(HiveListTest, AnOpenedHiveShowsItsTimeAwayBeesAndCells) {
    HiveData& hive = HiveWithHoney(0, 1);
    // From 03:52:57 to the same time next day is 24 hours, and 6:07:03 more reach 10:00:00 on the
    // 22nd. The hours run on past 24 instead of turning into days.
    hive.HiveProgress.SaveTime = "12/21/2026 03:52:57 +00:00";  // 30:07:03 before now
    hive.HiveProgress.Bees.resize(4);
    hive.HiveProgress.ActiveHexes.resize(9);
    // UpdateList is not called after these changes: a frame is enough for the entry to pick them
    // up.
    engine.RunFrames(1);
    HivePickerItem* entry = EntryOf(hive.Name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->IdleTimeText->text, "30:07:03");
    EXPECT_EQ(entry->BeeCountText->text, "4 Bees");
    EXPECT_EQ(entry->HexCountText->text, "9");
    // An opened hive without honey shows "0", unlike the "X" of one that was never opened.
    EXPECT_EQ(entry->HarvestCountText->text, "0");
}

TEST_F(HiveListTest, HoneyWithoutSmokeIsShownButCannotBeHarvested) {
    HiveData& hive = HiveWithHoney(12, 3);
    HivePickerItem* entry = EntryOf(hive.Name);
    EXPECT_EQ(entry->HarvestCountText->text, "12");
    EXPECT_TRUE(entry->HarvestButton->interactable);
    Save().CurrentRunData.SmokeCount = 0;
    Tab().HiveList->UpdateList();
    EXPECT_EQ(entry->HarvestCountText->text, "12");
    EXPECT_FALSE(entry->HarvestButton->interactable);
    // Called past the greyed-out button: the method itself has to refuse, leaving the harvests and
    // the honey as they were.
    entry->HarvestClick();
    EXPECT_EQ(hive.HarvestsLeft, 3);
    EXPECT_EQ(Save().CurrentRunData.CurrentHoney, 0);
}

TEST_F(HiveListTest, AHarvestTakesTheJarsAndMovesTheRunsCounters) {
    struct Case {
        int smoke, swarms, swarmMax;
        bool periodRestarts;
        int swarmsAfter;
    };
    // From 2 smoke the regeneration period starts again, from 1 it keeps its old start. A honey
    // harvest adds a swarm, 0 to 1, but not beyond SwarmMax, so 1 of 1 stays 1.
    for (const Case& c :
         {Case{2, 0, 1, true, 1}, Case{1, 0, 1, false, 1}, Case{2, 1, 1, true, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.smoke << " smoke, " << c.swarms << " swarms");
        // Each case starts from a default save, and the menu is opened again to be built over it.
        // The assignment keeps the same SaveData object, so `run`, taken afterwards, stays valid
        // through the case.
        Save() = SaveData::Default();
        OpenMenu();
        RunData& run = Save().CurrentRunData;
        run.SmokeCount = c.smoke;
        run.SwarmCount = c.swarms;
        run.SwarmMax = c.swarmMax;
        // Two hours before the clock's start, so a restarted period is sure to have a different
        // text.
        run.RegenStartString = "2026-12-22T08:00:00.0000000+00:00";
        HiveData& hive = HiveWithHoney(40, 2);
        const std::string name = hive.Name;
        wall_->Advance(engine::Ticks{std::chrono::minutes{5}});

        // This fixture creates no RewardCanvas, and the harvest is complete a frame later. With
        // one, as in the flash tests below, it completes when the flash ends.
        EntryOf(name)->HarvestClick();
        engine.RunFrames(1);
        EXPECT_EQ(run.CurrentHoney, 40);
        EXPECT_EQ(Save().PlayerData.TotalHoneyHarvested, 40);
        EXPECT_EQ(Save().PlayerData.TotalHarvests, 1);
        EXPECT_EQ(run.SmokeCount, c.smoke - 1);
        EXPECT_EQ(run.SwarmCount, c.swarmsAfter);
        EXPECT_EQ(run.RegenStartString != "2026-12-22T08:00:00.0000000+00:00", c.periodRestarts);
        // Looks the hive up again by name instead of using `hive`, to check what the list shows
        // after the harvest.
        const HiveData* left = EntryOf(name) ? EntryOf(name)->hiveData() : nullptr;
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->HarvestsLeft, 1);
        EXPECT_EQ(left->HiveProgress.HoneyCount, 0);
        EXPECT_TRUE(left->HiveProgress.Buildings.empty());
        EXPECT_EQ(PlayGamesManager::LastReportedScore(), 40);
        // What a player would find after the program was killed right now.
        const SaveData stored = GameLoader::LoadLocal();
        EXPECT_EQ(stored.CurrentRunData.CurrentHoney, 40);
        EXPECT_EQ(stored.CurrentRunData.SmokeCount, c.smoke - 1);
    }
}

TEST_F(HiveListTest, TheLastHarvestRemovesTheHiveAndBringsBackTheUnlockEntry) {
    HiveData& hive = HiveWithHoney(5, 1);
    // Copied, because the last harvest erases the record that `hive` refers to.
    const std::string name = hive.Name;
    EXPECT_EQ(UnlockEntry(), nullptr);
    EntryOf(name)->HarvestSwarmClick();
    engine.RunFrames(1);
    EXPECT_TRUE(Save().CurrentRunData.PruchasedHives.empty());
    EXPECT_EQ(EntryOf(name), nullptr);
    EXPECT_NE(UnlockEntry(), nullptr);
    EXPECT_EQ(Save().PlayerData.TotalHarvests, 1);
    // A swarm harvest needs no smoke and gives no swarm.
    EXPECT_EQ(Save().CurrentRunData.SmokeCount, SaveData::Default().CurrentRunData.SmokeCount);
    EXPECT_EQ(Save().CurrentRunData.SwarmCount, 0);
}

TEST_F(HiveListTest, HoldingTheTrashButtonDeletesTheHive) {
    HiveData& hive = HiveWithHoney(0, 1);
    const std::string name = hive.Name;
    HivePickerItem* entry = EntryOf(name);
    engine.UI().Layout();
    const engine::Vec2 at = entry->TrashButton->ScreenRect().Center();
    engine.Input().MovePointer(at);
    engine.Input().PressPointer(at);
    // After 30 frames the bar shows but the hive is still there; after 100 it is gone. The hold
    // therefore ends somewhere between half a second and about 1.7 seconds.
    engine.RunFrames(30);
    EXPECT_TRUE(entry->TrashSlider->ActiveSelf());
    EXPECT_EQ(entry->HoldText->text, "Trash");
    EXPECT_FALSE(Save().CurrentRunData.PruchasedHives.empty());
    engine.RunFrames(70);
    engine.Input().ReleasePointer();
    engine.RunFrames(1);
    EXPECT_TRUE(Save().CurrentRunData.PruchasedHives.empty());
}

TEST_F(HiveListTest, TheMenuReopensOnTheTabThatWasOpen) {
    OpenHiveTab();
    EXPECT_EQ(MainTabs::CurrentTabIndex(), HiveTabIndex());
    // Leaving for another scene destroys the menu, so the open tab has to be remembered outside
    // it. OpenHiveTab is not called again after the return.
    engine.LoadScene("Other");
    engine.RunFrames(1);
    OpenMenu();
    EXPECT_TRUE(Tab().ActiveSelf());
    EXPECT_EQ(MainTabs::CurrentTabIndex(), HiveTabIndex());
}

// The harvest's flash belongs to the run (its canvas outlives the menu), as in the game, so its
// end can come while another scene is open.
class HiveListHarvestFlashTest : public HiveListTest {
protected:
    void SetUp() override {
        HiveListTest::SetUp();
        engine.RegisterScene(MainMenuScript::GameSceneName, BuildGameScene);
        // Placed among the persistent objects, so that it survives the change from the menu to the
        // hive scene while a flash runs.
        reward_ = CreateRewardCanvas(engine.Persistent());
        // Gives room for a second hive, which some tests below need; at the default level the
        // title reads "Hives (0/1)".
        Save().CurrentRunData.UpgradeData.BeeKeeperUpgrades.ConcurrentHives.Level = 1;
    }
    // An opened hive with honey: its record holds no cells, so it restores as an empty comb.
    // Its queen larva, on no cell, would keep it from opening; `queenLarva` false leaves it out.
    std::string OpenedHive(int honey, int harvests, bool queenLarva = true) {
        HiveData& hive = HiveWithHoney(honey, harvests);
        hive.HiveProgress.Buildings.clear();
        if (!queenLarva)
            hive.HiveProgress.Larvae.clear();
        Tab().HiveList->UpdateList();
        return hive.Name;
    }
    std::string SceneName() const {
        return engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
    }
    RewardCanvas* reward_ = nullptr;
};

TEST_F(HiveListHarvestFlashTest, AHiveWhoseLastHarvestRunsCannotBeOpened) {
    // Both kinds of harvest run on the same save, so the total is 1 after the honey and 2 after
    // the swarm.
    for (const bool honey : {true, false}) {
        SCOPED_TRACE(honey ? "Harvest Honey" : "Harvest Swarm");
        const std::string name = OpenedHive(5, 1);
        HivePickerItem* entry = EntryOf(name);
        ASSERT_NE(entry, nullptr);
        honey ? entry->HarvestClick() : entry->HarvestSwarmClick();
        // Every button of the entry stops at once, and Open does nothing.
        EXPECT_FALSE(entry->OpenButton->interactable);
        EXPECT_FALSE(entry->HarvestButton->interactable);
        EXPECT_FALSE(entry->HarvestSwarmButton->interactable);
        EXPECT_FALSE(entry->TrashButton->interactable);
        // Called past the greyed-out buttons while the harvest runs. A second harvest would show
        // up in the total, and an opened hive in the scene's name.
        entry->HiveClick();
        entry->HarvestClick();
        entry->HarvestSwarmClick();
        // Three seconds, long enough for the flash to end and the used-up hive to be removed.
        engine.RunFrames(3 * 60);
        EXPECT_EQ(SceneName(), MainMenuScript::MainMenuSceneName);
        EXPECT_EQ(FindHive(name), nullptr);
        EXPECT_EQ(Save().PlayerData.TotalHarvests, honey ? 1 : 2);
        EXPECT_TRUE(GameLoader::LoadLocal().CurrentRunData.PruchasedHives.empty());
    }
}

TEST_F(HiveListHarvestFlashTest, AHarvestRunsOnceEvenWhenTheListIsBuiltAgainMeanwhile) {
    for (const int harvests : {2, 1}) {
        SCOPED_TRACE(::testing::Message() << harvests << " harvests");
        Save() = SaveData::Default();
        Save().CurrentRunData.UpgradeData.BeeKeeperUpgrades.ConcurrentHives.Level = 1;
        OpenMenu();
        const std::string name = OpenedHive(5, harvests);
        EntryOf(name)->HarvestSwarmClick();
        // The tab opened again while the message shows: new entries, the same hive, which has
        // already had its harvest (and, when it was its last, has left the run).
        Tab().HiveList->PopulateList();
        engine.RunFrames(1);
        EXPECT_EQ(Save().PlayerData.TotalHarvests, 1);
        HivePickerItem* entry = EntryOf(name);
        if (harvests == 1) {
            EXPECT_EQ(entry, nullptr);
            EXPECT_EQ(FindHive(name), nullptr);
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_FALSE(entry->HarvestSwarmButton->interactable);
            EXPECT_FALSE(entry->OpenButton->interactable);
            entry->HarvestSwarmClick();
            entry->HarvestClick();
            entry->DeleteClick();
            EXPECT_EQ(FindHive(name)->HarvestsLeft, 1);
        }
        engine.RunFrames(3 * 60);
        EXPECT_EQ(FindHive(name) != nullptr, harvests > 1);
        EXPECT_EQ(Save().PlayerData.TotalHarvests, 1);
        if (harvests > 1) {
            EXPECT_EQ(FindHive(name)->HarvestsLeft, 1);
            EXPECT_FALSE(FindHive(name)->HarvestRunning);
        }
    }
}

TEST_F(HiveListHarvestFlashTest, AHiveBeingOpenedIsNotHarvestedOrDeleted) {
    // Leaves out the queen larva, since with it on no cell the hive would not open.
    const std::string name = OpenedHive(5, 1, false);
    HivePickerItem* entry = EntryOf(name);
    entry->HiveClick();
    EXPECT_FALSE(entry->HarvestButton->interactable);
    EXPECT_FALSE(entry->TrashButton->interactable);
    // A hold that was already running ends now.
    entry->HarvestClick();
    entry->DeleteClick();
    // 90 frames, a second and a half, let the curtain close and the hive scene open.
    engine.RunFrames(90);
    EXPECT_EQ(SceneName(), MainMenuScript::GameSceneName);
    ASSERT_NE(Game::Manager, nullptr);
    ASSERT_NE(Game::Manager->ActiveHive(), nullptr);
    EXPECT_EQ(Game::Manager->ActiveHive()->Name, name);
    // Still 1: neither the harvest nor the deletion asked for during the opening took effect.
    EXPECT_EQ(Game::Manager->ActiveHive()->HarvestsLeft, 1);
}

TEST_F(HiveListHarvestFlashTest, AHarvestEndingWhileAnotherHiveIsOpenLeavesThatHiveWhole) {
    // The used-up hive comes first, so its removal moves the other hive's record.
    const std::string used = OpenedHive(5, 1);
    const std::string opened = OpenedHive(7, 3, false);
    EntryOf(used)->HarvestClick();
    // The harvest took effect in full at once: the used-up hive is gone before the other opens.
    EXPECT_EQ(FindHive(used), nullptr);
    EXPECT_EQ(Save().CurrentRunData.CurrentHoney, 5);
    EntryOf(opened)->HiveClick();
    engine.RunFrames(90);  // the curtain closes and the hive opens; the flash has not ended
    ASSERT_EQ(SceneName(), MainMenuScript::GameSceneName);
    engine.RunFrames(3 * 60);
    // The flash's end, with its menu gone, changes nothing more.
    EXPECT_EQ(FindHive(used), nullptr);
    EXPECT_EQ(Save().CurrentRunData.CurrentHoney, 5);
    ASSERT_NE(Game::Manager, nullptr);
    HiveData* open = Game::Manager->ActiveHive();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Name, opened);
    // Leaving writes the open hive's record, and only that one.
    wall_->Advance(engine::Ticks{std::chrono::minutes{3}});
    engine.Notify(engine::AppEvent::Pause);
    const SaveData stored = GameLoader::LoadLocal();
    ASSERT_EQ(stored.CurrentRunData.PruchasedHives.size(), 1u);
    EXPECT_EQ(stored.CurrentRunData.PruchasedHives[0].Name, opened);
    EXPECT_EQ(stored.CurrentRunData.PruchasedHives[0].HiveProgress.SaveTime,
              FormatSaveTime(UtcNowLocal()));
}

TEST_F(HiveListHarvestFlashTest, AHiveScenePickedForAHiveThatHasGoneReturnsToTheMenu) {
    const std::string name = OpenedHive(5, 1);
    // Chosen while it exists and deleted before the scene loads, so the hive scene finds no record
    // to restore. It must go back to the menu and clear the choice.
    CurrentHive::ActiveHive() = FindHive(name);
    EntryOf(name)->DeleteClick();
    engine.LoadScene(MainMenuScript::GameSceneName);
    engine.RunFrames(3);
    EXPECT_EQ(SceneName(), MainMenuScript::MainMenuSceneName);
    EXPECT_EQ(CurrentHive::ActiveHive().Get(), nullptr);
}

TEST_F(HiveListHarvestFlashTest, HivesThatCannotBeToldApartSayWhyInsteadOfOpening) {
    OpenedHive(5, 2);
    // The first round has one hive without a name, the second two hives both called "Hive 9". In
    // either case a name does not lead to exactly one hive.
    for (const char* rename : {"", "Hive 9"}) {
        SCOPED_TRACE(rename);
        auto& hives = Save().CurrentRunData.PruchasedHives;
        hives.resize(1);
        hives[0].Name = rename;
        if (*rename)
            hives.push_back(hives[0]);  // two alike
        // PopulateList makes entries for the changed records, then UpdateList sets their texts and
        // buttons.
        Tab().HiveList->PopulateList();
        Tab().HiveList->UpdateList();
        HivePickerItem* entry = Entries().front();
        EXPECT_FALSE(entry->Unusable().empty());
        EXPECT_FALSE(entry->HarvestButton->interactable);
        entry->HiveClick();
        entry->HarvestClick();
        engine.RunFrames(90);
        EXPECT_EQ(SceneName(), MainMenuScript::MainMenuSceneName);
        // Refused before anything was used up, so both harvests are left in each round.
        EXPECT_EQ(hives[0].HarvestsLeft, 2);
    }
}

TEST_F(HiveListHarvestFlashTest, UnlockingNeverNamesASecondHiveAlike) {
    const std::string name = OpenedHive(0, 1);
    EXPECT_EQ(name, "Hive 1");
    Save().PlayerData.HivesCount = 1;  // a stored count that fell behind
    // With the count at 1 the next name would be "Hive 1", which is taken. It is skipped, the hive
    // becomes "Hive 2", and the count moves on to 3.
    UnlockEntry()->Unlock();
    engine.RunFrames(1);
    ASSERT_EQ(Save().CurrentRunData.PruchasedHives.size(), 2u);
    EXPECT_EQ(Save().CurrentRunData.PruchasedHives[1].Name, "Hive 2");
    EXPECT_EQ(Save().PlayerData.HivesCount, 3);
}

// A hive whose own record holds what no play gives is shown, but cannot be harvested, and says
// why; a name far too long is not drawn at all.
TEST_F(HiveListTest, AHiveRecordPlayCannotGiveIsNotHarvested) {
    struct Case {
        const char* name;
        void (*breakIt)(HiveData&);
        const char* title;  // nullptr: the hive's name
        const char* refusal;
    };
    const Case cases[] = {
        {"more harvests left than the run gives", [](HiveData& h) { h.HarvestsLeft = 6; }, nullptr,
         "Cannot be harvested: its harvests left 6 are more than the 5 this run gives a hive"},
        {"a name too long", [](HiveData& h) { h.Name = std::string(100000, 'n'); }, "Name too long",
         "Cannot be harvested: its name is 100000 characters long, more than 64"},
    };
    HiveData& hive = HiveWithHoney(5, 5);
    const HiveData good = hive;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hive = good;
        c.breakIt(hive);
        Tab().HiveList->PopulateList();
        engine.RunFrames(1);
        HivePickerItem* entry = EntryOf(hive.Name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->title->text, c.title ? c.title : hive.Name);
        EXPECT_EQ(entry->HoldRefusal(entry->HarvestButton), c.refusal);
        EXPECT_FALSE(entry->HarvestButton->interactable);
    }
}

// The card says how many harvests are left, and that the last one ends the hive while the
// research stays, in the same quiet colour as the count: no warning.
TEST_F(HiveListTest, TheCardCountsTheHarvestsLeft) {
    struct Case {
        int harvests;
        const char* shown;
    };
    HiveData& hive = HiveWithHoney(5, 3);
    HivePickerItem* entry = EntryOf(hive.Name);
    const engine::Color quiet = entry->HarvestsLeftText->color;
    for (const Case& c : {Case{3, "3 harvests left"}, Case{2, "2 harvests left"},
                          Case{1, "1 harvest: it ends this hive; your research stays"},
                          Case{0, "1 harvest: it ends this hive; your research stays"}}) {
        SCOPED_TRACE(c.harvests);
        hive.HarvestsLeft = c.harvests;
        Tab().HiveList->UpdateList();
        EXPECT_EQ(entry->HarvestsLeftText->text, c.shown);
        EXPECT_EQ(entry->HarvestsLeftText->color, quiet);
    }
    // A harvest uses one at once.
    hive.HarvestsLeft = 3;
    entry->HarvestClick();
    EXPECT_EQ(entry->HarvestsLeftText->text, "2 harvests left");
}

// A hold's label and bar have their own strip: they never lie over the hive's values.
TEST_F(HiveListTest, AHoldsLabelAndBarLeaveTheCardsValuesUncovered) {
    HiveData& hive = HiveWithHoney(5, 3);
    HivePickerItem* entry = EntryOf(hive.Name);
    engine.UI().Layout();
    const engine::Vec2 at = entry->HarvestButton->ScreenRect().Center();
    engine.Input().MovePointer(at);
    engine.Input().PressPointer(at);
    engine.RunFrames(20);
    ASSERT_TRUE(entry->HoldText->ActiveSelf());
    ASSERT_TRUE(entry->TrashSlider->ActiveSelf());
    EXPECT_EQ(entry->HoldText->text, "Harvest 5 honey and a swarm");
    std::vector<const engine::Widget*> values = {
        entry->title,        entry->HarvestCountText, entry->HarvestsLeftText,
        entry->IdleTimeText, entry->BeeCountText,     entry->HexCountText,
        entry->OpenButton,   entry->HarvestButton,    entry->HarvestSwarmButton,
        entry->TrashButton};
    // The captions ("Away", "Bees", "Cells", "Honey") are the card's other texts.
    for (const auto& child : entry->Children())
        if (auto* t = dynamic_cast<const engine::Text*>(child.Get()); t && t != entry->HoldText)
            values.push_back(t);
    for (const engine::Widget* hold : {static_cast<const engine::Widget*>(entry->HoldText),
                                       static_cast<const engine::Widget*>(entry->TrashSlider)})
        for (const engine::Widget* value : values) {
            const engine::Rect a = hold->ScreenRect(), b = value->ScreenRect();
            const bool overlap =
                a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_FALSE(overlap) << "a hold covers a value at y " << b.y;
        }
    engine.Input().ReleasePointer();
    engine.RunFrames(1);
    EXPECT_FALSE(entry->HoldText->ActiveSelf());
}

// A swarm harvest takes the snapshot's queen larvae: without one there is nothing to take, so the
// hold is greyed out, says why while pressed, and a harvest asked for anyway uses nothing up.
TEST_F(HiveListHarvestFlashTest, HarvestSwarmNeedsAQueenLarvaInTheSnapshot) {
    struct Case {
        const char* name;
        std::vector<std::string> larvae;
        bool harvests;
    };
    for (const Case& c :
         {Case{"no larvae", {}, false},
          Case{"only a worker larva", {std::string(WorkerBeeLarvae::kKind)}, false},
          Case{"a queen larva", {std::string(QueenLarvae::kKind)}, true},
          Case{"a worker and a queen larva",
               {std::string(WorkerBeeLarvae::kKind), std::string(QueenLarvae::kKind)},
               true}}) {
        SCOPED_TRACE(c.name);
        Save().CurrentRunData.PruchasedHives.clear();
        const std::string name = OpenedHive(0, 2);
        HiveData& hive = *FindHive(name);
        hive.HiveProgress.Larvae.clear();
        for (const std::string& kind : c.larvae)
            hive.HiveProgress.Larvae.push_back({0, 23, 22, kind});
        Tab().HiveList->UpdateList();
        HivePickerItem* entry = EntryOf(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->HarvestSwarmButton->interactable, c.harvests);
        EXPECT_EQ(entry->HoldRefusal(entry->HarvestSwarmButton).empty(), c.harvests);

        // Pressed, a greyed-out hold tells why in the hold's strip until the finger lifts.
        engine.UI().Layout();
        const engine::Vec2 at = entry->HarvestSwarmButton->ScreenRect().Center();
        engine.Input().MovePointer(at);
        engine.Input().PressPointer(at);
        engine.RunFrames(10);
        if (!c.harvests) {
            EXPECT_TRUE(entry->HoldText->ActiveSelf());
            EXPECT_EQ(entry->HoldText->text, "Need a queen larva to harvest a swarm");
            EXPECT_FALSE(entry->TrashSlider->ActiveSelf());
        } else {
            EXPECT_EQ(entry->HoldText->text, "Harvest Swarm takes 1 queen larva");
        }
        engine.Input().ReleasePointer();
        engine.RunFrames(1);
        EXPECT_FALSE(entry->HoldText->ActiveSelf());

        entry->HarvestSwarmClick();
        EXPECT_EQ(reward_->IsFlashing(), c.harvests);
        if (c.harvests) {
            // The flash shows the swarm's picture.
            const HivePictures pictures = RegisterHivePictures(engine.Pictures());
            EXPECT_TRUE(reward_->RewardImage->ActiveSelf());
            EXPECT_EQ(reward_->RewardImage->picture, pictures.Swarm);
        }
        engine.RunFrames(3 * 60);
        ASSERT_NE(FindHive(name), nullptr);
        EXPECT_EQ(FindHive(name)->HarvestsLeft, c.harvests ? 1 : 2);
        EXPECT_EQ(Save().PlayerData.TotalHarvests, c.harvests ? 1 : 0);
        // Only the queen larvae leave with the swarm.
        const size_t workers = c.larvae.size() - (c.harvests ? 1 : 0);
        EXPECT_EQ(FindHive(name)->HiveProgress.Larvae.size(),
                  c.harvests ? workers : c.larvae.size());
        Save().PlayerData.TotalHarvests = 0;
    }
}

// Held, a harvest says in the hold's strip what it gives, and when it uses the hive's last
// harvest, that it ends the hive; held to the end, it gives just that.
TEST_F(HiveListHarvestFlashTest, AHeldHarvestSaysWhatItGivesAndWhetherItEndsTheHive) {
    struct Case {
        bool honey;  // Harvest Honey, else Harvest Swarm
        int harvests, jarHoney, queenLarvae, swarms;
        const char* strip;
    };
    constexpr int kMost = std::numeric_limits<int>::max();
    for (const Case& c : {
             Case{true, 1, 12, 1, 0, "Harvest 12 honey and a swarm; this ends the hive"},
             Case{true, 3, 12, 1, 0, "Harvest 12 honey and a swarm"},
             Case{true, 1, 12, 1, 1, "Harvest 12 honey (swarms full); this ends the hive"},
             Case{true, 1, kMost, 1, 0, "Harvest 2147483647 honey and a swarm; this ends the hive"},
             Case{false, 1, 12, 1, 0, "Harvest Swarm takes 1 queen larva; this ends the hive"},
             Case{false, 2, 12, 2, 0, "Harvest Swarm takes 2 queen larvae"},
         }) {
        SCOPED_TRACE(c.strip);
        Save() = SaveData::Default();
        Save().CurrentRunData.UpgradeData.BeeKeeperUpgrades.ConcurrentHives.Level = 1;
        OpenMenu();
        Save().CurrentRunData.SwarmCount = c.swarms;
        const std::string name = OpenedHive(c.jarHoney, c.harvests);
        HiveData& hive = *FindHive(name);
        hive.HiveProgress.Larvae.assign(static_cast<size_t>(c.queenLarvae),
                                        {0, 23, 22, std::string(QueenLarvae::kKind)});
        Tab().HiveList->UpdateList();
        HivePickerItem* entry = EntryOf(name);
        ASSERT_NE(entry, nullptr);
        LongHoldButton* button = c.honey ? entry->HarvestButton : entry->HarvestSwarmButton;
        ASSERT_TRUE(button->interactable);

        engine.UI().Layout();
        const engine::Vec2 at = button->ScreenRect().Center();
        engine.Input().MovePointer(at);
        engine.Input().PressPointer(at);
        engine.RunFrames(20);
        ASSERT_TRUE(entry->HoldText->ActiveSelf());
        EXPECT_EQ(entry->HoldText->text, c.strip);
        // Said as plainly as any hold, and inside its strip however long.
        EXPECT_EQ(entry->HoldText->color, kHoneyColor);
        EXPECT_LE(entry->HoldText->PreferredSize().x, entry->HoldText->ScreenRect().w);
        engine.RunFrames(100);
        engine.Input().ReleasePointer();
        engine.RunFrames(1);

        const RunData& run = Save().CurrentRunData;
        EXPECT_EQ(run.CurrentHoney, c.honey ? c.jarHoney : 0);
        EXPECT_EQ(run.SwarmCount, c.honey ? 1 : c.swarms);
        EXPECT_EQ(Save().PlayerData.TotalHarvests, 1);
        if (c.harvests == 1) {
            EXPECT_EQ(FindHive(name), nullptr);
        } else {
            ASSERT_NE(FindHive(name), nullptr);
            EXPECT_EQ(FindHive(name)->HiveProgress.Larvae.size(),
                      c.honey ? static_cast<size_t>(c.queenLarvae) : 0u);
        }
        engine.RunFrames(3 * 60);
    }
}

// A greyed-out Harvest Honey says why too; the flash of a harvest shows the honey jar.
TEST_F(HiveListHarvestFlashTest, HarvestHoneySaysWhyItCannotAndFlashesTheJar) {
    // No honey, but three harvests left, so the empty jars are the only reason named at first.
    const std::string name = OpenedHive(0, 3);
    HivePickerItem* entry = EntryOf(name);
    EXPECT_EQ(entry->HoldRefusal(entry->HarvestButton), "No honey in the jars to harvest");
    FindHive(name)->HiveProgress.HoneyCount = 7;
    // With 7 honey in the record and no smoke the reason changes; one smoke then leaves nothing in
    // the way.
    Save().CurrentRunData.SmokeCount = 0;
    Tab().HiveList->UpdateList();
    EXPECT_EQ(entry->HoldRefusal(entry->HarvestButton), "Need Smoke to Harvest Honey");
    Save().CurrentRunData.SmokeCount = 1;
    Tab().HiveList->UpdateList();
    EXPECT_TRUE(entry->HarvestButton->interactable);
    entry->HarvestClick();
    ASSERT_TRUE(reward_->IsFlashing());
    // The amount is that of this harvest, the 7 set above.
    EXPECT_EQ(reward_->RewardText->text, "Honey 7");
    const HivePictures pictures = RegisterHivePictures(engine.Pictures());
    EXPECT_TRUE(reward_->RewardImage->ActiveSelf());
    EXPECT_EQ(reward_->RewardImage->picture, pictures.Honey.back());
    // While it runs every hold says why it rests.
    EXPECT_EQ(entry->HoldRefusal(entry->TrashButton), "Wait for the harvest to end");
}

}  // namespace
