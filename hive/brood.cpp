#include "hive/brood.h"

#include <algorithm>
#include <memory>

#include "actions/bee_commands.h"
#include "actions/merge_actions.h"
#include "economy/resource_manager.h"
#include "engine/engine.h"
#include "hive/bee_castes.h"
#include "hive/merge_manager.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_services.h"
#include "map/hex_tile.h"
#include "ui/shared_ui.h"

namespace game {

namespace {

// The larva's hatch action with the caste template the merge manager holds under `member`.
ActionList HatchInto(LarvaeScript* larva, BeeTemplate MergeManager::*member) {
    ActionList actions;
    if (MergeManager* merges = HiveMerges())
        actions.push_back(std::make_unique<HatchAction>(larva, merges->*member));
    return actions;
}

// The evolution into the next kind, then the hatch into the caste the merge manager holds under
// `member`.
template <class Told, class Tnew>
ActionList EvolveThenHatch(Told* larva, BeeTemplate MergeManager::*member) {
    ActionList actions;
    actions.push_back(std::make_unique<EvolveLarvae<Told, Tnew>>(larva));
    for (auto& hatch : HatchInto(larva, member))
        actions.push_back(std::move(hatch));
    return actions;
}

// Frees the larva's cell for whatever comes next.
void FreeCell(LarvaeScript& larva) {
    if (HexTile* cell = larva.LivingHex.Get()) {
        cell->CurrentState = HexState::Idle;
        cell->UnZone();
    }
}

// The own hatch of the queen larvae: a level-1 bee of `beeTemplate` where the larva stood.
void HatchQueen(LarvaeScript& larva, const BeeTemplate& beeTemplate) {
    larva.IsMerging = true;
    FreeCell(larva);
    if (MergeManager* merges = HiveMerges(); merges && beeTemplate) {
        if (InsideBee* bee = merges->CreateBee(1, beeTemplate, 1)) {
            bee->SetPosition(larva.Position());
            bee->GenerateID();
        }
    }
    larva.Destroy();
}

}  // namespace

// --- Egg ---

void Egg::Update() {
    Permanent::Update();
    if (IsMerging)
        return;
    GestationTime += GetEngine().Time().DeltaTime();
    const float grown =
        GestationTimeMax > 0.0f ? std::clamp(GestationTime / GestationTimeMax, 0.0f, 1.0f) : 1.0f;
    const float scale = kStartScale + (1.0f - kStartScale) * grown;
    localScale = {scale, scale};
    if (GestationTime < GestationTimeMax)
        return;
    IsMerging = true;
    MergeManager* merges = HiveMerges();
    if (HexTile* cell = LivingHex.Get(); cell && merges)
        merges->PlantLarvaeBee(1, merges->WorkerLarvaTemplate, *cell);
    Destroy();
}

// --- LarvaeScript ---

void LarvaeScript::DoubleClicked() {
    ResourceManager* resources = HiveResources();
    if (!resources)
        return;
    ActionList actions = Actions();
    for (auto& action : actions) {
        if (auto* hatch = dynamic_cast<HatchAction*>(action.get())) {
            // Through the HUD, as if its button had been pressed, so the buttons follow.
            if (SharedUI* hud = HiveHud()) {
                hud->SpendAndExecute(*hatch);
            } else {
                SpendAndExecute(*hatch, *resources);
            }
            return;
        }
    }
}

void LarvaeScript::Trash() {
    IsMerging = true;
    Permanent::Trash();
}

void LarvaeScript::Hatch() {
    IsMerging = true;
    FreeCell(*this);
    if (PostHatchAction)
        PostHatchAction();
    Destroy();
}

// --- the larva kinds ---

ActionList WorkerBeeLarvae::Actions() {
    return EvolveThenHatch<WorkerBeeLarvae, ConstructionBeeLarvae>(this,
                                                                   &MergeManager::WorkerTemplate);
}

ActionList ConstructionBeeLarvae::Actions() {
    return EvolveThenHatch<ConstructionBeeLarvae, BakerBeeLarvae>(this,
                                                                  &MergeManager::ForagerTemplate);
}

ActionList BakerBeeLarvae::Actions() {
    return EvolveThenHatch<BakerBeeLarvae, NurseryBeeLarvae>(this, &MergeManager::BakerTemplate);
}

ActionList NurseryBeeLarvae::Actions() {
    return EvolveThenHatch<NurseryBeeLarvae, QueenLarvae>(this, &MergeManager::NurseTemplate);
}

ActionList GardenerBeeLarvae::Actions() {
    return EvolveThenHatch<GardenerBeeLarvae, NurseryBeeLarvae>(this,
                                                                &MergeManager::GardenerTemplate);
}

void HarvestQueenLarvae::Hatch() {
    MergeManager* merges = HiveMerges();
    HatchQueen(*this, merges ? merges->HarvestQueenTemplate : BeeTemplate{});
}

void MilitaryQueenLarvae::Hatch() {
    MergeManager* merges = HiveMerges();
    HatchQueen(*this, merges ? merges->MilitaryQueenTemplate : BeeTemplate{});
}

}  // namespace game
