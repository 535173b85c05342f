// Frame clock, wall clocks, and the date-time and duration texts of the command line.
#include <gtest/gtest.h>

#include "engine/clock.h"

using namespace engine;
using namespace std::chrono;

namespace {

// Scaled and unscaled time are summed separately, and a negative scale is raised to 0, so scaled
// time can stop but not run backwards.
TEST(ClockTest, ScaledTimeFollowsTheScale) {
    Clock c;
    c.SetTimeScale(2.0f);
    c.Advance(0.5);
    EXPECT_FLOAT_EQ(c.DeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(c.UnscaledDeltaTime(), 0.5f);
    c.SetTimeScale(-1.0f);
    // The first step added 0.5 * 2 = 1.0 of scaled time and this one adds 0. Unscaled time reaches
    // 0.5 + 0.5 = 1.0, and the frame is counted even though scaled time stands still.
    c.Advance(0.5);
    EXPECT_EQ(c.TimeScale(), 0.0f);
    EXPECT_DOUBLE_EQ(c.Time(), 1.0);
    EXPECT_DOUBLE_EQ(c.UnscaledTime(), 1.0);
    EXPECT_EQ(c.FrameCount(), 2);
}

TEST(ClockTest, ManualClockFollowsFramesExactly) {
    ManualWallClock w(*ParseIsoDateTime("2026-12-22T10:00:00Z"), true);
    // 5400 frames of 1/60 s make 90 s. Cutting each frame to whole 100 ns would lose two thirds of
    // a tick per frame, 0.36 ms in all, and that would show in the seven decimals.
    for (int i = 0; i < 60 * 90; ++i)
        w.OnFrame(1.0 / 60.0);
    EXPECT_EQ(FormatIsoDateTime(w.UtcNow()), "2026-12-22T10:01:30.0000000Z");
    w.Advance(*ParseDuration("2h30m"));
    // The offset is reported beside the UTC moment and does not shift it: 10:01:30 plus 2h30m is
    // still 12:31:30.
    w.SetLocalOffset(minutes{-300});
    EXPECT_EQ(FormatIsoDateTime(w.LocalNow().utc), "2026-12-22T12:31:30.0000000Z");
    EXPECT_EQ(w.LocalNow().offset, minutes{-300});
}

TEST(ClockTest, TheLocalOffsetIsReadFarIntoTheFuture) {
    // The offset of the machine's zone, for moments past the end of system_clock's nanoseconds.
    const ManualWallClock w(*ParseIsoDateTime("2026-12-22T10:00:00Z"), false);
    for (const char* at :
         {"2026-12-22T10:00:00Z", "2300-01-01T00:00:00Z", "9999-12-31T23:59:59Z"}) {
        SCOPED_TRACE(at);
        const minutes offset = w.LocalOffset(*ParseIsoDateTime(at));
        // The machine's zone is unknown, so only the range is checked. An overflow on the way to
        // 2300 or 9999 would be likely to give an offset of more than a day.
        EXPECT_LE(abs(offset.count()), 24 * 60);
    }
}

TEST(ClockTest, ParsesIsoDateTimes) {
    struct Case {
        const char* text;
        const char* utc;  // nullptr: rejected
    };
    // An offset is subtracted to reach UTC, so 00:30-02:30 becomes 03:00. A missing zone means
    // UTC, missing seconds are 0 and a bare date is midnight. Decimals after the seventh are cut,
    // not rounded: .123456789 gives .1234567. Impossible dates, hour 24 and trailing text are
    // rejected.
    const Case cases[] = {
        {"2026-12-22T10:30:00Z", "2026-12-22T10:30:00.0000000Z"},
        {"2026-12-22T10:30:00.25+01:00", "2026-12-22T09:30:00.2500000Z"},
        {"2026-12-22T00:30-02:30", "2026-12-22T03:00:00.0000000Z"},
        {"2026-12-22 10:30:00", "2026-12-22T10:30:00.0000000Z"},
        {"2024-02-29", "2024-02-29T00:00:00.0000000Z"},
        {"2026-12-22T10:30:00.123456789Z", "2026-12-22T10:30:00.1234567Z"},
        {"2025-02-29", nullptr},
        {"2026-13-01T00:00:00Z", nullptr},
        {"2026-12-22T24:00:00Z", nullptr},
        {"2026-12-22T10:30:00Zjunk", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        auto t = ParseIsoDateTime(c.text);
        if (c.utc) {
            ASSERT_TRUE(t) << c.text;
            EXPECT_EQ(FormatIsoDateTime(*t), c.utc) << c.text;
        } else {
            EXPECT_FALSE(t) << c.text;
        }
    }
}

TEST(ClockTest, ParsesDurations) {
    struct Case {
        const char* text;
        double seconds;  // < 0: rejected
    };
    // The parts are added up: 1d2h3m4s is 86400 + 7200 + 180 + 4 = 93784. "ms" must be read as one
    // unit and not as minutes. A number without a unit, a unit without a number, an unknown unit
    // and a minus sign are rejected.
    const Case cases[] = {{"90s", 90},     {"2h30m", 9000},     {"7d", 604800}, {"1.5h", 5400},
                          {"250ms", 0.25}, {"1d2h3m4s", 93784}, {"", -1},       {"5", -1},
                          {"3x", -1},      {"h", -1},           {"-5s", -1}};
    for (const Case& c : cases) {
        auto d = ParseDuration(c.text);
        if (c.seconds >= 0) {
            ASSERT_TRUE(d) << c.text;
            EXPECT_DOUBLE_EQ(duration<double>(*d).count(), c.seconds) << c.text;
        } else {
            EXPECT_FALSE(d) << c.text;
        }
    }
}

}  // namespace
