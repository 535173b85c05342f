#include "ui/ticking_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/number_text.h"

namespace game {

namespace {
// The swell in this many steps above rest.
constexpr float kScaleSteps = 4.0f;
constexpr float kPi = 3.14159265f;
}  // namespace

// --- TickingNumber ---

void TickingNumber::Jump(int value) {
    from_ = target_ = shown_ = value;
    t_ = kSeconds;
    pulse_ = kPulseSeconds;
    hasValue_ = true;
}

void TickingNumber::Set(int target) {
    if (!hasValue_) {
        Jump(target);
        return;
    }
    if (target == target_)
        return;
    from_ = shown_;
    target_ = target;
    t_ = 0.0f;
    // A swell already past its height rises again from where it is, without a jump in size.
    if (pulse_ >= kPulseSeconds)
        pulse_ = 0.0f;
    else if (pulse_ > kPulseSeconds * 0.5f)
        pulse_ = kPulseSeconds - pulse_;
}

bool TickingNumber::Advance(float seconds) {
    if (!(seconds > 0.0f))
        seconds = 0.0f;
    pulse_ = std::min(kPulseSeconds, pulse_ + seconds);
    if (t_ >= kSeconds)
        return false;
    t_ = std::min(kSeconds, t_ + seconds);
    const int before = shown_;
    if (t_ >= kSeconds) {
        shown_ = target_;
    } else {
        // Quick at first and slowing into the new value; rounded, so a count of one shows early,
        // and never past the new value, since the eased share stays within 0..1.
        const float k = 1.0f - t_ / kSeconds;
        const double eased = 1.0 - static_cast<double>(k) * k * k;
        const double span = static_cast<double>(target_) - static_cast<double>(from_);
        const int64_t step = std::llround(span * eased);
        const int64_t lo = std::min(from_, target_);
        const int64_t hi = std::max(from_, target_);
        shown_ = static_cast<int>(std::clamp(static_cast<int64_t>(from_) + step, lo, hi));
    }
    return shown_ != before;
}

float TickingNumber::Pulse() const {
    if (pulse_ >= kPulseSeconds)
        return 0.0f;
    return std::sin(kPi * pulse_ / kPulseSeconds);
}

float TickingNumber::Scale() const {
    return 1.0f + kPulseGrowth * std::round(Pulse() * kScaleSteps) / kScaleSteps;
}

// --- TickingText ---

void TickingText::Bind(engine::Text* text) {
    text_ = text;
    restSize_ = text ? text->fontSize : 0.0f;
    drawnScale_ = 1.0f;
}

void TickingText::Write(std::string& out, int value) const {
    FormatNumber(out, *text_, restSize_, value,
                 max_ ? std::optional<int64_t>(*max_) : std::nullopt);
}

void TickingText::Show(int value, std::optional<int> max, bool counts) {
    if (!text_)
        return;
    const bool first = !number_.HasValue();
    if (!first && value == number_.Target() && max == max_)
        return;
    max_ = max;
    if (first || !counts)
        number_.Jump(value);
    else
        number_.Set(value);
    // The shortest form may still be wider than a narrow box: then it is drawn smaller.
    text_->shrinkToFit = true;
    Write(final_, value);
    Write(text_->text, number_.Shown());
}

void TickingText::Advance(float seconds) {
    if (!text_ || !number_.Moving())
        return;
    if (number_.Advance(seconds))
        Write(text_->text, number_.Shown());
    const float scale = number_.Scale();
    if (scale != drawnScale_) {
        drawnScale_ = scale;
        text_->fontSize = restSize_ * scale;
    }
}

}  // namespace game
