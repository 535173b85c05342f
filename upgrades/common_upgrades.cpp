#include "upgrades/common_upgrades.h"

#include "record/game_loader.h"
#include "record/text_formats.h"
#include "upgrades/run_upgrades.h"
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

CommonUpgrades* CommonUpgrades::Instance() {
    return UpgradeRun().Common;
}

void CommonUpgrades::Awake() {
    UpgradeRun().Common = this;
}

void CommonUpgrades::OnDestroy() {
    if (UpgradeRun().Common == this)
        UpgradeRun().Common = nullptr;
}

void CommonUpgrades::AfterLoad() {
    RestoreItems();
    if (UpgradeHelper* helper = UpgradeHelper::Instance())
        helper->RecalculateBonuses();
}

void CommonUpgrades::RestoreItems() {
    ActiveItems.clear();
    if (!GameLoader::GameSaveData())
        return;
    for (const game::ItemData& record : GameLoader::GameSaveData()->Items) {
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
