// Merging by hand in a live hive: buildings and items in connected groups, larvae by kind, bees by
// caste and level; what each kind offers, and what the merges leave behind.
#include "actions/merge_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/action_framework.h"
#include "hive/building.h"
#include "hive/input_manager.h"
#include "hive/merge_burst.h"
#include "tests/hive/inhabited_hive.h"

using namespace game;

namespace {

// Adds to the inhabited hive what the merge cases share: placing finished houses, letting merges
// run out, picking an action from a list by its type and listing what is still alive.
class MergeActionsTest : public testing_support::InhabitedHiveTest {
protected:
    // A reference into the running save data, so a research level written through it applies to
    // the checks that follow.
    UpgradeData& Upgrades() { return manager->SaveData()->CurrentRunData.UpgradeData; }

    // The house is completed by force, so the cases start with finished buildings and need not
    // wait for construction. A failed creation is reported without stopping, because a fatal
    // assertion cannot be used in a function that returns a value.
    House* PlaceHouse(HexTile& cell, int level) {
        auto* house = dynamic_cast<House*>(merges->CreateBuilding("House", level, cell));
        EXPECT_NE(house, nullptr);
        if (house)
            house->ForceComplete();
        return house;
    }
    // Long enough for any merge to fly and finish.
    void FinishMerges() { RunSeconds(merges->mergeTime + merges->mergeTimeDelay + 0.2); }

    // Gives the first action that is an A or derives from it, or null. The list keeps ownership,
    // so the pointer is good only as long as the action stays in a living list.
    template <class A>
    static A* Find(ActionList& actions) {
        for (auto& action : actions)
            if (auto* a = dynamic_cast<A*>(action.get()))
                return a;
        return nullptr;
    }
    static std::vector<std::string> Names(const ActionList& actions) {
        std::vector<std::string> names;
        for (const auto& action : actions)
            names.push_back(action->ActionName());
        return names;
    }
    // Merged things are destroyed, and the filter keeps any that the scene still lists out of the
    // counts. Objects of classes derived from T are included.
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> live;
        for (T* t : scene->All<T>())
            if (!t->IsDestroyed())
                live.push_back(t);
        return live;
    }
};

TEST_F(MergeActionsTest, EveryKindOffersItsActionsInOrder) {
    // The bees all stand on the centre cell, while each larva, item and building gets a neighbour
    // of its own, 0 to 5.
    HiveHex& at = *Centre();
    struct Case {
        ISelectable* thing;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {NewBee<QueenBee>(at), {"Sleep All", "Wake All"}},
        {NewBee<WorkerBee>(at), {"Expand Hive", "Build House", "Level Up"}},
        {NewBee<ConstructionBee>(at), {"Build Bank", "Build HoneyJar", "Level Up"}},
        {NewBee<BakerBee>(at), {"Build Flower", "Build Bakery", "Level Up"}},
        {NewBee<NurseryBee>(at), {"Build Crystal", "Level Up"}},
        {NewBee<GardenerBee>(at), {"Level Up"}},
        {NewBee<HarvestQueen>(at), {"Level Up"}},
        {NewBee<MilitaryQueen>(at), {"Level Up"}},
        {NewLarva<WorkerBeeLarvae>(*Neighbor(at, 0)), {"Evolve", "Hatch"}},
        {NewLarva<GardenerBeeLarvae>(*Neighbor(at, 1)), {"Evolve", "Hatch"}},
        {NewLarva<QueenLarvae>(*Neighbor(at, 2)), {}},
        {PlaceWax(*Neighbor(at, 3), 2), {"Merge", "Collect 4 Wax"}},
        {PlaceHouse(*Neighbor(at, 4), 1), {"Merge"}},
        {merges->CreateBuilding("Crystal", 1, *Neighbor(at, 5)), {"Collect 1 Premium"}},
    };
    // The names are compared as whole lists, so a changed order or an extra action fails too. The
    // empty list of the queen larva means that she offers nothing at all.
    for (const Case& c : cases) {
        ASSERT_NE(c.thing, nullptr);
        EXPECT_EQ(Names(c.thing->Actions()), c.names) << c.thing->SelectedName();
    }
}

TEST_F(MergeActionsTest, HousesMergeWhileTheResearchAllowsTheirLevel) {
    // With the research at 1, level 1 houses may merge and level 2 houses may not.
    Upgrades().HiveUpgrades.PopulationMergeLevel.Level = 1;
    const int i = map->Cols / 2, j = map->Rows / 2;
    // Two lines of three, two rows apart so that they do not touch: level 2 above, level 1 here.
    struct Case {
        int level, row;
        bool allowed;
    };
    // The refused line comes first and stays in the hive, so its three houses are still there when
    // the survivors are counted.
    const Case cases[] = {{2, j + 2, false}, {1, j, true}};
    MergePermanentAction* allowed = nullptr;
    // Holds the list that owns the allowed action. Without it the list would go at the end of its
    // loop pass and leave the pointer dangling.
    ActionList kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The leftmost house of the line is the selected one, which decides where the result is
        // expected below.
        House* selected = PlaceHouse(*Cell(i - 1, c.row), c.level);
        PlaceHouse(*Cell(i, c.row), c.level);
        PlaceHouse(*Cell(i + 1, c.row), c.level);
        ActionList actions = selected->Actions();
        auto* merge = Find<MergePermanentAction>(actions);
        ASSERT_NE(merge, nullptr);
        const auto lines = merge->Requirements();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].Message, "No Cost");
        EXPECT_EQ(lines[1].Message, "Connected by same 3 House");
        // The group is complete for both levels, so the research line alone makes the difference
        // in whether the action can be used.
        EXPECT_TRUE(lines[1].Fulfilled);
        EXPECT_EQ(lines[2].Message, "Research Max Merge Level for House");
        EXPECT_EQ(lines[2].Fulfilled, c.allowed);
        EXPECT_EQ(merge->CanUse(), c.allowed);
        if (c.allowed) {
            allowed = merge;
            kept = std::move(actions);
        }
    }
    ASSERT_NE(allowed, nullptr);
    ASSERT_TRUE(SpendAndExecute(*allowed, *resources));
    FinishMerges();
    // Three level 2 houses that could not merge, plus the one made from the three of level 1.
    EXPECT_EQ(Live<House>().size(), 4u);
    auto* made = dynamic_cast<House*>(Cell(i - 1, j)->ZonedPermanent.Get());
    ASSERT_NE(made, nullptr) << "the result takes the selected house's cell";
    EXPECT_EQ(made->Level, 2);
    EXPECT_EQ(made->BuildingState, BuildingState::Complete);
    // The two cells that gave up their houses must be free to build on again.
    EXPECT_TRUE(Cell(i, j)->Placable());
    EXPECT_TRUE(Cell(i + 1, j)->Placable());
}

TEST_F(MergeActionsTest, SevenConnectedBuildingsGiveTwoOfTheNextLevelAndOneOfTheSame) {
    HiveHex& centre = *Centre();
    House* selected = PlaceHouse(centre, 1);
    // The six neighbours and the centre make one connected group of seven: two threes become two
    // level 2 houses, and the seventh is left at level 1.
    for (int k = 0; k < 6; ++k)
        PlaceHouse(*Neighbor(centre, k), 1);
    ActionList actions = selected->Actions();
    // Merge is the only action a house offers, so the first entry is the one wanted.
    ASSERT_TRUE(SpendAndExecute(*actions.front(), *resources));
    FinishMerges();
    std::vector<int> levels;
    for (House* house : Live<House>()) {
        levels.push_back(house->Level);
        EXPECT_EQ(house->BuildingState, BuildingState::Complete);
    }
    // The order in which the scene lists the houses does not matter here, so the levels are sorted
    // before comparing.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 2}));
}

TEST_F(MergeActionsTest, ItemsMergeOnlyWhenThreeTouch) {
    HiveHex& centre = *Centre();
    HiveItem* selected = PlaceWax(centre, 1);
    PlaceWax(*Neighbor(centre, 1), 1);
    // Three columns from the centre, so this wax belongs to neither of the other two's group.
    HiveItem* apart = PlaceWax(*Cell(map->Cols / 2 - 3, map->Rows / 2), 1);
    ActionList actions = selected->Actions();
    auto* merge = Find<MergeItemAction>(actions);
    ASSERT_NE(merge, nullptr);
    const auto lines = merge->Requirements();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].Message, "Connected by same 3 BeesWax");
    EXPECT_FALSE(lines[1].Fulfilled) << "three exist, but only two touch";
    EXPECT_EQ(lines[2].Message, "Research Merge Level for BeesWax lv.1");
    EXPECT_FALSE(merge->CanUse());
    // Calling the action directly must be refused as well, and the count after it shows that the
    // refusal used up nothing.
    EXPECT_FALSE(merge->DoAction());
    EXPECT_EQ(Live<HiveItem>().size(), 3u);

    // Moved next to the others, the third joins the group and all three merge.
    apart->LivingHex->UnZone();
    Neighbor(centre, 0)->ZonedBy(apart, true);
    // The same action object is asked again after the move, so it has to look at the group at the
    // time of the call and not keep what it found when it was made.
    ASSERT_TRUE(merge->CanUse());
    ASSERT_TRUE(SpendAndExecute(*merge, *resources));
    FinishMerges();
    const std::vector<HiveItem*> items = Live<HiveItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Level, 2);
    EXPECT_EQ(items[0]->BuildingState, BuildingState::Complete);
    // A merged item has its build time full, in agreement with its Complete state.
    EXPECT_EQ(items[0]->BuildTime, items[0]->BuildTimeMax);
    EXPECT_EQ(centre.ZonedPermanent.Get(), items[0]);
}

TEST_F(MergeActionsTest, EvolveFollowsTheCountOfTheKindNotTheRequirementLine) {
    // Three worker larvae of different levels: not "same 3", yet evolvable.
    auto* me = NewLarva<WorkerBeeLarvae>(*Centre(), 1);
    // The levels are set by hand to 1, 2 and 3, so no two larvae share one.
    me->Level = 1;
    NewLarva<WorkerBeeLarvae>(*Neighbor(*Centre(), 0), 1)->Level = 2;
    ActionList actions = me->Actions();
    auto* evolve = Find<LarvaEvolveAction>(actions);
    ASSERT_NE(evolve, nullptr);
    EXPECT_FALSE(evolve->CanUse()) << "one partner is not enough";
    // The third larva lies three columns away from the first. Larvae of a kind count wherever they
    // are, unlike buildings and items, which have to touch.
    NewLarva<WorkerBeeLarvae>(*Cell(map->Cols / 2 + 3, map->Rows / 2), 1)->Level = 3;
    const auto lines = evolve->Requirements();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Message, "Have same 3 Worker Larvae");
    // The line shown to the player asks for the same level and stays unfulfilled, while CanUse
    // goes by the kind alone and allows the merge.
    EXPECT_FALSE(lines[0].Fulfilled);
    ASSERT_TRUE(evolve->CanUse());
    ASSERT_TRUE(SpendAndExecute(*evolve, *resources));
    FinishMerges();
    EXPECT_TRUE(Live<WorkerBeeLarvae>().empty());
    // Three worker larvae leave one larva of the construction kind on the selected larva's cell.
    EXPECT_NE(dynamic_cast<ConstructionBeeLarvae*>(Centre()->ZonedPermanent.Get()), nullptr);
}

// Whatever a merge makes takes the selection once it has landed, so the player goes on with it.
enum class MergeOf { Houses, Wax, Larvae, Bees };
// The name becomes the last part of the generated test's name, so it must be made of letters,
// digits or underscores.
struct MergeCase {
    const char* name;
    MergeOf merge;
};

class MergeResultTest : public MergeActionsTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeResultTest, TheResultIsSelectedWhenItLands) {
    // The research is for the houses and the bread for the bees. Both are set in every case to
    // keep one set-up for the four.
    Upgrades().HiveUpgrades.PopulationMergeLevel.Level = 1;
    resources->RawResources.BeeBread = 10;
    HiveHex& centre = *Centre();
    // The centre and its neighbours 0 and 1 touch one another, as houses and wax need in order to
    // form a group.
    HexTile* cells[] = {&centre, Neighbor(centre, 0), Neighbor(centre, 1)};
    ISelectable* offering = nullptr;
    for (HexTile* cell : cells) {
        ISelectable* made = nullptr;
        switch (GetParam().merge) {
            case MergeOf::Houses:
                made = PlaceHouse(*cell, 1);
                break;
            case MergeOf::Wax:
                made = PlaceWax(*cell, 1);
                break;
            case MergeOf::Larvae:
                made = NewLarva<WorkerBeeLarvae>(*cell);
                break;
            case MergeOf::Bees:
                made = NewBee<WorkerBee>(*cell);
                break;
        }
        // The thing on the centre cell is made first, and its action is the one used.
        if (!offering)
            offering = made;
    }
    ASSERT_NE(offering, nullptr);
    std::vector<IGrabbable*> selections;
    // Watching starts after everything is placed, so selections made during the set-up are not
    // recorded. The subscription is kept in a variable for as long as the selections are to be
    // collected.
    const engine::Subscription watch = manager->Input->OnItemSelected.Subscribe(
        [&selections](IGrabbable* item) { selections.push_back(item); });

    ActionList actions = offering->Actions();
    // The same step is called Merge for houses and wax, Evolve for larvae and Level Up for bees.
    auto merge = std::find_if(actions.begin(), actions.end(), [](const auto& a) {
        const std::string name = a->ActionName();
        return name == "Merge" || name == "Evolve" || name == "Level Up";
    });
    ASSERT_NE(merge, actions.end());
    ASSERT_TRUE(SpendAndExecute(**merge, *resources));
    ASSERT_FALSE(selections.empty());
    // Checked before any time passes: the selection has to be dropped when the merge starts, not
    // when the result lands.
    EXPECT_EQ(selections.back(), nullptr) << "the merged things are let go at once";
    FinishMerges();

    ASSERT_FALSE(selections.empty());
    // Only the final selection counts, so other selection events in between would not fail the
    // case.
    IGrabbable* last = selections.back();
    ASSERT_NE(last, nullptr) << "nothing took the selection after the merge";
    switch (GetParam().merge) {
        case MergeOf::Houses:
            ASSERT_NE(dynamic_cast<House*>(last), nullptr);
            EXPECT_EQ(dynamic_cast<House*>(last)->Level, 2);
            break;
        case MergeOf::Wax:
            ASSERT_NE(dynamic_cast<HiveItem*>(last), nullptr);
            EXPECT_EQ(dynamic_cast<HiveItem*>(last)->Level, 2);
            break;
        case MergeOf::Larvae:
            EXPECT_NE(dynamic_cast<ConstructionBeeLarvae*>(last), nullptr);
            // The larva is also checked to have landed on the centre cell, where the offering
            // larva lay.
            EXPECT_EQ(centre.ZonedPermanent.Get(), dynamic_cast<Permanent*>(last));
            break;
        case MergeOf::Bees:
            ASSERT_NE(dynamic_cast<WorkerBee*>(last), nullptr);
            EXPECT_EQ(dynamic_cast<WorkerBee*>(last)->Level, 2);
            break;
    }
    EXPECT_FALSE(last->Object()->IsDestroyed());

    // Where it landed, a burst with the level it reached, or the kind the larva became.
    std::vector<MergeBurst*> bursts = Live<MergeBurst>();
    ASSERT_EQ(bursts.size(), 1u);
    // The larva made from worker larvae is of the construction kind, which the player sees as
    // Forager. The other three merges go from level 1 to level 2.
    const char* line = GetParam().merge == MergeOf::Larvae ? "Forager Larvae" : "Lv 2";
    EXPECT_EQ(bursts[0]->Line, line);
    const engine::Vec3 at = last->Object()->Position();
    const engine::Vec3 burstAt = bursts[0]->Position();
    // Nearness is enough here: up to 0.6 off on each of x and y, with z not compared.
    EXPECT_NEAR(burstAt.x, at.x, 0.6f);
    EXPECT_NEAR(burstAt.y, at.y, 0.6f);
    // Gone within its second, leaving the result selected.
    RunSeconds(MergeBurst::kSeconds);
    EXPECT_TRUE(Live<MergeBurst>().empty());
}

const MergeCase kMergeCases[] = {{"Houses", MergeOf::Houses},
                                 {"Wax", MergeOf::Wax},
                                 {"Larvae", MergeOf::Larvae},
                                 {"Bees", MergeOf::Bees}};
// Names each run after its case instead of its index, so a failure says which merge it was.
INSTANTIATE_TEST_SUITE_P(Merges, MergeResultTest, ::testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MergeActionsTest, LevelUpTakesTheSelectedBeeAndTwoOthersIntoOneWithTheirSupply) {
    resources->RawResources.BeeBread = 10;
    // The last argument is the bee's supply: 5 for the selected bee, 2 for each of the four
    // partners and 7 for the bee of the other level. The different numbers show later who went
    // into the merge.
    auto* me = NewBee<WorkerBee>(*Centre(), 1, 5);
    // The handle turns empty once the bee is destroyed, so it can still be asked after the merge,
    // when the raw pointer may no longer be used.
    engine::Handle<InsideBee> mine = me;
    for (int k = 0; k < 4; ++k)
        NewBee<WorkerBee>(*Neighbor(*Centre(), k), 1, 2);
    NewBee<WorkerBee>(*Centre(), 2, 7);  // another level: not a partner
    // The population is brought up to date before it is noted, so that it includes the bees just
    // added.
    resources->UpdatePopulation();
    const int population = resources->Population;

    ActionList actions = me->Actions();
    auto* levelUp = Find<BeeLevelUpAction>(actions);
    ASSERT_NE(levelUp, nullptr);
    // Four possible partners without the selected bee. The requirement line counts her too and so
    // reads 5/3.
    EXPECT_EQ(levelUp->BeesToMergeCount(), 4);
    const auto lines = levelUp->Requirements();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Message, "Have at least 1 Bread");
    EXPECT_EQ(lines[1].Message, "Evolve Level Researched for Worker 1");
    EXPECT_EQ(lines[2].Message, "Enough Bees to Merge 5/3");
    for (const auto& line : lines)
        EXPECT_TRUE(line.Fulfilled) << line.Message;
    const int merged = manager->ActiveHive()->PurchasesMade.BeeMergeCount;
    ASSERT_TRUE(SpendAndExecute(*levelUp, *resources));
    // Levelling up from 1 costs 1 bread, so 10 becomes 9. It is taken when the action runs, before
    // the merge has finished.
    EXPECT_EQ(resources->RawResources.BeeBread, 9) << "charged the old level";
    EXPECT_EQ(manager->ActiveHive()->PurchasesMade.BeeMergeCount, merged + 1);
    FinishMerges();

    EXPECT_FALSE(mine) << "the selected bee is one of the three";
    std::vector<int> levels;
    WorkerBee* made = nullptr;
    for (WorkerBee* bee : Live<WorkerBee>()) {
        levels.push_back(bee->Level);
        // Two level 2 bees exist by now. The one that was there from the start is told apart by
        // its supply of 7.
        if (bee->Level == 2 && bee->SupplyCost != 7)
            made = bee;
    }
    std::sort(levels.begin(), levels.end());
    // Of the five level 1 bees three are used up and two remain. With the new bee and the old one,
    // two are at level 2.
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 2, 2}));
    ASSERT_NE(made, nullptr);
    // The new bee carries the supply of all three. Over the whole hive the supplies add up to 20
    // both before (5 + 8 + 7) and after (9 + 4 + 7), and the population must not change either.
    EXPECT_EQ(made->GetSupplyCost(), 5 + 2 + 2);
    EXPECT_EQ(made->BeeState, BeeState::Ready);
    resources->UpdatePopulation();
    EXPECT_EQ(resources->Population, population);
}

TEST_F(MergeActionsTest, ASleepingPartnerIsNotCountedButMayBeTaken) {
    resources->RawResources.BeeBread = 10;
    auto* me = NewBee<WorkerBee>(*Centre());
    NewBee<WorkerBee>(*Neighbor(*Centre(), 0));
    auto* sleeper = NewBee<WorkerBee>(*Neighbor(*Centre(), 1));
    sleeper->SetSleep(true);
    // Built directly with a condition that always holds, so the count of bees is what stands in
    // the way.
    LevelUpAction<WorkerBee> levelUp(me, [] { return true; });
    // Only the partner who is awake is counted. With the selected bee that makes the 2/3 below.
    EXPECT_EQ(levelUp.BeesToMergeCount(), 1);
    const auto lines = levelUp.Requirements();
    EXPECT_EQ(lines[2].Message, "Enough Bees to Merge 2/3");
    EXPECT_FALSE(lines[2].Fulfilled);
    EXPECT_FALSE(levelUp.CanUse());

    // This call goes past CanUse. Three bees exist and three are needed, so the sleeper has to be
    // taken. No time runs before the check, so she is still there and marked as merging.
    ASSERT_TRUE(InsideHiveUI::LevelupMe<WorkerBee>(*me));
    EXPECT_TRUE(sleeper->IsMerging);
}

TEST_F(MergeActionsTest, LevelUpConditionsOfTheCastes) {
    Upgrades().WorkerBeeUpgrades.ConstructionMaxMergeLevel.Level = 1;
    Upgrades().WorkerBeeUpgrades.BakerMaxMergeLevel.Level = 1;
    HiveHex& at = *Centre();
    // Makes the actions anew on each call and hands back only the condition's answer, so nothing
    // points into the list after it is gone. A missing action or an empty condition counts as
    // false.
    auto prereq = [](InsideBee* bee) {
        ActionList actions = bee->Actions();
        auto* levelUp = Find<BeeLevelUpAction>(actions);
        return levelUp && levelUp->Prereq() && levelUp->Prereq()();
    };
    auto* forager = NewBee<ConstructionBee>(at);
    auto* baker = NewBee<BakerBee>(at);
    auto* gardener = NewBee<GardenerBee>(at);
    NewBee<ConstructionBee>(at);
    NewBee<BakerBee>(at);
    auto* busy = NewBee<ConstructionBee>(at);
    // Three foragers exist but one is busy, which leaves two Ready. The bakers are set up in the
    // same way.
    busy->BeeState = BeeState::Occupied;
    auto* busyBaker = NewBee<BakerBee>(at);
    busyBaker->BeeState = BeeState::Occupied;
    EXPECT_FALSE(prereq(forager)) << "two Ready foragers";
    EXPECT_TRUE(prereq(baker)) << "bakers count in any state";
    // The gardener depends on bakers, not on other gardeners, and for her only Ready ones count,
    // although the baker's own condition has just accepted the busy one.
    EXPECT_FALSE(prereq(gardener)) << "two Ready bakers";
    // Nothing but the two states changes here, so the turn of both answers is due to the third
    // Ready bee.
    busy->BeeState = BeeState::Ready;
    busyBaker->BeeState = BeeState::Ready;
    EXPECT_TRUE(prereq(forager));
    EXPECT_TRUE(prereq(gardener));
    // The three foragers are still Ready. Raising the level above the researched 1 is enough to
    // refuse.
    forager->Level = 2;
    EXPECT_FALSE(prereq(forager)) << "the research allows level 1 only";
}

// The four sounds repeat every four levels: 8 is four above 4 and gives Merge4 again, and 9 starts
// over with Merge1. A negative level gives an empty name. This needs no hive, hence the plain test
// without the fixture.
TEST(MergeSoundTest, LevelsCycleThroughFourSounds) {
    EXPECT_EQ(MergeSoundName(1), "Merge1");
    EXPECT_EQ(MergeSoundName(4), "Merge4");
    EXPECT_EQ(MergeSoundName(8), "Merge4");
    EXPECT_EQ(MergeSoundName(9), "Merge1");
    EXPECT_EQ(MergeSoundName(-1), "");
}

}  // namespace
