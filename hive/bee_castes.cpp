#include "hive/bee_castes.h"

#include <algorithm>
#include <memory>

#include "actions/bee_commands.h"
#include "actions/construction_actions.h"
#include "actions/merge_actions.h"
#include "economy/resource_manager.h"
#include "hive/brood.h"
#include "hive/hive_item.h"
#include "hive/kinds.h"
#include "hive/merge_manager.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_services.h"
#include "map/hex_tile.h"
#include "run/common.h"
#include "ui/sound.h"

namespace game {

namespace {

bool HoldsThing(const HexTile& cell) {
    return cell.CurrentZonedState == ZonedState::Zoned;
}

// The construction actions of the building kinds the bee's caste builds, in the kinds' order.
void AddBuilds(ActionList& actions, InsideBee* bee) {
    for (const BuildingKind& kind : BuildingKinds())
        if (kind.Builder == bee->KindText())
            if (auto build = BuildPermanentAction::ForKind(bee, kind.Kind))
                actions.push_back(std::move(build));
}

// The run's worker-bee trait `trait` lets bees of `level` and below level up.
Prerequisite BeeTraitAtLeast(UpgradeTraitData WorkerBeeUpgradeCategoryData::*trait, int level) {
    return TraitAtLeast(&UpgradeData::WorkerBeeUpgrades, trait, level);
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
    if (!resources || !merges || !resources->CanCreateDrone() || HoldsThing(cell))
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

const Template<HiveItem>* ProducerBee::ProductTemplate() const {
    MergeManager* merges = HiveMerges();
    return merges ? merges->ProductItemOf(KindText()) : nullptr;
}

std::string WorkerBee::SelectedName() const {
    return "Worker " + std::to_string(Level);
}

ActionList WorkerBee::Actions() {
    ActionList actions;
    actions.push_back(std::make_unique<BuildHexAction>(this));
    AddBuilds(actions, this);
    actions.push_back(std::make_unique<LevelUpAction<WorkerBee>>(
        this, BeeTraitAtLeast(&WorkerBeeUpgradeCategoryData::WorkerMaxMergeLevel, Level)));
    return actions;
}

ActionList ConstructionBee::Actions() {
    ActionList actions;
    AddBuilds(actions, this);
    engine::Scene* scene = &GetScene();
    Prerequisite trait =
        BeeTraitAtLeast(&WorkerBeeUpgradeCategoryData::ConstructionMaxMergeLevel, Level);
    actions.push_back(std::make_unique<LevelUpAction<ConstructionBee>>(
        this, [scene, trait] { return CountBees<ConstructionBee>(*scene, true) >= 3 && trait(); }));
    return actions;
}

ActionList BakerBee::Actions() {
    ActionList actions;
    AddBuilds(actions, this);
    engine::Scene* scene = &GetScene();
    Prerequisite trait = BeeTraitAtLeast(&WorkerBeeUpgradeCategoryData::BakerMaxMergeLevel, Level);
    // Bakers in any state count here, busy ones too.
    actions.push_back(std::make_unique<LevelUpAction<BakerBee>>(
        this, [scene, trait] { return CountBees<BakerBee>(*scene, false) >= 3 && trait(); }));
    return actions;
}

// --- nursery and gardener ---

ActionList NurseryBee::Actions() {
    ActionList actions;
    AddBuilds(actions, this);
    engine::Scene* scene = &GetScene();
    actions.push_back(std::make_unique<LevelUpAction<NurseryBee>>(
        this, [scene] { return CountBees<NurseryBee>(*scene, true) > 2; }));
    return actions;
}

ActionList GardenerBee::Actions() {
    ActionList actions;
    engine::Scene* scene = &GetScene();
    // Counts the baker bees, as the game always has: gardeners level up alongside the bakers.
    actions.push_back(std::make_unique<LevelUpAction<GardenerBee>>(
        this, [scene] { return CountBees<BakerBee>(*scene, true) > 2; }));
    return actions;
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
    ActionList actions;
    // No research gates the queens' level-up: the line reads fulfilled.
    actions.push_back(std::make_unique<LevelUpAction<HarvestQueen>>(this, [] { return true; }));
    return actions;
}

bool HarvestQueen::Interact(HiveHex&) {
    if (WantsMeal())
        Eat();
    else
        HoneyCollected = 0;
    return true;
}

ActionList MilitaryQueen::Actions() {
    ActionList actions;
    actions.push_back(std::make_unique<LevelUpAction<MilitaryQueen>>(this, [] { return true; }));
    return actions;
}

bool MilitaryQueen::Interact(HiveHex& cell) {
    if (WantsMeal()) {
        Eat();
        return true;
    }
    MergeManager* merges = HiveMerges();
    const LarvaTemplate* laid =
        merges ? merges->LarvaTemplates.Find(MilitaryQueenLarvae::kKind) : nullptr;
    if (!HoldsThing(cell) && laid && *laid) {
        if (LarvaeScript* larva = (*laid)(GetScene())) {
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
