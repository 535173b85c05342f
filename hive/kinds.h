// The kinds of the hive, one table per family: buildings, resource items, larvae and bee castes.
// A row holds everything the game knows about a kind besides its class: the kind text (the one
// name the save game, the merge manager's tables, the tuning file and the tips use), how to make
// one, its pictures, and for buildings what bees pay to put one up. The hive scene makes its
// templates from these rows; construction, the tuning, the upgrade bonuses and the tips read
// them, so a new kind is its class, its row, its tuning entry and its picture.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "economy/action_framework.h"
#include "economy/building_power.h"
#include "engine/scene.h"
#include "hive/hive_pictures.h"
#include "upgrades/upgrade_helper.h"

namespace game {

class Building;
class HiveItem;
class InsideBee;
class LarvaeScript;

// A kind's pictures: in the hive's set, one per level or one for every level; or drawn by the
// kind's own function, one per level, under "Hive/<Kind>/<level>".
struct KindPicture {
    HivePictures::Table HivePictures::*Levels = nullptr;
    engine::PictureId HivePictures::*Single = nullptr;
    engine::Picture (*Draw)(int level) = nullptr;

    explicit operator bool() const { return Levels || Single || Draw; }
};

[[nodiscard]] constexpr KindPicture ByLevel(HivePictures::Table HivePictures::*levels) {
    return {levels, nullptr, nullptr};
}
[[nodiscard]] constexpr KindPicture OnePicture(engine::PictureId HivePictures::*single) {
    return {nullptr, single, nullptr};
}
[[nodiscard]] constexpr KindPicture DrawnByLevel(engine::Picture (*draw)(int level)) {
    return {nullptr, nullptr, draw};
}

// A kind's pictures made ready: by level (empty for a single picture, which every level
// shows), and what a fresh one shows until the factory picks its level's picture.
struct KindPictures {
    HivePictures::Table ByLevel;
    engine::PictureId First = engine::kNoPicture;
};
// Registers a drawn kind's pictures in `library` on the first call.
[[nodiscard]] KindPictures PicturesOf(std::string_view kind, const KindPicture& picture,
                                      const HivePictures& hive, engine::PictureLibrary& library);

// A fresh, unplaced thing of class K in `scene`, seen as its family's base.
template <class K, class Base>
Base* CreateKind(engine::Scene& scene) {
    return scene.Create<K>();
}

// How the price of the next one grows with the hive's counter n.
enum class PriceGrowth {
    // trunc(1.07^n x base), less the kind's build bonus.
    SevenPercent,
    // trunc(10^n x base), never reduced.
    Tenfold,
};

struct PriceRule {
    PriceGrowth Growth = PriceGrowth::SevenPercent;
    double Base = 0.0;
};

// A first-time tip: the lines of TipDialogue and the TutorialProgress flag, both of this name.
struct KindTip {
    std::string_view Name{};
    // The tip ends with a free fast-forward.
    bool FastForwardAfter = false;
    // A TutorialProgress flag that, once set, makes the tip needless.
    std::string_view UnlessDone{};
};

struct BuildingKind {
    std::string_view Kind{};
    // What one calls itself (its PermanentName), for labels such as "Build Honey Jar".
    std::string_view Name{};
    Building* (*Create)(engine::Scene&) = nullptr;
    // The built-in construction time, under the tuning file's buildings.<Kind>.
    float BuildTime = 0.0f;
    KindPicture Picture{};
    // Where its power goes while it counts (the class says how much).
    BuildingPower Power = BuildingPower::None;
    // The caste that offers "Build <Kind>"; empty for kinds only play puts up (the throne, the
    // swarm), which then have no price either.
    std::string_view Builder{};
    CostType Cost = CostType::NoType;
    // The Purchases counter that prices it and grows with every one started.
    std::string_view Counter{};
    PriceRule Price{};
    // The flower bonus that lowers its price and construction time.
    BuildBonus Bonus = BuildBonus::None;
    KindTip Tip{};
};

struct ItemKind {
    std::string_view Kind{};
    std::string_view Name{};
    HiveItem* (*Create)(engine::Scene&) = nullptr;
    // The built-in production time, under the tuning file's items.<Kind>.
    float ProductionTime = 0.0f;
    KindPicture Picture{};
    // What one of a level is worth when collected; null for kinds that add to no stock (coins).
    ResourceCost (*Worth)(int level) = nullptr;
    KindTip Tip{};
};

struct LarvaKind {
    std::string_view Kind{};
    std::string_view Name{};
    LarvaeScript* (*Create)(engine::Scene&) = nullptr;
    KindPicture Picture{};
    // Its work time is the tuning file's workerLarva.BuildTimeMax (the queen's laying period
    // while the game is closed); the others have none.
    bool TunedWork = false;
};

struct BeeKind {
    std::string_view Kind{};
    std::string_view Name{};
    InsideBee* (*Create)(engine::Scene&) = nullptr;
    KindPicture Picture{};
    // The item or larva kind its work yields; empty when it yields nothing.
    std::string_view Product{};
    KindTip Tip{};
};

// The game's tables, in the order the game has always listed them.
[[nodiscard]] std::span<const BuildingKind> BuildingKinds();
[[nodiscard]] std::span<const ItemKind> ItemKinds();
[[nodiscard]] std::span<const LarvaKind> LarvaKinds();
[[nodiscard]] std::span<const BeeKind> BeeKinds();

// The row of `kind`, or null.
[[nodiscard]] const BuildingKind* FindBuildingKind(std::string_view kind);
[[nodiscard]] const ItemKind* FindItemKind(std::string_view kind);
[[nodiscard]] const BeeKind* FindBeeKind(std::string_view kind);
// The tip of the kind `kind` of any family; null when it has none.
[[nodiscard]] const KindTip* TipOfKind(std::string_view kind);

struct KindTables {
    std::span<const BuildingKind> Buildings;
    std::span<const ItemKind> Items;
    std::span<const LarvaKind> Larvae;
    std::span<const BeeKind> Bees;
};

// One line for each piece a row lacks ("building kind 'Bank': no price"), for a kind named
// twice, and for a builder or product that names no kind of the tables; empty when complete.
[[nodiscard]] std::vector<std::string> KindProblems(const KindTables& tables);
// Stops the start-up with every problem of `tables` (a std::logic_error listing them).
void RequireComplete(const KindTables& tables);
// The same for the game's own tables.
void RequireCompleteKinds();

}  // namespace game
