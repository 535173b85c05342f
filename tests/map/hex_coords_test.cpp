// Offset and cube coordinates of the comb, and the distances between cells.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "map/hex_coords.h"

using namespace game;

namespace {

// Checks the grid arithmetic first on fixed cells with known answers, then as properties over
// small windows of cells. Even rows sit half a cell to the right, so the column change of a
// diagonal step depends on the row's parity. The windows include negative rows because parity and
// halving are easy to get wrong below zero.
struct DistanceCase {
    Offset a, b;
    int distance;
};

TEST(HexCoordsTest, DistancesFollowTheShiftedEvenRows) {
    // The expected numbers are the largest cube difference: (3, 0) has x 3, y -3, z 0 and (0, 3)
    // has x -2, y -1, z 3, so the differences are 5, 2 and 3 and the distance is 5.
    const DistanceCase cases[] = {
        {{0, 0}, {1, 1}, 1},  // even row 0 is pushed right, so (1, 1) touches it
        {{0, 1}, {1, 0}, 2},  // odd row 1 is not
        {{0, 0}, {0, 1}, 1}, {{0, 0}, {1, 0}, 1},  {{1, 1}, {1, 0}, 1},  {{1, 1}, {0, 0}, 1},
        {{2, 2}, {2, 4}, 2}, {{2, 2}, {5, 2}, 3},  {{0, 0}, {0, 3}, 3},  {{0, 0}, {3, 3}, 4},
        {{3, 0}, {0, 3}, 5}, {{2, -1}, {2, 1}, 2}, {{0, -1}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.a.i << "," << c.a.j << ")-(" << c.b.i << "," << c.b.j << ")");
        EXPECT_EQ(HexWalkDistance(c.a.i, c.a.j, c.b.i, c.b.j), c.distance);
    }
}

TEST(HexCoordsTest, PointConstructorTakesXThenZThenY) {
    const Point p(1, 2, -3);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.z, 2);
    EXPECT_EQ(p.y, -3);
    // x = 3 - (2 + 0) / 2, z = 2, y = -x - z.
    EXPECT_EQ(evenr_to_cube(3, 2), Point(2, 2, -4));
    // An odd row adds one before halving: x = 3 - (3 + 1) / 2 = 1.
    EXPECT_EQ(evenr_to_cube(3, 3), Point(1, 3, -4));
    // Row -1 counts as odd, so x = 0 - (-1 + 1) / 2 = 0. In C++ -1 % 2 is -1, so a test for
    // remainder 1 would miss it.
    EXPECT_EQ(evenr_to_cube(0, -1), Point(0, -1, 1));
}

// Properties over a window that includes negative rows and columns.
TEST(HexCoordsTest, OffsetCubeRoundTripAndCubeInvariant) {
    for (int j = -9; j <= 9; ++j)
        for (int i = -9; i <= 9; ++i) {
            const Point p = evenr_to_cube(i, j);
            EXPECT_EQ(p.x + p.y + p.z, 0) << i << "," << j;
            EXPECT_EQ(cube_to_evenr(p), (Offset{i, j})) << i << "," << j;
        }
}

TEST(HexCoordsTest, DistanceIsAMetric) {
    for (int aj = -4; aj <= 4; ++aj)
        for (int ai = -4; ai <= 4; ++ai)
            for (int bj = -4; bj <= 4; ++bj)
                for (int bi = -4; bi <= 4; ++bi) {
                    const int d = HexWalkDistance(ai, aj, bi, bj);
                    ASSERT_EQ(d, HexWalkDistance(bi, bj, ai, aj));
                    // This works both ways: distinct cells are never at distance 0.
                    ASSERT_EQ(d == 0, ai == bi && aj == bj);
                    // One step never changes the distance by more than one.
                    const Offset next = NeighborOf({ai, aj}, HexDirection::UpLeft);
                    ASSERT_LE(std::abs(HexWalkDistance(next.i, next.j, bi, bj) - d), 1);
                }
}

TEST(HexCoordsTest, SixDistinctNeighboursOneStepAwayOnEveryRowParity) {
    for (int j = -3; j <= 3; ++j)
        for (int i = -3; i <= 3; ++i) {
            // The distance check alone would pass if two directions led to the same cell; the set
            // catches that.
            std::set<std::pair<int, int>> seen;
            // The cast needs the direction values to run from 0 without gaps.
            for (int d = 0; d < kHexDirections; ++d) {
                const Offset n = NeighborOf({i, j}, static_cast<HexDirection>(d));
                EXPECT_EQ(HexWalkDistance(i, j, n.i, n.j), 1) << i << "," << j << " dir " << d;
                seen.insert({n.i, n.j});
            }
            EXPECT_EQ(seen.size(), 6u);
        }
}

TEST(HexCoordsTest, OppositeDirectionsLeadBack) {
    constexpr std::pair<HexDirection, HexDirection> opposite[] = {
        {HexDirection::Left, HexDirection::Right},
        {HexDirection::UpLeft, HexDirection::DownRight},
        {HexDirection::UpRight, HexDirection::DownLeft},
    };
    // Both parities are needed: a diagonal step lands on a row of the other parity, where the way
    // back uses the other column rule.
    for (int j = -2; j <= 2; ++j)
        for (const auto& [there, back] : opposite) {
            const Offset n = NeighborOf({4, j}, there);
            EXPECT_EQ(NeighborOf(n, back), (Offset{4, j})) << j;
            const Offset m = NeighborOf({4, j}, back);
            EXPECT_EQ(NeighborOf(m, there), (Offset{4, j})) << j;
        }
}

}  // namespace
