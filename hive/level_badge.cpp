/*
 * Draws a level number on a two-tone disc, keeping the number's text in the badge between calls
 * and rebuilding it only when the level changes.
 */
#include "hive/level_badge.h"

namespace game {

void LevelBadge::Draw(engine::DrawList& list, const engine::Rect& box, int level, float radius) {
    if (level <= 1)
        return;
    if (labelled_ != level) {
        labelled_ = level;
        label_ = std::to_string(level);
    }
    const float r = radius;
    // A radius of 10 puts the centre 9 in from the right and far edges, so the disc overhangs them
    // by 1.
    const engine::Vec2 at{box.x + box.w - r * 0.9f, box.y + box.h - r * 0.9f};
    list.FillCircle(at, r * 1.15f, engine::Color::Rgb(0xFFF4D6));
    list.FillCircle(at, r, engine::Color::Rgb(0x3B2A12));
    list.Text(label_, {at.x - r, at.y - r, 2.0f * r, 2.0f * r}, r * 1.3f,
              engine::Color::Rgb(0xFFF4D6));
}

}  // namespace game
