/*
 * Converts local date-times, durations, 16-byte identities and spans of time to text, and reads
 * all but the last back. The date and duration parsers chain steps of one shared cursor; the first
 * step that fails ends the chain and leaves its reason in the optional error string. Both date
 * parsers collect raw numbers first and share one range check, which then subtracts the offset to
 * get the UTC instant. The date writers go the other way: they add the offset, keep the result
 * within four-digit years and print the calendar parts.
 */
#include "record/text_formats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

using namespace std::chrono;

// One tick is 100 ns, so a second's fraction fills exactly seven decimal digits; the padding in
// the writers and the scaling in Fraction rely on this.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// The widest offset a date-time text may carry, as the platform's date-time type allows.
constexpr int kMaxOffsetMinutes = 14 * 60;

// The numbers as written, not yet checked against the calendar. A format without a fraction leaves
// fractionTicks at 0.
struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fractionTicks = 0;
    int offsetMinutes = 0;
};

// Reads a text left to right; every step fails with a reason that names what was expected.
class Reader {
public:
    // Keeps only a view, so the text must outlive the reader. `error` may be null, and the reasons
    // are then dropped.
    Reader(std::string_view text, std::string* error) : s_(text), error_(error) {}

    bool Digits(int count, int& out, const char* what) {
        int v = 0;
        for (int k = 0; k < count; ++k) {
            // The cursor moves past each good digit, so on failure it stands on the offending
            // character, and that is the position reported.
            if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9')
                return Fail(fmt::format("expected {} digits for the {}", count, what));
            v = v * 10 + (s_[i_++] - '0');
        }
        // Written only once all the digits are read; a failed step leaves the caller's value as it
        // was.
        out = v;
        return true;
    }
    bool Char(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return Fail(fmt::format("expected '{}'", c));
    }
    // Has no bounds check: the caller must already have looked at the `n` characters it passes
    // over.
    void Skip(size_t n) { i_ += n; }
    bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    // For optional parts: a missing character is not an error here, unlike in Char, and the cursor
    // stays put.
    bool TryChar(char c) {
        if (!Peek(c))
            return false;
        ++i_;
        return true;
    }
    // At least `min` and at most `max` digits, as ticks (seven digits' worth).
    bool Fraction(int min, int max, int64_t& ticks) {
        int count = 0;
        int64_t v = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            // Checked before the digit is added, so with the limit of 7 used here the value stays
            // at or below 9,999,999.
            if (++count > max)
                return Fail(fmt::format("more than {} fraction digits", max));
            v = v * 10 + (s_[i_++] - '0');
        }
        if (count < min) {
            return Fail(min == max ? fmt::format("expected {} fraction digits", min)
                                   : "expected fraction digits");
        }
        // Scales a short fraction up to ticks: "5" has one digit, is multiplied by ten six times
        // and gives 5,000,000 ticks, half a second.
        for (int k = count; k < 7; ++k)
            v *= 10;
        ticks = v;
        return true;
    }
    bool Offset(int& minutes) {
        int sign = 0;
        if (TryChar('+'))
            sign = 1;
        else if (TryChar('-'))
            sign = -1;
        else
            return Fail("expected the offset (+hh:mm or -hh:mm)");
        int h = 0, m = 0;
        if (!Digits(2, h, "offset hours") || !Char(':') || !Digits(2, m, "offset minutes"))
            return false;
        // Tested on the sum, so "+14:00" (840 minutes) passes and "+14:01" does not.
        if (m > 59 || h * 60 + m > kMaxOffsetMinutes)
            return Fail("offset out of range");
        // The sign covers hours and minutes together: "-05:30" gives -330.
        minutes = sign * (h * 60 + m);
        return true;
    }
    bool End() {
        if (i_ != s_.size())
            return Fail("unexpected text at the end");
        return true;
    }
    // Returns false in every case, so a step can report and fail in one statement; functions
    // returning an optional follow it with `, std::nullopt`.
    bool Fail(const std::string& why) {
        if (error_) {
            *error_ = fmt::format("'{}': {} at position {}", s_, why, i_ + 1);
        }
        return false;
    }

private:
    std::string_view s_;
    // Index of the next unread character, counted from 0; messages add 1.
    size_t i_ = 0;
    std::string* error_;
};

// Runs after the whole text has been read, so its reasons carry the position just past the end
// rather than that of the bad field.
std::optional<engine::LocalDateTime> Assemble(const Fields& f, Reader& r) {
    if (f.year < 1)
        return r.Fail("year out of range"), std::nullopt;
    if (f.month < 1 || f.month > 12)
        return r.Fail("month out of range"), std::nullopt;
    const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)},
                              day{static_cast<unsigned>(f.day)}};
    // ok() knows the month lengths and leap years: 29 February passes for 2028 and fails for 2027.
    if (f.day < 1 || !date.ok())
        return r.Fail("day out of range for the month"), std::nullopt;
    // Only upper bounds are needed, as Digits reads no sign and cannot give a negative number.
    if (f.hour > 23 || f.minute > 59 || f.second > 59)
        return r.Fail("time of day out of range"), std::nullopt;
    const engine::WallTime local = time_point_cast<engine::Ticks>(sys_days{date}) + hours{f.hour} +
                                   minutes{f.minute} + seconds{f.second} +
                                   engine::Ticks{f.fractionTicks};
    const minutes offset{f.offsetMinutes};
    // The text holds local time, so the offset is taken away: 12:00 +02:00 is stored as 10:00 UTC,
    // with the offset kept beside it.
    return engine::LocalDateTime{local - offset, offset};
}

std::string OffsetText(minutes offset) {
    const int total = static_cast<int>(offset.count());
    // Splitting the magnitude keeps the sign out of both parts: -90 gives "-01:30".
    const int a = total < 0 ? -total : total;
    return fmt::format("{}{:02}:{:02}", total < 0 ? '-' : '+', a / 60, a % 60);
}

// The local time a text is written for: the four-digit years hold 0001 to 9999, so a clock
// beyond them writes the nearest end, which still reads back.
engine::WallTime WritableLocalTime(const engine::LocalDateTime& t) {
    constexpr engine::WallTime kFirst{sys_days{year{1} / January / 1}.time_since_epoch()};
    constexpr engine::WallTime kLast{
        (sys_days{year{9999} / December / 31} + days{1}).time_since_epoch() - engine::Ticks{1}};
    // Clamped before the offset is added, so the sum cannot leave the range of the ticks.
    const engine::WallTime utc = std::clamp(t.utc, kFirst - days{1}, kLast + days{1});
    return std::clamp(utc + t.offset, kFirst, kLast);
}

}  // namespace

std::string FormatSaveTime(const engine::LocalDateTime& t) {
    // floor rounds towards the past, also before 1970 where the tick count is negative; a plain
    // cast would round those times up to the next second.
    const engine::CalendarTime b = engine::SplitWallTime(floor<seconds>(WritableLocalTime(t)));
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02} {}",
                       static_cast<unsigned>(b.date.month()), static_cast<unsigned>(b.date.day()),
                       static_cast<int>(b.date.year()), b.time.hours().count(),
                       b.time.minutes().count(), b.time.seconds().count(), OffsetText(t.offset));
}

std::optional<engine::LocalDateTime> ParseSaveTime(std::string_view text, std::string* error) {
    Reader r(text, error);
    Fields f;
    // The order of the steps is the format itself, and || stops at the first failure, so a later
    // step cannot overwrite its reason.
    if (!r.Digits(2, f.month, "month") || !r.Char('/') || !r.Digits(2, f.day, "day") ||
        !r.Char('/') || !r.Digits(4, f.year, "year") || !r.Char(' ') ||
        !r.Digits(2, f.hour, "hour") || !r.Char(':') || !r.Digits(2, f.minute, "minute") ||
        !r.Char(':') || !r.Digits(2, f.second, "second") || !r.Char(' ') ||
        !r.Offset(f.offsetMinutes) || !r.End())
        return std::nullopt;
    return Assemble(f, r);
}

// Moves only the UTC instant; the offset stays as read, so the result is still written in the same
// local offset.
std::optional<engine::LocalDateTime> EarlierSaveTime(std::string_view text, engine::Ticks back) {
    auto t = ParseSaveTime(text);
    if (t)
        t->utc -= back;
    return t;
}

std::string FormatIsoTime(const engine::LocalDateTime& t) {
    const engine::CalendarTime b = engine::SplitWallTime(WritableLocalTime(t));
    // Subseconds are counted in ticks, so the zero padding matters: 1234 ticks must read
    // ".0001234".
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}",
                       static_cast<int>(b.date.year()), static_cast<unsigned>(b.date.month()),
                       static_cast<unsigned>(b.date.day()), b.time.hours().count(),
                       b.time.minutes().count(), b.time.seconds().count(),
                       b.time.subseconds().count(), OffsetText(t.offset));
}

std::string FormatIsoTime(engine::WallTime utc) {
    return FormatIsoTime(engine::LocalDateTime{utc, minutes{0}});
}

std::optional<engine::LocalDateTime> ParseIsoTime(std::string_view text, std::string* error) {
    Reader r(text, error);
    Fields f;
    // Nothing separates the fraction from the offset; Fraction stops at the sign, which Offset
    // then reads.
    if (!r.Digits(4, f.year, "year") || !r.Char('-') || !r.Digits(2, f.month, "month") ||
        !r.Char('-') || !r.Digits(2, f.day, "day") || !r.Char('T') ||
        !r.Digits(2, f.hour, "hour") || !r.Char(':') || !r.Digits(2, f.minute, "minute") ||
        !r.Char(':') || !r.Digits(2, f.second, "second") || !r.Char('.') ||
        !r.Fraction(7, 7, f.fractionTicks) || !r.Offset(f.offsetMinutes) || !r.End())
        return std::nullopt;
    return Assemble(f, r);
}

// Example: minus 1 day, 1 h, 1 min and 1.5 s has days = 1, secs = 3661 and fraction = 5,000,000,
// and gives "-1.01:01:01.5000000". Zero gives "00:00:00".
std::string FormatDuration(engine::Ticks d) {
    const int64_t ticks = d.count();
    // The magnitude as unsigned, so the most negative value has one too.
    const uint64_t a = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const uint64_t days = a / kTicksPerDay;
    const uint64_t rest = a % kTicksPerDay;
    const uint64_t fraction = rest % kTicksPerSecond;
    const uint64_t secs = rest / kTicksPerSecond;
    std::string out = ticks < 0 ? "-" : "";
    if (days > 0)
        out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", secs / 3600, secs / 60 % 60, secs % 60);
    if (fraction > 0)
        out += fmt::format(".{:07}", fraction);
    return out;
}

std::optional<engine::Ticks> ParseDuration(std::string_view text, std::string* error) {
    Reader r(text, error);
    const bool negative = r.TryChar('-');
    // Days are optional, so the leading number is days when a '.' follows it, else hours.
    size_t lead = negative ? 1 : 0;
    // Looks ahead in the text without moving the reader. In "1.02:00:00" the digits end at '.', so
    // they are days; in "02:00:00.5" they end at ':', so the reader starts on the hours.
    size_t k = lead;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9')
        ++k;
    uint64_t days = 0;
    if (k < text.size() && text[k] == '.') {
        if (k == lead || k - lead > 8)
            return r.Fail("expected the days"), std::nullopt;
        for (size_t p = lead; p < k; ++p)
            days = days * 10 + static_cast<uint64_t>(text[p] - '0');
        // Brings the reader level with the scan, past the digits and the dot; a minus sign was
        // already consumed.
        r.Skip(k + 1 - lead);
    }
    int h = 0, m = 0, s = 0;
    int64_t fraction = 0;
    if (!r.Digits(2, h, "hours") || !r.Char(':') || !r.Digits(2, m, "minutes") || !r.Char(':') ||
        !r.Digits(2, s, "seconds"))
        return std::nullopt;
    // A dot promises a fraction, so at least one digit must follow it.
    if (r.TryChar('.') && !r.Fraction(1, 7, fraction))
        return std::nullopt;
    if (!r.End())
        return std::nullopt;
    if (h > 23 || m > 59 || s > 59)
        return r.Fail("hours, minutes or seconds out of range"), std::nullopt;
    // In unsigned arithmetic, so the most negative duration reads back too. Days have at most
    // 8 digits, so nothing here wraps.
    const uint64_t magnitude =
        days * static_cast<uint64_t>(kTicksPerDay) +
        static_cast<uint64_t>((int64_t{h} * 3600 + m * 60 + s) * kTicksPerSecond + fraction);
    // A signed 64-bit count reaches one tick further below zero than above it, so a minus sign
    // allows a magnitude of 2^63 instead of 2^63 - 1.
    const uint64_t limit =
        static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return r.Fail("out of range"), std::nullopt;
    return engine::Ticks{negative ? static_cast<int64_t>(0 - magnitude)
                                  : static_cast<int64_t>(magnitude)};
}

std::string FormatIdentity(const Identity& id) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < id.bytes.size(); ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, two digits a byte, which makes the groups
        // 8-4-4-4-12 and the total 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kHex[id.bytes[i] >> 4];
        out += kHex[id.bytes[i] & 0xF];
    }
    return out;
}

std::optional<Identity> ParseIdentity(std::string_view text, std::string* error) {
    Reader r(text, error);
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Comes first because the loop indexes the text without bounds checks: 16 bytes of two digits
    // and four dashes use exactly 36 characters.
    if (text.size() != 36)
        return r.Fail("expected 36 characters (8-4-4-4-12)"), std::nullopt;
    Identity id;
    size_t pos = 0;
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            if (text[pos] != '-')
                return r.Fail(fmt::format("expected '-' at position {}", pos + 1)), std::nullopt;
            ++pos;
        }
        const int hi = nibble(text[pos]), lo = nibble(text[pos + 1]);
        // Tested before the two halves are joined, since -1 marks a character that is no
        // hexadecimal digit.
        if (hi < 0 || lo < 0) {
            return r.Fail(fmt::format("expected hexadecimal digits at position {}", pos + 1)),
                   std::nullopt;
        }
        id.bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
        pos += 2;
    }
    return id;
}

namespace {

// Overwrites six bits and leaves the other 122 as drawn: the high half of byte 6 becomes 4 (0xAB
// to 0x4B) and the top two bits of byte 8 become 10 (0xFF to 0xBF). In the text the third group
// starts with 4 and the fourth with 8, 9, a or b.
Identity MarkVersion4(Identity id) {
    id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);
    id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

}  // namespace

// Advances the caller's generator by two draws. Bytes are taken lowest first by shifting, so the
// result does not depend on the machine's byte order.
Identity NewIdentity(engine::Random& random) {
    Identity id;
    for (size_t half = 0; half < 2; ++half) {
        uint64_t v = random.NextU64();
        for (size_t k = 0; k < 8; ++k, v >>= 8)
            id.bytes[half * 8 + k] = static_cast<uint8_t>(v);
    }
    return MarkVersion4(id);
}

Identity NewIdentity(std::random_device& device) {
    Identity id;
    // Each draw from the device gives 32 bits, so four of them fill the 16 bytes.
    for (size_t k = 0; k < 16; k += 4) {
        uint32_t v = device();
        for (size_t b = 0; b < 4; ++b, v >>= 8)
            id.bytes[k + b] = static_cast<uint8_t>(v);
    }
    return MarkVersion4(id);
}

std::string NewIdentityText() {
    // Created on the first call and reused by later ones.
    static std::random_device device;
    return FormatIdentity(NewIdentity(device));
}

std::string AwayDuration(double seconds) {
    // Beyond a few thousand years the count stops mattering; the clamp keeps the cast defined.
    const auto s = static_cast<int64_t>(std::clamp(std::floor(seconds), 0.0, 0x1p52));
    constexpr int64_t kMinute = 60, kHour = 3600, kDay = 86400, kYear = 365 * kDay;
    // Leaves out a second unit that is zero: 3600 s is "1 h", and 12,000 s is "3 h 20 min".
    auto two = [](int64_t big, const char* bigUnit, int64_t small, const char* smallUnit) {
        return small == 0 ? fmt::format("{} {}", big, bigUnit)
                          : fmt::format("{} {} {} {}", big, bigUnit, small, smallUnit);
    };
    if (s < kMinute)
        return fmt::format("{} s", s);
    if (s < kHour)
        return two(s / kMinute, "min", s % kMinute, "s");
    if (s < kDay)
        return two(s / kHour, "h", s % kHour / kMinute, "min");
    // The remainder is cut to whole hours, so 1 day and 59 minutes reads just "1 d".
    if (s < kYear)
        return two(s / kDay, "d", s % kDay / kHour, "h");
    // A year counts as 365 days flat, without leap days.
    return two(s / kYear, "y", s % kYear / kDay, "d");
}

}  // namespace game
