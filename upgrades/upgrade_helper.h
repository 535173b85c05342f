// The shared access point to the run's upgrade levels. For now it only points at the upgrade
// record of the save game; the effects of the traits join it with the upgrade tables.
#pragma once

#include "core/save_data.h"

namespace game {

class UpgradeHelper {
public:
    explicit UpgradeHelper(UpgradeData* upgrades) : Upgrades(upgrades) {}

    // The helper of the run, or nullptr. Set by Create (or by whoever makes one), cleared by
    // Reset.
    static inline UpgradeHelper* Instance = nullptr;
    // Not owned: the upgrade record of the loaded save game.
    UpgradeData* Upgrades = nullptr;

    // Makes the helper of the run for `upgrades` (replacing any earlier one) and returns it.
    static UpgradeHelper* Create(UpgradeData* upgrades);
    // No helper (tests, a new start-up).
    static void Reset();

    // A fast-forward's length: the nominal seconds plus the flowers' bonus minutes (none
    // until the collectible flowers exist).
    [[nodiscard]] static float GetFastForwardTime(float nominalSeconds);
    // Bonus minutes of fast-forward from owned flowers.
    int FastForwardTimeBonusMinutes = 0;
};

}  // namespace game
