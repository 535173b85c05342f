// The flower kinds: names, descriptions, growth times, the bonuses of passive kinds and the
// harvest rewards of active ones.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "record/save_data.h"
#include "record/text_formats.h"
#include "upgrades/common_upgrades.h"
#include "upgrades/flower_kinds.h"
#include "upgrades/upgrade_helper.h"

namespace {

using game::UpgradeUtil;

// A missing kind is recorded as a failure with its id, and the null pointer is still returned.
// Callers use `->` on the result at once, so they must pass an id the catalogue knows.
std::shared_ptr<const game::CollectibleItemDefinition> Make(std::string_view id) {
    auto kind = UpgradeUtil::MakeItem(id);
    EXPECT_NE(kind, nullptr) << id;
    return kind;
}

TEST(FlowerKindsTest, NamesHaveSpacesBeforeTheirCapitals) {
    EXPECT_EQ(Make("MayLily")->ItemName(), "May Lily");
    EXPECT_EQ(Make("BleedingHeart")->ItemName(), "Bleeding Heart");
    EXPECT_EQ(Make("Violet")->ItemName(), "Violet");

    // The `acronyms` flag decides what happens inside a run of capitals. With false the run stays
    // whole, so "HTMLPage" is unchanged. With true a space goes before the last capital when a
    // small letter follows it, giving "HTML Page", while "ABC" has no such place and stays as it
    // is. Blank text comes back empty, an existing space is not doubled, and a digit counts like a
    // small letter, hence "Hive2 Go".
    struct Case {
        const char* text;
        bool acronyms;
        const char* expected;
    };
    const Case cases[] = {
        {"", false, ""},
        {"   ", false, ""},
        {"a", false, "a"},
        {"MayLily", false, "May Lily"},
        {"May Lily", false, "May Lily"},
        {"HTMLPage", false, "HTMLPage"},
        {"HTMLPage", true, "HTML Page"},
        {"MyHTML", true, "My HTML"},
        {"ABC", true, "ABC"},
        {"lowerUpper", false, "lower Upper"},
        {"Hive2Go", false, "Hive2 Go"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::AddSpacesToSentence(c.text, c.acronyms), c.expected)
            << '"' << c.text << "\" " << c.acronyms;
}

TEST(FlowerKindsTest, EveryKindInOrderWithItsTextTimeAndFamily) {
    // What the catalogue must say about one kind. `active` tells the two families apart: true for
    // kinds that pay at harvest, false for those that only give a bonus.
    struct Row {
        const char* id;
        const char* description;
        int minutes;
        bool active;
    };
    // Rows are matched to the catalogue by position, not by id, so a new kind has to be inserted
    // here at the same place it takes there. Both are in alphabetical order.
    const Row rows[] = {
        {"Amorphophallus", "Increase Bees Wax Collected by 10%", 1, false},
        {"Andre", "Increase Bees Wax Storage by 10%", 1, false},
        {"BleedingHeart", "Reduce Hex Build time by 10%", 1, false},
        {"Buttercup", "Increase Nectar Collection by 10%", 1, false},
        {"Calla", "Increase Nectar Storage by 10%", 1, false},
        {"Chamomile", "Reduce House Build Time by 10%", 1, false},
        {"Dandelion", "Reduce House build Cost by 10%", 1, false},
        {"Ficaria", "Reduce Bank build Cost by 10%", 1, false},
        {"Fuchsia", "Reduce Bank build Time by 10%", 1, false},
        {"Gerbara", "Reduce Honey build Cost by 10%", 1, false},
        {"Iris", "Reduce Honey build Time by 10%", 1, false},
        {"Lavender", "Provides a Crystal", 60, true},
        {"Lily", "Provides 5 Crystals", 600, true},
        {"Lotus", "Advance a random Hive +10 mins", 60, true},
        {"MayLily", "Advance All Hives +30 mins", 600, true},
        {"Mimosa", "Advance All Flowers 30 Minutes", 600, true},
        {"Myosotia", "Reduce Honey Cost of Resource Upgrades", 1, false},
        {"Narcissus", "Reduce Honey Cost of Bee Upgrades", 1, false},
        {"Sunflower", "10 Honey", 120, true},
        {"Violet", "Increase Duration of Fast Forward", 1, false},
    };
    const auto& kinds = UpgradeUtil::PossibleItems();
    // Has to be an ASSERT: the loop below indexes `rows` with the catalogue's size, and a longer
    // catalogue would read past the end of the array.
    ASSERT_EQ(kinds.size(), std::size(rows));
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(kinds[i].name, row.id);
        const auto kind = kinds[i].make();
        EXPECT_EQ(kind->TemplateID(), row.id);
        EXPECT_EQ(kind->Description(), row.description) << row.id;
        EXPECT_EQ(kind->PrepareTime(), std::chrono::minutes{row.minutes}) << row.id;
        EXPECT_EQ(kind->IsActive(), row.active) << row.id;
        // Active kinds give no bonus; each passive kind raises something.
        game::UpgradeEffect bonus;
        kind->ApplyBonus(bonus);
        // The bonus must still equal a default one exactly when the kind is active, so this one
        // comparison catches both an active kind that gives a bonus and a passive kind that gives
        // none.
        EXPECT_EQ(bonus == game::UpgradeEffect{}, row.active) << row.id;
    }
    // An unknown id gives a null pointer, not an exception or a default kind.
    EXPECT_EQ(UpgradeUtil::MakeItem("Rose"), nullptr);
}

TEST(FlowerKindsTest, PassiveBonusesAddUpPerFlower) {
    // One effect is passed through all the calls, which is how several flowers are summed.
    // ApplyBonus must add to what is there: a second Violet takes the minutes from 1 to 2, where
    // an assignment would leave 1.
    game::UpgradeEffect bonus;
    Make("Violet")->ApplyBonus(bonus);
    EXPECT_EQ(bonus.FastForwardTimeBonusMinutes, 1);
    Make("Violet")->ApplyBonus(bonus);
    EXPECT_EQ(bonus.FastForwardTimeBonusMinutes, 2);
    Make("Ficaria")->ApplyBonus(bonus);
    Make("Narcissus")->ApplyBonus(bonus);
    EXPECT_EQ(bonus.BankBuildCostReductionPercent, 10);
    EXPECT_EQ(bonus.BeeUpgradeCostReductionPercent, 10);
    // Ficaria lowers the cost of a bank and not its time, so this neighbouring field has to stay
    // at zero.
    EXPECT_EQ(bonus.BankBuildTimetReductionPercent, 0);
}

// Harvests `id` against `save`, keeping what the flash was to show and what the reward said.
struct Harvest {
    std::vector<std::string> flashes;
    // Unset when the kind has no harvest at all, which keeps a passive kind apart from a harvest
    // that ran but changed nothing and so reports false.
    std::optional<bool> changed;

    Harvest(std::string_view id, game::SaveData& save, engine::Random& random) {
        // HarvestAction changes `save` itself. The constructor only keeps what came back, so a
        // test can build a Harvest and then look at the same save.
        if (auto outcome = Make(id)->HarvestAction(save, random)) {
            flashes.push_back(std::move(outcome->FlashText));
            changed = outcome->Changed;
        }
    }
};

// A hive that differs from a default one only in its saved time, the value the advancing harvests
// move.
game::HiveData HiveSavedAt(std::string saveTime) {
    game::HiveData hive;
    hive.HiveProgress.SaveTime = std::move(saveTime);
    return hive;
}

TEST(FlowerKindsTest, HarvestsPayCrystalsAndHoney) {
    game::SaveData save = game::SaveData::Default();
    engine::Random random;
    // The starting amounts are read from the default save, so the checks below hold whatever a new
    // game starts with.
    const int crystals = save.PremiumCurrency;
    const int honey = save.CurrentRunData.CurrentHoney;
    EXPECT_EQ(Harvest("Lavender", save, random).flashes, std::vector<std::string>{"+1 Crystal"});
    EXPECT_EQ(Harvest("Lily", save, random).flashes, std::vector<std::string>{"+5 Crystals"});
    EXPECT_EQ(Harvest("Sunflower", save, random).flashes, std::vector<std::string>{"+10 Honey"});
    // Lavender's 1 and Lily's 5 make 6. Sunflower's honey must not show up here.
    EXPECT_EQ(save.PremiumCurrency, crystals + 6);
    EXPECT_EQ(save.CurrentRunData.CurrentHoney, honey + 10);
    EXPECT_TRUE(Harvest("Violet", save, random).flashes.empty()) << "a passive kind";
}

// Both counters start one below the largest int. Lavender's 1 lands exactly on the limit, while
// Lily's 5 and Sunflower's 10 would overflow and must stop there. The counter still rose by one,
// so the harvest reports a change.
TEST(FlowerKindsTest, HarvestsHoldTheirCounterAtTheLargestInt) {
    constexpr int kMost = std::numeric_limits<int>::max();
    for (const char* id : {"Lavender", "Lily", "Sunflower"}) {
        game::SaveData save = game::SaveData::Default();
        save.PremiumCurrency = kMost - 1;
        save.CurrentRunData.CurrentHoney = kMost - 1;
        engine::Random random;
        EXPECT_EQ(Harvest(id, save, random).changed, true) << id;
        // Picks which counter the kind pays into. The other one must keep its starting value,
        // which shows that the clamp touches only the counter being paid.
        const bool honey = std::string_view(id) == "Sunflower";
        EXPECT_EQ(save.PremiumCurrency, honey ? kMost - 1 : kMost) << id;
        EXPECT_EQ(save.CurrentRunData.CurrentHoney, honey ? kMost : kMost - 1) << id;
    }
}

// Advancing is done by moving a stored time into the past, so that more time seems to have gone by
// since then. The stored texts keep their format and their own offset from UTC.
TEST(FlowerKindsTest, HarvestsMoveHiveAndFlowerTimesBack) {
    game::SaveData save = game::SaveData::Default();
    engine::Random random(7);
    save.CurrentRunData.PruchasedHives = {HiveSavedAt("12/22/2026 10:00:00 +02:00")};
    // Five harvests of 10 minutes add up to 50, so 10:00 becomes 09:10. With a single hive the
    // random choice cannot affect the result.
    for (int i = 0; i < 5; ++i) {
        const Harvest lotus("Lotus", save, random);
        EXPECT_EQ(lotus.flashes, std::vector<std::string>{"Advance 10 Minutes"});
        EXPECT_EQ(lotus.changed, true);
    }
    EXPECT_EQ(save.CurrentRunData.PruchasedHives[0].HiveProgress.SaveTime,
              "12/22/2026 09:10:00 +02:00")
        << "the one hive is picked every time";

    // Ten past midnight on New Year's Day: going back 30 minutes has to carry through the day, the
    // month and the year.
    save.CurrentRunData.PruchasedHives.push_back(HiveSavedAt("01/01/2027 00:10:00 +00:00"));
    EXPECT_EQ(Harvest("MayLily", save, random).changed, true);
    // The first hive goes on from where the Lotus left it, 09:10 less 30 minutes, and keeps its
    // +02:00 offset.
    EXPECT_EQ(save.CurrentRunData.PruchasedHives[0].HiveProgress.SaveTime,
              "12/22/2026 08:40:00 +02:00");
    EXPECT_EQ(save.CurrentRunData.PruchasedHives[1].HiveProgress.SaveTime,
              "12/31/2026 23:40:00 +00:00");

    // The Mimosa itself, just harvested and growing anew, is 30 minutes into its period too.
    save.Items = {{"Lavender", "a", "12/22/2026 10:00:00 +00:00"},
                  {"Mimosa", "b", "12/22/2026 12:15:30 +00:00"}};
    EXPECT_EQ(Harvest("Mimosa", save, random).changed, true);
    EXPECT_EQ(save.Items[0].StartPrepareTime, "12/22/2026 09:30:00 +00:00");
    // The seconds survive the move: 12:15:30 becomes 11:45:30.
    EXPECT_EQ(save.Items[1].StartPrepareTime, "12/22/2026 11:45:30 +00:00");
}

TEST(FlowerKindsTest, HarvestsWithNothingToMoveChangeNothing) {
    game::SaveData save = game::SaveData::Default();
    // Emptied by hand so the test does not depend on what a default save contains.
    save.CurrentRunData.PruchasedHives.clear();
    save.Items.clear();
    const game::SaveData before = save;
    engine::Random random;
    for (const char* id : {"Lotus", "MayLily", "Mimosa"}) {
        const Harvest harvest(id, save, random);
        // The player still gets a flash when there was nothing to advance. Only `changed` tells
        // the caller that the save is as it was.
        EXPECT_EQ(harvest.flashes.size(), 1u) << id;
        EXPECT_EQ(harvest.changed, false) << id;
    }
    EXPECT_TRUE(save == before);
}

// Returns a reference into `rows`, so the caller can edit the row in place until the vector is
// resized. An unknown id throws, so a misspelt case cannot pass for a row that was broken on
// purpose.
game::FlowerKindRow& Row(std::vector<game::FlowerKindRow>& rows, std::string_view id) {
    for (game::FlowerKindRow& row : rows)
        if (row.TemplateID == id)
            return row;
    throw std::out_of_range(std::string(id));
}

// The flower rows: the game's own are complete, and a row missing a piece is named with it, so a
// half-added flower stops the start instead of growing without a picture or a reward.
TEST(FlowerKindsTest, EachMissingPieceOfARowIsNamedWithItsKind) {
    EXPECT_TRUE(game::FlowerKindProblems(game::FlowerKindRows()).empty());
    using Rows = std::vector<game::FlowerKindRow>;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; they reach
        // the rows through the parameter.
        void (*breakIt)(Rows&);
        std::string problem;
    };
    const Case cases[] = {
        {"picture", [](Rows& r) { Row(r, "Iris").Picture = nullptr; },
         "flower kind 'Iris': no picture"},
        {"description", [](Rows& r) { Row(r, "Amorphophallus").Description = {}; },
         "flower kind 'Amorphophallus': no description"},
        {"growth time", [](Rows& r) { Row(r, "Lavender").PrepareMinutes = 0; },
         "flower kind 'Lavender': no growth time"},
        {"neither", [](Rows& r) { Row(r, "Andre").BonusField = nullptr; },
         "flower kind 'Andre': neither a bonus nor a harvest, or both"},
        {"both",
         [](Rows& r) {
             // Sunflower already has a harvest, so a borrowed bonus field gives it both. The
             // amount is set too, because a field with an amount of 0 is a problem of its own, as
             // the Violet case shows.
             Row(r, "Sunflower").BonusField = Row(r, "Violet").BonusField;
             Row(r, "Sunflower").BonusAmount = 1;
         },
         "flower kind 'Sunflower': neither a bonus nor a harvest, or both"},
        {"bonus of nothing", [](Rows& r) { Row(r, "Violet").BonusAmount = 0; },
         "flower kind 'Violet': a bonus of nothing"},
        {"flash text", [](Rows& r) { Row(r, "Lily").FlashText = {}; },
         "flower kind 'Lily': a harvest without a flash text"},
        {"same name",
         [](Rows& r) { Row(r, "Buttercup").TemplateID = Row(r, "BleedingHeart").TemplateID; },
         "flower kind 'BleedingHeart': named twice"},
        {"name", [](Rows& r) { Row(r, "Calla").TemplateID = {}; }, "flower kind without a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case breaks a fresh copy, so the damage neither reaches the game's own rows nor
        // adds up from case to case.
        Rows rows(game::FlowerKindRows().begin(), game::FlowerKindRows().end());
        c.breakIt(rows);
        // The whole list is compared, so a break must yield its one problem and nothing else. A
        // name shared by two rows is therefore reported once, not once for each row.
        EXPECT_EQ(game::FlowerKindProblems(rows), std::vector<std::string>{c.problem});
    }
}

}  // namespace
