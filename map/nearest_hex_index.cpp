#include "map/nearest_hex_index.h"

#include <algorithm>

namespace game {

namespace {
float Axis(engine::Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void NearestHexIndex::Clear() {
    nodes_.clear();
    dirty_ = false;
}

void NearestHexIndex::Add(engine::Vec2 key, int value) {
    nodes_.push_back({key, value});
    dirty_ = true;
}

// An implicit tree: the median of [lo, hi) sits at the middle, smaller keys of the axis to its
// left, larger to its right; children split on the other axis.
void NearestHexIndex::Build(size_t lo, size_t hi, int axis) const {
    if (hi - lo <= 1)
        return;
    const size_t mid = lo + (hi - lo) / 2;
    std::nth_element(nodes_.begin() + static_cast<std::ptrdiff_t>(lo),
                     nodes_.begin() + static_cast<std::ptrdiff_t>(mid),
                     nodes_.begin() + static_cast<std::ptrdiff_t>(hi),
                     [axis](const Node& a, const Node& b) {
                         const float ka = Axis(a.key, axis), kb = Axis(b.key, axis);
                         return ka < kb || (ka == kb && a.value < b.value);
                     });
    Build(lo, mid, 1 - axis);
    Build(mid + 1, hi, 1 - axis);
}

void NearestHexIndex::Offer(Query& q, double distance, int value) {
    auto before = [](const Best& a, double d, int v) {
        return a.distance < d || (a.distance == d && a.value < v);
    };
    if (q.found == q.wanted && before(q.best[q.found - 1], distance, value))
        return;
    int k = q.found < q.wanted ? q.found++ : q.found - 1;
    while (k > 0 && !before(q.best[k - 1], distance, value)) {
        q.best[k] = q.best[k - 1];
        --k;
    }
    q.best[k] = {distance, value};
}

void NearestHexIndex::Search(size_t lo, size_t hi, int axis, Query& q) const {
    if (lo >= hi)
        return;
    const size_t mid = lo + (hi - lo) / 2;
    const Node& node = nodes_[mid];
    Offer(q, DistanceSquared(q.point, node.key), node.value);
    const double delta =
        static_cast<double>(Axis(q.point, axis)) - static_cast<double>(Axis(node.key, axis));
    const bool leftFirst = delta < 0.0;
    if (leftFirst)
        Search(lo, mid, 1 - axis, q);
    else
        Search(mid + 1, hi, 1 - axis, q);
    // Every key beyond the split is at least |delta| away on this axis. Equal distances are
    // still searched: a tie may belong to a lower value over there.
    if (q.found < q.wanted || delta * delta <= q.best[q.found - 1].distance) {
        if (leftFirst)
            Search(mid + 1, hi, 1 - axis, q);
        else
            Search(lo, mid, 1 - axis, q);
    }
}

int NearestHexIndex::Nearest(engine::Vec2 point, std::span<int> out) const {
    if (dirty_) {
        Build(0, nodes_.size(), 0);
        dirty_ = false;
    }
    Query q;
    q.point = point;
    q.wanted =
        static_cast<int>(std::min({out.size(), static_cast<size_t>(kMaxQuery), nodes_.size()}));
    if (q.wanted == 0)
        return 0;
    Search(0, nodes_.size(), 0, q);
    for (int k = 0; k < q.found; ++k)
        out[static_cast<size_t>(k)] = q.best[k].value;
    return q.found;
}

}  // namespace game
