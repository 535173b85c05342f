// The lab's catalogue: the twenty upgrade kinds, each one row (its class name, the price table's
// key and its icon's name; its category, title, description, the trait of the run's upgrade
// record it raises, what its icon shows and what a purchase does besides), and the six lab
// categories that list them and open one after the other. A kind holds no state: its level is the
// trait's level in the loaded save game's run, read at each call.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.h"
#include "upgrades/upgrade_helper.h"

namespace game {

struct SaveData;
struct UpgradeData;
struct UpgradeTraitData;

// The lab categories, in the order the lab shows them.
enum class UpgradeCategory { Resource, WorkerBee, Hive, BeeKeeper, QueenBee, Flower };

// What a kind's icon in the lab shows: the thing the upgrade concerns, and a badge for what it
// changes about it. The lab draws both (menu/upgrade_icons); a kind without a subject shows the
// placeholder.
enum class IconSubject {
    None,
    WaxItem,
    NectarItem,
    BeeBreadItem,
    HoneyJar,
    WaxStorage,
    NectarStorage,
    WorkerBee,
    ForagerBee,
    Swarm,
    BeeHive,
    TwoHives,
    House,
    BeekeeperHat,
    // A few cells, left of a badge; the whole comb, centred, for one drawn round it.
    FewCells,
    Comb,
    MoonClock,
    Sprout,
};
enum class IconBadge {
    None,
    Merge,
    WaxCapacity,
    NectarCapacity,
    Unlock,
    LevelUp,
    Plus,
    Star,
    Outward
};

struct UpgradeIcon {
    IconSubject Subject = IconSubject::None;
    IconBadge Badge = IconBadge::None;
};

// One upgrade kind: everything the game knows of it is here, and every other place reads it from
// this row (the price table's keys "<ClassName>Lv<level>", the icon "UpgradeIcons/<ClassName>").
struct UpgradeKind {
    // The kind's class name, "WaxMergeLevelUpgradeInfo": the price table's and the icon's key.
    std::string_view ClassName;
    UpgradeCategory Category = UpgradeCategory::Resource;
    std::string_view Title;
    std::string_view Description;
    // The trait of the run's upgrade record the kind raises.
    UpgradeTraitData& (*Trait)(UpgradeData&) = nullptr;
    UpgradeIcon Icon{};
    // What a purchase does besides raising the trait; null for nothing.
    void (*AfterPurchase)(SaveData&) = nullptr;
};

// The catalogue, category by category in the lab's order.
[[nodiscard]] std::span<const UpgradeKind> UpgradeKinds();
// The class name of a category's base ("ResourceUpgradeInfo").
[[nodiscard]] std::string_view CategoryClassName(UpgradeCategory category);
// Every class name the price table may name, as the classes are declared: each category's base
// (in the order BeeKeeper, Flower, Hive, QueenBee, Resource, WorkerBee), then its kinds.
[[nodiscard]] std::vector<std::string_view> UpgradeInfoKinds();
[[nodiscard]] const UpgradeKind* FindUpgradeKind(std::string_view className);
// One line for each piece a row of `kinds` lacks ("upgrade kind 'HiveSpaceUpgradeInfo': no
// trait") and for a class name given twice; empty when complete.
[[nodiscard]] std::vector<std::string> UpgradeKindProblems(std::span<const UpgradeKind> kinds);

// One upgrade kind, as the lab shows and sells it.
class UpgradeInfo {
public:
    explicit UpgradeInfo(const UpgradeKind& kind) : kind_(&kind) {}

    [[nodiscard]] const UpgradeKind& Kind() const { return *kind_; }
    [[nodiscard]] std::string_view Title() const { return kind_->Title; }
    [[nodiscard]] std::string_view Description() const { return kind_->Description; }
    // Which price reduction applies: the resource or the worker-bee one, or none.
    [[nodiscard]] UpgradeCostGroup CostGroup() const;
    // The trait in the loaded save game's run; null without a save game.
    [[nodiscard]] UpgradeTraitData* SaveDataProperty() const;
    [[nodiscard]] int GetLevel() const;
    // The trait one level up, then AfterPurchase.
    void OnPurchase() const;
    void AfterPurchase() const;

    // "<Title> lv.<level>".
    [[nodiscard]] std::string DisplayName() const;
    // The honey price of the next level, less the category's discount.
    [[nodiscard]] int32_t GetCost() const;
    [[nodiscard]] int MaxLevel() const;
    [[nodiscard]] bool HasMoreUpgrades() const;
    // Whether the next level may be bought: only below the table's highest level.
    [[nodiscard]] bool CanPurchase() const;
    // Buys the next level when it may be bought; the caller has charged the honey.
    void OnClick() const;
    // "UpgradeIcons/<ClassName>", and "UpgradeIcons/Placeholder" when no such picture exists.
    [[nodiscard]] std::string GetUpgradeSprite(const engine::PictureLibrary& pictures) const;

private:
    const UpgradeKind* kind_;
};

// The lab's title of a category, its button's label ("Worker Bees").
[[nodiscard]] std::string_view CategoryTitle(UpgradeCategory category);

// A lab category: its kinds, and whether the run has opened it.
struct UpgradableTraits {
    explicit UpgradableTraits(UpgradeCategory category = UpgradeCategory::Resource)
        : Category(category) {}

    UpgradeCategory Category;
    // How the lab presents it: its title, one line on what it holds, its picture's path.
    std::string UpgradeTypeName;
    std::string UpgradeTypeDescription;
    std::string UpgradeTypeImage;
    // What a tap on it says while it is locked: what opens it.
    std::string LockedHint;
    // The kinds of the category, fresh, in the catalogue's order.
    [[nodiscard]] std::vector<UpgradeInfo> Initialize() const;
    // The resource category is open from the start; each other one once the upgrade that opens
    // it was bought ("Bee Upgrades" the worker-bee one, which opens the hive and beekeeper ones).
    [[nodiscard]] bool Unlocked(const UpgradeData& upgrades) const;
};

}  // namespace game
