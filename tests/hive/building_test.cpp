// Buildings: their powers by level and state, who may be touched, dragged or trashed, the two
// ways construction ends, growth and completion on their own, the throne's wax refill and the
// tree's self-construction and lake count.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/action_framework.h"
#include "engine/engine.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "record/game_loader.h"
#include "tests/hive/placed_kinds.h"
#include "tests/support/stand_in_hive.h"

using namespace game;

namespace {

// The name is an array at namespace scope because a string literal cannot be used as a template
// argument.
inline constexpr char kLakeName[] = "Lake";
using TestLake = game::testing::PlacedKind<kLakeName>;

// Fixture for buildings placed directly into a hive, without a bee or a purchase. The tests set
// level, state and progress by hand, then call the building or step the engine to see what follows
// from them.
class BuildingTest : public testing_support::StandInHiveTest {
protected:
    engine::Scene& Scene() { return *engine.ActiveScene(); }
    HexMapScript& Map() { return *manager->LevelManager->InsideHexMap; }
    // Returns the first revealed cell that can take a building. ADD_FAILURE is used because a
    // fatal assertion cannot stand in a function that returns a value. The first active cell is
    // then returned only to have something to refer to.
    HexTile& FreeCell() {
        for (HexTile* hex : Map().ActiveHexes)
            if (hex->Placable())
                return *hex;
        ADD_FAILURE() << "no free cell";
        return *Map().ActiveHexes.front();
    }
    // Puts a building of any type and state on the given cell, or on the first free one. The cell
    // stays taken until it is unzoned, so repeated calls spread over the hive. The work is fixed
    // at 10 units, which keeps progress easy to read as a fraction.
    template <class T>
    T* Place(int level, BuildingState state = BuildingState::Complete, HexTile* cell = nullptr) {
        T* t = Scene().Create<T>();
        t->Level = level;
        t->BuildingState = state;
        t->BuildTimeMax = 10.0f;
        (cell ? *cell : FreeCell()).ZonedBy(t, true);
        return t;
    }
    ResourceManager& Resources() { return *manager->ResourceManager; }
};

// These functions need only a level and no hive, hence the plain test. Level 0 stores nothing but
// still gives 1 honey. The storage table ends at level 8 and the honey table at level 5.
TEST(BuildingPowers, TablesByLevel) {
    struct Row {
        int level, storage, honey;
    };
    // Bank and flower share the storage table; both tables keep their last value above it.
    for (const Row& r : std::vector<Row>{{0, 0, 1},
                                         {1, 5, 1},
                                         {2, 20, 3},
                                         {3, 75, 12},
                                         {5, 800, 150},
                                         {6, 2500, 150},
                                         {8, 50000, 150},
                                         {9, 50000, 150},
                                         {15, 50000, 150}}) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(Bank::CalculateBankPower(r.level), r.storage);
        EXPECT_EQ(Flower::CalculateFlowerPower(r.level), r.storage);
        EXPECT_EQ(HoneyJar::CalculateHoneyPower(r.level), r.honey);
    }
}

TEST_F(BuildingTest, PowersOfCompleteBuildingsByLevel) {
    struct Row {
        int level, house, bakery, bank;
    };
    // House power is 4 to the power of level minus 1, and bakery power uses 10: level 5 gives 256
    // and 10000. At level 17 the house would reach 4294967296, which no longer fits an int, so the
    // largest int is kept. At the smallest int even subtracting 1 would overflow.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Levels no merge reaches keep the largest power that fits, or none below level 1.
    for (const Row& r : std::vector<Row>{{1, 1, 1, 5},
                                         {3, 16, 100, 75},
                                         {5, 256, 10000, 800},
                                         {17, kMax, kMax, 50000},
                                         {kMax, kMax, kMax, 50000},
                                         {kMin, 0, 0, 0}}) {
        SCOPED_TRACE(r.level);
        // Nothing is removed between the rows, so the six rows need 24 free cells in all.
        EXPECT_EQ(Place<House>(r.level)->HousePower(), r.house);
        EXPECT_EQ(Place<Bakery>(r.level)->BakeryPower(), r.bakery);
        EXPECT_EQ(Place<Bank>(r.level)->BankPower(), r.bank);
        EXPECT_EQ(Place<Flower>(r.level)->FlowerPower(), r.bank);
    }
}

TEST_F(BuildingTest, OnlyCompleteLiveBuildingsHavePowerButAMergingJarKeepsItsHoney) {
    auto* building = Place<House>(3, BuildingState::UnderConstruction);
    auto* bank = Place<Bank>(2, BuildingState::UnderConstruction);
    auto* jar = Place<HoneyJar>(3, BuildingState::UnderConstruction);
    EXPECT_EQ(building->HousePower(), 0);
    EXPECT_EQ(bank->BankPower(), 0);
    EXPECT_EQ(jar->HoneyJarPower(), 0);

    for (Building* b : std::vector<Building*>{building, bank, jar})
        b->ForceComplete();
    // Merging takes the bank's power away, 20 at level 2, but leaves the jar its 12 for level 3.
    bank->IsMerging = true;
    jar->IsMerging = true;
    EXPECT_EQ(bank->BankPower(), 0);
    EXPECT_EQ(jar->HoneyJarPower(), 12);

    building->Trash();
    jar->Trash();
    // Trashing takes effect before any frame, while both objects can still be read. It also
    // outweighs the jar's exception, since the jar is still merging here.
    EXPECT_EQ(building->HousePower(), 0);
    EXPECT_EQ(jar->HoneyJarPower(), 0);
}

TEST_F(BuildingTest, WhoCanBeTouchedDraggedAndTrashed) {
    struct Row {
        const char* kind;
        // A function and not a finished building, so that each one is placed only when its row is
        // reached and the rows can share a cell.
        std::function<Building*()> make;
        bool draggable, trashable;
    };
    const std::vector<Row> rows = {
        {"House", [&] { return Place<House>(1); }, true, true},
        {"Bank", [&] { return Place<Bank>(1); }, true, true},
        {"Bakery", [&] { return Place<Bakery>(1); }, true, true},
        {"Flower", [&] { return Place<Flower>(1); }, true, true},
        {"HoneyJar", [&] { return Place<HoneyJar>(1); }, true, true},
        {"Crystal", [&] { return Place<Crystal>(1); }, true, true},
        {"Throne", [&] { return Place<Throne>(1); }, false, false},
        {"HiveSwarm", [&] { return Place<HiveSwarm>(1); }, false, true},
        {"BeeHiveBuilding", [&] { return Place<BeeHiveBuilding>(1); }, false, true},
        {"Tree", [&] { return Place<Tree>(1); }, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        Building* b = r.make();
        EXPECT_EQ(b->KindText(), r.kind);
        // Even the throne can be touched. Dragging and trashing are decided separately for each
        // kind.
        EXPECT_TRUE(b->CanGrab());
        EXPECT_EQ(b->Draggable(), r.draggable);
        EXPECT_EQ(b->CanTrash(), r.trashable);
        // Every kind must refuse touch and dragging while it is being built, whatever its row says
        // for the finished state.
        b->BuildingState = BuildingState::UnderConstruction;
        EXPECT_FALSE(b->CanGrab());
        EXPECT_FALSE(b->Draggable());
        // The cell is released before the building goes, so the next row can use it.
        b->LivingHex->UnZone();
        b->Destroy();
    }
}

TEST_F(BuildingTest, ABeeFinishesAtTheMaximumSelfConstructionOnlyPastIt) {
    auto* byBee = Place<House>(1, BuildingState::UnderConstruction);
    auto* byItself = Place<House>(1, BuildingState::UnderConstruction);
    EXPECT_FALSE(byBee->BuildTick(9.5f));
    // The two steps add up to exactly 10, the maximum, and that is enough for a bee.
    EXPECT_TRUE(byBee->BuildTick(0.5f));
    EXPECT_FALSE(byItself->ConstructingTick(9.5f));
    // The same total of 10 does not finish self-construction, which compares strictly. It takes
    // the extra 0.01.
    EXPECT_FALSE(byItself->ConstructingTick(0.5f));
    EXPECT_TRUE(byItself->ConstructingTick(0.01f));
}

TEST_F(BuildingTest, GrowsWithItsProgressAndCompletesOnItsOwn) {
    auto* house = Place<House>(2, BuildingState::UnderConstruction);
    // A quarter of the 10 units should show as a quarter of the full size on both axes.
    house->BuildTime = 2.5f;
    engine.Frame();
    EXPECT_FLOAT_EQ(house->localScale.x, 0.25f);
    EXPECT_FLOAT_EQ(house->localScale.y, 0.25f);
    EXPECT_EQ(house->BuildingState, BuildingState::UnderConstruction);
    // No bee works on the house, yet one frame with the progress at its maximum completes it and
    // restores the full size.
    house->BuildTime = 10.0f;
    engine.Frame();
    EXPECT_EQ(house->BuildingState, BuildingState::Complete);
    EXPECT_FLOAT_EQ(house->localScale.x, 1.0f);
}

TEST_F(BuildingTest, ForceCompleteFinishesTheWork) {
    auto* bank = Place<Bank>(1, BuildingState::UnderConstruction);
    bank->BuildTime = 3.0f;
    bank->ForceComplete();
    EXPECT_EQ(bank->BuildingState, BuildingState::Complete);
    // The progress is raised with the state, from 3 to 10, so the two never disagree after a
    // forced finish.
    EXPECT_EQ(bank->BuildTime, bank->BuildTimeMax);
}

TEST_F(BuildingTest, TheThroneOffersFastForwardsThenAddWax) {
    auto* throne = Place<Throne>(1);
    std::vector<std::string> names;
    for (const auto& action : throne->Actions())
        names.push_back(action->ActionName());
    // The lists are compared element by element, so the order of the actions counts as well as
    // their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Fast Forward with Ad", "Fast Forward", "Add Wax"}));
    ActionList house = Place<House>(1)->Actions();
    ASSERT_EQ(house.size(), 1u);
    EXPECT_EQ(house[0]->ActionName(), "Merge");
}

TEST_F(BuildingTest, AddWaxFillsToCapacityEvenWhenFullForOneCrystal) {
    // This comes before WaxMax is read, since the capacity depends on the buildings' effects.
    Resources().UpdateBuildingEffect();
    // Crystals are spent from the open hive's save game.
    SaveData& save = *manager->SaveData();
    // Two crystals pay for the two rounds below and leave none, which sets up the refusal at the
    // end.
    save.PremiumCurrency = 2;
    // The second round starts with the wax already at capacity. The refill is still allowed and
    // still costs a crystal.
    for (int32_t before : {0, Resources().WaxMax}) {
        SCOPED_TRACE(before);
        Resources().RawResources.BeesWax = before;
        const int32_t crystals = save.PremiumCurrency;
        Throne::AddWaxAction refill;
        EXPECT_EQ(refill.ActionText(), "Refill Wax");
        ASSERT_TRUE(SpendAndExecute(refill, Resources()));
        EXPECT_EQ(Resources().RawResources.BeesWax, Resources().WaxMax);
        EXPECT_EQ(save.PremiumCurrency, crystals - 1);
    }
    Throne::AddWaxAction refill;
    // The balance is zero by now, so the action must be unusable and name the one requirement it
    // lacks.
    EXPECT_FALSE(refill.CanUse());
    ASSERT_EQ(refill.Requirements().size(), 1u);
    EXPECT_EQ(refill.Requirements()[0].Message, "Have at least 1 Premium");
}

TEST_F(BuildingTest, ATreeBuildsItselfAndThenCountsItsLakes) {
    // The cell is kept in a variable because the lakes have to go on the neighbours of the tree's
    // own cell.
    HexTile& home = FreeCell();
    auto* tree = Place<Tree>(1, BuildingState::UnderConstruction, &home);
    tree->BuildTimeMax = 2.0f;
    int lakes = 0;
    for (HexTile* n : home.GetNeighbors()) {
        // A cell at the edge of the field may have a missing neighbour, hence the null check.
        // Stopping at two lakes keeps the expected count apart from the number of neighbours.
        if (n && n->Placable() && lakes < 2) {
            n->ZonedBy(Scene().Create<TestLake>(), true);
            ++lakes;
        }
    }
    ASSERT_EQ(lakes, 2);
    // One unit at once and one every half second: done at the second unit.
    RunSeconds(0.4);
    EXPECT_EQ(tree->BuildingState, BuildingState::UnderConstruction);
    // Both lakes are already in place, so a count of zero shows that the tree does not count them
    // before it is complete.
    EXPECT_EQ(tree->AdjacentLakes, 0);
    // This brings the total to 1.6 seconds, which leaves some margin after the step that completes
    // the tree.
    RunSeconds(1.2);
    EXPECT_EQ(tree->BuildingState, BuildingState::Complete);
    EXPECT_EQ(tree->AdjacentLakes, 2);
}

}  // namespace
