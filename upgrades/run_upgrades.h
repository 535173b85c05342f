// The upgrade numbers of one run: its UpgradeHelper, the owned flowers' component and the lab's
// price table. The run's GameRun owns one and installs it; UpgradeRun() reads the installed one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "upgrades/upgrade_helper.h"

namespace game {

class CommonUpgrades;

struct RunUpgrades {
    // Made by UpgradeHelper::Create once the save game is loaded; null before.
    std::unique_ptr<UpgradeHelper> Helper;
    // The live component, not owned; null when there is none.
    CommonUpgrades* Common = nullptr;
    // The lab's price table (UpgradeConfiguration), as read at start-up.
    std::unordered_map<std::string, int32_t> Costs;
};

// The upgrade numbers of the installed run (see Records() for a program without one).
[[nodiscard]] RunUpgrades& UpgradeRun();
// For GameRun only.
void InstallUpgradeRun(RunUpgrades* upgrades);

}  // namespace game
