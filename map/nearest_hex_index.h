// The nearest-cell index of a map: a 2-D k-d tree over the cell centres in world space, built once
// after the cells are added and queried for the few centres nearest to a point (the cell under a
// bee, the cells around it). Owned by HexMapScript; values are indexes into its AllHexes.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math.h"

namespace game {

class NearestHexIndex {
public:
    // The most results one query returns.
    static constexpr int kMaxQuery = 8;

    void Clear();
    // Adds a centre; the tree is rebuilt at the next query.
    void Add(engine::Vec2 key, int value);
    [[nodiscard]] size_t Size() const { return nodes_.size(); }

    // Writes the values of the min(out.size(), kMaxQuery, Size()) keys nearest to `point`,
    // nearest first, and returns how many it wrote. Equal distances go to the lower value first
    // (for cells: creation order), so a point between two cells always picks the same one.
    int Nearest(engine::Vec2 point, std::span<int> out) const;

    // The metric of the index (squared, in double so that ties between float centres are exact).
    [[nodiscard]] static double DistanceSquared(engine::Vec2 a, engine::Vec2 b) {
        const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
        const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
        return dx * dx + dy * dy;
    }

private:
    struct Node {
        engine::Vec2 key;
        int value = 0;
    };
    struct Best {
        double distance = 0.0;
        int value = 0;
    };
    struct Query {
        engine::Vec2 point;
        int wanted = 0;
        int found = 0;
        Best best[kMaxQuery];
    };
    void Build(size_t lo, size_t hi, int axis) const;
    void Search(size_t lo, size_t hi, int axis, Query& q) const;
    static void Offer(Query& q, double distance, int value);

    // Mutable: the tree is laid out lazily, in place, at the first query after an Add.
    mutable std::vector<Node> nodes_;
    mutable bool dirty_ = false;
};

}  // namespace game
