// The route search on the hive's grid: its results on small fields (adjacent cells, the start
// as target, the tie rule, a wall to go around, no route, the border, the budget), and random
// fields against a plain breadth-first search.
#include "map/a_star_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "tests/support/small_comb.h"

namespace game {
namespace {

using Cells = std::set<std::pair<int, int>>;

// The search as its rules are written: plain open and closed lists searched by coordinates, new
// nodes put at the front of the open list, the first node of the lowest F taken. The game's
// search must settle exactly the same nodes, only faster.
std::optional<std::vector<AStarLocation>> PlainListSearch(HexTile* start, HexTile* target,
                                                          const Cells& walls) {
    std::vector<AStarLocation> open, closed;
    auto at = [](const std::vector<AStarLocation>& list, int x, int y) {
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].X == x && list[k].Y == y)
                return static_cast<int>(k);
        return -1;
    };
    AStarLocation first;
    first.thisHex = start;
    first.X = start->CoordI;
    first.Y = start->CoordJ;
    open.push_back(first);
    int g = 0;
    while (!open.empty()) {
        int lowest = open.front().F;
        for (const AStarLocation& n : open)
            lowest = std::min(lowest, n.F);
        size_t pick = 0;
        while (open[pick].F != lowest)
            ++pick;
        closed.push_back(open[pick]);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
        if (at(closed, target->CoordI, target->CoordJ) >= 0)
            return closed;
        ++g;
        const AStarLocation current = closed.back();
        for (HexTile* next : current.thisHex->GetNeighbors()) {
            if (!next || walls.count({next->CoordI, next->CoordJ}))
                continue;
            if (at(closed, next->CoordI, next->CoordJ) >= 0)
                continue;
            const int e = at(open, next->CoordI, next->CoordJ);
            const int h = AStarSearch::ComputeHScore(next->CoordI, next->CoordJ, target->CoordI,
                                                     target->CoordJ);
            if (e < 0) {
                AStarLocation n;
                n.thisHex = next;
                n.X = next->CoordI;
                n.Y = next->CoordJ;
                n.G = g;
                n.H = h;
                n.F = g + h;
                n.Parent = static_cast<int>(closed.size()) - 1;
                open.insert(open.begin(), n);
            } else if (g + open[static_cast<size_t>(e)].H < open[static_cast<size_t>(e)].F) {
                AStarLocation& known = open[static_cast<size_t>(e)];
                known.G = g;
                known.F = known.G + known.H;
                known.Parent = static_cast<int>(closed.size()) - 1;
            }
        }
    }
    return std::nullopt;
}

class AStarTest : public testing_support::SmallCombTest {
protected:
    HexTile& At(int i, int j) {
        HexTile* h = map->FindHex(i, j);
        EXPECT_NE(h, nullptr) << i << "," << j;
        return *h;
    }
    // A search where `walls` cannot be crossed, remembering every cell offered to the test.
    std::optional<std::vector<AStarLocation>> Find(std::pair<int, int> from, std::pair<int, int> to,
                                                   const Cells& walls = {}) {
        offered.clear();
        auto walkable = [&](const HexTile& h) {
            offered.push_back({h.CoordI, h.CoordJ});
            return !walls.count({h.CoordI, h.CoordJ});
        };
        return map->AStarPath(At(from.first, from.second), At(to.first, to.second), walkable);
    }
    // Checks a result leads from `from` to `to` over adjacent cells outside `walls`.
    void ExpectRoute(const std::vector<AStarLocation>& settled, std::pair<int, int> from,
                     std::pair<int, int> to, const Cells& walls) {
        ASSERT_FALSE(settled.empty());
        EXPECT_EQ(std::pair(settled.back().X, settled.back().Y), to) << "the target is last";
        const std::vector<HexTile*> route = AStarSearch::Route(settled);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(std::pair(route.front()->CoordI, route.front()->CoordJ), from);
        for (size_t k = 1; k < route.size(); ++k) {
            const auto ns = route[k - 1]->GetNeighbors();
            EXPECT_NE(std::find(ns.begin(), ns.end(), route[k]), ns.end()) << "a step of one cell";
            EXPECT_FALSE(walls.count({route[k]->CoordI, route[k]->CoordJ}));
        }
    }
    void Field(int cols, int rows) {
        map = NewMap(cols, rows);  // built at once, every cell hidden (the search does not care)
    }

    HexMapScript* map = nullptr;
    std::vector<std::pair<int, int>> offered;
};

TEST_F(AStarTest, AdjacentCellsAndTheStartAsTarget) {
    Field(9, 9);
    const auto two = Find({4, 4}, {5, 4});
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ(two->front().Parent, -1);
    EXPECT_EQ((*two)[1].Parent, 0) << "the target's parent is the start";
    EXPECT_EQ((*two)[1].thisHex, &At(5, 4));

    const auto one = Find({4, 4}, {4, 4}, {{4, 4}});
    ASSERT_TRUE(one) << "start = target needs no test";
    EXPECT_EQ(one->size(), 1u);
    EXPECT_TRUE(offered.empty());
}

// Equal priorities go to the node found last: new nodes are put in front of the open list.
TEST_F(AStarTest, TiesGoToTheNewestNode) {
    Field(11, 11);
    const std::pair<int, int> from{5, 5}, to{5, 8};
    const auto settled = Find(from, to);
    ASSERT_TRUE(settled);
    ASSERT_GE(settled->size(), 2u);
    // Among the start's neighbours (all G = 1), the second settled node has the lowest H, and of
    // those the one latest in neighbour order.
    const HexTile* pick = nullptr;
    int best = 1 << 30;
    for (HexTile* n : At(from.first, from.second).GetNeighbors()) {
        if (!n)
            continue;
        const int h = AStarSearch::ComputeHScore(n->CoordI, n->CoordJ, to.first, to.second);
        if (h <= best) {
            best = h;
            pick = n;
        }
    }
    EXPECT_EQ((*settled)[1].thisHex, pick);
    EXPECT_EQ((*settled)[1].G, 1);
    EXPECT_EQ((*settled)[1].H, best);
    ExpectRoute(*settled, from, to, {});
}

TEST_F(AStarTest, AWallIsWalkedAroundAndAClosedRingHasNoRoute) {
    Field(11, 11);
    // A wall across column 5 from row 1 to row 8: the way round is over row 9 or row 0.
    Cells wall;
    for (int j = 1; j <= 8; ++j)
        wall.insert({5, j});
    const auto around = Find({3, 5}, {7, 5}, wall);
    ASSERT_TRUE(around);
    ExpectRoute(*around, {3, 5}, {7, 5}, wall);
    EXPECT_GE(AStarSearch::Route(*around).size(), 6u);

    // The target inside a ring of six: every cell outside is settled, then none.
    Cells ring;
    for (HexTile* n : At(8, 8).GetNeighbors())
        ring.insert({n->CoordI, n->CoordJ});
    EXPECT_FALSE(Find({1, 1}, {8, 8}, ring));
    const std::set<std::pair<int, int>> asked(offered.begin(), offered.end());
    for (const HexTile* cell : map->AllHexes) {
        const std::pair<int, int> c{cell->CoordI, cell->CoordJ};
        if (c == std::pair{8, 8} || ring.count(c))
            continue;
        // Every reachable cell was settled, so every one of its neighbours was asked about.
        for (HexTile* n : cell->GetNeighbors()) {
            if (n) {
                EXPECT_TRUE(asked.count({n->CoordI, n->CoordJ})) << n->CoordI << "," << n->CoordJ;
            }
        }
    }
    EXPECT_FALSE(asked.count({8, 8})) << "the target behind the ring is never reached";
}

TEST_F(AStarTest, BorderCellsOfferOnlyTheNeighboursThatExist) {
    Field(6, 6);
    HexTile& corner = At(0, 0);
    size_t existing = 0;
    for (HexTile* n : corner.GetNeighbors())
        existing += n ? 1 : 0;
    ASSERT_LT(existing, 6u);
    HexTile* next = nullptr;
    for (HexTile* n : corner.GetNeighbors())
        next = next ? next : n;
    const auto settled = Find({0, 0}, {next->CoordI, next->CoordJ});
    ASSERT_TRUE(settled);
    EXPECT_EQ(offered.size(), existing) << "only the corner was expanded, and only its cells";
}

TEST_F(AStarTest, ASearchGivesUpAtItsBudget) {
    Field(20, 20);
    bool gaveUp = false;
    const auto far = AStarSearch::Search(
        &At(0, 0), &At(19, 19),
        [](const HexTile* h) {
            return std::pair{h->CoordI, h->CoordJ};
        },
        [](const HexTile* h) { return h->GetNeighbors(); }, [](const HexTile&) { return true; }, 5,
        &gaveUp);
    EXPECT_FALSE(far);
    EXPECT_TRUE(gaveUp);
}

// On random fields with obstacles a route exists exactly when a breadth-first search finds
// one, it is a real route, never shorter than the shortest, and the search settles exactly what
// the rules' plain lists settle.
TEST_F(AStarTest, RandomFieldsAgreeWithABreadthFirstSearch) {
    Field(14, 14);
    std::mt19937 random(1234);
    int routes = 0;
    for (int round = 0; round < 150; ++round) {
        Cells walls;
        for (const HexTile* cell : map->AllHexes)
            if (random() % 100 < 30)
                walls.insert({cell->CoordI, cell->CoordJ});
        auto pickFree = [&] {
            for (;;) {
                const std::pair<int, int> c{static_cast<int>(random() % 14),
                                            static_cast<int>(random() % 14)};
                if (!walls.count(c))
                    return c;
            }
        };
        const auto from = pickFree(), to = pickFree();
        std::map<std::pair<int, int>, int> depth{{from, 0}};
        std::deque<HexTile*> queue{&At(from.first, from.second)};
        while (!queue.empty()) {
            HexTile* h = queue.front();
            queue.pop_front();
            for (HexTile* n : h->GetNeighbors()) {
                const std::pair<int, int> c{n ? n->CoordI : -1, n ? n->CoordJ : -1};
                if (!n || walls.count(c) || depth.count(c))
                    continue;
                depth[c] = depth[{h->CoordI, h->CoordJ}] + 1;
                queue.push_back(n);
            }
        }
        const auto settled = Find(from, to, walls);
        SCOPED_TRACE(round);
        ASSERT_EQ(settled.has_value(), depth.count(to) == 1);
        if (!settled)
            continue;
        ++routes;
        ExpectRoute(*settled, from, to, walls);
        const auto plain =
            PlainListSearch(&At(from.first, from.second), &At(to.first, to.second), walls);
        ASSERT_TRUE(plain);
        ASSERT_EQ(settled->size(), plain->size()) << "the same nodes, in the same order";
        for (size_t k = 0; k < plain->size(); ++k) {
            const AStarLocation &a = (*settled)[k], &b = (*plain)[k];
            ASSERT_TRUE(a.thisHex == b.thisHex && a.F == b.F && a.G == b.G && a.H == b.H &&
                        a.Parent == b.Parent)
                << "node " << k;
        }
        EXPECT_GE(static_cast<int>(AStarSearch::Route(*settled).size()) - 1, depth[to]);
    }
    EXPECT_GT(routes, 50) << "most rounds have a route";
}

}  // namespace
}  // namespace game
