// A counter's figure that counts from what it showed to its new value instead of jumping, with a
// short swell of its size that marks the change. Only the drawn number moves: the true value is
// known at once (FinalText), for the state dump and for anything that reads the run.
#pragma once

#include <optional>
#include <string>

#include "engine/ui.h"

namespace game {

// The count itself: pure arithmetic on a value, moved on by Advance.
class TickingNumber {
public:
    // How long a count takes from the shown value to the new one, in seconds of real time.
    static constexpr float kSeconds = 0.5f;
    // How long the swell of a change lasts.
    static constexpr float kPulseSeconds = 0.35f;
    // The largest swell: the figure drawn a quarter larger.
    static constexpr float kPulseGrowth = 0.24f;

    // Shows `value` at once, with no count and no swell (the first value a counter shows).
    void Jump(int value);
    // Counts to `target` from the value shown now (also in the middle of a count). The same
    // target as before changes nothing; before any value, it jumps.
    void Set(int target);
    // Moves the count on by `seconds`; true when the shown value changed.
    bool Advance(float seconds);

    [[nodiscard]] bool HasValue() const { return hasValue_; }
    [[nodiscard]] int Shown() const { return shown_; }
    [[nodiscard]] int Target() const { return target_; }
    // Counting or swelling: Advance still has something to do.
    [[nodiscard]] bool Moving() const { return t_ < kSeconds || pulse_ < kPulseSeconds; }
    // The swell, 0 at rest rising to 1 and back within kPulseSeconds of a change.
    [[nodiscard]] float Pulse() const;
    // The size the figure is drawn at, as a factor: 1 at rest, in a few steps up to
    // 1 + kPulseGrowth, so a swell asks the fonts for a handful of sizes only.
    [[nodiscard]] float Scale() const;

private:
    int from_ = 0;
    int target_ = 0;
    int shown_ = 0;
    float t_ = kSeconds;
    float pulse_ = kPulseSeconds;
    bool hasValue_ = false;
};

// A counter's text driven by a TickingNumber: "value" or "value/max", shortened as ShowNumber
// shortens it. It formats only when the shown figure changes, so a counter at rest costs nothing
// a frame.
class TickingText {
public:
    // The text it writes; its font size now is the size at rest.
    void Bind(engine::Text* text);
    // The true value, and the maximum written after it if any: the first is shown at once, a
    // later one is counted to (or shown at once too, without `counts`). The maximum is never
    // counted.
    void Show(int value, std::optional<int> max = std::nullopt, bool counts = true);
    // Per frame, with the frame's real time.
    void Advance(float seconds);

    [[nodiscard]] engine::Text* Bound() const { return text_; }
    [[nodiscard]] const TickingNumber& Number() const { return number_; }
    // The text of the true value, as the counter will read when the count ends.
    [[nodiscard]] const std::string& FinalText() const { return final_; }

private:
    void Write(std::string& out, int value) const;

    engine::Text* text_ = nullptr;
    float restSize_ = 0.0f;
    float drawnScale_ = 1.0f;
    TickingNumber number_;
    std::optional<int> max_;
    std::string final_;
};

}  // namespace game
