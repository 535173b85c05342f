// Hive items: what each kind yields by level, the tint by level, growth with progress and level,
// completion on its own, and the double tap that collects a finished item.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "actions/hive_commands.h"
#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/game_manager.h"
#include "tests/support/stand_in_hive.h"

using namespace game;

namespace {

class HiveItemTest : public testing_support::StandInHiveTest {
protected:
    engine::Scene& Scene() { return *engine.ActiveScene(); }
    // Takes the first revealed cell that is still free. Plant zones the cell it gets, so
    // successive items land on different cells. With none free the test is marked failed and the
    // first active cell is returned, merely to have something to refer to; the list must not be
    // empty.
    HexTile& FreeCell() {
        for (HexTile* hex : manager->LevelManager->InsideHexMap->ActiveHexes)
            if (hex->Placable())
                return *hex;
        ADD_FAILURE() << "no free cell";
        return *manager->LevelManager->InsideHexMap->ActiveHexes.front();
    }
    // Puts an item of the given level and state on a free cell. T must offer kProductionTime.
    // Level and production time are set before ForceComplete, so a finished item is completed with
    // its final values, and the cell is zoned last.
    template <class T>
    T* Plant(int level, BuildingState state) {
        T* item = Scene().Create<T>();
        item->SetLevel(level);
        item->BuildTimeMax = T::kProductionTime;
        item->BuildingState = state;
        if (state == BuildingState::Complete)
            item->ForceComplete();
        FreeCell().ZonedBy(item, true);
        return item;
    }
    ResourceManager& Resources() { return *manager->ResourceManager; }
};

TEST(HiveItemYields, ByKindAndLevel) {
    HiveBeesWax wax;
    HiveNectar nectar;
    HiveBeeBread bread;
    struct Row {
        int level, wax, nectar;
    };
    // Wax and nectar are defined for levels 0 to 9; the rows for -1 and 10 sit just outside and
    // expect -1. The static power functions must agree with what an item reports.
    for (const Row& r : std::vector<Row>{{-1, -1, -1},
                                         {0, 0, 0},
                                         {1, 1, 1},
                                         {3, 15, 20},
                                         {8, 7500, 8000},
                                         {9, 25000, 25000},
                                         {10, -1, -1}}) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(wax.CollectResource(r.level).Amount, r.wax);
        EXPECT_EQ(wax.CollectResource(r.level).CostType, CostType::Wax);
        EXPECT_EQ(HiveBeesWax::WaxPower(r.level), r.wax);
        EXPECT_EQ(nectar.CollectResource(r.level).Amount, r.nectar);
        EXPECT_EQ(nectar.CollectResource(r.level).CostType, CostType::Nectar);
        EXPECT_EQ(HiveNectar::NectarPower(r.level), r.nectar);
    }
    // Bread grows tenfold per level from 1 at level 1, so level 3 gives 100 and level 6 gives
    // 100000. Level 11 would be 10000000000, beyond a 32-bit int, so it is held at the largest
    // int. Levels below 1 give 0, not the -1 of the other kinds.
    for (auto [level, amount] : std::vector<std::pair<int, int>>{
             {0, 0},
             {1, 1},
             {3, 100},
             {6, 100000},
             {11, std::numeric_limits<int>::max()},
             {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
             {std::numeric_limits<int>::min(), 0}}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(bread.CollectResource(level).CostType, CostType::Bread);
        EXPECT_EQ(bread.CollectResource(level).Amount, amount);
    }
    HiveCoin coin;
    // A coin yields nothing to collect at this level: no type and a zero amount.
    EXPECT_EQ(coin.CollectResource(4).CostType, CostType::NoType);
    EXPECT_EQ(coin.CollectResource(4).Amount, 0);
}

TEST_F(HiveItemTest, TintRunsFromTheStartColourToTheDeepestAtLevelSix) {
    auto* wax = Scene().Create<HiveBeesWax>();
    wax->SetLevel(1);
    EXPECT_EQ(wax->ImageColor, wax->StartColor);
    wax->SetLevel(3);
    // Five steps lead from level 1 to level 6, so level 3 lies (3 - 1) / 5 = 0.4 of the way.
    EXPECT_EQ(wax->ImageColor, engine::Color::Lerp(wax->StartColor, wax->MaxColor, 0.4f));
    EXPECT_NE(wax->ImageColor, wax->StartColor);
    wax->SetLevel(6);
    const engine::Color six = wax->ImageColor;
    // Compared with a tolerance, because interpolating all the way may miss the end colour by a
    // rounding error.
    EXPECT_NEAR(six.r, wax->MaxColor.r, 1e-6f);
    EXPECT_NEAR(six.g, wax->MaxColor.g, 1e-6f);
    EXPECT_NEAR(six.b, wax->MaxColor.b, 1e-6f);
    wax->SetLevel(9);
    // Past level 6 only the tint stops; Level itself keeps the value it was given.
    EXPECT_EQ(wax->ImageColor, six);
    EXPECT_EQ(wax->Level, 9);
    wax->SetLevel(std::numeric_limits<int>::max());
    EXPECT_EQ(wax->ImageColor, six);
    // Subtracting one from the smallest int would overflow, so this checks that the tint still
    // ends at the start colour.
    wax->SetLevel(std::numeric_limits<int>::min());
    EXPECT_EQ(wax->ImageColor, wax->StartColor);
    // The kinds can be told apart by colour.
    HiveNectar nectar;
    HiveBeeBread bread;
    EXPECT_NE(wax->MaxColor, nectar.MaxColor);
    EXPECT_NE(nectar.MaxColor, bread.MaxColor);
}

TEST_F(HiveItemTest, SizeFollowsProgressAndLevel) {
    auto* bread = Plant<HiveBeeBread>(5, BuildingState::Complete);
    // Full size is 1 plus 0.1 per level, so a finished level 5 item has scale 1.5.
    EXPECT_FLOAT_EQ(bread->localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(bread->localScale.y, 1.5f);
    auto* wax = Plant<HiveBeesWax>(2, BuildingState::UnderConstruction);
    wax->BuildTime = wax->BuildTimeMax / 2;
    // No frame runs in this test, so the size is refreshed by hand. Half the time at level 2 gives
    // 0.5 * 1.2 = 0.6.
    wax->UpdateSize();
    EXPECT_FLOAT_EQ(wax->localScale.x, 0.6f);
    // Without a production time it is simply full size.
    wax->BuildTimeMax = 0.0f;
    wax->BuildTime = 0.0f;
    wax->UpdateSize();
    EXPECT_FLOAT_EQ(wax->localScale.x, 1.2f);
}

TEST_F(HiveItemTest, AnItemInProductionGrowsEachFrameAndCompletesOnItsOwn) {
    auto* nectar = Plant<HiveNectar>(1, BuildingState::UnderConstruction);
    EXPECT_FALSE(nectar->CanGrab());
    EXPECT_FALSE(nectar->Draggable());
    nectar->BuildTime = nectar->BuildTimeMax / 4;
    engine.Frame();
    // A quarter of the production time at level 1, whose full size is 1.1.
    EXPECT_FLOAT_EQ(nectar->localScale.x, 0.25f * 1.1f);
    // Nothing calls ForceComplete here: the next frame has to notice that the time is used up and
    // change the state, which then allows grabbing and dragging.
    nectar->BuildTime = nectar->BuildTimeMax;
    engine.Frame();
    EXPECT_EQ(nectar->BuildingState, BuildingState::Complete);
    EXPECT_TRUE(nectar->CanGrab());
    EXPECT_TRUE(nectar->Draggable());
}

TEST_F(HiveItemTest, ItemsOfferCollectAndTrashQuickly) {
    auto* wax = Plant<HiveBeesWax>(3, BuildingState::Complete);
    ActionList actions = wax->Actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->ActionName(), "Merge");
    // The label carries the yield, 15 for wax at level 3, so it changes with the table of yields.
    EXPECT_EQ(actions[1]->ActionName(), "Collect 15 Wax");
    EXPECT_FLOAT_EQ(wax->TrashTime(), 0.5f);
    EXPECT_TRUE(Plant<HiveCoin>(1, BuildingState::Complete)->Actions().empty());
}

TEST_F(HiveItemTest, ADoubleTapCollectsAFinishedItemButNotOneInProduction) {
    Resources().UpdateBuildingEffect();
    // Starting from zero lets the stock be compared directly with the yield of one item.
    Resources().RawResources.BeesWax = 0;
    auto* growing = Plant<HiveBeesWax>(3, BuildingState::UnderConstruction);
    growing->DoubleClicked();
    EXPECT_EQ(Resources().RawResources.BeesWax, 0);
    EXPECT_FALSE(growing->IsDestroyed());

    auto* done = Plant<HiveBeesWax>(3, BuildingState::Complete);
    // Fetched before the tap, since collecting destroys the item and frees its cell.
    HexTile* cell = done->LivingHex.Get();
    done->DoubleClicked();
    EXPECT_EQ(Resources().RawResources.BeesWax, 15);
    // The item can still be asked because no frame has run since it was collected.
    EXPECT_TRUE(done->IsDestroyed());
    EXPECT_EQ(cell->CurrentZonedState, ZonedState::UnZoned);
}

}  // namespace
