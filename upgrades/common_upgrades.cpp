/*
 * Turns the save game's item records into live flower objects and has the bonuses recalculated
 * from them. Awake publishes the component for the run, and Follow ties it to the data-changed
 * event. Each such event goes through AfterLoad, which must rebuild the list before the helper
 * recalculates.
 */
#include "upgrades/common_upgrades.h"

#include <iostream>

#include "record/game_loader.h"
#include "record/text_formats.h"
#include "upgrades/flower_kinds.h"
#include "upgrades/run_upgrades.h"
#include "upgrades/upgrade_helper.h"

namespace game {

const std::vector<UpgradeUtil::Kind>& UpgradeUtil::PossibleItems() {
    // Immutable once built: the same twenty kinds for every run.
    static const std::vector<Kind> kinds = [] {
        std::vector<Kind> all;
        // The maker captures its row by reference, which stays valid because the rows lie in a
        // static table.
        for (const FlowerKindRow& row : FlowerKindRows())
            all.push_back({row.TemplateID, [&row] { return std::make_shared<FlowerKind>(row); }});
        return all;
    }();
    return kinds;
}

std::shared_ptr<const CollectibleItemDefinition> UpgradeUtil::MakeItem(
    std::string_view templateId) {
    for (const Kind& kind : PossibleItems())
        if (kind.name == templateId)
            return kind.make();
    return nullptr;
}

CommonUpgrades* CommonUpgrades::Instance() {
    return UpgradeRun().Common;
}

void CommonUpgrades::Awake() {
    UpgradeRun().Common = this;
}

void CommonUpgrades::OnDestroy() {
    dataChanged_ = {};
    // Another component may have registered itself in the meantime; its pointer must not be
    // cleared here.
    if (UpgradeRun().Common == this)
        UpgradeRun().Common = nullptr;
}

void CommonUpgrades::Follow(engine::Event<>& dataChanged,
                            std::function<void(std::string_view)> log) {
    log_ = std::move(log);
    // A flower bought, dug up or harvested changes the bonuses of the open hive at once.
    dataChanged_ = dataChanged.Subscribe([this] { AfterLoad(); });
}

void CommonUpgrades::AfterLoad() {
    RestoreItems();
    if (UpgradeHelper* helper = UpgradeHelper::Instance())
        helper->RecalculateBonuses();
}

void CommonUpgrades::RestoreItems() {
    // Cleared before the check, so without a save game the list ends up empty instead of stale.
    ActiveItems.clear();
    if (!GameLoader::GameSaveData())
        return;
    for (const game::ItemData& record : GameLoader::GameSaveData()->Items) {
        auto definition = UpgradeUtil::MakeItem(record.TemplateID);
        if (!definition) {
            // Kept in the save game (a later version may know it), left out of play.
            if (reported_.insert(record.ID + " " + record.TemplateID).second) {
                // Reached on the first insert of this ID and kind; later rebuilds find the pair in
                // the set and stay quiet.
                const std::string line = "Owned flower " + record.ID + ": unknown kind \"" +
                                         record.TemplateID + "\" (left out)";
                std::cerr << line << '\n';
                if (log_)
                    log_(line);
            }
            continue;
        }
        // A start time that does not read keeps the flower in play with a default time.
        const auto start = ParseSaveTime(record.StartPrepareTime);
        ActiveItems.push_back(
            {record.ID, start ? *start : engine::LocalDateTime{}, std::move(definition)});
    }
}

}  // namespace game
