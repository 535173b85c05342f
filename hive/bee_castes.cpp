/*
 * Carries out what a bee does at the cell it has reached. An Interact first tests what its caste
 * depends on, such as hunger, an empty cell or a known template, and then eats or makes an egg, an
 * item or a larva there. The managers are looked up from the bee at each use and may be null, and
 * then nothing is made.
 */
#include "hive/bee_castes.h"

#include <algorithm>
#include <memory>

#include "hive/brood.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/hive_item.h"
#include "hive/kinds.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"

namespace game {

namespace {

bool HoldsThing(const HexTile& cell) {
    return cell.CurrentZonedState == ZonedState::Zoned;
}

}  // namespace

// --- QueenBee ---

QueenBee::QueenBee() {
    FullNessMax = kFullNessMax;
    FullNessPerEat = kFullNessPerEat;
}

std::string QueenBee::SelectedName() const {
    return "Queen " + std::to_string(Level);
}

bool QueenBee::Interact(HiveHex& cell) {
    if (FullNess < FullNessMax) {
        // Not capped: she stays full from now on and lays wherever she can.
        FullNess += FullNessPerEat;
        return true;
    }
    // Reached only when full. The checks run before PlantEgg, so a hive without room or a cell
    // already taken is left as it was.
    const ResourceManager* resources = ResourcesOf(*this);
    MergeManager* merges = MergesOf(*this);
    if (!resources || !merges || !resources->CanCreateDrone() || HoldsThing(cell))
        return false;
    if (!merges->PlantEgg(cell))
        return false;
    PlayHiveSound(*this, "QueenLayEgg");
    Touched();
    return true;
}

// --- the producers ---

bool ProducerBee::Interact(HiveHex& cell) {
    // Set before the checks, so a visit that makes nothing still leaves the cell Idle.
    cell.CurrentState = HexState::Idle;
    if (HoldsThing(cell))
        return false;
    MergeManager* merges = MergesOf(*this);
    const Template<HiveItem>* product = ProductTemplate();
    if (!merges || !product || !*product)
        return false;
    HiveItem* item = merges->PlantItem(cell, *product, Level);
    if (!item)
        return false;
    Build(item, false);
    return true;
}

const Template<HiveItem>* ProducerBee::ProductTemplate() const {
    // The virtual KindText is the key, so this one body serves each producer caste.
    MergeManager* merges = MergesOf(*this);
    return merges ? merges->ProductItemOf(KindText()) : nullptr;
}

std::string WorkerBee::SelectedName() const {
    return "Worker " + std::to_string(Level);
}

// --- nursery and gardener ---

bool GardenerBee::Interact(HiveHex& cell) {
    cell.CurrentState = HexState::Idle;
    return false;
}

// --- the meal queens ---

MealQueen::MealQueen() {
    HoneyMax = kHoneyMax;
    FullNessMax = kFullNessMax;
    FullNessPerEat = kFullNessPerEat;
}

void MealQueen::Eat() {
    // Only the fullness is capped; the meal count goes on. A level 4 queen wants 4 + 2 = 6 meals,
    // though her fullness stops at 5.
    FullNess = std::min(FullNessMax, FullNess + FullNessPerEat);
    ++HoneyCollected;
    Hungry = false;
}

bool HarvestQueen::Interact(HiveHex&) {
    // At level 1 the limit is 1 + 2 = 3: counts 0, 1 and 2 are meals, and the next visit only
    // resets the count.
    if (WantsMeal())
        Eat();
    else
        HoneyCollected = 0;
    return true;
}

bool MilitaryQueen::Interact(HiveHex& cell) {
    if (WantsMeal()) {
        Eat();
        return true;
    }
    MergeManager* merges = MergesOf(*this);
    const LarvaTemplate* laid =
        merges ? merges->LarvaTemplates.Find(MilitaryQueenLarvae::kKind) : nullptr;
    if (!HoldsThing(cell) && laid && *laid) {
        if (LarvaeScript* larva = (*laid)(GetScene())) {
            larva->SetParent(&cell);
            cell.ZonedBy(larva, true);
            larva->ImageColor = kLarvaTint;
            larva->PostHatchAction = nullptr;
            larva->UpdateSortOrder();
            if (ResourceManager* resources = ResourcesOf(*this))
                resources->UpdatePopulation();
        }
    }
    // The count restarts even when no larva was laid, so a taken cell costs her a full new round
    // of meals.
    HoneyCollected = 0;
    return true;
}

}  // namespace game
