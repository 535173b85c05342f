/*
 * Spends the run's honey on opening the lab and on buying upgrades. Both refuse before changing
 * anything, and a success marks the run changed and reports the price paid.
 */
#include "operations/lab.h"

#include "engine/saturating.h"
#include "record/game_loader.h"

namespace game {

LabUnlock UnlockLab(SaveData& save) {
    RunData& run = save.CurrentRunData;
    if (run.UpgradeData.LabStarted)
        return {LabUnlock::Why::AlreadyOpen};
    if (run.CurrentHoney < kLabUnlockHoney)
        return {LabUnlock::Why::NoHoney};
    run.UpgradeData.LabStarted = true;
    // Cannot go below zero, as the check above made sure the honey covers the price.
    run.CurrentHoney -= kLabUnlockHoney;
    GameLoader::MarkChanged();
    return {LabUnlock::Why::Done, kLabUnlockHoney};
}

UpgradePurchase BuyUpgrade(SaveData& save, const UpgradeInfo& kind) {
    RunData& run = save.CurrentRunData;
    const int level = kind.GetLevel();
    // Past the table's highest level too: a stored level above it buys nothing.
    if (!kind.CanPurchase() || kind.MaxLevel() < level)
        return {UpgradePurchase::Why::BoughtOut, 0, level};
    // Taken before OnClick, so the price charged and reported is the one for the level held before
    // the purchase.
    const int32_t cost = kind.GetCost();
    if (run.CurrentHoney < cost)
        return {UpgradePurchase::Why::NoHoney, 0, level};
    run.CurrentHoney = engine::SaturatingSub(run.CurrentHoney, cost);
    kind.OnClick();
    GameLoader::MarkChanged();
    // The level is read again here, so the result shows it as it stands after the purchase.
    return {UpgradePurchase::Why::Done, cost, kind.GetLevel()};
}

}  // namespace game
