/*
 * Finds the running hive and forwards requests to it by two routes. Calls that take an object ask
 * its scene for the HiveContext it holds as a service; calls without one read a single pointer
 * that SetOpenHive sets. Both routes check for null at each step, so outside a hive they give
 * null, an empty list or no effect. Actions and double taps take the object's route, so the hive
 * that holds the thing pays.
 */
#include "hive/hive_context.h"

#include "engine/object.h"
#include "engine/scene.h"
#include "hive/inside_bee.h"
#include "hive/level_manager.h"
#include "hive/permanent.h"
#include "hive/thing_actions.h"

namespace game {

namespace {
// Not state of the hive: which hive scene is running, registered by its manager for its lifetime.
HiveContext* openHive = nullptr;
}  // namespace

HiveContext* HiveOf(const engine::Object& object) {
    return HiveOf(object.GetScene());
}

HiveContext* HiveOf(const engine::Scene& scene) {
    return scene.Service<HiveContext>();
}

LevelManager* LevelsOf(const engine::Object& object) {
    HiveContext* hive = HiveOf(object);
    return hive ? hive->Levels() : nullptr;
}

ResourceManager* ResourcesOf(const engine::Object& object) {
    HiveContext* hive = HiveOf(object);
    return hive ? hive->Resources() : nullptr;
}

MergeManager* MergesOf(const engine::Object& object) {
    HiveContext* hive = HiveOf(object);
    return hive ? hive->Merges() : nullptr;
}

InputManager* InputOf(const engine::Object& object) {
    HiveContext* hive = HiveOf(object);
    return hive ? hive->PointerInput() : nullptr;
}

// Null in two cases: the scene has no hive, or its hive has no level manager.
HexMapScript* CombOf(const engine::Object& object) {
    const LevelManager* levels = LevelsOf(object);
    return levels ? levels->InsideHexMap : nullptr;
}

SaveData* SaveOf(const engine::Object& object) {
    HiveContext* hive = HiveOf(object);
    return hive ? hive->Save() : nullptr;
}

HiveData* RecordOf(const engine::Object& object) {
    HiveContext* hive = HiveOf(object);
    return hive ? hive->Record() : nullptr;
}

void PlayHiveSound(const engine::Object& object, std::string_view name) {
    if (HiveContext* hive = HiveOf(object))
        hive->PlaySound(name);
}

HiveContext* OpenHive() {
    return openHive;
}

// A null hive is passed on as a null payer, so both are cleared together and neither goes on
// pointing at a hive that has closed.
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
    HiveContext* hive = HiveOf(thing);
    return hive ? hive->Actions().Of(thing) : ActionList{};
}

ActionList ActionsOf(InsideBee& bee) {
    HiveContext* hive = HiveOf(bee);
    return hive ? hive->Actions().Of(bee) : ActionList{};
}

void RunDoubleTapAction(Permanent& thing) {
    HiveContext* hive = HiveOf(thing);
    Wallet* wallet = hive ? hive->PayingWallet() : nullptr;
    // A null wallet ends the call before any action is looked up. Past this check hive is non-null
    // too, since the wallet can only come from one.
    if (!wallet)
        return;
    if (auto action = hive->Actions().DoubleTapAction(thing))
        SpendAndExecute(*action, *wallet);
}

void PlayHiveSound(std::string_view name) {
    if (openHive)
        openHive->PlaySound(name);
}

}  // namespace game
