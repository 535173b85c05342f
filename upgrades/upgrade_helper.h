// The one place that turns upgrade levels and owned flowers into the game's numbers: the hive
// limit, the comb's largest size, build prices and times, upgrade prices and the length of a
// fast-forward.
#pragma once

#include <cstdint>

#include "record/save_data.h"

namespace game {

// The summed bonuses of the flowers the player owns (percentages, and minutes for the last).
struct UpgradeEffect {
    int32_t BeesWaxCollectedPerHarvestPercent = 0;
    int32_t BeesWaxStoragePerBankPercantage = 0;
    int32_t HexBuildTimeReductionPercent = 0;
    int32_t HexBuildCostReductionPercent = 0;
    int32_t NectarCollectedPerHarvestPercent = 0;
    int32_t NectarStoragePerFlower = 0;
    int32_t NectarStorageBuildTimeReductionPercent = 0;
    int32_t NectarStorageBuildCostReductionPercent = 0;
    int32_t HouseBuildTimeReductionPercent = 0;
    int32_t HouseBuildCostReductionPercent = 0;
    int32_t BankBuildCostReductionPercent = 0;
    int32_t BankBuildTimetReductionPercent = 0;
    int32_t HoneyBuildCostReductionPercent = 0;
    int32_t HoneyBuildTimeReductionPercent = 0;
    int32_t ResourceUpgradeCostReductionPercent = 0;
    int32_t BeeUpgradeCostReductionPercent = 0;
    int32_t FastForwardTimeBonusMinutes = 0;

    friend bool operator==(const UpgradeEffect&, const UpgradeEffect&) = default;
};

// Which flower bonus lowers a building kind's price and construction time. The kinds say which
// they take (hive/kinds.cpp); this layer only knows the bonuses.
enum class BuildBonus { None, House, Bank, NectarStorage, Honey };

// Which price reduction applies to an upgrade kind.
enum class UpgradeCostGroup { Other, Resource, WorkerBee };

// An upgrade kind of the lab (upgrade_catalogue.h); each says which price reduction applies.
class UpgradeInfo;

class UpgradeHelper {
public:
    explicit UpgradeHelper(game::UpgradeData* upgrades) : UpgradeData(upgrades) {}

    // The helper of the run, or nullptr. Set by Create, cleared by Reset.
    [[nodiscard]] static UpgradeHelper* Instance();
    // Not owned: the upgrade record of the current run's save game.
    game::UpgradeData* UpgradeData = nullptr;
    // The summed flower bonuses, as of the last RecalculateBonuses.
    UpgradeEffect Bonus;

    // Makes the helper of the run for `upgrades` (replacing any earlier one) and returns it.
    static UpgradeHelper* Create(game::UpgradeData* upgrades);
    // No helper.
    static void Reset();
    // The run's MaxSwarmLevel upgrade: what the swarms may exceed SwarmMax by (0 without a
    // helper).
    [[nodiscard]] static int SwarmBonus();

    // The production rounds a closed hive makes in `rounds` whole minutes away: a quarter more
    // for each level of Idle Hive Activity (exactly `rounds` without a helper).
    [[nodiscard]] static int64_t IdleRounds(int64_t rounds);

    [[nodiscard]] static int32_t GetStartingPopulation() { return 3; }
    [[nodiscard]] int32_t GetMaxHives() const;
    [[nodiscard]] int32_t GetMaxHex() const;
    [[nodiscard]] int32_t UpgradeCostFor(const UpgradeInfo* info, int32_t baseCost) const;
    // The nominal seconds plus the bonus minutes; works without an instance (no bonus).
    [[nodiscard]] static float GetFastForwardTime(float totalSeconds);
    [[nodiscard]] float GetHexBuildTime(float baseBuildTime) const;
    // The price of the next cell of a hive that has built `hexesBuilt`: 1.1^h x 5, less the
    // bonus.
    [[nodiscard]] int32_t GetBuildHexCost(int32_t hexesBuilt) const;
    [[nodiscard]] float GetBuildTime(float buildTimeMax, BuildBonus bonus) const;
    [[nodiscard]] int32_t GetBuildCost(float buildCostBase, BuildBonus bonus) const;
    // Sums the bonuses of the owned flowers again.
    void RecalculateBonuses();

    // (1 - percent / 100) in single precision, as every reduction is computed; never below 0,
    // as eleven flowers of a kind would otherwise make a price pay the player.
    [[nodiscard]] static float Factor(int32_t percent) {
        const float factor = static_cast<float>(percent) * -0.01f + 1.0f;
        return factor > 0.0f ? factor : 0.0f;
    }
};

}  // namespace game
