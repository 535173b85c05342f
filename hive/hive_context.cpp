/*
 * Holds the pointer to the running hive and answers questions about it for code that has no link
 * to the scene. The accessors read that one pointer and fall back to null, an empty list or no
 * action when it is null.
 */
#include "hive/hive_context.h"

#include "hive/level_manager.h"
#include "hive/thing_actions.h"

namespace game {

namespace {
// Not state of the hive: which hive scene is running, registered by its manager for its lifetime.
HiveContext* openHive = nullptr;
}  // namespace

HiveContext* OpenHive() {
    return openHive;
}

// The payer is switched together with the hive, so passing null clears both.
void SetOpenHive(HiveContext* hive) {
    openHive = hive;
    SetOpenPayer(hive);
}

LevelManager* HiveLevels() {
    return openHive ? openHive->Levels() : nullptr;
}

ResourceManager* HiveResources() {
    return openHive ? openHive->Resources() : nullptr;
}

MergeManager* HiveMerges() {
    return openHive ? openHive->Merges() : nullptr;
}

InputManager* HiveInput() {
    return openHive ? openHive->PointerInput() : nullptr;
}

// Needs both an open hive and its level manager; without either there is no map.
HexMapScript* HiveMap() {
    const LevelManager* levels = HiveLevels();
    return levels ? levels->InsideHexMap : nullptr;
}

SaveData* HiveSave() {
    return openHive ? openHive->Save() : nullptr;
}

HiveData* HiveRecord() {
    return openHive ? openHive->Record() : nullptr;
}

ActionList ActionsOf(Permanent& thing) {
    return openHive ? openHive->Actions().Of(thing) : ActionList{};
}

ActionList ActionsOf(InsideBee& bee) {
    return openHive ? openHive->Actions().Of(bee) : ActionList{};
}

// Nothing runs without a wallet, even if the thing offers an action.
void RunDoubleTapAction(Permanent& thing) {
    Wallet* wallet = openHive ? openHive->PayingWallet() : nullptr;
    if (!wallet)
        return;
    if (auto action = openHive->Actions().DoubleTapAction(thing))
        SpendAndExecute(*action, *wallet);
}

void PlayHiveSound(std::string_view name) {
    if (openHive)
        openHive->PlaySound(name);
}

}  // namespace game
