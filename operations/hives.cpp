/*
 * Adds, removes and harvests the hives of the current run, looking them up by name. An operation
 * that can fail checks first and leaves the save untouched when it refuses; the rest change the
 * records, mark the run changed and return what happened. Counters go through saturating
 * arithmetic, so very large totals stop at the limit instead of wrapping. A harvest may remove the
 * hive it works on, which sets the order of the last steps in both harvest functions.
 */
#include "operations/hives.h"

#include <algorithm>

#include "engine/saturating.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "record/game_loader.h"

namespace game {

namespace {

using engine::SaturatingAdd;

// Gives the first match, or end() when there is none. Of two hives with one name only the earlier
// can be reached.
std::vector<HiveData>::iterator Named(SaveData& save, std::string_view name) {
    auto& hives = save.CurrentRunData.PruchasedHives;
    return std::find_if(hives.begin(), hives.end(),
                        [name](const HiveData& h) { return h.Name == name; });
}

// The pointer leads into the vector itself, so adding or removing a hive makes it invalid.
HiveData* Find(SaveData& save, std::string_view name) {
    const auto it = Named(save, name);
    return it == save.CurrentRunData.PruchasedHives.end() ? nullptr : &*it;
}

void Remove(SaveData& save, std::string_view name) {
    if (const auto it = Named(save, name); it != save.CurrentRunData.PruchasedHives.end())
        save.CurrentRunData.PruchasedHives.erase(it);
}

// One harvest of `hive` used; a hive that has used its last leaves the run at once, so that a
// quit or a kill during the harvest's flash loses nothing. Returns whether it left.
bool UseHarvest(SaveData& save, HiveData& hive) {
    // Only counts and reports; the caller does the removing, because it still has to read the hive
    // afterwards.
    hive.HarvestsLeft = engine::SaturatingSub(hive.HarvestsLeft, 1);
    save.PlayerData.TotalHarvests = SaturatingAdd(save.PlayerData.TotalHarvests, 1);
    return hive.HarvestsLeft <= 0;
}

}  // namespace

HiveUnlock UnlockHive(SaveData& save, int maxHives) {
    RunData& run = save.CurrentRunData;
    if (static_cast<int>(run.PruchasedHives.size()) >= maxHives)
        return {HiveUnlock::Why::Full};
    HiveData hive = HiveData::NewHiveData(save);
    // Names tell hives apart; a stored hive count that fell behind must not name a second one
    // alike.
    for (size_t tries = run.PruchasedHives.size(); tries > 0 && Find(save, hive.Name); --tries) {
        // Each pass moves the count on and tries the next name. Three held hives can block at most
        // three names, so as many tries as there are hives are enough, and the limit also ends the
        // loop if the count is stuck at its maximum.
        save.PlayerData.HivesCount = SaturatingAdd(save.PlayerData.HivesCount, 1);
        hive = HiveData::NewHiveData(save);
    }
    // Moves past the name just taken, so the next hive starts from a fresh one.
    save.PlayerData.HivesCount = SaturatingAdd(save.PlayerData.HivesCount, 1);
    hive.HarvestsLeft =
        SaturatingAdd(hive.HarvestsLeft, run.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level);
    // The name is copied into the result before the hive is moved into the list, which would leave
    // its string unspecified.
    HiveUnlock unlocked{HiveUnlock::Why::Done, hive.Name, hive.HarvestsLeft};
    run.PruchasedHives.push_back(std::move(hive));
    GameLoader::MarkChanged();
    return unlocked;
}

HiveDeletion DeleteHive(SaveData& save, std::string_view name) {
    if (!Find(save, name))
        return {HiveDeletion::Why::NotFound};
    Remove(save, name);
    GameLoader::MarkChanged();
    return {HiveDeletion::Why::Done};
}

HoneyHarvest HarvestHoney(SaveData& save, std::string_view name, int swarmBonus) {
    HiveData* hive = Find(save, name);
    if (!hive)
        return {HoneyHarvest::Why::NotFound};
    RunData& run = save.CurrentRunData;
    if (run.SmokeCount <= 0)
        return {HoneyHarvest::Why::NoSmoke};
    // The honey is noted here because the hive's own count is set to zero below.
    HoneyHarvest harvest{HoneyHarvest::Why::Done, hive->HiveProgress.HoneyCount, 1};
    run.CurrentHoney = SaturatingAdd(run.CurrentHoney, harvest.Honey);
    save.PlayerData.TotalHoneyHarvested =
        SaturatingAdd(save.PlayerData.TotalHoneyHarvested, harvest.Honey);
    // The jars go with their honey.
    std::erase_if(hive->HiveProgress.Buildings, [](const HiveProgress::BuildingData& b) {
        return b.buildingType == HoneyJar::kKind;
    });
    hive->HiveProgress.HoneyCount = 0;
    run.UseSmoke(harvest.SmokeUsed);
    // AddSwarm may give less than asked at the swarm limit, so the gift is measured: 4 before and
    // 4 after reports 0.
    const int swarmsBefore = run.SwarmCount;
    run.AddSwarm(1, false, swarmBonus);
    harvest.Swarms = run.SwarmCount - swarmsBefore;
    harvest.EndedHive = UseHarvest(save, *hive);
    // Read before Remove, which erases the hive and leaves this pointer dangling.
    harvest.HarvestsLeft = hive->HarvestsLeft;
    if (harvest.EndedHive)
        Remove(save, name);
    GameLoader::MarkChanged();
    return harvest;
}

SwarmHarvest HarvestSwarm(SaveData& save, std::string_view name) {
    HiveData* hive = Find(save, name);
    if (!hive)
        return {SwarmHarvest::Why::NotFound};
    // Erasing doubles as the check: a count of zero means nothing was removed, so the refusal
    // below still leaves the save as it was.
    const auto queens = std::erase_if(
        hive->HiveProgress.Larvae,
        [](const HiveProgress::LarvaeData& l) { return l.larvaeType == QueenLarvae::kKind; });
    // Without a queen larva there is no swarm: the harvest would only use one up.
    if (queens == 0)
        return {SwarmHarvest::Why::NoQueenLarva};
    SwarmHarvest harvest{SwarmHarvest::Why::Done, static_cast<int>(queens)};
    harvest.EndedHive = UseHarvest(save, *hive);
    // As with honey, the hive has to be read before it is removed.
    harvest.HarvestsLeft = hive->HarvestsLeft;
    if (harvest.EndedHive)
        Remove(save, name);
    GameLoader::MarkChanged();
    return harvest;
}

LabAndShopShown ShowLabAndShop(SaveData& save) {
    // Repeating the call changes no flag, but it still marks the run changed.
    save.FeatureProgress.ShowLab = true;
    save.FeatureProgress.ShowShop = true;
    GameLoader::MarkChanged();
    return {LabAndShopShown::Why::Done};
}

MissionSwarmGift GiveMissionSwarm(SaveData& save) {
    RunData& run = save.CurrentRunData;
    run.SwarmCount = SaturatingAdd(run.SwarmCount, 1);
    GameLoader::MarkChanged();
    return {MissionSwarmGift::Why::Done, 1};
}

}  // namespace game
