// The save game: one record tree, stored as one JSON text. Each record lists its fields once,
// in stored order, in a static Visit(self, visitor) that calls visitor("Key", field); writing,
// reading and the operations that touch "every trait" or "every flag" all walk that list, so a
// field added to a record is covered everywhere. Default-constructed records hold what reading
// an empty object gives (0, false, "", []); Default()/StartData()/NewHiveData() make the values
// of a new game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"

namespace game {

struct BeekeeperData {
    int HivesCount = 0;
    int TotalHarvests = 0;
    int TotalHoneyHarvested = 0;
    int TotalHoneyHarvestedReported = 0;
    // Swarm missions started; only grows.
    int MissionsPlayed = 0;

    friend bool operator==(const BeekeeperData&, const BeekeeperData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("HivesCount", s.HivesCount);
        v("TotalHarvests", s.TotalHarvests);
        v("TotalHoneyHarvested", s.TotalHoneyHarvested);
        v("TotalHoneyHarvestedReported", s.TotalHoneyHarvestedReported);
        v("MissionsPlayed", s.MissionsPlayed);
    }
};

struct UpgradeTraitData {
    int Level = 0;

    friend bool operator==(const UpgradeTraitData&, const UpgradeTraitData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("Level", s.Level);
    }
};

struct WorkerBeeUpgradeCategoryData {
    UpgradeTraitData WorkerMaxMergeLevel, ConstructionMaxMergeLevel, BakerMaxMergeLevel,
        UnlockQueenUpgrades, UnlockHiveUpgrades, UnlockBeekeeperUpgrades, UnlockIdleUpgrades,
        MaxSwarmLevel;

    friend bool operator==(const WorkerBeeUpgradeCategoryData&,
                           const WorkerBeeUpgradeCategoryData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("WorkerMaxMergeLevel", s.WorkerMaxMergeLevel);
        v("ConstructionMaxMergeLevel", s.ConstructionMaxMergeLevel);
        v("BakerMaxMergeLevel", s.BakerMaxMergeLevel);
        v("UnlockQueenUpgrades", s.UnlockQueenUpgrades);
        v("UnlockHiveUpgrades", s.UnlockHiveUpgrades);
        v("UnlockBeekeeperUpgrades", s.UnlockBeekeeperUpgrades);
        v("UnlockIdleUpgrades", s.UnlockIdleUpgrades);
        v("MaxSwarmLevel", s.MaxSwarmLevel);
    }
};

struct QueenBeeUpgradeCategoryData {
    UpgradeTraitData QueenSpeed, LayingSpeed, QueensPerHive, SwarmRoyalJellyCost,
        MaximumSwarmPerHive;

    friend bool operator==(const QueenBeeUpgradeCategoryData&,
                           const QueenBeeUpgradeCategoryData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("QueenSpeed", s.QueenSpeed);
        v("LayingSpeed", s.LayingSpeed);
        v("QueensPerHive", s.QueensPerHive);
        v("SwarmRoyalJellyCost", s.SwarmRoyalJellyCost);
        v("MaximumSwarmPerHive", s.MaximumSwarmPerHive);
    }
};

struct HiveUpgradeCategoryData {
    UpgradeTraitData PopulationMergeLevel, StartingResourcesWax, StartingResourcesNectar,
        StartingResourcesBeeBread, StartingHexes, MaximumHiveHexSize;

    friend bool operator==(const HiveUpgradeCategoryData&,
                           const HiveUpgradeCategoryData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("PopulationMergeLevel", s.PopulationMergeLevel);
        v("StartingResourcesWax", s.StartingResourcesWax);
        v("StartingResourcesNectar", s.StartingResourcesNectar);
        v("StartingResourcesBeeBread", s.StartingResourcesBeeBread);
        v("StartingHexes", s.StartingHexes);
        v("MaximumHiveHexSize", s.MaximumHiveHexSize);
    }
};

struct ResourceUpgradeCategoryData {
    UpgradeTraitData WaxMergeLevelMax, WaxStorageLevelMax, NectarMergeLevelMax,
        NectarStorageLevelMax, BeeBreadMergeLevelMax, BeeBreadStorageLevelMax, HoneyMergeLevelMax,
        RoyalJellyMergeLevelMax, RoyalJellyStorageLevelMax, UnlockWorkerUpgrades;

    friend bool operator==(const ResourceUpgradeCategoryData&,
                           const ResourceUpgradeCategoryData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("WaxMergeLevelMax", s.WaxMergeLevelMax);
        v("WaxStorageLevelMax", s.WaxStorageLevelMax);
        v("NectarMergeLevelMax", s.NectarMergeLevelMax);
        v("NectarStorageLevelMax", s.NectarStorageLevelMax);
        v("BeeBreadMergeLevelMax", s.BeeBreadMergeLevelMax);
        v("BeeBreadStorageLevelMax", s.BeeBreadStorageLevelMax);
        v("HoneyMergeLevelMax", s.HoneyMergeLevelMax);
        v("RoyalJellyMergeLevelMax", s.RoyalJellyMergeLevelMax);
        v("RoyalJellyStorageLevelMax", s.RoyalJellyStorageLevelMax);
        v("UnlockWorkerUpgrades", s.UnlockWorkerUpgrades);
    }
};

struct BeekeeperUpgradeCategoryData {
    UpgradeTraitData ConcurrentHives, HarvestsPerHive, SmokeTime, GrabStun;

    friend bool operator==(const BeekeeperUpgradeCategoryData&,
                           const BeekeeperUpgradeCategoryData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("ConcurrentHives", s.ConcurrentHives);
        v("HarvestsPerHive", s.HarvestsPerHive);
        v("SmokeTime", s.SmokeTime);
        v("GrabStun", s.GrabStun);
    }
};

struct FlowerUpgradeCategoryData {
    UpgradeTraitData FastForwardCount, IdleActionPerTime, IdleTimeMax, PremiumSwarmCost,
        SeedCountUpgradeInfo;

    friend bool operator==(const FlowerUpgradeCategoryData&,
                           const FlowerUpgradeCategoryData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("FastForwardCount", s.FastForwardCount);
        v("IdleActionPerTime", s.IdleActionPerTime);
        v("IdleTimeMax", s.IdleTimeMax);
        v("PremiumSwarmCost", s.PremiumSwarmCost);
        v("SeedCountUpgradeInfo", s.SeedCountUpgradeInfo);
    }
};

struct UpgradeData {
    bool LabStarted = false;
    WorkerBeeUpgradeCategoryData WorkerBeeUpgrades;
    QueenBeeUpgradeCategoryData QueenBeeUpgrades;
    HiveUpgradeCategoryData HiveUpgrades;
    ResourceUpgradeCategoryData ResourceUpgrades;
    BeekeeperUpgradeCategoryData BeeKeeperUpgrades;
    FlowerUpgradeCategoryData FlowerUpgrades;

    friend bool operator==(const UpgradeData&, const UpgradeData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("LabStarted", s.LabStarted);
        v("WorkerBeeUpgrades", s.WorkerBeeUpgrades);
        v("QueenBeeUpgrades", s.QueenBeeUpgrades);
        v("HiveUpgrades", s.HiveUpgrades);
        v("ResourceUpgrades", s.ResourceUpgrades);
        v("BeeKeeperUpgrades", s.BeeKeeperUpgrades);
        v("FlowerUpgrades", s.FlowerUpgrades);
    }

    // Every trait of every category at level 0.
    [[nodiscard]] static UpgradeData Default();
    // Every trait at level 5 (cheat panel, a hive scene started without a save game).
    [[nodiscard]] static UpgradeData DebugUpgrades();
    // Gives every trait field of `category` a new trait at `level`.
    template <class Category>
    static void SetLevel(Category& category, int level) {
        Category::Visit(category,
                        [level](const char*, UpgradeTraitData& trait) { trait = {level}; });
    }
    // Every category through SetLevel.
    void SetAllLevels(int level);
};

// The raw resources of a hive.
struct BeeResources {
    int BeesWax = 0;
    int BeeBread = 0;
    int Nectar = 0;

    friend bool operator==(const BeeResources&, const BeeResources&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("BeesWax", s.BeesWax);
        v("BeeBread", s.BeeBread);
        v("Nectar", s.Nectar);
    }
};

// The snapshot of a hive's interior, taken when the hive was last left.
struct HiveProgress {
    struct ObjectiveProgress {
        std::string ObjectiveID;
        int Progress = 0;
        int Max = 0;
        std::string DisplayName;

        friend bool operator==(const ObjectiveProgress&, const ObjectiveProgress&) = default;

        template <class S, class V>
        static void Visit(S& s, V&& v) {
            v("ObjectiveID", s.ObjectiveID);
            v("Progress", s.Progress);
            v("Max", s.Max);
            v("DisplayName", s.DisplayName);
        }
    };
    struct HexData {
        int i = 0;
        int j = 0;
        float fill = 0;

        friend bool operator==(const HexData&, const HexData&) = default;

        template <class S, class V>
        static void Visit(S& s, V&& v) {
            v("i", s.i);
            v("j", s.j);
            v("fill", s.fill);
        }
    };
    struct InProgressScaffoldData {
        int i = 0;
        int j = 0;
        float fill = 0;  // seconds of bee work done
        std::string buildingBee;

        friend bool operator==(const InProgressScaffoldData&,
                               const InProgressScaffoldData&) = default;

        template <class S, class V>
        static void Visit(S& s, V&& v) {
            v("i", s.i);
            v("j", s.j);
            v("fill", s.fill);
            v("buildingBee", s.buildingBee);
        }
    };
    struct BuildingData {
        int i = 0;
        int j = 0;
        std::string buildingType;
        int buildingLevel = 0;
        float progress = 0;       // seconds of work done
        std::string buildingBee;  // "" when no bee is building it

        friend bool operator==(const BuildingData&, const BuildingData&) = default;

        template <class S, class V>
        static void Visit(S& s, V&& v) {
            v("i", s.i);
            v("j", s.j);
            v("buildingType", s.buildingType);
            v("buildingLevel", s.buildingLevel);
            v("progress", s.progress);
            v("buildingBee", s.buildingBee);
        }
    };
    struct BeeData {
        std::string type;
        int beeLevel = 0;
        std::string id;
        int supply = 0;

        friend bool operator==(const BeeData&, const BeeData&) = default;

        template <class S, class V>
        static void Visit(S& s, V&& v) {
            v("type", s.type);
            v("beeLevel", s.beeLevel);
            v("id", s.id);
            v("supply", s.supply);
        }
    };
    struct ItemData {
        int i = 0;
        int j = 0;
        std::string type;
        int level = 0;

        friend bool operator==(const ItemData&, const ItemData&) = default;

        template <class S, class V>
        static void Visit(S& s, V&& v) {
            v("i", s.i);
            v("j", s.j);
            v("type", s.type);
            v("level", s.level);
        }
    };
    struct LarvaeData {
        int supply = 0;
        int i = 0;
        int j = 0;
        std::string larvaeType;

        friend bool operator==(const LarvaeData&, const LarvaeData&) = default;

        template <class S, class V>
        static void Visit(S& s, V&& v) {
            v("supply", s.supply);
            v("i", s.i);
            v("j", s.j);
            v("larvaeType", s.larvaeType);
        }
    };
    struct FastTimerData {
        float TimeLeft = 0;  // seconds of real time

        friend bool operator==(const FastTimerData&, const FastTimerData&) = default;

        template <class S, class V>
        static void Visit(S& s, V&& v) {
            v("TimeLeft", s.TimeLeft);
        }
    };

    // SaveTime = UTC now in save-time text.
    HiveProgress();

    std::string SaveTime;
    std::vector<ObjectiveProgress> ObjectiveProgresses;
    BeeResources Resources;
    std::vector<HexData> ActiveHexes;
    std::vector<InProgressScaffoldData> InProgressScaffolds;
    std::vector<BuildingData> Buildings;
    std::vector<BeeData> Bees;
    std::vector<ItemData> Items;
    std::vector<LarvaeData> Larvae;
    std::vector<FastTimerData> FastTimers;
    int HoneyCount = 0;

    friend bool operator==(const HiveProgress&, const HiveProgress&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("SaveTime", s.SaveTime);
        v("ObjectiveProgresses", s.ObjectiveProgresses);
        v("Resources", s.Resources);
        v("ActiveHexes", s.ActiveHexes);
        v("InProgressScaffolds", s.InProgressScaffolds);
        v("Buildings", s.Buildings);
        v("Bees", s.Bees);
        v("Items", s.Items);
        v("Larvae", s.Larvae);
        v("FastTimers", s.FastTimers);
        v("HoneyCount", s.HoneyCount);
    }

    // What reading a snapshot without "SaveTime" gives: the text is "", not now, so reading
    // does not depend on the clock.
    [[nodiscard]] static HiveProgress ReadDefault();
};

// Per-hive build counters.
struct Purchases {
    int HexCreated = 0;
    int HousePurchased = 0;
    int BakeryPurchased = 0;
    int BankPurchased = 0;
    int HoneyJarPurchased = 0;
    int FlowerPurchased = 0;
    int SwarmsPurchased = 0;
    int BeeMergeCount = 0;
    int CrystalsCreated = 0;

    friend bool operator==(const Purchases&, const Purchases&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("HexCreated", s.HexCreated);
        v("HousePurchased", s.HousePurchased);
        v("BakeryPurchased", s.BakeryPurchased);
        v("BankPurchased", s.BankPurchased);
        v("HoneyJarPurchased", s.HoneyJarPurchased);
        v("FlowerPurchased", s.FlowerPurchased);
        v("SwarmsPurchased", s.SwarmsPurchased);
        v("BeeMergeCount", s.BeeMergeCount);
        v("CrystalsCreated", s.CrystalsCreated);
    }
};

struct SaveData;

struct HiveData {
    std::string Name;
    game::HiveProgress HiveProgress;
    bool Initialized = false;
    int HarvestsLeft = 0;
    Purchases PurchasesMade;
    // A harvest of this hive has started and not yet ended (its message shows); nothing else
    // may be done with the hive meanwhile. Not stored: it lasts two seconds of the run, and the
    // hive list's entries come and go under it.
    bool HarvestRunning = false;

    friend bool operator==(const HiveData&, const HiveData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("Name", s.Name);
        v("HiveProgress", s.HiveProgress);
        v("Initialized", s.Initialized);
        v("HarvestsLeft", s.HarvestsLeft);
        v("PurchasesMade", s.PurchasesMade);
    }

    // A new hive named after the save's PlayerData.HivesCount, with HarvestsPerHive level + 1
    // harvests (the hive list's unlock adds the level once more and counts the hive).
    [[nodiscard]] static HiveData NewHiveData(const SaveData& save);
};

struct RunData {
    std::vector<HiveData> PruchasedHives;
    game::UpgradeData UpgradeData;
    int CurrentHoney = 0;
    int SwarmCount = 0;
    int SwarmMax = 0;
    int SmokeCount = 0;
    int SmokeMax = 0;
    std::string RegenStartString;  // ISO text
    std::string RegenTimeString;   // duration text

    friend bool operator==(const RunData&, const RunData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("PruchasedHives", s.PruchasedHives);
        v("UpgradeData", s.UpgradeData);
        v("CurrentHoney", s.CurrentHoney);
        v("SwarmCount", s.SwarmCount);
        v("SwarmMax", s.SwarmMax);
        v("SmokeCount", s.SmokeCount);
        v("SmokeMax", s.SmokeMax);
        v("RegenStartString", s.RegenStartString);
        v("RegenTimeString", s.RegenTimeString);
    }

    // A new run: no hives, 2 of 2 smoke, 0 of 1 swarms, a one-hour period starting now.
    [[nodiscard]] static RunData StartData();
    // Smoke that was full had no period running, so using it starts one. No floor: callers
    // check SmokeCount > 0 first.
    void UseSmoke(int count);
    // Up to SmokeMax.
    void AddSmoke(int count, bool resetTimer);
    // The regeneration period starts now.
    void ResetSmokeTimer();
    // Up to SwarmMax + `bonus`, the run's MaxSwarmLevel upgrade (UpgradeHelper::SwarmBonus()).
    // Swarms share the smoke's timer.
    void AddSwarm(int count, bool resetTimer, int bonus);
};

struct TutorialProgress {
    bool GameStart = false, HiveWelcome = false, WelcomeBack = false, HiveSelect = false,
         UpgradeSelect = false, ItemSelected = false, LabUnlocked = false, BeeSelected = false,
         EjectBees = false, ConstructionBeeSelected = false, QueenBeeSelected = false,
         HouseSelected = false, ThroneSelected = false, FirstLarvaeSelect = false,
         FirstHoneyHarvest = false, HoneySelected = false, BeesWax = false, TryPachinko = false;

    friend bool operator==(const TutorialProgress&, const TutorialProgress&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("GameStart", s.GameStart);
        v("HiveWelcome", s.HiveWelcome);
        v("WelcomeBack", s.WelcomeBack);
        v("HiveSelect", s.HiveSelect);
        v("UpgradeSelect", s.UpgradeSelect);
        v("ItemSelected", s.ItemSelected);
        v("LabUnlocked", s.LabUnlocked);
        v("BeeSelected", s.BeeSelected);
        v("EjectBees", s.EjectBees);
        v("ConstructionBeeSelected", s.ConstructionBeeSelected);
        v("QueenBeeSelected", s.QueenBeeSelected);
        v("HouseSelected", s.HouseSelected);
        v("ThroneSelected", s.ThroneSelected);
        v("FirstLarvaeSelect", s.FirstLarvaeSelect);
        v("FirstHoneyHarvest", s.FirstHoneyHarvest);
        v("HoneySelected", s.HoneySelected);
        v("BeesWax", s.BeesWax);
        v("TryPachinko", s.TryPachinko);
    }

    // Every tip sequence marked as shown (cheat panel).
    [[nodiscard]] static TutorialProgress Skipped();
};

struct GameFeatureProgress {
    bool ShowHives = false, ShowLab = false, ShowShop = false, ShowItem = false,
         ShowLeaderBoard = false, ShowMailBox = false;

    friend bool operator==(const GameFeatureProgress&, const GameFeatureProgress&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("ShowHives", s.ShowHives);
        v("ShowLab", s.ShowLab);
        v("ShowShop", s.ShowShop);
        v("ShowItem", s.ShowItem);
        v("ShowLeaderBoard", s.ShowLeaderBoard);
        v("ShowMailBox", s.ShowMailBox);
    }

    // Every tab open (cheat panel).
    [[nodiscard]] static GameFeatureProgress Skipped();
    // What a stored game without this record (or without a flag) gets: the new game's tabs, so
    // the hive tab is open.
    [[nodiscard]] static GameFeatureProgress ReadDefault();
    // `flag` is one of this record's fields.
    static void UnlockFeature(bool& flag) { flag = true; }
};

// The goals of the chain the player has done, by id ("build_house"), in the order they were
// done: a goal once done stays done, whatever a merge or a harvest takes away later. Ids this
// version does not know are kept as they are.
struct GoalProgress {
    std::vector<std::string> Done;

    friend bool operator==(const GoalProgress&, const GoalProgress&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("Done", s.Done);
    }
};

// A collectible flower being prepared.
struct ItemData {
    std::string TemplateID;
    std::string ID;                // identity text
    std::string StartPrepareTime;  // save-time text

    friend bool operator==(const ItemData&, const ItemData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("TemplateID", s.TemplateID);
        v("ID", s.ID);
        v("StartPrepareTime", s.StartPrepareTime);
    }
};

struct SaveData {
    BeekeeperData PlayerData;
    RunData CurrentRunData;
    int PremiumCurrency = 0;
    std::vector<ItemData> Items;
    game::TutorialProgress TutorialProgress;
    GameFeatureProgress FeatureProgress;
    int CurrentSkinID = 0;
    std::vector<int> UnlockedSkinIds;
    float MusicVolume = 0;
    float SFXVolume = 0;
    int SeedCount = 0;
    game::GoalProgress GoalProgress;

    friend bool operator==(const SaveData&, const SaveData&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("PlayerData", s.PlayerData);
        v("CurrentRunData", s.CurrentRunData);
        v("PremiumCurrency", s.PremiumCurrency);
        v("Items", s.Items);
        v("TutorialProgress", s.TutorialProgress);
        v("FeatureProgress", s.FeatureProgress);
        v("CurrentSkinID", s.CurrentSkinID);
        v("UnlockedSkinIds", s.UnlockedSkinIds);
        v("MusicVolume", s.MusicVolume);
        v("SFXVolume", s.SFXVolume);
        v("SeedCount", s.SeedCount);
        v("GoalProgress", s.GoalProgress);
    }

    // A new game: 30 crystals, skin 0 owned and worn, the hive tab open, a new run.
    [[nodiscard]] static SaveData Default();
};

// Stored under its own key. A default-constructed record is what reading "{}" gives;
// NewSettings() is what a player without stored settings gets.
struct AppSettings {
    float Volume = 0;  // stored, not used by the game
    bool AutoLogin = false;

    friend bool operator==(const AppSettings&, const AppSettings&) = default;

    template <class S, class V>
    static void Visit(S& s, V&& v) {
        v("Volume", s.Volume);
        v("AutoLogin", s.AutoLogin);
    }

    // AutoLogin on, Volume 0.
    [[nodiscard]] static AppSettings NewSettings();
};

// Reads the run-level counters of a loaded game as values play can have: counters below 0 as 0
// (crystals, seeds, honey, swarms, smoke), the player's counters and the upgrade levels below
// their new-game values as those (a game stored without them gets a new game's), a smoke or
// swarm maximum out of 1 to 1000 and a regeneration period that does not read as the new
// game's, smoke above its maximum as the maximum. Returns one start-up-log line per change,
// e.g. "SmokeCount 7 above its maximum 2: read as 2".
std::vector<std::string> SanitizeRunCounters(SaveData& save);

// The longest hive name kept: names are shown on the hive list and written in every save.
inline constexpr size_t kLongestHiveName = 64;
// The most harvests a hive of `run` can have left: a new hive gets the harvests-per-hive level
// + 1, its unlock the level once more, and research levels never fall within a run.
[[nodiscard]] int MostHarvestsLeft(const RunData& run);
// Why a hive's own fields (besides its snapshot) cannot be played, or nullopt: it needs a name
// of at most kLongestHiveName characters (the name itself is never part of the reason), no
// count below 0 and no more harvests left than the run can give.
[[nodiscard]] std::optional<std::string> CheckHiveRecord(const HiveData& hive, const RunData& run);
// The latest save time of the run's hives that reads; none without one.
[[nodiscard]] std::optional<engine::WallTime> LatestHiveSaveTime(const SaveData& save);

// Times kept as texts in the records, read and written through the text formats. A period
// start after now (a device clock once set ahead) reads as now.
[[nodiscard]] std::optional<engine::LocalDateTime> RegenStart(const RunData& run);
[[nodiscard]] std::optional<engine::Ticks> RegenTime(const RunData& run);

}  // namespace game
