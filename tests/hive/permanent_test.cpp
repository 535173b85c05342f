// Placed things: the drop (snap back, move, push, swap, taken by a merge), the glide and the
// merge flight, the two requirement checks, connected groups, trashing, names, the hit test's
// collider and the placeholder drawing.
#include <gtest/gtest.h>
#include "tests/support/small_comb.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/engine.h"
#include "engine/physics.h"
#include "hive/hex_map_script.h"
#include "hive/hive_script.h"
#include "hive/permanent.h"
#include "tests/hive/placed_kinds.h"

using namespace game;
using game::testing::TestEgg;
using game::testing::TestHouse;
using game::testing::TestStone;
using game::testing::TestWaxItem;

namespace {

float Distance(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).Length();
}

// A bare scene with a small comb whose cells are revealed one by one.
class PlacedTest : public testing_support::SmallCombTest {
protected:
    // Points map and hive at a new comb and its HiveScript. At() calls this with 7 x 7 when no map
    // exists yet, so a test that wants another size must call it before At(), Shown() or Place().
    // Calling it again does not destroy the earlier pair; the test has to do that itself.
    void MakeMap(int cols, int rows) {
        map = NewMap(cols, rows);
        hive = scene->Create<HiveScript>();
        hive->HiveHexMap = map;
    }
    HexTile& At(int i, int j) {
        if (!map)
            MakeMap(7, 7);
        return *map->FindHex(i, j);
    }
    HexTile& Shown(int i, int j) {
        HexTile& hex = At(i, j);
        hex.SetToShowing();
        return hex;
    }
    // Level and state are set before the cell takes the thing, and the true passed to ZonedBy puts
    // it on the cell at once. With false it would glide there over the next frames, and a test
    // would have to run the engine before reading its position.
    template <class T>
    T* Place(int i, int j, int level = 1, BuildingState state = BuildingState::Complete) {
        HexTile& hex = At(i, j);
        // A cell in the Idle state counts as revealed already, so one a test has shown before is
        // not shown a second time.
        if (hex.CurrentState != HexState::Idle)
            hex.SetToShowing();
        T* t = scene->Create<T>();
        t->Level = level;
        t->SetBuildingState(state);
        hex.ZonedBy(t, true);
        return t;
    }
    // The player drags `p` away from its cell, over `target` (none: over no cell), and lets go.
    static void DragAndDrop(Permanent& p, HexTile* target) {
        // Far from the cells the tests use, so that a snap back or a move shows up in Position();
        // left on its cell, the thing would pass the snap-back check without having moved.
        p.SetPosition({100.0f, 100.0f, 0.0f});
        // The hovered cell has to be set before UnGrabbed(), which decides from it between
        // snapping back, moving and pushing an occupant.
        p.SetHoveringHex(target);
        p.UnGrabbed();
    }
    // Checks the cell's side of the link, both state and occupant. The thing's side is LivingHex,
    // which the tests compare separately because a drop has to update both.
    static bool ZonedBy(const HexTile& hex, const Permanent* p) {
        return hex.CurrentZonedState == ZonedState::Zoned && hex.ZonedPermanent.Get() == p;
    }

    HexMapScript* map = nullptr;
    HiveScript* hive = nullptr;
};

// --- the drop ---

TEST_F(PlacedTest, DroppingOnItsOwnCellOrNowhereSnapsBackAtOnce) {
    for (bool overOwnCell : {false, true}) {
        SCOPED_TRACE(overOwnCell ? "over its own cell" : "over no cell");
        HexTile& home = At(3, 3);
        auto* stone = Place<TestStone>(3, 3);
        DragAndDrop(*stone, overOwnCell ? &home : nullptr);
        EXPECT_EQ(stone->Position(), home.Position());
        EXPECT_EQ(stone->LivingHex.Get(), &home);
        EXPECT_TRUE(ZonedBy(home, stone));
        // No frame has run since the drop, so the position above was set inside UnGrabbed()
        // itself, and no glide target may be left over to move the stone later.
        EXPECT_FALSE(stone->PushingTowardPosition.has_value());
        EXPECT_FALSE(static_cast<HiveHex&>(home).HoveringImageShown());
        // The stone stays in the scene, so its cell is freed by hand for the second round, which
        // places a new stone on the same cell.
        home.UnZone();
    }
}

TEST_F(PlacedTest, DroppingOnAnEmptyCellMovesThereAndFreesTheOldOne) {
    HexTile& from = At(2, 3);
    HexTile& to = Shown(5, 1);
    auto* stone = Place<TestStone>(2, 3);
    stone->SetPosition({100.0f, 100.0f, 0.0f});
    // The steps of DragAndDrop() are written out here so that the hover picture can be checked
    // between hovering and letting go.
    stone->SetHoveringHex(&to);
    EXPECT_TRUE(static_cast<HiveHex&>(to).HoveringImageShown());
    stone->UnGrabbed();
    EXPECT_TRUE(from.Placable());
    EXPECT_EQ(from.ZonedPermanent.Get(), nullptr);
    EXPECT_TRUE(ZonedBy(to, stone));
    EXPECT_EQ(stone->LivingHex.Get(), &to);
    EXPECT_EQ(stone->Position(), to.Position());
    EXPECT_FALSE(static_cast<HiveHex&>(to).HoveringImageShown());
}

TEST_F(PlacedTest, HoveringMovesTheHoverPicture) {
    HiveHex& a = static_cast<HiveHex&>(Shown(1, 1));
    HiveHex& b = static_cast<HiveHex&>(Shown(2, 1));
    auto* stone = Place<TestStone>(4, 4);
    stone->SetHoveringHex(&a);
    stone->SetHoveringHex(&b);
    EXPECT_FALSE(a.HoveringImageShown());
    EXPECT_TRUE(b.HoveringImageShown());
    // Hovering the same cell again must leave its picture on; a setter that showed the new cell's
    // picture first and then hid the old one's would turn it off here.
    stone->SetHoveringHex(&b);
    EXPECT_TRUE(b.HoveringImageShown());
    EXPECT_EQ(stone->HoveringHex.Get(), &b);
}

TEST_F(PlacedTest, AnOccupantIsPushedToTheNearestFreeCellNotToTheOldOne) {
    // Only three cells are revealed: the dragged thing's, the occupant's and one two steps away.
    // The old cell is nearer, but it is still taken while the free cell is looked for.
    HexTile& from = At(1, 3);
    HexTile& target = At(2, 3);
    HexTile& free = Shown(4, 3);
    auto* dragged = Place<TestStone>(1, 3);
    auto* occupant = Place<TestHouse>(2, 3);
    DragAndDrop(*dragged, &target);

    EXPECT_TRUE(from.Placable());
    EXPECT_TRUE(ZonedBy(target, dragged));
    EXPECT_EQ(dragged->Position(), target.Position());
    EXPECT_TRUE(ZonedBy(free, occupant));
    EXPECT_EQ(occupant->LivingHex.Get(), &free);
    // The occupant glides there; it is not moved at once.
    ASSERT_TRUE(occupant->PushingTowardPosition.has_value());
    EXPECT_EQ(*occupant->PushingTowardPosition, free.Position());
    EXPECT_EQ(occupant->Position(), target.Position());
    // At 40 units per second and 60 frames per second a glide covers about 0.67 units a frame, so
    // ten frames allow for some 6.7 units, enough for the two columns.
    engine.RunFrames(10);
    EXPECT_EQ(occupant->Position(), free.Position());
    EXPECT_FALSE(occupant->PushingTowardPosition.has_value());
}

TEST_F(PlacedTest, WithoutAFreeCellTheOccupantSwapsIntoTheOldCell) {
    HexTile& from = At(3, 3);
    HexTile& target = At(3, 4);
    auto* dragged = Place<TestStone>(3, 3);
    auto* occupant = Place<TestHouse>(3, 4);
    // The only two revealed cells are both taken when the search for a free one runs, so it finds
    // none and the occupant gets the cell the dragged thing came from.
    DragAndDrop(*dragged, &target);

    EXPECT_TRUE(ZonedBy(target, dragged));
    EXPECT_TRUE(ZonedBy(from, occupant));
    EXPECT_EQ(occupant->LivingHex.Get(), &from);
    ASSERT_TRUE(occupant->PushingTowardPosition.has_value());
    EXPECT_EQ(*occupant->PushingTowardPosition, from.Position());
}

TEST_F(PlacedTest, APushLooksAtMostFiftyCellsFar) {
    // One row: the occupant at 0, the dragged thing at 1, one free cell further right. The walk
    // looks at its start cell twice (once more from cell 1), so 50 cells reach 48 steps.
    struct Case {
        int freeAt;
        bool pushed;
    };
    // Fifty looks less the repeated one leave 49 different cells, numbers 0 to 48. A free cell at
    // 48 is therefore the last one found, and at 49 it is missed. The cells between are not
    // revealed, yet the walk passes through them.
    for (const Case c : {Case{48, true}, Case{49, false}}) {
        SCOPED_TRACE(c.freeAt);
        map = nullptr;
        MakeMap(60, 1);
        HexTile& free = Shown(c.freeAt, 0);
        auto* occupant = Place<TestHouse>(0, 0);
        auto* dragged = Place<TestStone>(1, 0);
        DragAndDrop(*dragged, &At(0, 0));
        // When the free cell is out of reach the push falls back to the swap, so the occupant ends
        // on cell 1, which the dragged thing has just left.
        EXPECT_EQ(occupant->LivingHex.Get(), c.pushed ? &free : &At(1, 0));
        EXPECT_EQ(free.Placable(), !c.pushed);
        EXPECT_EQ(At(1, 0).Placable(), c.pushed);
        EXPECT_TRUE(ZonedBy(At(0, 0), dragged));
        map->Destroy();
        hive->Destroy();
        occupant->Destroy();
        dragged->Destroy();
        // Destroyed objects leave at the end of a frame, so one is run before the next case builds
        // its own comb, hive and things.
        engine.Frame();
    }
}

TEST_F(PlacedTest, ADropOfAThingAMergeHasTakenChangesNothing) {
    HexTile& from = At(2, 2);
    HexTile& to = Shown(4, 2);
    auto* stone = Place<TestStone>(2, 2);
    stone->FlaggedForDestroy = true;
    // Neither the old cell's position nor the new one's, so a snap back and a move would both be
    // noticed.
    const engine::Vec3 held{7.0f, 8.0f, 0.0f};
    stone->SetPosition(held);
    stone->SetHoveringHex(&to);
    stone->UnGrabbed();
    EXPECT_TRUE(ZonedBy(from, stone));
    EXPECT_TRUE(to.Placable());
    EXPECT_EQ(stone->LivingHex.Get(), &from);
    EXPECT_EQ(stone->Position(), held);
    // The hover picture goes all the same.
    EXPECT_FALSE(static_cast<HiveHex&>(to).HoveringImageShown());
}

// --- the glide and the merge flight ---

TEST_F(PlacedTest, TheGlideArrivesWhenWithinTheThreshold) {
    struct Case {
        float startOffset;
        bool clearedAfterOneFrame;
    };
    // The two offsets lie on either side of the arrival threshold. Both stones reach the cell in
    // the first frame, but the distance is measured before the step: 0.0005 already counts as
    // arrived and clears the target, while 0.002 clears it one frame later.
    for (const Case c : {Case{0.0005f, true}, Case{0.002f, false}}) {
        SCOPED_TRACE(c.startOffset);
        HexTile& hex = Shown(3, 3);
        auto* stone = scene->Create<TestStone>();
        stone->SetPosition(hex.Position() + engine::Vec3{c.startOffset, 0.0f, 0.0f});
        // With false the stone keeps its position and gets the cell as its glide target, which is
        // why Place() is not used here.
        hex.ZonedBy(stone, false);
        engine.Frame();
        EXPECT_EQ(stone->Position(), hex.Position());
        EXPECT_EQ(stone->PushingTowardPosition.has_value(), !c.clearedAfterOneFrame);
        engine.Frame();
        EXPECT_FALSE(stone->PushingTowardPosition.has_value());
        stone->Destroy();
        hex.UnZone();
    }
}

TEST_F(PlacedTest, TheGlideRunsAtFortyUnitsPerSecondOfScaledTime) {
    HexTile& hex = Shown(3, 3);
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        engine.Time().SetTimeScale(scale);
        auto* stone = scene->Create<TestStone>();
        // Three units are more than one frame covers at any of the scales: 0, about 0.67 and about
        // 1.33 units. The stone is still under way at the check, and the remaining distance shows
        // its speed.
        stone->SetPosition(hex.Position() + engine::Vec3{0.0f, 3.0f, 0.0f});
        hex.ZonedBy(stone, false);
        engine.Frame();
        const float moved = 40.0f * scale / 60.0f;
        EXPECT_NEAR(Distance(stone->Position(), hex.Position()), 3.0f - moved, 1e-4f);
        EXPECT_TRUE(stone->PushingTowardPosition.has_value());
        stone->Destroy();
    }
}

TEST_F(PlacedTest, AMergingThingFliesAtItsMoveSpeed) {
    auto* stone = Place<TestStone>(3, 3);
    const engine::Vec3 start = stone->Position();
    stone->IsMerging = true;
    stone->MoveSpeed = 3.0f;
    // One unit at 3 units per second takes 20 frames of 0.05 units. The test runs 31 in all, so
    // the last 11 would show an overshoot.
    stone->MovingTowardPosition = start + engine::Vec3{0.0f, 1.0f, 0.0f};
    engine.Frame();
    EXPECT_NEAR(Distance(stone->Position(), start), 3.0f / 60.0f, 1e-5f);
    engine.RunFrames(30);  // it stops at the target, it does not overshoot
    EXPECT_NEAR(Distance(stone->Position(), stone->MovingTowardPosition), 0.0f, 1e-5f);
}

// --- requirements and groups ---

TEST_F(PlacedTest, TwoTouchingAndOneApartMakeThreeButNotAConnectedThree) {
    auto* a = Place<TestHouse>(2, 3, 2);
    Place<TestHouse>(3, 3, 2);
    Place<TestHouse>(6, 6, 2);
    // Same3Requirement counts matching houses across the whole comb, so the one at (6, 6) makes
    // the third. ConnectedBySameRequirement follows touching cells from the asked house and finds
    // just two.
    const ActionRequirement same = a->Same3Requirement(*a);
    EXPECT_TRUE(same.Fulfilled);
    EXPECT_EQ(same.Message, "Have same 3 House");
    const ActionRequirement connected = a->ConnectedBySameRequirement();
    EXPECT_FALSE(connected.Fulfilled);
    // The message states the condition whether or not it is met, so it can be compared here
    // although Fulfilled is false.
    EXPECT_EQ(connected.Message, "Connected by same 3 House");
}

TEST_F(PlacedTest, AHouseUnderConstructionCountsForNeither) {
    auto* a = Place<TestHouse>(2, 3, 2);
    Place<TestHouse>(3, 3, 2);
    auto* building = Place<TestHouse>(4, 3, 2, BuildingState::UnderConstruction);
    // Neither another kind nor another level counts either.
    Place<TestStone>(3, 4, 2);
    Place<TestHouse>(2, 4, 1);
    EXPECT_FALSE(a->Same3Requirement(*a).Fulfilled);
    EXPECT_FALSE(a->ConnectedBySameRequirement().Fulfilled);
    // Asked from the unfinished house itself, the answer is no as well, although it touches a
    // complete house of its own level.
    EXPECT_FALSE(building->ConnectedBySameRequirement().Fulfilled);

    // Nothing but the state changes, with no new placement, so both requirements have to be worked
    // out from the comb at the time of the call.
    building->SetBuildingState(BuildingState::Complete);
    EXPECT_TRUE(a->Same3Requirement(*a).Fulfilled);
    EXPECT_TRUE(a->ConnectedBySameRequirement().Fulfilled);
}

TEST_F(PlacedTest, ConnectedTilesIsTheTouchingGroupOfTheSameKindAndLevel) {
    auto* first = Place<TestHouse>(1, 1);
    Place<TestHouse>(2, 1);
    Place<TestHouse>(3, 1);
    Place<TestStone>(4, 1);  // another kind breaks the row
    auto* apart = Place<TestHouse>(5, 1);
    Place<TestHouse>(1, 2, 2);  // touching, another level

    std::vector<HexTile*> group = Permanent::ConnectedTiles(*first);
    const std::set<HexTile*> cells(group.begin(), group.end());
    // The size is checked on the vector as well, because the set would hide a cell that was listed
    // twice.
    EXPECT_EQ(group.size(), 3u);
    EXPECT_EQ(cells, (std::set<HexTile*>{&At(1, 1), &At(2, 1), &At(3, 1)}));
    EXPECT_TRUE(Permanent::ConnectedBySame(*first, 3));
    // The number passed is a minimum size for the group, which has three cells here, so 3 is met
    // and 4 is not.
    EXPECT_FALSE(Permanent::ConnectedBySame(*first, 4));
    EXPECT_EQ(Permanent::ConnectedTiles(*apart), (std::vector<HexTile*>{&At(5, 1)}));

    // An unfinished start gives an empty group, without even its own cell, whereas the complete
    // house standing apart above gives a group of one.
    first->SetBuildingState(BuildingState::UnderConstruction);
    EXPECT_TRUE(Permanent::ConnectedTiles(*first).empty());
}

// --- trashing and names ---

TEST_F(PlacedTest, TrashTimeIsShortOnlyForResourceItems) {
    // The short time follows from the resourceItemKind_ flag that TestWaxItem sets in its
    // constructor; the kind's name plays no part.
    EXPECT_FLOAT_EQ(Place<TestWaxItem>(1, 1)->TrashTime(), 0.5f);
    EXPECT_FLOAT_EQ(Place<TestEgg>(2, 1)->TrashTime(), 1.5f);
    EXPECT_FLOAT_EQ(Place<TestHouse>(3, 1)->TrashTime(), 1.5f);
}

TEST_F(PlacedTest, TrashFreesTheCellAndLeavesPlayAtTheEndOfTheFrame) {
    HexTile& hex = At(3, 3);
    auto* stone = Place<TestStone>(3, 3);
    // Taken before Trash(), because the raw pointer must not be used after the frame that removes
    // the stone; the handle can still be asked, and turns false.
    engine::Handle<Permanent> handle = stone;
    stone->Trash();
    EXPECT_TRUE(stone->Trashed);
    EXPECT_TRUE(stone->IsMerging);
    EXPECT_TRUE(hex.Placable());
    EXPECT_TRUE(handle);
    engine.Frame();
    EXPECT_FALSE(handle);
}

TEST_F(PlacedTest, SelectedNameHasNoBlankBeforeTheLevel) {
    struct Case {
        int level;
        const char* name;
    };
    for (const Case c : {Case{1, "House lv.1"}, Case{12, "House lv.12"}}) {
        auto* house = scene->Create<TestHouse>();
        house->Level = c.level;
        EXPECT_EQ(house->SelectedName(), c.name);
    }
}

TEST_F(PlacedTest, BuildTickReportsTheEndOfTheWork) {
    auto* house = Place<TestHouse>(3, 3, 1, BuildingState::UnderConstruction);
    house->SetConstructionMax(1.0f);
    // Work adds up across calls: 0.75 of 1.0 is unfinished, and the next 0.25 completes it. Both
    // are exact in binary floating point, so the sum meets the maximum without rounding.
    EXPECT_FALSE(house->BuildTick(0.75f));
    EXPECT_TRUE(house->BuildTick(0.25f));
    EXPECT_FLOAT_EQ(house->GetConstructionProgess(), 1.0f);
}

// --- the hit test's collider and the drawing ---

TEST_F(PlacedTest, TheColliderFollowsTheThingAndLeavesWithIt) {
    HexTile& a = At(1, 1);
    HexTile& b = Shown(5, 1);
    auto* stone = Place<TestStone>(1, 1);
    engine.Frame();
    std::vector<engine::ColliderHit> hits;
    auto findsStoneAt = [&](const HexTile& hex) {
        engine.Physics().CollidersAt(hex.Position().XY(), hits);
        // Hits are matched by the stone's raw handle, tag and trigger flag, so another collider at
        // the same point would not be mistaken for it.
        return std::any_of(hits.begin(), hits.end(), [&](const engine::ColliderHit& h) {
            return h.userData == stone->GetHandle().Raw() && h.tag == "Clickable" && h.isTrigger;
        });
    };
    EXPECT_TRUE(findsStoneAt(a));
    a.UnZone();
    b.ZonedBy(stone, false);
    // The stone glides to the new cell, and thirty frames at about 0.67 units cover some 20 units.
    // The collider has to arrive with it and leave nothing behind at the old cell.
    engine.RunFrames(30);
    EXPECT_FALSE(findsStoneAt(a));
    EXPECT_TRUE(findsStoneAt(b));
    stone->Trash();
    engine.Frame();
    engine.Physics().CollidersAt(b.Position().XY(), hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PlacedTest, APlacedThingDrawsADiscWithItsLevelAboveTheCells) {
    HexTile& hex = At(3, 3);
    auto* house = Place<TestHouse>(3, 3, 4);
    house->UpdateSortOrder();
    EXPECT_GT(house->sortingOrder, kHexSortingOrder);
    engine.MainCamera().position = hex.Position().XY();
    engine.Frame();
    const auto& commands = engine.LastFrame().Commands();
    // Searching from the back finds the last picture drawn, and the search below finds the first
    // disc. If that picture comes before that disc, all pictures lie under all discs.
    auto lastCell = std::find_if(commands.rbegin(), commands.rend(), [](const auto& c) {
        return c.kind == engine::DrawCommand::Kind::Picture;
    });
    auto firstDisc = std::find_if(commands.begin(), commands.end(), [](const auto& c) {
        return c.kind == engine::DrawCommand::Kind::Circle;
    });
    ASSERT_NE(lastCell, commands.rend());
    ASSERT_NE(firstDisc, commands.end());
    // Turns the reverse iterator into an index from the front. With ten commands and the last
    // picture at index 6, rend() - lastCell is 7, and less one gives 6.
    EXPECT_LT(commands.rend() - lastCell - 1, firstDisc - commands.begin());
    const bool labelled = std::any_of(commands.begin(), commands.end(), [](const auto& c) {
        return c.kind == engine::DrawCommand::Kind::Text && c.text == "4";
    });
    EXPECT_TRUE(labelled);
}

TEST_F(PlacedTest, DrawOrderPutsLowerAndFurtherLeftInFront) {
    auto* upperRight = Place<TestHouse>(4, 4);
    auto* lowerLeft = Place<TestHouse>(2, 2);
    upperRight->UpdateSortOrder();
    lowerLeft->UpdateSortOrder();
    // The order is 49 - i - 7j: 33 for (2, 2) and 17 for (4, 4), and the higher number is drawn in
    // front.
    EXPECT_EQ(lowerLeft->sortingOrder, 7 * 7 - 2 - 7 * 2);
    EXPECT_GT(lowerLeft->sortingOrder, upperRight->sortingOrder);
    // A glide onto a new cell takes that cell's order; a placement at once keeps the old one.
    HexTile& high = Shown(6, 6);
    high.ZonedBy(lowerLeft, false);
    EXPECT_EQ(lowerLeft->sortingOrder, 7 * 7 - 6 - 7 * 6);
    // Cell (0, 0) would give 49, but a placement at once leaves the order at the 17 of cell (4, 4)
    // until UpdateSortOrder() is called.
    Shown(0, 0).ZonedBy(upperRight, true);
    EXPECT_EQ(upperRight->sortingOrder, 7 * 7 - 4 - 7 * 4);
}

}  // namespace
