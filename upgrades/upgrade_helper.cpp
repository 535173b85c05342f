#include "upgrades/upgrade_helper.h"

#include <memory>

namespace game {

namespace {

std::unique_ptr<UpgradeHelper>& Owned() {
    static std::unique_ptr<UpgradeHelper> helper;
    return helper;
}

}  // namespace

UpgradeHelper* UpgradeHelper::Create(UpgradeData* upgrades) {
    Owned() = std::make_unique<UpgradeHelper>(upgrades);
    Instance = Owned().get();
    return Instance;
}

void UpgradeHelper::Reset() {
    Instance = nullptr;
    Owned().reset();
}

float UpgradeHelper::GetFastForwardTime(float nominalSeconds) {
    const int bonus = Instance ? Instance->FastForwardTimeBonusMinutes : 0;
    return nominalSeconds + static_cast<float>(bonus) * 60.0f;
}

}  // namespace game
