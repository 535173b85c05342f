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

// The merge manager's template of `kind`; an empty one before the tables are filled.
template <class T>
T TemplateIn(const KindTable<T>& table, std::string_view kind) {
    const T* found = table.Find(kind);
    return found ? *found : T{};
}

// The larva's hatch action with the merge manager's template of the caste `caste`.
ActionList HatchInto(LarvaeScript* larva, std::string_view caste) {
    ActionList actions;
    if (MergeManager* merges = HiveMerges())
        actions.push_back(
            std::make_unique<HatchAction>(larva, TemplateIn(merges->BeeTemplates, caste)));
    return actions;
}

// The evolution into the next kind, then the hatch into the caste `caste`.
template <class Told, class Tnew>
ActionList EvolveThenHatch(Told* larva, std::string_view caste) {
    ActionList actions;
    actions.push_back(std::make_unique<EvolveLarvae<Told, Tnew>>(larva));
    for (auto& hatch : HatchInto(larva, caste))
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
        merges->PlantLarvaeBee(1, TemplateIn(merges->LarvaTemplates, WorkerBeeLarvae::kKind),
                               *cell);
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
    return EvolveThenHatch<WorkerBeeLarvae, ConstructionBeeLarvae>(this, WorkerBee::kKind);
}

ActionList ConstructionBeeLarvae::Actions() {
    return EvolveThenHatch<ConstructionBeeLarvae, BakerBeeLarvae>(this, ConstructionBee::kKind);
}

ActionList BakerBeeLarvae::Actions() {
    return EvolveThenHatch<BakerBeeLarvae, NurseryBeeLarvae>(this, BakerBee::kKind);
}

ActionList NurseryBeeLarvae::Actions() {
    return EvolveThenHatch<NurseryBeeLarvae, QueenLarvae>(this, NurseryBee::kKind);
}

ActionList GardenerBeeLarvae::Actions() {
    return EvolveThenHatch<GardenerBeeLarvae, NurseryBeeLarvae>(this, GardenerBee::kKind);
}

void HarvestQueenLarvae::Hatch() {
    MergeManager* merges = HiveMerges();
    HatchQueen(*this,
               merges ? TemplateIn(merges->BeeTemplates, HarvestQueen::kKind) : BeeTemplate{});
}

void MilitaryQueenLarvae::Hatch() {
    MergeManager* merges = HiveMerges();
    HatchQueen(*this,
               merges ? TemplateIn(merges->BeeTemplates, MilitaryQueen::kKind) : BeeTemplate{});
}

}  // namespace game
