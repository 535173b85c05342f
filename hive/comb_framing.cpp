/*
 * Aims the camera at a group of hexagon cells within a screen band: FrameComb boxes the cell
 * centres, derives the zoom from the box, then shifts the camera by what MiddleBelowCentre
 * returns.
 */
#include "hive/comb_framing.h"

#include <algorithm>

#include "hive/hex_tile.h"

namespace game {

float ScreenBand::MiddleBelowCentre(const engine::Camera& camera) const {
    const float middle = (top + bottom) * 0.5f;
    return (middle - camera.screenSize.y * 0.5f) / camera.PixelsPerUnit();
}

void FrameComb(engine::Camera& camera, std::span<HexTile* const> cells, ScreenBand band,
               float margin, float minSize, float maxSize) {
    if (cells.empty())
        return;
    engine::Vec2 lo = cells.front()->Position().XY();
    engine::Vec2 hi = lo;
    for (const HexTile* cell : cells) {
        const engine::Vec2 p = cell->Position().XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float screenH = camera.screenSize.y;
    // A band squeezed to nothing (a HUD taller than the screen) is taken as a line.
    const float bandShare = std::max(band.bottom - band.top, 1.0f) / screenH;
    const float aspect = camera.screenSize.x / screenH;
    const float halfHeight = (hi.y - lo.y) * 0.5f + margin;
    const float halfWidth = (hi.x - lo.x) * 0.5f + margin;
    // The larger need wins: half height 3 in a band half the screen high asks for size 6, half
    // width 8 at aspect 2 only for 4.
    const float size = std::max(halfHeight / bandShare, halfWidth / aspect);
    camera.orthographicSize = std::min(std::max(size, minSize), maxSize);
    const engine::Vec2 middle = (lo + hi) * 0.5f;
    // Must follow the new orthographicSize: the offset is converted from pixels to world units at
    // the current zoom.
    camera.position = {middle.x, middle.y + band.MiddleBelowCentre(camera)};
}

}  // namespace game
