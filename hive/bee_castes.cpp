#include "hive/bee_castes.h"

#include <algorithm>
#include <memory>

#include "actions/bee_commands.h"
#include "core/common.h"
#include "core/game_manager.h"
#include "core/hive_services.h"
#include "core/sound.h"
#include "economy/resource_manager.h"
#include "hive/brood.h"
#include "hive/hive_item.h"
#include "hive/merge_manager.h"
#include "map/hex_tile.h"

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

ActionList QueenBee::Actions() {
    ActionList actions;
    actions.push_back(std::make_unique<SleepAllAction>(this));
    actions.push_back(std::make_unique<WakeAllAction>(this));
    return actions;
}

bool QueenBee::Interact(HiveHex& cell) {
    if (FullNess < FullNessMax) {
        // Not capped: she stays full from now on and lays wherever she can.
        FullNess += FullNessPerEat;
        return true;
    }
    const ResourceManager* resources = HiveResources();
    MergeManager* merges = HiveMerges();
    if (!resources || !merges || resources->Population + 1 > resources->PopulationMax ||
        HoldsThing(cell))
        return false;
    if (!merges->PlantEgg(cell))
        return false;
    if (Common* common = Common::Instance(); common && common->GameAudioManager)
        common->GameAudioManager->Play("QueenLayEgg");
    Touched();
    return true;
}

// --- the producers ---

bool ProducerBee::Interact(HiveHex& cell) {
    cell.CurrentState = HexState::Idle;
    if (HoldsThing(cell))
        return false;
    MergeManager* merges = HiveMerges();
    const Template<HiveItem>* product = ProductTemplate();
    if (!merges || !product || !*product)
        return false;
    HiveItem* item = merges->PlantItem(cell, *product, Level);
    if (!item)
        return false;
    Build(item, false);
    return true;
}

std::string WorkerBee::SelectedName() const {
    return "Worker " + std::to_string(Level);
}

ActionList WorkerBee::Actions() {
    // BuildHexAction, BuildPermanentAction (House) and LevelUpAction join here, in that order.
    return {};
}

const Template<HiveItem>* WorkerBee::ProductTemplate() const {
    MergeManager* merges = HiveMerges();
    return merges ? &merges->WaxTemplate : nullptr;
}

ActionList ConstructionBee::Actions() {
    // BuildPermanentAction (Bank, HoneyJar) and LevelUpAction join here, in that order.
    return {};
}

const Template<HiveItem>* ConstructionBee::ProductTemplate() const {
    MergeManager* merges = HiveMerges();
    return merges ? &merges->NectarTemplate : nullptr;
}

ActionList BakerBee::Actions() {
    // BuildPermanentAction (Flower, Bakery) and LevelUpAction join here, in that order.
    return {};
}

const Template<HiveItem>* BakerBee::ProductTemplate() const {
    MergeManager* merges = HiveMerges();
    return merges ? &merges->BreadTemplate : nullptr;
}

// --- nursery and gardener ---

ActionList NurseryBee::Actions() {
    // BuildPermanentAction (Crystal) and LevelUpAction join here, in that order.
    return {};
}

ActionList GardenerBee::Actions() {
    // LevelUpAction joins here.
    return {};
}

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
    FullNess = std::min(FullNessMax, FullNess + FullNessPerEat);
    ++HoneyCollected;
    Hungry = false;
}

ActionList HarvestQueen::Actions() {
    // LevelUpAction joins here.
    return {};
}

bool HarvestQueen::Interact(HiveHex&) {
    if (WantsMeal())
        Eat();
    else
        HoneyCollected = 0;
    return true;
}

ActionList MilitaryQueen::Actions() {
    // LevelUpAction joins here.
    return {};
}

bool MilitaryQueen::Interact(HiveHex& cell) {
    if (WantsMeal()) {
        Eat();
        return true;
    }
    MergeManager* merges = HiveMerges();
    if (!HoldsThing(cell) && merges && merges->MilitaryQueenLarvaTemplate) {
        if (LarvaeScript* larva = merges->MilitaryQueenLarvaTemplate(GetScene())) {
            larva->SetParent(&cell);
            cell.ZonedBy(larva, true);
            larva->ImageColor = kLarvaTint;
            larva->PostHatchAction = nullptr;
            larva->UpdateSortOrder();
            if (ResourceManager* resources = Game::Manager->ResourceManager)
                resources->UpdatePopulation();
        }
    }
    HoneyCollected = 0;
    return true;
}

}  // namespace game
