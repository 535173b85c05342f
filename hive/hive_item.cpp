#include "hive/hive_item.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/engine.h"
#include "hive/hive_context.h"
#include "hive/kinds.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hive/thing_actions.h"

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

// The level from which an item shows its deepest tint.
constexpr float kTintLevels = 5.0f;

}  // namespace

// --- HiveItem ---

ActionList HiveItem::Actions() {
    return ActionsOf(*this);
}

void HiveItem::DoubleClicked() {
    // An item in production cannot be touched, so it cannot be collected either.
    if (CanGrab())
        RunDoubleTapAction(*this);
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
        if (LevelManager* levels = LevelsOf(*this))
            levels->DoFireWorks(Position());
        BuildingState = BuildingState::Complete;
        if (ResourceManager* resources = ResourcesOf(*this))
            resources->UpdatePopulation();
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
