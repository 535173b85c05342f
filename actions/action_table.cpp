/*
 * Answers which actions a bee or a thing on the comb offers, by looking its kind text up in one of
 * two maps from kind to a list-making function. The constructor fills both maps, and each lookup
 * builds a fresh list of actions that the caller owns. Conditions such as research or head counts
 * go into the actions as callables to be evaluated later, while levels, templates and yields are
 * taken when the list is built. The last part compares the maps' keys with the kind tables in both
 * directions and turns each mismatch into a line of text.
 */
#include "actions/action_table.h"

#include <algorithm>
#include <memory>
#include <span>

#include "actions/bee_commands.h"
#include "actions/construction_actions.h"
#include "actions/hive_commands.h"
#include "actions/merge_actions.h"
#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hive_context.h"
#include "hive/hive_item.h"
#include "hive/kinds.h"
#include "hive/merge_manager.h"

namespace game {

namespace {

// The construction actions of the building kinds the bee's caste builds, in the kinds' order.
void AddBuilds(ActionList& actions, InsideBee& bee) {
    // A building kind is offered when its Builder text equals the bee's own kind text. ForKind
    // gives null for a kind that bees do not build, and the inner test keeps that null out of the
    // list.
    for (const BuildingKind& kind : BuildingKinds())
        if (kind.Builder == bee.KindText())
            if (auto build = BuildPermanentAction::ForKind(&bee, kind.Kind))
                actions.push_back(std::move(build));
}

// The run's worker-bee trait `trait` lets bees of `level` and below level up.
Prerequisite BeeTraitAtLeast(UpgradeTraitData WorkerBeeUpgradeCategoryData::*trait, int level) {
    // The level is passed by value while the list is being built, so a list made before a level-up
    // goes on asking about the old level. Build a new list after the level changes.
    return TraitAtLeast(&UpgradeData::WorkerBeeUpgrades, trait, level);
}

// --- bees ---

ActionList QueenActions(QueenBee& queen) {
    ActionList actions;
    actions.push_back(std::make_unique<SleepAllAction>(&queen));
    actions.push_back(std::make_unique<WakeAllAction>(&queen));
    return actions;
}

// The condition given to the worker's level-up is research alone. Construction and baker bees must
// also reach a head count.
ActionList WorkerActions(WorkerBee& bee) {
    ActionList actions;
    actions.push_back(std::make_unique<BuildHexAction>(&bee));
    AddBuilds(actions, bee);
    actions.push_back(std::make_unique<LevelUpAction<WorkerBee>>(
        &bee, BeeTraitAtLeast(&WorkerBeeUpgradeCategoryData::WorkerMaxMergeLevel, bee.Level)));
    return actions;
}

ActionList ConstructionActions(ConstructionBee& bee) {
    ActionList actions;
    AddBuilds(actions, bee);
    // The condition below keeps the scene and not the bee, so evaluating it later touches no bee
    // that may have left play. It is a plain pointer, so the scene has to outlive the action.
    engine::Scene* scene = &bee.GetScene();
    Prerequisite trait =
        BeeTraitAtLeast(&WorkerBeeUpgradeCategoryData::ConstructionMaxMergeLevel, bee.Level);
    // The head count is tested first and research is asked only once it passes: with two bees the
    // answer is false whatever the research says, with three it rests on the trait. The trait is
    // copied into the lambda because the local one ends with this function.
    actions.push_back(std::make_unique<LevelUpAction<ConstructionBee>>(
        &bee, [scene, trait] { return CountBees<ConstructionBee>(*scene, true) >= 3 && trait(); }));
    return actions;
}

ActionList BakerActions(BakerBee& bee) {
    ActionList actions;
    AddBuilds(actions, bee);
    engine::Scene* scene = &bee.GetScene();
    Prerequisite trait =
        BeeTraitAtLeast(&WorkerBeeUpgradeCategoryData::BakerMaxMergeLevel, bee.Level);
    // Bakers in any state count here, busy ones too.
    actions.push_back(std::make_unique<LevelUpAction<BakerBee>>(
        &bee, [scene, trait] { return CountBees<BakerBee>(*scene, false) >= 3 && trait(); }));
    return actions;
}

// Nursery bees need no research, only numbers. The test "> 2" sets the same threshold as the ">=
// 3" of the other castes: two bees fail, three pass.
ActionList NurseryActions(NurseryBee& bee) {
    ActionList actions;
    AddBuilds(actions, bee);
    engine::Scene* scene = &bee.GetScene();
    actions.push_back(std::make_unique<LevelUpAction<NurseryBee>>(
        &bee, [scene] { return CountBees<NurseryBee>(*scene, true) > 2; }));
    return actions;
}

// AddBuilds is not called here, so a building kind that named the gardener as its builder would
// still not be offered until that call is added.
ActionList GardenerActions(GardenerBee& bee) {
    ActionList actions;
    engine::Scene* scene = &bee.GetScene();
    // Counts the baker bees, as the game always has: gardeners level up alongside the bakers.
    actions.push_back(std::make_unique<LevelUpAction<GardenerBee>>(
        &bee, [scene] { return CountBees<BakerBee>(*scene, true) > 2; }));
    return actions;
}

// No research gates the queens' level-up: the line reads fulfilled.
template <class Queen>
ActionList MealQueenActions(Queen& queen) {
    ActionList actions;
    actions.push_back(std::make_unique<LevelUpAction<Queen>>(&queen, [] { return true; }));
    return actions;
}

// --- larvae ---

// The larva's hatch action with the merge manager's template of the caste `caste`.
ActionList HatchInto(LarvaeScript& larva, std::string_view caste) {
    ActionList actions;
    // Without a merge manager the list stays empty. With one, a caste it has no template for still
    // gets a hatch action, but holding an empty template, and HatchAction::DoAction then returns
    // false and leaves the larva as it was.
    if (MergeManager* merges = MergesOf(larva))
        actions.push_back(
            std::make_unique<HatchAction>(&larva, merges->BeeTemplates.FindOrEmpty(caste)));
    return actions;
}

// The evolution into the next kind, then the hatch into the caste `caste`.
template <class Told, class Tnew>
ActionList EvolveThenHatch(Told& larva, std::string_view caste) {
    // Told is the larva's present kind and Tnew the one it turns into. The evolution does not
    // depend on the merge manager here, so without one it is the only action in the list.
    ActionList actions;
    actions.push_back(std::make_unique<EvolveLarvae<Told, Tnew>>(&larva));
    // The actions are held by unique pointers, so they have to be moved out of the temporary list,
    // which lives until the loop ends.
    for (auto& hatch : HatchInto(larva, caste))
        actions.push_back(std::move(hatch));
    return actions;
}

// --- items and buildings ---

// The merge of an item with two touching alike ones, while the kind's merge research allows its
// level.
ActionList ItemActions(HiveItem& item, UpgradeTraitData ResourceUpgradeCategoryData::*trait) {
    ActionList actions;
    // An item that is not collectable yet offers nothing at all, neither the merge nor the
    // collection.
    if (!item.Collectable())
        return actions;
    // A null trait means that the kind has no merge research, and the item is then offered for
    // collection only. Coins and items without a row of their own come through here that way.
    if (trait) {
        const MergeManager* merges = MergesOf(item);
        // A missing merge manager is replaced by an empty template, so the merge stays in the list
        // either way.
        actions.push_back(std::make_unique<MergeItemAction>(
            &item, merges ? merges->ItemTemplates.FindOrEmpty(item.KindText()) : ItemTemplate{},
            TraitAtLeast(&UpgradeData::ResourceUpgrades, trait, item.Level)));
    }
    // The yield is worked out now and stored in the action. A list kept while the item's level
    // changes would still pay the amount of the old level.
    actions.push_back(std::make_unique<CollectAction>(&item, item.CollectResource(item.Level)));
    return actions;
}

// The merge of a building with two touching alike ones, while the research `trait` of
// `category` allows its level.
template <class Category>
ActionList MergeOnly(Building& building, Category UpgradeData::*category,
                     UpgradeTraitData Category::*trait) {
    // The two member pointers together pick one trait: the first chooses the upgrade group, the
    // second the trait inside it. Since both share the type Category, pairing a trait with the
    // wrong group does not compile.
    ActionList actions;
    actions.push_back(std::make_unique<MergePermanentAction>(
        &building, TraitAtLeast(category, trait, building.Level)));
    return actions;
}

// No throne is passed in, because the fast-forward commands look up the hive themselves when they
// are used.
ActionList ThroneActions() {
    ActionList actions;
    actions.push_back(std::make_unique<FastForwardAdAction>());
    actions.push_back(std::make_unique<FastForwardAction>());
    actions.push_back(std::make_unique<Throne::AddWaxAction>());
    return actions;
}

// A kind that offers nothing, said in its own row, so that a kind left out is seen at start.
ActionList NoActions(Permanent&) {
    return {};
}

// A row of the table for kind K: `make` gets the thing as a K.
template <class K, class Base, class F>
std::pair<std::string_view, std::function<ActionList(Base&)>> Row(F make) {
    // The cast is unchecked. It holds because a row is reached only through a thing whose KindText
    // equals K::kKind, so a class that reports this text must be a K or derive from it. The key is
    // a view that owns no characters, so the kind text must outlive the table.
    return {K::kKind, [make](Base& thing) { return make(static_cast<K&>(thing)); }};
}

}  // namespace

// Each kind text may appear once per map: of two rows with the same key only one would be kept,
// without any error.
ActionTable::ActionTable() {
    using Hive = HiveUpgradeCategoryData;
    using Resources = ResourceUpgradeCategoryData;
    bees_ = {
        Row<QueenBee, InsideBee>(QueenActions),
        Row<WorkerBee, InsideBee>(WorkerActions),
        Row<ConstructionBee, InsideBee>(ConstructionActions),
        Row<BakerBee, InsideBee>(BakerActions),
        Row<NurseryBee, InsideBee>(NurseryActions),
        Row<GardenerBee, InsideBee>(GardenerActions),
        Row<HarvestQueen, InsideBee>(MealQueenActions<HarvestQueen>),
        Row<MilitaryQueen, InsideBee>(MealQueenActions<MilitaryQueen>),
    };
    // The evolutions form a chain: worker larva to construction, baker, nursery and at last queen
    // larva, whose row offers nothing. Gardener larvae join it at the nursery step. The hatch
    // always goes to the larva's own caste, not to that of the next kind.
    placed_ = {
        Row<WorkerBeeLarvae, Permanent>([](WorkerBeeLarvae& l) {
            return EvolveThenHatch<WorkerBeeLarvae, ConstructionBeeLarvae>(l, WorkerBee::kKind);
        }),
        Row<ConstructionBeeLarvae, Permanent>([](ConstructionBeeLarvae& l) {
            return EvolveThenHatch<ConstructionBeeLarvae, BakerBeeLarvae>(l,
                                                                          ConstructionBee::kKind);
        }),
        Row<BakerBeeLarvae, Permanent>([](BakerBeeLarvae& l) {
            return EvolveThenHatch<BakerBeeLarvae, NurseryBeeLarvae>(l, BakerBee::kKind);
        }),
        Row<NurseryBeeLarvae, Permanent>([](NurseryBeeLarvae& l) {
            return EvolveThenHatch<NurseryBeeLarvae, QueenLarvae>(l, NurseryBee::kKind);
        }),
        Row<GardenerBeeLarvae, Permanent>([](GardenerBeeLarvae& l) {
            return EvolveThenHatch<GardenerBeeLarvae, NurseryBeeLarvae>(l, GardenerBee::kKind);
        }),
        // Queen larvae are taken by a swarm harvest, never hatched here.
        Row<QueenLarvae, Permanent>(NoActions),
        Row<HarvestQueenLarvae, Permanent>(NoActions),
        Row<MilitaryQueenLarvae, Permanent>(NoActions),
        Row<HiveBeesWax, Permanent>(
            [](HiveItem& i) { return ItemActions(i, &Resources::WaxMergeLevelMax); }),
        Row<HiveBeeBread, Permanent>(
            [](HiveItem& i) { return ItemActions(i, &Resources::BeeBreadMergeLevelMax); }),
        Row<HiveNectar, Permanent>(
            [](HiveItem& i) { return ItemActions(i, &Resources::NectarMergeLevelMax); }),
        Row<HiveCoin, Permanent>([](HiveItem& i) { return ItemActions(i, nullptr); }),
        Row<House, Permanent>([](Building& b) {
            // The house takes its merge limit from the hive upgrades; the other merging buildings
            // below take theirs from the resource upgrades.
            return MergeOnly(b, &UpgradeData::HiveUpgrades, &Hive::PopulationMergeLevel);
        }),
        Row<Bank, Permanent>([](Building& b) {
            return MergeOnly(b, &UpgradeData::ResourceUpgrades, &Resources::WaxStorageLevelMax);
        }),
        Row<Bakery, Permanent>([](Building& b) {
            return MergeOnly(b, &UpgradeData::ResourceUpgrades,
                             &Resources::BeeBreadStorageLevelMax);
        }),
        Row<Flower, Permanent>([](Building& b) {
            return MergeOnly(b, &UpgradeData::ResourceUpgrades, &Resources::NectarStorageLevelMax);
        }),
        Row<HoneyJar, Permanent>([](Building& b) {
            return MergeOnly(b, &UpgradeData::ResourceUpgrades, &Resources::HoneyMergeLevelMax);
        }),
        Row<Crystal, Permanent>([](Permanent& b) {
            // A crystal yields one Premium whatever its level, which is exactly the price of one
            // FastForwardAction.
            ActionList actions;
            actions.push_back(
                std::make_unique<CollectAction>(&b, ResourceCost{CostType::Premium, 1}));
            return actions;
        }),
        Row<Throne, Permanent>([](Permanent&) { return ThroneActions(); }),
        Row<HiveSwarm, Permanent>(NoActions),
    };
}

// The row is looked up before the item fallback, so a row that returns an empty list is final. A
// thing that has no row and is no item gets an empty list.
ActionList ActionTable::Of(Permanent& thing) {
    const auto row = placed_.find(thing.KindText());
    if (row != placed_.end())
        return row->second(thing);
    // An item of a kind without a row of its own is collected all the same.
    if (auto* item = dynamic_cast<HiveItem*>(&thing))
        return ItemActions(*item, nullptr);
    return {};
}

// Builds the thing's list anew, hands the first matching action over to the caller and drops the
// rest. The result is null when nothing matches, as for an item that offers no collection or a
// larva that offers no hatching.
std::unique_ptr<ISelectedAction> ActionTable::DoubleTapAction(Permanent& thing) {
    // An item is collected, a larva hatched, as if that button had been pressed.
    const bool item = dynamic_cast<HiveItem*>(&thing) != nullptr;
    for (auto& action : thing.Actions()) {
        // Matching by type and not by position lets the tap pass over the merge or evolution that
        // stands earlier in the list.
        const bool wanted = item ? dynamic_cast<CollectAction*>(action.get()) != nullptr
                                 : dynamic_cast<HatchAction*>(action.get()) != nullptr;
        if (wanted)
            return std::move(action);
    }
    return nullptr;
}

// Bees have no fallback like the one for items: a caste without a row simply offers nothing.
ActionList ActionTable::Of(InsideBee& bee) {
    const auto row = bees_.find(bee.KindText());
    return row == bees_.end() ? ActionList{} : row->second(bee);
}

// The order follows the hash maps and is unspecified, so callers must not rely on it. The views
// point at the same texts as the keys.
ActionRows ActionTable::Rows() const {
    ActionRows rows;
    for (const auto& [kind, make] : placed_)
        rows.Placed.push_back(kind);
    for (const auto& [kind, make] : bees_)
        rows.Bees.push_back(kind);
    return rows;
}

namespace {

bool Holds(const std::vector<std::string_view>& kinds, std::string_view kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Finds kinds that lack a row. Entries with an empty kind text are passed over and never reported.
// Row is deduced from the span, so the tables handed in must already be spans and not other
// containers.
template <class Row>
void NeedRows(std::span<const Row> kinds, const char* family,
              const std::vector<std::string_view>& rows, std::vector<std::string>& lines) {
    for (const Row& kind : kinds)
        if (!kind.Kind.empty() && !Holds(rows, kind.Kind))
            lines.push_back(std::string(family) + " kind '" + std::string(kind.Kind) +
                            "': no row in the action table");
}

template <class Row>
bool Names(std::span<const Row> kinds, std::string_view kind) {
    return std::any_of(kinds.begin(), kinds.end(),
                       [kind](const Row& row) { return row.Kind == kind; });
}

}  // namespace

// Missing rows come first, in the order of the kind tables, then the surplus ones. If House had no
// row and an unknown kind had one, the result would be two lines. An item kind without a row is
// reported too, although ActionTable::Of would still let it be collected.
std::vector<std::string> ActionRowProblems(const KindTables& kinds, const ActionRows& rows) {
    std::vector<std::string> lines;
    NeedRows(kinds.Buildings, "building", rows.Placed, lines);
    NeedRows(kinds.Items, "item", rows.Placed, lines);
    NeedRows(kinds.Larvae, "larva", rows.Placed, lines);
    NeedRows(kinds.Bees, "bee", rows.Bees, lines);
    // Sorted, so that the lines come in the same order on every machine.
    std::vector<std::string_view> placed = rows.Placed;
    std::sort(placed.begin(), placed.end());
    // Buildings, items and larvae share one map, so a row is surplus only when none of the three
    // families knows its kind.
    for (std::string_view kind : placed)
        if (!Names(kinds.Buildings, kind) && !Names(kinds.Items, kind) &&
            !Names(kinds.Larvae, kind))
            lines.push_back("action table: a row for '" + std::string(kind) +
                            "', which is no building, item or larva kind");
    // Bee rows are checked against the bee kinds alone, so a larva kind placed in the bees' map by
    // mistake is reported.
    std::vector<std::string_view> bees = rows.Bees;
    std::sort(bees.begin(), bees.end());
    for (std::string_view kind : bees)
        if (!Names(kinds.Bees, kind))
            lines.push_back("action table: a row for '" + std::string(kind) +
                            "', which is no bee kind");
    return lines;
}

}  // namespace game
