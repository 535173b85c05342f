// The idle replay: repeated single-precision sums without the loop, and the replay's productions
// on a live comb, held against the round-by-round replay.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "hive/idle_replay.h"
#include "tests/hive/inhabited_hive.h"
#include "tests/support/literal_replay.h"

using namespace game;

namespace {

// Holds two shortcuts against the plain work they replace. Looped adds one increment at a time and
// is the reference for AddRepeatedly, which must give the same value, step count and reached flag.
// The fixture then sets production periods, puts bees on the comb and runs ReplayIdleProduction
// for a number of rounds, first in small cases with known results. The last test builds the same
// random hive twice from one seed, replays it once each way and compares everything that was left
// behind.
FloatSteps Looped(float x, float inc, int64_t n, float threshold) {
    FloatSteps r{x, 0, false};
    while (r.steps < n) {
        r.value = r.value + inc;
        ++r.steps;
        // Written as "not below" so that a NaN threshold stops the loop too, as no comparison with
        // NaN is true. The check follows the addition, so a start beyond the threshold still takes
        // one step: 1000 with threshold 10 ends at 1060 after 1 step.
        if (!(r.value < threshold)) {
            r.reached = true;
            break;
        }
    }
    return r;
}

TEST(AddRepeatedlyTest, MatchesTheLoopAcrossBinadesTiesAndStalls) {
    // A finite sum stays below infinity, so these cases run all n additions.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float start, inc;
        int64_t n;
        float threshold;
    };
    // In the first case 60 is below 120 and the next sum, 120, is not, so it is reached after 2 of
    // the 10 steps. At 1.2e9 neighbouring floats are 128 apart and 60 is less than half of that,
    // so the value stays put while the steps still count to 1000.
    std::vector<Case> cases = {
        {0.0f, 60.0f, 10, 120.0f},        // a 120 s product: the second round
        {0.0f, 60.0f, 3'000'000, inf},    // through 2^24 .. 2^27, where 60 stops being exact
        {-9.5f, 60.0f, 100, 95.5f},       // from a building's time off, to a fractional period
        {-123.456f, 60.0f, 50, inf},      // fractional and negative: the crossing of zero rounds
        {3.0e7f, 60.0f, 2'000'000, inf},  // ties to even from the first addition on
        {1.2e9f, 60.0f, 1000, inf},       // stuck: each addition rounds back
        {5.0f, 0.1f, 1'000'000, inf},     // an increment that is no whole number of spacings
        {0.0f, 60.0f, 5, std::nanf("")},  // nothing is below a NaN period
        {1000.0f, 60.0f, 4, 10.0f},       // at the threshold already: the first addition
    };
    // A fixed seed, so a failing case comes back on the next run.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> start(-3000.0f, 5.0e7f), thr(1.0f, 5.0e7f);
    std::uniform_int_distribution<int64_t> n(0, 400'000);
    // Every third case has no threshold and runs to its full count; the others may stop early or
    // not, as the draw falls.
    for (int k = 0; k < 60; ++k)
        cases.push_back({start(rng), 60.0f, n(rng), k % 3 == 0 ? inf : thr(rng)});
    for (const Case& c : cases) {
        const FloatSteps fast = AddRepeatedly(c.start, c.inc, c.n, c.threshold);
        const FloatSteps loop = Looped(c.start, c.inc, c.n, c.threshold);
        SCOPED_TRACE(::testing::Message()
                     << c.start << " + " << c.inc << " x " << c.n << " to " << c.threshold);
        // Values are compared exactly, with no tolerance: the rounding of each single addition is
        // part of the result to be matched.
        EXPECT_EQ(fast.reached, loop.reached);
        EXPECT_EQ(fast.steps, loop.steps);
        EXPECT_EQ(fast.value, loop.value);
    }
}

class IdleReplayTest : public testing_support::InhabitedHiveTest {
protected:
    // Every caste's product with the period given (seconds).
    void Periods(float item, float larva) {
        for (std::string_view kind : {HiveBeesWax::kKind, HiveNectar::kKind, HiveBeeBread::kKind})
            merges->ItemTemplates.Find(kind)->BuildTimeMax = item;
        merges->LarvaTemplates.Find(WorkerBeeLarvae::kKind)->BuildTimeMax = larva;
        // Comes after the periods are in the templates, the same order as in the fixture's set-up.
        merges->BuildTables();
    }
    // Brings the building effects and the population up to date first, so bees and stones a test
    // has just placed are taken in. A round stands for 60 seconds.
    void Replay(const std::vector<InsideBee*>& bees, int64_t rounds) {
        resources->UpdateBuildingEffect();
        resources->UpdatePopulation();
        IdleReplayContext context{*map, *merges, *resources, bees};
        ReplayIdleProduction(context, rounds);
    }
    // Counts things on revealed cells by kind, whatever their level; empty cells are passed over.
    int Count(std::string_view kind) {
        int n = 0;
        for (const HexTile* cell : map->ActiveHexes)
            if (const Permanent* p = cell->ZonedPermanent.Get(); p && p->KindText() == kind)
                ++n;
        return n;
    }
    // Blocks only cells that nothing holds yet, so things already placed stay where they are.
    void FillComb() {
        for (HexTile* cell : map->ActiveHexes)
            if (cell->CurrentZonedState == ZonedState::UnZoned)
                PutStone(*cell);
    }
};

// Five rounds are 300 seconds: two products of 120 seconds each, and 60 seconds left on the bee's
// clock.
TEST_F(IdleReplayTest, AProducerOfTwoMinutesAwayFiveMakesTwoAndKeepsAMinute) {
    Periods(120.0f, 60.0f);
    auto* worker = NewBee<WorkerBee>(*Centre());
    Replay({worker}, 5);
    EXPECT_EQ(Count("HiveBeesWax"), 2);
    EXPECT_FLOAT_EQ(worker->_idleCreateTime, 60.0f);
    // It stands on the second one, the next free cell in the comb's order.
    int free = 0;
    HexTile* second = nullptr;
    // The comb began empty, so the second occupied cell in list order is the one that took the
    // second item.
    for (HexTile* cell : map->ActiveHexes)
        if (cell->ZonedPermanent.Get() && ++free == 2)
            second = cell;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(worker->Position().XY(), second->Position().XY());
}

TEST_F(IdleReplayTest, AFullCombCreditsWaxUpToTheCapacityAndDropsTheRest) {
    Periods(60.0f, 60.0f);
    FillComb();
    auto* worker = NewBee<WorkerBee>(*Centre(), 3);  // 15 wax an item
    resources->UpdateBuildingEffect();
    resources->RawResources.BeesWax = 2;
    // One round is exactly one period, so one item falls due and, with no cell for it, its 15 wax
    // goes to the stock: 2 + 15 = 17.
    Replay({worker}, 1);
    EXPECT_EQ(resources->RawResources.BeesWax, 17);
    // These rounds offer 150,000 wax more, and the stock must end exactly at the capacity, not one
    // item above or below it.
    Replay({worker}, 10'000);
    EXPECT_EQ(resources->RawResources.BeesWax, resources->WaxMax);
}

TEST_F(IdleReplayTest, AQueenWithoutRoomMakesNoLarvaButStartsAgain) {
    Periods(60.0f, 120.0f);
    auto* queen = NewBee<QueenBee>(*Centre(), 1, 3);
    resources->UpdateBuildingEffect();
    resources->UpdatePopulation();
    // The comb has free cells here, so the population limit is what must stop the queen; with room
    // left in it the test would show nothing.
    ASSERT_GE(resources->Population, resources->PopulationMax);
    Replay({queen}, 5);
    EXPECT_EQ(Count("WorkerBeeLarvae"), 0);
    // In 300 seconds a period of 120 runs out twice. The clock starts again each time although no
    // larva comes, which leaves 60; a clock that waited for room would stand higher.
    EXPECT_FLOAT_EQ(queen->_idleCreateTime, 60.0f);
}

// The same comb twice over, replayed the game's way and round by round: things, stock, idle
// times and places agree. Items of levels past the tables are worth -1, so stock also falls.
TEST_F(IdleReplayTest, AgreesWithTheRoundByRoundReplay) {
    // The first cellsFree cells of the comb stay open and the rest get stones; the periods go to
    // Periods as they are.
    struct Case {
        int cellsFree;
        int64_t rounds;
        float itemPeriod, larvaPeriod;
    };
    // Includes no rounds at all, no free cells, a period shorter than a round, a larva period of
    // zero, and one of 1e9 seconds that 400 rounds, or 24,000 seconds, never reach.
    const Case cases[] = {{4, 0, 60, 60},        {4, 3, 60, 60},     {0, 500, 60, 60},
                          {6, 20'000, 150, 61},  {2, 90'000, 59, 0}, {3, 7, 95.5f, 300},
                          {0, 200'000, 180, 60}, {5, 400, 1e9f, 60}};
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cellsFree << " free, " << c.rounds << " rounds");
        Periods(c.itemPeriod, c.larvaPeriod);
        // What a replay leaves behind: things has an entry for each revealed cell in the comb's
        // order, while idle and at follow the order of the bees.
        struct Outcome {
            std::vector<std::string> things;
            std::vector<float> idle;
            std::vector<engine::Vec2> at;
            BeeResources stock;
            int population = 0;
        };
        // Sets up the hive from the seed, replays it and reads the result. Both runs use the same
        // live scene, so each must clear away what the one before left.
        auto run = [&](bool literal, unsigned seed) {
            std::mt19937 pick(seed);
            // A fresh comb each time: clear it, then block all but cellsFree cells.
            for (HexTile* cell : map->ActiveHexes)
                if (Permanent* p = cell->ZonedPermanent.Get()) {
                    cell->UnZone();
                    p->Destroy();
                }
            for (InsideBee* bee : scene->All<InsideBee>().ToVector())
                bee->Destroy();
            engine.Frame();
            // With cellsFree at 4 the test sees 4, 3, 2 and 1 for the first four cells and leaves
            // them open; the fifth sees 0 and is blocked, as are those after it.
            int keep = c.cellsFree;
            for (HexTile* cell : map->ActiveHexes)
                if (keep-- <= 0)
                    PutStone(*cell);
            const BeeTemplate* castes[] = {
                &merges->GetBeeTemplate<WorkerBee>(),   &merges->GetBeeTemplate<ConstructionBee>(),
                &merges->GetBeeTemplate<BakerBee>(),    &merges->GetBeeTemplate<NurseryBee>(),
                &merges->GetBeeTemplate<GardenerBee>(), &merges->GetBeeTemplate<QueenBee>()};
            std::vector<InsideBee*> bees;
            for (int k = 0; k < 9; ++k) {
                // Drawn in a statement of its own, before the caste, so the order of the draws is
                // fixed and both runs get the same bees.
                const int level = 1 + static_cast<int>(pick() % 12);
                InsideBee* bee = merges->CreateBee(level, *castes[pick() % 6], 1);
                bee->SetPosition(Centre()->Position());
                // From 0 down to -29.25 in steps of 0.75, which floats hold exactly. At -29.25 a
                // product of 60 seconds is not due after one round (30.75) but after two (90.75).
                bee->_idleCreateTime = -static_cast<float>(pick() % 40) * 0.75f;
                bees.push_back(bee);
            }
            resources->UpdateBuildingEffect();
            // Values in braces are evaluated left to right, so the three draws also come in a
            // fixed order.
            resources->RawResources = {static_cast<int32_t>(pick() % 30),
                                       static_cast<int32_t>(pick() % 8),
                                       static_cast<int32_t>(pick() % 30)};
            resources->UpdatePopulation();
            IdleReplayContext context{*map, *merges, *resources, bees};
            // The one point where the two runs differ.
            if (literal) {
                testing_support::LiteralIdleReplay(context, c.rounds);
            } else {
                ReplayIdleProduction(context, c.rounds);
            }
            Outcome o;
            for (const HexTile* cell : map->ActiveHexes) {
                const Permanent* p = cell->ZonedPermanent.Get();
                // Kind and level together, as in "HiveBeesWax:2", so a thing of the right kind at
                // the wrong level counts as a difference.
                o.things.push_back(p ? std::string(p->KindText()) + ":" + std::to_string(p->Level)
                                     : "-");
            }
            for (InsideBee* bee : bees) {
                o.idle.push_back(bee->_idleCreateTime);
                o.at.push_back(bee->Position().XY());
            }
            o.stock = resources->RawResources;
            // Counted afresh, so the figure reflects the hive as it now stands and not a number
            // the replay kept along the way.
            resources->UpdatePopulation();
            o.population = resources->Population;
            return o;
        };
        // Drawn once per case and given to both runs; a draw for each would compare two different
        // hives.
        const unsigned seed = rng();
        const Outcome fast = run(false, seed);
        const Outcome literal = run(true, seed);
        EXPECT_EQ(fast.things, literal.things);
        // Exact again, so a shortcut that rounds differently from the repeated additions fails
        // here.
        EXPECT_EQ(fast.idle, literal.idle);
        EXPECT_EQ(fast.at, literal.at);
        EXPECT_EQ(fast.stock, literal.stock);
        EXPECT_EQ(fast.population, literal.population);
    }
}

}  // namespace
