// Counters in boxes of a fixed size: a number that does not fit is shortened ("12.3K"), never cut
// off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui.h"

namespace game {

// `n` in at most four characters and a suffix: 999, 1.2K, 12.3K, 123K, 1.2M, ... 9.2E (the
// largest 64-bit number). Rounded down, so a shortened count never shows more than there is.
[[nodiscard]] std::string ShortNumber(int64_t n);

// Writes into `out` `value` (or "value/max") in full when it fits `box`'s width at `fontSize`,
// else with the numbers shortened. Reuses `out`'s buffer when nothing is shortened.
void FormatNumber(std::string& out, const engine::Text& box, float fontSize, int64_t value,
                  std::optional<int64_t> max = std::nullopt);

// Writes `value` (or "value/max") into `text` in full when it fits the text's box at its font
// size, else with the numbers shortened. Reuses the text's buffer when nothing is shortened.
void ShowNumber(engine::Text& text, int64_t value, std::optional<int64_t> max = std::nullopt);

}  // namespace game
