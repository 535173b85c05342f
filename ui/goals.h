// The goals: a short chain of things to do that leads a new player from the first hive to the
// first honey, the lab, a swarm mission and a second hive, and on to the bakers and the garden.
// Each goal is read from the game's state (the save game and, while a hive is open, its live
// things), never counted by hand: the chain shows the first goal not done. A goal once done is
// written in the save game's GoalProgress, so the chain never goes back when a merge, a hatch or
// a harvest takes away what showed it done. Goals only guide: they give nothing.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "map/hex_coords.h"
#include "record/save_data.h"

namespace engine {
class Scene;
}

namespace game {

class ResourceManager;

// What the chain reads of one hive: its brood, bees and buildings, its stock and the counters of
// what it has built.
struct HiveGoalFacts {
    int WorkerLarvae = 0;
    int Workers = 0;
    int WorkersOfLevel1 = 0;
    int WorkerTopLevel = 0;
    int ForagerLarvae = 0;
    int Foragers = 0;
    int BakerLarvae = 0;
    int Bakers = 0;
    int Houses = 0;
    int HoneyJars = 0;
    int Banks = 0;
    // The most finished level-1 wax touching one another: three merge.
    int WaxTouching = 0;
    int WaxTopLevel = 0;
    // The stock.
    int Wax = 0;
    int Nectar = 0;
    int Honey = 0;
    // The hive's purchase counters: they only grow.
    int HexCreated = 0;
    int HousePurchased = 0;
    int HoneyJarPurchased = 0;
    int BankPurchased = 0;
    int BeeMergeCount = 0;

    friend bool operator==(const HiveGoalFacts&, const HiveGoalFacts&) = default;

    // Each fact the greater of this hive's and `other`'s: a goal is met in any one hive.
    void TakeGreater(const HiveGoalFacts& other);
};

// A hive as its record stored it.
[[nodiscard]] HiveGoalFacts GoalFactsOfRecord(const HiveData& hive);
// The open hive from its live things in `scene` (merging ones left out), its stock in
// `resources` and its counters in `record`; either may be null.
[[nodiscard]] HiveGoalFacts GoalFactsOfLiveHive(engine::Scene& scene,
                                                const ResourceManager* resources,
                                                const HiveData* record);

// What the chain reads of the lab for a run's levels: the prices it names, and the levels a new
// run starts with (what is above them was bought).
struct GoalLab {
    // The cheapest research of the lab's open categories, and its title ("Nectar Merge Level").
    int Cheapest = 0;
    std::string_view CheapestTitle;
    // The lab category that holds it ("Resources").
    std::string_view CheapestCategory;
    int BeeUpgrades = 0;
    int BeekeeperUpgrades = 0;
    int FlowerSeed = 0;
    int NewRunLevels = 0;
};
// Reads the price table (it allocates: ask again only when the levels change).
[[nodiscard]] GoalLab GoalLabFor(const UpgradeData& upgrades);
// For each of `cells`, how many of them touch it one to the next, itself included.
[[nodiscard]] std::vector<int> TouchingGroupSizes(std::span<const Offset> cells);

// Every trait's level of `upgrades`, summed.
[[nodiscard]] int LevelsOf(const UpgradeData& upgrades);

// Everything the goals are read from.
struct GoalFacts {
    // Hives ever unlocked.
    int HivesUnlocked = 0;
    bool HiveOpened = false;
    int Harvests = 0;
    int HoneyHarvested = 0;
    int Honey = 0;
    bool LabStarted = false;
    // Levels bought in the lab, beyond what a new game starts with.
    int ResearchBought = 0;
    int BeeUpgrades = 0;
    int BeekeeperUpgrades = 0;
    int Missions = 0;
    // Seeds bought (spent or not) and flowers in the garden.
    int Seeds = 0;
    int Flowers = 0;
    GoalLab Lab;
    // The greatest of each fact over the run's hives.
    HiveGoalFacts Hives;
};

// The facts of `save`. The open hive, if any, is read from `openLive` rather than from its stored
// record `openRecord` (which is as old as its last leaving); one that is not of the save game
// (a hive scene started on its own) is read from `openLive` alone.
[[nodiscard]] GoalFacts GoalFactsOf(const SaveData& save, const GoalLab& lab,
                                    const HiveData* openRecord = nullptr,
                                    const HiveGoalFacts* openLive = nullptr);

// How far a goal is: `Progress` of `Target`, and whether it is done.
struct GoalStatus {
    int Progress = 0;
    int Target = 1;
    bool Done = false;
    // Where it is done when that depends on the state (research: the Hives tab's harvest until
    // there is honey enough, then the lab's card of it); empty for the goal's own.
    std::string_view Tab{};
    std::string_view Button{};
    // On the tab, what leads to `Button` when it is not shown (its lab category); empty for
    // the goal's own.
    std::string_view Via{};
};

struct Goal {
    std::string_view Id{};
    // In the game's words; "{0}" stands for the target ("Collect {0} nectar").
    std::string_view Text{};
    // One line on how, shown when the goal is tapped.
    std::string_view Hint{};
    // The main-menu tab it is done on; empty for a goal done in a hive.
    std::string_view Tab{};
    // The button on that tab that does it.
    std::string_view Button{};
    // On the tab, the button that leads to `Button` when that is not shown (a lab category).
    std::string_view Via{};
    // In a hive, the kind of thing to tap (or double-tap) for it; empty for a goal of the menu
    // alone.
    std::string_view Thing{};
    // The button of that thing's selection panel that does it; empty for a double tap.
    std::string_view ThingButton{};
    GoalStatus (*Evaluate)(const GoalFacts& facts) = nullptr;
    // A goal of a state to be in (a stock to gather) rather than a deed: it counts as done only
    // once the chain has come to it, not when the state held earlier on the way.
    bool Standing = false;
};

// The chain, in order.
[[nodiscard]] std::span<const Goal> Goals();

// Whether `progress` holds `id` as done.
[[nodiscard]] bool GoalDone(const GoalProgress& progress, std::string_view id);

// The index in Goals() of the goal shown: the first neither written as done in `progress` nor
// done by `facts`; Goals().size() once every goal is done. Every goal done by `facts` and not
// yet written is written in `progress` (a standing goal only up to the one shown), and
// `written` tells whether any was.
[[nodiscard]] size_t ShownGoal(const GoalFacts& facts, GoalProgress& progress, bool& written);

}  // namespace game
