/*
 * Keeps the hive's stocks and works out how much each may hold. Payments go through CanPurchase
 * and then Spend, gains through CollectResource, and both changes are passed on to the level
 * manager after the stock is updated. UpdateBuildingEffect rebuilds the capacities that
 * CollectResource and ResourceIsFull compare against, so it has to run before those give useful
 * answers. UpdatePopulation recounts the room in use and raises an event on a change. Crystals
 * take the same route but are stored in the save game and have no capacity.
 */
#include "hive/resource_manager.h"

#include <algorithm>
#include <cassert>

#include "economy/building_power.h"
#include "engine/saturating.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hive_context.h"
#include "hive/interfaces.h"
#include "hive/level_manager.h"
#include "record/game_loader.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {
// Crystals live in the save game: the open hive's (an in-memory one when the hive scene runs on
// its own), else the stored one.
game::SaveData* CurrentSave(const engine::Object& inHive) {
    if (game::SaveData* save = SaveOf(inHive))
        return save;
    // This can be null as well, so callers test the result.
    return GameLoader::GameSaveData().get();
}

// A stored stock or a price can be any int; spending stops at the ends of the range.
using engine::SaturatingSub;
}  // namespace

bool ResourceManager::CanPurchase(const ResourceCost& cost) const {
    switch (cost.CostType) {
        case CostType::Wax:
            return RawResources.BeesWax >= cost.Amount;
        case CostType::Bread:
            return RawResources.BeeBread >= cost.Amount;
        case CostType::Nectar:
            return RawResources.Nectar >= cost.Amount;
        case CostType::Premium:
            // With no save the answer is true, and Spend then deducts nothing.
            if (const game::SaveData* save = CurrentSave(*this))
                return save->PremiumCurrency >= cost.Amount;
            return true;
        case CostType::NoType:
            return true;
    }
    // Reached only by a value outside the enumerators, which is refused.
    return false;
}

void ResourceManager::Spend(const ResourceCost& cost) {
    switch (cost.CostType) {
        case CostType::Wax:
            // Saturation guards the ends of the int range, not zero: a stock of 3 less a cost of 5
            // becomes -2. CanPurchase is what keeps a stock from going negative.
            RawResources.BeesWax = SaturatingSub(RawResources.BeesWax, cost.Amount);
            PlayHiveSound(*this, "ItemSpendWax");
            break;
        case CostType::Bread:
            RawResources.BeeBread = SaturatingSub(RawResources.BeeBread, cost.Amount);
            PlayHiveSound(*this, "ItemSpendBread");
            break;
        case CostType::Nectar:
            RawResources.Nectar = SaturatingSub(RawResources.Nectar, cost.Amount);
            PlayHiveSound(*this, "ItemSpendNectar");
            break;
        case CostType::Premium:
            if (game::SaveData* save = CurrentSave(*this))
                save->PremiumCurrency = SaturatingSub(save->PremiumCurrency, cost.Amount);
            break;
        case CostType::NoType:
            break;
    }
    // Sent for every kind, NoType included, and after the deduction, so whatever it sets off finds
    // the new stock.
    if (LevelManager* levels = LevelsOf(*this))
        levels->InvokeResourceSpent(cost.CostType, cost.Amount);
}

void ResourceManager::CollectResource(CostType type, int32_t amount) {
    auto add = [amount](int32_t& stock, int32_t capacity) {
        // Summed in 64 bits, because two large int32 values could overflow before the clamp.
        const int64_t sum = int64_t{stock} + amount;
        // With 18 in stock, 5 collected and room for 20, the stock becomes 20. A stock left above
        // a capacity that has since fallen is cut down to it by the next collection. A negative
        // capacity counts as 0, since std::clamp requires its bounds in order.
        stock = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::max(capacity, 0)));
    };
    switch (type) {
        case CostType::Wax:
            add(RawResources.BeesWax, WaxMax);
            PlayHiveSound(*this, "ItemCollectWax");
            break;
        case CostType::Bread:
            add(RawResources.BeeBread, BreadMax);
            PlayHiveSound(*this, "ItemCollectBread");
            break;
        case CostType::Nectar:
            add(RawResources.Nectar, NectarMax);
            PlayHiveSound(*this, "ItemCollectNectar");
            break;
        // No capacity applies to crystals; they stop only at the int range, and without a save the
        // amount isn't stored.
        case CostType::Premium:
            if (game::SaveData* save = CurrentSave(*this))
                save->PremiumCurrency = engine::SaturatingAdd(save->PremiumCurrency, amount);
            break;
        case CostType::NoType:
            break;
    }
    // Reports the full amount even when the clamp kept less: in the case of 18 plus 5 with room
    // for 20, it says 5.
    if (LevelManager* levels = LevelsOf(*this))
        levels->InvokeResourceCollected(type, amount);
}

bool ResourceManager::ResourceIsFull(CostType type) const {
    switch (type) {
        case CostType::Wax:
            // At or above, because a capacity can fall below what is already in stock.
            return RawResources.BeesWax >= WaxMax;
        case CostType::Bread:
            return RawResources.BeeBread >= BreadMax;
        case CostType::Nectar:
            return RawResources.Nectar >= NectarMax;
        // Neither kind has a capacity here, so neither can be full.
        case CostType::NoType:
        case CostType::Premium:
            return false;
    }
    // Stops a build with asserts enabled; with NDEBUG defined, an unknown kind counts as not full.
    assert(false && "not a resource kind");
    return false;
}

engine::PictureId ResourceManager::ImageFor(CostType type) const {
    switch (type) {
        case CostType::Wax:
            return WaxSprite;
        case CostType::Bread:
            return BreadSprite;
        case CostType::Premium:
            return PremiumSprite;
        case CostType::Nectar:
            return NectarSprite;
        // Leaves the switch to share the no-picture result with values outside the enumerators.
        case CostType::NoType:
            break;
    }
    return engine::kNoPicture;
}

void ResourceManager::UpdatePopulation() {
    // The room used by every bee, larva and egg of the hive; trashed and merging ones report 0.
    int32_t used = 0;
    for (ISupply* s : GetScene().All<ISupply>())
        used = engine::SaturatingAdd(used, s->GetSupplyCost());
    Population = used;
    // Both fields are set before the event, so a handler reads the new Population, and a recount
    // made inside a handler with the same total doesn't announce it again. As previousPopulation
    // starts at 0, a first count of 0 is silent.
    if (Population != previousPopulation) {
        previousPopulation = Population;
        PopulationChanged.Invoke(Population);
    }
}

void ResourceManager::UpdateBuildingEffect() {
    // Reads only the hive's own save, without the fallback to the stored one that crystals use.
    // With no save, the default upgrade data gives the levels.
    const game::SaveData* save = SaveOf(*this);
    const HiveUpgradeCategoryData hive =
        save ? save->CurrentRunData.UpgradeData.HiveUpgrades : HiveUpgradeCategoryData{};
    engine::Scene& scene = GetScene();
    // Each power is 0 for a building that is unfinished, merging or trashed.
    // Levels and powers may be anything a stored game holds; the sums stop at the int range.
    using engine::SaturatingAdd;
    using engine::SaturatingMul;
    // Every capacity is assigned afresh before buildings are added. Starting from the old values
    // would count each building again on every call.
    PopulationMax = UpgradeHelper::GetStartingPopulation();
    // The base plus one equal step per upgrade level: level 2 gives 5 + 5 * 2 = 15 bread, and the
    // same level 20 + 20 * 2 = 60 nectar.
    BreadMax = SaturatingAdd(5, SaturatingMul(5, hive.StartingResourcesBeeBread.Level));
    NectarMax = SaturatingAdd(20, SaturatingMul(20, hive.StartingResourcesNectar.Level));
    const LevelManager* levels = LevelsOf(*this);
    // Honey capacity is one per revealed cell, and 0 without a level manager or a map.
    HoneyMax = levels && levels->InsideHexMap
                   ? static_cast<int32_t>(levels->InsideHexMap->ActiveHexes.size())
                   : 0;
    CoinMax = 1000;
    RoyalJellyMax = 10;
    WaxMax = SaturatingAdd(20, SaturatingMul(20, hive.StartingResourcesWax.Level));
    for (const IPoweredBuilding* building : scene.All<IPoweredBuilding>()) {
        // A building of the garden is the garden's.
        if (const auto* placed = dynamic_cast<const Permanent*>(building);
            placed && placed->InGarden())
            continue;
        // Power is added on top of the upgraded base: a bread building of power 10 lifts a
        // BreadMax of 15 to 25.
        switch (building->PowerGoesTo()) {
            case BuildingPower::Population:
                PopulationMax = SaturatingAdd(PopulationMax, building->Power());
                break;
            case BuildingPower::Bread:
                BreadMax = SaturatingAdd(BreadMax, building->Power());
                break;
            case BuildingPower::Nectar:
                NectarMax = SaturatingAdd(NectarMax, building->Power());
                break;
            case BuildingPower::Wax:
                WaxMax = SaturatingAdd(WaxMax, building->Power());
                break;
            case BuildingPower::Honey:  // honey to harvest, counted by HoneyCount
            case BuildingPower::None:
                break;
        }
    }
}

int32_t ResourceManager::HoneyCount() const {
    // The HUD counts the honey every frame: through the index of the one kind whose power is
    // honey rather than every powered building.
    int32_t honey = 0;
    // Garden jars are left out, matching the garden rule in UpdateBuildingEffect.
    for (const HoneyJar* jar : GetScene().All<HoneyJar>())
        if (!jar->InGarden())
            honey = engine::SaturatingAdd(honey, jar->Power());
    return honey;
}

int32_t ResourceManager::SwarmCount() const {
    return 0;
}

}  // namespace game
