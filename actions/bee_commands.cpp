/*
 * Carries out hatching and the queen's two hive-wide sleep commands. Each action holds a handle
 * instead of a pointer and resolves it when used, since the larva or queen may leave play while
 * its button is still shown. Hatching swaps one larva for one bee and gives up before any change
 * to the larva if the bee cannot be made. The sleep commands walk over all inside bees of a scene.
 */
#include "actions/bee_commands.h"

#include <utility>

#include "engine/scene.h"
#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"

namespace game {

namespace {

// The scene whose bees the queen's commands reach: the queen's own, else the open hive's.
engine::Scene* HiveScene(const engine::Handle<engine::Object>& queen) {
    // With the queen gone the command falls back to the open hive, and the result is null only if
    // there is none.
    if (engine::Object* q = queen.Get())
        return &q->GetScene();
    HiveContext* hive = OpenHive();
    return hive ? &hive->HiveScene() : nullptr;
}

bool AnyBee(engine::Scene* scene, SleepSate state) {
    if (!scene)
        return false;
    for (const InsideBee* bee : scene->All<InsideBee>())
        if (bee->BeeSleepState == state)
            return true;
    return false;
}

}  // namespace

// --- HatchAction ---

HatchAction::HatchAction(LarvaeScript* larva, Template<InsideBee> beeTemplate)
    : larvae(larva), BeeTemplate(std::move(beeTemplate)) {
}

// CanUse is always true, so every condition is checked here, including a second press on a larva
// that has already hatched.
bool HatchAction::DoAction() {
    LarvaeScript* larva = larvae.Get();
    MergeManager* merges = larva ? MergesOf(*larva) : nullptr;
    if (!larva || larva->Hatched || larva->FlaggedForDestroy || !merges || !BeeTemplate)
        return false;
    // Clearing the HUD's selection (InputManager.InvokeDeselect) joins with the input layer.
    InsideBee* bee = merges->CreateBee(1, BeeTemplate, larva->GetSupplyCost());
    // Nothing about the larva has changed yet, so a refused bee leaves it able to hatch later.
    if (!bee)
        return false;
    // Set before the population is recounted, so that the recount already sees this larva as
    // hatched.
    larva->Hatched = true;
    if (ResourceManager* resources = ResourcesOf(*larva))
        resources->UpdatePopulation();
    bee->SetPosition(larva->Position());
    // The cell is released while the larva still exists to name it.
    if (HexTile* cell = larva->LivingHex.Get())
        cell->UnZone();
    larva->FlaggedForDestroy = true;
    PlayHiveSound(*larva, "HatchLarvae");
    bee->GenerateID();
    if (LevelManager* levels = LevelsOf(*larva))
        levels->InvokeBeeHatched(bee);
    larva->Destroy();
    return true;
}

// --- SleepAllAction ---

SleepAllAction::SleepAllAction(QueenBee* queen) : queen_(queen) {
}

// Null when the queen has left play or the handle refers to something other than a QueenBee.
QueenBee* SleepAllAction::Queen() const {
    return dynamic_cast<QueenBee*>(queen_.Get());
}

std::vector<ActionRequirement> SleepAllAction::Requirements() {
    return {ResourceCost::Free().HaveEnoughResourceRequiremnt()};
}

bool SleepAllAction::CanUse() {
    return AnyBee(HiveScene(queen_), SleepSate::Awake) && CostedAction::CanUse();
}

bool SleepAllAction::DoAction() {
    engine::Scene* scene = HiveScene(queen_);
    if (!scene)
        return true;
    // Only BeeState decides here; a Ready bee that already sleeps is simply told so again.
    for (InsideBee* bee : scene->All<InsideBee>())
        if (bee->BeeState == BeeState::Ready)
            bee->SetSleep(true);
    return true;
}

// --- WakeAllAction ---

WakeAllAction::WakeAllAction(QueenBee* queen) : queen_(queen) {
}

QueenBee* WakeAllAction::Queen() const {
    return dynamic_cast<QueenBee*>(queen_.Get());
}

std::vector<ActionRequirement> WakeAllAction::Requirements() {
    return {ResourceCost::Free().HaveEnoughResourceRequiremnt()};
}

bool WakeAllAction::CanUse() {
    return AnyBee(HiveScene(queen_), SleepSate::Sleeping) && CostedAction::CanUse();
}

bool WakeAllAction::DoAction() {
    engine::Scene* scene = HiveScene(queen_);
    if (!scene)
        return true;
    // There is no state test as in SleepAllAction, so the call reaches bees in every state.
    for (InsideBee* bee : scene->All<InsideBee>())
        bee->SetSleep(false);
    return true;
}

}  // namespace game
