// The texts the save game stores for times, durations and identities. Each comes with a writer
// and a strict reader: a reader returns nullopt (and a reason in `error`, when given) for
// anything the writer could not have produced, so a damaged save game is noticed, not guessed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/random.h"

namespace game {

// Save-time text: "MM/dd/yyyy HH:mm:ss ±hh:mm" of the local time, to whole seconds (a fraction
// is dropped), e.g. "12/17/2026 16:01:04 +00:00".
[[nodiscard]] std::string FormatSaveTime(const engine::LocalDateTime& t);
// Reads a save-time text back; the offset is honoured, so the UTC instant is exact.
[[nodiscard]] std::optional<engine::LocalDateTime> ParseSaveTime(std::string_view text,
                                                                 std::string* error = nullptr);
// A save-time text moved `back` into the past; nullopt when the text does not read.
[[nodiscard]] std::optional<engine::LocalDateTime> EarlierSaveTime(std::string_view text,
                                                                   engine::Ticks back);

// ISO text: "yyyy-MM-ddTHH:mm:ss.fffffff±hh:mm", e.g. "2026-12-17T16:01:04.1234567+00:00".
[[nodiscard]] std::string FormatIsoTime(const engine::LocalDateTime& t);
// The UTC instant written with offset +00:00.
[[nodiscard]] std::string FormatIsoTime(engine::WallTime utc);
// Exactly seven fraction digits and an explicit offset are required, as the writer always
// writes them; "Z", fewer or more digits are refused.
[[nodiscard]] std::optional<engine::LocalDateTime> ParseIsoTime(std::string_view text,
                                                                std::string* error = nullptr);

// Duration text: "[-][d.]hh:mm:ss[.fffffff]"; one hour is "01:00:00", and the fraction is
// written (always seven digits) only when there is one.
[[nodiscard]] std::string FormatDuration(engine::Ticks d);
// Hours 0-23, minutes and seconds 0-59, two digits each; a fraction of 1 to 7 digits is
// accepted (fewer digits mean tenths, hundredths, ...).
[[nodiscard]] std::optional<engine::Ticks> ParseDuration(std::string_view text,
                                                         std::string* error = nullptr);
// A span of time in the player's words, its two largest units: "45 s", "2 min 5 s",
// "3 h 20 min", "2 d 4 h", "10 y 3 d"; whole seconds, rounded down.
[[nodiscard]] std::string AwayDuration(double seconds);

// A 128-bit identifier.
struct Identity {
    std::array<uint8_t, 16> bytes{};
    friend bool operator==(const Identity&, const Identity&) = default;
};
// 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
[[nodiscard]] std::string FormatIdentity(const Identity& id);
// The 8-4-4-4-12 form only (no braces); hexadecimal digits of either case.
[[nodiscard]] std::optional<Identity> ParseIdentity(std::string_view text,
                                                    std::string* error = nullptr);
// A random version-4 identity.
[[nodiscard]] Identity NewIdentity(engine::Random& random);
[[nodiscard]] Identity NewIdentity(std::random_device& device);
// A new identity text drawn from the machine's entropy source.
[[nodiscard]] std::string NewIdentityText();

}  // namespace game
