// HexMapScript is the comb of one hive (or the garden): a fixed rectangular field of cells made
// once when the scene opens, of which a growing part is revealed. It owns every cell (they are
// children of HexContainer), the list of revealed cells, the nearest-cell index, and the grid
// walks the rest of the game uses. One per map scene; cells keep a handle back to it.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/object.h"
#include "hive/hex_tile.h"
#include "map/a_star_search.h"
#include "map/hex_coords.h"
#include "map/nearest_hex_index.h"

namespace game {

// The largest comb the upgrades allow: 50 cells, plus 50 per level of MaximumHiveHexSize. The
// highest level of the price table is taken as 10 until the table is read.
inline constexpr int kHighestMaximumHiveHexSizeLevel = 10;
inline constexpr int kLargestCombCells = 50 + 50 * kHighestMaximumHiveHexSizeLevel;

// The radius of the smallest hexagon of cells that holds `cells` cells (a radius r holds
// 3r(r + 1) + 1).
[[nodiscard]] constexpr int CombRadiusFor(int cells) {
    int r = 0;
    while (3 * r * (r + 1) + 1 < cells)
        ++r;
    return r;
}

// Field tuning: the largest comb, grown round the centre, leaves this many free cells to every
// border, so a lopsided comb and its scaffold ring still fit.
inline constexpr int kFieldMargin = 8;
inline constexpr int kFieldSize = 2 * (CombRadiusFor(kLargestCombCells) + kFieldMargin) + 1;
// Neighbouring centres one unit apart in a row; rows sqrt(3)/2 apart make regular hexagons.
inline constexpr float kHexXOffset = 1.0f;
inline constexpr float kHexYOffset = 0.8660254f;

// The settings a map is made with (the scene's values).
struct HexMapSettings {
    int MaxCols = kFieldSize;
    int Rows = kFieldSize;
    float xOffset = kHexXOffset;
    float yOffset = kHexYOffset;
    // Parent of the cells; the map itself when unset.
    engine::Handle<engine::Object> HexContainer;
};

// One result of hex_reachable.
struct DistanceToHex {
    int distance = 0;
    HexTile* hexTile = nullptr;
};

// A test on a cell, borrowed for the length of one call: a function pointer or a reference to
// any callable (never copied, so a capturing lambda costs no allocation).
class HexTest {
public:
    HexTest(bool (*fn)(const HexTile&)) : fn_(fn) {}  // NOLINT: stands in for a function
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, HexTest> &&
             !std::is_function_v<std::remove_reference_t<F>> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> &&
             std::is_invocable_r_v<bool, F&, const HexTile&>)
        HexTest(F&& f)  // NOLINT: stands in for a function
        : object_(static_cast<const void*>(std::addressof(f))),
          call_(&Call<std::remove_reference_t<F>>) {}

    bool operator()(const HexTile& hex) const { return fn_ ? fn_(hex) : call_(object_, hex); }

private:
    template <class F>
    static bool Call(const void* object, const HexTile& hex) {
        return static_cast<bool>((*static_cast<F*>(const_cast<void*>(object)))(hex));
    }
    bool (*fn_)(const HexTile&) = nullptr;
    const void* object_ = nullptr;
    bool (*call_)(const void*, const HexTile&) = nullptr;
};

// The cell template of a map: makes an unplaced cell in `scene`.
using HexTemplate = std::function<HexTile*(engine::Scene& scene)>;

class HexMapScript : public engine::Object {
public:
    HexMapScript() = default;
    explicit HexMapScript(const HexMapSettings& settings, HexTemplate cellTemplate = {});

    // --- the scene's values ---
    HexTemplate CellTemplate;  // a HiveHex when unset
    // The building site of every cell that has no template of its own; a plain Scaffold when
    // unset.
    ScaffoldTemplate MakeScaffold;
    int MaxCols = kFieldSize;
    int Rows = kFieldSize;
    int Cols = kFieldSize;  // taken as MaxCols everywhere
    float xOffset = kHexXOffset;
    float yOffset = kHexYOffset;

    // --- state ---
    int hexCount = 0;
    NearestHexIndex HexTree;
    // Parent of every cell; positions are local to it. The map itself when unset.
    engine::Handle<engine::Object> HexContainer;
    std::vector<HexTile*> AllHexes;
    // Revealed cells, each once, in order of reveal.
    std::vector<HexTile*> ActiveHexes;
    // Moves on whenever the comb's outline may have changed (a cell revealed or hidden, a
    // building site offered): what follows the outline looks again only then.
    [[nodiscard]] uint32_t ShapeVersion() const { return shapeVersion_; }
    // Working state of the breadth-first searches; replaced by each search.
    std::vector<HexTile*> SearchQueue;
    std::vector<HexTile*> SearchDiscovered;

    // Builds the whole field, hidden.
    void Awake() override;

    // --- construction ---
    // Destroys the old field and creates Cols x Rows cells, bottom row first, left to right.
    void CreateStartHex();
    // Creates the cell with index hexCount. `dirty` is unused.
    void AddHex(bool dirty);
    // Creates cell (i, j), hidden, linked to the cells that already exist. `dirty` is unused.
    HexTile* CreateHex(int i, int j, bool dirty);
    // Links a new cell with its existing left, right and lower neighbours (both ways).
    void SetNeighbors(HexTile& hex);
    // The cell at (i, j), or null outside the field. O(1) on a field built in order.
    [[nodiscard]] HexTile* FindHex(int i, int j) const;

    // --- a new hive ---
    // Reveals the centre cell (Cols / 2, Rows / 2) and the ring of `ringSize` around it, offers
    // the cells beyond for building, and returns the centre cell.
    HexTile* EnableStartHexes(int ringSize);
    // Reveals every cell within `maxDepth` steps of `first` (not `first` itself), then offers
    // their existing neighbours for building, in the same order.
    void RevealRing(HexTile& first, int maxDepth);

    // Destroys every scaffold of the scene and hides every cell; cells and links stay.
    void Swarm();

    // --- nearest cells ---
    // The cell whose centre is nearest to the world point; null on an empty field.
    [[nodiscard]] HexTile* NearestHex(engine::Vec2 world) const;
    // The out.size() (at most NearestHexIndex::kMaxQuery) cells nearest to the world point,
    // nearest first; equal distances in creation order. Returns how many were written.
    int NearestHexes(engine::Vec2 world, std::span<HexTile*> out) const;
    // Centre of cell (i, j), local to HexContainer.
    [[nodiscard]] engine::Vec2 LocalCentre(int i, int j) const;
    // The draw order of what stands on `hex`: further down and further left draws in front.
    [[nodiscard]] int SortingOrderOf(const HexTile& hex) const {
        return Rows * MaxCols - hex.CoordI - Cols * hex.CoordJ;
    }

    // --- distances ---
    [[nodiscard]] static Point evenr_to_cube(const HexTile& a);
    [[nodiscard]] static int cube_distance(Point p1, Point p2) {
        return game::cube_distance(p1, p2);
    }
    [[nodiscard]] static int offset_distance(const HexTile& a, const HexTile& b);
    [[nodiscard]] static int HexWalkDistance(const HexTile& a, const HexTile& b);
    [[nodiscard]] static int HexWalkDistance(int x, int y, int targetX, int targetY) {
        return game::HexWalkDistance(x, y, targetX, targetY);
    }

    // --- walks ---
    // Each walk marks the cells it has seen on the cells themselves, so a test must not start
    // another walk of the same kind on this map.
    // Every cell reachable from `start` in 1..movement steps over cells passing `p`, each once
    // with its fewest steps, ordered by distance then discovery. `start` is never listed.
    [[nodiscard]] std::vector<DistanceToHex> hex_reachable(HexTile& start, int movement, HexTest p);
    // The first cell in breadth-first order from `startHex` that passes `p`; null if none is
    // found within the budget of searchDepthMax - level + 1 examined cells.
    [[nodiscard]] HexTile* BreadthFirstSearch(HexTest p, HexTile& startHex, int searchDepthMax,
                                              int level);
    // The connected group around `startHex` passing `p`, at most searchDepthMax - level + 1
    // cells; empty when `startHex` fails.
    [[nodiscard]] std::vector<HexTile*> BreadthFirstSearchAll(HexTest p, HexTile& startHex,
                                                              int searchDepthMax, int level);
    // The loops of the two searches, on the queue the entry points prepared.
    [[nodiscard]] HexTile* BreadthFirstSearchMain(HexTest p, int searchDepthMax, int level);
    [[nodiscard]] std::vector<HexTile*> BreadthFirstSearchAllMain(HexTest p, int searchDepthMax,
                                                                  int level);

    // --- routes ---
    // Every cell the route search settled, or none when the target cannot be reached.
    [[nodiscard]] std::optional<std::vector<AStarLocation>> AStarPath(HexTile& livingHex1,
                                                                      HexTile& livingHex2,
                                                                      HexTest walkable);
    // Any cell may be crossed.
    [[nodiscard]] static bool defaultWalkable(const HexTile&) { return true; }

private:
    friend class HexTile;
    [[nodiscard]] engine::Object& Container();
    void PrepareSearch(HexTile& startHex);
    // Takes t's existing neighbours in a random order and queues those not yet seen.
    void QueueUnseenNeighbors(HexTile& t);

    size_t searchHead_ = 0;
    bool inIndexOrder_ = true;  // AllHexes[j * MaxCols + i] is cell (i, j)
    uint32_t shapeVersion_ = 0;
    uint32_t searchWalk_ = 0;
    uint32_t reachWalk_ = 0;
};

}  // namespace game
