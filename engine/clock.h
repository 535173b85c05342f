// Time of a run: the frame clock (real and scaled frame time, time scale, frame count) and the
// wall clock (UTC and local date-time), which is a separate, replaceable source.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Clock {
public:
    // Starts a new frame that lasted `unscaledSeconds` of real time.
    void Advance(double unscaledSeconds);

    [[nodiscard]] float DeltaTime() const { return static_cast<float>(delta_ * timeScale_); }
    [[nodiscard]] float UnscaledDeltaTime() const { return static_cast<float>(delta_); }
    [[nodiscard]] float TimeScale() const { return static_cast<float>(timeScale_); }
    // Negative or non-finite scales are taken as 0.
    void SetTimeScale(float scale);
    // Frames begun since start; the first frame is frame 1.
    [[nodiscard]] int64_t FrameCount() const { return frame_; }
    // Scaled seconds since start.
    [[nodiscard]] double Time() const { return time_; }
    // Real seconds since start.
    [[nodiscard]] double UnscaledTime() const { return unscaledTime_; }

private:
    double delta_ = 0.0;
    double timeScale_ = 1.0;
    int64_t frame_ = 0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
};

// A point in UTC time with 100 ns resolution.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using WallTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// A local date-time: the UTC instant and the offset of local time from UTC at that instant.
struct LocalDateTime {
    WallTime utc;
    std::chrono::minutes offset{0};
    [[nodiscard]] WallTime LocalWallTime() const { return utc + offset; }
};

class WallClock {
public:
    virtual ~WallClock() = default;
    [[nodiscard]] virtual WallTime UtcNow() const = 0;
    // Offset of local time from UTC at `when` (time zone rules of the machine by default).
    [[nodiscard]] virtual std::chrono::minutes LocalOffset(WallTime when) const;
    [[nodiscard]] LocalDateTime LocalNow() const {
        WallTime now = UtcNow();
        return {now, LocalOffset(now)};
    }
    // Moves the clock forward (the `advance` script command, tests).
    virtual void Advance(Ticks by) = 0;
    // Called once per frame with the frame's real duration.
    virtual void OnFrame(double unscaledSeconds) { (void)unscaledSeconds; }
};

// The machine's clock, plus whatever was added by Advance.
class SystemWallClock final : public WallClock {
public:
    [[nodiscard]] WallTime UtcNow() const override;
    void Advance(Ticks by) override { skew_ += by; }

private:
    Ticks skew_{0};
};

// A clock that starts at a fixed instant and moves only when told: by Advance, and with the
// frames when `followFrames` is set (headless runs).
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(WallTime start, bool followFrames = false)
        : now_(start), followFrames_(followFrames) {}
    [[nodiscard]] WallTime UtcNow() const override { return now_; }
    [[nodiscard]] std::chrono::minutes LocalOffset(WallTime when) const override;
    void Advance(Ticks by) override { now_ += by; }
    void OnFrame(double unscaledSeconds) override;
    // Fixes the local offset (tests); without it the machine's time zone rules apply.
    void SetLocalOffset(std::optional<std::chrono::minutes> offset) { offset_ = offset; }

private:
    WallTime now_;
    bool followFrames_;
    double frameRemainder_ = 0.0;
    std::optional<std::chrono::minutes> offset_;
};

// A wall time split into its calendar date and time of day.
struct CalendarTime {
    std::chrono::year_month_day date;
    std::chrono::hh_mm_ss<Ticks> time{Ticks{0}};
};
[[nodiscard]] CalendarTime SplitWallTime(WallTime t);

// Parses an ISO 8601 date-time: "2026-12-22T10:30:00Z", "2026-12-22T10:30:00.25+01:00",
// "2026-12-22 10:30:00" (no offset: UTC), "2026-12-22" (midnight UTC).
[[nodiscard]] std::optional<WallTime> ParseIsoDateTime(std::string_view text);
// "2026-12-22T10:30:00.0000000Z"
[[nodiscard]] std::string FormatIsoDateTime(WallTime t);
// Parses "90s", "2h30m", "7d", "1.5h", "250ms", "1d2h3m4s"; nullopt when malformed or negative.
[[nodiscard]] std::optional<Ticks> ParseDuration(std::string_view text);

}  // namespace engine
