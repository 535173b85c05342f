// Framing the comb: where the hive camera stands and how far it zooms out so that the revealed
// cells show in the part of the screen the HUD leaves free.
#pragma once

#include <span>

#include "engine/draw.h"

namespace game {

class HexTile;

// A band across the whole width of the screen, in reference pixels from the top: the part of
// the screen between the HUD's top bar and its bottom panel.
struct ScreenBand {
    float top = 0.0f;
    float bottom = engine::kReferenceHeight;

    // Camera y minus the world y seen at the band's middle, for a camera of that size.
    [[nodiscard]] float MiddleBelowCentre(const engine::Camera& camera) const;
};

// Room kept round the outermost cell centres, world units: the ring of building sites round the
// comb shows whole (a neighbour's centre is one unit away, its edge half a unit more) with a
// little air, and a new hive's start ring opens at about the size it always had.
inline constexpr float kFrameMargin = 1.8f;

// Centres the revealed cells in `band` and zooms out just far enough that every cell centre,
// with `margin` round it, lies inside the band; the size is clamped to [minSize, maxSize], so a
// comb too large for the farthest zoom overflows the band evenly. No cells: nothing changes.
void FrameComb(engine::Camera& camera, std::span<HexTile* const> cells, ScreenBand band,
               float margin, float minSize, float maxSize);

}  // namespace game
