// Route finding between two cells. Only the entry the grid hands out exists yet: the search
// itself comes with path finding, and until then no route is ever found.
#pragma once

#include <optional>
#include <vector>

namespace game {

class HexTile;

// One settled node of a search. The parent link arrives with the search.
struct AStarLocation {
    HexTile* thisHex = nullptr;
    int F = 0;
    int G = 0;
    int H = 0;
};

}  // namespace game
