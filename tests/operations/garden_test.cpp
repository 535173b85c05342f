// The garden's operations: a seed planted grows a drawn flower, a flower harvested grows again and
// pays, a flower dug up gives its seed back; each done or refused with its reason, and only what
// was done changes the run and marks it for the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/random.h"
#include "operations/garden.h"
#include "record/game_loader.h"
#include "record/text_formats.h"
#include "tests/operations/fresh_save.h"
#include "upgrades/flower_kinds.h"

using namespace game;

namespace {

using testing_support::FreshSave;

// Picks a kind by whether its row has a Reward, so the harvest test names no flower of its own.
// The first matching row is taken, and the reference returned points into the table that
// FlowerKindRows() gives.
const FlowerKindRow& KindThat(bool harvested) {
    for (const FlowerKindRow& row : FlowerKindRows())
        if ((row.Reward != nullptr) == harvested)
            return row;
    // ADD_FAILURE marks the test as failed but doesn't leave the function, so a row still has to
    // be returned.
    ADD_FAILURE() << "no such flower kind";
    return FlowerKindRows().front();
}

// A fixed time, 438000 hours past the clock's epoch, keeps the expected texts the same on every
// run.
constexpr engine::WallTime kPlanted{std::chrono::hours{24 * 365 * 50}};
// Has to differ from kPlanted once formatted, or a harvest that left the start time alone would
// pass.
constexpr engine::WallTime kLater = kPlanted + std::chrono::hours{3};

TEST(GardenOperationsTest, DiscoverFlowerPlantsASeedOrSaysWhyNot) {
    struct Case {
        const char* name;
        int seeds;
        FlowerDiscovery::Why why;
    };
    const Case cases[] = {
        {"the last seed", 1, FlowerDiscovery::Why::Done},
        {"one of several", 4, FlowerDiscovery::Why::Done},
        {"no seed", 0, FlowerDiscovery::Why::NoSeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each case also clears the changed mark. The test's own writes to the
        // fields don't set it again, so Changed() below speaks only for the operation.
        SaveData& save = FreshSave();
        save.SeedCount = c.seeds;
        // The fixed seed makes the draw repeatable. Which flower comes out isn't assumed: the
        // stored one is compared with the one reported.
        engine::Random random(7);
        const FlowerDiscovery result = DiscoverFlower(save, random, kPlanted);
        const bool done = c.why == FlowerDiscovery::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.SeedsSpent, done ? kFlowerSeedCost : 0);
        // Checked against the reported cost, so the report and the save must agree; a refusal with
        // 0 seeds leaves 0.
        EXPECT_EQ(save.SeedCount, c.seeds - result.SeedsSpent);
        // An ASSERT, because Items[0] is read below and must exist.
        ASSERT_EQ(save.Items.size(), done ? 1u : 0u);
        EXPECT_EQ(GameLoader::Changed(), done);
        if (!done)
            continue;
        // What is stored is what the flash shows.
        ASSERT_NE(result.Flower, nullptr);
        EXPECT_EQ(save.Items[0].TemplateID, result.Flower->TemplateID());
        EXPECT_EQ(save.Items[0].ID, result.Id);
        // The save keeps the time as text, so the expected value goes through the same formatter.
        EXPECT_EQ(save.Items[0].StartPrepareTime,
                  FormatSaveTime(engine::LocalDateTime{kPlanted, {}}));
        EXPECT_EQ(result.Planted, kPlanted);
    }
}

TEST(GardenOperationsTest, HarvestFlowerRegrowsAndPaysOrSaysWhyNot) {
    struct Case {
        const char* name;
        bool harvested;  // a kind that is harvested, or one that only gives a bonus
        bool planted;
        FlowerHarvest::Why why;
        // Apart from why, since a bonus kind is harvested with Done and still yields no outcome.
        bool reward;
    };
    const Case cases[] = {
        {"a harvested kind", true, true, FlowerHarvest::Why::Done, true},
        {"a bonus kind regrows and gives nothing", false, true, FlowerHarvest::Why::Done, false},
        {"not in the garden", true, false, FlowerHarvest::Why::NotPlanted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        const FlowerKind kind(KindThat(c.harvested));
        const std::string before = FormatSaveTime(engine::LocalDateTime{kPlanted, {}});
        // A second flower of the same kind stands first in the list. In the refused case it is the
        // only one, so a match on the kind alone would wrongly succeed.
        save.Items.push_back({std::string(kind.TemplateID()), "other", before});
        if (c.planted)
            save.Items.push_back({std::string(kind.TemplateID()), "this", before});
        engine::Random random(7);
        const FlowerHarvest result = HarvestFlower(save, kind, "this", kLater, random);
        const bool done = c.why == FlowerHarvest::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.Outcome.has_value(), c.reward);
        // The neighbour keeps its time whether the harvest is done or refused.
        EXPECT_EQ(save.Items[0].StartPrepareTime, before);
        if (c.planted) {
            EXPECT_EQ(save.Items[1].StartPrepareTime,
                      FormatSaveTime(engine::LocalDateTime{kLater, {}}));
        }
        // The bonus kind marks the save as well: nothing was paid, but its start time moved.
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

TEST(GardenOperationsTest, DigUpFlowerGivesTheSeedBackOrSaysWhyNot) {
    struct Case {
        const char* name;
        const char* id;
        FlowerDigUp::Why why;
        size_t left;
    };
    const Case cases[] = {
        {"a planted flower", "b", FlowerDigUp::Why::Done, 1},
        {"not in the garden", "c", FlowerDigUp::Why::NotPlanted, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData& save = FreshSave();
        // Starting from zero makes the final count equal to the seeds given back.
        save.SeedCount = 0;
        // Both share a template and differ only in ID, so digging up "b" must leave "a" in place.
        save.Items.push_back({"Iris", "a", ""});
        save.Items.push_back({"Iris", "b", ""});
        const FlowerDigUp result = DigUpFlower(save, c.id);
        const bool done = c.why == FlowerDigUp::Why::Done;
        EXPECT_EQ(result.Result, c.why);
        EXPECT_EQ(result.SeedsBack, done ? kFlowerSeedCost : 0);
        EXPECT_EQ(save.SeedCount, result.SeedsBack);
        ASSERT_EQ(save.Items.size(), c.left);
        EXPECT_EQ(save.Items[0].ID, "a");
        EXPECT_EQ(GameLoader::Changed(), done);
    }
}

}  // namespace
