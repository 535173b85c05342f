// The lab's operations on the run: opening it for a honey and buying a level of research. Each
// checks, changes the save game's records, marks the run changed and says what it did; the lab
// screen only shows that.
#pragma once

#include <cstdint>

#include "record/save_data.h"
#include "upgrades/upgrade_catalogue.h"

namespace game {

// What opening the lab cost the honey.
inline constexpr int32_t kLabUnlockHoney = 1;

struct LabUnlock {
    enum class Why { Done, AlreadyOpen, NoHoney };
    Why Result = Why::Done;
    int32_t HoneySpent = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Opens the lab of the run for kLabUnlockHoney.
LabUnlock UnlockLab(SaveData& save);

struct UpgradePurchase {
    enum class Why { Done, BoughtOut, NoHoney };
    Why Result = Why::Done;
    int32_t HoneySpent = 0;
    // The level reached by the purchase; the kind's level when refused.
    int Level = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Buys the next level of `kind`: the honey at its price, then the level and what the level
// brings. The kind reads its level and price from the loaded save game, which `save` is.
UpgradePurchase BuyUpgrade(SaveData& save, const UpgradeInfo& kind);

}  // namespace game
