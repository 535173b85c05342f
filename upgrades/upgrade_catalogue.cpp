/*
 * Describes each purchasable upgrade as a row of constant data and gives UpgradeInfo the behaviour
 * that works on one row. A row carries a function that finds its level inside the save game, so
 * levels are read and raised in place and no second copy is kept. Prices and maximum levels come
 * from UpgradeConfiguration, looked up by the row's class name, and the helper may then adjust the
 * price. A click passes through the level check, raises the level and then runs the row's extra
 * effect, if it has one. UpgradableTraits groups the rows by category and tells whether a category
 * is open.
 */
#include "upgrades/upgrade_catalogue.h"

#include <fmt/format.h>

#include "engine/saturating.h"
#include "record/game_loader.h"
#include "record/save_data.h"
#include "upgrades/upgrade_configuration.h"

namespace game {

namespace {

using C = UpgradeCategory;
using S = IconSubject;
using I = IconBadge;

// Both member pointers are template arguments, so each pair yields an ordinary function whose
// address fits in a table row. TraitOf<kR, &R::WaxMergeLevelMax> returns
// upgrades.ResourceUpgrades.WaxMergeLevelMax, by reference, so that a purchase can raise the level
// through it.
template <auto Category, auto Trait>
UpgradeTraitData& TraitOf(UpgradeData& upgrades) {
    return upgrades.*Category.*Trait;
}

// A new flower seed: the items tab opens, and the garden has one seed more.
void AddFlowerSeed(SaveData& save) {
    GameFeatureProgress::UnlockFeature(save.FeatureProgress.ShowItem);
    // Held at the largest int: one past it would be stored negative and read back as none.
    save.SeedCount = engine::SaturatingAdd(save.SeedCount, 1);
}

using R = ResourceUpgradeCategoryData;
using W = WorkerBeeUpgradeCategoryData;
using H = HiveUpgradeCategoryData;
using B = BeekeeperUpgradeCategoryData;
using F = FlowerUpgradeCategoryData;
// These five give the first step of a trait's path, from UpgradeData to a category's data; the
// aliases above shorten the second step.
constexpr auto kR = &UpgradeData::ResourceUpgrades;
constexpr auto kW = &UpgradeData::WorkerBeeUpgrades;
constexpr auto kH = &UpgradeData::HiveUpgrades;
constexpr auto kB = &UpgradeData::BeeKeeperUpgrades;
constexpr auto kF = &UpgradeData::FlowerUpgrades;

// The category decides where an upgrade is listed and how its cost is grouped; the trait decides
// where its level is saved. The two may differ: "Idle Hive Activity" and "A new Flower Seed" are
// listed under BeeKeeper but saved in FlowerUpgrades. The forager's level is saved in
// ConstructionMaxMergeLevel. Class names are lookup keys for prices, maximum levels and icons, so
// renaming one means changing those as well. Only the last row has an effect beyond its level.
const UpgradeKind kKinds[] = {
    {"WaxMergeLevelUpgradeInfo",
     C::Resource,
     "Wax Merge Level",
     "Max Level of Merging Wax",
     &TraitOf<kR, &R::WaxMergeLevelMax>,
     {S::WaxItem, I::Merge}},
    {"WaxStorageMaxLevelUpgradeInfo",
     C::Resource,
     "Wax Storage Max Level",
     "Increase Max Level of Wax Storage Building",
     &TraitOf<kR, &R::WaxStorageLevelMax>,
     {S::WaxStorage, I::WaxCapacity}},
    {"NectarMergeLevelUpgradeInfo",
     C::Resource,
     "Nectar Merge Level",
     "Max Level of Merging Nectar",
     &TraitOf<kR, &R::NectarMergeLevelMax>,
     {S::NectarItem, I::Merge}},
    {"NectarStorageMaxLevelUpgradeInfo",
     C::Resource,
     "Nectar Storage Max Level",
     "Increase Max Level of Nectar Storage Building",
     &TraitOf<kR, &R::NectarStorageLevelMax>,
     {S::NectarStorage, I::NectarCapacity}},
    {"HoneyMergeLevelUpgradeInfo",
     C::Resource,
     "Honey Merge Level",
     "Max Level of Merging Honey",
     &TraitOf<kR, &R::HoneyMergeLevelMax>,
     {S::HoneyJar, I::Merge}},
    {"UnlockWorkerUpgradesUpgradeInfo",
     C::Resource,
     "Bee Upgrades",
     "Unlock Bee Upgrades",
     &TraitOf<kR, &R::UnlockWorkerUpgrades>,
     {S::WorkerBee, I::Unlock}},
    {"WorkerBeeMaxLevelUpgradeInfo",
     C::WorkerBee,
     "Worker Max Level",
     "Increase Maximum Merge Level of Worker",
     &TraitOf<kW, &W::WorkerMaxMergeLevel>,
     {S::WorkerBee, I::LevelUp}},
    {"ForagerMaxLevelUpgradeInfo",
     C::WorkerBee,
     "Forager Max Level",
     "Increase Maximum Merge Level",
     &TraitOf<kW, &W::ConstructionMaxMergeLevel>,
     {S::ForagerBee, I::LevelUp}},
    {"SwarmMaxUpgradeInfo",
     C::WorkerBee,
     "Swarm Max",
     "Increase Maximum Number of Swarms",
     &TraitOf<kW, &W::MaxSwarmLevel>,
     {S::Swarm, I::Plus}},
    {"UnlockHiveUpgradesUpgradeInfo",
     C::WorkerBee,
     "Hive Upgrades",
     "Unlock Hive Upgrades",
     &TraitOf<kW, &W::UnlockHiveUpgrades>,
     {S::BeeHive, I::Unlock}},
    {"UnlockBeekeeperUpgradesUpgradeInfo",
     C::WorkerBee,
     "BeeKeeper Upgrades",
     "Unlock BeeKeeper Upgrades",
     &TraitOf<kW, &W::UnlockBeekeeperUpgrades>,
     {S::BeekeeperHat, I::Unlock}},
    {"HouseMergeLevelUpgradeInfo",
     C::Hive,
     "Max Merge level of House",
     "Increase Max House Level",
     &TraitOf<kH, &H::PopulationMergeLevel>,
     {S::House, I::Merge}},
    {"StartingResourceWaxUpgradeInfo",
     C::Hive,
     "Starting Resource Wax",
     "Increase Wax when starting a new hive",
     &TraitOf<kH, &H::StartingResourcesWax>,
     {S::WaxItem, I::Star}},
    {"StartingResourceNectarUpgradeInfo",
     C::Hive,
     "Starting Resource Nectar",
     "Increase Nectar when starting a new hive",
     &TraitOf<kH, &H::StartingResourcesNectar>,
     {S::NectarItem, I::Star}},
    {"StartingResourceBeeBreadUpgradeInfo",
     C::Hive,
     "Starting Resource Bee Bread",
     "Increase Bee Bread when starting a new hive",
     &TraitOf<kH, &H::StartingResourcesBeeBread>,
     {S::BeeBreadItem, I::Star}},
    {"StartingHexUpgradeInfo",
     C::Hive,
     "Starting Hexes",
     "Increase Number of Starting Hex",
     &TraitOf<kH, &H::StartingHexes>,
     {S::FewCells, I::Star}},
    {"HiveSpaceUpgradeInfo",
     C::Hive,
     "Hive Space",
     "Increase the Maximum Number of Hex in Hive",
     &TraitOf<kH, &H::MaximumHiveHexSize>,
     {S::Comb, I::Outward}},
    {"ConcurrentHivesUpgradeInfo",
     C::BeeKeeper,
     "Concurrent Hives",
     "Increase the number of Concurrent Hives Possible",
     &TraitOf<kB, &B::ConcurrentHives>,
     {S::TwoHives, I::Plus}},
    {"IdleActionPerTimeUpgradeInfo",
     C::BeeKeeper,
     "Idle Hive Activity",
     "Increase Hive Activity while Idle",
     &TraitOf<kF, &F::IdleActionPerTime>,
     {S::MoonClock, I::LevelUp}},
    {"RecipePointsUpgradeInfo",
     C::BeeKeeper,
     "A new Flower Seed",
     "Add a Flower in Garden",
     &TraitOf<kF, &F::SeedCountUpgradeInfo>,
     {S::Sprout, I::Plus},
     &AddFlowerSeed},
};

}  // namespace

std::span<const UpgradeKind> UpgradeKinds() {
    return kKinds;
}

// There is no default case, so a compiler can warn when a new category lacks a title. A value
// outside the enum gives an empty title.
std::string_view CategoryTitle(UpgradeCategory category) {
    switch (category) {
        case UpgradeCategory::Resource:
            return "Resources";
        case UpgradeCategory::WorkerBee:
            return "Worker Bees";
        case UpgradeCategory::Hive:
            return "Hive";
        case UpgradeCategory::BeeKeeper:
            return "Beekeeper";
        case UpgradeCategory::QueenBee:
            return "Queen Bee";
        case UpgradeCategory::Flower:
            return "Flowers";
    }
    return "";
}

std::string_view CategoryClassName(UpgradeCategory category) {
    switch (category) {
        case UpgradeCategory::Resource:
            return "ResourceUpgradeInfo";
        case UpgradeCategory::WorkerBee:
            return "WorkerBeeUpgradeInfo";
        case UpgradeCategory::Hive:
            return "HiveUpgradeInfo";
        case UpgradeCategory::BeeKeeper:
            return "BeeKeeperUpgradeInfo";
        case UpgradeCategory::QueenBee:
            return "QueenBeeUpgradeInfo";
        case UpgradeCategory::Flower:
            return "FlowerUpgradeInfo";
    }
    return {};
}

// Each category's own class name comes first, followed by its rows in table order. The list starts
// with "BeeKeeperUpgradeInfo" and "ConcurrentHivesUpgradeInfo". QueenBee and Flower have no rows
// and add just their own names, so 6 categories and 20 rows make 26 names.
std::vector<std::string_view> UpgradeInfoKinds() {
    constexpr UpgradeCategory kDeclared[] = {C::BeeKeeper, C::Flower,   C::Hive,
                                             C::QueenBee,  C::Resource, C::WorkerBee};
    std::vector<std::string_view> names;
    for (const UpgradeCategory category : kDeclared) {
        names.push_back(CategoryClassName(category));
        for (const UpgradeKind& kind : kKinds)
            if (kind.Category == category)
                names.push_back(kind.ClassName);
    }
    return names;
}

// Needs an exact match on a row's class name; a category name such as "HiveUpgradeInfo" gives
// nullptr. The pointer refers to the static table and must not be deleted.
const UpgradeKind* FindUpgradeKind(std::string_view className) {
    for (const UpgradeKind& kind : kKinds)
        if (kind.ClassName == className)
            return &kind;
    return nullptr;
}

std::vector<std::string> UpgradeKindProblems(std::span<const UpgradeKind> kinds) {
    std::vector<std::string> lines;
    auto need = [&lines](bool present, std::string_view kind, const char* missing) {
        if (!present)
            lines.push_back("upgrade kind '" + std::string(kind) + "': " + missing);
    };
    for (size_t i = 0; i < kinds.size(); ++i) {
        const UpgradeKind& kind = kinds[i];
        // Without a class name the other messages could not say which row they mean, so the row's
        // checks end here.
        if (kind.ClassName.empty()) {
            lines.emplace_back("upgrade kind without a class name");
            continue;
        }
        // Looks back at earlier rows only, so the first use of a name is accepted and the repeat
        // is reported.
        for (size_t j = 0; j < i; ++j)
            need(kinds[j].ClassName != kind.ClassName, kind.ClassName, "named twice");
        need(!kind.Title.empty(), kind.ClassName, "no title");
        need(!kind.Description.empty(), kind.ClassName, "no description");
        need(kind.Trait != nullptr, kind.ClassName, "no trait");
    }
    return lines;
}

// Hive, BeeKeeper, QueenBee and Flower upgrades all share the group Other.
UpgradeCostGroup UpgradeInfo::CostGroup() const {
    switch (kind_->Category) {
        case UpgradeCategory::Resource:
            return UpgradeCostGroup::Resource;
        case UpgradeCategory::WorkerBee:
            return UpgradeCostGroup::WorkerBee;
        default:
            return UpgradeCostGroup::Other;
    }
}

// Looks the trait up in the current save game on each call. The pointer leads into that save game,
// so use it at once and do not store it; it is null while no save game exists.
UpgradeTraitData* UpgradeInfo::SaveDataProperty() const {
    SaveData* save = GameLoader::GameSaveData().get();
    return save ? &kind_->Trait(save->CurrentRunData.UpgradeData) : nullptr;
}

// Without a save game the level reads as 0, the same as an upgrade not yet bought.
int UpgradeInfo::GetLevel() const {
    const UpgradeTraitData* trait = SaveDataProperty();
    return trait ? trait->Level : 0;
}

// Checks neither the maximum level nor the price; OnClick tests the level before calling it. The
// level goes up first, so the extra effect sees the new one.
void UpgradeInfo::OnPurchase() const {
    UpgradeTraitData* trait = SaveDataProperty();
    if (!trait)
        return;
    ++trait->Level;
    AfterPurchase();
}

void UpgradeInfo::AfterPurchase() const {
    if (SaveData* save = GameLoader::GameSaveData().get(); save && kind_->AfterPurchase)
        kind_->AfterPurchase(*save);
}

// For example "Wax Merge Level lv.3" at level 3.
std::string UpgradeInfo::DisplayName() const {
    return fmt::format("{} lv.{}", kind_->Title, GetLevel());
}

// The price is looked up with the level already reached, so it is the cost of the next step: an
// upgrade at level 0 asks for the entry of level 0. Without a helper the table's price is returned
// unadjusted.
int32_t UpgradeInfo::GetCost() const {
    const int32_t base = UpgradeConfiguration::CostForUpgrade(kind_->ClassName, GetLevel());
    const UpgradeHelper* helper = UpgradeHelper::Instance();
    return helper ? helper->UpgradeCostFor(this, base) : base;
}

int UpgradeInfo::MaxLevel() const {
    return UpgradeConfiguration::MaxLevelForUpgrade(kind_->ClassName);
}

// With a maximum of 5, level 4 still allows a purchase and level 5 does not.
bool UpgradeInfo::HasMoreUpgrades() const {
    return GetLevel() < MaxLevel();
}

bool UpgradeInfo::CanPurchase() const {
    return HasMoreUpgrades();
}

void UpgradeInfo::OnClick() const {
    if (CanPurchase())
        OnPurchase();
}

// A row whose picture is not in the library falls back to the shared placeholder, so a new upgrade
// can be added before its icon is drawn.
std::string UpgradeInfo::GetUpgradeSprite(const engine::PictureLibrary& pictures) const {
    std::string own = fmt::format("UpgradeIcons/{}", kind_->ClassName);
    if (pictures.Contains(own))
        return own;
    return "UpgradeIcons/Placeholder";
}

// Keeps the table's order within the category. QueenBee and Flower match no row and give an empty
// list.
std::vector<UpgradeInfo> UpgradableTraits::Initialize() const {
    std::vector<UpgradeInfo> infos;
    for (const UpgradeKind& kind : kKinds)
        if (kind.Category == Category)
            infos.emplace_back(kind);
    return infos;
}

// Categories open in a chain: Resource is open from the start, one of its upgrades opens
// WorkerBee, and WorkerBee upgrades open Hive and BeeKeeper. One level of the unlocking trait is
// enough. The answer depends on the data passed in, not on the loaded save game.
bool UpgradableTraits::Unlocked(const UpgradeData& upgrades) const {
    switch (Category) {
        case UpgradeCategory::Resource:
            return true;
        case UpgradeCategory::WorkerBee:
            return upgrades.ResourceUpgrades.UnlockWorkerUpgrades.Level > 0;
        case UpgradeCategory::Hive:
            return upgrades.WorkerBeeUpgrades.UnlockHiveUpgrades.Level > 0;
        case UpgradeCategory::BeeKeeper:
            return upgrades.WorkerBeeUpgrades.UnlockBeekeeperUpgrades.Level > 0;
        case UpgradeCategory::QueenBee:
            return upgrades.WorkerBeeUpgrades.UnlockQueenUpgrades.Level > 0;
        case UpgradeCategory::Flower:
            return upgrades.WorkerBeeUpgrades.UnlockIdleUpgrades.Level > 0;
    }
    return false;
}

}  // namespace game
