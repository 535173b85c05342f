/*
 * Builds a grid of hexagon cells and answers lookups, nearest-cell queries, walks and route
 * searches on it. Awake runs CreateStartHex, which makes the cells row by row through CreateHex; a
 * new cell is linked to older ones, stored in AllHexes and entered in HexTree under its slot
 * there. The reach and breadth-first walks follow those links and stamp cells with a walk number,
 * so raising a counter makes old stamps stale. EnableStartHexes needs the field built; Swarm hides
 * the cells without unbuilding it.
 */
#include "hive/hex_map_script.h"

#include <array>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/engine.h"

namespace game {

HexMapScript::HexMapScript(const HexMapSettings& settings, HexTemplate cellTemplate)
    : CellTemplate(std::move(cellTemplate)),
      MaxCols(settings.MaxCols),
      Rows(settings.Rows),
      Cols(settings.MaxCols),
      xOffset(settings.xOffset),
      yOffset(settings.yOffset),
      HexContainer(settings.HexContainer) {
}

void HexMapScript::Awake() {
    HexTree.Clear();
    CreateStartHex();
}

engine::Object& HexMapScript::Container() {
    engine::Object* c = HexContainer.Get();
    return c ? *c : *this;
}

// --- construction ---

void HexMapScript::CreateStartHex() {
    // The hive's bees are destroyed here too once they exist (hive/).
    for (HexTile* hex : AllHexes)
        hex->Destroy();
    // The lists and HexTree refer to the destroyed cells by pointer or slot, so they are emptied
    // together; an empty field counts as in index order again.
    AllHexes.clear();
    inIndexOrder_ = true;
    ActiveHexes.clear();
    HexTree.Clear();
    hexCount = 0;
    if (MaxCols <= 0 || Rows <= 0)
        return;
    const int total = Cols * Rows;
    AllHexes.reserve(static_cast<size_t>(total));
    for (int k = 0; k < total; ++k)
        CreateHex(k % MaxCols, k / MaxCols, false);
}

void HexMapScript::AddHex(bool dirty) {
    if (MaxCols <= 0)
        return;
    // Carries on where the field ends: with MaxCols 5 and 25 cells, the next one is (0, 5), the
    // start of a new row on top.
    CreateHex(hexCount % MaxCols, hexCount / MaxCols, dirty);
}

engine::Vec2 HexMapScript::LocalCentre(int i, int j) const {
    // Even rows sit half a cell to the right: at spacing 1, cell (2, 0) has x 2.5 and cell (2, 1)
    // has x 2.
    const float shift = IsOddRow(j) ? 0.0f : xOffset * 0.5f;
    return {xOffset * static_cast<float>(i) + shift, yOffset * static_cast<float>(j)};
}

HexTile* HexMapScript::CreateHex(int i, int j, bool dirty) {
    (void)dirty;
    engine::Scene& scene = GetScene();
    HexTile* hex = CellTemplate ? CellTemplate(scene) : scene.Create<HiveHex>();
    hex->SetParent(&Container());
    hex->localPosition = engine::Vec3(LocalCentre(i, j), 0.0f);
    hex->SetName(fmt::format("(hex_{0},{1})", i, j));
    if (auto* hive = dynamic_cast<HiveHex*>(hex))
        // Neighbouring hexagons touch: corner radius = spacing / sqrt(3); a hair less leaves a
        // seam.
        hive->DrawRadius = xOffset / std::sqrt(3.0f) * 0.97f;
    // Cells draw with the camera handed to Draw, so their overlay needs no camera of its own.
    hex->ParentMap = this;
    hex->SetInvisible();
    hex->CoordI = i;
    hex->CoordJ = j;
    // Needs CoordI and CoordJ set, and runs before the cell joins AllHexes, so lookups see older
    // cells only.
    SetNeighbors(*hex);
    hex->index_ = static_cast<int>(AllHexes.size());
    // One cell out of place turns the flag off until the field is rebuilt: with MaxCols 5, cell
    // (0, 2) belongs in slot 10, so making it eighth sends FindHex to its scan.
    if (static_cast<int64_t>(j) * MaxCols + i != hex->index_)
        inIndexOrder_ = false;
    AllHexes.push_back(hex);
    ++hexCount;
    // Takes the world position, so parent and local position must already be set.
    HexTree.Add(hex->Position().XY(), hex->index_);
    return hex;
}

HexTile* HexMapScript::FindHex(int i, int j) const {
    // The column check matters because slots run on across rows: with MaxCols 5, (5, 0) would give
    // slot 5, which is cell (0, 1). A row too high simply finds no cell.
    if (i < 0 || i >= MaxCols || j < 0)
        return nullptr;
    // While cells are made in index order k = j * MaxCols + i, the slot is known.
    const size_t k = static_cast<size_t>(j) * static_cast<size_t>(MaxCols) + static_cast<size_t>(i);
    if (inIndexOrder_)
        return k < AllHexes.size() ? AllHexes[k] : nullptr;
    for (HexTile* hex : AllHexes)
        if (hex->CoordI == i && hex->CoordJ == j)
            return hex;
    return nullptr;
}

void HexMapScript::SetNeighbors(HexTile& hex) {
    const Offset at{hex.CoordI, hex.CoordJ};
    auto find = [&](HexDirection d) {
        const Offset o = NeighborOf(at, d);
        return FindHex(o.i, o.j);
    };
    // Cells above do not exist yet; they link back to this one when they are made.
    if (HexTile* left = find(HexDirection::Left)) {
        hex.Left = left;
        left->Right = &hex;
    }
    // In index order the right cell is not made yet; this link is found only when cells are made
    // out of order.
    if (HexTile* right = find(HexDirection::Right)) {
        hex.Right = right;
        right->Left = &hex;
    }
    if (HexTile* downLeft = find(HexDirection::DownLeft)) {
        hex.DownLeft = downLeft;
        downLeft->UpRight = &hex;
    }
    if (HexTile* downRight = find(HexDirection::DownRight)) {
        hex.DownRight = downRight;
        downRight->UpLeft = &hex;
    }
}

// --- a new hive ---

HexTile* HexMapScript::EnableStartHexes(int ringSize) {
    HexTile* centre = FindHex(Cols / 2, Rows / 2);
    if (!centre)
        return nullptr;
    // Shown separately because the ring leaves out its own start. With ringSize 0 this is the sole
    // cell revealed, and nothing is offered for building.
    centre->SetToShowing();
    RevealRing(*centre, ringSize);
    return centre;
}

void HexMapScript::RevealRing(HexTile& first, int maxDepth) {
    const std::vector<DistanceToHex> ring = hex_reachable(first, maxDepth, &defaultWalkable);
    for (const DistanceToHex& d : ring)
        d.hexTile->SetToShowing();
    // Runs after the whole ring is shown. EnableForBuild also reaches revealed cells, and some
    // repeatedly: a full ring of depth 1 makes 36 calls on 19 cells.
    for (const DistanceToHex& d : ring)
        for (HexTile* n : d.hexTile->GetNeighbors())
            if (n)
                n->EnableForBuild();
}

void HexMapScript::Swarm() {
    for (Scaffold* s : GetScene().All<Scaffold>())
        s->Destroy();
    // AllHexes and HexTree keep their contents, so EnableStartHexes can reveal the same field
    // anew.
    ActiveHexes.clear();
    for (HexTile* hex : AllHexes)
        hex->SetInvisible();
}

// --- nearest cells ---

HexTile* HexMapScript::NearestHex(engine::Vec2 world) const {
    HexTile* out[1];
    return NearestHexes(world, out) == 1 ? out[0] : nullptr;
}

int HexMapScript::NearestHexes(engine::Vec2 world, std::span<HexTile*> out) const {
    std::array<int, NearestHexIndex::kMaxQuery> found;
    const size_t wanted = std::min(out.size(), found.size());
    const int n = HexTree.Nearest(world, std::span<int>(found.data(), wanted));
    // The index yields slots in AllHexes, so that list must keep its order while HexTree is in
    // use.
    for (int k = 0; k < n; ++k)
        out[static_cast<size_t>(k)] = AllHexes[static_cast<size_t>(found[static_cast<size_t>(k)])];
    return n;
}

// --- distances ---

Point HexMapScript::evenr_to_cube(const HexTile& a) {
    return game::evenr_to_cube(a.CoordI, a.CoordJ);
}

int HexMapScript::offset_distance(const HexTile& a, const HexTile& b) {
    // Raw column and row differences mislead because rows are staggered: (0, 0) and (1, 1) touch,
    // while (1, 0) and (0, 1) are 2 steps apart.
    return cube_distance(evenr_to_cube(a), evenr_to_cube(b));
}

int HexMapScript::HexWalkDistance(const HexTile& a, const HexTile& b) {
    // Pure grid distance: blocked or hidden cells do not lengthen it.
    return offset_distance(a, b);
}

// --- walks ---

std::vector<DistanceToHex> HexMapScript::hex_reachable(HexTile& start, int movement, HexTest p) {
    std::vector<DistanceToHex> result;
    if (movement <= 0)
        return result;
    const uint32_t walk = ++reachWalk_;
    // Stamping the start keeps it out of the result when its neighbours look back at it.
    start.reachMark_ = walk;
    // The fringe of step k - 1 is a slice of the result; the first fringe is the start alone.
    size_t fringeBegin = 0, fringeEnd = 0;
    for (int k = 1; k <= movement; ++k) {
        const size_t nextBegin = result.size();
        const bool fromStart = k == 1;
        const size_t count = fromStart ? 1 : fringeEnd - fringeBegin;
        for (size_t c = 0; c < count; ++c) {
            // Refers to the cell itself, not to its entry in the result, so it stays valid when
            // push_back moves the entries.
            HexTile& cell = fromStart ? start : *result[fringeBegin + c].hexTile;
            for (HexTile* n : cell.GetNeighbors()) {
                // A cell failing the test is not stamped, so the test may run on it again from
                // another neighbour.
                if (!n || n->reachMark_ == walk || !p(*n))
                    continue;
                n->reachMark_ = walk;
                result.push_back({k, n});
            }
        }
        // On open ground step 1 fills slots 0 to 5, and step 2 reads those to fill 6 to 17.
        fringeBegin = nextBegin;
        fringeEnd = result.size();
        if (fringeBegin == fringeEnd)
            break;
    }
    return result;
}

void HexMapScript::PrepareSearch(HexTile& startHex) {
    SearchQueue.clear();
    searchHead_ = 0;
    SearchQueue.push_back(&startHex);
    // The start is deliberately not marked as seen: a neighbour may queue it once more.
    SearchDiscovered.clear();
    // Separate from reachWalk_, so hex_reachable may run inside a search's test.
    ++searchWalk_;
}

void HexMapScript::QueueUnseenNeighbors(HexTile& t) {
    const auto links = t.GetNeighbors();
    // All six links are shuffled (six draws), missing ones dropped afterwards.
    engine::LazyShuffle<HexTile*, std::array<HexTile*, 6>> shuffled(links, GetEngine().Rng());
    for (HexTile* n : shuffled) {
        if (!n || n->searchMark_ == searchWalk_)
            continue;
        // Stamped when queued rather than when examined, so two neighbours cannot both queue the
        // same cell.
        n->searchMark_ = searchWalk_;
        SearchDiscovered.push_back(n);
        SearchQueue.push_back(n);
    }
}

HexTile* HexMapScript::BreadthFirstSearch(HexTest p, HexTile& startHex, int searchDepthMax,
                                          int level) {
    PrepareSearch(startHex);
    return BreadthFirstSearchMain(p, searchDepthMax, level);
}

HexTile* HexMapScript::BreadthFirstSearchMain(HexTest p, int searchDepthMax, int level) {
    while (searchHead_ < SearchQueue.size()) {
        // The head index moves on instead of entries being removed, and it survives the queue
        // growing below.
        HexTile* t = SearchQueue[searchHead_++];
        if (p(*t))
            return t;
        QueueUnseenNeighbors(*t);
        // The budget counts examined cells, not rings: with level 0 and searchDepthMax 2, the
        // search gives up after the third failing cell.
        if (++level > searchDepthMax)
            break;
    }
    return nullptr;
}

std::vector<HexTile*> HexMapScript::BreadthFirstSearchAll(HexTest p, HexTile& startHex,
                                                          int searchDepthMax, int level) {
    PrepareSearch(startHex);
    return BreadthFirstSearchAllMain(p, searchDepthMax, level);
}

std::vector<HexTile*> HexMapScript::BreadthFirstSearchAllMain(HexTest p, int searchDepthMax,
                                                              int level) {
    std::vector<HexTile*> result;
    while (searchHead_ < SearchQueue.size()) {
        HexTile* t = SearchQueue[searchHead_++];
        // A failing cell is dropped for free, and the walk does not pass through it.
        if (!p(*t))
            continue;
        result.push_back(t);
        // Only the start can arrive unstamped. Stamping it before its neighbours are expanded
        // keeps it from being listed twice.
        if (t->searchMark_ != searchWalk_) {
            t->searchMark_ = searchWalk_;
            SearchDiscovered.push_back(t);
        }
        QueueUnseenNeighbors(*t);
        // Failing cells never get here, so only listed cells use up the budget.
        if (++level > searchDepthMax)
            break;
    }
    return result;
}

// --- routes ---

std::optional<std::vector<AStarLocation>> HexMapScript::AStarPath(HexTile& livingHex1,
                                                                  HexTile& livingHex2,
                                                                  HexTest walkable) {
    // The search sees cells only through these three callbacks: coordinates, links and the
    // walkable test. Links are passed on with their nulls.
    return AStarSearch::Search(
        &livingHex1, &livingHex2,
        [](const HexTile* h) {
            return std::pair{h->CoordI, h->CoordJ};
        },
        [](const HexTile* h) { return h->GetNeighbors(); },
        [&walkable](const HexTile& h) { return walkable(h); });
}

}  // namespace game
