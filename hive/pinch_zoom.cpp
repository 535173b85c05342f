/*
 * Steers one orthographic camera over the hive and, separately, destroys placed things and bees
 * that overlap a Boundary box. Zoom and UpdateMouse write straight to the camera, while Update
 * first looks for newly revealed cells and then steps any ease. The two sides share no lock:
 * StepEase compares the camera with where it last put it and gives up when they differ. Two
 * records of the revealed cells are kept apart, extent_ for the panning bounds and combBounds_
 * with the seen counters for framing, each refreshed by its own method.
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
    // The outer min is applied last, so inverted bounds give hi.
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

const engine::Camera& PinchZoom::Cam() const {
    return HiveCamera ? *HiveCamera : GetEngine().MainCamera();
}

engine::Vec2 PinchZoom::PointerWorld() {
    return Cam().ScreenToWorld(GetEngine().Input().PointerPosition());
}

void PinchZoom::Zoom(float increment) {
    engine::Camera& camera = Cam();
    // The increment is subtracted because a smaller orthographic size is a closer view: from size
    // 10, an increment of 0.2 gives 10 - 5 * 0.2 = 9. A running ease ends at its next step if this
    // changes the size.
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

    // The press is stored after the keys have moved the camera, so touchStart matches the view
    // being dragged. Without the dragging flag, a pointer held since before this method saw a
    // press would pan from a stale touchStart.
    if (input.PointerDown()) {
        dragging = true;
        touchStart = PointerWorld();
    } else if (input.PointerUp()) {
        dragging = false;
    } else if (input.PointerHeld() && dragging) {
        // The world point first touched stays under the finger.
        Cam().position += touchStart - PointerWorld();
    }
    // Runs last so that key moves and drags alike are pulled back into bounds within the same
    // call.
    KeepCamInBound();
}

// `first` seeds all four ends from one cell; otherwise a comb starting at CoordI 3 would keep the
// default minI of 0. It also lets a full reread start without clearing the old extent. The strict
// comparisons keep the earliest cell on ties.
void PinchZoom::Extent::Take(const HexTile& cell, bool first) {
    const engine::Vec2 p = cell.Position().XY();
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
        // A zero count makes the next non-empty list be read from its first cell.
        extentCount_ = 0;
        return false;
    }
    const std::vector<HexTile*>& cells = hiveHexes->ActiveHexes;
    // The size tests come before the indexing and keep extentCount_ - 1 within the list. With 7
    // cells known and 9 listed, matching cells at 0 and 6 mean that only 7 and 8 are read.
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
    // The extent is refreshed before the ease is tested, so it keeps up with the comb even while
    // the camera is left alone.
    if (!RefreshExtent() || EaseHoldsCamera())
        return;
    engine::Camera& camera = Cam();
    // Opposite screen corners give the view's world size; abs makes the result independent of
    // which way the screen axes run.
    const engine::Vec2 corner0 = camera.ScreenToWorld({0.0f, 0.0f});
    const engine::Vec2 corner1 = camera.ScreenToWorld(camera.screenSize);
    const float w = std::abs(corner1.x - corner0.x);
    const float h = std::abs(corner1.y - corner0.y);
    float left = 0, right = 0, bottom = 0, top = 0;
    if (Surroundings) {
        // The garden holds the comb; what lies past it is nothing to look at. The HUD's bar
        // covers the top of the screen, so the garden's top edge may come down to the band.
        const engine::Rect& s = *Surroundings;
        // World distance from the camera's centre up to the lower edge of the top bar. With h 20
        // and a bar of 100 pixels at 50 per unit it is 10 - 2 = 8, so a garden top at y 30 lets
        // the camera rise to 22.
        const float aboveCentre = h / 2 - FreeBand.top / camera.PixelsPerUnit();
        left = s.x + w / 2, right = s.x + s.w - w / 2;
        bottom = s.y + h / 2, top = s.y + s.h - aboveCentre;
        // A view larger than the garden inverts the bounds. For a garden from 0 to 10 and a view
        // 14 wide, left is 7 and right 3; swapped, the camera moves between 3 and 7 and the garden
        // stays in sight throughout.
        if (left > right)
            std::swap(left, right);
        if (bottom > top)
            std::swap(bottom, top);
    } else {
        // With the HUD over the top and the bottom of the screen, a row is in view only inside
        // the band; the bounds must reach the camera that shows the outermost rows in its
        // middle.
        const float toBand = FreeBand.MiddleBelowCentre(camera);
        const Extent& e = extent_;
        left = e.minIX - w / 2, right = e.maxIX + w / 2;
        // min and max let the band widen the bounds but not narrow them. With h 20, a toBand of 2
        // leaves the top at maxJY + 5, while 6 raises it to maxJY + 6.
        bottom = std::min(e.minJY - h / 4, e.minJY + toBand);
        top = std::max(e.maxJY + h / 4, e.maxJY + toBand);
    }
    camera.position.x = ClampTo(camera.position.x, left, right);
    camera.position.y = ClampTo(camera.position.y, bottom, top);
}

void PinchZoom::ShowStartView() {
    if (!hiveHexes)
        return;
    // Dropping the ease makes View answer with the framed camera instead of the old target.
    ease_.on = false;
    FrameComb(Cam(), hiveHexes->ActiveHexes, FreeBand, kFrameMargin, zoomOutMin, zoomOutMx);
    // Without this, FollowComb would treat the cells just framed as newly revealed.
    SeeCombAsItIs();
}

void PinchZoom::SeeCombAsItIs() {
    if (!hiveHexes)
        return;
    seenShape_ = hiveHexes->ShapeVersion();
    seenCells_ = hiveHexes->ActiveHexes.size();
    combBounds_ = CentreBounds(hiveHexes->ActiveHexes);
}

// --- following the comb, easing ---

void PinchZoom::Update() {
    // Following comes first so that an ease it starts takes its first step in this same frame.
    FollowComb();
    StepEase();
}

CameraView PinchZoom::View() const {
    // The target counts as the view, so cells revealed during an ease are judged by where the
    // camera will end up.
    if (ease_.on)
        return ease_.to;
    const engine::Camera& camera = Cam();
    return {camera.position, camera.orthographicSize};
}

void PinchZoom::EaseTo(CameraView to) {
    const engine::Camera& camera = Cam();
    const CameraView now{camera.position, camera.orthographicSize};
    // Nothing starts when the camera already stands at the target. Setting last to the current
    // view lets the first step recognise the camera as its own; a call during an ease restarts
    // from wherever the camera is now.
    ease_.on = !(to == now);
    ease_.from = ease_.last = now;
    ease_.to = to;
    ease_.elapsed = 0.0f;
}

bool PinchZoom::EaseHoldsCamera() const {
    if (!ease_.on)
        return false;
    const engine::Camera& camera = Cam();
    return camera.position == ease_.last.position && camera.orthographicSize == ease_.last.size;
}

void PinchZoom::StepEase() {
    if (!ease_.on)
        return;
    if (!EaseHoldsCamera()) {
        ease_.on = false;
        return;
    }
    ease_.elapsed += GetEngine().Time().UnscaledDeltaTime();
    // Smooth start and stop: after 0.1 of 0.4 seconds t is 0.25 and k is 0.0625 * 2.5, about 0.16;
    // at half time both are 0.5.
    const float t = std::min(ease_.elapsed / kEaseSeconds, 1.0f);
    const float k = t * t * (3.0f - 2.0f * t);
    engine::Camera& camera = Cam();
    camera.position = engine::Vec2::Lerp(ease_.from.position, ease_.to.position, k);
    camera.orthographicSize = ease_.from.size + (ease_.to.size - ease_.from.size) * k;
    // The target is written outright, so rounding in the interpolation can't leave the camera
    // slightly off it.
    if (t >= 1.0f) {
        camera.position = ease_.to.position;
        camera.orthographicSize = ease_.to.size;
        ease_.on = false;
    }
    // Must follow the last camera write of the step, or the next step would take its own move for
    // someone else's.
    ease_.last = {camera.position, camera.orthographicSize};
}

void PinchZoom::FollowComb() {
    if (!hiveHexes || hiveHexes->ShapeVersion() == seenShape_)
        return;
    const std::vector<HexTile*>& cells = hiveHexes->ActiveHexes;
    // Cells are appended as they are revealed; a list that shrank is looked at whole.
    const size_t firstNew = cells.size() < seenCells_ ? 0 : seenCells_;
    // Overwrites seenCells_ and seenShape_, so firstNew has to be worked out before it.
    SeeCombAsItIs();
    if (!combBounds_)
        return;
    const CameraView now = View();
    // Judged by the band the HUD leaves free, so a cell on screen but outside that band still
    // counts as outside.
    const engine::Rect seen = BandView(Cam(), now, FreeBand);
    const float m = kFrameMargin;
    bool outside = false;
    for (size_t k = firstNew; k < cells.size() && !outside; ++k) {
        const engine::Vec2 p = cells[k]->Position().XY();
        outside = p.x - m < seen.x || p.x + m > seen.x + seen.w || p.y - m < seen.y ||
                  p.y + m > seen.y + seen.h;
    }
    if (outside)
        EaseTo(TakingIn(Cam(), now, *combBounds_, FreeBand, m, zoomOutMx));
}

std::optional<CameraView> PinchZoom::CombView() const {
    if (!combBounds_)
        return std::nullopt;
    return FramingOf(Cam(), *combBounds_, FreeBand, kFrameMargin, zoomOutMin, zoomOutMx);
}

std::optional<CameraView> PinchZoom::GardenView() const {
    // Empty sizes are turned away here because both are divisors below.
    if (!Surroundings || Surroundings->w <= 0.0f || Surroundings->h <= 0.0f)
        return std::nullopt;
    const engine::Rect& s = *Surroundings;
    const engine::Vec2 screen = Cam().screenSize;
    // Kept to at least one pixel so the scale stays positive when the bar is as tall as the
    // screen.
    const float below = std::max(screen.y - FreeBand.top, 1.0f);
    // The nearer of seeing its whole height under the bar and its whole width.
    const float ppu = std::max(below / s.h, screen.x / s.w);
    // For a 1000 by 800 screen, a 100 pixel bar and a 40 by 20 garden, ppu is max(700 / 20, 1000 /
    // 40) = 35 and the size 800 / 70, about 11.4. The centre is raised by half the bar, 50 / 35
    // units, which puts the garden's middle in the middle of the area below the bar.
    const engine::Vec2 middle = s.Center();
    return CameraView{{middle.x, middle.y + FreeBand.top * 0.5f / ppu}, screen.y / (2.0f * ppu)};
}

void PinchZoom::FitToSurroundings() {
    // Without a garden view the old limit stands; with one, the limit is held at zoomOutMin or
    // above so the zoom range isn't inverted.
    if (const std::optional<CameraView> garden = GardenView())
        zoomOutMx = std::max(garden->size, zoomOutMin);
}

bool PinchZoom::ShowingGarden() const {
    const std::optional<CameraView> garden = GardenView();
    if (!garden)
        return false;
    const std::optional<CameraView> comb = CombView();
    const float combSize = comb ? comb->size : zoomOutMin;
    // The halfway size decides: with a garden at 12 and a comb at 4, anything above 8 is the
    // garden. Since View gives an ease's target, toggling again during an ease turns it back.
    return View().size > (garden->size + combSize) * 0.5f;
}

void PinchZoom::ToggleGarden() {
    const std::optional<CameraView> to = ShowingGarden() ? CombView() : GardenView();
    if (to)
        EaseTo(*to);
}

// --- Boundary ---

namespace {

// Circle against box: dx and dy are how far the circle's centre lies beyond the box on each axis,
// 0 within its span. With half extents of 0.5, a centre 1.3 away on x gives dx 0.8, which a radius
// of 1 reaches. Touching counts as overlap.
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
        // The collider is checked before its body is looked up, and an object already destroyed
        // isn't destroyed again.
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
