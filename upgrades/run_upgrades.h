// The upgrade numbers of one run: its UpgradeHelper and the owned flowers' component. The run's
// GameRun owns one and installs it; UpgradeRun() reads the installed one.
#pragma once

#include <memory>

#include "upgrades/upgrade_helper.h"

namespace game {

class CommonUpgrades;

struct RunUpgrades {
    // Made by UpgradeHelper::Create once the save game is loaded; null before.
    std::unique_ptr<UpgradeHelper> Helper;
    // The live component, not owned; null when there is none.
    CommonUpgrades* Common = nullptr;
};

// The upgrade numbers of the installed run (see Records() for a program without one).
[[nodiscard]] RunUpgrades& UpgradeRun();
// For GameRun only.
void InstallUpgradeRun(RunUpgrades* upgrades);

}  // namespace game
