#include "upgrades/common_upgrades.h"

#include "record/game_loader.h"
#include "record/text_formats.h"
#include "run/common.h"
#include "upgrades/upgrade_helper.h"

namespace game {

std::vector<UpgradeUtil::Kind>& UpgradeUtil::PossibleItems() {
    static std::vector<Kind> kinds;
    return kinds;
}

void UpgradeUtil::RegisterItemKind(
    std::string name, std::function<std::shared_ptr<const CollectibleItemDefinition>()> make) {
    PossibleItems().push_back({std::move(name), std::move(make)});
}

void CommonUpgrades::Awake() {
    instance_ = this;
    if (Common* common = Common::Instance()) {
        initialized_ = common->CommonInitialized.Subscribe([this] {
            initialized_.Reset();
            RestoreItems();
            if (UpgradeHelper::Instance)
                UpgradeHelper::Instance->RecalculateBonuses();
        });
    }
}

void CommonUpgrades::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

void CommonUpgrades::RestoreItems() {
    ActiveItems.clear();
    if (!GameLoader::GameSaveData)
        return;
    for (const game::ItemData& record : GameLoader::GameSaveData->Items) {
        const UpgradeUtil::Kind* kind = nullptr;
        int matches = 0;
        for (const auto& k : UpgradeUtil::PossibleItems()) {
            if (k.name == record.TemplateID) {
                kind = &k;
                ++matches;
            }
        }
        if (matches != 1)
            return;  // not restorable: the flowers after it stay out of the list too
        const auto start = ParseSaveTime(record.StartPrepareTime);
        ActiveItems.push_back({record.ID, start ? *start : engine::LocalDateTime{}, kind->make()});
    }
}

}  // namespace game
