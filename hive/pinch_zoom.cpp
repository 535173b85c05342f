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
        touchStart = PointerWorld();
    } else if (input.PointerUp()) {
        dragging = false;
    } else if (input.PointerHeld() && dragging) {
        // The world point first touched stays under the finger.
        Cam().position += touchStart - PointerWorld();
    }
    KeepCamInBound();
}

void PinchZoom::KeepCamInBound() {
    if (!hiveHexes || hiveHexes->ActiveHexes.empty())
        return;
    engine::Camera& camera = Cam();
    const engine::Vec2 corner0 = camera.ScreenToWorld({0.0f, 0.0f});
    const engine::Vec2 corner1 = camera.ScreenToWorld(camera.screenSize);
    const float w = std::abs(corner1.x - corner0.x);
    const float h = std::abs(corner1.y - corner0.y);

    const std::vector<HexTile*>& cells = hiveHexes->ActiveHexes;
    const HexTile* maxI = cells.front();
    const HexTile* maxJ = cells.front();
    const HexTile* minI = cells.front();
    const HexTile* minJ = cells.front();
    for (const HexTile* cell : cells) {
        if (cell->CoordI > maxI->CoordI)
            maxI = cell;
        if (cell->CoordJ > maxJ->CoordJ)
            maxJ = cell;
        if (cell->CoordI < minI->CoordI)
            minI = cell;
        if (cell->CoordJ < minJ->CoordJ)
            minJ = cell;
    }
    camera.position.x =
        ClampTo(camera.position.x, minI->Position().x - w / 2, maxI->Position().x + w / 2);
    camera.position.y =
        ClampTo(camera.position.y, minJ->Position().y - h / 4, maxJ->Position().y + h / 4);
}

void PinchZoom::ShowStartView() {
    if (!hiveHexes)
        return;
    const HexTile* centre = hiveHexes->FindHex(hiveHexes->Cols / 2, hiveHexes->Rows / 2);
    if (!centre)
        return;
    engine::Camera& camera = Cam();
    const engine::Vec2 at = centre->Position().XY();
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    for (const HexTile* cell : hiveHexes->ActiveHexes) {
        const engine::Vec2 p = cell->Position().XY();
        halfWidth = std::max(halfWidth, std::abs(p.x - at.x));
        halfHeight = std::max(halfHeight, std::abs(p.y - at.y));
    }
    const float aspect = camera.screenSize.x / camera.screenSize.y;
    const float size = std::max(halfHeight + kStartViewRoom, (halfWidth + kStartViewRoom) / aspect);
    camera.position = at;
    camera.orthographicSize = ClampTo(size, zoomOutMin, zoomOutMx);
}

// --- Boundary ---

namespace {

bool Overlaps(engine::Vec2 centre, engine::Vec2 halfExtents, engine::Vec2 at, float radius) {
    const float dx = std::max(std::abs(at.x - centre.x) - halfExtents.x, 0.0f);
    const float dy = std::max(std::abs(at.y - centre.y) - halfExtents.y, 0.0f);
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

void Boundary::Update() {
    const engine::PhysicsWorld& physics = GetEngine().Physics();
    const engine::Vec2 centre = Position().XY();
    auto check = [&](engine::Object& object, engine::ColliderId collider, float radius) {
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
