/*
 * Keeps the installed run's upgrade numbers and computes limits, prices and times from them. Two
 * sources feed the results: levels, read live through the UpgradeData pointer, and flower bonuses,
 * summed into Bonus by RecalculateBonuses and reused until its next call. Reductions pass through
 * Factor, and prices are then cut to whole numbers by Truncate. A run must be installed before
 * Instance or Create is called, as the helper lives in its RunUpgrades.
 */
#include "upgrades/upgrade_helper.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/saturating.h"
#include "record/run_records.h"
#include "record/save_data.h"
#include "upgrades/common_upgrades.h"
#include "upgrades/run_upgrades.h"
#include "upgrades/upgrade_catalogue.h"

namespace game {

namespace {

InstalledPart<RunUpgrades> installed{"the upgrade numbers"};

// A price in whole honey, wax or nectar; one past the 32-bit range (a cell price after
// hundreds of cells, a reduction read from a damaged file) is held at its end.
int32_t Truncate(double v) {
    return engine::SaturatingTrunc(v);
}

}  // namespace

RunUpgrades& UpgradeRun() {
    return installed.Get();
}

void InstallUpgradeRun(RunUpgrades* upgrades) {
    installed.Install(upgrades);
}

UpgradeHelper* UpgradeHelper::Instance() {
    return UpgradeRun().Helper.get();
}

// The new helper starts with an empty Bonus, so flower bonuses count only after
// RecalculateBonuses. Any earlier helper is destroyed here, and pointers to it become invalid.
UpgradeHelper* UpgradeHelper::Create(game::UpgradeData* upgrades) {
    UpgradeRun().Helper = std::make_unique<UpgradeHelper>(upgrades);
    return Instance();
}

void UpgradeHelper::Reset() {
    UpgradeRun().Helper.reset();
}

int UpgradeHelper::SwarmBonus() {
    const UpgradeHelper* helper = Instance();
    return helper && helper->UpgradeData
               ? helper->UpgradeData->WorkerBeeUpgrades.MaxSwarmLevel.Level
               : 0;
}

int64_t UpgradeHelper::IdleRounds(int64_t rounds) {
    const UpgradeHelper* helper = Instance();
    // Zero or negative rounds come back unchanged, so the arithmetic below deals with positive
    // numbers only.
    if (!helper || !helper->UpgradeData || rounds <= 0)
        return rounds;
    // A stored level past any table's reach reads as the most it can give.
    const int64_t level =
        std::clamp<int64_t>(helper->UpgradeData->FlowerUpgrades.IdleActionPerTime.Level, 0, 1000);
    // Also keeps the division by level below from dividing by zero.
    if (level == 0)
        return rounds;
    // rounds + rounds x level / 4, without overflow: ten years away is a few million rounds,
    // a stored time may say far more.
    constexpr int64_t kMost = int64_t{1} << 62;
    const int64_t quarters = rounds / 4;
    // Tests by division whether the sum would pass kMost, since multiplying first could itself
    // overflow.
    if (quarters > (kMost - rounds) / level)
        return kMost;
    // Whole quarters and the remainder are multiplied apart, which gives the rounded-down result
    // without ever forming rounds x level. With 10 rounds at level 3: 10 + 2 x 3 + 2 x 3 / 4 = 10
    // + 6 + 1 = 17.
    return std::min(kMost, rounds + quarters * level + (rounds % 4) * level / 4);
}

// One hive is there without any upgrade; level 2 allows three.
int32_t UpgradeHelper::GetMaxHives() const {
    return UpgradeData
               ? engine::SaturatingAdd(UpgradeData->BeeKeeperUpgrades.ConcurrentHives.Level, 1)
               : 1;
}

int32_t UpgradeHelper::GetMaxHex() const {
    const int32_t level = UpgradeData ? UpgradeData->HiveUpgrades.MaximumHiveHexSize.Level : 0;
    // 50 cells to begin with and 50 more per level, so level 3 gives 200. Both steps saturate, so
    // a huge stored level cannot wrap to a negative limit.
    return engine::SaturatingAdd(engine::SaturatingMul(level, 50), 50);
}

// A null info counts as Other and pays the full price. With a 50 percent reduction a resource
// upgrade of 7 costs 3, as the fraction is dropped.
int32_t UpgradeHelper::UpgradeCostFor(const UpgradeInfo* info, int32_t baseCost) const {
    const UpgradeCostGroup group = info ? info->CostGroup() : UpgradeCostGroup::Other;
    switch (group) {
        case UpgradeCostGroup::Resource:
            return Truncate(baseCost * Factor(Bonus.ResourceUpgradeCostReductionPercent));
        case UpgradeCostGroup::WorkerBee:
            return Truncate(baseCost * Factor(Bonus.BeeUpgradeCostReductionPercent));
        case UpgradeCostGroup::Other:
            break;
    }
    return baseCost;
}

float UpgradeHelper::GetFastForwardTime(float totalSeconds) {
    const UpgradeHelper* helper = Instance();
    const int32_t bonus = helper ? helper->Bonus.FastForwardTimeBonusMinutes : 0;
    // The bonus is in minutes and the total in seconds: 3600 with a bonus of 5 gives 3900.
    return totalSeconds + static_cast<float>(bonus) * 60.0f;
}

float UpgradeHelper::GetHexBuildTime(float baseBuildTime) const {
    return baseBuildTime * Factor(Bonus.HexBuildTimeReductionPercent);
}

int32_t UpgradeHelper::GetBuildHexCost(int32_t hexesBuilt) const {
    const int32_t built = hexesBuilt;
    const double factor = Factor(Bonus.HexBuildCostReductionPercent);
    // Without a bonus the first cell costs 5, and after ten built 1.1^10 x 5 = 12.97 gives 12. The
    // growth is computed in double and cut once at the end, so fractions do not add up from cell
    // to cell.
    return Truncate(std::pow(1.1, built) * 5.0 * factor);
}

// Times stay fractional, unlike the prices of GetBuildCost. A reduction of 100 percent or more
// gives 0.
float UpgradeHelper::GetBuildTime(float buildTimeMax, BuildBonus bonus) const {
    switch (bonus) {
        case BuildBonus::House:
            return buildTimeMax * Factor(Bonus.HouseBuildTimeReductionPercent);
        case BuildBonus::Bank:
            return buildTimeMax * Factor(Bonus.BankBuildTimetReductionPercent);
        case BuildBonus::NectarStorage:
            return buildTimeMax * Factor(Bonus.NectarStorageBuildTimeReductionPercent);
        case BuildBonus::Honey:
            return buildTimeMax * Factor(Bonus.HoneyBuildTimeReductionPercent);
        case BuildBonus::None:
            break;
    }
    return buildTimeMax;
}

// House, Bank, NectarStorage and Honey each have a cost field apart from their time field, so a
// new BuildBonus needs a case both here and in GetBuildTime.
int32_t UpgradeHelper::GetBuildCost(float buildCostBase, BuildBonus bonus) const {
    float factor = 1.0f;
    switch (bonus) {
        case BuildBonus::House:
            factor = Factor(Bonus.HouseBuildCostReductionPercent);
            break;
        case BuildBonus::Bank:
            factor = Factor(Bonus.BankBuildCostReductionPercent);
            break;
        case BuildBonus::NectarStorage:
            factor = Factor(Bonus.NectarStorageBuildCostReductionPercent);
            break;
        case BuildBonus::Honey:
            factor = Factor(Bonus.HoneyBuildCostReductionPercent);
            break;
        case BuildBonus::None:
            return Truncate(buildCostBase);
    }
    return Truncate(buildCostBase * factor);
}

void UpgradeHelper::RecalculateBonuses() {
    // Starts from zero, so calling this repeatedly does not count a flower twice. It must run
    // again whenever ActiveItems changes, or prices and times keep using the old sums.
    Bonus = UpgradeEffect{};
    if (CommonUpgrades* common = CommonUpgrades::Instance()) {
        // An item without a definition adds nothing; two items of the same kind both count.
        for (const ActiveItem& item : common->ActiveItems)
            if (item.ItemDefinition)
                item.ItemDefinition->ApplyBonus(Bonus);
    }
}

}  // namespace game
