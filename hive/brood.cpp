/*
 * Takes the brood from egg to larva and from larva to bee. An egg grows a little each frame in
 * Update and at the end hands its cell to a worker larva; a larva leaves through Hatch. On both
 * ways IsMerging is set first, which drops the supply cost to 0 before a successor is made.
 */
#include "hive/brood.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "hive/bee_castes.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/merge_manager.h"
#include "hive/thing_actions.h"

namespace game {

namespace {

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
    // Without a manager or a template no bee appears, but the cell is already free and the larva
    // still goes.
    if (MergeManager* merges = MergesOf(larva); merges && beeTemplate) {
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
    // After 5 of 10 seconds grown is 0.5 and the scale 0.1 + 0.9 * 0.5 = 0.55. A maximum of zero
    // counts as fully grown, which avoids the division.
    const float grown =
        GestationTimeMax > 0.0f ? std::clamp(GestationTime / GestationTimeMax, 0.0f, 1.0f) : 1.0f;
    const float scale = kStartScale + (1.0f - kStartScale) * grown;
    localScale = {scale, scale};
    if (GestationTime < GestationTimeMax)
        return;
    IsMerging = true;
    MergeManager* merges = MergesOf(*this);
    if (HexTile* cell = LivingHex.Get(); cell && merges)
        merges->PlantLarvaeBee(1, merges->LarvaTemplates.FindOrEmpty(WorkerBeeLarvae::kKind),
                               *cell);
    Destroy();
}

// --- LarvaeScript ---

ActionList LarvaeScript::Actions() {
    return ActionsOf(*this);
}

void LarvaeScript::DoubleClicked() {
    RunDoubleTapAction(*this);
}

void LarvaeScript::Trash() {
    IsMerging = true;
    Permanent::Trash();
}

void LarvaeScript::Hatch() {
    IsMerging = true;
    FreeCell(*this);
    // Calling an empty std::function throws, and larvae may have no action set.
    if (PostHatchAction)
        PostHatchAction();
    Destroy();
}

// --- the larva kinds ---

void HarvestQueenLarvae::Hatch() {
    MergeManager* merges = MergesOf(*this);
    HatchQueen(*this,
               merges ? merges->BeeTemplates.FindOrEmpty(HarvestQueen::kKind) : BeeTemplate{});
}

void MilitaryQueenLarvae::Hatch() {
    MergeManager* merges = MergesOf(*this);
    HatchQueen(*this,
               merges ? merges->BeeTemplates.FindOrEmpty(MilitaryQueen::kKind) : BeeTemplate{});
}

}  // namespace game
