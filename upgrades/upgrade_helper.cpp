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

}  // namespace game
