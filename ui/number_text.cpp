#include "ui/number_text.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/engine.h"

namespace game {

std::string ShortNumber(int64_t n) {
    // Magnitudes as unsigned, so the smallest 64-bit number has one too.
    const bool negative = n < 0;
    const uint64_t m = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const char* sign = negative ? "-" : "";
    if (m < 1000)
        return fmt::format("{}{}", sign, m);
    static constexpr const char kSuffixes[] = {'K', 'M', 'B', 'T', 'P', 'E'};
    uint64_t unit = 1000;
    size_t k = 0;
    while (k + 1 < std::size(kSuffixes) && m / unit >= 1000) {
        unit *= 1000;
        ++k;
    }
    const uint64_t whole = m / unit;
    if (whole >= 100)
        return fmt::format("{}{}{}", sign, whole, kSuffixes[k]);
    // One decimal, cut rather than rounded: 12.39K reads 12.3K.
    const uint64_t tenth = (m % unit) / (unit / 10);
    if (tenth == 0)
        return fmt::format("{}{}{}", sign, whole, kSuffixes[k]);
    return fmt::format("{}{}.{}{}", sign, whole, tenth, kSuffixes[k]);
}

void FormatNumber(std::string& out, const engine::Text& box, float fontSize, int64_t value,
                  std::optional<int64_t> max) {
    out.clear();
    if (max)
        fmt::format_to(std::back_inserter(out), "{0}/{1}", value, *max);
    else
        fmt::format_to(std::back_inserter(out), "{0}", value);
    const float room = box.sizeDelta.x;
    if (room <= 0.0f ||
        box.GetEngine().GetPlatform().Text().Measure(out, fontSize, box.bold).x <= room)
        return;
    out = max ? fmt::format("{0}/{1}", ShortNumber(value), ShortNumber(*max)) : ShortNumber(value);
}

void ShowNumber(engine::Text& text, int64_t value, std::optional<int64_t> max) {
    // The shortest form may still be wider than a narrow box: then it is drawn smaller.
    text.shrinkToFit = true;
    FormatNumber(text.text, text, text.fontSize, value, max);
}

}  // namespace game
