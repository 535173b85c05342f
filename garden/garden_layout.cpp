/*
 * Turns a text plan of the garden into objects in a scene, centred on the comb. BuildGarden has
 * GardenPlanProblems check the plan and throws before anything is created if there is a complaint.
 * Marks gives both the same grid, counted from the bottom, so a row and column mean the same in
 * the check, the map and the error messages. After the check come the cell map, the script with
 * its item templates and the ground; then the grid is walked several times to open cells and place
 * things. The lawn's bounds and the bushes come last, measured from the finished map.
 */
#include "garden/garden_layout.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/engine.h"
#include "garden/flower_script.h"
#include "garden/garden_ground.h"
#include "garden/garden_pictures.h"
#include "garden/garden_things.h"
#include "garden/outside_map_script.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_pictures.h"
#include "map/hex_coords.h"

namespace game {

namespace {

// With 31 columns and 41 rows the middle cell is (15, 20). Both counts are odd, so there is an
// exact middle; with an even count the integer division would pick the cell just past it.
constexpr int kMiddleI = kGardenCols / 2;
constexpr int kMiddleJ = kGardenRows / 2;
// The distance between neighbouring cells of a row. The cell radius, lawn and hedge are derived
// from it, but kHiveBoxRadius and kBushSpacing are plain world units and do not follow a change of
// kGardenScale.
constexpr float kSpacing = kHexXOffset * kGardenScale;
// The hive box's corner radius: the box's flat top runs along the tips of the path ring's
// cells, and its wooden rim covers them.
constexpr float kHiveBoxRadius = 18.8f;
// A resting flower is greyed out for this many seconds of game time.
constexpr int kFlowerRest = 60;
constexpr float kFlowerPollen = 3.0f;
// How much larger than the other things a tree is drawn.
constexpr float kTreeSpread = 1.7f;
// Bushes along the hedge, world units apart.
constexpr float kBushSpacing = 3.2f;

bool OnEdge(int i, int j) {
    return i == 0 || j == 0 || i == kGardenCols - 1 || j == kGardenRows - 1;
}

// The distance is counted in steps from cell to cell, so the box is a hexagon of cells: in the
// middle row it covers columns 6 to 24, that is 15 - 9 to 15 + 9.
bool InHiveBox(int i, int j) {
    return HexWalkDistance(i, j, kMiddleI, kMiddleJ) <= kHiveBoxSteps;
}

// The plan's marks, row by row from the bottom (row j of the map is plan[j]).
std::vector<std::string> Marks(const std::vector<std::string_view>& plan) {
    std::vector<std::string> rows;
    // The text lists the top row first while the map counts rows from the bottom, so the walk goes
    // backwards: with 41 lines the last one, plan[40], becomes rows[0].
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
        std::string marks;
        // Blanks are dropped wherever they stand, so the half-cell indent of the even rows is
        // there for the reader's eye and does not shift a column.
        for (const char c : *it)
            if (c != ' ')
                marks.push_back(c);
        rows.push_back(std::move(marks));
    }
    return rows;
}

}  // namespace

// The views point at string literals, so they stay valid after the vector is gone. A change here
// has to keep to the rules of GardenPlanProblems, or BuildGarden throws.
std::vector<std::string_view> GardenPlan() {
    return {
        " . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . = . . . . . . . . . . . . . T . ",
        " . T . . . . . . . . . . T . . = . . T . . . . . . . . . . . .",
        ". . . . . . . . . T . . . . . = . . . . . . . . . . . . . . . ",
        " . . . . . T . L L . . . . . . = . . . . . 4 . . . . . . . . .",
        ". . . . . . L L l . T . . . . = . . . . 2 . . 2 . . . . . . . ",
        " . . . . . . . L L L . . G . . = . . . 1 . 3 1 . . . . . . . .",
        ". . . . . . T . . . . . . . . = . . . . 3 . 4 . . . . . . . . ",
        " . . . . . . . . . . . . . . . = . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . = . . . . . . . . . . . . . . . ",
        " . . . . . . . . . . = = = = = = = = = = = . . . . . . . . . .",
        ". . . . . . . . . . = # # # # # # # # # # = . . . . . . . . . ",
        " . . . . . . . . . = # # # # # # # # # # # = . . . . . . . . .",
        ". . . . . . . . . = # # # # # # # # # # # # = . . . . T . . . ",
        " . . T . . . . . = # # # # # # # # # # # # # = . . . . . . . .",
        ". . . . . . . . = # # # # # # # # # # # # # # = . . . . L L . ",
        " . . . . . . . = # # # # # # # # # # # # # # # = . . . . L . .",
        ". . . . . . . = # # # # # # # # # # # # # # # # = . . . . . . ",
        " . . . . . . = # # # # # # # # # # # # # # # # # = . . . . . .",
        ". . . . . . = # # # # # # # # # # # # # # # # # # = . . . . . ",
        " . = = = = = # # # # # # # # # # # # # # # # # # # = = = = = .",
        ". . . . . . = # # # # # # # # # # # # # # # # # # = . . . . . ",
        " . . . . . . = # # # # # # # # # # # # # # # # # = . . . . . .",
        ". . . . . . . = # # # # # # # # # # # # # # # # = . . . . . . ",
        " . . . . . . . = # # # # # # # # # # # # # # # = . . . . . . .",
        ". . . . . . . . = # # # # # # # # # # # # # # = . . . . . . . ",
        " . T . . . . . . = # # # # # # # # # # # # # = . . . . . . . .",
        ". . . . . . . . . = # # # # # # # # # # # # = . . . . . T . . ",
        " . . . . . . . . . = # # # # # # # # # # # = . . . . . . . . .",
        ". . . . . . . . . . = # # # # # # # # # # = . . . . . . . . . ",
        " . . . . . . . . . . = = = = = = = = = = = . . . . . . . . . .",
        ". . . . . . . . . . . . . . . = . . . . . . . . . . . . . . . ",
        " . . . . T . . . . . . . . K . = . . . . . . . T . . . . . . .",
        ". . . . . . . . . . . . . . . = . . . . . . L . . . . . . . . ",
        " . . . . . . . 2 . 2 . . . . . = . . . . . L l L . . . . . . .",
        ". . . . . . 1 . 3 . . . . . . = . . . . . L L . T . . . . . . ",
        " . . . . . . . 4 . . . . . . . = . . . . T . . . . . . . . . .",
        ". . . . . . . . . . . . . . . = . . . . . . . . . . . . . . . ",
        " . . . . . . . . . . . . . . . = . . . . . . . . . . . . . T .",
        ". T . . . . . . . . . . . . . = . . . . . . . . . . . . . . . ",
        " . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .",
    };
}

std::vector<std::string> GardenPlanProblems(const std::vector<std::string_view>& plan) {
    std::vector<std::string> problems;
    // A wrong number of rows ends the check at once, because the loop below indexes rows up to
    // kGardenRows.
    if (static_cast<int>(plan.size()) != kGardenRows)
        return {fmt::format("the plan has {} rows, not {}", plan.size(), kGardenRows)};
    const std::vector<std::string> rows = Marks(plan);
    int keepers = 0, gardeners = 0;
    for (int j = 0; j < kGardenRows; ++j) {
        const std::string& row = rows[static_cast<size_t>(j)];
        // A row of the wrong length is reported and then skipped, since its columns could not be
        // matched to cells. A K or G in it goes uncounted, so the same mistake can also bring up
        // the complaint about the beekeeper and gardener.
        if (static_cast<int>(row.size()) != kGardenCols) {
            problems.push_back(
                fmt::format("row {} has {} cells, not {}", j, row.size(), kGardenCols));
            continue;
        }
        for (int i = 0; i < kGardenCols; ++i) {
            const char c = row[static_cast<size_t>(i)];
            if (std::string_view(".=#LlT1234KG").find(c) == std::string_view::npos)
                problems.push_back(fmt::format("cell ({}, {}): unknown mark '{}'", i, j, c));
            // This works both ways: a # outside the box and any other mark inside it are both
            // reported. One cell can earn several lines; a # at (0, 0) is outside the box and also
            // in the hedge.
            if ((c == '#') != InHiveBox(i, j))
                problems.push_back(
                    fmt::format("cell ({}, {}): the hive box is the cells within {} "
                                "steps of the middle",
                                i, j, kHiveBoxSteps));
            if (OnEdge(i, j) && c != '.')
                problems.push_back(fmt::format("cell ({}, {}) is in the hedge", i, j));
            keepers += c == 'K';
            gardeners += c == 'G';
        }
    }
    if (keepers != 1 || gardeners != 1)
        problems.push_back(fmt::format(
            "the plan has {} beekeeper(s) and {} gardener(s), not one each", keepers, gardeners));
    return problems;
}

Garden BuildGarden(engine::Scene& scene, engine::Vec2 hiveCentre) {
    const std::vector<std::string_view> plan = GardenPlan();
    // The check runs before the first Create, so a bad plan leaves the scene as it was. Once it
    // has passed, rows[j][i] is in range for the whole field.
    if (const auto problems = GardenPlanProblems(plan); !problems.empty()) {
        std::string all;
        for (const std::string& p : problems)
            all += "\n  " + p;
        throw std::logic_error("the garden's plan cannot be laid out:" + all);
    }
    const std::vector<std::string> rows = Marks(plan);
    const GardenPictures pictures = RegisterGardenPictures(scene.GetEngine().Pictures());

    auto* cells = scene.Create<engine::Object>();
    cells->SetName("GardenCells");
    HexMapSettings settings;
    settings.MaxCols = kGardenCols;
    settings.Rows = kGardenRows;
    settings.xOffset = kSpacing;
    settings.yOffset = kHexYOffset * kGardenScale;
    settings.HexContainer = cells;
    // The middle cell lies on the comb's middle.
    const float shift = IsOddRow(kMiddleJ) ? 0.0f : kSpacing * 0.5f;
    // The middle cell's offset from the container's origin. Row 20 is even and sits half a cell to
    // the right, so x is 15.5 spacings and y is 20 row heights; taking that from hiveCentre puts
    // cell (15, 20) on the comb's middle.
    const engine::Vec2 middle{kSpacing * kMiddleI + shift, settings.yOffset * kMiddleJ};
    cells->SetPosition({hiveCentre.x - middle.x, hiveCentre.y - middle.y, 0.0f});
    // The map is given a factory so that its cells are OutsideHex; GardenGround::DrawMarks tests
    // for that type before it outlines the cell under a dragged thing.
    auto* map = scene.Create<HexMapScript>(
        settings, [](engine::Scene& s) -> HexTile* { return s.Create<OutsideHex>(); });
    map->SetName("OutsideHexMap");

    auto* items = scene.Create<engine::Object>();
    items->SetName("GardenItems");
    auto* garden = scene.Create<OutsideMapScript>();
    garden->SetName("OutsideMap");
    garden->Map = map;
    garden->ItemsContainer = items;
    garden->ThingScale = kGardenScale;
    // The templates' functions capture the picture id by value, as they outlive the local
    // `pictures`.
    garden->BuildingItemTemplate = MakeTemplate<Tree, Building>(
        Tree::kBuildTime, [p = RegisterHivePictures(scene.GetEngine().Pictures()).Tree](Tree& t) {
            t.PermanentImage = p;
        });
    garden->BeeKeeperTemplate = MakeTemplate<BeeKeeper, Permanent>(
        0.0f, [p = pictures.BeeKeeper](BeeKeeper& k) { k.PermanentImage = p; });
    garden->GardenerTemplate = MakeTemplate<HumanGardener, Permanent>(
        0.0f, [p = pictures.Gardener](HumanGardener& g) { g.PermanentImage = p; });
    garden->LakeTemplate =
        MakeTemplate<Lake, Permanent>(0.0f, [p = pictures.Lake](Lake& l) { l.PermanentImage = p; });
    // The flower template carries no picture, because the four kinds share it; the picture is
    // handed to AddFlower for each flower placed below.
    garden->PollenFlowerTemplate.Kind = "PollenFlower";
    garden->PollenFlowerTemplate.Name = FlowerScript::kName;
    garden->PollenFlowerTemplate.Make = [](engine::Scene& s) {
        auto* flower = s.Create<FlowerScript>();
        flower->PollenMax = kFlowerPollen;
        flower->ExhaustTime = kFlowerRest;
        return flower;
    };

    // The ground has to exist before the passes, which add the path cells to it as they open them.
    auto* ground = scene.Create<GardenGround>();
    ground->SetName("GardenGround");
    ground->Garden = garden;
    ground->HiveCentre = hiveCentre;
    ground->HiveBoxRadius = kHiveBoxRadius;
    // For a hexagon standing on its tip the width is sqrt(3) times the corner radius, so a spacing
    // of 3 would give a radius of about 1.73.
    ground->CellRadius = kSpacing / std::sqrt(3.0f);
    ground->BushPicture = pictures.Bush;
    ground->GravelPicture = RegisterGravelPicture(scene.GetEngine().Pictures());

    // Every garden cell is open but the hive box's and the hedge's; lakes go down first so that
    // the trees find them when they first count.
    for (const char pass : {'L', 'T', '1', 'K'}) {
        // Each pass walks the whole field and acts on its own marks: '1' stands for the four
        // flower kinds, and 'K' for both people.
        for (int j = 0; j < kGardenRows; ++j) {
            for (int i = 0; i < kGardenCols; ++i) {
                const char c = rows[static_cast<size_t>(j)][static_cast<size_t>(i)];
                HexTile* cell = map->FindHex(i, j);
                if (pass == 'L') {
                    // The later passes need no such test, since the checked plan has nothing but #
                    // in the box and nothing but lawn along the edge.
                    if (c == '#' || OnEdge(i, j))
                        continue;
                    cell->SetToShowing();
                    // The position is copied into the list, so moving the cells' container later
                    // would leave the gravel behind.
                    if (c == '=')
                        ground->PathCells.push_back(cell->Position().XY());
                    if (c == 'L' || c == 'l') {
                        Permanent* lake = garden->AddPermanent(*cell, garden->LakeTemplate);
                        // A lily lake comes from the same template as a plain one and just has its
                        // picture swapped.
                        if (c == 'l')
                            lake->PermanentImage = pictures.LakeLily;
                    }
                } else if (pass == 'T' && c == 'T') {
                    // A tree's crown spreads past its cell.
                    if (Building* tree = garden->AddHiveItem(*cell))
                        tree->SetSizeInPlace(kGardenScale * kTreeSpread);
                } else if (pass == '1' && c >= '1' && c <= '4') {
                    // The mark picks the picture by its distance from '1': mark '3' gives index 2.
                    garden->AddFlower(*cell, 1, pictures.Flowers[static_cast<size_t>(c - '1')]);
                } else if (pass == 'K' && c == 'K') {
                    garden->AddBeeKeeper(*cell);
                } else if (pass == 'K' && c == 'G') {
                    garden->AddGardener(*cell);
                }
            }
        }
    }
    // This has to follow the lake pass. The plan has 17 lake marks, but the count takes in the
    // whole scene, so a lake already there would be included.
    garden->MaxLakes = static_cast<int>(scene.Count<Lake>());

    // The lawn runs to the outer cells' edges; the hedge covers the outermost ring.
    const engine::Vec2 low = map->FindHex(0, 0)->Position().XY();
    const engine::Vec2 high = map->FindHex(kGardenCols - 1, kGardenRows - 1)->Position().XY();
    const float cellR = kSpacing / std::sqrt(3.0f);
    Garden made;
    made.Script = garden;
    made.Ground = ground;
    // From cell centre to cell centre the field is 30 spacings wide; half a spacing more at either
    // side makes 31. In height it grows by one corner radius at the bottom and one at the top,
    // where the hexagons' tips are.
    made.Bounds = {low.x - kSpacing * 0.5f, low.y - cellR, high.x - low.x + kSpacing,
                   high.y - low.y + 2.0f * cellR};
    ground->Lawn = made.Bounds;
    ground->HedgeWidth = kSpacing * 0.95f;
    const engine::Rect& lawn = made.Bounds;
    // Half the hedge's width, so that the bushes stand along the middle of the strip.
    const float inset = ground->HedgeWidth * 0.5f;
    const float left = lawn.x + inset, right = lawn.x + lawn.w - inset;
    const float bottom = lawn.y + inset, top = lawn.y + lawn.h - inset;
    // The small allowance keeps the last pair when repeated adding of the step overshoots the
    // right end by a rounding error.
    for (float x = left; x <= right + 0.01f; x += kBushSpacing) {
        ground->Bushes.push_back({x, bottom});
        ground->Bushes.push_back({x, top});
    }
    // The sides start one step above the bottom row, which already has the corner bushes, and stop
    // at least half a step below the top. If bottom is 0 and top is 12, bushes stand at 3.2, 6.4
    // and 9.6.
    for (float y = bottom + kBushSpacing; y < top - kBushSpacing * 0.5f; y += kBushSpacing) {
        ground->Bushes.push_back({left, y});
        ground->Bushes.push_back({right, y});
    }
    return made;
}

}  // namespace game
