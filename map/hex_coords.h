// Hex coordinates of the comb. Cells are stored and named by even-r offset coordinates (column i,
// row j; even rows sit half a cell to the right); all arithmetic happens in cube coordinates,
// where a step to any neighbour changes two of the three axes by one.
#pragma once

#include <array>
#include <cstdlib>

namespace game {

// Cube coordinates; x + y + z == 0. The constructor takes x, z, y in that order, as the rest of
// the game's code writes it.
struct Point {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Point() = default;
    constexpr Point(int x_, int z_, int y_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Point&) const = default;
};

// Even-r offset coordinates of a cell.
struct Offset {
    int i = 0;
    int j = 0;
    constexpr bool operator==(const Offset&) const = default;
};

// (j & 1) rather than j % 2: stays right for negative rows.
[[nodiscard]] constexpr bool IsOddRow(int j) {
    return (j & 1) != 0;
}

[[nodiscard]] constexpr Point evenr_to_cube(int i, int j) {
    // j + (j & 1) is always even, so the division is exact for negative rows too.
    const int x = i - (j + (j & 1)) / 2;
    const int z = j;
    return Point(x, z, -x - z);
}

[[nodiscard]] constexpr Offset cube_to_evenr(Point p) {
    return {p.x + (p.z + (p.z & 1)) / 2, p.z};
}

[[nodiscard]] constexpr int cube_distance(Point a, Point b) {
    const int dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const int dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    const int dz = a.z > b.z ? a.z - b.z : b.z - a.z;
    return dx > dy ? (dx > dz ? dx : dz) : (dy > dz ? dy : dz);
}

[[nodiscard]] constexpr int HexWalkDistance(int x, int y, int targetX, int targetY) {
    return cube_distance(evenr_to_cube(x, y), evenr_to_cube(targetX, targetY));
}

// The six neighbour links, in the order every walk over neighbours uses.
enum class HexDirection : int { Left = 0, Right, UpLeft, UpRight, DownLeft, DownRight };
inline constexpr int kHexDirections = 6;

// Offset steps per direction, for even rows [0] and odd rows [1]; "up" is row j + 1.
inline constexpr std::array<std::array<Offset, kHexDirections>, 2> kNeighborSteps{{
    {{{-1, 0}, {1, 0}, {0, 1}, {1, 1}, {0, -1}, {1, -1}}},    // even row
    {{{-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {-1, -1}, {0, -1}}},  // odd row
}};

[[nodiscard]] constexpr Offset NeighborOf(Offset cell, HexDirection d) {
    const Offset step = kNeighborSteps[IsOddRow(cell.j) ? 1 : 0][static_cast<int>(d)];
    return {cell.i + step.i, cell.j + step.j};
}

}  // namespace game
