// Leaving a hive and opening it again: the snapshot of what the hive holds, the restore with the
// time away replayed (timers, constructions, idle production), hand-written records with the
// cases that matter, broken records that open nothing and leave the save game as it was, and
// mutated records that never crash the restore.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/interfaces.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "hive/scaffold.h"
#include "hivescene/hive_snapshot.h"
#include "record/json_io.h"
#include "tests/support/literal_replay.h"
#include "tests/support/saved_hive.h"

using namespace game;
using std::chrono::seconds;

namespace {

// Drives the hive's save and restore through the whole engine. A test builds a record by hand with
// StartRing or GrownHive, or has Leave take it from a running hive. It stores the record with a
// time away, opens the hive, and checks the live scene or the record itself. Tests share the
// fixture's engine, wall clock and save game, so the order matters: store first, then open, then
// look up objects again in the new scene. A refused record shows as a scene other than GameScene.
// The last big test compares two ways of replaying the time away.
const std::string kQueen = "0a000000-0000-4000-8000-000000000001";
const std::string kWorker = "0a000000-0000-4000-8000-000000000002";
const std::string kBuilder = "0a000000-0000-4000-8000-000000000003";

// The start ring around the throne: the centre (22, 22) and its six neighbours.
HiveProgress StartRing() {
    // The centre cell, the throne and the queen are the first entries of their lists, and other
    // code relies on it: the broken records change Bees[0] and Buildings[0], and GrownHive starts
    // filling cells at index 1 to leave the throne's cell alone.
    HiveProgress p;
    for (auto [i, j] :
         {std::pair{22, 22}, {22, 21}, {23, 21}, {21, 22}, {23, 22}, {22, 23}, {23, 23}})
        p.ActiveHexes.push_back({i, j, 0.0f});
    // Progress 100 is well past the 10 a building needs in these tests, so it counts as finished
    // and the builder can stay empty.
    p.Buildings.push_back({22, 22, "Throne", 1, 100.0f, ""});
    p.Bees.push_back({"QueenBee", 1, kQueen, 1});
    p.Resources = {10, 3, 0};
    return p;
}

class HiveRestoreTest : public testing_support::SavedHiveTest {
protected:
    // The scene's list may still hold objects already marked as destroyed, such as a timer that
    // has just ended, so they are filtered out before anything is counted. The pointers belong to
    // the scene: fetch them again after a hive is reopened.
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        for (T* t : engine.ActiveScene()->All<T>())
            if (!t->IsDestroyed())
                out.push_back(t);
        return out;
    }
    // Also finds cells that are not part of the comb yet, such as the building site at (24, 22).
    HexTile* Cell(int i, int j) { return Manager().LevelManager->InsideHexMap->FindHex(i, j); }
    // Compares the written form, so the id must be in the lower-case form that FormatIdentity
    // gives. Returns null when no live bee has it, which callers check before use.
    InsideBee* BeeWith(const std::string& id) {
        for (InsideBee* bee : Live<InsideBee>())
            if (FormatIdentity(bee->ID) == id)
                return bee;
        return nullptr;
    }
};

TEST_F(HiveRestoreTest, ANewHiveLeftAndOpenedADayLaterHasWorkedThroughTheDay) {
    Open();
    engine.RunFrames(60 * 25);  // the queen lays; the eggs become worker larvae
    ASSERT_FALSE(Live<Egg>().empty() && Live<WorkerBeeLarvae>().empty());
    Leave();
    // A copy, because opening the hive stores a new record over this one.
    const HiveProgress left = Hive().HiveProgress;
    EXPECT_EQ(left.ActiveHexes.size(), 7u);
    ASSERT_EQ(left.Bees.size(), 1u);
    EXPECT_EQ(left.Bees[0].type, "QueenBee");
    EXPECT_EQ(left.Buildings.size(), 1u);
    // The wall clock does not follow the frames: after 25 s of play it still stands at 10:00:00.
    // Only Away moves it, so save times can be compared exactly.
    EXPECT_EQ(left.SaveTime, "12/22/2026 10:00:00 +00:00");
    const std::string queen = left.Bees[0].id;

    Away(std::chrono::hours{24});
    Open();
    // The same queen, and her larvae (one a minute while there is room) on the comb.
    ASSERT_NE(BeeWith(queen), nullptr);
    EXPECT_TRUE(Live<Egg>().empty());
    // The population is a stored count, so it is brought up to date before it is read. The queen
    // takes one place and each larva one, which is why a full hive holds PopulationMax - 1 larvae.
    Manager().ResourceManager->UpdatePopulation();
    EXPECT_EQ(Manager().ResourceManager->Population, Manager().ResourceManager->PopulationMax);
    EXPECT_EQ(static_cast<int>(Live<LarvaeScript>().size()),
              Manager().ResourceManager->PopulationMax - 1);
}

TEST_F(HiveRestoreTest, IdleHiveActivityResearchGivesMoreRoundsForTheSameTimeAway) {
    // -1 stands for "not called". The expected counts differ from level to level, so a value left
    // over from the pass before would fail as well.
    int64_t replayed = -1;
    // Puts a stub in place of the replay that only notes how many rounds it was asked for, so
    // nothing is produced and the count can be checked by itself.
    SaveManager::Replay() = [&replayed](IdleReplayContext&, int64_t rounds) { replayed = rounds; };
    // The time away is cut to whole minutes before the research multiplies it. 10 min 30 s gives
    // 10 rounds, then 15 at level 2 and 20 at level 4. Multiplying first would give 21 at level 4,
    // since twice 630 s is 21 minutes.
    for (const auto& [level, rounds] : {std::pair{0, 10}, {2, 15}, {4, 20}}) {
        Save().CurrentRunData.UpgradeData.FlowerUpgrades.IdleActionPerTime.Level = level;
        SaveRecord(StartRing(), std::chrono::minutes{10} + seconds{30});
        Open();
        ASSERT_EQ(SceneName(), "GameScene");
        EXPECT_EQ(replayed, rounds) << "level " << level;
    }
}

// Several timers running at once speed the hive up together, so their bonus depends on how they
// overlap. A timer counts only for the part of the time away in which it was still running.
TEST_F(HiveRestoreTest, TimersCountTheirTimeOnceForThemselvesAndOnceForEachLongerOne) {
    HiveProgress p = StartRing();
    p.FastTimers = {{90.0f}, {30.0f}};
    SaveRecord(p, seconds{60});
    // Worked out before Open, because opening takes a new record whose save time is the present.
    const TimeAway t = TimeAwayFor(Hive().HiveProgress, engine.Wall().UtcNow());
    EXPECT_DOUBLE_EQ(t.away, 60.0);
    // The 30 s timer ended while away and has one longer timer, so it counts twice: 60. The 90 s
    // timer is cut to the 60 s away and has no longer one: 60. Together 120, and with the 60 s
    // away itself 180.
    EXPECT_DOUBLE_EQ(t.bonus, 30.0 * 2 + 60.0);
    EXPECT_DOUBLE_EQ(t.Effective(), 180.0);

    Open();
    // The 30 s timer came back with -30 s and ended on its first frame; the other runs on.
    const auto timers = Live<FastForward>();
    ASSERT_EQ(timers.size(), 1u);
    // 90 s less the 60 s away leaves 30 s. With this one timer left, time runs at twice its speed.
    EXPECT_NEAR(timers[0]->TimeLeft, 30.0f, 0.1f);
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 2.0f);
}

// The house is built by a bee of the case's level and the site by a second bee of level 1, since
// one bee may build only one thing. The times stay under 60 s, so no production round mixes with
// the construction.
TEST_F(HiveRestoreTest, ConstructionAdvancesByTheBuildersLevelTimesTheTimeAway) {
    struct Case {
        int away;
        int level;
        float houseProgress;  // of 10
        bool houseDone;
    };
    // 5 s x level 1 gives 5 of 10, 3 s x level 2 gives 6, and 59 s would give 59 but stops at 10,
    // which finishes the house and sets its builder free.
    for (const Case& c :
         {Case{5, 1, 5.0f, false}, Case{3, 2, 6.0f, false}, Case{59, 1, 10.0f, true}}) {
        SCOPED_TRACE(c.away);
        HiveProgress p = StartRing();
        p.Bees.push_back({"WorkerBee", c.level, kWorker, 1});
        p.Bees.push_back({"WorkerBee", 1, kBuilder, 1});
        p.Buildings.push_back({23, 22, "House", 1, 0.0f, kWorker});
        p.InProgressScaffolds.push_back({24, 22, 2.0f, kBuilder});
        SaveRecord(p, seconds{c.away});
        Open();
        auto* house = dynamic_cast<House*>(Cell(23, 22)->ZonedPermanent.Get());
        ASSERT_NE(house, nullptr);
        InsideBee* worker = BeeWith(kWorker);
        ASSERT_NE(worker, nullptr);
        if (c.houseDone) {
            EXPECT_EQ(house->BuildingState, BuildingState::Complete);
            EXPECT_EQ(worker->BeeState, BeeState::Ready);
        } else {
            // Two frames of play have added their bit of work since.
            EXPECT_NEAR(house->BuildTime, c.houseProgress, 0.1f);
            EXPECT_EQ(house->BuildingState, BuildingState::UnderConstruction);
            EXPECT_EQ(worker->BeeState, BeeState::Occupied);
        }
        // The site at (24, 22) had 2 s of work and gets 1 x the time away; past 10 it is a cell.
        const bool siteDone = 2.0f + static_cast<float>(c.away) > 10.0f;
        EXPECT_EQ(Cell(24, 22)->CurrentState, siteDone ? HexState::Idle : HexState::Scaffolding);
        if (!siteDone) {
            EXPECT_NEAR(Cell(24, 22)->Scaffold()->BuildTime, 2.0f + c.away, 0.1f);
        }
        // Under a minute away nothing is produced.
        EXPECT_TRUE(Live<HiveItem>().empty());
        // Goes out of the hive before the next case stores its record. The frame after it lets the
        // scene change take place.
        engine.LoadScene("Main");
        engine.RunFrames(1);
    }
}

TEST_F(HiveRestoreTest, FinishedBuildingsStayFinishedAndMergingBeesCountForNothing) {
    HiveProgress p = StartRing();
    // Its builder has gone: finished work needs none.
    p.Buildings.push_back({23, 22, "House", 1, 10.0f, "0a000000-0000-4000-8000-0000000000ff"});
    SaveRecord(p, seconds{30});
    Open();
    auto* house = dynamic_cast<House*>(Cell(23, 22)->ZonedPermanent.Get());
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->BuildingState, BuildingState::Complete);
    EXPECT_EQ(house->BuildingBee, nullptr);

    // A bee left in the middle of a merge comes back a plain bee of supply 0.
    InsideBee* queen = BeeWith(kQueen);
    ASSERT_NE(queen, nullptr);
    // Sets only the flag, with no second bee, so that the snapshot catches the queen in the middle
    // of a merge. The flag itself is not restored, only the supply of 0 it led to.
    queen->IsMerging = true;
    engine.RunFrames(1);
    Leave();
    EXPECT_EQ(Hive().HiveProgress.Bees[0].supply, 0);
    Open();
    queen = BeeWith(kQueen);
    ASSERT_NE(queen, nullptr);
    EXPECT_FALSE(queen->IsMerging);
    // The merge flag is off now, so this 0 comes from the record and not from a merge going on.
    EXPECT_EQ(queen->GetSupplyCost(), 0);
}

// The kind is stored as text and must find its way back to the same class. A kind missing from the
// restore would make the record unreadable and the hive would not open.
TEST_F(HiveRestoreTest, EveryKindOfLarvaAQueenLaysIsReadBack) {
    for (const char* kind :
         {"QueenLarvae", "WorkerBeeLarvae", "ConstructionBeeLarvae", "BakerBeeLarvae",
          "NurseryBeeLarvae", "GardenerBeeLarvae", "HarvestQueenLarvae", "MilitaryQueenLarvae"}) {
        SCOPED_TRACE(kind);
        HiveProgress p = StartRing();
        // A larva is written with its supply first and its cell after it, whereas buildings and
        // items begin with the cell.
        p.Larvae.push_back({1, 23, 22, kind});
        SaveRecord(p, seconds{30});
        Open();
        ASSERT_EQ(SceneName(), "GameScene");
        auto* larva = dynamic_cast<LarvaeScript*>(Cell(23, 22)->ZonedPermanent.Get());
        ASSERT_NE(larva, nullptr);
        EXPECT_EQ(larva->KindText(), kind);
    }
}

// During a merge an item can outlive its hold on a cell, and a new item may already stand there.
// Storing both would put two things on one cell, which the check refuses, so the player could not
// open the hive again.
TEST_F(HiveRestoreTest, AHiveLeftInMidMergeIsStoredWithOneThingACell) {
    HiveProgress p = StartRing();
    p.Items.push_back({23, 22, "HiveBeesWax", 1});
    p.Items.push_back({23, 23, "HiveBeesWax", 1});
    // No time away, so production cannot fill a cell before the merge is set up.
    SaveRecord(p, seconds{0});
    Open();
    // Both take off as a merge does: their cells are free at once, and the merge's result has
    // landed on the first.
    for (HiveItem* item : Live<HiveItem>()) {
        item->IsMerging = true;
        // Frees the cell but leaves the item alive, still pointing to the cell it came from. That
        // cell is where the snapshot would put it back.
        item->LivingHex.Get()->UnZone();
    }
    MergeManager& merges = *Manager().MergeManager;
    ASSERT_NE(merges.PlantItem(*Cell(23, 22), merges.ItemTemplateOf(game::HiveBeesWax::kKind), 2),
              nullptr);
    engine.RunFrames(1);
    Leave();
    const auto& items = Hive().HiveProgress.Items;
    // Three items are alive and two are stored. The one that took off from (23, 22) is left out,
    // because the newcomer has its cell.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].i * 100 + items[0].j, 2323);  // the one whose cell is still free
    EXPECT_EQ(items[1].level, 2);                    // the newcomer on (23, 22)
    // The snapshot has to pass the same check a record goes through on opening; no value means no
    // complaint.
    EXPECT_EQ(CheckSnapshot(Hive().HiveProgress, *Manager().LevelManager->InsideHexMap, merges),
              std::nullopt);
    Open();
    EXPECT_EQ(SceneName(), "GameScene");
}

// The time away is below zero when the clock was set back after leaving. It goes into the timer's
// sum unchanged, 30 - (-300) = 330, while production has to treat it as no time at all.
TEST_F(HiveRestoreTest, ANegativeTimeAwayProducesNothingAndTimersGainIt) {
    HiveProgress p = StartRing();
    p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
    p.FastTimers = {{30.0f}};
    SaveRecord(p, seconds{-300});
    // Loads the scene directly and runs a single frame, so the timer has hardly counted down when
    // it is compared with 330.
    engine.LoadScene("GameScene");
    engine.RunFrames(1);
    const auto timers = Live<FastForward>();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_NEAR(timers[0]->TimeLeft, 330.0f, 0.1f);
    EXPECT_TRUE(Live<HiveItem>().empty());
}

// The duration is taken off the time, not added: 10:00 less 30 minutes is 09:30. The offset of
// +02:00 stays as written, and a text that is not a time gives no value.
TEST(AdvanceTimeTest, MovesASaveTimeIntoThePast) {
    const auto earlier = AdvanceTime("12/22/2026 10:00:00 +02:00", std::chrono::minutes{30});
    ASSERT_TRUE(earlier.has_value());
    EXPECT_EQ(FormatSaveTime(*earlier), "12/22/2026 09:30:00 +02:00");
    EXPECT_FALSE(AdvanceTime("not a time", std::chrono::minutes{30}).has_value());
}

// --- broken records ---

TEST_F(HiveRestoreTest, ABrokenRecordOpensNothingSaysWhyAndStaysAsStored) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas of the table cannot capture anything; they see
        // only the record handed to them.
        void (*breakIt)(HiveProgress&);
        // A part of the message is enough, since the test searches for it inside the whole text.
        const char* says;
    };
    const Case cases[] = {
        {"save time", [](HiveProgress& p) { p.SaveTime = "yesterday"; }, "save time"},
        {"cell off the field",
         [](HiveProgress& p) {
             p.ActiveHexes.push_back({400, 3, 0});
         },
         "not on the comb's field"},
        {"bee kind",
         [](HiveProgress& p) {
             p.Bees.push_back({"Wasp", 1, kWorker, 1});
         },
         "unknown kind \"Wasp\""},
        {"bee identity", [](HiveProgress& p) { p.Bees[0].id = "queen"; }, "identity"},
        {"builder missing",
         [](HiveProgress& p) {
             // StartRing has no bee kBuilder, so the site names a builder that does not exist.
             p.InProgressScaffolds.push_back({24, 22, 1.0f, kBuilder});
         },
         "a bee the hive does not have"},
        {"site inside the comb",
         [](HiveProgress& p) {
             // The queen does exist, so the builder is valid and only the place is wrong: (22, 21)
             // is already a cell of the comb, and a site has to lie next to it.
             p.InProgressScaffolds.push_back({22, 21, 1.0f, kQueen});
         },
         "not beside the comb"},
        {"building kind",
         [](HiveProgress& p) {
             p.Buildings.push_back({23, 22, "Castle", 1, 0, ""});
         },
         "unknown kind \"Castle\""},
        {"building off the comb",
         [](HiveProgress& p) {
             p.Buildings.push_back({30, 30, "House", 1, 0, ""});
         },
         "not a cell of the comb"},
        {"two on a cell",
         [](HiveProgress& p) {
             p.Items.push_back({22, 22, "HiveBeesWax", 1});
         },
         "two things stand on the cell (22, 22)"},
        {"item kind",
         [](HiveProgress& p) {
             p.Items.push_back({23, 22, "Gold", 1});
         },
         "unknown kind \"Gold\""},
        {"larva kind",
         [](HiveProgress& p) {
             p.Larvae.push_back({1, 23, 22, "Grub"});
         },
         "unknown kind \"Grub\""},
        {"one bee, two sites",
         [](HiveProgress& p) {
             p.Bees.push_back({"WorkerBee", 1, kWorker, 1});
             // Progress 0 keeps the house unfinished, so it still needs its builder, and the site
             // below claims the same bee.
             p.Buildings.push_back({23, 22, "House", 1, 0, kWorker});
             p.InProgressScaffolds.push_back({24, 22, 1.0f, kWorker});
         },
         "one bee builds two sites"},
        // Numbers no play can give.
        {"negative wax", [](HiveProgress& p) { p.Resources.BeesWax = -1; },
         "its wax stock -1 is below 0"},
        {"negative bee bread", [](HiveProgress& p) { p.Resources.BeeBread = -2147483647 - 1; },
         "its bee bread stock -2147483648 is below 0"},
        {"negative nectar", [](HiveProgress& p) { p.Resources.Nectar = -5; },
         "its nectar stock -5 is below 0"},
        {"negative honey", [](HiveProgress& p) { p.HoneyCount = -1; },
         "its honey stock -1 is below 0"},
        {"bee of level 0", [](HiveProgress& p) { p.Bees[0].beeLevel = 0; },
         "the level 0 of a QueenBee is outside 1 to 16"},
        {"bee of the least level", [](HiveProgress& p) { p.Bees[0].beeLevel = -2147483647 - 1; },
         "the level -2147483648 of a QueenBee is outside 1 to 16"},
        {"bee above the highest level",
         [](HiveProgress& p) {
             // One above the highest level a record may hold, which is 16.
             p.Bees.push_back({"WorkerBee", 17, kWorker, 1});
         },
         "the level 17 of a WorkerBee is outside 1 to 16"},
        {"bee of the most supply", [](HiveProgress& p) { p.Bees[0].supply = 2147483647; },
         "the population cost 2147483647 of a QueenBee is outside 0 to 1073741824"},
        {"bee of negative supply", [](HiveProgress& p) { p.Bees[0].supply = -1; },
         "the population cost -1 of a QueenBee is outside 0 to 1073741824"},
        {"two bees, one identity",
         [](HiveProgress& p) {
             p.Bees.push_back({"WorkerBee", 1, kQueen, 1});
         },
         "two bees have the identity"},
        {"the same identity in capitals",
         [](HiveProgress& p) {
             // The queen's identity in capitals. It has to count as the same bee, so identities
             // are compared by value and not letter by letter.
             p.Bees.push_back({"WorkerBee", 1, "0A000000-0000-4000-8000-000000000001", 1});
         },
         "two bees have the identity"},
        {"house of level 31",
         [](HiveProgress& p) {
             p.Buildings.push_back({23, 22, "House", 31, 100.0f, ""});
         },
         "the level 31 of the House at (23, 22) is outside 1 to 16"},
        {"throne of level 0", [](HiveProgress& p) { p.Buildings[0].buildingLevel = 0; },
         "the level 0 of the Throne at (22, 22)"},
        {"item of the least level",
         [](HiveProgress& p) {
             // The least int, written as a subtraction because 2147483648 does not fit an int and
             // a minus sign before it would not change that.
             p.Items.push_back({23, 22, "HiveBeesWax", -2147483647 - 1});
         },
         "the level -2147483648 of the HiveBeesWax at (23, 22)"},
        {"larva of negative supply",
         [](HiveProgress& p) {
             p.Larvae.push_back({-1, 23, 22, "WorkerBeeLarvae"});
         },
         "the population cost -1 of the WorkerBeeLarvae at (23, 22)"},
        {"larva of the most supply",
         [](HiveProgress& p) {
             p.Larvae.push_back({2147483647, 23, 22, "WorkerBeeLarvae"});
         },
         "the population cost 2147483647 of the WorkerBeeLarvae at (23, 22)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiveProgress p = StartRing();
        c.breakIt(p);
        // What the check says, on the comb of a new hive.
        Hive().Initialized = false;
        Open();
        ASSERT_EQ(SceneName(), "GameScene");
        const auto why =
            CheckSnapshot(p, *Manager().LevelManager->InsideHexMap, *Manager().MergeManager);
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;

        const std::string saveTime = p.SaveTime;
        SaveRecord(p, seconds{120});
        // SaveRecord writes a save time of its own to match the time away, which would repair this
        // one case, so the broken text is put back. The names are compared as string_view because
        // == on char pointers would compare addresses.
        if (std::string_view(c.name) == "save time")
            Hive().HiveProgress.SaveTime = saveTime;
        // Taken after SaveRecord and the broken time are in place, so the comparison below is with
        // exactly what the failed opening found.
        const HiveProgress stored = Hive().HiveProgress;
        const std::string others = ToJsonText(Save().PlayerData);
        Open();
        engine.RunFrames(2);
        EXPECT_EQ(SceneName(), MainMenuScript::MainMenuSceneName);
        // A refused record must not be replaced by a snapshot of a hive that did not open, or the
        // player's hive would be lost. The rest of the player's data is compared as JSON text for
        // the same reason.
        EXPECT_EQ(Hive().HiveProgress, stored);
        EXPECT_EQ(ToJsonText(Save().PlayerData), others);
    }
}

// Checks the hive's own fields around the snapshot, with values on both sides of each limit: 64
// and 65 characters, 5 and 6 harvests, 0 and -1.
TEST_F(HiveRestoreTest, AHiveRecordNeedsAShortNameAndCountsPlayCanGive) {
    struct Case {
        const char* name;
        void (*breakIt)(HiveData&);
        const char* says;  // "" when the record is fine
    };
    const Case cases[] = {
        {"as stored", [](HiveData&) {}, ""},
        {"no harvests left", [](HiveData& h) { h.HarvestsLeft = 0; }, ""},
        {"no name", [](HiveData& h) { h.Name.clear(); }, "it has no name"},
        {"negative harvests", [](HiveData& h) { h.HarvestsLeft = -1; },
         "its harvests left -1 are below 0"},
        // Harvests-per-hive at level 2 below: a hive gets at most 1 + 2 + 2 harvests.
        {"all the harvests a hive gets", [](HiveData& h) { h.HarvestsLeft = 5; }, ""},
        {"more harvests than the run gives", [](HiveData& h) { h.HarvestsLeft = 6; },
         "its harvests left 6 are more than the 5 this run gives a hive"},
        {"the longest name", [](HiveData& h) { h.Name = std::string(64, 'n'); }, ""},
        {"a name too long", [](HiveData& h) { h.Name = std::string(65, 'n'); },
         "its name is 65 characters long, more than 64"},
        {"negative cells built", [](HiveData& h) { h.PurchasesMade.HexCreated = -3; },
         "its count HexCreated -3 is below 0"},
        {"its snapshot", [](HiveData& h) { h.HiveProgress.Resources.Nectar = -1; },
         "its nectar stock -1 is below 0"},
    };
    // Opened only for its comb and merge manager; the records below are checked without being
    // opened.
    Open();
    ASSERT_EQ(SceneName(), "GameScene");
    // A copy, as is the hive in the loop, so neither the research level nor the damage reaches the
    // save game.
    RunData run = Save().CurrentRunData;
    run.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiveData hive = Hive();
        hive.HiveProgress = StartRing();
        c.breakIt(hive);
        const auto why =
            CheckHive(hive, run, *Manager().LevelManager->InsideHexMap, *Manager().MergeManager);
        // Compares the whole message, and an accepted record gives the empty text, so a fine
        // record and a refused one go through the same line.
        EXPECT_EQ(why.value_or(""), c.says);
    }
}

// A timer can be stored with a time below zero. If that entered the sum, the bonus would become
// hugely negative and take the builder's work back. Two timers at -3.4e38 together are even beyond
// what a float can hold.
TEST_F(HiveRestoreTest, ATimerStoredAfterItRanOutCountsNothing) {
    for (const float left : {-0.5f, -1e30f, -3.4e38f}) {
        SCOPED_TRACE(left);
        HiveProgress p = StartRing();
        p.Bees.push_back({"WorkerBee", 1, kBuilder, 1});
        p.InProgressScaffolds.push_back({24, 22, 0.0f, kBuilder});
        p.FastTimers = {{left}, {left}, {30.0f}};
        SaveRecord(p, seconds{2});
        const TimeAway t = TimeAwayFor(Hive().HiveProgress, engine.Wall().UtcNow());
        // Only the 30 s timer counts. It is cut to the 2 s away and has no longer one beside it,
        // so the bonus is 2.
        EXPECT_DOUBLE_EQ(t.bonus, 2.0);
        Open();
        // The builder got the time away and its bonus, and goes on building.
        const Scaffold* site = Cell(24, 22)->Scaffold();
        ASSERT_NE(site, nullptr);
        EXPECT_NEAR(site->BuildTime, 2.0f + 2.0f, 0.1f);
        InsideBee* builder = BeeWith(kBuilder);
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(builder->BeeState, BeeState::Occupied);
        // The site stands at 4 of 10, so it needs 6 s more of work; ten seconds of frames are
        // enough to finish it.
        engine.RunFrames(60 * 10);
        EXPECT_EQ(Cell(24, 22)->CurrentState, HexState::Idle);
        engine.LoadScene("Main");
        engine.RunFrames(1);
    }
}

// Fills the record with the highest values the check lets through, so that sums and upgrades reach
// the end of an int. Totals have to stop at 2147483647 rather than wrap round to a negative
// number.
TEST_F(HiveRestoreTest, TheLargestNumbersARecordMayHoldOpenAndCountWithoutOverflow) {
    HiveProgress p = StartRing();
    p.Resources = {2147483647, 2147483647, 2147483647};
    p.HoneyCount = 2147483647;
    p.Bees[0].supply = kMostStoredSupply;
    p.Bees.push_back({"WorkerBee", kHighestStoredLevel, kWorker, kMostStoredSupply});
    p.Bees.push_back({"BakerBee", kHighestStoredLevel, kBuilder, kMostStoredSupply});
    p.Buildings.push_back({23, 22, "House", kHighestStoredLevel, 100.0f, ""});
    p.Buildings.push_back({23, 21, "House", kHighestStoredLevel, 100.0f, ""});
    p.Buildings.push_back({21, 22, "Bakery", kHighestStoredLevel, 100.0f, ""});
    p.Items.push_back({22, 23, "HiveBeeBread", kHighestStoredLevel});
    p.Larvae.push_back({kMostStoredSupply, 23, 23, "WorkerBeeLarvae"});
    // Every upgrade at the most a level can be stored as.
    Save().CurrentRunData.UpgradeData.SetAllLevels(2147483647);
    // An hour away, so that the replay also adds to stocks that are already full.
    SaveRecord(p, seconds{3600});
    Open();
    ASSERT_EQ(SceneName(), "GameScene");
    engine.RunFrames(10);
    // What the HUD reads of each thing: names, prices, whether each action can be used, why not.
    for (ISelectable* thing : engine.ActiveScene()->All<ISelectable>()) {
        (void)thing->SelectedName();
        // The results are thrown away on purpose: names, costs and requirements are worked out
        // from the huge levels, and the point is that these calls come through.
        for (auto& action : thing->Actions()) {
            (void)action->ActionCost();
            (void)action->CanUse();
            (void)action->Requirements();
        }
    }
    const ResourceManager& r = *Manager().ResourceManager;
    // Four things of the most room each, two houses of the highest level: both counts are full.
    EXPECT_EQ(r.Population, 2147483647);
    EXPECT_EQ(r.PopulationMax, 2147483647);
    EXPECT_EQ(r.BreadMax, 2147483647);
    EXPECT_EQ(r.WaxMax, 2147483647);
    // Bee bread starts at the highest int, so a single unit added without a limit would turn it
    // negative.
    EXPECT_GE(r.RawResources.BeeBread, 0);
}

// Takes a sound record, changes three random values and opens it. Whether the hive opens or is
// refused does not matter for a single round; each has to run on for two frames.
TEST_F(HiveRestoreTest, MutatedRecordsNeverCrashTheRestore) {
    HiveProgress base = StartRing();
    base.Bees.push_back({"WorkerBee", 2, kWorker, 1});
    base.Bees.push_back({"BakerBee", 11, kBuilder, 1});
    base.Buildings.push_back({23, 22, "House", 1, 3.0f, kWorker});
    base.Items.push_back({22, 23, "HiveBeesWax", 12});
    base.Larvae.push_back({1, 23, 23, "WorkerBeeLarvae"});
    base.InProgressScaffolds.push_back({24, 22, 1.0f, kBuilder});
    base.FastTimers = {{12.0f}};
    // A fixed seed, so a failing round comes up again with the same record.
    std::mt19937 rng(3);
    // A mix of the ends of int, small numbers around the limits and coordinates near the comb. The
    // near ones matter, since they give records that are partly right and get further into the
    // restore.
    auto anyInt = [&rng] {
        const int picks[] = {-1, 0,  1,  2,  9,    10,          21,        22,
                             23, 24, 43, 44, 1000, -2147483647, 2147483647};
        return picks[rng() % std::size(picks)];
    };
    auto anyText = [&rng] {
        const char* picks[] = {
            "",          "House",           "Throne", "HiveBeesWax",  "QueenBee",
            "WorkerBee", "WorkerBeeLarvae", "x",      kQueen.c_str(), kWorker.c_str()};
        return std::string(picks[rng() % std::size(picks)]);
    };
    int opened = 0;
    for (int round = 0; round < 150; ++round) {
        HiveProgress p = base;
        // The three changes may hit the same value, so a round can differ from the base in fewer
        // than three places.
        for (int m = 0; m < 3; ++m) {
            switch (rng() % 9) {
                case 0:
                    if (!p.ActiveHexes.empty())
                        p.ActiveHexes[rng() % p.ActiveHexes.size()].i = anyInt();
                    break;
                case 1:
                    if (!p.ActiveHexes.empty())
                        p.ActiveHexes.erase(p.ActiveHexes.begin() + rng() % p.ActiveHexes.size());
                    break;
                case 2:
                    p.Bees[rng() % p.Bees.size()].beeLevel = anyInt();
                    break;
                case 3:
                    p.Bees[rng() % p.Bees.size()].type = anyText();
                    break;
                case 4:
                    p.Buildings[rng() % p.Buildings.size()].buildingType = anyText();
                    break;
                case 5:
                    p.Buildings[rng() % p.Buildings.size()].j = anyInt();
                    break;
                case 6:
                    // Index 0 is enough and always there: the base has one item, one site and one
                    // larva, and no change removes them.
                    p.Items[0].level = anyInt();
                    p.Items[0].type = anyText();
                    break;
                case 7:
                    p.InProgressScaffolds[0].buildingBee = anyText();
                    p.InProgressScaffolds[0].i = anyInt();
                    break;
                case 8:
                    p.Larvae[0].supply = anyInt();
                    p.Resources.BeesWax = anyInt();
                    break;
            }
        }
        // No time, the last second before the first round of production, an hour, and 400 days, so
        // that records which do open also go through short and long replays.
        SaveRecord(p, seconds{std::vector<int>{0, 59, 3600, 86400 * 400}[rng() % 4]});
        Open();
        if (SceneName() == "GameScene")
            ++opened;
        engine.RunFrames(2);
    }
    // Some mutations leave a consistent record: those hives open and run.
    EXPECT_GT(opened, 0);
}

}  // namespace

namespace {

// --- the restore against the round-by-round replay ---

using Coord = std::pair<int, int>;

// Cells next to (i, j) on the comb's even-r layout: odd rows sit half a cell to the right.
std::vector<Coord> Around(Coord c) {
    const auto [i, j] = c;
    // Which cells touch in the rows above and below depends on the row. From (22, 22), an even
    // row, they are (22, 21), (23, 21), (22, 23) and (23, 23), the ring of StartRing. From (22,
    // 21), an odd row, they are (21, 20), (22, 20), (21, 22) and (22, 22).
    const int shift = j % 2 == 0 ? 0 : -1;
    return {{i - 1, j},         {i + 1, j},
            {i + shift, j - 1}, {i + shift + 1, j - 1},
            {i + shift, j + 1}, {i + shift + 1, j + 1}};
}

std::string IdNumber(int n) {
    // The number fills the last twelve hex digits, so 10 ends in 00000000000a. The 0b at the front
    // keeps these apart from kQueen, which is in the hive as well.
    return fmt::format("0b000000-0000-4000-8000-{:012x}", n);
}

// A hive of `bees` bees as a player might leave it: a grown comb with buildings (finished or
// being built), items of every level, larvae, building sites, timers and stock.
HiveProgress GrownHive(std::mt19937& rng, int bees) {
    // Gives 0 to n - 1, so n has to be above 0. Everything random here comes from this one
    // generator, so the same seed builds the same hives.
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    HiveProgress p = StartRing();
    std::set<Coord> revealed;
    for (const auto& h : p.ActiveHexes)
        revealed.insert({h.i, h.j});
    for (int grow = pick(40); grow > 0; --grow) {
        const auto& from =
            p.ActiveHexes[static_cast<size_t>(pick(static_cast<int>(p.ActiveHexes.size())))];
        const Coord next = Around({from.i, from.j})[static_cast<size_t>(pick(6))];
        // A neighbour that is already on the comb is skipped, which keeps the cells unique but
        // lets the comb grow by fewer than the drawn number of steps. `from` is not used after the
        // push_back, which may move the list.
        if (revealed.insert(next).second)
            p.ActiveHexes.push_back({next.first, next.second, 0.0f});
    }
    const char* castes[] = {"WorkerBee",   "ConstructionBee", "BakerBee",     "NurseryBee",
                            "GardenerBee", "QueenBee",        "HarvestQueen", "MilitaryQueen"};
    for (int b = 0; b < bees; ++b)
        p.Bees.push_back({castes[pick(8)], 1 + pick(12), IdNumber(b), pick(3)});
    int builder = 0;  // bees build one site each, in list order
    // Counts up before it reads, so it starts with the second bee and the queen is not used as a
    // builder. When the list is used up it gives "" and keeps doing so.
    auto nextBuilder = [&]() -> std::string {
        return builder + 1 < static_cast<int>(p.Bees.size())
                   ? p.Bees[static_cast<size_t>(++builder)].id
                   : "";
    };
    const char* buildings[] = {"House", "Bank", "Bakery", "Flower", "HoneyJar"};
    const char* items[] = {"HiveBeesWax", "HiveNectar", "HiveBeeBread"};
    for (size_t k = 1; k < p.ActiveHexes.size(); ++k) {
        const auto& h = p.ActiveHexes[k];
        // Two of the five outcomes leave the cell free, so production has room to put something
        // down.
        switch (pick(5)) {
            case 0: {
                // Unfinished work lies between 0 and 8, below the 10 a building needs. Only then
                // is a bee drawn, which leaves the others for further sites. If none is left, the
                // building waits without a builder.
                const bool done = pick(2) == 0;
                p.Buildings.push_back({h.i, h.j, buildings[pick(5)], 1 + pick(4),
                                       done ? 100.0f : static_cast<float>(pick(9)),
                                       done ? "" : nextBuilder()});
                break;
            }
            case 1:
                p.Items.push_back({h.i, h.j, items[pick(3)], 1 + pick(12)});
                break;
            case 2:
                p.Larvae.push_back({1, h.i, h.j, "WorkerBeeLarvae"});
                break;
            default:
                break;  // free
        }
    }
    for (const auto& h : std::vector<HiveProgress::HexData>(p.ActiveHexes)) {
        for (const Coord& n : Around({h.i, h.j})) {
            if (revealed.count(n) || pick(6) != 0)
                continue;
            // A bare cell can touch several cells of the comb and come up more than once, and two
            // sites on one cell must not be listed.
            bool listed = false;
            for (const auto& s : p.InProgressScaffolds)
                listed = listed || (s.i == n.first && s.j == n.second);
            // Drawn even for a cell that is already listed; that bee then simply has no site.
            // Without a bee the site is left out, since it needs a builder the hive has.
            const std::string bee = nextBuilder();
            if (!listed && !bee.empty())
                p.InProgressScaffolds.push_back(
                    {n.first, n.second, static_cast<float>(pick(9)), bee});
        }
    }
    // Up to three timers of -10 to 119 s, so some have already run out and some outlast a short
    // time away.
    for (int t = pick(4); t > 0; --t)
        p.FastTimers.push_back({static_cast<float>(pick(130) - 10)});
    p.Resources = {pick(60), pick(10), pick(60)};
    return p;
}

// Everything the restore built, as text to compare.
std::vector<std::string> Described(engine::Engine& engine) {
    std::vector<std::string> out;
    GameManager& m = *Game::Manager;
    for (const HexTile* cell : m.LevelManager->InsideHexMap->ActiveHexes) {
        const Permanent* p = cell->ZonedPermanent.Get();
        out.push_back(fmt::format("cell {} {}: {}", cell->CoordI, cell->CoordJ,
                                  p ? fmt::format("{} {} {} {}", p->KindText(), p->Level,
                                                  static_cast<int>(p->BuildingState), p->BuildTime)
                                    : "-"));
    }
    for (InsideBee* bee : engine.ActiveScene()->All<InsideBee>())
        out.push_back(fmt::format("bee {} {} {} {} {} {} {}", bee->KindText(), bee->Level,
                                  bee->GetSupplyCost(), static_cast<int>(bee->BeeState),
                                  bee->_idleCreateTime, bee->Position().x, bee->Position().y));
    for (const Scaffold* s : engine.ActiveScene()->All<Scaffold>())
        out.push_back(fmt::format("site {}", s->BuildTime));
    for (const FastForward* t : engine.ActiveScene()->All<FastForward>())
        out.push_back(fmt::format("timer {}", t->TimeLeft));
    const ResourceManager& r = *m.ResourceManager;
    out.push_back(fmt::format("stock {} {} {} population {}/{}", r.RawResources.BeesWax,
                              r.RawResources.BeeBread, r.RawResources.Nectar, r.Population,
                              r.PopulationMax));
    // The account of the time away counts the same however the replay ran.
    if (const auto& a = m.Away)
        out.push_back(fmt::format(
            "away {} wax {}/{} bread {}/{} nectar {}/{} items {} larvae {} "
            "built {} fast {} honey {}",
            a->seconds, a->wax, a->waxLost, a->bread, a->breadLost, a->nectar, a->nectarLost,
            a->items, a->larvae, a->constructions, a->fastForwardSeconds, a->honey));
    return out;
}

// The literal replay goes through the time away round by round and serves as the yardstick. The
// normal replay has to end in the same hive, down to the bees' positions and idle times.
TEST_F(HiveRestoreTest, RestoresAgreeWithTheRoundByRoundReplayFromSecondsToYears) {
    struct Away {
        int64_t seconds;
        int bees;
    };
    const int64_t day = 86'400;
    // 59 and 60 s lie on both sides of the first round, 61 min 7 s leaves a rest, and -7200 s is a
    // clock set back. Long times get fewer bees because the literal replay is slow: 400 days are
    // 576,000 minutes.
    const Away aways[] = {{0, 20},        {30, 20},           {59, 12},      {60, 12},
                          {3'600, 25},    {day, 25},          {7 * day, 15}, {30 * day, 8},
                          {400 * day, 4}, {2 * 365 * day, 3}, {-7200, 10},   {61 * 60 + 7, 25}};
    std::mt19937 rng(17);
    int produced = 0;
    for (const Away& a : aways) {
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(::testing::Message() << a.seconds << " s away, variant " << variant);
            const HiveProgress record = GrownHive(rng, a.bees);
            auto restore = [&](bool literal) {
                // An empty IdleReplay goes back to the normal replay.
                SaveManager::Replay() =
                    literal ? IdleReplay(testing_support::LiteralIdleReplay) : IdleReplay();
                SaveRecord(record, seconds{a.seconds});
                // Both runs start from the same seed, so where the replay draws random numbers it
                // has to draw the same ones in the same order to agree.
                engine.Rng().Seed(99);
                engine.LoadScene("GameScene");
                engine.RunFrames(1);
                // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda
                // has to return one. A hive that did not open gives an empty list, and the failure
                // is already noted.
                EXPECT_EQ(SceneName(), "GameScene");
                return SceneName() == "GameScene" ? Described(engine) : std::vector<std::string>{};
            };
            const auto fast = restore(false);
            const auto literal = restore(true);
            // Has to hold before the loop, which reads both lists by the same index.
            ASSERT_EQ(fast.size(), literal.size());
            for (size_t k = 0; k < fast.size(); ++k)
                EXPECT_EQ(fast[k], literal[k]);
            // Adds up the lines beyond one for each stored cell, such as bees, sites, timers and
            // stock. A sum above 0 shows that there was something to compare.
            produced += static_cast<int>(fast.size()) - static_cast<int>(record.ActiveHexes.size());
        }
    }
    EXPECT_GT(produced, 0);
}

}  // namespace

namespace {

// Killed right after a hive opened: the stored record is the hive as it stood then.
TEST_F(HiveRestoreTest, TheRecordIsTakenAsSoonAsTheHiveHasStarted) {
    Open();
    EXPECT_TRUE(Hive().Initialized);
    EXPECT_EQ(Hive().HiveProgress.ActiveHexes.size(), 7u);
    ASSERT_EQ(Hive().HiveProgress.Bees.size(), 1u);

    // A day away is replayed once: the record now starts from the moment it was replayed.
    Away(std::chrono::hours{24});
    Open();
    EXPECT_EQ(Hive().HiveProgress.SaveTime, "12/23/2026 10:00:00 +00:00");
    const size_t larvae = Hive().HiveProgress.Larvae.size();
    EXPECT_GT(larvae, 0u);
    Open();
    // No time has passed since the last opening, so there is nothing to replay. If the record
    // still had the old save time, the same day would be counted again and bring more larvae.
    EXPECT_EQ(Hive().HiveProgress.Larvae.size(), larvae);
}

}  // namespace
