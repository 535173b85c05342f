/*
 * Keeps frame time, reads or simulates wall-clock time, and converts date-times and durations from
 * text. The frame clock sums real and scaled seconds separately, while wall times are integer
 * counts of 100 ns ticks. The manual clock turns fractional frame lengths into whole ticks and
 * carries the rest over. Both parsers read left to right, and a character that does not fit makes
 * the whole result nullopt.
 */
#include "engine/clock.h"

#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace engine {

void Clock::Advance(double unscaledSeconds) {
    // A bad duration still counts as a frame, but one of zero length, so neither time can run
    // backwards or become NaN.
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0)
        unscaledSeconds = 0.0;
    delta_ = unscaledSeconds;
    ++frame_;
    unscaledTime_ += delta_;
    // Uses the scale in force now. A later SetTimeScale changes what DeltaTime returns for this
    // same frame, but not the time already added here.
    time_ += delta_ * timeScale_;
}

void Clock::SetTimeScale(float scale) {
    timeScale_ = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0;
}

std::chrono::minutes WallClock::LocalOffset(WallTime when) const {
    // Whole seconds straight from the ticks: system_clock's nanoseconds end in the year 2262.
    const std::time_t t = static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(when.time_since_epoch()).count());
    std::tm local{};
    // A time the system cannot convert is treated as UTC.
    if (localtime_r(&t, &local) == nullptr)
        return std::chrono::minutes{0};
    // tm_gmtoff is in seconds east of UTC and includes daylight saving at that instant: 19800
    // becomes 330 minutes.
    return std::chrono::minutes{local.tm_gmtoff / 60};
}

WallTime SystemWallClock::UtcNow() const {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()) + skew_;
}

std::chrono::minutes ManualWallClock::LocalOffset(WallTime when) const {
    return offset_ ? *offset_ : WallClock::LocalOffset(when);
}

void ManualWallClock::OnFrame(double unscaledSeconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!followFrames_ || !(unscaledSeconds > 0.0))
        return;
    // Keep the sub-tick remainder so that 60 frames of 1/60 s make exactly one second.
    frameRemainder_ += unscaledSeconds * 1e7;
    // A frame of 1/60 s is 166666.67 ticks: 166666 are added now and about 0.67 waits for the next
    // frame. The small allowance lets a sum that rounding left just short of a whole tick count as
    // whole, so the remainder may dip slightly below zero.
    const double whole = std::floor(frameRemainder_ + 1e-6);
    frameRemainder_ -= whole;
    now_ += Ticks{static_cast<int64_t>(whole)};
}

namespace {

// A read position in the text. Peek gives '\0' at the end, so Eat and Digits fail there without a
// bounds check of their own. A failed Digits may already have moved the position, so callers give
// up rather than retry.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool Done() const { return i >= s.size(); }
    char Peek() const { return Done() ? '\0' : s[i]; }
    bool Eat(char c) {
        if (Peek() != c)
            return false;
        ++i;
        return true;
    }
    // Exactly `n` digits.
    std::optional<int> Digits(int n) {
        int v = 0;
        for (int k = 0; k < n; ++k) {
            char c = Peek();
            if (c < '0' || c > '9')
                return std::nullopt;
            v = v * 10 + (c - '0');
            ++i;
        }
        return v;
    }
};

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<WallTime> ParseIsoDateTime(std::string_view text) {
    Cursor c{text};
    auto year = c.Digits(4);
    if (!year || !c.Eat('-'))
        return std::nullopt;
    auto month = c.Digits(2);
    if (!month || !c.Eat('-'))
        return std::nullopt;
    auto day = c.Digits(2);
    // The month must be checked before DaysInMonth, which uses it as a table index. 2024-02-29
    // passes and 2023-02-29 does not.
    if (!day || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    int64_t fractionTicks = 0;
    int offsetMinutes = 0;
    if (!c.Done()) {
        if (!c.Eat('T') && !c.Eat(' '))
            return std::nullopt;
        auto h = c.Digits(2);
        if (!h || !c.Eat(':'))
            return std::nullopt;
        auto mi = c.Digits(2);
        if (!mi)
            return std::nullopt;
        hour = *h;
        minute = *mi;
        if (c.Eat(':')) {
            auto se = c.Digits(2);
            if (!se)
                return std::nullopt;
            second = *se;
            if (c.Eat('.') || c.Eat(',')) {
                int digits = 0;
                int64_t scale = 1'000'000;
                // Each digit is worth a tenth of the one before: ".25" gives 2,000,000 + 500,000 =
                // 2,500,000 ticks. Digits after the seventh are read but dropped, not rounded.
                while (c.Peek() >= '0' && c.Peek() <= '9') {
                    if (digits < 7) {
                        fractionTicks += (c.Peek() - '0') * scale;
                        scale /= 10;
                    }
                    ++digits;
                    ++c.i;
                }
                if (digits == 0)
                    return std::nullopt;
            }
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        // The condition itself consumes the Z; the offset stays 0, as it does when no zone is
        // given.
        if (c.Eat('Z') || c.Eat('z')) {
        } else if (c.Peek() == '+' || c.Peek() == '-') {
            const int sign = c.Peek() == '-' ? -1 : 1;
            ++c.i;
            auto oh = c.Digits(2);
            if (!oh)
                return std::nullopt;
            // The colon is optional, so "+0530" reads the same as "+05:30", but the two minute
            // digits are required.
            c.Eat(':');
            auto om = c.Digits(2);
            if (!om || *oh > 14 || *om > 59)
                return std::nullopt;
            offsetMinutes = sign * (*oh * 60 + *om);
        }
    }
    if (!c.Done())
        return std::nullopt;
    using namespace std::chrono;
    const sys_days days = year_month_day{std::chrono::year{*year}, std::chrono::month(*month),
                                         std::chrono::day(*day)};
    // The offset is subtracted to reach UTC: 10:30 at +01:00 is 09:30Z.
    WallTime t = time_point_cast<Ticks>(days) + hours{hour} + minutes{minute} + seconds{second} +
                 Ticks{fractionTicks} - minutes{offsetMinutes};
    return t;
}

CalendarTime SplitWallTime(WallTime t) {
    // Floor, not truncation, so an instant before 1970 falls on its own day with a time of day
    // that is not negative.
    const auto day = std::chrono::floor<std::chrono::days>(t);
    return {std::chrono::year_month_day{day}, std::chrono::hh_mm_ss<Ticks>{t - day}};
}

std::string FormatIsoDateTime(WallTime t) {
    const CalendarTime c = SplitWallTime(t);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z",
                       static_cast<int>(c.date.year()), static_cast<unsigned>(c.date.month()),
                       static_cast<unsigned>(c.date.day()), c.time.hours().count(),
                       c.time.minutes().count(), c.time.seconds().count(),
                       c.time.subseconds().count());
}

// Adds up number and unit pairs in seconds, in any order: "2h30m" is 7200 + 1800 = 9000.
std::optional<Ticks> ParseDuration(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    double total = 0.0;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        bool dot = false;
        while (i < text.size() &&
               ((text[i] >= '0' && text[i] <= '9') || (text[i] == '.' && !dot))) {
            dot |= text[i] == '.';
            ++i;
        }
        // No digits where a number must start; this is also what refuses a minus sign.
        if (i == start)
            return std::nullopt;
        const double value = std::stod(std::string(text.substr(start, i - start)));
        double unit = 0.0;
        // Tested before the single letters, or "250ms" would read as 250 minutes followed by a
        // stray "s".
        if (text.substr(i, 2) == "ms") {
            unit = 1e-3;
            i += 2;
        } else if (i < text.size()) {
            switch (text[i]) {
                case 'd':
                    unit = 86400.0;
                    break;
                case 'h':
                    unit = 3600.0;
                    break;
                case 'm':
                    unit = 60.0;
                    break;
                case 's':
                    unit = 1.0;
                    break;
                default:
                    return std::nullopt;
            }
            ++i;
        } else {
            return std::nullopt;  // a bare number has no unit
        }
        total += value * unit;
    }
    // 1e11 seconds is 1e18 ticks, which still fits in int64_t, so the conversion below cannot
    // overflow.
    if (!std::isfinite(total) || total > 1e11)
        return std::nullopt;
    return Ticks{static_cast<int64_t>(std::llround(total * 1e7))};
}

}  // namespace engine
