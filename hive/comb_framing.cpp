/*
 * Fits the hive camera to a group of cells inside the screen band left free by the HUD. FrameComb
 * reduces the cells to a rectangle, has FramingOf turn that into a position and zoom, and writes
 * both to the camera. TakingIn instead adjusts an existing view as little as it can, using
 * FramingOf for the zoom and BandView for the reach of the band.
 */
#include "hive/comb_framing.h"

#include <algorithm>

#include "hive/hex_tile.h"

namespace game {

namespace {

// A band squeezed to nothing (a HUD taller than the screen) is taken as a line.
float BandHeight(ScreenBand band) {
    return std::max(band.bottom - band.top, 1.0f);
}

}  // namespace

// A band from 100 to 500 on a screen 800 high has its middle 100 pixels above the centre; at 50
// pixels per unit this gives -2, so the camera stands 2 units below the point shown there.
float ScreenBand::MiddleBelowCentre(const engine::Camera& camera) const {
    const float middle = (top + bottom) * 0.5f;
    return (middle - camera.screenSize.y * 0.5f) / camera.PixelsPerUnit();
}

std::optional<engine::Rect> CentreBounds(std::span<HexTile* const> cells) {
    if (cells.empty())
        return std::nullopt;
    // Starting from a real cell keeps the world origin out of the bounds; one cell alone gives a
    // rectangle of zero size.
    engine::Vec2 lo = cells.front()->Position().XY();
    engine::Vec2 hi = lo;
    for (const HexTile* cell : cells) {
        const engine::Vec2 p = cell->Position().XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

engine::Rect BandView(const engine::Camera& camera, CameraView view, ScreenBand band) {
    engine::Camera at = camera;
    at.position = view.position;
    at.orthographicSize = view.size;
    const engine::Vec2 topLeft = at.ScreenToWorld({0.0f, band.top});
    const engine::Vec2 bottomRight =
        at.ScreenToWorld({at.screenSize.x, band.top + BandHeight(band)});
    return {topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}

CameraView FramingOf(const engine::Camera& camera, engine::Rect bounds, ScreenBand band,
                     float margin, float minSize, float maxSize) {
    const float screenH = camera.screenSize.y;
    const float bandShare = BandHeight(band) / screenH;
    const float aspect = camera.screenSize.x / screenH;
    const float halfHeight = bounds.h * 0.5f + margin;
    const float halfWidth = bounds.w * 0.5f + margin;
    // The size is half the visible world height, of which the band shows only its share: h 6.4
    // with margin 1.8 in half the screen needs 5.0 / 0.5 = 10.
    const float size = std::max(halfHeight / bandShare, halfWidth / aspect);
    CameraView view;
    view.size = std::min(std::max(size, minSize), maxSize);
    engine::Camera at = camera;
    // The offset below depends on pixels per unit, so the clamped size must be set first.
    at.orthographicSize = view.size;
    const engine::Vec2 middle = bounds.Center();
    view.position = {middle.x, middle.y + band.MiddleBelowCentre(at)};
    return view;
}

CameraView TakingIn(const engine::Camera& camera, CameraView from, engine::Rect bounds,
                    ScreenBand band, float margin, float maxSize) {
    const float needed = FramingOf(camera, bounds, band, margin, 0.0f, maxSize).size;
    CameraView view{from.position, std::max(from.size, needed)};
    // Where the band's edges lie from the camera's centre at that size.
    const engine::Rect seen = BandView(camera, {{0.0f, 0.0f}, view.size}, band);
    auto fit = [](float at, float lo, float hi, float seenLo, float seenHi) {
        // The camera positions that keep [lo, hi] inside [at + seenLo, at + seenHi].
        const float least = hi - seenHi, most = lo - seenLo;
        // With [0, 10] to show and a reach of -4 to 8, positions 2 to 4 work, so 7 moves to 4 and
        // 3 stays. A reach of -2 to 2 gives least 8 and most 2, and the midpoint 5 centres the
        // range.
        if (least > most)
            return (least + most) * 0.5f;
        return std::min(std::max(at, least), most);
    };
    view.position.x = fit(from.position.x, bounds.x - margin, bounds.x + bounds.w + margin, seen.x,
                          seen.x + seen.w);
    view.position.y = fit(from.position.y, bounds.y - margin, bounds.y + bounds.h + margin, seen.y,
                          seen.y + seen.h);
    return view;
}

void FrameComb(engine::Camera& camera, std::span<HexTile* const> cells, ScreenBand band,
               float margin, float minSize, float maxSize) {
    const std::optional<engine::Rect> bounds = CentreBounds(cells);
    if (!bounds)
        return;
    const CameraView view = FramingOf(camera, *bounds, band, margin, minSize, maxSize);
    camera.orthographicSize = view.size;
    camera.position = view.position;
}

}  // namespace game
