#include "hive/merge_burst.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"

namespace game {

namespace {

constexpr engine::Color kRing = engine::Color::Rgb(0xFFE27A);
constexpr engine::Color kSpark = engine::Color::Rgb(0xFFF6D8);
constexpr engine::Color kLine = engine::Color::Rgb(0xFFEB3B);
constexpr engine::Color kShade = engine::Color::Rgb(0x2B2118);
constexpr int kSparks = 8;
constexpr float kPi = 3.14159265f;
// The line's size on the screen, in reference pixels, and how far it rises in world units.
constexpr float kLineSize = 54.0f;
constexpr float kLineRise = 0.6f;

float Progress(float age) {
    return std::clamp(age / MergeBurst::kSeconds, 0.0f, 1.0f);
}

}  // namespace

std::string LevelLine(int level) {
    return fmt::format("Lv {}", level);
}

void MergeBurst::Awake() {
    EnableWorldDrawing();
    sortingOrder = kSortingOrder;
}

void MergeBurst::Update() {
    age_ += GetEngine().Time().UnscaledDeltaTime();
    if (age_ >= kSeconds)
        Destroy();
}

float MergeBurst::RingRadius(float age) {
    const float k = 1.0f - Progress(age);
    return kRingStart + (kRingEnd - kRingStart) * (1.0f - k * k * k);
}

float MergeBurst::Opacity(float age) {
    const float k = Progress(age);
    return k < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (k - 0.5f) * 2.0f);
}

void MergeBurst::Draw(engine::DrawList& list, const engine::Camera& camera) {
    const engine::Vec2 world = Position().XY();
    const engine::Vec2 centre = camera.WorldToScreen(world);
    const float ppu = camera.PixelsPerUnit();
    const float k = Progress(age_);
    const float fade = Opacity(age_);
    const float radius = RingRadius(age_) * ppu;
    // The ring thins as it widens.
    const float thickness = std::max(2.0f, (0.12f - 0.08f * k) * ppu);
    list.StrokeCircle(centre, radius, thickness, kRing.WithAlpha(0.9f * fade), 40);
    // Sparks: short strokes pointing outward, running ahead of the ring, a little turned so they
    // do not line up with the comb's rows.
    const float inner = radius + 0.06f * ppu;
    const float length = (0.22f - 0.12f * k) * ppu;
    for (int i = 0; i < kSparks; ++i) {
        const float a = (static_cast<float>(i) + 0.25f) * 2.0f * kPi / kSparks;
        const engine::Vec2 dir{std::cos(a), std::sin(a)};
        list.Line(centre + dir * inner, centre + dir * (inner + length),
                  std::max(2.0f, 0.05f * ppu), kSpark.WithAlpha(fade));
    }
    if (Line.empty())
        return;
    // The line rises from just above the result, shaded so it reads on any cell.
    const engine::Vec2 at = camera.WorldToScreen({world.x, world.y + 0.7f + kLineRise * k});
    const engine::Rect box{at.x - 300.0f, at.y - kLineSize, 600.0f, kLineSize * 2.0f};
    engine::DrawCommand& shade = list.Text(Line, {box.x + 3, box.y + 3, box.w, box.h}, kLineSize,
                                           kShade.WithAlpha(0.8f * fade));
    shade.bold = true;
    engine::DrawCommand& text = list.Text(Line, box, kLineSize, kLine.WithAlpha(fade));
    text.bold = true;
}

}  // namespace game
