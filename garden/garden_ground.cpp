#include "garden/garden_ground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "garden/garden_things.h"
#include "garden/outside_map_script.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/input_manager.h"

namespace game {

namespace {

constexpr uint32_t kGrass = 0x6FA84B;
constexpr uint32_t kGrassStripe = 0x7BB457;
constexpr uint32_t kHedge = 0x3F7A36;
constexpr uint32_t kGravel = 0xD8C493;
constexpr uint32_t kBoxWood = 0x9A6A35;
constexpr uint32_t kBoxWoodDark = 0x5C3B1E;
constexpr float kSqrt3Half = 0.8660254f;
// How thick the hive box's wall is, world units.
constexpr float kBoxWall = 0.5f;
// The longest piece of a slanted side of the box's wall, screen pixels.
constexpr float kBoxPiecePixels = 64.0f;

// The screen rectangle of a world rectangle, cut to the screen; empty when off it.
engine::Rect OnScreen(const engine::Camera& camera, float x0, float y0, float x1, float y1) {
    const engine::Vec2 a = camera.WorldToScreen({x0, y1});
    const engine::Vec2 b = camera.WorldToScreen({x1, y0});
    const float left = std::max(std::min(a.x, b.x), 0.0f);
    const float right = std::min(std::max(a.x, b.x), camera.screenSize.x);
    const float top = std::max(std::min(a.y, b.y), 0.0f);
    const float bottom = std::min(std::max(a.y, b.y), camera.screenSize.y);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

void FillIfAny(engine::DrawList& list, const engine::Rect& r, uint32_t rgb) {
    if (r.w > 0.0f && r.h > 0.0f)
        list.FillRect(r, engine::Color::Rgb(rgb));
}

bool CircleOnScreen(engine::Vec2 c, float r, const engine::Camera& camera) {
    return c.x + r >= 0.0f && c.y + r >= 0.0f && c.x - r <= camera.screenSize.x &&
           c.y - r <= camera.screenSize.y;
}

}  // namespace

engine::PictureId RegisterGravelPicture(engine::PictureLibrary& library) {
    constexpr const char* kPath = "Garden/Gravel";
    if (const engine::PictureId known = library.Find(kPath); known != engine::kNoPicture)
        return known;
    engine::Picture p;
    p.path = kPath;
    p.width = p.height = 128;
    p.Hexagon({64.0f, 64.0f}, 64.0f, engine::Color::Rgb(kGravel));
    // A few pebbles, lighter and darker, well inside the cell so that none is cut at an edge.
    struct Pebble {
        float x, y, r;
        uint32_t rgb;
    };
    static constexpr Pebble kPebbles[] = {
        {38, 40, 4.5f, 0xC8B27E}, {76, 30, 3.5f, 0xE6D6AA}, {92, 62, 4.0f, 0xC8B27E},
        {54, 70, 3.0f, 0xE6D6AA}, {30, 78, 3.5f, 0xBFA873}, {70, 96, 4.5f, 0xC8B27E},
        {96, 90, 3.0f, 0xE6D6AA}, {62, 48, 2.5f, 0xBFA873}, {44, 100, 2.5f, 0xE6D6AA}};
    for (const Pebble& b : kPebbles)
        p.Circle({b.x, b.y}, b.r, engine::Color::Rgb(b.rgb));
    return library.Add(std::move(p));
}

void GardenGround::Awake() {
    sortingOrder = kSortingOrder;
    EnableWorldDrawing();
}

bool GardenGround::HiveBoxFillsScreen(const engine::Camera& camera) const {
    // Inside a hexagon with flat top and bottom of apothem a: |y| <= a and
    // sqrt(3)/2 |x| + |y|/2 <= a.
    const float apothem = HiveBoxRadius * kSqrt3Half;
    const std::array<engine::Vec2, 4> corners = {
        engine::Vec2{0.0f, 0.0f}, engine::Vec2{camera.screenSize.x, 0.0f},
        engine::Vec2{0.0f, camera.screenSize.y}, camera.screenSize};
    for (const engine::Vec2 corner : corners) {
        const engine::Vec2 p = camera.ScreenToWorld(corner) - HiveCentre;
        if (std::abs(p.y) > apothem || kSqrt3Half * std::abs(p.x) + 0.5f * std::abs(p.y) > apothem)
            return false;
    }
    return true;
}

void GardenGround::FitBoxToComb() {
    const HexMapScript* comb = Comb.Get();
    if (!comb || comb->ActiveHexes.empty())
        return;
    if (fitted_ && comb->ShapeVersion() == fittedShape_)
        return;
    fitted_ = true;
    fittedShape_ = comb->ShapeVersion();
    // Revealed cells, and the building sites round them.
    auto eachCell = [comb](auto&& take) {
        for (const HexTile* cell : comb->ActiveHexes) {
            take(*cell);
            for (const HexTile* n : cell->GetNeighbors())
                if (n && n->CurrentState == HexState::Scaffolding)
                    take(*n);
        }
    };
    engine::Vec2 lo = comb->ActiveHexes.front()->Position().XY(), hi = lo;
    eachCell([&](const HexTile& cell) {
        const engine::Vec2 p = cell.Position().XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    });
    const engine::Vec2 centre = (lo + hi) * 0.5f;
    // A point lies in a hexagon with flat top and bottom of apothem a when |y| <= a and
    // sqrt(3)/2 |x| + |y|/2 <= a. A pointy-top cell reaches its corner radius past its centre
    // towards each of those sides.
    float apothem = 0.0f;
    eachCell([&](const HexTile& cell) {
        const engine::Vec2 d = cell.Position().XY() - centre;
        apothem = std::max(
            apothem, std::max(std::abs(d.y), kSqrt3Half * std::abs(d.x) + 0.5f * std::abs(d.y)));
    });
    const float cornerRadius = comb->xOffset / std::sqrt(3.0f);
    HiveCentre = centre;
    HiveBoxRadius = (apothem + cornerRadius + kBoxRoom) / kSqrt3Half;
}

void GardenGround::Draw(engine::DrawList& list, const engine::Camera& camera) {
    FitBoxToComb();
    if (HiveBoxFillsScreen(camera)) {
        DrawMarks(list, camera);
        return;
    }
    const float ppu = camera.PixelsPerUnit();
    const float x0 = Lawn.x, y0 = Lawn.y, x1 = Lawn.x + Lawn.w, y1 = Lawn.y + Lawn.h;

    // The lawn in mown stripes, band by band: across the whole lawn above and below the hive
    // box, and on either side of it beside the box, so that no pixel is filled twice. A band
    // ends at a stripe's edge and at the box's top, middle and bottom, which keeps each piece
    // beside the box a rectangle out to where the box's slanted side begins and a thin sliver
    // along it (rectangles fill far faster than triangles).
    const float apothem = HiveBoxRadius * kSqrt3Half;
    const float cx = HiveCentre.x, cy = HiveCentre.y;
    auto halfWidth = [&](float y) { return HiveBoxRadius - std::abs(y - cy) / std::sqrt(3.0f); };
    const float yLow = std::max(y0, camera.ScreenToWorld({0.0f, camera.screenSize.y}).y);
    const float yHigh = std::min(y1, camera.ScreenToWorld({0.0f, 0.0f}).y);
    for (float y = yLow; y < yHigh;) {
        const int stripe = static_cast<int>(std::floor((y - y0) / StripeHeight));
        float next = std::min(yHigh, y0 + static_cast<float>(stripe + 1) * StripeHeight);
        for (const float edge : {cy - apothem, cy, cy + apothem})
            if (edge > y && edge < next)
                next = edge;
        const engine::Color colour = engine::Color::Rgb((stripe & 1) ? kGrassStripe : kGrass);
        // Each band reaches a pixel into the next, or rounding leaves a hairline between them.
        const float reach = std::min(next + 1.0f / ppu, yHigh);
        if (next <= cy - apothem || y >= cy + apothem) {
            const engine::Rect r = OnScreen(camera, x0, y, x1, reach);
            if (r.w > 0.0f && r.h > 0.0f)
                list.FillRect(r, colour);
        } else {
            const float a = halfWidth(y), b = halfWidth(reach);
            const float wide = std::max(a, b);
            for (const engine::Rect r : {OnScreen(camera, x0, y, cx - wide, reach),
                                         OnScreen(camera, cx + wide, y, x1, reach)})
                if (r.w > 0.0f && r.h > 0.0f)
                    list.FillRect(r, colour);
            if (a != b) {
                const std::array<engine::Vec2, 4> left = {camera.WorldToScreen({cx - wide, y}),
                                                          camera.WorldToScreen({cx - a, y}),
                                                          camera.WorldToScreen({cx - b, reach}),
                                                          camera.WorldToScreen({cx - wide, reach})};
                const std::array<engine::Vec2, 4> right = {camera.WorldToScreen({cx + a, y}),
                                                           camera.WorldToScreen({cx + wide, y}),
                                                           camera.WorldToScreen({cx + wide, reach}),
                                                           camera.WorldToScreen({cx + b, reach})};
                list.FillPolygon(left.data(), 4, colour);
                list.FillPolygon(right.data(), 4, colour);
            }
        }
        y = next;
    }
    const float e = HedgeWidth;
    FillIfAny(list, OnScreen(camera, x0, y1 - e, x1, y1), kHedge);
    FillIfAny(list, OnScreen(camera, x0, y0, x1, y0 + e), kHedge);
    FillIfAny(list, OnScreen(camera, x0, y0 + e, x0 + e, y1 - e), kHedge);
    FillIfAny(list, OnScreen(camera, x1 - e, y0 + e, x1, y1 - e), kHedge);

    // Gravel: whole cells, a hair larger so that neighbours join into one path without seams.
    const float cellR = CellRadius * ppu;
    for (const engine::Vec2 at : PathCells) {
        const engine::Vec2 c = camera.WorldToScreen(at);
        if (!CircleOnScreen(c, cellR, camera))
            continue;
        if (GravelPicture != engine::kNoPicture) {
            const float r = cellR * 1.03f;
            list.Picture(GravelPicture, {c.x - r, c.y - r, 2.0f * r, 2.0f * r},
                         engine::Color::White());
            continue;
        }
        const auto pts = HexCorners(c, cellR);
        list.FillPolygon(pts.data(), 6, engine::Color::Rgb(kGravel));
    }

    // The open hive box: its inside is the scene's background, its wooden wall seen from above
    // a band round it, dark along both edges.
    const float wall = kBoxWall * 0.5f, edge = kBoxWall * 0.18f;
    DrawBoxRing(list, camera, -wall, wall, kBoxWoodDark);
    DrawBoxRing(list, camera, -wall + edge, wall - edge * 0.6f, kBoxWood);

    if (BushPicture != engine::kNoPicture) {
        const float r = BushRadius * ppu;
        for (const engine::Vec2 at : Bushes) {
            const engine::Vec2 c = camera.WorldToScreen(at);
            if (CircleOnScreen(c, r, camera))
                list.Picture(BushPicture, {c.x - r, c.y - r, 2.0f * r, 2.0f * r},
                             engine::Color::White());
        }
    }
    DrawMarks(list, camera);
}

void GardenGround::DrawBoxRing(engine::DrawList& list, const engine::Camera& camera, float from,
                               float to, uint32_t rgb) const {
    const engine::Color colour = engine::Color::Rgb(rgb);
    // Corners of the band's inner and outer edge, `from` and `to` out from the box's sides.
    std::array<engine::Vec2, 6> inner, outer;
    for (int k = 0; k < 6; ++k) {
        const float a = std::numbers::pi_v<float> / 3.0f * static_cast<float>(k);
        const engine::Vec2 dir{std::cos(a), std::sin(a)};
        const auto at = static_cast<size_t>(k);
        inner[at] = camera.WorldToScreen(HiveCentre + dir * (HiveBoxRadius + from / kSqrt3Half));
        outer[at] = camera.WorldToScreen(HiveCentre + dir * (HiveBoxRadius + to / kSqrt3Half));
    }
    for (size_t k = 0; k < 6; ++k) {
        const size_t n = (k + 1) % 6;
        // The flat top and bottom are rectangles.
        if (k == 1 || k == 4) {
            const float top = std::min(inner[k].y, outer[k].y);
            const float bottom = std::max(inner[k].y, outer[k].y);
            const float left = std::min(outer[n].x, outer[k].x);
            const float right = std::max(outer[n].x, outer[k].x);
            list.FillRect({left, top, right - left, bottom - top}, colour);
            continue;
        }
        // A slanted side goes in short pieces: a long thin slanted polygon costs the software
        // canvas its whole bounding box, and pieces off the screen are left out.
        const float length = (outer[n] - outer[k]).Length();
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kBoxPiecePixels)));
        for (int p = 0; p < pieces; ++p) {
            const float t0 = static_cast<float>(p) / static_cast<float>(pieces);
            const float t1 = static_cast<float>(p + 1) / static_cast<float>(pieces);
            const std::array<engine::Vec2, 4> piece = {engine::Vec2::Lerp(inner[k], inner[n], t0),
                                                       engine::Vec2::Lerp(outer[k], outer[n], t0),
                                                       engine::Vec2::Lerp(outer[k], outer[n], t1),
                                                       engine::Vec2::Lerp(inner[k], inner[n], t1)};
            list.FillPolygon(piece.data(), 4, colour);
        }
    }
}

void GardenGround::DrawMarks(engine::DrawList& list, const engine::Camera& camera) const {
    const OutsideMapScript* garden = Garden.Get();
    if (!garden)
        return;
    const float ppu = camera.PixelsPerUnit();
    // The cell a dragged garden thing would land on.
    if (const InputManager* input = InputOf(*this); input && input->Grabbing) {
        const auto* held = dynamic_cast<const Permanent*>(input->GrabbingItem.Get());
        const HexTile* hover = held && held->InGarden() ? held->HoveringHex.Get() : nullptr;
        if (dynamic_cast<const OutsideHex*>(hover)) {
            const auto pts =
                HexCorners(camera.WorldToScreen(hover->Position().XY()), CellRadius * ppu * 0.92f);
            for (size_t k = 0; k < 6; ++k)
                list.Line(pts[k], pts[(k + 1) % 6], 0.14f * ppu,
                          engine::Color::Rgb(0xFFF6D8, 0.9f));
        }
    }
    // Footsteps ahead of a walker.
    for (const engine::Handle<GardenWalker>& handle : garden->Walkers()) {
        const GardenWalker* walker = handle.Get();
        if (!walker)
            continue;
        for (const HexTile* cell : walker->RouteAhead()) {
            const engine::Vec2 c = camera.WorldToScreen(cell->Position().XY());
            if (CircleOnScreen(c, 0.2f * ppu, camera))
                list.FillCircle(c, 0.18f * ppu, engine::Color::Rgb(0xFFF6D8, 0.75f));
        }
    }
}

}  // namespace game
