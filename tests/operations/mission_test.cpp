// The mission's operations: a start takes a swarm and counts the mission, a continue takes its
// swarms or is refused, and the end pays a crystal a hundred points; only what was done changes
// the run and marks it.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "operations/mission.h"
#include "record/game_loader.h"
#include "tests/operations/fresh_save.h"

using namespace game;

namespace {

using testing_support::FreshSave;

// A start is never refused here: with no swarms it is still done, spends 0, leaves the count at 0
// and raises the missions played from 2 to 3.
TEST(MissionOperationsTest, StartMissionTakesASwarmAndCountsTheMission) {
    struct Case {
        const char* name;
        int swarms;
        int played;
        int spent;
    };
    const Case cases[] = {
        {"one swarm", 1, 0, 1},
        {"of several", 4, 6, 1},
        {"none left goes no lower", 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.CurrentRunData.SwarmCount = c.swarms;
        save.PlayerData.MissionsPlayed = c.played;
        const MissionStart result = StartMission(save);
        EXPECT_TRUE(result.Done());
        EXPECT_EQ(result.SwarmsSpent, c.spent);
        EXPECT_EQ(result.MissionsPlayed, c.played + 1);
        EXPECT_EQ(save.CurrentRunData.SwarmCount, c.swarms - c.spent);
        EXPECT_EQ(save.PlayerData.MissionsPlayed, c.played + 1);
        // Holds for the case without swarms too, since the mission count has changed even though
        // no swarm was spent.
        EXPECT_TRUE(GameLoader::Changed());
    }
}

TEST(MissionOperationsTest, ContinueMissionTakesItsSwarmsOrSaysWhyNot) {
    struct Case {
        const char* name;
        int swarms;
        int cost;
        MissionContinue::Why why;
    };
    // The caller names the cost and it is taken whole or not at all: 5 swarms at a cost of 3 leave
    // 2, while 2 swarms at the same cost are refused and stay 2.
    const Case cases[] = {
        {"exactly the cost", 1, 1, MissionContinue::Why::Done},
        {"a dearer continue", 5, 3, MissionContinue::Why::Done},
        {"a swarm short", 2, 3, MissionContinue::Why::NoSwarms},
        {"no swarm", 0, 1, MissionContinue::Why::NoSwarms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.CurrentRunData.SwarmCount = c.swarms;
        const MissionContinue result = ContinueMission(save, c.cost);
        const bool done = c.why == MissionContinue::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.SwarmsSpent, done ? c.cost : 0);
        EXPECT_EQ(save.CurrentRunData.SwarmCount, c.swarms - result.SwarmsSpent);
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

TEST(MissionOperationsTest, EndMissionPaysACrystalAHundredPoints) {
    // The largest int, used to push both the sum of points and the crystal balance past their
    // range.
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int score;
        int flowers;
        int crystals;
        int paid;
        int crystalsAfter;
    };
    // Score and flowers are added first and then divided by 100, dropping the rest: 60 + 39 = 99
    // pays 0, 60 + 40 = 100 pays 1, and 1234 + 66 = 1300 pays 13. A sum of -490 pays 0 instead of
    // taking crystals away. In the last case the sum stops at kMost, so the pay is kMost / 100,
    // and the balance stops at kMost as well.
    const Case cases[] = {
        {"below a hundred", 60, 39, 5, 0, 5},
        {"flowers count as points", 60, 40, 5, 1, 6},
        {"a big run", 1234, 66, 5, 13, 18},
        {"a score below none pays none", -500, 10, 5, 0, 5},
        {"points and crystals stop at the most there can be", kMost, kMost, kMost - 3, kMost / 100,
         kMost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        save.PremiumCurrency = c.crystals;
        EXPECT_EQ(MissionCrystals(c.score, c.flowers), c.paid);
        const MissionPayout result = EndMission(save, c.score, c.flowers);
        EXPECT_TRUE(result.Done());
        // The payout reports what the points earned, not what fitted: in the last case only 3
        // crystals fit under the limit, yet the full kMost / 100 is reported.
        EXPECT_EQ(result.Crystals, c.paid);
        EXPECT_EQ(save.PremiumCurrency, c.crystalsAfter);
        // Even a mission that pays nothing marks the run as changed.
        EXPECT_TRUE(GameLoader::Changed());
    }
}

}  // namespace
