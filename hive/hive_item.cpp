#include "hive/hive_item.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "actions/hive_commands.h"
#include "actions/merge_actions.h"
#include "economy/level_manager.h"
#include "economy/resource_manager.h"
#include "engine/engine.h"
#include "hive/kinds.h"
#include "hivescene/game_manager.h"
#include "hivescene/hive_services.h"
#include "ui/shared_ui.h"

namespace game {

namespace {

// Yields by level 0..9; any other level yields -1.
constexpr std::array<int, 10> kWaxYields = {0, 1, 4, 15, 50, 175, 550, 2000, 7500, 25000};
constexpr std::array<int, 10> kNectarYields = {0, 1, 4, 20, 75, 250, 800, 2500, 8000, 25000};

int Yield(const std::array<int, 10>& table, int level) {
    if (level < 0 || static_cast<size_t>(level) >= table.size())
        return -1;
    return table[static_cast<size_t>(level)];
}

// The merge of an item with two touching alike ones, while the kind's merge research allows its
// level; none for a kind that does not merge.
std::unique_ptr<MergeItemAction> MergeOf(HiveItem& item) {
    using Resources = ResourceUpgradeCategoryData;
    UpgradeTraitData Resources::*trait = nullptr;
    if (dynamic_cast<HiveBeesWax*>(&item))
        trait = &Resources::WaxMergeLevelMax;
    else if (dynamic_cast<HiveBeeBread*>(&item))
        trait = &Resources::BeeBreadMergeLevelMax;
    else if (dynamic_cast<HiveNectar*>(&item))
        trait = &Resources::NectarMergeLevelMax;
    else
        return nullptr;
    const MergeManager* merges = Game::Manager ? Game::Manager->MergeManager : nullptr;
    const ItemTemplate* itemTemplate =
        merges ? merges->ItemTemplates.Find(item.KindText()) : nullptr;
    return std::make_unique<MergeItemAction>(
        &item, itemTemplate ? *itemTemplate : ItemTemplate{},
        TraitAtLeast(&UpgradeData::ResourceUpgrades, trait, item.Level));
}

// The level from which an item shows its deepest tint.
constexpr float kTintLevels = 5.0f;

}  // namespace

// --- HiveItem ---

ActionList HiveItem::Actions() {
    ActionList actions;
    if (!Collectable())
        return actions;
    if (auto merge = MergeOf(*this))
        actions.push_back(std::move(merge));
    actions.push_back(std::make_unique<CollectAction>(this, CollectResource(Level)));
    return actions;
}

void HiveItem::DoubleClicked() {
    // An item in production cannot be touched, so it cannot be collected either.
    if (!CanGrab() || !Game::Manager || !Game::Manager->ResourceManager)
        return;
    ActionList actions = Actions();
    for (auto& action : actions) {
        if (auto* collect = dynamic_cast<CollectAction*>(action.get())) {
            // Through the HUD, as if its button had been pressed, so the buttons follow.
            if (SharedUI* hud = HiveHud()) {
                hud->SpendAndExecute(*collect);
            } else {
                SpendAndExecute(*collect, *Game::Manager->ResourceManager);
            }
            return;
        }
    }
}

engine::Object* HiveItem::Object() {
    return IsDestroyed() ? nullptr : this;
}

void HiveItem::Update() {
    Permanent::Update();
    if (BuildingState != BuildingState::UnderConstruction)
        return;
    UpdateSize();
    if (BuildTime >= BuildTimeMax) {
        if (Game::Manager && Game::Manager->LevelManager)
            Game::Manager->LevelManager->DoFireWorks(Position());
        BuildingState = BuildingState::Complete;
        if (Game::Manager && Game::Manager->ResourceManager)
            Game::Manager->ResourceManager->UpdatePopulation();
    }
}

void HiveItem::SetLevel(int level) {
    Level = level;
    const float t = std::clamp((static_cast<float>(level) - 1.0f) / kTintLevels, 0.0f, 1.0f);
    ImageColor = engine::Color::Lerp(StartColor, MaxColor, t);
}

void HiveItem::UpdateSize() {
    // An item without production time is finished from the start.
    const float progress = BuildTimeMax > 0.0f ? BuildTime / BuildTimeMax : 1.0f;
    const float size = progress * (1.0f + 0.1f * static_cast<float>(Level));
    localScale = {size, size};
}

void HiveItem::ForceComplete() {
    BuildingState = BuildingState::Complete;
    BuildTime = BuildTimeMax;
    UpdateSize();
}

// --- the kinds ---
// The item pictures are full colour and the tint multiplies them, so it only warms them a
// little toward the top levels.

HiveBeesWax::HiveBeesWax() {
    StartColor = engine::Color::Rgb(0xFFFFFF);
    MaxColor = engine::Color::Rgb(0xFFE2A0);
    ImageColor = StartColor;
}

ResourceCost HiveBeesWax::CollectResource(int level) const {
    return Worth(level);
}

ResourceCost HiveBeesWax::Worth(int level) {
    return {CostType::Wax, WaxPower(level)};
}

int HiveBeesWax::WaxPower(int level) {
    return Yield(kWaxYields, level);
}

HiveNectar::HiveNectar() {
    StartColor = engine::Color::Rgb(0xFFFFFF);
    MaxColor = engine::Color::Rgb(0xD6C6FF);
    ImageColor = StartColor;
}

ResourceCost HiveNectar::CollectResource(int level) const {
    return Worth(level);
}

ResourceCost HiveNectar::Worth(int level) {
    return {CostType::Nectar, NectarPower(level)};
}

int HiveNectar::NectarPower(int level) {
    return Yield(kNectarYields, level);
}

HiveBeeBread::HiveBeeBread() {
    StartColor = engine::Color::Rgb(0xFFFFFF);
    MaxColor = engine::Color::Rgb(0xFFCF9E);
    ImageColor = StartColor;
}

ResourceCost HiveBeeBread::CollectResource(int level) const {
    return Worth(level);
}

ResourceCost HiveBeeBread::Worth(int level) {
    const double amount = std::pow(10.0, static_cast<double>(level) - 1.0);
    // Levels far beyond any merge would not fit the amount; they keep the largest one.
    const double largest = static_cast<double>(std::numeric_limits<int32_t>::max());
    return {CostType::Bread, static_cast<int32_t>(std::min(amount, largest))};
}

HiveCoin::HiveCoin() {
    StartColor = engine::Color::Rgb(0xF3E9B5);
    MaxColor = engine::Color::Rgb(0xD19A12);
    ImageColor = StartColor;
}

ResourceCost HiveCoin::CollectResource(int /*level*/) const {
    return {CostType::NoType, 0};
}

ResourceCost HiveItem::WorthOf(std::string_view kind, int level) {
    const ItemKind* row = FindItemKind(kind);
    if (!row || !row->Worth)
        return {CostType::NoType, 0};
    return row->Worth(level);
}

}  // namespace game
