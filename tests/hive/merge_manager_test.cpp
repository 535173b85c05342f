// The merge manager: the merge arithmetic, the timed bee, placed-thing and larva merges, and the
// factory's picture choice.
#include "hive/merge_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/hive_item.h"
#include "tests/hive/inhabited_hive.h"

namespace {

using game::MergeManager;
using testing_support::InhabitedHiveTest;

TEST(MergeCalcTest, GroupSizesGiveTheirResults) {
    struct Case {
        // The number of things merged, then how many come out a level higher and how many at the
        // same level.
        int count, up, same;
    };
    // Each full five gives two higher ones. A remainder of three adds one more, a remainder of two
    // gives one of the same level, and a remainder of one is lost: 22 is four fives and two, so 8
    // and 1. Four over adds one higher only, as in 9 giving 3 and 0, except that exactly four
    // things give 1 and 1. Fewer than three give nothing.
    const Case cases[] = {{0, 0, 0},  {2, 0, 0},  {3, 1, 0},  {4, 1, 1},  {5, 2, 0},  {6, 2, 0},
                          {7, 2, 1},  {8, 3, 0},  {9, 3, 0},  {10, 4, 0}, {11, 4, 0}, {12, 4, 1},
                          {13, 5, 0}, {14, 5, 0}, {15, 6, 0}, {20, 8, 0}, {22, 8, 1}, {23, 9, 0}};
    for (const Case& c : cases) {
        const auto [up, same] = MergeManager::MergeCalc(c.count);
        EXPECT_EQ(up, c.up) << c.count << " things";
        EXPECT_EQ(same, c.same) << c.count << " things";
    }
}

TEST(MergeManagerSpriteTest, IndexIsClampedIntoTheTable) {
    const game::PictureTable table = {10, 11, 12};
    EXPECT_EQ(MergeManager::GetSprite(-1, table), 10);
    EXPECT_EQ(MergeManager::GetSprite(1, table), 11);
    EXPECT_EQ(MergeManager::GetSprite(7, table), 12);
    // An empty table has no entry to clamp to, so it gives the id for no picture.
    EXPECT_EQ(MergeManager::GetSprite(0, {}), engine::kNoPicture);
}

class MergeManagerTest : public InhabitedHiveTest {};

TEST_F(MergeManagerTest, BeesAllArriveAfterTheMergeTimeAndTheResultComesAfterTheDelay) {
    // With these times the bees should arrive at 0.5 s and the result should come at 0.75 s.
    merges->mergeTime = 0.5f;
    merges->mergeTimeDelay = 0.25f;
    std::vector<game::InsideBee*> bees;
    for (int k = 0; k < 3; ++k)
        bees.push_back(NewBee<game::WorkerBee>(*Neighbor(*Centre(), k)));
    // Spread them out: the far one must not arrive later than the near ones.
    bees[2]->SetPosition(Centre()->Position() + engine::Vec3{3.0f, 0.0f, 0.0f});
    const engine::Vec3 point = Centre()->Position();
    int results = 0;
    merges->Merge(
        bees,
        [&](engine::Vec3 at) {
            ++results;
            EXPECT_EQ(at, point);
        },
        point);
    // The flag is set by the call itself, before any frame has run.
    for (game::InsideBee* bee : bees)
        EXPECT_TRUE(bee->IsMerging);
    // Just after the arrival and well before the end of the delay, so the two moments can be told
    // apart.
    RunSeconds(0.52);
    for (game::InsideBee* bee : bees)
        EXPECT_LT((bee->Position() - point).Length(), 0.05f) << "every bee is there after 0.5 s";
    EXPECT_EQ(results, 0) << "the delay is still running";
    // Now at 0.82 s, past the 0.75 s. The callback makes nothing, so no bee is left once the
    // merged ones are gone.
    RunSeconds(0.3);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(scene->Count<game::InsideBee>(), 0u);
}

TEST_F(MergeManagerTest, PlacedMergeFreesCellsAtOnceAndReportsUpAndSame) {
    std::vector<game::Permanent*> items;
    std::vector<game::HexTile*> cells;
    for (int k = 0; k < 4; ++k) {
        game::HexTile* cell = Neighbor(*Centre(), k);
        cells.push_back(cell);
        game::HiveItem* item =
            merges->PlantItem(*cell, merges->ItemTemplateOf(game::HiveBeesWax::kKind), 2);
        item->ForceComplete();
        items.push_back(item);
    }
    // Start at -1, a value no merge gives, so a callback that never runs can't pass for a result
    // of zero.
    int up = -1, same = -1;
    merges->MergeBuildings(
        items,
        [&](engine::Vec3, int u, int s) {
            up = u;
            same = s;
        },
        Centre()->Position());
    // No frame has run since the merge began, so the cells have to be freed by the call and not at
    // the end of the animation.
    for (game::HexTile* cell : cells)
        EXPECT_TRUE(cell->Placable()) << "a merged thing's cell is free from the first frame";
    RunSeconds(merges->mergeTime + merges->mergeTimeDelay + 0.1);
    // The same result as MergeCalc gives for four things: one higher and one of the same level.
    EXPECT_EQ(up, 1);
    EXPECT_EQ(same, 1);
    EXPECT_EQ(scene->Count<game::HiveItem>(), 0u);
}

TEST_F(MergeManagerTest, EvolvingThreeLarvaeLeavesOneOfTheNextKindWithTheirSummedSupply) {
    game::HexTile& mine = *Neighbor(*Centre(), 0);
    auto* me = NewLarva<game::WorkerBeeLarvae>(mine, 1);
    NewLarva<game::WorkerBeeLarvae>(*Neighbor(*Centre(), 1), 3);
    auto* lone = NewLarva<game::ConstructionBeeLarvae>(*Neighbor(*Centre(), 2), 1);
    // The larva of the other kind doesn't count as a partner. The extra parentheses keep the macro
    // from splitting its argument at the comma between the template types.
    EXPECT_FALSE((merges->CanEvolveLarvae<game::WorkerBeeLarvae, game::ConstructionBeeLarvae>(*me)))
        << "one partner is not enough";
    NewLarva<game::WorkerBeeLarvae>(*Neighbor(*Centre(), 3), 9);
    ASSERT_TRUE((merges->EvolveLarvae<game::WorkerBeeLarvae, game::ConstructionBeeLarvae>(*me)));
    RunSeconds(merges->mergeTime + 0.1);
    EXPECT_EQ(scene->Count<game::WorkerBeeLarvae>(), 0u);
    // The one that was already there plus the evolved one.
    ASSERT_EQ(scene->Count<game::ConstructionBeeLarvae>(), 2u);
    // Looked up through the cell, because the larva that stood there was used up in the merge.
    game::Permanent* evolved = mine.ZonedPermanent.Get();
    ASSERT_NE(evolved, nullptr);
    ASSERT_NE(evolved, lone);
    // 1 + 3 + 9 = 13, so evolving loses no supply. With the lone larva's 1 the population comes to
    // 14.
    EXPECT_EQ(dynamic_cast<game::LarvaeScript*>(evolved)->GetSupplyCost(), 13);
    resources->UpdatePopulation();
    EXPECT_EQ(resources->Population, 14);
}

TEST_F(MergeManagerTest, ItemsAndBeesTakeTheirLevelsPicture) {
    // The tables are set before anything is made, so the new items and bees pick from them. Levels
    // count from 1, so level 2 takes the second entry, 101.
    merges->LevelPictures.Set(game::HiveBeesWax::kKind, {100, 101, 102});
    merges->LevelPictures.Set(game::WorkerBee::kKind, {200, 201});
    game::HiveItem* item =
        merges->PlantItem(*Centre(), merges->ItemTemplateOf(game::HiveBeesWax::kKind), 2);
    EXPECT_EQ(item->PermanentImage, 101);
    EXPECT_EQ(item->Level, 2);
    EXPECT_EQ(Centre()->ZonedPermanent.Get(), item);
    game::InsideBee* bee = NewBee<game::WorkerBee>(*Centre(), 5);
    EXPECT_EQ(bee->BeeImage, 201) << "a level past the table shows its last picture";
    // Taking one off the smallest int to get an index would overflow, so this level has to reach
    // the first picture without that subtraction.
    game::InsideBee* least = NewBee<game::WorkerBee>(*Centre(), std::numeric_limits<int>::min());
    EXPECT_EQ(least->BeeImage, 200) << "a level below the table shows its first picture";
}

}  // namespace
