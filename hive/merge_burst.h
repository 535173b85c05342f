// What a merge, an evolution or a level-up leaves where its result lands: a ring that widens and
// fades with a few sparks round it, and a short line ("Lv 2", "Forager Larvae") that rises over
// it and fades. Drawn in the world over the comb and its bees, under the interface; it takes no
// taps and is gone within a second of real time, so it never stands in the way of the next tap.
#pragma once

#include <string>

#include "engine/draw.h"
#include "engine/object.h"

namespace game {

class MergeBurst : public engine::Object {
public:
    // The whole effect, in seconds of real time (a fast-forward does not shorten it).
    static constexpr float kSeconds = 0.9f;
    // How far the ring widens, in world units (a cell is about one across).
    static constexpr float kRingStart = 0.35f;
    static constexpr float kRingEnd = 0.95f;
    // Over the bees, which draw from 1 << 20 up.
    static constexpr int kSortingOrder = 1 << 21;

    std::string Line;

    void Awake() override;
    void Update() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;

    // Seconds since it began.
    [[nodiscard]] float Age() const { return age_; }
    // The ring's radius in world units at `age`, widening quickly at first.
    [[nodiscard]] static float RingRadius(float age);
    // How opaque the effect is at `age`: whole at first, fading out over the second half.
    [[nodiscard]] static float Opacity(float age);

private:
    float age_ = 0.0f;
};

// The line a result of `level` shows: "Lv 2".
[[nodiscard]] std::string LevelLine(int level);

}  // namespace game
