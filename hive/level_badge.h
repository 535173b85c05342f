// The level badge of things and bees above level 1: a small dark disc with the level, at the
// lower right of the drawn picture, so that a level reads at a glance next to the picture's own
// level marks.
#pragma once

#include <string>

#include "engine/draw.h"

namespace game {

class LevelBadge {
public:
    // Draws a badge of `radius` pixels for `level` at the lower right of the picture drawn in
    // `box`; nothing at level 1 or below.
    void Draw(engine::DrawList& list, const engine::Rect& box, int level, float radius);

private:
    // The drawn text must outlive the frame's command list.
    std::string label_;
    int labelled_ = 0;
};

}  // namespace game
