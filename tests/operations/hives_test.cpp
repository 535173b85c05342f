// The hive list's operations: unlocking a hive, deleting one, harvesting its honey and its queen
// larvae, each done or refused with its reason; only what was done changes the run and marks it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hive/brood.h"
#include "hive/building.h"
#include "operations/hives.h"
#include "record/game_loader.h"
#include "tests/operations/fresh_save.h"

using namespace game;

namespace {

using testing_support::FreshSave;

// Builds a hive already in use: Initialized is true here, while a newly unlocked hive is expected
// to have it false.
HiveData Hive(std::string name, int harvestsLeft) {
    HiveData hive;
    hive.Name = std::move(name);
    hive.Initialized = true;
    hive.HarvestsLeft = harvestsLeft;
    return hive;
}

// Keeps list order and repeated names, so comparing the result checks which hive went and where a
// new one was put, not just how many there are.
std::vector<std::string> Names(const SaveData& save) {
    std::vector<std::string> names;
    for (const HiveData& hive : save.CurrentRunData.PruchasedHives)
        names.push_back(hive.Name);
    return names;
}

TEST(HiveOperationsTest, UnlockHiveAddsOneNamedAfterTheCountOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::vector<std::string> held;
        // The number the next name is tried with. It is stored in PlayerData, apart from the run's
        // list, so the two can disagree.
        int hivesCount;
        int harvestsPerHive;
        int maxHives;
        HiveUnlock::Why why;
        const char* newName;
        int harvests;
        int hivesCountAfter;
    };
    // Harvests are one plus twice the research level: level 2 gives 1 + 2 * 2 = 5. In the third
    // case the count is 2 but "Hive 2" is held, so the name moves on to "Hive 3" and the count
    // ends at 4, one past the number used. At the limit the count stays at 2.
    const Case cases[] = {
        {"a first hive", {}, 1, 0, 1, HiveUnlock::Why::Done, "Hive 1", 1, 2},
        {"the research adds its level twice", {}, 4, 2, 1, HiveUnlock::Why::Done, "Hive 4", 5, 5},
        {"a count that fell behind skips a name held",
         {"Hive 2"},
         2,
         0,
         3,
         HiveUnlock::Why::Done,
         "Hive 3",
         1,
         4},
        {"at the limit", {"Hive 1"}, 2, 0, 1, HiveUnlock::Why::Full, "", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        for (const std::string& held : c.held)
            save.CurrentRunData.PruchasedHives.push_back(Hive(held, 1));
        save.PlayerData.HivesCount = c.hivesCount;
        save.CurrentRunData.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level = c.harvestsPerHive;
        const HiveUnlock result = UnlockHive(save, c.maxHives);
        const bool done = c.why == HiveUnlock::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        // A refusal reports an empty name and zero harvests.
        EXPECT_EQ(result.Name, c.newName);
        EXPECT_EQ(result.HarvestsLeft, c.harvests);
        EXPECT_EQ(save.PlayerData.HivesCount, c.hivesCountAfter);
        // A new hive goes at the end and those held keep their order; the back() below relies on
        // this.
        std::vector<std::string> names = c.held;
        if (done)
            names.push_back(c.newName);
        EXPECT_EQ(Names(save), names);
        if (done) {
            const HiveData& added = save.CurrentRunData.PruchasedHives.back();
            EXPECT_FALSE(added.Initialized);
            EXPECT_EQ(added.HarvestsLeft, c.harvests);
        }
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

TEST(HiveOperationsTest, DeleteHiveRemovesTheFirstOfItsNameOrSaysWhyNot) {
    struct Case {
        const char* name;
        const char* deleted;
        HiveDeletion::Why why;
        std::vector<std::string> after;
    };
    // "B2" guards against matching by prefix when "B" is deleted. For the repeated "A", order
    // tells which one went: removing the first leaves B, B2, A, while removing the last would
    // leave A, B, B2.
    const Case cases[] = {
        {"one of three", "B", HiveDeletion::Why::Done, {"A", "B2", "A"}},
        {"of two alike, the first", "A", HiveDeletion::Why::Done, {"B", "B2", "A"}},
        {"no such hive", "C", HiveDeletion::Why::NotFound, {"A", "B", "B2", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        for (const char* held : {"A", "B", "B2", "A"})
            save.CurrentRunData.PruchasedHives.push_back(Hive(held, 1));
        const HiveDeletion result = DeleteHive(save, c.deleted);
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(Names(save), c.after);
        EXPECT_EQ(GameLoader::Changed(), result.Done());
    }
}

TEST(HiveOperationsTest, HarvestHoneyTakesTheJarsForASmokeAndGivesASwarmOrSaysWhyNot) {
    struct Case {
        const char* name;
        const char* hive;
        int harvestsLeft;
        int smoke;
        int swarms;
        // Raises the swarm limit for this harvest. With one swarm held, a bonus of 0 gives none
        // and a bonus of 1 gives one more.
        int swarmBonus;
        HoneyHarvest::Why why;
        int swarmsGiven;
        bool ended;
    };
    // Being at the swarm limit doesn't refuse the harvest; only the swarm is left out. A stored
    // hive with 0 harvests left can still be harvested once: it reports -1 left and is removed, so
    // the end test has to cover values below zero, not just zero.
    const Case cases[] = {
        {"a harvest of three", "A", 3, 1, 0, 0, HoneyHarvest::Why::Done, 1, false},
        {"at the swarm limit no swarm", "A", 3, 2, 1, 0, HoneyHarvest::Why::Done, 0, false},
        {"the bonus makes room", "A", 3, 2, 1, 1, HoneyHarvest::Why::Done, 1, false},
        {"the last harvest ends the hive", "A", 1, 1, 0, 0, HoneyHarvest::Why::Done, 1, true},
        {"a stored hive below one ends too", "A", 0, 1, 0, 0, HoneyHarvest::Why::Done, 1, true},
        {"no smoke", "A", 3, 0, 0, 0, HoneyHarvest::Why::NoSmoke, 0, false},
        {"no such hive", "C", 3, 1, 0, 0, HoneyHarvest::Why::NotFound, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        RunData& run = save.CurrentRunData;
        HiveData hive = Hive("A", c.harvestsLeft);
        // The honey paid is this count of 12, not a sum over the jars.
        hive.HiveProgress.HoneyCount = 12;
        // The jars stand on both sides of the house, so removing them must cope with jars that
        // aren't neighbours. One building is expected to remain after a harvest.
        hive.HiveProgress.Buildings = {{0, 0, std::string(HoneyJar::kKind), 2, 0, ""},
                                       {1, 0, std::string(House::kKind), 1, 0, ""},
                                       {2, 0, std::string(HoneyJar::kKind), 1, 0, ""}};
        // The second hive must survive every case, including the one where "A" ends.
        run.PruchasedHives = {hive, Hive("B", 2)};
        run.SmokeCount = c.smoke;
        run.SwarmCount = c.swarms;
        // Totals start above zero so that adding can be told from overwriting: 5 becomes 17 and 30
        // becomes 42 when the 12 are harvested.
        run.CurrentHoney = 5;
        save.PlayerData.TotalHoneyHarvested = 30;
        save.PlayerData.TotalHarvests = 4;

        const HoneyHarvest result = HarvestHoney(save, c.hive, c.swarmBonus);
        const bool done = result.Done();
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.Honey, done ? 12 : 0);
        EXPECT_EQ(result.SmokeUsed, done ? 1 : 0);
        EXPECT_EQ(result.Swarms, c.swarmsGiven);
        EXPECT_EQ(result.EndedHive, c.ended);
        EXPECT_EQ(result.HarvestsLeft, done ? c.harvestsLeft - 1 : 0);
        EXPECT_EQ(run.CurrentHoney, 5 + result.Honey);
        EXPECT_EQ(save.PlayerData.TotalHoneyHarvested, 30 + result.Honey);
        EXPECT_EQ(save.PlayerData.TotalHarvests, done ? 5 : 4);
        // The smoke is paid even when no swarm comes of it.
        EXPECT_EQ(run.SmokeCount, c.smoke - result.SmokeUsed);
        EXPECT_EQ(run.SwarmCount, c.swarms + c.swarmsGiven);
        const std::vector<std::string> left =
            c.ended ? std::vector<std::string>{"B"} : std::vector<std::string>{"A", "B"};
        EXPECT_EQ(Names(save), left);
        // Once "A" has ended, front() would be "B", so the state of the harvested hive is checked
        // only while it is still listed.
        if (!c.ended) {
            const HiveData& kept = run.PruchasedHives.front();
            EXPECT_EQ(kept.HiveProgress.HoneyCount, done ? 0 : 12);
            EXPECT_EQ(kept.HiveProgress.Buildings.size(), done ? 1u : 3u);
            EXPECT_EQ(kept.HarvestsLeft, c.harvestsLeft - (done ? 1 : 0));
        }
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

// Below the maximum a period is already running and spending a smoke must not restart it; from the
// maximum, the spending is what starts one.
TEST(HiveOperationsTest, HarvestHoneyAtFullSmokeStartsTheSmokesPeriodAnew) {
    for (const int smoke : {2, 1}) {
        SCOPED_TRACE(smoke);
        SaveData& save = FreshSave();
        RunData& run = save.CurrentRunData;
        run.PruchasedHives = {Hive("A", 3)};
        run.SmokeCount = smoke;
        // An old, fixed text, so any new start time written by the harvest differs from it.
        run.RegenStartString = "2000-01-01T00:00:00Z";
        ASSERT_TRUE(HarvestHoney(save, "A", 0).Done());
        EXPECT_EQ(run.SmokeCount, smoke - 1);
        // One line checks both directions: the text must change when the smoke was at SmokeMax and
        // must stay as it was otherwise.
        EXPECT_EQ(run.RegenStartString != "2000-01-01T00:00:00Z", smoke == run.SmokeMax);
    }
}

TEST(HiveOperationsTest, HarvestSwarmTakesTheQueenLarvaeOrSaysWhyNot) {
    struct Case {
        const char* name;
        const char* hive;
        int queens;
        int harvestsLeft;
        SwarmHarvest::Why why;
        bool ended;
    };
    const Case cases[] = {
        {"one queen larva", "A", 1, 3, SwarmHarvest::Why::Done, false},
        {"two go together", "A", 2, 3, SwarmHarvest::Why::Done, false},
        {"the last harvest ends the hive", "A", 1, 1, SwarmHarvest::Why::Done, true},
        {"no queen larva", "A", 0, 3, SwarmHarvest::Why::NoQueenLarva, false},
        {"no such hive", "C", 1, 3, SwarmHarvest::Why::NotFound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        RunData& run = save.CurrentRunData;
        HiveData hive = Hive("A", c.harvestsLeft);
        // A worker larva comes first and must be left behind, so a harvest that cleared the whole
        // list would fail.
        hive.HiveProgress.Larvae.push_back({1, 0, 0, std::string(WorkerBeeLarvae::kKind)});
        // Each queen larva gets a position of its own, after the worker's.
        for (int k = 0; k < c.queens; ++k)
            hive.HiveProgress.Larvae.push_back({1, k + 1, 0, std::string(QueenLarvae::kKind)});
        run.PruchasedHives = {hive};
        run.SwarmCount = 0;
        save.PlayerData.TotalHarvests = 4;

        const SwarmHarvest result = HarvestSwarm(save, c.hive);
        const bool done = result.Done();
        EXPECT_EQ(result.Result, c.why);
        // All queen larvae go in one harvest: two are reported together, yet HarvestsLeft drops
        // only by one.
        EXPECT_EQ(result.QueenLarvae, done ? c.queens : 0);
        EXPECT_EQ(result.EndedHive, c.ended);
        EXPECT_EQ(result.HarvestsLeft, done ? c.harvestsLeft - 1 : 0);
        // The operation reports the larvae but leaves the run's swarm count alone, unlike a honey
        // harvest, which adds its swarm itself.
        EXPECT_EQ(run.SwarmCount, 0);
        EXPECT_EQ(save.PlayerData.TotalHarvests, done ? 5 : 4);
        // Stops here if the size is wrong, since front() on an empty list is undefined.
        ASSERT_EQ(run.PruchasedHives.size(), c.ended ? 0u : 1u);
        if (!c.ended) {
            const HiveData& kept = run.PruchasedHives.front();
            EXPECT_EQ(kept.HiveProgress.Larvae.size(), done ? 1u : 1u + c.queens);
            EXPECT_EQ(kept.HarvestsLeft, c.harvestsLeft - (done ? 1 : 0));
        }
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

TEST(HiveOperationsTest, TheFirstHoneyShowsTheLabAndTheShopAndTheMissionsTipGivesASwarm) {
    SaveData& save = FreshSave();
    // Confirms the flag starts off; otherwise the checks after the call would prove nothing.
    ASSERT_FALSE(save.FeatureProgress.ShowLab);
    EXPECT_TRUE(ShowLabAndShop(save).Done());
    EXPECT_TRUE(save.FeatureProgress.ShowLab);
    EXPECT_TRUE(save.FeatureProgress.ShowShop);
    EXPECT_TRUE(GameLoader::Changed());

    // A gift: past the run's swarm maximum too.
    for (const int swarms : {0, 1, 5}) {
        SCOPED_TRACE(swarms);
        // FreshSave replaces the installed save and so destroys the previous one. The outer save
        // reference is dangling from here on and must not be used in or after this loop.
        SaveData& gifted = FreshSave();
        gifted.CurrentRunData.SwarmCount = swarms;
        const MissionSwarmGift result = GiveMissionSwarm(gifted);
        EXPECT_EQ(result.Swarms, 1);
        EXPECT_EQ(gifted.CurrentRunData.SwarmCount, swarms + 1);
        EXPECT_TRUE(GameLoader::Changed());
    }
}

}  // namespace
