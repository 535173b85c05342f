// The hive's grid: building the field, neighbour links, reveals, walks and searches.
#include <gtest/gtest.h>
#include "tests/support/small_comb.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "engine/engine.h"
#include "hive/hex_map_script.h"

using namespace game;

namespace {

class HexMapTest : public testing_support::SmallCombTest {
protected:
    HexMapScript& MakeMap(int cols, int rows) { return *NewMap(cols, rows); }
    static HexTile& At(HexMapScript& map, int i, int j) {
        HexTile* hex = map.FindHex(i, j);
        if (!hex)
            ADD_FAILURE() << "no cell (" << i << "," << j << ")";
        return *hex;
    }
    static std::optional<Offset> CoordsOf(const HexTile* hex) {
        if (!hex)
            return std::nullopt;
        return Offset{hex->CoordI, hex->CoordJ};
    }
    static std::vector<Offset> CoordsOf(const std::vector<HexTile*>& cells) {
        std::vector<Offset> out;
        for (const HexTile* h : cells)
            out.push_back({h->CoordI, h->CoordJ});
        return out;
    }
    size_t LiveScaffolds() {
        size_t n = 0;
        for (Scaffold* s : scene->All<Scaffold>())
            n += s->IsDestroyed() ? 0 : 1;
        return n;
    }
};

bool Always(const HexTile&) {
    return true;
}
bool Never(const HexTile&) {
    return false;
}

TEST_F(HexMapTest, FieldIsBuiltBottomRowFirstAllHidden) {
    HexMapScript& map = MakeMap(5, 4);
    ASSERT_EQ(map.AllHexes.size(), 20u);
    EXPECT_EQ(map.hexCount, 20);
    EXPECT_TRUE(map.ActiveHexes.empty());
    for (size_t k = 0; k < map.AllHexes.size(); ++k) {
        const HexTile& hex = *map.AllHexes[k];
        EXPECT_EQ(hex.CoordI, static_cast<int>(k % 5));
        EXPECT_EQ(hex.CoordJ, static_cast<int>(k / 5));
        EXPECT_EQ(hex.CurrentState, HexState::Invisible);
        EXPECT_FALSE(hex.HexCanvasShown());
        EXPECT_EQ(hex.ParentMap.Get(), &map);
    }
    const HexTile& cell = At(map, 3, 2);
    EXPECT_EQ(cell.Name(), "(hex_3,2)");
    // Even rows are pushed half a cell right; rows go up.
    EXPECT_FLOAT_EQ(cell.Position().x, kHexXOffset * 3.5f);
    EXPECT_FLOAT_EQ(cell.Position().y, kHexYOffset * 2.0f);
    EXPECT_FLOAT_EQ(At(map, 3, 1).Position().x, kHexXOffset * 3.0f);
    EXPECT_EQ(scene->FindByName("(hex_4,3)"), &At(map, 4, 3));

    map.AddHex(false);
    EXPECT_EQ(map.hexCount, 21);
    EXPECT_EQ(CoordsOf(map.AllHexes.back()), (Offset{0, 4}));
    // An even row: below it are (0, 3) and (1, 3).
    EXPECT_EQ(map.AllHexes.back()->Left, nullptr);
    EXPECT_EQ(map.AllHexes.back()->DownLeft, &At(map, 0, 3));
    EXPECT_EQ(map.AllHexes.back()->DownRight, &At(map, 1, 3));
    EXPECT_EQ(At(map, 0, 3).UpRight, map.AllHexes.back());
    EXPECT_EQ(At(map, 1, 3).UpLeft, map.AllHexes.back());
}

struct NeighbourCase {
    Offset cell;
    // Left, Right, UpLeft, UpRight, DownLeft, DownRight; {-9, -9} for none.
    Offset links[6];
};

TEST_F(HexMapTest, NeighbourLinksOnBothRowParitiesAndAtTheCorners) {
    HexMapScript& map = MakeMap(5, 4);
    constexpr Offset no{-9, -9};
    const NeighbourCase cases[] = {
        {{2, 2}, {{1, 2}, {3, 2}, {2, 3}, {3, 3}, {2, 1}, {3, 1}}},  // even row
        {{2, 1}, {{1, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 0}, {2, 0}}},  // odd row
        {{0, 0}, {no, {1, 0}, {0, 1}, {1, 1}, no, no}},              // bottom left
        {{4, 0}, {{3, 0}, no, {4, 1}, no, no, no}},                  // bottom right
        {{0, 3}, {no, {1, 3}, no, no, no, {0, 2}}},                  // top left
        {{4, 3}, {{3, 3}, no, no, no, {3, 2}, {4, 2}}},              // top right
        {{0, 1}, {no, {1, 1}, no, {0, 2}, no, {0, 0}}},              // odd row, left edge
        {{4, 2}, {{3, 2}, no, {4, 3}, no, {4, 1}, no}},              // even row, right edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.cell.i << "," << c.cell.j << ")");
        const HexTile& hex = At(map, c.cell.i, c.cell.j);
        const auto links = hex.GetNeighbors();
        ASSERT_EQ(links.size(), 6u);
        for (int d = 0; d < 6; ++d) {
            const Offset want = c.links[d];
            if (want == no)
                EXPECT_EQ(links[static_cast<size_t>(d)], nullptr) << "link " << d;
            else
                EXPECT_EQ(CoordsOf(links[static_cast<size_t>(d)]), want) << "link " << d;
        }
        EXPECT_EQ(links[0], hex.Left);
        EXPECT_EQ(links[3], hex.UpRight);
        EXPECT_EQ(links[5], hex.DownRight);
    }
}

TEST_F(HexMapTest, EveryLinkIsMutualAndOneStepLong) {
    HexMapScript& map = MakeMap(7, 6);
    // Opposite slots in GetNeighbors order: Left-Right, UpLeft-DownRight, UpRight-DownLeft.
    constexpr int opposite[6] = {1, 0, 5, 4, 3, 2};
    int links = 0;
    for (HexTile* hex : map.AllHexes) {
        const auto n = hex->GetNeighbors();
        for (int d = 0; d < 6; ++d) {
            HexTile* other = n[static_cast<size_t>(d)];
            if (!other)
                continue;
            ++links;
            EXPECT_EQ(other->GetNeighbors()[static_cast<size_t>(opposite[d])], hex);
            EXPECT_EQ(HexMapScript::HexWalkDistance(*hex, *other), 1);
        }
    }
    // Every pair of touching cells of the field, counted from both sides.
    int touching = 0;
    for (HexTile* a : map.AllHexes)
        for (HexTile* b : map.AllHexes)
            touching += HexMapScript::offset_distance(*a, *b) == 1 ? 1 : 0;
    EXPECT_EQ(links, touching);
}

TEST_F(HexMapTest, DistancesBetweenCells) {
    HexMapScript& map = MakeMap(4, 4);
    EXPECT_EQ(HexMapScript::offset_distance(At(map, 0, 0), At(map, 1, 1)), 1);
    EXPECT_EQ(HexMapScript::offset_distance(At(map, 0, 1), At(map, 1, 0)), 2);
    EXPECT_EQ(HexMapScript::HexWalkDistance(At(map, 0, 1), At(map, 1, 0)),
              HexMapScript::HexWalkDistance(0, 1, 1, 0));
    EXPECT_EQ(HexMapScript::evenr_to_cube(At(map, 3, 2)), evenr_to_cube(3, 2));
}

TEST_F(HexMapTest, ReachableLists) {
    HexMapScript& map = MakeMap(9, 9);
    HexTile& corner = At(map, 0, 0);
    EXPECT_TRUE(map.hex_reachable(corner, 0, &Always).empty());

    // One step: the existing neighbours in link order.
    auto one = map.hex_reachable(corner, 1, &Always);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0].hexTile, corner.Right);
    EXPECT_EQ(one[1].hexTile, corner.UpLeft);
    EXPECT_EQ(one[2].hexTile, corner.UpRight);
    for (const auto& d : one)
        EXPECT_EQ(d.distance, 1);

    // Two and three steps in the middle: rings of 6 and 12 and 18, each cell once with its
    // distance, never the start.
    HexTile& mid = At(map, 4, 4);
    auto three = map.hex_reachable(mid, 3, &Always);
    ASSERT_EQ(three.size(), 36u);
    std::set<HexTile*> seen;
    int last = 1;
    for (const auto& d : three) {
        EXPECT_TRUE(seen.insert(d.hexTile).second);
        EXPECT_NE(d.hexTile, &mid);
        EXPECT_EQ(d.distance, HexMapScript::offset_distance(mid, *d.hexTile));
        EXPECT_GE(d.distance, last);
        last = d.distance;
    }

    // A wall of failing cells: the cells beyond are reached the long way round or not at all.
    auto noWall = [](const HexTile& h) { return !(h.CoordJ == 5 && h.CoordI <= 6); };
    auto walled = map.hex_reachable(mid, 3, noWall);
    for (const auto& d : walled)
        EXPECT_TRUE(noWall(*d.hexTile));
    auto found = [&](int i, int j) -> const DistanceToHex* {
        for (const auto& d : walled)
            if (d.hexTile->CoordI == i && d.hexTile->CoordJ == j)
                return &d;
        return nullptr;
    };
    EXPECT_EQ(found(4, 6), nullptr);  // two steps straight up, five round the wall's end
    ASSERT_NE(found(7, 5), nullptr);
    EXPECT_EQ(found(7, 5)->distance, 3);
}

// The search's random neighbour order, worked out for one small field.
//
// Field of 3 x 2 cells, start (1, 0), seed 42. The draws of Range(k, 6), k = 0..5, per
// expansion, are (from the generator): [0 2 4 5 5 5], [4 5 5 4 5 5], [4 2 4 5 5 5], ...
// Expansion of (1, 0): links [L(0,0), R(2,0), UL(1,1), UR(2,1), -, -]
//   k0 r0 -> (0,0); k1 r2 -> (1,1), slot2 = (2,0); k2 r4 -> -, slot4 = (2,0);
//   k3 r5 -> -, slot5 = (2,1); k4 r5 -> (2,1), slot5 = (2,0); k5 r5 -> (2,0).
//   queue: (0,0) (1,1) (2,1) (2,0)
// Expansion of (0,0): links [-, R(1,0), UL(0,1), UR(1,1), -, -]
//   k0 r4 -> -; k1 r5 -> -, slot5 = (1,0); k2 r5 -> (1,0), slot5 = (0,1); k3 r4 -> -,
//   slot4 = (1,1); k4 r5 -> (0,1), slot5 = (1,1); k5 r5 -> (1,1).
//   (1,0) is the start, never marked as seen, so it is queued again; (0,1) is new.
//   queue: (1,1) (2,1) (2,0) (1,0) (0,1)
// Later expansions find nothing new. With budget 5 the search examines six cells:
//   (1,0) (0,0) (1,1) (2,1) (2,0) (1,0) — the start twice, and never reaches (0,1).
class HexSearchTest : public HexMapTest {
protected:
    void SetUp() override {
        HexMapTest::SetUp();
        map = &MakeMap(3, 2);
        engine.Rng().Seed(42);
    }
    HexMapScript* map = nullptr;
};

TEST_F(HexSearchTest, FirstMatchExaminesInShuffledOrderWithinItsBudget) {
    {
        // The draws the comment above works from.
        engine::Random r(42);
        const int want[3][6] = {{0, 2, 4, 5, 5, 5}, {4, 5, 5, 4, 5, 5}, {4, 2, 4, 5, 5, 5}};
        for (const auto& expansion : want)
            for (int k = 0; k < 6; ++k)
                ASSERT_EQ(r.Range(k, 6), expansion[k]);
    }
    std::vector<HexTile*> examined;
    auto log = [&](const HexTile& h) {
        examined.push_back(const_cast<HexTile*>(&h));
        return false;
    };
    EXPECT_EQ(map->BreadthFirstSearch(log, At(*map, 1, 0), 5, 0), nullptr);
    EXPECT_EQ(CoordsOf(examined),
              (std::vector<Offset>{{1, 0}, {0, 0}, {1, 1}, {2, 1}, {2, 0}, {1, 0}}));
    // Six expansions of six draws each, and not one more.
    engine::Random r(42);
    for (int e = 0; e < 6; ++e)
        for (int k = 0; k < 6; ++k)
            (void)r.Range(k, 6);
    EXPECT_EQ(engine.Rng().NextU64(), r.NextU64());
}

TEST_F(HexSearchTest, FirstMatchBudgetCountsFromLevel) {
    std::vector<HexTile*> examined;
    auto log = [&](const HexTile& h) {
        examined.push_back(const_cast<HexTile*>(&h));
        return false;
    };
    EXPECT_EQ(map->BreadthFirstSearch(log, At(*map, 1, 0), 5, 3), nullptr);
    EXPECT_EQ(CoordsOf(examined), (std::vector<Offset>{{1, 0}, {0, 0}, {1, 1}}));
    examined.clear();
    EXPECT_EQ(map->BreadthFirstSearch(log, At(*map, 1, 0), 0, 0), nullptr);
    EXPECT_EQ(examined.size(), 1u);
}

TEST_F(HexSearchTest, FirstMatchReturnsTheStartWithoutDrawing) {
    engine::Random before = engine.Rng();
    HexTile& start = At(*map, 2, 1);
    EXPECT_EQ(map->BreadthFirstSearch(&Always, start, 0, 0), &start);
    EXPECT_EQ(map->BreadthFirstSearch(&Always, start, -3, 0), &start);
    EXPECT_EQ(engine.Rng().NextU64(), before.NextU64());
}

TEST_F(HexSearchTest, FirstMatchFindsATargetBeyondTheFirstRing) {
    HexTile& target = At(*map, 0, 1);  // two steps from the start
    auto isTarget = [&](const HexTile& h) { return &h == &target; };
    EXPECT_EQ(map->BreadthFirstSearch(isTarget, At(*map, 1, 0), 10, 0), &target);
    // With budget 5 it is queued but not examined (see the worked case).
    engine.Rng().Seed(42);
    EXPECT_EQ(map->BreadthFirstSearch(isTarget, At(*map, 1, 0), 5, 0), nullptr);
}

TEST_F(HexSearchTest, GroupSearchOrderAndBudget) {
    // Same draws as the worked case; the start is marked when taken, so it comes once.
    EXPECT_EQ(CoordsOf(map->BreadthFirstSearchAll(&Always, At(*map, 1, 0), 10, 0)),
              (std::vector<Offset>{{1, 0}, {0, 0}, {1, 1}, {2, 1}, {2, 0}, {0, 1}}));
    engine.Rng().Seed(42);
    EXPECT_EQ(CoordsOf(map->BreadthFirstSearchAll(&Always, At(*map, 1, 0), 2, 0)),
              (std::vector<Offset>{{1, 0}, {0, 0}, {1, 1}}));
    EXPECT_EQ(map->BreadthFirstSearchAll(&Always, At(*map, 1, 0), 0, 0).size(), 1u);
    EXPECT_EQ(map->BreadthFirstSearchAll(&Always, At(*map, 1, 0), 4, 2).size(), 3u);
}

TEST_F(HexSearchTest, GroupSearchWithAFailingStartIsEmptyAndDrawsNothing) {
    engine::Random before = engine.Rng();
    EXPECT_TRUE(map->BreadthFirstSearchAll(&Never, At(*map, 1, 0), 10, 0).empty());
    EXPECT_EQ(engine.Rng().NextU64(), before.NextU64());
}

TEST_F(HexMapTest, GroupSearchStaysInsideTheConnectedGroup) {
    HexMapScript& map = MakeMap(9, 9);
    HexTile* centre = map.EnableStartHexes(1);
    // An island of revealed cells that touches the group only through hidden cells.
    At(map, 8, 8).SetToShowing();
    At(map, 7, 8).SetToShowing();
    auto revealed = [](const HexTile& h) { return h.CurrentState == HexState::Idle; };
    for (int seed = 1; seed <= 20; ++seed) {
        engine.Rng().Seed(static_cast<uint64_t>(seed));
        auto group = map.BreadthFirstSearchAll(revealed, *centre, 100, 0);
        std::set<HexTile*> got(group.begin(), group.end());
        EXPECT_EQ(got.size(), group.size());  // no cell twice
        EXPECT_EQ(got, std::set<HexTile*>(map.ActiveHexes.begin(), map.ActiveHexes.end() - 2));
        EXPECT_EQ(group.front(), centre);
        // A tight budget still returns connected, passing cells, in breadth-first order.
        auto some = map.BreadthFirstSearchAll(revealed, *centre, 3, 0);
        ASSERT_EQ(some.size(), 4u);
        for (size_t k = 1; k < some.size(); ++k)
            EXPECT_EQ(HexMapScript::offset_distance(*centre, *some[k]), 1);
    }
}

TEST_F(HexMapTest, NewHiveRevealsSevenCellsAndTwelveScaffolds) {
    HexMapScript& map = *scene->Create<HexMapScript>();
    HexTile* centre = map.EnableStartHexes(1);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(CoordsOf(centre), (Offset{kFieldSize / 2, kFieldSize / 2}));
    ASSERT_EQ(map.ActiveHexes.size(), 7u);
    EXPECT_EQ(map.ActiveHexes.front(), centre);
    EXPECT_EQ(LiveScaffolds(), 12u);
    int idle = 0, scaffolding = 0;
    for (HexTile* hex : map.AllHexes) {
        const int d = HexMapScript::offset_distance(*centre, *hex);
        switch (hex->CurrentState) {
            case HexState::Idle:
                ++idle;
                EXPECT_LE(d, 1);
                EXPECT_TRUE(hex->HexCanvasShown());
                break;
            case HexState::Scaffolding:
                ++scaffolding;
                EXPECT_EQ(d, 2);
                ASSERT_NE(hex->Scaffold(), nullptr);
                EXPECT_EQ(hex->Scaffold()->ParentHex.Get(), hex);
                break;
            case HexState::Invisible:
                EXPECT_GT(d, 2);
                EXPECT_EQ(hex->Scaffold(), nullptr);
                break;
        }
    }
    EXPECT_EQ(idle, 7);
    EXPECT_EQ(scaffolding, 12);
}

TEST_F(HexMapTest, TheLargestCombAndStartRingFitInTheField) {
    HexMapScript& map = *scene->Create<HexMapScript>();
    const int r = CombRadiusFor(kLargestCombCells);
    ASSERT_GE(3 * r * (r + 1) + 1, kLargestCombCells);
    map.EnableStartHexes(r + kFieldMargin - 1);
    // Nothing was cut off by the border: full hexagon and full scaffold ring.
    const int reach = r + kFieldMargin - 1;
    EXPECT_EQ(map.ActiveHexes.size(), static_cast<size_t>(3 * reach * (reach + 1) + 1));
    EXPECT_EQ(LiveScaffolds(), static_cast<size_t>(6 * (reach + 1)));
}

TEST_F(HexMapTest, RingAtTheBorderRevealsOnlyExistingCells) {
    HexMapScript& map = MakeMap(5, 4);
    HexTile& corner = At(map, 0, 0);
    map.RevealRing(corner, 2);
    std::set<HexTile*> want;
    for (HexTile* hex : map.AllHexes) {
        const int d = HexMapScript::offset_distance(corner, *hex);
        if (d >= 1 && d <= 2)
            want.insert(hex);
    }
    EXPECT_EQ(std::set<HexTile*>(map.ActiveHexes.begin(), map.ActiveHexes.end()), want);
    EXPECT_EQ(map.ActiveHexes.size(), map.hex_reachable(corner, 2, &Always).size());
    for (HexTile* hex : map.AllHexes) {
        const int d = HexMapScript::offset_distance(corner, *hex);
        // The start is not part of its own ring; it borders the ring, so it is offered.
        const HexState expect = d == 1 || d == 2   ? HexState::Idle
                                : d == 0 || d == 3 ? HexState::Scaffolding
                                                   : HexState::Invisible;
        EXPECT_EQ(hex->CurrentState, expect) << hex->Name();
    }
}

TEST_F(HexMapTest, SwarmHidesEverythingAndDestroysScaffolds) {
    HexMapScript& map = *scene->Create<HexMapScript>();
    map.EnableStartHexes(2);
    ASSERT_GT(LiveScaffolds(), 0u);
    map.Swarm();
    EXPECT_TRUE(map.ActiveHexes.empty());
    EXPECT_EQ(LiveScaffolds(), 0u);
    for (HexTile* hex : map.AllHexes) {
        EXPECT_EQ(hex->CurrentState, HexState::Invisible);
        EXPECT_EQ(hex->Scaffold(), nullptr);
    }
    EXPECT_EQ(map.AllHexes.size(), static_cast<size_t>(kFieldSize * kFieldSize));
    // A fresh start in the same frame makes new scaffolds.
    map.EnableStartHexes(1);
    EXPECT_EQ(LiveScaffolds(), 12u);
    engine.Frame();
    EXPECT_EQ(scene->Count<Scaffold>(), 12u);
}

TEST_F(HexMapTest, RebuildingTheFieldReplacesEveryCell) {
    HexMapScript& map = MakeMap(4, 3);
    HexTile* old = map.AllHexes[5];
    engine::Handle<HexTile> oldHandle = old;
    map.EnableStartHexes(1);
    map.CreateStartHex();
    EXPECT_EQ(map.AllHexes.size(), 12u);
    EXPECT_TRUE(map.ActiveHexes.empty());
    EXPECT_EQ(map.HexTree.Size(), 12u);
    engine.Frame();
    EXPECT_FALSE(oldHandle);
    EXPECT_EQ(scene->Count<HexTile>(), 12u);
    EXPECT_EQ(map.NearestHex(map.AllHexes[5]->Position().XY()), map.AllHexes[5]);
}

}  // namespace
