// The save game's text, written and read back: a rich game writes, reads and writes again to the
// same bytes and the same records, a small hive is written exactly as it always was (every
// escape, every float form), and texts arranged unlike our own writer's read as their last
// values, with the first wrong one in field order told.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "record/json_io.h"
#include "record/save_data.h"
#include "tests/support/fresh_run.h"

namespace {

using game::HiveProgress;

// Texts a player's device could hold, each with what it reads back as after a write: bad UTF-8
// becomes U+FFFD, everything else stays.
struct OddText {
    // The bytes put into the record before it is written.
    std::string stored;
    // Bad UTF-8 gives one U+FFFD for each byte of the bad sequence, not one for the whole: the
    // three bytes of the surrogate become three, and the two of the cut sequence become two.
    std::string readBack;
};

// The text with the NUL is built with its length of 10, since a plain literal would end at the
// NUL. RichSave picks by index and by the number of entries, so adding one changes which texts its
// fields get.
const std::vector<OddText>& OddTexts() {
    static const std::vector<OddText> texts = {
        {"plain", "plain"},
        {"", ""},
        {"say \"hi\" \\ back\\", "say \"hi\" \\ back\\"},
        {std::string("nul\0and\x01\x1f\x7f", 10), std::string("nul\0and\x01\x1f\x7f", 10)},
        {"\b\f\n\r\t/", "\b\f\n\r\t/"},
        {"Bienenstock \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x90\x9D",
         "Bienenstock \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x90\x9D"},
        {"bad \xFF x \xC0\xAF y", "bad \xEF\xBF\xBD x \xEF\xBF\xBD\xEF\xBF\xBD y"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80 past the end",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD past the end"},
    };
    return texts;
}

// The list holds a negative zero, the largest float, one of the smallest above zero, and values
// that need an exponent or rounding. RichSave picks among 10 of these and 6 of the integers below,
// so those numbers must follow the length of the lists.
const float kOddFloats[] = {0.1f,        -0.0f,         1e-7f,  0.0f,  1.0f,
                            16777216.0f, 3.4028235e38f, 1e-45f, -2.5f, 123456.789f};
const int kOddInts[] = {0, -1, INT_MAX, INT_MIN, 1000000007, -2147483647};

// Several full hives from one seed; `read` picks the text each odd field holds: as stored or as
// it reads back.
game::SaveData RichSave(bool read) {
    // A fixed seed and a generator whose sequence is set by the standard: the call with `read`
    // true draws the same numbers as the call with false, so the two games differ only in the
    // texts.
    std::mt19937 rng(777);
    // Gives 0 to n - 1, so n must be greater than 0. Taking the remainder keeps the result the
    // same with different standard libraries, which the standard distributions do not promise.
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto text = [&] {
        // The draw happens before `read` is looked at. Drawing in one branch only would shift the
        // values that follow, and the two games would no longer match.
        const OddText& t =
            OddTexts()[static_cast<size_t>(pick(static_cast<int>(OddTexts().size())))];
        return read ? t.readBack : t.stored;
    };
    const auto number = [&] { return kOddInts[pick(6)]; };
    const auto real = [&] { return kOddFloats[pick(10)]; };

    game::SaveData save = game::SaveData::Default();
    save.PlayerData = {number(), 4, 5, 6};
    for (int h = 0; h < 4; ++h) {
        game::HiveData hive = game::HiveData::NewHiveData(save);
        hive.Name = text();
        hive.Initialized = h % 2 == 0;
        hive.HarvestsLeft = number();
        hive.PurchasesMade = {1, 2, 3, 4, 5, 6, 7, 8, number()};
        auto& p = hive.HiveProgress;
        p.SaveTime = h == 3 ? "" : "12/17/2026 16:01:04 +00:00";
        // Values in braces are evaluated from left to right, so the order of the draws is certain.
        // As arguments of an ordinary function call they could be drawn in another order.
        p.ObjectiveProgresses.push_back({text(), number(), 3, text()});
        p.Resources = {number(), 2, 3};
        for (int k = 0; k < 40; ++k) {
            // Gives coordinates from -20 to 19, so negative positions are covered as well.
            p.ActiveHexes.push_back({pick(40) - 20, number(), real()});
            p.Bees.push_back({text(), pick(8), text(), pick(3)});
            p.Items.push_back({k, -k, text(), number()});
        }
        for (int k = 0; k < 8; ++k) {
            p.InProgressScaffolds.push_back({k, number(), real(), text()});
            p.Buildings.push_back({k, -k, text(), pick(4), real(), text()});
            p.Larvae.push_back({pick(3), k, number(), text()});
            p.FastTimers.push_back({real()});
        }
        p.HoneyCount = number();
        // `p` refers into `hive`, so the hive is moved only after the last use of `p` in this
        // round.
        save.CurrentRunData.PruchasedHives.push_back(std::move(hive));
    }
    save.CurrentRunData.UpgradeData.HiveUpgrades.StartingHexes.Level = 3;
    save.CurrentRunData.UpgradeData.LabStarted = true;
    save.CurrentRunData.RegenStartString = text();
    save.CurrentRunData.SmokeCount = INT_MIN;
    save.PremiumCurrency = INT_MAX;
    save.Items.push_back({text(), text(), text()});
    save.Items.push_back({"", "", ""});
    save.TutorialProgress.TryPachinko = true;
    save.FeatureProgress.ShowMailBox = true;
    save.UnlockedSkinIds = {0, INT_MIN, INT_MAX, 5};
    // Comparing floats treats -0.0 and 0.0 as equal, so a lost sign would pass the comparison of
    // the records. It shows only in the comparison of the texts.
    save.MusicVolume = -0.0f;
    save.SFXVolume = 1e-7f;
    save.SeedCount = -3;
    return save;
}

class JsonRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ResetRun(); }
    void TearDown() override { testing_support::ResetRun(); }
};

TEST_F(JsonRoundTripTest, ARichGameReadsBackToTheSameRecordsAndWritesTheSameBytes) {
    const game::SaveData stored = RichSave(false);
    const std::string first = game::ToJsonText(stored);
    const std::optional<game::SaveData> back = game::FromJsonText<game::SaveData>(first);
    ASSERT_TRUE(back);
    // The expected game is the one with the texts as they read back, since bad UTF-8 does not
    // survive the write unchanged.
    EXPECT_EQ(*back, RichSave(true));
    // Catches what equal records can hide, such as a negative zero that came back as 0.0.
    EXPECT_EQ(game::ToJsonText(*back), first);
    // Bad UTF-8 is mended once; the mended text is stable.
    EXPECT_EQ(first, game::ToJsonText(RichSave(true)));
}

TEST_F(JsonRoundTripTest, ASmallHiveIsWrittenByteForByteAsBefore) {
    game::HiveData hive;
    hive.Name = "";
    // One name holds the odd texts joined without gaps, so each also meets its neighbour: the cut
    // sequence is followed directly by the one past the end, and the result is 2 + 4 = 6
    // replacement characters in a row.
    for (const OddText& t : OddTexts())
        hive.Name += t.stored;
    hive.HarvestsLeft = INT_MIN;
    hive.Initialized = true;
    hive.PurchasesMade.CrystalsCreated = INT_MAX;
    auto& p = hive.HiveProgress;
    p.SaveTime = "12/17/2026 16:01:04 +00:00";
    p.ObjectiveProgresses.push_back({"obj \"1\"", 1, 3, "\x01"});
    p.Resources = {5, -6, 7};
    // One hex for each float, in the order of the list. Whole numbers keep ".0", exponents have at
    // least two digits as in 1e-07, and 123456.789f comes out as 123456.79, enough digits to read
    // the same float back.
    for (const float f : kOddFloats)
        p.ActiveHexes.push_back({-2, 3, f});
    p.InProgressScaffolds.push_back({1, -1, 2.5f, "bee-1"});
    p.Buildings.push_back({0, 0, "Throne", 1, 0.1f, ""});
    p.Bees.push_back({"QueenBee", 1, "bee-1", 1});
    p.Items.push_back({4, 4, "HiveNectar", 2});
    p.Larvae.push_back({1, 2, 2, "QueenLarvae"});
    p.FastTimers.push_back({59.75f});
    p.HoneyCount = 12;
    // As the writer has always written it.
    const std::string expected =
        "{\n"
        "  \"Name\": \"plainsay \\\"hi\\\" \\\\ "
        "back\\\\nul\\u0000and\\u0001\\u001f\x7F\\b\\f\\n\\r\\t/Bienenstock \xC3\xA4 \xE2\x82\xAC "
        "\xF0\x9F\x90\x9D"
        "bad \xEF\xBF\xBD x \xEF\xBF\xBD\xEF\xBF\xBD ysurrogate "
        "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
        "cut \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD past the "
        "end\",\n"
        "  \"HiveProgress\": {\n"
        "    \"SaveTime\": \"12/17/2026 16:01:04 +00:00\",\n"
        "    \"ObjectiveProgresses\": [\n"
        "      {\n"
        "        \"ObjectiveID\": \"obj \\\"1\\\"\",\n"
        "        \"Progress\": 1,\n"
        "        \"Max\": 3,\n"
        "        \"DisplayName\": \"\\u0001\"\n"
        "      }\n"
        "    ],\n"
        "    \"Resources\": {\n"
        "      \"BeesWax\": 5,\n"
        "      \"BeeBread\": -6,\n"
        "      \"Nectar\": 7\n"
        "    },\n"
        "    \"ActiveHexes\": [\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": 0.1\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": -0.0\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": 1e-07\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": 0.0\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": 1.0\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": 16777216.0\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": 3.4028235e+38\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": 1e-45\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": -2.5\n"
        "      },\n"
        "      {\n"
        "        \"i\": -2,\n"
        "        \"j\": 3,\n"
        "        \"fill\": 123456.79\n"
        "      }\n"
        "    ],\n"
        "    \"InProgressScaffolds\": [\n"
        "      {\n"
        "        \"i\": 1,\n"
        "        \"j\": -1,\n"
        "        \"fill\": 2.5,\n"
        "        \"buildingBee\": \"bee-1\"\n"
        "      }\n"
        "    ],\n"
        "    \"Buildings\": [\n"
        "      {\n"
        "        \"i\": 0,\n"
        "        \"j\": 0,\n"
        "        \"buildingType\": \"Throne\",\n"
        "        \"buildingLevel\": 1,\n"
        "        \"progress\": 0.1,\n"
        "        \"buildingBee\": \"\"\n"
        "      }\n"
        "    ],\n"
        "    \"Bees\": [\n"
        "      {\n"
        "        \"type\": \"QueenBee\",\n"
        "        \"beeLevel\": 1,\n"
        "        \"id\": \"bee-1\",\n"
        "        \"supply\": 1\n"
        "      }\n"
        "    ],\n"
        "    \"Items\": [\n"
        "      {\n"
        "        \"i\": 4,\n"
        "        \"j\": 4,\n"
        "        \"type\": \"HiveNectar\",\n"
        "        \"level\": 2\n"
        "      }\n"
        "    ],\n"
        "    \"Larvae\": [\n"
        "      {\n"
        "        \"supply\": 1,\n"
        "        \"i\": 2,\n"
        "        \"j\": 2,\n"
        "        \"larvaeType\": \"QueenLarvae\"\n"
        "      }\n"
        "    ],\n"
        "    \"FastTimers\": [\n"
        "      {\n"
        "        \"TimeLeft\": 59.75\n"
        "      }\n"
        "    ],\n"
        "    \"HoneyCount\": 12\n"
        "  },\n"
        "  \"Initialized\": true,\n"
        "  \"HarvestsLeft\": -2147483648,\n"
        "  \"PurchasesMade\": {\n"
        "    \"HexCreated\": 0,\n"
        "    \"HousePurchased\": 0,\n"
        "    \"BakeryPurchased\": 0,\n"
        "    \"BankPurchased\": 0,\n"
        "    \"HoneyJarPurchased\": 0,\n"
        "    \"FlowerPurchased\": 0,\n"
        "    \"SwarmsPurchased\": 0,\n"
        "    \"BeeMergeCount\": 0,\n"
        "    \"CrystalsCreated\": 2147483647\n"
        "  }\n"
        "}";
    // The purchase counters not set above are expected as 0, so fields at their default are
    // written and not left out. A change of the writer in spacing, key order, escapes or number
    // form shows here.
    EXPECT_EQ(game::ToJsonText(hive), expected);
}

TEST_F(JsonRoundTripTest, TextsArrangedUnlikeOursReadAsTheirLastValues) {
    struct Case {
        const char* text;
        const char* read;  // the record read, as we write it; or the error it gives
    };
    const Case cases[] = {
        // Keys in another order, unknown ones anywhere, nested deep: the same record.
        {R"({"AutoLogin": true, "x": {"y": [[{"z": null}]]}, "Volume": 0.5})",
         "{\n  \"Volume\": 0.5,\n  \"AutoLogin\": true\n}"},
        // A key given twice: the later value counts, also when the earlier one is wrong.
        {R"({"Volume": 1, "AutoLogin": true, "Volume": 0.25})",
         "{\n  \"Volume\": 0.25,\n  \"AutoLogin\": true\n}"},
        {R"({"AutoLogin": "yes", "Volume": 2, "AutoLogin": false})",
         "{\n  \"Volume\": 2.0,\n  \"AutoLogin\": false\n}"},
        {R"({"AutoLogin": false, "AutoLogin": [1]})", "AutoLogin: expected true or false"},
        // Two wrong values: the first in field order is told, wherever it stands.
        {R"({"AutoLogin": 1, "Volume": "loud"})", "Volume: expected a number"},
        // Not JSON outranks a wrong value before the fault.
        {R"({"AutoLogin": 1, "Volume": })", "not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string read;
        try {
            // A text that is accepted is compared as our writer puts it, which levels out key
            // order and unknown keys; a refused one is compared by its message.
            read = game::ToJsonText(*game::FromJsonText<game::AppSettings>(c.text));
        } catch (const game::SaveDataError& e) {
            read = e.what();
        }
        // Only the beginning is compared, as long as the expected text is. "not valid JSON: " is
        // followed by details of the fault that the table does not spell out.
        EXPECT_EQ(read.substr(0, std::strlen(c.read)), c.read);
    }

    // A record given twice is read afresh: nothing of the first is kept.
    const auto save = game::FromJsonText<game::SaveData>(
        R"({"PlayerData": {"HivesCount": 4, "TotalHarvests": "x"}, "UnlockedSkinIds": [1, 2],
            "PlayerData": {"TotalHarvests": 3}, "UnlockedSkinIds": [7]})");
    ASSERT_TRUE(save);
    // The first PlayerData has HivesCount 4 and a wrong TotalHarvests. The second one replaces it
    // whole: the 4 falls back to 0, the wrong value is not told, and only the 3 remains.
    EXPECT_EQ(save->PlayerData, (game::BeekeeperData{0, 3, 0, 0}));
    // Lists follow the same rule: the result is 7 alone and not 1, 2, 7.
    EXPECT_EQ(save->UnlockedSkinIds, std::vector<int>{7});
}

}  // namespace
