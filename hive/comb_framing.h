// Framing the comb: where the hive camera stands and how far it zooms out so that the revealed
// cells show in the part of the screen the HUD leaves free.
#pragma once

#include <optional>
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

// Where a camera stands and how far it sees (its orthographic size).
struct CameraView {
    engine::Vec2 position;
    float size = 5.0f;

    constexpr bool operator==(const CameraView&) const = default;
};

// Room kept round the outermost cell centres, world units: the ring of building sites round the
// comb shows whole (a neighbour's centre is one unit away, its edge half a unit more) with a
// little air, and a new hive's start ring opens at about the size it always had.
inline constexpr float kFrameMargin = 1.8f;

// The smallest rectangle holding the centres of `cells`; none for no cells.
[[nodiscard]] std::optional<engine::Rect> CentreBounds(std::span<HexTile* const> cells);

// The world rectangle that `band` shows through `camera` standing at `view`.
[[nodiscard]] engine::Rect BandView(const engine::Camera& camera, CameraView view, ScreenBand band);

// The view that centres `bounds` in `band` and zooms out just far enough that `bounds`, with
// `margin` round it, lies inside the band; the size is clamped to [minSize, maxSize], so bounds
// too large for the farthest zoom overflow the band evenly.
[[nodiscard]] CameraView FramingOf(const engine::Camera& camera, engine::Rect bounds,
                                   ScreenBand band, float margin, float minSize, float maxSize);

// The view nearest `from` that shows `bounds`, with `margin` round it, inside `band`: `from`'s
// size unless a larger one (up to maxSize) is needed, moved no farther than it takes. It is
// `from` itself when that already shows them; an axis that cannot hold them is centred.
[[nodiscard]] CameraView TakingIn(const engine::Camera& camera, CameraView from,
                                  engine::Rect bounds, ScreenBand band, float margin,
                                  float maxSize);

// Puts `camera` at FramingOf the centres of `cells`. No cells: nothing changes.
void FrameComb(engine::Camera& camera, std::span<HexTile* const> cells, ScreenBand band,
               float margin, float minSize, float maxSize);

}  // namespace game
