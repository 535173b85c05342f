// The hive list's operations on the run: a new hive unlocked, a hive deleted, the honey of its
// jars or its queen larvae harvested. Each checks, changes the save game's records, marks the run
// changed and says what it did; the hive list only shows that.
#pragma once

#include <string>
#include <string_view>

#include "record/save_data.h"

namespace game {

struct HiveUnlock {
    enum class Why { Done, Full };
    Why Result = Why::Done;
    // The new hive, last of the run's hives.
    std::string Name{};
    int HarvestsLeft = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Adds a new hive while the run holds fewer than `maxHives`: named after the player's hive count,
// which it moves on, never after a hive the run still holds.
HiveUnlock UnlockHive(SaveData& save, int maxHives);

struct HiveDeletion {
    enum class Why { Done, NotFound };
    Why Result = Why::Done;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Removes the first hive named `name` (of two alike, one goes, which tells them apart again).
HiveDeletion DeleteHive(SaveData& save, std::string_view name);

struct HoneyHarvest {
    enum class Why { Done, NotFound, NoSmoke };
    Why Result = Why::Done;
    int Honey = 0;
    int SmokeUsed = 0;
    // The swarm the harvest gives; none at the swarm limit.
    int Swarms = 0;
    int HarvestsLeft = 0;
    // The harvest used the hive's last one: the hive has left the run.
    bool EndedHive = false;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Takes the honey of the hive `name` with its honey jars, for a smoke, and gives a swarm up to
// the run's maximum and `swarmBonus` more. Uses one of the hive's harvests.
HoneyHarvest HarvestHoney(SaveData& save, std::string_view name, int swarmBonus);

struct SwarmHarvest {
    enum class Why { Done, NotFound, NoQueenLarva };
    Why Result = Why::Done;
    int QueenLarvae = 0;
    int HarvestsLeft = 0;
    bool EndedHive = false;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Takes the queen larvae of the hive `name`. Uses one of the hive's harvests; the swarm count
// stays as it is.
SwarmHarvest HarvestSwarm(SaveData& save, std::string_view name);

struct LabAndShopShown {
    enum class Why { Done };
    Why Result = Why::Done;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// The first honey waiting in a hive opens the lab's and the shop's tabs.
LabAndShopShown ShowLabAndShop(SaveData& save);

struct MissionSwarmGift {
    enum class Why { Done };
    Why Result = Why::Done;
    int Swarms = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// The swarm given with the tips that point at the mission: a gift, not held to the run's swarm
// maximum.
MissionSwarmGift GiveMissionSwarm(SaveData& save);

}  // namespace game
