// The texts of times, durations and identities: what the writers write, that the readers read
// it back exactly (offsets honoured), that a clock beyond the four-digit years still writes a
// text that reads, and that malformed texts are refused with a reason.
#include <gtest/gtest.h>

#include <set>

#include "record/text_formats.h"

namespace {

using namespace std::chrono;

// Dereferences the parse result unchecked, so a literal passed in has to be a valid ISO text.
engine::WallTime Utc(const char* iso) {
    return *engine::ParseIsoDateTime(iso);
}

// The offset does not move the instant. It only says which local fields are written: 16:01:04Z
// with 330 minutes is still that moment, written as 21:31:04 +05:30.
engine::LocalDateTime At(const char* utcIso, int offsetMinutes) {
    return {Utc(utcIso), minutes{offsetMinutes}};
}

// Compares the offset as well as the instant. With utc alone, a reader that converted correctly
// but lost the offset would pass, and the value would be written back as a different text.
bool Same(const engine::LocalDateTime& a, const engine::LocalDateTime& b) {
    return a.utc == b.utc && a.offset == b.offset;
}

TEST(SaveTimeText, WritesLocalFieldsWithTheOffsetAndReadsTheSameInstantBack) {
    struct Case {
        engine::LocalDateTime t;
        const char* text;
    };
    // The offset rows cross a date line on purpose: 04:01:04 less eight hours is 20:01:04 on the
    // day before, and 23:59:59 on the leap day plus one hour is 00:59:59 on March 1. The last two
    // rows are the first and last whole seconds the format can hold, which must come through
    // unchanged.
    const Case cases[] = {
        {At("2026-12-17T16:01:04Z", 0), "12/17/2026 16:01:04 +00:00"},
        {At("2026-12-17T16:01:04Z", 330), "12/17/2026 21:31:04 +05:30"},
        {At("2026-12-17T04:01:04Z", -480), "12/16/2026 20:01:04 -08:00"},
        {At("2028-02-29T23:59:59Z", 60), "03/01/2028 00:59:59 +01:00"},
        {At("0001-01-01T00:00:00Z", 0), "01/01/0001 00:00:00 +00:00"},
        {At("9999-12-31T23:59:59Z", 0), "12/31/9999 23:59:59 +00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::FormatSaveTime(c.t), c.text);
        std::string error;
        const auto back = game::ParseSaveTime(c.text, &error);
        // An ASSERT, because the result is dereferenced next. A failure here ends the whole test,
        // so later cases do not run.
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(Same(*back, c.t));
    }
}

// The fraction is cut, never rounded: .9999999 after 16:01:04 stays 16:01:04 and does not become
// 16:01:05. Cutting goes towards the past and not towards zero, which matters for negative counts:
// half a second before 1970 belongs to 23:59:59, while cutting towards zero would give midnight of
// 1970.
TEST(SaveTimeText, DropsTheFractionOfASecond) {
    const engine::LocalDateTime t = At("2026-12-17T16:01:04.9999999Z", 0);
    EXPECT_EQ(game::FormatSaveTime(t), "12/17/2026 16:01:04 +00:00");
    // The text carries no fraction, so what reads back is the whole second and not the instant
    // that was written.
    EXPECT_EQ(game::ParseSaveTime("12/17/2026 16:01:04 +00:00")->utc, Utc("2026-12-17T16:01:04Z"));
    // Before 1970 the whole second is still the earlier one.
    EXPECT_EQ(game::FormatSaveTime(At("1969-12-31T23:59:59.5Z", 0)), "12/31/1969 23:59:59 +00:00");
}

// Builds midnight UTC from calendar numbers, so that years such as 0, 10000 and 12026, which have
// no text between 0001 and 9999, can be used as cases.
engine::WallTime Day(int y, unsigned m, unsigned d) {
    return engine::WallTime{sys_days{year{y} / month{m} / day{d}}.time_since_epoch()};
}

TEST(TimeTexts, AClockBeyondTheFourDigitYearsWritesTheNearestEndWhichReadsBack) {
    struct Case {
        const char* name;
        engine::LocalDateTime t;
        const char* saveTime;
        const char* iso;
    };
    // The limit applies to the local time, not to UTC: 9999-12-31 20:00 UTC at +05:00 would be
    // 01:00 on the first day of year 10000, so it is written as the last moment of 9999, while the
    // same instant at +00:00 is written as it is. The offset is kept even when the time is
    // replaced. The last moment is 23:59:59 in a save time and has .9999999 added in the ISO form.
    const Case cases[] = {
        {"year 10000",
         {Day(10000, 1, 1), minutes{0}},
         "12/31/9999 23:59:59 +00:00",
         "9999-12-31T23:59:59.9999999+00:00"},
        {"year 12026, ahead of UTC",
         {Day(12026, 6, 1), minutes{330}},
         "12/31/9999 23:59:59 +05:30",
         "9999-12-31T23:59:59.9999999+05:30"},
        {"the last day, its local time past it",
         {Day(9999, 12, 31) + hours{20}, minutes{300}},
         "12/31/9999 23:59:59 +05:00",
         "9999-12-31T23:59:59.9999999+05:00"},
        {"the last day, as it is",
         {Day(9999, 12, 31) + hours{20}, minutes{0}},
         "12/31/9999 20:00:00 +00:00",
         "9999-12-31T20:00:00.0000000+00:00"},
        {"the far end of the clock",
         {engine::WallTime::max(), minutes{0}},
         "12/31/9999 23:59:59 +00:00",
         "9999-12-31T23:59:59.9999999+00:00"},
        {"before year 1",
         {Day(0, 6, 1), minutes{-480}},
         "01/01/0001 00:00:00 -08:00",
         "0001-01-01T00:00:00.0000000-08:00"},
        {"the near end of the clock",
         {engine::WallTime::min(), minutes{0}},
         "01/01/0001 00:00:00 +00:00",
         "0001-01-01T00:00:00.0000000+00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game::FormatSaveTime(c.t), c.saveTime);
        EXPECT_EQ(game::FormatIsoTime(c.t), c.iso);
        std::string error;
        // Checks only that the text reads. The instant is not compared, because in the rows beyond
        // the range the text names the end of the range and not c.t.
        EXPECT_TRUE(game::ParseSaveTime(game::FormatSaveTime(c.t), &error)) << error;
        EXPECT_TRUE(game::ParseIsoTime(game::FormatIsoTime(c.t), &error)) << error;
    }
}

TEST(SaveTimeText, RefusesMalformedTexts) {
    // Near misses of 12/17/2026 16:01:04 +00:00, each aimed at one rule, so that a refusal can be
    // traced to that rule. Fields have a fixed width, and a date has to exist in the calendar, not
    // just have a day up to 31.
    const char* bad[] = {
        "",
        "12-17-2026 16:01:04 +00:00",    // wrong date separators
        "12/17/2026T16:01:04 +00:00",    // wrong separator before the time
        "12/17/2026 16.01.04 +00:00",    // wrong time separators
        "13/17/2026 16:01:04 +00:00",    // month 13
        "00/17/2026 16:01:04 +00:00",    // month 0
        "02/30/2026 16:01:04 +00:00",    // Feb 30
        "02/29/2027 16:01:04 +00:00",    // not a leap year
        "12/00/2026 16:01:04 +00:00",    // day 0
        "12/17/2026 24:00:00 +00:00",    // hour 24
        "12/17/2026 16:60:04 +00:00",    // minute 60
        "12/17/2026 16:01:60 +00:00",    // second 60
        "12/17/2026 16:01:04",           // missing offset
        "12/17/2026 16:01:04 00:00",     // offset without sign
        "12/17/2026 16:01:04 +0000",     // offset without colon
        "12/17/2026 16:01:04 +15:00",    // offset too wide
        "12/17/2026 16:01:04 +01:60",    // offset minutes
        "12/17/2026 16:01:04 +00:00 x",  // junk at the end
        "12/17/2026 16:01:04.5 +00:00",  // a fraction
        "1/7/2026 16:01:04 +00:00",      // one-digit month and day
        "12/17/0000 16:01:04 +00:00",    // year 0
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(game::ParseSaveTime(text, &error));
        // The reason has to quote the refused text in full between single quotes. For the empty
        // text this looks for two quotes side by side.
        EXPECT_NE(error.find(std::string("'") + text + "'"), std::string::npos) << error;
    }
}

TEST(IsoText, WritesSevenFractionDigitsAndTheOffsetAndReadsBack) {
    struct Case {
        engine::LocalDateTime t;
        const char* text;
    };
    // The fraction always has seven digits, so one digit step is 100 nanoseconds: half a second is
    // written .5000000, and the smallest step .0000001 must survive the shift to local time. In
    // the last row 03:00 less eight hours also falls back into the year before.
    const Case cases[] = {
        {At("2026-12-17T16:01:04.1234567Z", 0), "2026-12-17T16:01:04.1234567+00:00"},
        {At("2026-12-17T16:01:04Z", 0), "2026-12-17T16:01:04.0000000+00:00"},
        {At("2026-12-17T20:00:00.5Z", 330), "2026-12-18T01:30:00.5000000+05:30"},
        {At("2026-01-01T03:00:00.0000001Z", -480), "2025-12-31T19:00:00.0000001-08:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::FormatIsoTime(c.t), c.text);
        std::string error;
        const auto back = game::ParseIsoTime(c.text, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(Same(*back, c.t));
    }
    // This call passes a bare instant without an offset, and the text is then written at +00:00.
    EXPECT_EQ(game::FormatIsoTime(Utc("2026-12-17T16:01:04.25Z")),
              "2026-12-17T16:01:04.2500000+00:00");
}

TEST(IsoText, RefusesMalformedTexts) {
    // The reader takes the writer's own form only: exactly seven fraction digits and a numeric
    // offset. Z is refused although it would name the same instant as +00:00. An offset of 14:01
    // is already too wide.
    const char* bad[] = {
        "",
        "2026-12-17T16:01:04.123456+00:00",    // six fraction digits
        "2026-12-17T16:01:04.12345678+00:00",  // eight fraction digits
        "2026-12-17T16:01:04+00:00",           // no fraction
        "2026-12-17T16:01:04.1234567Z",        // Z instead of an offset
        "2026-12-17T16:01:04.1234567",         // missing offset
        "2026-12-17 16:01:04.1234567+00:00",   // blank instead of T
        "2026/12/17T16:01:04.1234567+00:00",   // wrong date separators
        "2026-13-17T16:01:04.1234567+00:00",   // month 13
        "2026-02-30T16:01:04.1234567+00:00",   // Feb 30
        "2026-12-17T24:00:00.0000000+00:00",   // hour 24
        "2026-12-17T16:01:04.1234567+00:00 ",  // junk at the end
        "2026-12-17T16:01:04.1234567+14:01",   // offset too wide
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(game::ParseIsoTime(text, &error));
        // Any reason will do here, whereas the save time test also requires the refused text to be
        // quoted in it.
        EXPECT_FALSE(error.empty());
    }
}

TEST(DurationText, WritesTheConstantFormAndReadsBack) {
    struct Case {
        engine::Ticks d;
        const char* text;
    };
    // Days and fraction appear only when they are not zero: 23:59:59 has neither, and 24 hours
    // become 1.00:00:00. A fraction is always written with seven digits, so 500 milliseconds give
    // .5000000. One minus sign stands for the whole value, not for single fields. The last row is
    // the largest tick count that 64 signed bits hold.
    const Case cases[] = {
        {hours{1}, "01:00:00"},
        {engine::Ticks{0}, "00:00:00"},
        {seconds{59}, "00:00:59"},
        {hours{23} + minutes{59} + seconds{59}, "23:59:59"},
        {hours{24}, "1.00:00:00"},
        {-(days{1} + hours{2} + minutes{3} + seconds{4} + milliseconds{500}),
         "-1.02:03:04.5000000"},
        {engine::Ticks{1}, "00:00:00.0000001"},
        {-engine::Ticks{1}, "-00:00:00.0000001"},
        {days{10675199} + hours{2} + minutes{48} + seconds{5} + engine::Ticks{4775807},
         "10675199.02:48:05.4775807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::FormatDuration(c.d), c.text);
        std::string error;
        const auto back = game::ParseDuration(c.text, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->count(), c.d.count());
    }
    // The most negative value has a text too, and one tick more than the range has none.
    EXPECT_EQ(game::FormatDuration(engine::Ticks::min()), "-10675199.02:48:05.4775808");
    // The negative side reaches one tick further than the positive. A reader that builds the
    // magnitude as a positive count and negates it afterwards would overflow on this text, while
    // the same digits without the minus must be refused.
    EXPECT_EQ(game::ParseDuration("-10675199.02:48:05.4775808"), engine::Ticks::min());
    EXPECT_FALSE(game::ParseDuration("10675199.02:48:05.4775808"));
}

TEST(DurationText, ReadsShorterFractionsAsLeadingDigits) {
    // A short fraction is filled with zeros on the right: .5 is 5,000,000 ticks, which with
    // 10,000,000 for the second makes 15,000,000. Read as a plain number it would add only 5
    // ticks.
    EXPECT_EQ(game::ParseDuration("00:00:01.5")->count(), 15'000'000);
    EXPECT_EQ(game::ParseDuration("00:00:00.25")->count(), 2'500'000);
}

TEST(DurationText, RefusesMalformedTexts) {
    // Hours stop at 23 because a full day belongs in the day field. The row with 99999999 days is
    // well formed and fails only on range, since the largest count has 10675199 days.
    const char* bad[] = {
        "",
        "1:00:00",            // one-digit hours
        "01:00",              // no seconds
        "24:00:00",           // hours beyond a day
        "00:60:00",           // minute 60
        "00:00:60",           // second 60
        "01:00:00.",          // point without digits
        "01:00:00.12345678",  // eight fraction digits
        "1:02:03:04",         // days with a colon
        ".01:00:00",          // point without days
        "+01:00:00",          // plus sign
        "01:00:00 ",          // junk at the end
        "99999999.00:00:00",  // too many days for the range
        "--01:00:00",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(game::ParseDuration(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(IdentityText, WritesLowerCaseGroupsAndReadsEitherCase) {
    // The bytes are all different, so a swapped pair would show. They are written in stored order,
    // two digits each with the leading zero kept, and hyphens follow the 4th, 6th, 8th and 10th
    // byte.
    const game::Identity id{{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0x82, 0x93, 0xa4, 0xb5,
                             0xc6, 0xd7, 0xe8, 0xf9}};
    const std::string text = game::FormatIdentity(id);
    EXPECT_EQ(text, "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
    EXPECT_EQ(game::ParseIdentity(text), id);
    EXPECT_EQ(game::ParseIdentity("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"), id);
}

TEST(IdentityText, RefusesMalformedTexts) {
    // The row with shifted groups has the right length and the right number of digits and hyphens,
    // so a reader has to check where the hyphens stand and not only count.
    const char* bad[] = {
        "",
        "0a1b2c3d4e5f607182 93a4b5c6d7e8f9",       // no hyphens
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f",     // one digit short
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f90",   // one digit long
        "0a1b2c3d-4e5f-6071-8293_a4b5c6d7e8f9",    // wrong separator
        "0a1b2c3-d4e5f-6071-8293-a4b5c6d7e8f9",    // groups shifted
        "0a1b2c3g-4e5f-6071-8293-a4b5c6d7e8f9",    // not hexadecimal
        "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",  // braces
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(game::ParseIdentity(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(IdentityText, NewIdentitiesAreVersionFourAndDistinct) {
    engine::Random random(7);
    std::random_device device;
    // Both generators share this set, so an identity that one makes after the other counts as a
    // repeat too.
    std::set<std::string> seen;
    for (int k = 0; k < 1000; ++k) {
        for (const game::Identity& id : {game::NewIdentity(random), game::NewIdentity(device)}) {
            const std::string text = game::FormatIdentity(id);
            // Index 14 is the first digit of the third group, after 8 digits, a hyphen, 4 digits
            // and a hyphen; it holds the version. Index 19 opens the fourth group, where the two
            // top bits are fixed to 1 and 0, which leaves 8, 9, a or b.
            EXPECT_EQ(text[14], '4') << text;
            EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
            EXPECT_TRUE(seen.insert(text).second) << text;
        }
    }
    // The same seed gives the same identities.
    engine::Random a(99), b(99);
    EXPECT_EQ(game::NewIdentity(a), game::NewIdentity(b));
    // No generator is passed here, so two calls in a row must not both start from the same fixed
    // seed.
    EXPECT_NE(game::NewIdentityText(), game::NewIdentityText());
}

}  // namespace
