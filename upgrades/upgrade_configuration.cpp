/*
 * Reads the price text into the run's table and answers price and level questions from it.
 * LoadConfig has Parse split the text into entries and then refills the map behind
 * UpgradeCostDictionary, which CostForUpgrade and MaxLevelForUpgrade search by keys built from
 * kind and level. The table belongs to the installed run, so InstallUpgradeRun must come before
 * these calls, and LoadConfig before prices are asked for.
 */
#include "upgrades/upgrade_configuration.h"

#include <charconv>
#include <unordered_set>

#include <fmt/format.h>

#include "upgrades/run_upgrades.h"
#include "upgrades/upgrade_catalogue.h"

namespace game {

namespace {

// Spelled out instead of using std::isspace, whose answer depends on the locale and which is
// undefined for negative char values.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A whole number in the int32 range, with an optional sign and white space around it.
bool ParseInt(std::string_view text, int32_t& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // from_chars accepts a minus but no plus, hence the step above. It stops at the first
    // character that does not fit, so "5x" is refused only by the check of end; value has been
    // written by then and counts only when the result is true.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string TrimStart(std::string_view target, std::string_view trimString) {
    // Any string starts with an empty one, so without this check the loop would never end.
    if (!trimString.empty())
        while (target.starts_with(trimString))
            target.remove_prefix(trimString.size());
    return std::string(target);
}

std::unordered_map<std::string, int32_t>& UpgradeConfiguration::UpgradeCostDictionary() {
    return UpgradeRun().Costs;
}

int32_t UpgradeConfiguration::CostForUpgrade(std::string_view kind, int level) {
    const auto& table = UpgradeCostDictionary();
    // Widened before adding 1, so that the largest int level does not overflow.
    const auto found = table.find(fmt::format("{}Lv{}", kind, static_cast<int64_t>(level) + 1));
    // A gap in the table is therefore cheap, not closed: with Lv1 and Lv3 only, the second level
    // costs 1.
    return found == table.end() ? 1 : found->second;
}

int UpgradeConfiguration::MaxLevelForUpgrade(std::string_view kind) {
    const std::string prefix = fmt::format("{}Lv", kind);
    int highest = 0;
    // The map has no order, so the whole table is searched for the highest level. Gaps do not
    // matter: Lv1 and Lv3 give 3.
    for (const auto& [key, price] : UpgradeCostDictionary()) {
        if (!key.starts_with(prefix))
            continue;
        int32_t level = 0;
        // A key of another kind that merely starts alike ("…Lv1x") names no level.
        if (ParseInt(TrimStart(key, prefix), level) && level > highest)
            highest = level;
    }
    return highest;
}

ConfigurationLoader::Read ConfigurationLoader::Parse(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t offset = 0;
    if (text.starts_with(kByteOrderMark))
        offset = kByteOrderMark.size();
    Read read;
    std::unordered_set<std::string_view> seen;
    int piece = 0;
    // The last piece ends at text.size() and moves offset one past it, which ends the loop. A
    // closing comma leaves one empty piece, skipped below.
    while (offset <= text.size()) {
        const size_t comma = std::min(text.find(',', offset), text.size());
        const std::string_view raw = text.substr(offset, comma - offset);
        const size_t begins = offset;
        offset = comma + 1;
        if (Trim(raw).empty())
            continue;
        // Where the piece's text begins, counted from 1 as an editor does.
        size_t at = begins;
        // Needs no bounds check: the piece is known to hold a character that is not white space.
        while (IsSpace(text[at]))
            ++at;
        // Empty pieces are not counted: in "A:1,,B" the faulty B is reported as piece 2, at
        // character 6.
        ++piece;
        const auto where = [&] {
            return fmt::format("piece {} (at character {}) \"{}\"", piece, at + 1, Trim(raw));
        };
        const size_t colon = raw.find(':');
        if (colon == std::string_view::npos) {
            read.Problem = fmt::format("{} has no ':'", where());
            break;
        }
        // Only the first two parts of a piece count: "Key:5:extra" is Key at 5.
        const std::string_view rest = raw.substr(colon + 1);
        const std::string_view value = rest.substr(0, rest.find(':'));
        int32_t price = 0;
        if (!ParseInt(value, price)) {
            read.Problem = fmt::format("{}: the price is not a whole number", where());
            break;
        }
        const std::string_view key = Trim(raw.substr(0, colon));
        // Keys are compared after trimming, so "A :1" and "A:2" clash. The set holds views into
        // text, which outlives it.
        if (seen.contains(key)) {
            read.Problem = fmt::format("{}: {} is named twice", where(), key);
            break;
        }
        seen.insert(key);
        read.Entries.emplace_back(std::string(key), price);
    }
    return read;
}

std::string ConfigurationLoader::LoadConfig(std::string_view text) {
    Read read = Parse(text);
    auto& table = UpgradeConfiguration::UpgradeCostDictionary();
    // Cleared even when Parse met a problem: the table then holds just the entries before it, with
    // nothing left from an earlier load.
    table.clear();
    for (auto& [key, price] : read.Entries)
        table.emplace(std::move(key), price);
    return read.Problem;
}

std::string ConfigurationLoader::GenerateDefaultConfig() {
    std::string text;
    for (const std::string_view kind : UpgradeInfoKinds()) {
        if (!text.empty())
            text += '\n';
        // The comma after the last entry is harmless, as Parse skips the empty piece behind it.
        text += fmt::format("{}Lv1:1,", kind);
    }
    return text;
}

}  // namespace game
