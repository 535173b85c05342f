/*
 * Keeps the ordered chain of goals and works out from the save game and the open hive which goal
 * is due and how far it is. Each hive is first boiled down to a HiveGoalFacts, from its stored
 * record or from the live scene; GoalFactsOf folds these together with the run, the player's
 * totals and the lab's prices from GoalLabFor into one GoalFacts. Each goal's Evaluate judges
 * those facts alone, and ShownGoal walks the chain, adds the ids newly done to the progress and
 * returns the place of the first goal still open. GoalLabFor has to run before GoalFactsOf, which
 * needs its price list and its starting levels.
 */
#include "ui/goals.h"

#include <algorithm>
#include <vector>

#include "engine/saturating.h"
#include "engine/scene.h"
#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/resource_manager.h"
#include "map/hex_coords.h"
#include "upgrades/upgrade_catalogue.h"
#include "upgrades/upgrade_configuration.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {

// The first comb expansion's and the first honey jar's prices, with no research or flower.
constexpr int kFirstExpansionWax = 5;
constexpr int kFirstHoneyJarNectar = 10;
// Bees of one caste and level that level up together; larvae that evolve together.
constexpr int kMergeGroup = 3;

// A goal of a single step, so its progress is 0 of 1 or 1 of 1.
GoalStatus Reached(bool done) {
    return {done ? 1 : 0, 1, done};
}

// `have` of `target`, done once reached or once `past` (a later step shows it was).
GoalStatus Counted(int have, int target, bool past) {
    // `past` outweighs the count, because a stock drops again when it is spent: with 0 wax left of
    // a target of 5 but a cell already built, this gives 5 of 5, done. A negative `have` shows as
    // 0. `target` must not be negative, as std::clamp needs its lower bound to be no greater than
    // its upper one.
    const bool done = past || have >= target;
    return {done ? target : std::clamp(have, 0, target), target, done};
}

// A merge: `have` of the `group` it takes gathered, done only once `merged`.
GoalStatus Merged(int have, int group, bool merged) {
    // A full group does not finish the goal, unlike in Counted: five larvae for a group of 3 give
    // 3 of 3, still open until the merge itself has left its trace.
    return {merged ? group : std::clamp(have, 0, group), group, merged};
}

// A research to buy: the run's honey against its price, done once `bought`. Until the honey is
// there it is harvested on the Hives tab, once a hive's jars hold enough (a harvest can end the
// hive: before that its card's Open leads back in to build more jars); then the research's card
// in the lab buys it.
GoalStatus Research(const GoalFacts& f, int price, bool bought, std::string_view card) {
    // The floor of 1 keeps the target above zero when no price is known. Merged fits here because
    // holding the honey is not yet buying: 20 honey against a price of 20 reads 20 of 20 and stays
    // open until `bought`.
    GoalStatus status = Merged(f.Honey, std::max(price, 1), bought);
    const bool affordable = f.Honey >= status.Target;
    // f.Hives.Honey is the greatest store of any one hive, not a sum over hives, so this asks
    // whether a single harvest closes the gap. At a price of 20 with 8 honey, jars holding 15 give
    // 23 and lead to Harvest Honey; jars holding 5 give 13 and lead to Open.
    const bool harvestable = engine::SaturatingAdd(f.Honey, f.Hives.Honey) >= status.Target;
    // Tab and button are chosen anew at each reading, so the same goal moves from the Hives tab to
    // the lab as soon as the honey suffices.
    status.Tab = affordable ? "Lab" : "Hives";
    status.Button = affordable ? card : harvestable ? "Harvest Honey" : "Open";
    return status;
}

// What only the first hive's play leads to before its honey is harvested: every goal of that
// part is done once a harvest was made.
bool Harvested(const GoalFacts& f) {
    // Either counter is proof enough. The goals of the first hive need this because the hive that
    // showed their deeds may be gone after the harvest.
    return f.Harvests > 0 || f.HoneyHarvested > 0;
}

// The order of the table is the order of play: ShownGoal shows the first entry not yet done. The
// ids are what the progress stores, so a renamed id counts as a goal never done, while texts and
// hints can change freely. A new entry put in the middle becomes due at once for a player already
// past that point, unless its Evaluate finds the deed done.
const Goal kGoals[] = {
    {.Id = "unlock_hive",
     .Text = "Unlock a hive",
     .Hint = "Tap Unlock on the Hives tab: a new hive comes with its queen",
     .Tab = "Hives",
     .Button = "Unlock",
     .Evaluate = [](const GoalFacts& f) { return Counted(f.HivesUnlocked, 1, false); }},
    {.Id = "open_hive",
     .Text = "Open your hive",
     .Hint = "Tap Open on your hive's card to go inside",
     .Tab = "Hives",
     .Button = "Open",
     .Evaluate = [](const GoalFacts& f) { return Reached(f.HiveOpened || Harvested(f)); }},
    {.Id = "hatch_worker",
     .Text = "Hatch a worker larva",
     .Hint = "Double-tap a worker larva to hatch it into a worker bee",
     .Thing = WorkerBeeLarvae::kKind,
     .ThingButton = "Hatch",
     .Evaluate =
         [](const GoalFacts& f) {
             // The worker may be gone by the time this is read, so a cell or a house bought counts
             // as well: both are built through a worker bee.
             const HiveGoalFacts& h = f.Hives;
             return Reached(h.Workers > 0 || h.HexCreated > 0 || h.HousePurchased > 0 ||
                            Harvested(f));
         }},
    {.Id = "build_house",
     .Text = "Build a house",
     .Hint = "Tap a worker bee, then Build House: room for more bees",
     .Thing = WorkerBee::kKind,
     .ThingButton = "Build House",
     .Evaluate =
         [](const GoalFacts& f) {
             return Reached(f.Hives.HousePurchased > 0 || f.Hives.Houses > 0 || Harvested(f));
         }},
    {.Id = "collect_wax",
     .Text = "Collect {0} wax",
     .Hint = "Double-tap wax to collect it into the hive's stock",
     .Thing = HiveBeesWax::kKind,
     .Evaluate =
         [](const GoalFacts& f) {
             // Building the first cell spends the wax, so HexCreated stands in for a stock that
             // has gone back down. Standing keeps wax gathered early from finishing this goal
             // before its turn, as that wax may be spent by then.
             return Counted(f.Hives.Wax, kFirstExpansionWax,
                            f.Hives.HexCreated > 0 || Harvested(f));
         },
     .Standing = true},
    {.Id = "expand_hive",
     .Text = "Expand the hive",
     .Hint = "Tap a worker bee, then Expand Hive: the comb grows a cell",
     .Thing = WorkerBee::kKind,
     .ThingButton = "Expand Hive",
     .Evaluate =
         [](const GoalFacts& f) { return Reached(f.Hives.HexCreated > 0 || Harvested(f)); }},
    {.Id = "merge_wax",
     .Text = "Merge 3 wax",
     .Hint = "Three touching wax merge: drag wax next to two others, tap it, then Merge",
     .Thing = HiveBeesWax::kKind,
     .ThingButton = "Merge",
     .Evaluate =
         [](const GoalFacts& f) {
             // WaxTouching counts wax of level 1 alone, so two touching pieces read 2 of 3. Wax of
             // level 2 or more is the lasting sign that a merge took place.
             return Merged(f.Hives.WaxTouching, kMergeGroup,
                           f.Hives.WaxTopLevel >= 2 || Harvested(f));
         }},
    {.Id = "evolve_forager",
     .Text = "Merge 3 worker larvae into a forager larva",
     .Hint = "Tap a worker larva when there are three, then Evolve",
     .Thing = WorkerBeeLarvae::kKind,
     .ThingButton = "Evolve",
     .Evaluate =
         [](const GoalFacts& f) {
             const HiveGoalFacts& h = f.Hives;
             // The larvae need not touch here: the count is of all worker larvae in a hive.
             // Anything further along the line, from a forager larva to a baker, shows that the
             // step was taken even when the larva itself has hatched.
             return Merged(h.WorkerLarvae, kMergeGroup,
                           h.ForagerLarvae > 0 || h.Foragers > 0 || h.BakerLarvae > 0 ||
                               h.Bakers > 0 || Harvested(f));
         }},
    {.Id = "hatch_forager",
     .Text = "Hatch the forager larva",
     .Hint = "Double-tap the forager larva: foragers make nectar",
     .Thing = ConstructionBeeLarvae::kKind,
     .ThingButton = "Hatch",
     .Evaluate =
         [](const GoalFacts& f) {
             const HiveGoalFacts& h = f.Hives;
             // Jars and banks are built through a forager, so a purchase of either proves one was
             // hatched.
             return Reached(h.Foragers > 0 || h.HoneyJarPurchased > 0 || h.BankPurchased > 0 ||
                            Harvested(f));
         }},
    {.Id = "collect_nectar",
     .Text = "Collect {0} nectar",
     .Hint = "Double-tap the nectar your forager makes to collect it",
     .Thing = HiveNectar::kKind,
     .Evaluate =
         [](const GoalFacts& f) {
             // The jar's price takes the nectar away again, so a jar bought counts as having
             // collected it.
             return Counted(f.Hives.Nectar, kFirstHoneyJarNectar,
                            f.Hives.HoneyJarPurchased > 0 || Harvested(f));
         },
     .Standing = true},
    {.Id = "build_honey_jar",
     .Text = "Build a honey jar",
     .Hint = "Tap the forager, then Build HoneyJar: the jar fills with honey",
     .Thing = ConstructionBee::kKind,
     .ThingButton = "Build HoneyJar",
     .Evaluate =
         [](const GoalFacts& f) {
             return Reached(f.Hives.HoneyJarPurchased > 0 || f.Hives.HoneyJars > 0 || Harvested(f));
         }},
    {.Id = "harvest_honey",
     .Text = "Harvest your hive's honey",
     .Hint = "Hold Harvest Honey on your hive's card once its jar holds honey",
     .Tab = "Hives",
     .Button = "Harvest Honey",
     .Evaluate = [](const GoalFacts& f) { return Reached(f.HoneyHarvested > 0); }},
    {.Id = "unlock_lab",
     .Text = "Unlock the lab",
     .Hint = "Tap Unlock Lab: its first visit costs one honey",
     .Tab = "Lab",
     .Button = "Unlock Lab",
     .Evaluate = [](const GoalFacts& f) { return Reached(f.LabStarted); }},
    {.Id = "play_mission",
     .Text = "Play a swarm mission",
     .Hint = "Swarm Mission on the Home tab spends a swarm on a run for crystals",
     .Tab = "Home",
     .Button = "Swarm Mission",
     .Evaluate = [](const GoalFacts& f) { return Reached(f.Missions > 0); }},
    {.Id = "second_hive",
     .Text = "Unlock a second hive",
     .Hint = "A hive whose harvests are used up leaves room for a new one",
     .Tab = "Hives",
     .Button = "Unlock",
     .Evaluate = [](const GoalFacts& f) { return Counted(f.HivesUnlocked, 2, false); }},
    {.Id = "fill_jars",
     .Text = "Fill honey jars with {0} honey",
     .Hint = "A forager builds honey jars, and each fills with honey",
     .Thing = ConstructionBee::kKind,
     .ThingButton = "Build HoneyJar",
     .Evaluate =
         [](const GoalFacts& f) {
             // The honey of the run and what waits in the jars of a hive, against the price.
             const int target = std::max(f.Lab.Cheapest, 1);
             // With a cheapest price of 20, 8 honey in the run and 15 in the jars make 23 and
             // finish the goal. Once research is bought the honey is spent, so the purchase itself
             // then stands for it. The floor of 1 above keeps an empty hive from passing when the
             // price is 0.
             return Counted(engine::SaturatingAdd(f.Honey, f.Hives.Honey), target,
                            f.ResearchBought > 0);
         },
     .Standing = true},
    {.Id = "first_upgrade",
     .Text = "Buy an upgrade in the lab",
     .Hint = "Harvest the honey of your jars, then buy research in the lab",
     .Tab = "Lab",
     .Evaluate =
         [](const GoalFacts& f) {
             // This goal names no button in the table; the ring's target comes from Research,
             // which gives the cheapest card's title once it can be paid.
             return Research(f, f.Lab.Cheapest, f.ResearchBought > 0, f.Lab.CheapestTitle);
         }},
    {.Id = "level_up_workers",
     .Text = "Level up 3 worker bees",
     .Hint = "Tap a worker bee when three are ready, then Level Up",
     .Thing = WorkerBee::kKind,
     .ThingButton = "Level Up",
     .Evaluate =
         [](const GoalFacts& f) {
             // Progress counts workers still at level 1, and these are used up by levelling. A
             // worker of level 2 or a merge on the hive's counter therefore decides whether it is
             // done.
             return Merged(f.Hives.WorkersOfLevel1, kMergeGroup,
                           f.Hives.WorkerTopLevel >= 2 || f.Hives.BeeMergeCount > 0);
         }},
    {.Id = "build_bank",
     .Text = "Build a bank",
     .Hint = "Tap a forager, then Build Bank: a bank stores more wax",
     .Thing = ConstructionBee::kKind,
     .ThingButton = "Build Bank",
     .Evaluate =
         [](const GoalFacts& f) {
             return Reached(f.Hives.BankPurchased > 0 || f.Hives.Banks > 0);
         }},
    {.Id = "bee_upgrades",
     .Text = "Research Bee Upgrades",
     .Hint = "Bee Upgrades in the lab opens the research of the bees",
     .Tab = "Lab",
     .Button = "Bee Upgrades",
     .Via = "Resources",
     .Thing = ConstructionBee::kKind,
     .ThingButton = "Build HoneyJar",
     .Evaluate =
         [](const GoalFacts& f) {
             return Research(f, f.Lab.BeeUpgrades, f.BeeUpgrades > 0, "Bee Upgrades");
         }},
    {.Id = "beekeeper_upgrades",
     .Text = "Research BeeKeeper Upgrades",
     .Hint = "The lab's Worker Bees research holds BeeKeeper Upgrades",
     .Tab = "Lab",
     .Button = "BeeKeeper Upgrades",
     .Via = "Worker Bees",
     .Thing = ConstructionBee::kKind,
     .ThingButton = "Build HoneyJar",
     .Evaluate =
         [](const GoalFacts& f) {
             return Research(f, f.Lab.BeekeeperUpgrades, f.BeekeeperUpgrades > 0,
                             "BeeKeeper Upgrades");
         }},
    {.Id = "flower_seed",
     .Text = "Buy a flower seed",
     .Hint = "The lab's Beekeeper research sells A new Flower Seed",
     .Tab = "Lab",
     .Button = "A new Flower Seed",
     .Via = "Beekeeper",
     .Thing = ConstructionBee::kKind,
     .ThingButton = "Build HoneyJar",
     .Evaluate =
         [](const GoalFacts& f) {
             // f.Seeds includes the flowers already grown, so a seed that was bought and then used
             // up still finishes this goal.
             return Research(f, f.Lab.FlowerSeed, f.Seeds > 0, "A new Flower Seed");
         }},
    {.Id = "discover_flower",
     .Text = "Discover a flower",
     .Hint = "Hold Discover on the Items tab: a seed grows into a flower",
     .Tab = "Items",
     .Button = "Discover",
     .Evaluate = [](const GoalFacts& f) { return Reached(f.Flowers > 0); }},
    {.Id = "ten_upgrades",
     .Text = "Buy {0} upgrades in the lab",
     .Hint = "Build honey jars, harvest them, and buy the lab's cheapest research",
     .Tab = "Lab",
     .Thing = ConstructionBee::kKind,
     .ThingButton = "Build HoneyJar",
     .Evaluate =
         [](const GoalFacts& f) {
             constexpr int kUpgrades = 10;
             // The ring goes where the next purchase is made; the count is of all bought.
             GoalStatus status = Research(f, f.Lab.Cheapest, false, f.Lab.CheapestTitle);
             // The category matters on the lab tab alone; while honey is still being gathered the
             // goal points at the Hives tab, where no category has to be opened.
             if (status.Tab == "Lab")
                 status.Via = f.Lab.CheapestCategory;
             // Research filled in honey as progress and target, and used them to choose tab and
             // button. Both are replaced by the count of purchases now that the choice is made, so
             // 4 bought reads 4 of 10.
             status.Target = kUpgrades;
             // An empty title means that nothing is left to buy. The goal then counts as done with
             // fewer than ten purchases, as it could otherwise never end and would hold up the
             // goals after it.
             status.Done = f.ResearchBought >= kUpgrades || f.Lab.CheapestTitle.empty();
             status.Progress = status.Done ? kUpgrades : std::min(f.ResearchBought, kUpgrades);
             return status;
         }},
    {.Id = "evolve_baker",
     .Text = "Merge 3 forager larvae into a baker larva",
     .Hint = "Tap a forager larva when there are three, then Evolve",
     .Thing = ConstructionBeeLarvae::kKind,
     .ThingButton = "Evolve",
     .Evaluate =
         [](const GoalFacts& f) {
             // As with the worker larvae, the count covers all forager larvae of a hive, and a
             // baker or its larva proves the merge.
             return Merged(f.Hives.ForagerLarvae, kMergeGroup,
                           f.Hives.BakerLarvae > 0 || f.Hives.Bakers > 0);
         }},
    {.Id = "hatch_baker",
     .Text = "Hatch the baker larva",
     .Hint = "Double-tap the baker larva: bakers make bee bread",
     .Thing = BakerBeeLarvae::kKind,
     .ThingButton = "Hatch",
     .Evaluate = [](const GoalFacts& f) { return Reached(f.Hives.Bakers > 0); }},
    {.Id = "more_research",
     .Text = "Buy research for {0} honey",
     .Hint = "The lab's cheapest research: build honey jars, harvest them, then buy it",
     .Tab = "Lab",
     .Thing = ConstructionBee::kKind,
     .ThingButton = "Build HoneyJar",
     .Evaluate =
         [](const GoalFacts& f) {
             // Never done while the lab has research left: a goal always in sight.
             if (f.Lab.CheapestTitle.empty())
                 return Reached(true);
             // Passing false for `bought` keeps the goal open after each purchase. It then aims at
             // the next cheapest price: 8 honey against 20 reads 8 of 20 on the Hives tab, and 20
             // or more turns it to the lab.
             GoalStatus status = Research(f, f.Lab.Cheapest, false, f.Lab.CheapestTitle);
             if (status.Tab == "Lab")
                 status.Via = f.Lab.CheapestCategory;
             return status;
         }},
};

// Things destroyed, trashed or in the middle of a merge are left out, so that a goal's count holds
// what the player can still work with.
template <class T>
bool InPlay(const T& thing) {
    return !thing.IsDestroyed() && !thing.IsMerging && !thing.Trashed;
}

template <class T>
int CountLive(engine::Scene& scene) {
    int n = 0;
    for (T* thing : scene.All<T>())
        if (InPlay(*thing))
            ++n;
    return n;
}

// Size of the biggest cluster, which is what a merge of three needs: groups of 2 and 1 give 2, not
// 3. The test for empty is needed because std::max_element then returns the end, which must not be
// read.
int LargestTouchingGroup(std::span<const Offset> cells) {
    const std::vector<int> sizes = TouchingGroupSizes(cells);
    return sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
}

// Shared by the stored and the open hive, since the counters live in the hive's record in both
// cases. They still tell of a deed when the thing it made has gone.
void TakeCounters(const Purchases& made, HiveGoalFacts& facts) {
    facts.HexCreated = made.HexCreated;
    facts.HousePurchased = made.HousePurchased;
    facts.HoneyJarPurchased = made.HoneyJarPurchased;
    facts.BankPurchased = made.BankPurchased;
    facts.BeeMergeCount = made.BeeMergeCount;
}

}  // namespace

// Takes the maximum field by field, so the result can mix several hives. It does not add: two
// hives with 2 touching wax each give 2, as wax in different hives cannot merge. GoalFactsOf
// passes every hive's facts through here, so a new field of HiveGoalFacts has to join this list or
// it never reaches the goals.
void HiveGoalFacts::TakeGreater(const HiveGoalFacts& o) {
    for (auto field : {&HiveGoalFacts::WorkerLarvae,
                       &HiveGoalFacts::Workers,
                       &HiveGoalFacts::WorkersOfLevel1,
                       &HiveGoalFacts::WorkerTopLevel,
                       &HiveGoalFacts::ForagerLarvae,
                       &HiveGoalFacts::Foragers,
                       &HiveGoalFacts::BakerLarvae,
                       &HiveGoalFacts::Bakers,
                       &HiveGoalFacts::Houses,
                       &HiveGoalFacts::HoneyJars,
                       &HiveGoalFacts::Banks,
                       &HiveGoalFacts::WaxTouching,
                       &HiveGoalFacts::WaxTopLevel,
                       &HiveGoalFacts::Wax,
                       &HiveGoalFacts::Nectar,
                       &HiveGoalFacts::Honey,
                       &HiveGoalFacts::HexCreated,
                       &HiveGoalFacts::HousePurchased,
                       &HiveGoalFacts::HoneyJarPurchased,
                       &HiveGoalFacts::BankPurchased,
                       &HiveGoalFacts::BeeMergeCount})
        this->*field = std::max(this->*field, o.*field);
}

// Counts what a stored hive holds by comparing the saved kind names with those of the classes.
// Kinds not named here are passed over without an error, and an empty record gives no counts at
// all.
HiveGoalFacts GoalFactsOfRecord(const HiveData& hive) {
    HiveGoalFacts facts;
    const HiveProgress& p = hive.HiveProgress;
    for (const HiveProgress::LarvaeData& larva : p.Larvae) {
        if (larva.larvaeType == WorkerBeeLarvae::kKind)
            ++facts.WorkerLarvae;
        else if (larva.larvaeType == ConstructionBeeLarvae::kKind)
            ++facts.ForagerLarvae;
        else if (larva.larvaeType == BakerBeeLarvae::kKind)
            ++facts.BakerLarvae;
    }
    for (const HiveProgress::BeeData& bee : p.Bees) {
        if (bee.type == WorkerBee::kKind) {
            ++facts.Workers;
            facts.WorkersOfLevel1 += bee.beeLevel == 1 ? 1 : 0;
            // Stays at its starting value when the hive has no worker, so a test for level 2 or
            // more fails then.
            facts.WorkerTopLevel = std::max(facts.WorkerTopLevel, bee.beeLevel);
        } else if (bee.type == ConstructionBee::kKind) {
            ++facts.Foragers;
        } else if (bee.type == BakerBee::kKind) {
            ++facts.Bakers;
        }
    }
    for (const HiveProgress::BuildingData& building : p.Buildings) {
        if (building.buildingType == House::kKind)
            ++facts.Houses;
        else if (building.buildingType == HoneyJar::kKind)
            ++facts.HoneyJars;
        else if (building.buildingType == Bank::kKind)
            ++facts.Banks;
    }
    // Cells of level 1 wax, gathered first because touching can be judged only once all of them
    // are known. Higher wax raises WaxTopLevel alone: levels 1, 1 and 2 side by side give at most
    // 2 touching and a top level of 2.
    std::vector<Offset> firstLevel;
    for (const HiveProgress::ItemData& item : p.Items) {
        if (item.type != HiveBeesWax::kKind)
            continue;
        if (item.level == 1)
            firstLevel.push_back({item.i, item.j});
        facts.WaxTopLevel = std::max(facts.WaxTopLevel, item.level);
    }
    facts.WaxTouching = LargestTouchingGroup(firstLevel);
    facts.Wax = p.Resources.BeesWax;
    facts.Nectar = p.Resources.Nectar;
    facts.Honey = p.HoneyCount;
    TakeCounters(hive.PurchasesMade, facts);
    return facts;
}

// The same facts as GoalFactsOfRecord, read from the things in the scene. `resources` and `record`
// may each be null; the stocks or the counters then keep their starting values. Both readers must
// agree on what a field means, because TakeGreater compares their results directly.
HiveGoalFacts GoalFactsOfLiveHive(engine::Scene& scene, const ResourceManager* resources,
                                  const HiveData* record) {
    HiveGoalFacts facts;
    facts.WorkerLarvae = CountLive<WorkerBeeLarvae>(scene);
    facts.ForagerLarvae = CountLive<ConstructionBeeLarvae>(scene);
    facts.BakerLarvae = CountLive<BakerBeeLarvae>(scene);
    for (WorkerBee* bee : scene.All<WorkerBee>()) {
        if (!InPlay(*bee))
            continue;
        ++facts.Workers;
        facts.WorkersOfLevel1 += bee->Level == 1 ? 1 : 0;
        facts.WorkerTopLevel = std::max(facts.WorkerTopLevel, bee->Level);
    }
    facts.Foragers = CountLive<ConstructionBee>(scene);
    facts.Bakers = CountLive<BakerBee>(scene);
    facts.Houses = CountLive<House>(scene);
    facts.HoneyJars = CountLive<HoneyJar>(scene);
    facts.Banks = CountLive<Bank>(scene);
    // Wax still being made is not yet there to merge.
    std::vector<Offset> firstLevel;
    for (HiveBeesWax* wax : scene.All<HiveBeesWax>()) {
        if (!InPlay(*wax) || wax->BuildingState != BuildingState::Complete)
            continue;
        // Wax without a cell has no place to touch others from, so it is left out of the groups
        // but still counts for the top level below.
        if (const HexTile* cell = wax->LivingHex.Get(); cell && wax->Level == 1)
            firstLevel.push_back({cell->CoordI, cell->CoordJ});
        facts.WaxTopLevel = std::max(facts.WaxTopLevel, wax->Level);
    }
    facts.WaxTouching = LargestTouchingGroup(firstLevel);
    if (resources) {
        facts.Wax = resources->RawResources.BeesWax;
        facts.Nectar = resources->RawResources.Nectar;
        facts.Honey = resources->HoneyCount();
    }
    if (record)
        TakeCounters(record->PurchasesMade, facts);
    return facts;
}

namespace {

// Neighbours on the comb, worked out in 64 bits: a stored record may hold any coordinates.
bool Touching(Offset a, Offset b) {
    // In 32 bits the difference between a very large and a very small coordinate would overflow,
    // which is undefined for signed numbers.
    const int64_t di = static_cast<int64_t>(b.i) - a.i;
    const int64_t dj = static_cast<int64_t>(b.j) - a.j;
    if (di < -1 || di > 1 || dj < -1 || dj > 1)
        return false;
    // Which cells adjoin depends on whether the row is odd, so the table of steps is picked by a's
    // row.
    for (const Offset& step : kNeighborSteps[IsOddRow(a.j) ? 1 : 0])
        if (step.i == di && step.j == dj)
            return true;
    return false;
}

}  // namespace

// Gives, for each cell in the order passed in, the size of the group it belongs to: A and B
// touching with C apart give 2, 2, 1. Each cell taken from the queue is compared with all the
// others, so the work grows with the square of their number.
std::vector<int> TouchingGroupSizes(std::span<const Offset> cells) {
    // A plain flood fill over the cells' coordinates: the comb's own walks draw on the hive's
    // random numbers, which reading the goals must leave alone.
    std::vector<int> group(cells.size(), -1);
    std::vector<int> sizes;
    std::vector<size_t> queue;
    for (size_t start = 0; start < cells.size(); ++start) {
        if (group[start] >= 0)
            continue;
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        // A cell gets its group when it is queued, not when it is taken out. Otherwise two
        // neighbours could both queue it, and the group's size would count it twice.
        group[start] = id;
        queue.assign(1, start);
        while (!queue.empty()) {
            const Offset at = cells[queue.back()];
            queue.pop_back();
            ++sizes.back();
            for (size_t k = 0; k < cells.size(); ++k)
                if (group[k] < 0 && Touching(at, cells[k])) {
                    group[k] = id;
                    queue.push_back(k);
                }
        }
    }
    std::vector<int> out(cells.size());
    // Every cell has a group by now, as the outer loop starts a new one at each cell still
    // without, so the index is never -1.
    for (size_t k = 0; k < cells.size(); ++k)
        out[k] = sizes[static_cast<size_t>(group[k])];
    return out;
}

// Adds up the levels of all traits in all categories. Plain bool fields have no traits to visit
// and are skipped at compile time. A negative level counts as 0 and the sum stops at the limit
// instead of wrapping: levels 2, 0 and -1 give 2.
int LevelsOf(const UpgradeData& upgrades) {
    int levels = 0;
    UpgradeData::Visit(upgrades, [&levels](const char*, const auto& field) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(field)>, bool>) {
            std::decay_t<decltype(field)>::Visit(
                field, [&levels](const char*, const UpgradeTraitData& trait) {
                    levels = engine::SaturatingAdd(levels, std::max(trait.Level, 0));
                });
        }
    });
    return levels;
}

GoalLab GoalLabFor(const UpgradeData& upgrades) {
    GoalLab lab;
    // The traits are looked up in this copy, so the caller's upgrades stay untouched.
    UpgradeData levels = upgrades;
    const UpgradeHelper* helper = UpgradeHelper::Instance();
    auto price = [&](const UpgradeKind& kind) {
        const UpgradeInfo info(kind);
        // The price follows from the trait's present level, so the results go stale when a level
        // changes and have to be worked out again.
        const int32_t base =
            UpgradeConfiguration::CostForUpgrade(kind.ClassName, kind.Trait(levels).Level);
        // Without a helper the base price stands unchanged.
        return helper ? helper->UpgradeCostFor(&info, base) : base;
    };
    for (const UpgradeKind& kind : UpgradeKinds()) {
        // The three named prices are kept whether or not their category is open, as their goals
        // show a target in any case. They are found by exact title, so a title changed in the
        // catalogue must be changed here and in the goals too.
        const int cost = price(kind);
        if (kind.Title == "Bee Upgrades")
            lab.BeeUpgrades = cost;
        else if (kind.Title == "BeeKeeper Upgrades")
            lab.BeekeeperUpgrades = cost;
        else if (kind.Title == "A new Flower Seed")
            lab.FlowerSeed = cost;
        const bool open = UpgradableTraits(kind.Category).Unlocked(upgrades);
        const bool more =
            kind.Trait(levels).Level < UpgradeConfiguration::MaxLevelForUpgrade(kind.ClassName);
        // An empty title means no candidate yet, so the first one is taken at any price. After
        // that a strictly lower price is needed: costs of 12, 8 and 8 choose the second. If
        // nothing is open below its top level the title stays empty, which the last research goals
        // read as nothing left to buy.
        if (open && more && (lab.CheapestTitle.empty() || cost < lab.Cheapest)) {
            lab.Cheapest = cost;
            lab.CheapestTitle = kind.Title;
            lab.CheapestCategory = CategoryTitle(kind.Category);
        }
    }
    // The levels a fresh run starts with, which GoalFactsOf takes off so that they do not pass for
    // purchases.
    lab.NewRunLevels = LevelsOf(RunData::StartData().UpgradeData);
    return lab;
}

// `openRecord` must point at the element inside the run's own list, since it is matched by
// address; a copy with the same contents would not be recognised. With `openLive` null every hive
// is read from its record.
GoalFacts GoalFactsOf(const SaveData& save, const GoalLab& lab, const HiveData* openRecord,
                      const HiveGoalFacts* openLive) {
    GoalFacts f;
    const RunData& run = save.CurrentRunData;
    // A new game counts one hive before any is unlocked: it names the next one.
    f.HivesUnlocked = std::max(engine::SaturatingSub(save.PlayerData.HivesCount, 1),
                               static_cast<int>(run.PruchasedHives.size()));
    f.Harvests = save.PlayerData.TotalHarvests;
    f.HoneyHarvested = save.PlayerData.TotalHoneyHarvested;
    f.Missions = save.PlayerData.MissionsPlayed;
    f.Honey = run.CurrentHoney;
    f.LabStarted = run.UpgradeData.LabStarted;
    // Levels beyond the start of the run: 5 now against 3 at the start make 2 bought. The floor of
    // 0 covers a run that holds fewer levels than a new one.
    f.ResearchBought =
        std::max(engine::SaturatingSub(LevelsOf(run.UpgradeData), lab.NewRunLevels), 0);
    f.BeeUpgrades = run.UpgradeData.ResourceUpgrades.UnlockWorkerUpgrades.Level;
    f.BeekeeperUpgrades = run.UpgradeData.WorkerBeeUpgrades.UnlockBeekeeperUpgrades.Level;
    f.Flowers = static_cast<int>(save.Items.size());
    // Each flower counts as a seed once owned, so 0 seeds and 1 flower give 1.
    f.Seeds = engine::SaturatingAdd(std::max(save.SeedCount, 0), f.Flowers);
    f.Lab = lab;
    bool liveRead = false;
    for (const HiveData& hive : run.PruchasedHives) {
        f.HiveOpened = f.HiveOpened || hive.Initialized;
        // The open hive's record is left out on purpose. Taking the greater of both would keep
        // alive what the record still lists: 3 larvae on record and none in the scene after a
        // merge would read as 3.
        if (&hive == openRecord && openLive) {
            f.Hives.TakeGreater(*openLive);
            liveRead = true;
        } else {
            f.Hives.TakeGreater(GoalFactsOfRecord(hive));
        }
    }
    // A hive open on its own (none of the save game's) counts as unlocked and open.
    if (openLive && !liveRead) {
        f.Hives.TakeGreater(*openLive);
        f.HivesUnlocked = std::max(f.HivesUnlocked, 1);
        f.HiveOpened = true;
    }
    return f;
}

// The table lives as long as the program, so pointers to its goals may be kept.
std::span<const Goal> Goals() {
    return kGoals;
}

// Ids are compared as text; an empty list means that no goal is done.
bool GoalDone(const GoalProgress& progress, std::string_view id) {
    return std::find(progress.Done.begin(), progress.Done.end(), id) != progress.Done.end();
}

// Returns the index of the first goal still open, or the number of goals when all are done. One
// call can pass several goals, so a save that is already far along catches up at once. Say goal 1
// is open and 2 and 3 are already met, with 3 a standing one: it returns 1, records 2, and leaves
// 3 to be judged when its turn comes.
size_t ShownGoal(const GoalFacts& facts, GoalProgress& progress, bool& written) {
    written = false;
    const std::span<const Goal> goals = Goals();
    size_t shown = goals.size();
    for (size_t i = 0; i < goals.size(); ++i) {
        const Goal& goal = goals[i];
        // A goal on record is not evaluated again, so it stays done even if the facts no longer
        // show it.
        if (GoalDone(progress, goal.Id))
            continue;
        // True as long as no open goal has been found, which means that everything before this one
        // is done.
        const bool reached = shown == goals.size();
        // A deed done early is kept: what showed it (a merged wax) may be gone once it is due.
        if (goal.Evaluate(facts).Done && (reached || !goal.Standing)) {
            // `written` tells the caller that the progress has changed.
            progress.Done.emplace_back(goal.Id);
            written = true;
        } else if (reached) {
            shown = i;
        }
    }
    return shown;
}

}  // namespace game
