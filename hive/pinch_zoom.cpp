/*
 * Steers the hive camera by keys and pointer drags, keeps it within reach of the comb, and
 * destroys things that touch a Boundary box. UpdateMouse applies the moves first and calls
 * KeepCamInBound last, which turns the cached extent of the active cells into limits for the
 * camera centre. Boundary shares no state with the camera code.
 */
#include "hive/pinch_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/inside_bee.h"
#include "hive/permanent.h"

namespace game {

namespace {

// std::clamp wants lo <= hi; a bound from cells is never inverted, but a camera must not be
// left at a NaN if it ever were.
float ClampTo(float v, float lo, float hi) {
    // With inverted bounds hi wins: lo 8 and hi 3 turn 5 into 3.
    return std::min(std::max(v, lo), hi);
}

}  // namespace

void PinchZoom::Awake() {
    if (!HiveCamera)
        HiveCamera = &GetEngine().MainCamera();
}

void PinchZoom::Start() {
    ShowStartView();
}

engine::Camera& PinchZoom::Cam() {
    return HiveCamera ? *HiveCamera : GetEngine().MainCamera();
}

engine::Vec2 PinchZoom::PointerWorld() {
    return Cam().ScreenToWorld(GetEngine().Input().PointerPosition());
}

void PinchZoom::Zoom(float increment) {
    engine::Camera& camera = Cam();
    // A positive increment shrinks the visible height, which zooms in.
    camera.orthographicSize =
        ClampTo(camera.orthographicSize - kZoomFactor * increment, zoomOutMin, zoomOutMx);
}

void PinchZoom::MoveUp() {
    Cam().position.y += kKeyMove;
}

void PinchZoom::MoveDown() {
    Cam().position.y -= kKeyMove;
}

void PinchZoom::MoveLeft() {
    Cam().position.x -= kKeyMove;
}

void PinchZoom::MoveRight() {
    Cam().position.x += kKeyMove;
}

void PinchZoom::ZoomIn() {
    Cam().orthographicSize -= kKeyZoom;
}

void PinchZoom::ZoomOut() {
    Cam().orthographicSize += kKeyZoom;
}

void PinchZoom::UpdateMouse() {
    const engine::InputState& input = GetEngine().Input();
    if (input.KeyDown(engine::Key::W))
        MoveUp();
    if (input.KeyDown(engine::Key::A))
        MoveLeft();
    if (input.KeyDown(engine::Key::S))
        MoveDown();
    if (input.KeyDown(engine::Key::D))
        MoveRight();
    if (input.KeyDown(engine::Key::Q))
        ZoomOut();
    if (input.KeyDown(engine::Key::E))
        ZoomIn();

    if (input.PointerDown()) {
        dragging = true;
        // Stays fixed for the whole drag. If it is x 2.0 and the pointer now reads 2.5, the camera
        // moves by -0.5 and the same pixel reads 2.0 again.
        touchStart = PointerWorld();
    } else if (input.PointerUp()) {
        dragging = false;
    } else if (input.PointerHeld() && dragging) {
        // The world point first touched stays under the finger.
        Cam().position += touchStart - PointerWorld();
    }
    KeepCamInBound();
}

void PinchZoom::Extent::Take(const HexTile& cell, bool first) {
    const engine::Vec2 p = cell.Position().XY();
    // The extremes are taken by grid coordinate, and the world position is that of the first cell
    // found there. The first cell seeds all four, replacing any earlier extent.
    if (first || cell.CoordI < minI)
        minI = cell.CoordI, minIX = p.x;
    if (first || cell.CoordI > maxI)
        maxI = cell.CoordI, maxIX = p.x;
    if (first || cell.CoordJ < minJ)
        minJ = cell.CoordJ, minJY = p.y;
    if (first || cell.CoordJ > maxJ)
        maxJ = cell.CoordJ, maxJY = p.y;
}

bool PinchZoom::RefreshExtent() {
    if (!hiveHexes || hiveHexes->ActiveHexes.empty()) {
        extentCount_ = 0;
        return false;
    }
    const std::vector<HexTile*>& cells = hiveHexes->ActiveHexes;
    // The same first cell, and the same cell at the old end, are taken as the sign that the list
    // was only appended to. With 10 cells measured and 12 now, just indices 10 and 11 are read;
    // otherwise the extent is rebuilt from index 0.
    const bool grownOnly = extentCount_ > 0 && cells.size() >= extentCount_ &&
                           cells.front() == extentFirst_ && cells[extentCount_ - 1] == extentLast_;
    for (size_t k = grownOnly ? extentCount_ : 0; k < cells.size(); ++k)
        extent_.Take(*cells[k], k == 0);
    extentCount_ = cells.size();
    extentFirst_ = cells.front();
    extentLast_ = cells.back();
    return true;
}

void PinchZoom::KeepCamInBound() {
    if (!RefreshExtent())
        return;
    engine::Camera& camera = Cam();
    const engine::Vec2 corner0 = camera.ScreenToWorld({0.0f, 0.0f});
    const engine::Vec2 corner1 = camera.ScreenToWorld(camera.screenSize);
    const float w = std::abs(corner1.x - corner0.x);
    const float h = std::abs(corner1.y - corner0.y);
    // With the HUD over the top and the bottom of the screen, a row is in view only inside the
    // band; the bounds must reach the camera that shows the outermost rows in its middle.
    const float toBand = FreeBand.MiddleBelowCentre(camera);
    const Extent& e = extent_;
    // Half a view beyond the outer columns: with minIX -3 and w 8 the limit is -7, where the
    // leftmost cell sits on the right screen edge.
    float left = e.minIX - w / 2, right = e.maxIX + w / 2;
    // Vertically a quarter view is allowed, or more when the free band needs it: with maxJY 5 and
    // h 12 the top limit is at least 8.
    float bottom = std::min(e.minJY - h / 4, e.minJY + toBand);
    float top = std::max(e.maxJY + h / 4, e.maxJY + toBand);
    if (Surroundings) {
        const engine::Rect& s = *Surroundings;
        // The surroundings can widen the limits but not narrow them. At s.x + w / 2 the left
        // screen edge meets the edge of the rectangle; a view too wide for it keeps the comb's
        // limits.
        left = std::min(left, s.x + w / 2);
        right = std::max(right, s.x + s.w - w / 2);
        bottom = std::min(bottom, s.y + h / 2);
        top = std::max(top, s.y + s.h - h / 2);
    }
    camera.position.x = ClampTo(camera.position.x, left, right);
    camera.position.y = ClampTo(camera.position.y, bottom, top);
}

void PinchZoom::ShowStartView() {
    if (!hiveHexes)
        return;
    FrameComb(Cam(), hiveHexes->ActiveHexes, FreeBand, kFrameMargin, zoomOutMin, zoomOutMx);
}

// --- Boundary ---

namespace {

bool Overlaps(engine::Vec2 centre, engine::Vec2 halfExtents, engine::Vec2 at, float radius) {
    // Distance from the circle's centre to the box, per axis, and 0 inside it. With a half width
    // of 2 and radius 0.45, a centre 2.3 away along x overlaps (0.09 against 0.2025), one 3 away
    // does not. Touching counts.
    const float dx = std::max(std::abs(at.x - centre.x) - halfExtents.x, 0.0f);
    const float dy = std::max(std::abs(at.y - centre.y) - halfExtents.y, 0.0f);
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

void Boundary::Update() {
    const engine::PhysicsWorld& physics = GetEngine().Physics();
    const engine::Vec2 centre = Position().XY();
    auto check = [&](engine::Object& object, engine::ColliderId collider, float radius) {
        // An object already destroyed, or one without a valid collider, has no position to test
        // and is passed over.
        if (object.IsDestroyed() || !physics.IsValid(collider))
            return;
        if (Overlaps(centre, HalfExtents, physics.Position(physics.BodyOf(collider)), radius))
            object.Destroy();
    };
    for (Permanent* placed : GetScene().All<Permanent>())
        check(*placed, placed->Collider(), Permanent::kColliderRadius);
    for (InsideBee* bee : GetScene().All<InsideBee>())
        check(*bee, bee->Collider(), InsideBee::kColliderRadius);
}

}  // namespace game
