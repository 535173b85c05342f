// Route finding between two cells of a hex map, over the cells a test accepts. The result is not
// the route itself but every node the search settled, in the order it settled them: the last one
// is the target, and its Parent links lead back to the start.
//
// The search's rules are the game's, and callers rely on them: G counts expansions rather than
// steps (so a route is found quickly but is not always the shortest), new nodes go in front of
// the open list and the first node of the lowest F is taken (ties go to the newest), a target
// that fails the test is never reached, and start = target is a one-node result.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "map/hex_coords.h"

namespace game {

class HexTile;

// One node of a search. Parent is the index, in the result, of the node this one was reached
// from (-1 for the start); X and Y are the cell's coordinates.
template <class Cell>
struct AStarNode {
    Cell* thisHex = nullptr;
    int F = 0;
    int G = 0;
    int H = 0;
    int Parent = -1;
    int X = 0;
    int Y = 0;
};

using AStarLocation = AStarNode<HexTile>;

class AStarSearch {
public:
    // A search that settles more nodes than this gives up (no route): a bound on one frame's work
    // on any map the game makes.
    static constexpr int kDefaultBudget = 20000;

    [[nodiscard]] static constexpr int ComputeHScore(int x, int y, int targetX, int targetY) {
        return HexWalkDistance(x, y, targetX, targetY);
    }

    // The settled nodes, or none when the target cannot be reached within `budget` settlings.
    // `coords(cell)` gives a cell's {x, y}; `neighbours(cell)` its six neighbours in the map's
    // neighbour order, null where the field ends (those are never offered to `walkable`).
    template <class Cell, class Coords, class Neighbours, class Walkable>
    [[nodiscard]] static std::optional<std::vector<AStarNode<Cell>>> Search(
        Cell* start, Cell* target, Coords&& coords, Neighbours&& neighbours, Walkable&& walkable,
        int budget = kDefaultBudget, bool* gaveUp = nullptr);

    // The route the result leads along, from the start to the target.
    template <class Cell>
    [[nodiscard]] static std::vector<Cell*> Route(const std::vector<AStarNode<Cell>>& settled);

private:
    static int64_t Key(int x, int y) {
        return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y);
    }
};

template <class Cell, class Coords, class Neighbours, class Walkable>
std::optional<std::vector<AStarNode<Cell>>> AStarSearch::Search(Cell* start, Cell* target,
                                                                Coords&& coords,
                                                                Neighbours&& neighbours,
                                                                Walkable&& walkable, int budget,
                                                                bool* gaveUp) {
    using Node = AStarNode<Cell>;
    if (gaveUp)
        *gaveUp = false;
    if (!start || !target)
        return std::nullopt;
    const auto [tx, ty] = coords(target);
    // The open list of the rules, without its linear scans: every node found gets a slot and a
    // number in the order found; the list's front is the newest number, so "the first node of
    // the lowest F" is the lowest F with the highest number. A heap of (F, number) answers
    // that; a node whose F is lowered gets a new heap entry, and stale entries are skipped.
    struct Slot {
        Node node;
        bool closed = false;
    };
    struct Entry {
        int F;
        int number;
        int slot;
        bool operator<(const Entry& o) const {  // std::priority_queue keeps the greatest on top
            return F != o.F ? F > o.F : number < o.number;
        }
    };
    std::vector<Slot> slots;
    std::unordered_map<int64_t, int> slotOf;
    std::priority_queue<Entry> heap;
    std::vector<Node> closed;
    slots.reserve(256);
    slotOf.reserve(256);
    closed.reserve(256);
    {
        Node first;
        first.thisHex = start;
        const auto [sx, sy] = coords(start);
        first.X = sx;
        first.Y = sy;
        slots.push_back({first, false});
        slotOf.emplace(Key(sx, sy), 0);
        heap.push({0, 0, 0});
    }
    int g = 0;
    while (!heap.empty()) {
        const Entry top = heap.top();
        heap.pop();
        Slot& chosen = slots[static_cast<size_t>(top.slot)];
        if (chosen.closed || chosen.node.F != top.F)
            continue;  // settled already, or its F was lowered since
        chosen.closed = true;
        closed.push_back(chosen.node);
        const Node current = chosen.node;
        if (current.X == tx && current.Y == ty)
            return closed;
        if (static_cast<int>(closed.size()) >= budget) {
            if (gaveUp)
                *gaveUp = true;
            return std::nullopt;
        }
        ++g;
        const int parent = static_cast<int>(closed.size()) - 1;
        for (Cell* next : neighbours(current.thisHex)) {
            if (!next || !walkable(*next))
                continue;
            const auto [nx, ny] = coords(next);
            const auto found = slotOf.find(Key(nx, ny));
            if (found == slotOf.end()) {
                Node n;
                n.thisHex = next;
                n.X = nx;
                n.Y = ny;
                n.G = g;
                n.H = ComputeHScore(nx, ny, tx, ty);
                n.F = n.G + n.H;
                n.Parent = parent;
                const int slot = static_cast<int>(slots.size());
                slots.push_back({n, false});
                slotOf.emplace(Key(nx, ny), slot);
                heap.push({n.F, slot, slot});
                continue;
            }
            Slot& known = slots[static_cast<size_t>(found->second)];
            if (known.closed)
                continue;
            if (g + known.node.H < known.node.F) {
                known.node.G = g;
                known.node.F = known.node.G + known.node.H;
                known.node.Parent = parent;
                heap.push({known.node.F, found->second, found->second});
            }
        }
    }
    return std::nullopt;
}

template <class Cell>
std::vector<Cell*> AStarSearch::Route(const std::vector<AStarNode<Cell>>& settled) {
    std::vector<Cell*> route;
    if (settled.empty())
        return route;
    for (int k = static_cast<int>(settled.size()) - 1; k >= 0;
         k = settled[static_cast<size_t>(k)].Parent)
        route.push_back(settled[static_cast<size_t>(k)].thisHex);
    return {route.rbegin(), route.rend()};
}

}  // namespace game
