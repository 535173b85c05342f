// The lab's price table: how many levels each upgrade kind has and what each level costs in
// honey. It is game data, the text asset "upgradeconfig": entries "<Kind>Lv<level>:<price>"
// separated by commas, read once a run into the run's table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// `target` without `trimString` at its start, as many times as it occurs there; an empty
// `trimString` leaves it as it is.
[[nodiscard]] std::string TrimStart(std::string_view target, std::string_view trimString);

class UpgradeConfiguration {
public:
    // The run's table: key "<Kind>Lv<level>", value the honey price of buying that level.
    [[nodiscard]] static std::unordered_map<std::string, int32_t>& UpgradeCostDictionary();
    // The price of the level after `level` of `kind`; 1 when the table has none.
    [[nodiscard]] static int32_t CostForUpgrade(std::string_view kind, int level);
    // The highest level the table names for `kind`; 0 when it names none.
    [[nodiscard]] static int MaxLevelForUpgrade(std::string_view kind);
};

class ConfigurationLoader {
public:
    // What reading a table gave: its entries in order, and the problem that stopped the reading
    // ("" when every piece was read).
    struct Read {
        std::vector<std::pair<std::string, int32_t>> Entries;
        std::string Problem;
    };
    // Reads `text`. A piece without ':', whose price is not a whole number, or whose key came
    // before stops the reading there; the entries before it are kept.
    [[nodiscard]] static Read Parse(std::string_view text);
    // Replaces the run's table with what `text` gives; returns the problem, "" for none.
    static std::string LoadConfig(std::string_view text);
    // The smallest valid table: one level costing 1 honey for every kind, a line each.
    [[nodiscard]] static std::string GenerateDefaultConfig();
};

}  // namespace game
