// The goals' chain read from save games: which goal shows for a state and how far it is, that it
// moves on as the game does and never back when a merge or a harvest takes away what showed a
// goal done, and what the chain reads of a live hive and of the lab's price table.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "hive/hive_context.h"
#include "hive/input_manager.h"
#include "menu/main_menu.h"
#include "record/save_data.h"
#include "tests/hive/inhabited_hive.h"
#include "ui/goal_strip.h"
#include "ui/goals.h"
#include "ui/shared_ui.h"
#include "upgrades/upgrade_configuration.h"

using namespace game;

namespace {

// The lab's numbers as the shipped table gives them to a new run.
GoalLab NewRunLab() {
    GoalLab lab;
    lab.Cheapest = 2;
    lab.CheapestTitle = "Nectar Merge Level";
    lab.BeeUpgrades = 3;
    lab.BeekeeperUpgrades = 5;
    lab.FlowerSeed = 3;
    lab.NewRunLevels = 2;
    return lab;
}

// A hive of the run that has been opened.
HiveData& OpenedHive(SaveData& save) {
    HiveData hive = HiveData::NewHiveData(save);
    hive.Initialized = true;
    hive.HiveProgress.Bees.push_back({"QueenBee", 1, "q", 1});
    save.PlayerData.HivesCount += 1;
    save.CurrentRunData.PruchasedHives.push_back(hive);
    return save.CurrentRunData.PruchasedHives.back();
}

void AddBee(HiveData& hive, const char* type, int level = 1) {
    hive.HiveProgress.Bees.push_back({type, level, type + std::to_string(level), 1});
}
void AddLarva(HiveData& hive, const char* type) {
    hive.HiveProgress.Larvae.push_back({1, 0, 0, type});
}
// Wax is laid along a row, each touching the one before, unless `spaced` leaves a cell between.
void AddWax(HiveData& hive, int level, bool spaced = false) {
    const int i = static_cast<int>(hive.HiveProgress.Items.size()) * (spaced ? 2 : 1);
    hive.HiveProgress.Items.push_back({i, 4, "HiveBeesWax", level});
}

// The first honey harvested: the first hive left the run with it, the lab and the shop opened.
void FirstHoneyHarvested(SaveData& save) {
    save.PlayerData.HivesCount = 2;
    save.PlayerData.TotalHarvests = 1;
    save.PlayerData.TotalHoneyHarvested = 1;
    save.CurrentRunData.CurrentHoney = 1;
}
// The first honey harvested, the lab opened and a mission played: where the research goals begin.
void PastTheFirstMission(SaveData& s) {
    FirstHoneyHarvested(s);
    s.CurrentRunData.UpgradeData.LabStarted = true;
    s.PlayerData.MissionsPlayed = 1;
}

struct Shown {
    std::string id;
    int progress = 0;
    int target = 1;
};

Shown ShownFor(const SaveData& save, GoalProgress& progress) {
    bool written = false;
    const GoalFacts facts = GoalFactsOf(save, NewRunLab());
    const size_t index = ShownGoal(facts, progress, written);
    if (index >= Goals().size())
        return {"", 0, 0};
    const GoalStatus status = Goals()[index].Evaluate(facts);
    EXPECT_FALSE(status.Done) << Goals()[index].Id;
    return {std::string(Goals()[index].Id), status.Progress, status.Target};
}

TEST(GoalsTest, TheChainIsLongAndEachGoalSaysWhatHowAndWhere) {
    const auto goals = Goals();
    EXPECT_GE(goals.size(), 15u);
    std::set<std::string_view> ids;
    std::set<std::string_view> tabs;
    for (const MainMenuTab& tab : kMainMenuTabs)
        tabs.insert(tab.label);
    for (const Goal& goal : goals) {
        EXPECT_TRUE(ids.insert(goal.Id).second) << goal.Id << " twice";
        EXPECT_FALSE(goal.Text.empty()) << goal.Id;
        EXPECT_FALSE(goal.Hint.empty()) << goal.Id;
        EXPECT_NE(goal.Evaluate, nullptr) << goal.Id;
        // Somewhere to go: a tab of the menu, or a kind to tap in a hive.
        EXPECT_TRUE(!goal.Tab.empty() || !goal.Thing.empty()) << goal.Id;
        if (!goal.Tab.empty()) {
            EXPECT_TRUE(tabs.contains(goal.Tab)) << goal.Id << ": " << goal.Tab;
        }
        if (!goal.ThingButton.empty()) {
            EXPECT_FALSE(goal.Thing.empty()) << goal.Id;
        }
    }
}

// Each state read afresh (nothing written as done before): the goal it shows and how far.
TEST(GoalsTest, EachStateShowsItsGoalAndProgress) {
    struct Case {
        const char* name;
        std::function<void(SaveData&)> state;
        Shown shown;
    };
    const std::vector<Case> cases = {
        {"a new game", [](SaveData&) {}, {"unlock_hive", 0, 1}},
        {"a hive unlocked, not yet opened",
         [](SaveData& s) {
             s.CurrentRunData.PruchasedHives.push_back(HiveData::NewHiveData(s));
             s.PlayerData.HivesCount = 2;
         },
         {"open_hive", 0, 1}},
        {"a hive opened: its queen and larvae",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             AddLarva(h, "WorkerBeeLarvae");
         },
         {"hatch_worker", 0, 1}},
        {"a worker hatched",
         [](SaveData& s) { AddBee(OpenedHive(s), "WorkerBee"); },
         {"build_house", 0, 1}},
        {"a house started, two wax in stock",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             AddBee(h, "WorkerBee");
             h.PurchasesMade.HousePurchased = 1;
             h.HiveProgress.Resources.BeesWax = 2;
         },
         {"collect_wax", 2, 5}},
        {"wax for an expansion",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade.HousePurchased = 1;
             h.HiveProgress.Resources.BeesWax = 6;
         },
         {"expand_hive", 0, 1}},
        {"the comb expanded, two wax touching",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.HexCreated = 1, .HousePurchased = 1};
             AddWax(h, 1);
             AddWax(h, 1);
         },
         {"merge_wax", 2, 3}},
        {"four wax in a row: three to merge",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.HexCreated = 1, .HousePurchased = 1};
             for (int k = 0; k < 4; ++k)
                 AddWax(h, 1);
         },
         {"merge_wax", 3, 3}},
        {"three wax made, none touching: nothing to merge yet",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.HexCreated = 1, .HousePurchased = 1};
             for (int k = 0; k < 3; ++k)
                 AddWax(h, 1, true);
         },
         {"merge_wax", 1, 3}},
        {"the comb expanded, two worker larvae",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.HexCreated = 1, .HousePurchased = 1};
             AddWax(h, 2);
             AddLarva(h, "WorkerBeeLarvae");
             AddLarva(h, "WorkerBeeLarvae");
         },
         {"evolve_forager", 2, 3}},
        {"a forager larva",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.HexCreated = 1, .HousePurchased = 1};
             AddWax(h, 2);
             AddLarva(h, "ConstructionBeeLarvae");
         },
         {"hatch_forager", 0, 1}},
        {"a forager, four nectar",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.HexCreated = 1, .HousePurchased = 1};
             AddWax(h, 2);
             AddBee(h, "ConstructionBee");
             h.HiveProgress.Resources.Nectar = 4;
         },
         {"collect_nectar", 4, 10}},
        {"nectar for a jar",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.HexCreated = 1, .HousePurchased = 1};
             AddWax(h, 2);
             AddBee(h, "ConstructionBee");
             h.HiveProgress.Resources.Nectar = 12;
         },
         {"build_honey_jar", 0, 1}},
        {"a honey jar started",
         [](SaveData& s) {
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.HexCreated = 1, .HousePurchased = 1, .HoneyJarPurchased = 1};
             AddWax(h, 2);
             AddBee(h, "ConstructionBee");
         },
         {"harvest_honey", 0, 1}},
        // The harvest ended the first hive: everything of its play stays done.
        {"the first honey harvested", FirstHoneyHarvested, {"unlock_lab", 0, 1}},
        {"the lab unlocked",
         [](SaveData& s) {
             FirstHoneyHarvested(s);
             s.CurrentRunData.UpgradeData.LabStarted = true;
             s.CurrentRunData.CurrentHoney = 0;
         },
         {"play_mission", 0, 1}},
        {"a mission played", [](SaveData& s) { PastTheFirstMission(s); }, {"second_hive", 1, 2}},
        {"a second hive, one honey of two",
         [](SaveData& s) {
             PastTheFirstMission(s);
             OpenedHive(s);
             s.CurrentRunData.CurrentHoney = 1;
         },
         {"fill_jars", 1, 2}},
        {"one honey harvested, one in a hive's jars",
         [](SaveData& s) {
             PastTheFirstMission(s);
             OpenedHive(s).HiveProgress.HoneyCount = 1;
             s.CurrentRunData.CurrentHoney = 1;
         },
         {"first_upgrade", 1, 2}},
        {"research bought, two workers of level 1",
         [](SaveData& s) {
             PastTheFirstMission(s);
             s.CurrentRunData.UpgradeData.ResourceUpgrades.NectarMergeLevelMax.Level = 1;
             HiveData& h = OpenedHive(s);
             AddBee(h, "WorkerBee");
             AddBee(h, "WorkerBee");
             AddBee(h, "WorkerBee", 2);
         },
         {"build_bank", 0, 1}},
        {"a bank: the bees' research next",
         [](SaveData& s) {
             PastTheFirstMission(s);
             s.CurrentRunData.UpgradeData.ResourceUpgrades.NectarMergeLevelMax.Level = 1;
             HiveData& h = OpenedHive(s);
             h.PurchasesMade.BeeMergeCount = 1;
             h.PurchasesMade.BankPurchased = 1;
             s.CurrentRunData.CurrentHoney = 2;
         },
         {"bee_upgrades", 2, 3}},
        {"a flower planted: ten upgrades next",
         [](SaveData& s) {
             PastTheFirstMission(s);
             s.CurrentRunData.UpgradeData.ResourceUpgrades.UnlockWorkerUpgrades.Level = 1;
             s.CurrentRunData.UpgradeData.WorkerBeeUpgrades.UnlockBeekeeperUpgrades.Level = 1;
             s.Items.push_back({"Lily", "id", ""});
             HiveData& h = OpenedHive(s);
             h.PurchasesMade.BeeMergeCount = 1;
             h.PurchasesMade.BankPurchased = 1;
         },
         {"ten_upgrades", 2, 10}},
        {"ten upgrades bought, two forager larvae",
         [](SaveData& s) {
             PastTheFirstMission(s);
             s.CurrentRunData.UpgradeData.ResourceUpgrades.UnlockWorkerUpgrades.Level = 1;
             s.CurrentRunData.UpgradeData.WorkerBeeUpgrades.UnlockBeekeeperUpgrades.Level = 1;
             s.CurrentRunData.UpgradeData.ResourceUpgrades.NectarMergeLevelMax.Level = 8;
             s.Items.push_back({"Lily", "id", ""});
             HiveData& h = OpenedHive(s);
             h.PurchasesMade.BeeMergeCount = 1;
             h.PurchasesMade.BankPurchased = 1;
             AddLarva(h, "ConstructionBeeLarvae");
             AddLarva(h, "ConstructionBeeLarvae");
         },
         {"evolve_baker", 2, 3}},
        {"a baker hatched, two honey for Bee Upgrades",
         [](SaveData& s) {
             PastTheFirstMission(s);
             s.CurrentRunData.UpgradeData.ResourceUpgrades.NectarMergeLevelMax.Level = 1;
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.BankPurchased = 1, .BeeMergeCount = 1};
             AddBee(h, "BakerBee");
             s.CurrentRunData.CurrentHoney = 2;
         },
         {"bee_upgrades", 2, 3}},
        {"the bees' research opened",
         [](SaveData& s) {
             PastTheFirstMission(s);
             s.CurrentRunData.UpgradeData.ResourceUpgrades.UnlockWorkerUpgrades.Level = 1;
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.BankPurchased = 1, .BeeMergeCount = 1};
             AddBee(h, "BakerBee");
             s.CurrentRunData.CurrentHoney = 200;
         },
         {"beekeeper_upgrades", 5, 5}},
        {"a baker and ten upgrades: research goes on, with its price",
         [](SaveData& s) {
             PastTheFirstMission(s);
             s.CurrentRunData.UpgradeData.ResourceUpgrades.UnlockWorkerUpgrades.Level = 1;
             s.CurrentRunData.UpgradeData.WorkerBeeUpgrades.UnlockBeekeeperUpgrades.Level = 1;
             s.CurrentRunData.UpgradeData.ResourceUpgrades.NectarMergeLevelMax.Level = 8;
             HiveData& h = OpenedHive(s);
             h.PurchasesMade = {.BankPurchased = 1, .BeeMergeCount = 1};
             AddBee(h, "BakerBee");
             s.Items.push_back({"Lily", "id", ""});
             s.CurrentRunData.CurrentHoney = 1;
         },
         {"more_research", 1, 2}},
    };
    for (const Case& c : cases) {
        SaveData save = SaveData::Default();
        c.state(save);
        GoalProgress progress;
        const Shown shown = ShownFor(save, progress);
        EXPECT_EQ(shown.id, c.shown.id) << c.name;
        EXPECT_EQ(shown.progress, c.shown.progress) << c.name;
        EXPECT_EQ(shown.target, c.shown.target) << c.name;
    }
}

// One save game played on: each step changes it as the game does, some taking away what showed
// a goal done (a merged wax collected, larvae evolved, the hive harvested and gone). The goal
// shown only moves on, and the goals done are written as they go.
TEST(GoalsTest, TheGoalShownMovesOnWithTheGameAndNeverBack) {
    SaveData save = SaveData::Default();
    GoalProgress progress;
    size_t last = 0;
    auto expect = [&](const char* step, const char* id) {
        bool written = false;
        const size_t index = ShownGoal(GoalFactsOf(save, NewRunLab()), progress, written);
        const std::string shown = index < Goals().size() ? std::string(Goals()[index].Id) : "";
        EXPECT_EQ(shown, id) << step;
        EXPECT_GE(index, last) << step << ": the chain went back";
        last = index;
    };
    auto hive = [&]() -> HiveData& { return save.CurrentRunData.PruchasedHives.back(); };

    expect("new game", "unlock_hive");
    OpenedHive(save);
    AddLarva(hive(), "WorkerBeeLarvae");
    AddLarva(hive(), "WorkerBeeLarvae");
    expect("opened", "hatch_worker");
    AddBee(hive(), "WorkerBee");
    hive().HiveProgress.Larvae.pop_back();
    // Wax merged before the house was built: the merge counts though the chain is not there yet.
    AddWax(hive(), 2);
    expect("a worker, wax merged", "build_house");
    hive().HiveProgress.Items.clear();
    hive().HiveProgress.Resources.BeesWax = 10;
    expect("the merged wax collected", "build_house");
    hive().PurchasesMade.HousePurchased = 1;
    hive().HiveProgress.Resources.BeesWax = 0;
    // The stock of ten before the house did not count for the wax to gather: it was spent.
    expect("a house for the stock", "collect_wax");
    hive().HiveProgress.Resources.BeesWax = 5;
    expect("wax collected", "expand_hive");
    hive().HiveProgress.Resources.BeesWax = 0;
    expect("the wax spent again", "expand_hive");
    hive().PurchasesMade.HexCreated = 1;
    for (int k = 0; k < 3; ++k)
        AddLarva(hive(), "WorkerBeeLarvae");
    expect("three worker larvae", "evolve_forager");
    hive().HiveProgress.Larvae = {{3, 0, 0, "ConstructionBeeLarvae"}};
    expect("evolved", "hatch_forager");
    hive().HiveProgress.Larvae.clear();
    AddBee(hive(), "ConstructionBee");
    hive().HiveProgress.Resources.Nectar = 10;
    expect("a forager and nectar", "build_honey_jar");
    hive().PurchasesMade.HoneyJarPurchased = 1;
    hive().HiveProgress.Resources.Nectar = 0;
    expect("a jar", "harvest_honey");
    save.CurrentRunData.PruchasedHives.clear();
    FirstHoneyHarvested(save);
    expect("harvested, the hive gone", "unlock_lab");
    save.CurrentRunData.UpgradeData.LabStarted = true;
    save.CurrentRunData.CurrentHoney = 0;
    expect("the lab", "play_mission");

    // Everything before the shown goal is written; the merge, done early, before the house.
    for (size_t i = 0; i < last; ++i)
        EXPECT_TRUE(GoalDone(progress, Goals()[i].Id)) << Goals()[i].Id;
    EXPECT_EQ(progress.Done.size(), last);
    ASSERT_GE(progress.Done.size(), 5u);
    EXPECT_EQ(progress.Done[3], "merge_wax");
    EXPECT_EQ(progress.Done[4], "build_house");
    // A later read with nothing of the old hive left still shows the same goal.
    SaveData bare = SaveData::Default();
    bare.CurrentRunData.UpgradeData.LabStarted = true;
    bool written = false;
    EXPECT_EQ(Goals()[ShownGoal(GoalFactsOf(bare, NewRunLab()), progress, written)].Id,
              "play_mission");
    EXPECT_FALSE(written);
}

// Research is harvested for on the Hives tab once a hive's jars hold what is missing (before
// that the hive is opened to build more), then bought in the lab.
TEST(GoalsTest, ResearchPointsAtTheHarvestOnceItPaysThenAtItsCard) {
    const Goal* research = nullptr;
    for (const Goal& goal : Goals())
        if (goal.Id == "first_upgrade")
            research = &goal;
    ASSERT_NE(research, nullptr);
    GoalFacts facts;
    facts.Lab = NewRunLab();
    const int price = facts.Lab.Cheapest;
    ASSERT_GT(price, 1);
    facts.Honey = price - 1;
    GoalStatus status = research->Evaluate(facts);
    EXPECT_EQ(status.Tab, "Hives");
    EXPECT_EQ(status.Button, "Open");
    EXPECT_EQ(status.Progress, price - 1);
    EXPECT_FALSE(status.Done);
    facts.Hives.Honey = 1;
    status = research->Evaluate(facts);
    EXPECT_EQ(status.Tab, "Hives");
    EXPECT_EQ(status.Button, "Harvest Honey");
    facts.Honey = price + 4;
    status = research->Evaluate(facts);
    EXPECT_EQ(status.Tab, "Lab");
    EXPECT_EQ(status.Button, facts.Lab.CheapestTitle);
    EXPECT_EQ(status.Progress, price);
    // Honey enough is not the purchase.
    EXPECT_FALSE(status.Done);
    facts.ResearchBought = 1;
    EXPECT_TRUE(research->Evaluate(facts).Done);
}

TEST(GoalsTest, AGoalWrittenAsDoneStaysDoneAndUnknownIdsAreKept) {
    SaveData save = SaveData::Default();
    GoalProgress progress;
    progress.Done = {"a goal of a later version", "unlock_hive", "open_hive"};
    bool written = false;
    EXPECT_EQ(Goals()[ShownGoal(GoalFactsOf(save, NewRunLab()), progress, written)].Id,
              "hatch_worker");
    EXPECT_FALSE(written);
    EXPECT_EQ(progress.Done.front(), "a goal of a later version");
}

TEST(GoalsTest, TheLabsNumbersComeFromThePriceTable) {
    engine::AssetLoader assets;
    assets.SetRoot(COMBWRIGHT_ASSETS_DIR);
    const std::optional<std::string> text = assets.ReadText("upgradeconfig.txt");
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(ConfigurationLoader::LoadConfig(*text), "");
    UpgradeData levels = RunData::StartData().UpgradeData;
    GoalLab lab = GoalLabFor(levels);
    EXPECT_EQ(lab.Cheapest, 2);
    EXPECT_EQ(lab.CheapestTitle, "Nectar Merge Level");
    EXPECT_EQ(lab.BeeUpgrades, 3);
    EXPECT_EQ(lab.BeekeeperUpgrades, 5);
    EXPECT_EQ(lab.FlowerSeed, 3);
    EXPECT_EQ(lab.NewRunLevels, 2);
    // Bought, the cheapest moves on to the next cheapest of the open categories.
    levels.ResourceUpgrades.NectarMergeLevelMax.Level = 1;
    lab = GoalLabFor(levels);
    // Of the equal prices, the first the lab lists.
    EXPECT_EQ(lab.Cheapest, 3);
    EXPECT_EQ(lab.CheapestTitle, "Wax Storage Max Level");
}

// Wax touching: neighbours in both row parities, gaps, and stored coordinates at the ends of int
// (a record may hold any), which touch nothing.
TEST(GoalsTest, TouchingGroupsFollowTheCombsNeighbours) {
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    const std::vector<Offset> cells = {{4, 4},         {5, 4},        {4, 5}, {9, 9}, {kLow, kLow},
                                       {kHigh, kHigh}, {kLow, kHigh}, {0, 7}, {0, 8}};
    // On the even row 4, (5, 4) is to the right and (4, 5) up to the left; on the odd row 7,
    // (0, 8) is up to the right.
    EXPECT_EQ(TouchingGroupSizes(cells), (std::vector<int>{3, 3, 3, 1, 1, 1, 1, 2, 2}));
    EXPECT_TRUE(TouchingGroupSizes({}).empty());
}

class LiveHiveGoalsTest : public testing_support::InhabitedHiveTest {};

TEST_F(LiveHiveGoalsTest, TheOpenHiveIsReadFromItsLiveThingsLeavingOutMergingAndUnfinished) {
    HexTile& centre = *Centre();
    NewLarva<WorkerBeeLarvae>(*Neighbor(centre, 0));
    NewLarva<WorkerBeeLarvae>(*Neighbor(centre, 1))->IsMerging = true;
    NewBee<WorkerBee>(centre, 1);
    NewBee<WorkerBee>(centre, 2);
    PlaceWax(*Neighbor(centre, 2));
    PlaceWax(*Neighbor(centre, 3), 2);
    HiveItem* growing =
        merges->PlantItem(*Neighbor(centre, 4), merges->ItemTemplateOf(HiveBeesWax::kKind), 1);
    // Still being made by a bee.
    growing->BuildingState = BuildingState::UnderConstruction;
    resources->RawResources = {7, 0, 3};

    HiveData record;
    record.PurchasesMade.HexCreated = 2;
    const HiveGoalFacts facts = GoalFactsOfLiveHive(*scene, resources, &record);
    EXPECT_EQ(facts.WorkerLarvae, 1);
    EXPECT_EQ(facts.Workers, 2);
    EXPECT_EQ(facts.WorkersOfLevel1, 1);
    EXPECT_EQ(facts.WorkerTopLevel, 2);
    EXPECT_EQ(facts.WaxTouching, 1);
    EXPECT_EQ(facts.WaxTopLevel, 2);
    EXPECT_EQ(facts.Wax, 7);
    EXPECT_EQ(facts.Nectar, 3);
    EXPECT_EQ(facts.HexCreated, 2);

    // The open hive's live things stand in for its stored record, which is older.
    SaveData save = SaveData::Default();
    HiveData& stored = OpenedHive(save);
    AddLarva(stored, "ConstructionBeeLarvae");
    const GoalFacts open = GoalFactsOf(save, NewRunLab(), &stored, &facts);
    EXPECT_EQ(open.Hives.ForagerLarvae, 0);
    EXPECT_EQ(open.Hives.Workers, 2);
    const GoalFacts closed = GoalFactsOf(save, NewRunLab());
    EXPECT_EQ(closed.Hives.ForagerLarvae, 1);
}

}  // namespace

namespace {

// The strip in a live hive with its HUD: what it shows, where it points and its hint.
class GoalStripTest : public testing_support::InhabitedHiveTest {
protected:
    void SetUp() override {
        InhabitedHiveTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!manager->SharedUI)
            manager->SharedUI = CreateSharedUI(*scene, *manager);
        hud = manager->SharedUI;
        engine.RunFrames(1);
        hud->Setup();
        strip = scene->FindFirst<GoalStrip>();
        ASSERT_NE(strip, nullptr);
        save = HiveSave();
        ASSERT_NE(save, nullptr);
    }

    void Select(IGrabbable* thing) {
        if (InputManager* input = HiveInput(); input && input->OnItemSelected.HasSubscribers()) {
            input->InvokeSelect(thing);
        } else {
            hud->OnItemSelected(thing);
        }
    }
    // The strip reads the hive, then a frame lays out and moves its ring and marker.
    void Read() {
        engine.UI().Layout();
        strip->Evaluate();
        engine.RunFrames(1);
    }
    static bool Around(const engine::Rect& outer, const engine::Rect& inner) {
        return outer.x < inner.x && outer.y < inner.y && outer.x + outer.w > inner.x + inner.w &&
               outer.y + outer.h > inner.y + inner.h;
    }

    SharedUI* hud = nullptr;
    GoalStrip* strip = nullptr;
    SaveData* save = nullptr;
};

TEST_F(GoalStripTest, ItRingsTheThingToTapThenItsButtonAndTicksTheGoalBeforeTheNext) {
    HiveHex& cell = *Neighbor(*Centre(), 0);
    WorkerBeeLarvae* larva = NewLarva<WorkerBeeLarvae>(cell);
    // The HUD selects only what it has a picture of.
    engine::Picture picture;
    picture.path = "Test/Larva";
    larva->PermanentImage = engine.Pictures().Add(picture);
    Read();
    ASSERT_NE(strip->Shown(), nullptr);
    EXPECT_EQ(strip->Shown()->Id, "hatch_worker");
    EXPECT_EQ(strip->Describe()["text"], "Hatch a worker larva");
    EXPECT_EQ(strip->ProgressText->text, "0/1");
    // Nothing selected: the ring is on the larva.
    EXPECT_TRUE(strip->Marker->ActiveSelf());
    EXPECT_EQ(strip->Marker->Position().XY(), larva->Position().XY());
    EXPECT_FALSE(strip->Ring->ActiveSelf());

    // The larva selected: the ring goes to its Hatch button.
    Select(larva);
    Read();
    engine::Button* hatch = engine.UI().FindVisibleButton("Hatch");
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(strip->Ring->ActiveSelf());
    EXPECT_TRUE(Around(strip->Ring->ScreenRect(), hatch->ScreenRect()));
    EXPECT_FALSE(strip->Marker->ActiveSelf());

    // Tapped, the strip tells how.
    strip->StripClicked();
    EXPECT_TRUE(strip->HintPanel->ActiveSelf());
    EXPECT_EQ(strip->HintText->text, "Double-tap a worker larva to hatch it into a worker bee");

    // Hatched: the goal shows ticked for a moment, then the next one.
    EXPECT_TRUE(hud->SpendAndExecute(*larva->Actions().back()));
    Read();
    EXPECT_EQ(strip->Shown()->Id, "hatch_worker");
    EXPECT_EQ(strip->Describe()["done"], true);
    EXPECT_EQ(strip->ProgressText->text, "\u2713 1/1");
    EXPECT_FALSE(strip->Ring->ActiveSelf());
    EXPECT_TRUE(GoalDone(save->GoalProgress, "hatch_worker"));
    RunSeconds(GoalStrip::kDoneSeconds + 0.5);
    EXPECT_EQ(strip->Shown()->Id, "build_house");
    EXPECT_EQ(strip->Describe()["done"], false);
    EXPECT_FALSE(strip->HintPanel->ActiveSelf());
}

}  // namespace
