// What a tap that selects nothing says in a hive: each kind of busy thing and of cell, read in a
// live hive with its work part done.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/scaffold.h"
#include "tests/hive/inhabited_hive.h"
#include "ui/tap_notes.h"

using namespace game;

namespace {

// Sets up one busy thing or cell at a time in a live hive and compares the sentence that
// CombCellNote or BusyThingNote gives with its exact text. The table test clears the comb before
// each case, then calls the case's lambda, which builds the situation and returns the note. The
// scaffold is the one thing the cases share, so its times are put back between them. The other
// test leaves the wording aside and checks that IdleTapNote finds the right cell from a point on
// the ground.
class TapNotesTest : public testing_support::InhabitedHiveTest {
protected:
    HexTile* ScaffoldCell() const {
        // The first match in map order wins, so repeated calls give the same cell while the comb
        // is unchanged. Callers that use the result at once rely on the table loop's check that it
        // is not null.
        for (HexTile* cell : map->AllHexes)
            if (cell->CurrentState == HexState::Scaffolding && cell->Scaffold())
                return cell;
        return nullptr;
    }
    // A house on `cell` with `done` of its 10 seconds of work done.
    House* HouseSite(HexTile& cell, float done) {
        auto* house = scene->Create<House>();
        house->BuildingState = BuildingState::UnderConstruction;
        house->BuildTimeMax = House::kBuildTime;
        // BuildTime counts work done, not work left: 3 of 10 seconds gives the note's "7 s of work
        // left".
        house->BuildTime = done;
        cell.ZonedBy(house, true);
        return house;
    }
};

TEST_F(TapNotesTest, EachKindOfIdleTapSaysWhatIsThereAndTheWorkLeft) {
    struct Case {
        const char* what;
        // A function, not a ready string: the set-up must wait until the loop has cleared the
        // comb, or all the cases would pile up while the table is built.
        std::function<std::string()> note;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"an empty cell", [&] { return CombCellNote(*Neighbor(*Centre(), 3)); },
         "An empty cell: the queen lays here, and workers make wax on it"},
        {"a scaffold nobody builds, some work done",
         [&] {
             Scaffold* s = ScaffoldCell()->Scaffold();
             s->BuildTime = 4.0f;
             return CombCellNote(*ScaffoldCell());
         },
         "A scaffold: a worker's \"Expand Hive\" builds it into a new cell, 6 s of work"},
        {"a scaffold with a long build",
         [&] {
             Scaffold* s = ScaffoldCell()->Scaffold();
             // 125 s is 2 × 60 + 5, so it checks that the note switches to minutes and seconds.
             s->BuildTimeMax = 125.0f;
             return CombCellNote(*ScaffoldCell());
         },
         "A scaffold: a worker's \"Expand Hive\" builds it into a new cell, 2 min 5 s of work"},
        {"a scaffold being built: the time left rounds up",
         [&] {
             Scaffold* s = ScaffoldCell()->Scaffold();
             NewBee<WorkerBee>(*Centre())->Build(s, true);
             // 10 − 2.5 leaves 7.5 s, which the note shows as 8.
             s->BuildTime = 2.5f;
             return CombCellNote(*ScaffoldCell());
         },
         "A scaffold: Worker 1 builds it into a new cell, 8 s left"},
        {"the bee building the scaffold",
         [&] {
             // The 2 is the number that appears in "Worker 2"; bees made without it read "Worker
             // 1".
             auto* bee = NewBee<WorkerBee>(*Centre(), 2);
             bee->Build(ScaffoldCell()->Scaffold(), true);
             return BusyThingNote(*bee);
         },
         "Worker 2 is building a new cell: 10 s left, then she is free again"},
        {"a house nobody builds",
         [&] { return BusyThingNote(*HouseSite(*Neighbor(*Centre(), 1), 3.0f)); },
         "House under construction: it waits for a worker, 7 s of work left"},
        {"a house being built",
         [&] {
             House* house = HouseSite(*Neighbor(*Centre(), 1), 0.0f);
             NewBee<WorkerBee>(*Centre())->Build(house, true);
             return BusyThingNote(*house);
         },
         "House under construction: Worker 1 builds it, 10 s left"},
        {"the bee building the house",
         [&] {
             auto* bee = NewBee<WorkerBee>(*Centre());
             bee->Build(HouseSite(*Neighbor(*Centre(), 1), 1.0f), true);
             return BusyThingNote(*bee);
         },
         "Worker 1 is building a House: 9 s left, then she is free again"},
        {"wax being made",
         [&] {
             HiveItem* wax = merges->PlantItem(*Neighbor(*Centre(), 2),
                                               merges->ItemTemplateOf(HiveBeesWax::kKind), 1);
             wax->BuildingState = BuildingState::UnderConstruction;
             wax->BuildTimeMax = 6.0f;
             // 6 − 1 gives the 5 s in the note.
             wax->BuildTime = 1.0f;
             return BusyThingNote(*wax);
         },
         "BeesWax being made: 5 s of work left"},
        {"an egg",
         [&] {
             Egg* egg = merges->PlantEgg(*Neighbor(*Centre(), 2));
             egg->GestationTime = 0.5f;
             return BusyThingNote(*egg);
         },
         "An egg: it becomes a worker larva in 10 s"},
        // Nothing to tell: a finished house is taken by a touch, a cell with a thing on it is
        // the thing's.
        {"a finished house",
         [&] {
             House* house = HouseSite(*Neighbor(*Centre(), 1), 0.0f);
             // BuildTime is still 0 here, so it is the state, not the time, that silences the
             // note.
             house->BuildingState = BuildingState::Complete;
             return BusyThingNote(*house);
         },
         ""},
        {"a cell with a thing on it",
         [&] {
             PlaceWax(*Neighbor(*Centre(), 4));
             return CombCellNote(*Neighbor(*Centre(), 4));
         },
         ""},
    };
    for (const Case& c : cases) {
        // Each case on a comb of its own making: what an earlier one put there is gone.
        for (Permanent* p : scene->All<Permanent>().ToVector()) {
            // A thing may stand on no cell, hence the check; one that does must free its cell, or
            // a later case would find it occupied.
            if (HexTile* cell = p->LivingHex.Get())
                cell->UnZone();
            p->Destroy();
        }
        for (InsideBee* bee : scene->All<InsideBee>().ToVector())
            bee->Destroy();
        // One frame runs between the clearing and the next set-up, so the hive updates once
        // without the old things.
        engine.Frame();
        if (HexTile* cell = ScaffoldCell()) {
            // The scaffold outlives the cases that change it. Without this, the 2.5 s from one
            // case would turn the next one's "10 s left" into 8.
            cell->Scaffold()->BuildTime = 0.0f;
            cell->Scaffold()->BuildTimeMax = Scaffold::kBuildTime;
        }
        // Checked before each case, because the scaffold lambdas dereference this result.
        ASSERT_NE(ScaffoldCell(), nullptr);
        EXPECT_EQ(c.note(), c.line) << c.what;
    }
}

TEST_F(TapNotesTest, AnIdleTapOnTheGroundReadsTheCombCellThere) {
    HexTile* empty = Neighbor(*Centre(), 3);
    // The expected text comes from CombCellNote, so a change of wording breaks only the table
    // above, not this lookup.
    EXPECT_EQ(IdleTapNote(nullptr, empty->Position().XY(), map, nullptr), CombCellNote(*empty));
    EXPECT_EQ(IdleTapNote(nullptr, ScaffoldCell()->Position().XY(), map, nullptr),
              CombCellNote(*ScaffoldCell()));
    // A hidden cell, and far off the field: nothing to tell.
    HexTile* hidden = nullptr;
    for (HexTile* cell : map->AllHexes)
        if (cell->CurrentState == HexState::Invisible)
            hidden = cell;
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(IdleTapNote(nullptr, hidden->Position().XY(), map, nullptr), "");
    EXPECT_EQ(IdleTapNote(nullptr, {1e4f, 1e4f}, map, nullptr), "");
    // The same point gave a line when a map was passed; with none the answer is an empty string.
    EXPECT_EQ(IdleTapNote(nullptr, empty->Position().XY(), nullptr, nullptr), "");
}

}  // namespace
