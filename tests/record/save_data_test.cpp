// The save game's records: their JSON form (the whole text of a new game, reading rules,
// errors), the float round trip, the record operations on smoke, swarms, hives and flags, and
// the run counters read back as values play can have.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/json_io.h"
#include "record/save_data.h"
#include "record/text_formats.h"
#include "tests/support/fresh_run.h"
#include "upgrades/upgrade_helper.h"

namespace {

using namespace std::chrono;

// Checks the save records by passing them through JSON text, through their own operations and
// through the counter clean-up, mostly comparing whole records with ==. Text goes out by
// ToJsonText and comes back by GameLoader, whose SaveDataFromString fills gaps with defaults while
// SaveGameFromString also demands both main records. SanitizeRunCounters then works in place on a
// record already read and returns one log line per change. New records take their times from the
// wall clock, so the fixture resets the shared run state before and after each test and installs a
// clock that moves only when a test advances it. The two float tests need neither and stand
// outside the fixture.
class SaveDataTest : public ::testing::Test {
protected:
    // The reset runs first, so the clock installed after it is the one the test body sees.
    void SetUp() override {
        testing_support::ResetRun();
        // Hands over a pointer to a member, so nothing may read the clock once this fixture object
        // is gone. gtest builds a new fixture for each test, which also puts the time back to the
        // same start.
        game::SetWallClock(&wall_);
    }
    void TearDown() override { testing_support::ResetRun(); }
    // The seven-digit fraction tells the two stored time forms apart: RegenStartString keeps it
    // all, while a hive's SaveTime stops at 16:01:04. The exact texts expected below rest on this
    // start time.
    engine::ManualWallClock wall_{*engine::ParseIsoDateTime("2026-12-17T16:01:04.1234567Z")};
};

// The upgrade record as a new run writes it, at the indent of "UpgradeData" inside a run.
std::string Traits(std::initializer_list<const char*> names, const char* raisedTrait) {
    // Only the name equal to raisedTrait gets level 1; passing "" matches no name and leaves the
    // whole group at 0. The result ends without comma or line break, because the raw text that
    // follows it in the expected JSON begins with the line break.
    std::string out;
    bool first = true;
    for (const char* name : names) {
        // The separator goes before each entry but the first, so no comma trails the last one,
        // which JSON would not allow.
        if (!first)
            out += ",\n";
        first = false;
        out += std::string("        \"") + name +
               "\": {\n          \"Level\": " + (std::strcmp(name, raisedTrait) == 0 ? "1" : "0") +
               "\n        }";
    }
    return out;
}

// Compares the complete text, so key order, indentation, number form and the spelling of keys are
// all fixed here. A record that gains, loses or moves a field makes this test fail until the
// expected text follows.
TEST_F(SaveDataTest, NewGameWithItsFirstHiveIsWrittenAsExpected) {
    game::SaveData save = game::SaveData::Default();
    // NewHiveData only reads the save: it takes the name from HivesCount 1 and the harvests from
    // an upgrade level of 0, giving "Hive 1" and HarvestsLeft 1. Storing the hive is left to the
    // caller, and HivesCount is still 1 in the text below.
    save.CurrentRunData.PruchasedHives.push_back(game::HiveData::NewHiveData(save));

    // The order of names is the order in which the traits are written. WorkerMaxMergeLevel is one
    // of two levels a new game starts at 1; WaxMergeLevelMax among the resources is the other.
    const std::string workers =
        Traits({"WorkerMaxMergeLevel", "ConstructionMaxMergeLevel", "BakerMaxMergeLevel",
                "UnlockQueenUpgrades", "UnlockHiveUpgrades", "UnlockBeekeeperUpgrades",
                "UnlockIdleUpgrades", "MaxSwarmLevel"},
               "WorkerMaxMergeLevel");
    const std::string queens = Traits({"QueenSpeed", "LayingSpeed", "QueensPerHive",
                                       "SwarmRoyalJellyCost", "MaximumSwarmPerHive"},
                                      "");
    const std::string hives =
        Traits({"PopulationMergeLevel", "StartingResourcesWax", "StartingResourcesNectar",
                "StartingResourcesBeeBread", "StartingHexes", "MaximumHiveHexSize"},
               "");
    const std::string resources = Traits(
        {"WaxMergeLevelMax", "WaxStorageLevelMax", "NectarMergeLevelMax", "NectarStorageLevelMax",
         "BeeBreadMergeLevelMax", "BeeBreadStorageLevelMax", "HoneyMergeLevelMax",
         "RoyalJellyMergeLevelMax", "RoyalJellyStorageLevelMax", "UnlockWorkerUpgrades"},
        "WaxMergeLevelMax");
    const std::string keeper =
        Traits({"ConcurrentHives", "HarvestsPerHive", "SmokeTime", "GrabStun"}, "");
    const std::string flowers = Traits({"FastForwardCount", "IdleActionPerTime", "IdleTimeMax",
                                        "PremiumSwarmCost", "SeedCountUpgradeInfo"},
                                       "");
    // The raw string is broken off at each upgrade group so that the generated trait lists can be
    // spliced in. Its last character is the closing brace, so a line break at the end of the
    // written text would count as a difference.
    const std::string expected = R"({
  "PlayerData": {
    "HivesCount": 1,
    "TotalHarvests": 0,
    "TotalHoneyHarvested": 0,
    "TotalHoneyHarvestedReported": 0,
    "MissionsPlayed": 0
  },
  "CurrentRunData": {
    "PruchasedHives": [
      {
        "Name": "Hive 1",
        "HiveProgress": {
          "SaveTime": "12/17/2026 16:01:04 +00:00",
          "ObjectiveProgresses": [],
          "Resources": {
            "BeesWax": 0,
            "BeeBread": 0,
            "Nectar": 0
          },
          "ActiveHexes": [],
          "InProgressScaffolds": [],
          "Buildings": [],
          "Bees": [],
          "Items": [],
          "Larvae": [],
          "FastTimers": [],
          "HoneyCount": 0
        },
        "Initialized": false,
        "HarvestsLeft": 1,
        "PurchasesMade": {
          "HexCreated": 0,
          "HousePurchased": 0,
          "BakeryPurchased": 0,
          "BankPurchased": 0,
          "HoneyJarPurchased": 0,
          "FlowerPurchased": 0,
          "SwarmsPurchased": 0,
          "BeeMergeCount": 0,
          "CrystalsCreated": 0
        }
      }
    ],
    "UpgradeData": {
      "LabStarted": false,
      "WorkerBeeUpgrades": {
)" + workers + R"(
      },
      "QueenBeeUpgrades": {
)" + queens + R"(
      },
      "HiveUpgrades": {
)" + hives + R"(
      },
      "ResourceUpgrades": {
)" + resources + R"(
      },
      "BeeKeeperUpgrades": {
)" + keeper + R"(
      },
      "FlowerUpgrades": {
)" + flowers + R"(
      }
    },
    "CurrentHoney": 0,
    "SwarmCount": 0,
    "SwarmMax": 1,
    "SmokeCount": 2,
    "SmokeMax": 2,
    "RegenStartString": "2026-12-17T16:01:04.1234567+00:00",
    "RegenTimeString": "01:00:00"
  },
  "PremiumCurrency": 30,
  "Items": [],
  "TutorialProgress": {
    "GameStart": false,
    "HiveWelcome": false,
    "WelcomeBack": false,
    "HiveSelect": false,
    "UpgradeSelect": false,
    "ItemSelected": false,
    "LabUnlocked": false,
    "BeeSelected": false,
    "EjectBees": false,
    "ConstructionBeeSelected": false,
    "QueenBeeSelected": false,
    "HouseSelected": false,
    "ThroneSelected": false,
    "FirstLarvaeSelect": false,
    "FirstHoneyHarvest": false,
    "HoneySelected": false,
    "BeesWax": false,
    "TryPachinko": false
  },
  "FeatureProgress": {
    "ShowHives": true,
    "ShowLab": false,
    "ShowShop": false,
    "ShowItem": false,
    "ShowLeaderBoard": false,
    "ShowMailBox": false
  },
  "CurrentSkinID": 0,
  "UnlockedSkinIds": [
    0
  ],
  "MusicVolume": 0.2799179,
  "SFXVolume": 0.7812091,
  "SeedCount": 0,
  "GoalProgress": {
    "Done": []
  }
})";
    // The same text is used in both directions: writing must produce it and reading it must give
    // back an equal record. A field that was written but not read would pass the first check and
    // fail the second if its value differs from the default.
    EXPECT_EQ(game::ToJsonText(save), expected);
    EXPECT_EQ(game::GameLoader::SaveDataFromString(expected), save);
}

// Puts at least one entry in each list of a hive, so that each kind of nested record goes through
// writer and reader.
TEST_F(SaveDataTest, FilledRecordsSurviveARoundTrip) {
    game::SaveData save = game::SaveData::Default();
    save.Items.push_back(
        {"Lavender", "0f8fad5b-d9cb-469f-a165-70867728950e", "12/17/2026 17:01:04 +01:00"});
    game::HiveData hive = game::HiveData::NewHiveData(save);
    // Covers what a JSON string has to escape, namely the quote, the backslash, and control
    // characters with and without a short form (\n and \t against byte 7), plus a two-byte UTF-8
    // letter that must come back as the same bytes.
    hive.Name = "Quote \" back\\slash \n tab\t bell\x07 h\xC3\xA9";
    auto& p = hive.HiveProgress;
    p.ObjectiveProgresses.push_back({"obj", 1, 3, "Objective"});
    // Three different values, so that a field filled from its neighbour's key would show in the
    // comparison.
    p.Resources = {5, 6, 7};
    p.ActiveHexes.push_back({-2, 3, 0.0f});
    p.InProgressScaffolds.push_back({1, -1, 2.5f, "bee-1"});
    // 0.1f has no exact binary value, so it survives only if the text carries enough digits; 2.5
    // and 59.75 elsewhere in this hive are exact. The last field is an empty text, which must come
    // back as such.
    p.Buildings.push_back({0, 0, "Throne", 1, 0.1f, ""});
    p.Bees.push_back({"QueenBee", 1, "bee-1", 1});
    p.Items.push_back({4, 4, "HiveNectar", 2});
    p.Larvae.push_back({1, 2, 2, "QueenLarvae"});
    p.FastTimers.push_back({59.75f});
    p.HoneyCount = 12;
    save.CurrentRunData.PruchasedHives.push_back(hive);
    // Both ends of the 32-bit range must pass. The lowest is written as a subtraction because the
    // literal 2147483648 does not fit an int.
    save.UnlockedSkinIds = {0, 3, -2147483647 - 1, 2147483647};
    save.MusicVolume = -0.0f;
    save.PlayerData.MissionsPlayed = 3;
    // The second goal is one the game does not define. The reader keeps it in the list, so loading
    // and saving again does not lose it.
    save.GoalProgress.Done = {"build_house", "a goal of a later version"};

    const game::SaveData back = game::GameLoader::SaveDataFromString(game::ToJsonText(save));
    EXPECT_EQ(back, save);
    // Needed besides the comparison above, since -0.0f == 0.0f is true and a lost sign would go
    // unnoticed there.
    EXPECT_TRUE(std::signbit(back.MusicVolume));
}

// Covers gaps at several depths: a missing record, a record with only some of its keys, and an
// entirely empty hive. Unknown keys are skipped whatever they hold, even a list with a nested
// null.
TEST_F(SaveDataTest, AbsentKeysTakeDefaultsAndUnknownKeysAreIgnored) {
    const game::SaveData save = game::GameLoader::SaveDataFromString(R"(
        {"CurrentRunData": {"SmokeCount": 1, "Unknown": [1, {"x": null}],
                            "UpgradeData": {"ResourceUpgrades": {"WaxMergeLevelMax": {"Level": 4}}},
                            "PruchasedHives": [{"Name": "A", "HiveProgress": {}}, {}]},
         "PremiumCurrency": 7, "Future": {"Field": true}})");
    EXPECT_EQ(save.PremiumCurrency, 7);
    EXPECT_EQ(save.CurrentRunData.SmokeCount, 1);
    // A missing number inside a run that is present reads as 0, not as the 2 of a new game.
    // Bringing it back to a usable value is the work of SanitizeRunCounters, not of the reader.
    EXPECT_EQ(save.CurrentRunData.SmokeMax, 0);
    EXPECT_EQ(save.CurrentRunData.UpgradeData.ResourceUpgrades.WaxMergeLevelMax.Level, 4);
    // HiveUpgrades is missing: its six traits exist, at level 0.
    int traits = 0;
    // Visit calls the function once per field with its key and value, so counting the calls shows
    // that no trait was left out.
    game::HiveUpgradeCategoryData::Visit(save.CurrentRunData.UpgradeData.HiveUpgrades,
                                         [&](const char*, const game::UpgradeTraitData& t) {
                                             EXPECT_EQ(t.Level, 0);
                                             ++traits;
                                         });
    EXPECT_EQ(traits, 6);
    // An ASSERT, because the lines below index both entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(save.CurrentRunData.PruchasedHives.size(), 2u);
    // A snapshot read without a save time does not invent one from the clock.
    EXPECT_EQ(save.CurrentRunData.PruchasedHives[0].HiveProgress.SaveTime, "");
    EXPECT_EQ(save.CurrentRunData.PruchasedHives[1].HiveProgress.SaveTime, "");
    EXPECT_EQ(save.CurrentRunData.PruchasedHives[1].Name, "");
    // A new game's list holds skin 0, but a stored game without the key gets an empty list: the
    // default of a missing key is not always the new game's value. The same goes for PlayerData
    // below, whose HivesCount is then 0 instead of 1.
    EXPECT_TRUE(save.UnlockedSkinIds.empty());
    EXPECT_EQ(save.PlayerData, game::BeekeeperData{});
    // A game stored before the goals has done none of them.
    EXPECT_EQ(save.GoalProgress, game::GoalProgress{});
}

// Null stands for a missing key only where the value is a record, a list or a text. For a number
// it is an error, as the PremiumCurrency case in the next test shows.
TEST_F(SaveDataTest, NullRecordsListsAndTextsReadAsAbsent) {
    const game::SaveData save = game::GameLoader::SaveDataFromString(
        R"({"PlayerData": null, "Items": null, "UnlockedSkinIds": null,
            "CurrentRunData": {"RegenTimeString": null, "UpgradeData": null}})");
    EXPECT_EQ(save.PlayerData, game::BeekeeperData{});
    EXPECT_TRUE(save.Items.empty());
    EXPECT_EQ(save.CurrentRunData.RegenTimeString, "");
    EXPECT_EQ(save.CurrentRunData.UpgradeData, game::UpgradeData::Default());
}

TEST_F(SaveDataTest, WrongTypesAndBadTextsNameWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A wrong value is reported with its full path, with dots between keys and an index for list
    // entries, as in PruchasedHives[1].HiveProgress.Bees[0].id. The two range cases lie one step
    // beyond each end of a 32-bit int. 1e39 is above the largest float, about 3.4e38, and is
    // refused as an overflow in parsing, so its message has no path.
    const Case cases[] = {
        {R"({"CurrentRunData": {"SmokeCount": "2"}})",
         "CurrentRunData.SmokeCount: expected a whole number"},
        {R"({"CurrentRunData": {"SmokeCount": 2.5}})",
         "CurrentRunData.SmokeCount: expected a whole number"},
        {R"({"PremiumCurrency": 2147483648})",
         "PremiumCurrency: whole number out of the 32-bit range"},
        {R"({"PremiumCurrency": -2147483649})",
         "PremiumCurrency: whole number out of the 32-bit range"},
        {R"({"PremiumCurrency": null})", "PremiumCurrency: expected a whole number"},
        {R"({"PlayerData": []})", "PlayerData: expected an object"},
        {R"({"Items": {}})", "Items: expected a list"},
        {R"({"UnlockedSkinIds": [0, true]})", "UnlockedSkinIds[1]: expected a whole number"},
        {R"({"CurrentRunData": {"PruchasedHives": [{}, {"HiveProgress": {"Bees": [{"id": 5}]}}]}})",
         "CurrentRunData.PruchasedHives[1].HiveProgress.Bees[0].id: expected a text"},
        {R"({"FeatureProgress": {"ShowLab": 1}})",
         "FeatureProgress.ShowLab: expected true or false"},
        {R"({"MusicVolume": "loud"})", "MusicVolume: expected a number"},
        {R"({"MusicVolume": 1e39})", "not valid JSON: number overflow"},
        {R"([1, 2])", "top level: expected an object"},
        {R"(17)", "top level: expected an object"},
        {R"({"PremiumCurrency": 30,)", "not valid JSON: "},
        {R"({"PremiumCurrency": 30} junk)", "not valid JSON: "},
        {"\x89PNG\r\n", "not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)game::GameLoader::SaveDataFromString(c.text);
            // Reached only when the call returned, which means the text was accepted. An exception
            // of another type is not caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const game::SaveDataError& e) {
            // rfind with position 0 can match only at the start, so this is a test for a prefix.
            // The cases that end in "not valid JSON: " leave open what the parser adds after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// Blank or null text counts as no game stored yet. The two records can be equal only because the
// clock stands still: each new game takes its RegenStartString from the current time.
TEST_F(SaveDataTest, EmptyAndNullTextsGiveANewGame) {
    for (const char* text : {"", "  \n", "null", " null "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(game::GameLoader::SaveDataFromString(text), game::SaveData::Default());
    }
}

// SaveGameFromString is the stricter way in: blank or null text, which gives a new game in the
// test above, is refused here, and so is an object that lacks content in either main record.
TEST_F(SaveDataTest, AStoredCopyIsASaveGameOnlyWithBothItsRecordsFilled) {
    struct Case {
        const char* text;
        const char* refusal;  // nullptr: a save game
    };
    // PlayerData is looked at before CurrentRunData, so "{}", which lacks both, is reported for
    // PlayerData. "Filled" means holding at least one key, known or not.
    const Case cases[] = {
        {R"({"PlayerData": {"HivesCount": 2}, "CurrentRunData": {"SmokeCount": 1}})", nullptr},
        // Keys the game does not know still fill a record, as nested empty objects do.
        {R"({"CurrentRunData": {"x": {}}, "PlayerData": {"Future": 1}})", nullptr},
        {"", "not a save game: the text is empty or null"},
        {" \n\t", "not a save game: the text is empty or null"},
        {"null", "not a save game: the text is empty or null"},
        {"{}", "not a save game: PlayerData is missing or empty"},
        {R"({"PlayerData": {}})", "not a save game: PlayerData is missing or empty"},
        {R"({"PlayerData": {"x": 1}, "CurrentRunData": {}})",
         "not a save game: CurrentRunData is missing or empty"},
        {R"({"PlayerData": null, "CurrentRunData": {"SmokeCount": 1}})",
         "not a save game: PlayerData is missing or empty"},
        {R"({"PremiumCurrency": 3, "FeatureProgress": {"ShowLab": true}})",
         "not a save game: PlayerData is missing or empty"},
        // Records lower down do not count.
        {R"({"PlayerData": {"HivesCount": 1}, "Items": [{"ID": "a"}], "x": {"CurrentRunData": 1}})",
         "not a save game: CurrentRunData is missing or empty"},
        // A repeated key counts with its last value, as everywhere in the reader.
        {R"({"PlayerData": {"HivesCount": 1}, "CurrentRunData": {"SmokeCount": 1},
             "PlayerData": {}})",
         "not a save game: PlayerData is missing or empty"},
        {R"({"PlayerData": {}, "CurrentRunData": {"SmokeCount": 1}, "PlayerData": {"HivesCount": 1}})",
         nullptr},
        // Also where a wrong value under the repeated key makes the reader look twice.
        {R"({"PlayerData": {"HivesCount": "x"}, "CurrentRunData": {"SmokeCount": 1},
             "PlayerData": {"HivesCount": 1}})",
         nullptr},
        {R"({"CurrentRunData": {"SmokeCount": "x"}, "PlayerData": {"HivesCount": 1},
             "CurrentRunData": {}})",
         "not a save game: CurrentRunData is missing or empty"},
        // What is not JSON or holds a wrong value is refused as before.
        {"[]", "top level: expected an object"},
        {R"({"PlayerData": [], "CurrentRunData": {"SmokeCount": 1}})",
         "PlayerData: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            const game::SaveData save = game::GameLoader::SaveGameFromString(c.text);
            // Getting this far means the text was taken, which is right only for cases without a
            // refusal. Beyond its extra check the strict reader must give the same record as the
            // lenient one, hence the next comparison.
            EXPECT_EQ(c.refusal, nullptr) << "taken";
            EXPECT_EQ(save, game::GameLoader::SaveDataFromString(c.text));
        } catch (const game::SaveDataError& e) {
            EXPECT_STREQ(e.what(), c.refusal ? c.refusal : "a save game");
        }
    }
    // Whatever the game writes is one.
    EXPECT_EQ(game::GameLoader::SaveGameFromString(game::ToJsonText(game::SaveData::Default())),
              game::SaveData::Default());
}

TEST(SaveDataFloats, EveryFiniteFloatReadsBackBitForBitInShortestForm) {
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(20261217);
    // Picked for their edges: both zeros, the smallest subnormal with either sign, the largest
    // float, the smallest normal one, and a whole number past the range of int. 16777217 is 2^24 +
    // 1, which a float cannot hold, so the value tested is its rounded neighbour 16777216.
    std::vector<float> values = {0.2799179f,    0.7812091f,     0.0f,        -0.0f,
                                 1.0f,          0.1f,           1e-45f,      -1e-45f,
                                 3.4028235e38f, 1.1754944e-38f, 16777217.0f, 2.35e9f};
    for (int k = 0; k < 200000; ++k) {
        // Random bits rather than random numbers spread the values over all exponents. About one
        // pattern in 256 is an infinity or a NaN and is dropped by the isfinite check.
        const uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f))
            values.push_back(f);
    }
    for (float f : values) {
        game::AppSettings settings;
        // The value travels as the Volume of a settings record, so it passes through the same
        // writer and reader as a real field.
        settings.Volume = f;
        const std::string text = game::ToJsonText(settings);
        const game::AppSettings back = *game::FromJsonText<game::AppSettings>(text);
        // Compares bit patterns, because == would take 0.0 for -0.0. The ASSERT ends the test at
        // the first mismatch instead of reporting up to 200000 of them.
        uint32_t a, b;
        std::memcpy(&a, &f, 4);
        std::memcpy(&b, &back.Volume, 4);
        ASSERT_EQ(a, b) << text;
        // Shortest: no text with fewer characters reads back to the same float (the ".0" that
        // marks a whole float aside).
        const size_t start = text.find(": ") + 2;
        // Cuts the number out from after the first ": " up to the next comma. That works only
        // while Volume is the first key in the settings text and another key follows it.
        std::string number = text.substr(start, text.find(',', start) - start);
        // A text such as "1.0" is measured as "1". The size check comes first, so that size() - 2
        // cannot wrap around on a one-character number.
        if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0)
            number.resize(number.size() - 2);
        // Nine significant digits are enough for any float, so only roundings to one to eight
        // digits are tried. For 0.2799179, six digits give "0.279918", which is shorter and so
        // must not read back as the same float; seven digits give the same length and are skipped.
        for (int precision = 1; precision < 9; ++precision) {
            char buf[64];
            const auto end =
                std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, precision).ptr;
            // to_chars writes no terminating zero, so the string is built from the range it
            // filled; strtof below needs the terminator that c_str() supplies.
            const std::string shorter(buf, end);
            if (shorter.size() < number.size()) {
                ASSERT_NE(std::strtof(shorter.c_str(), nullptr), f) << number << " vs " << shorter;
            }
        }
    }
    // The loop judges only value and length; this fixes the exact characters for one ordinary
    // volume.
    game::AppSettings typical;
    typical.Volume = 0.2799179f;
    EXPECT_NE(game::ToJsonText(typical).find("\"Volume\": 0.2799179,"), std::string::npos);
}

TEST(SaveDataFloats, NonFiniteValuesAreWrittenAsZeroSoTheTextStaysReadable) {
    game::AppSettings settings;
    // JSON has no way to write NaN. Writing 0 costs the value but keeps the rest of the record
    // loadable.
    settings.Volume = std::nanf("");
    EXPECT_EQ(game::FromJsonText<game::AppSettings>(game::ToJsonText(settings))->Volume, 0.0f);
}

TEST_F(SaveDataTest, SmokeAndSwarmOperations) {
    struct Case {
        const char* name;
        int smoke, smokeMax, swarms, swarmMax, maxSwarmLevel;
        // Whether an UpgradeHelper exists during the operation; without one SwarmBonus() adds
        // nothing to the swarm limit.
        bool helper;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*op)(game::RunData&);
        int wantSmoke, wantSwarms;
        bool periodRestarts;
    };
    // The regeneration period restarts when smoke is used at full, 2 of 2, since only then does
    // something begin to be missing; at 1 of 2 a period is already running and keeps its start.
    // For the Add operations the bool argument decides. AddSmoke caps at SmokeMax: 1 + 5 gives 2.
    // AddSwarm caps at SwarmMax plus the upgrade bonus: 0 + 5 with a limit of 1 + 2 gives 3.
    const Case cases[] = {
        {"UseSmoke(1) at full restarts the period", 2, 2, 0, 1, 0, true,
         [](game::RunData& r) { r.UseSmoke(1); }, 1, 0, true},
        {"UseSmoke(1) below full keeps the period", 1, 2, 0, 1, 0, true,
         [](game::RunData& r) { r.UseSmoke(1); }, 0, 0, false},
        {"UseSmoke has no floor", 0, 2, 0, 1, 0, true, [](game::RunData& r) { r.UseSmoke(1); }, -1,
         0, false},
        {"AddSmoke(5,false) at 1 of 2", 1, 2, 0, 1, 0, true,
         [](game::RunData& r) { r.AddSmoke(5, false); }, 2, 0, false},
        {"AddSmoke(1,true) restarts the period", 0, 2, 0, 1, 0, true,
         [](game::RunData& r) { r.AddSmoke(1, true); }, 1, 0, true},
        {"AddSwarm(1,false) at 3 of 1+2", 0, 2, 3, 1, 2, true,
         [](game::RunData& r) { r.AddSwarm(1, false, game::UpgradeHelper::SwarmBonus()); }, 0, 3,
         false},
        {"AddSwarm(1,false) at 2 of 1+2", 0, 2, 2, 1, 2, true,
         [](game::RunData& r) { r.AddSwarm(1, false, game::UpgradeHelper::SwarmBonus()); }, 0, 3,
         false},
        {"AddSwarm(5,true) caps at 1+2", 0, 2, 0, 1, 2, true,
         [](game::RunData& r) { r.AddSwarm(5, true, game::UpgradeHelper::SwarmBonus()); }, 0, 3,
         true},
        {"AddSwarm without a helper caps at SwarmMax", 0, 2, 0, 1, 2, false,
         [](game::RunData& r) { r.AddSwarm(5, false, game::UpgradeHelper::SwarmBonus()); }, 0, 1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::RunData run = game::RunData::StartData();
        run.SmokeCount = c.smoke;
        run.SmokeMax = c.smokeMax;
        run.SwarmCount = c.swarms;
        run.SwarmMax = c.swarmMax;
        game::UpgradeData upgrades;
        upgrades.WorkerBeeUpgrades.MaxSwarmLevel.Level = c.maxSwarmLevel;
        // The helper is shared by all cases, so the one left by the previous case has to go first.
        // Otherwise the last case, which sets level 2 but wants no helper, would still see a bonus
        // and end at 3 instead of 1.
        game::UpgradeHelper::Reset();
        if (c.helper)
            game::UpgradeHelper::Create(&upgrades);
        // Moves the clock after the run was created, so that a restarted period and a kept one
        // have different start texts. Without this step the check of RegenStartString would pass
        // either way.
        wall_.Advance(minutes{3});
        const std::string now = game::FormatIsoTime(game::UtcNow());
        const std::string before = run.RegenStartString;
        c.op(run);
        EXPECT_EQ(run.SmokeCount, c.wantSmoke);
        EXPECT_EQ(run.SwarmCount, c.wantSwarms);
        EXPECT_EQ(run.RegenStartString, c.periodRestarts ? now : before);
    }
}

// Harvests are the upgrade level plus one, so level 2 gives 3.
TEST_F(SaveDataTest, NewHivesAreNumberedByTheCountAndGetHarvestsFromTheUpgrade) {
    game::SaveData save = game::SaveData::Default();
    save.CurrentRunData.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level = 2;
    const game::HiveData first = game::HiveData::NewHiveData(save);
    // NewHiveData leaves the count alone, so the caller has to raise it; without this line both
    // hives would be called "Hive 1".
    save.PlayerData.HivesCount += 1;
    // 90 seconds after 16:01:04 is 16:02:34, which shows that each hive takes its SaveTime from
    // the clock when it is made.
    wall_.Advance(seconds{90});
    const game::HiveData second = game::HiveData::NewHiveData(save);
    EXPECT_EQ(first.Name, "Hive 1");
    EXPECT_EQ(second.Name, "Hive 2");
    EXPECT_EQ(first.HarvestsLeft, 3);
    EXPECT_FALSE(second.Initialized);
    EXPECT_EQ(second.PurchasesMade, game::Purchases{});
    EXPECT_EQ(first.HiveProgress.SaveTime, "12/17/2026 16:01:04 +00:00");
    EXPECT_EQ(second.HiveProgress.SaveTime, "12/17/2026 16:02:34 +00:00");
}

TEST_F(SaveDataTest, UpgradeLevelsAndFlagsCoverEveryField) {
    int traits = 0;
    // Sets the shared counter back to 0 on each call, so the total read after a call belongs to
    // that call alone.
    const auto count = [&](const game::UpgradeData& data, int level) {
        traits = 0;
        const auto check = [&](const char* key, const game::UpgradeTraitData& t) {
            EXPECT_EQ(t.Level, level) << key;
            ++traits;
        };
        game::WorkerBeeUpgradeCategoryData::Visit(data.WorkerBeeUpgrades, check);
        game::QueenBeeUpgradeCategoryData::Visit(data.QueenBeeUpgrades, check);
        game::HiveUpgradeCategoryData::Visit(data.HiveUpgrades, check);
        game::ResourceUpgradeCategoryData::Visit(data.ResourceUpgrades, check);
        game::BeekeeperUpgradeCategoryData::Visit(data.BeeKeeperUpgrades, check);
        game::FlowerUpgradeCategoryData::Visit(data.FlowerUpgrades, check);
    };
    count(game::UpgradeData::DebugUpgrades(), 5);
    // The sum over the six groups: 8 worker, 5 queen, 6 hive, 10 resource, 4 beekeeper and 5
    // flower traits. A new trait has to be counted in here.
    EXPECT_EQ(traits, 38);
    // The plain upgrade default has all levels at 0. The two levels that start at 1 belong to
    // SaveData::Default, so the two defaults are not interchangeable.
    count(game::UpgradeData::Default(), 0);
    EXPECT_EQ(traits, 38);

    int flags = 0;
    const game::TutorialProgress tips = game::TutorialProgress::Skipped();
    game::TutorialProgress::Visit(tips, [&](const char* key, bool flag) {
        EXPECT_TRUE(flag) << key;
        ++flags;
    });
    // As with the traits, the total guards against a flag that Visit does not reach, which the
    // check inside the callback could never notice.
    EXPECT_EQ(flags, 18);
    flags = 0;
    const game::GameFeatureProgress tabs = game::GameFeatureProgress::Skipped();
    game::GameFeatureProgress::Visit(tabs, [&](const char* key, bool flag) {
        EXPECT_TRUE(flag) << key;
        ++flags;
    });
    EXPECT_EQ(flags, 6);

    game::GameFeatureProgress features;
    // The flag to open is passed as the field itself. Comparing the whole record afterwards shows
    // that no other flag changed.
    game::GameFeatureProgress::UnlockFeature(features.ShowShop);
    game::GameFeatureProgress want;
    want.ShowShop = true;
    EXPECT_EQ(features, want);
}

// ShowHives is the exception among the flags: left out, it reads as true, even if the record
// around it is present.
TEST_F(SaveDataTest, AMissingFeatureRecordOpensTheHiveTabAsANewGameDoes) {
    struct Case {
        const char* text;
        game::GameFeatureProgress want;
    };
    game::GameFeatureProgress hivesOnly;
    hivesOnly.ShowHives = true;
    game::GameFeatureProgress labToo = hivesOnly;
    labToo.ShowLab = true;
    // All flags false, ShowHives included, which is how a directly built record differs from one
    // read out of a text without the key.
    game::GameFeatureProgress closed;
    const Case cases[] = {
        {R"({"PremiumCurrency": 3})", hivesOnly},
        {R"({"FeatureProgress": null})", hivesOnly},
        {R"({"FeatureProgress": {"ShowLab": true}})", labToo},
        // A stored flag is kept as stored.
        {R"({"FeatureProgress": {"ShowHives": false}})", closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::GameLoader::SaveDataFromString(c.text).FeatureProgress, c.want);
    }
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Each case spoils one counter of a new game and expects that one to be repaired and a single line
// naming the old and the new value.
TEST_F(SaveDataTest, RunCountersNoPlayCanHaveAreReadAsTheNearestOneAndLogged) {
    struct Case {
        const char* name;
        void (*breakIt)(game::SaveData&);
        int (*read)(const game::SaveData&);
        int want;
        const char* line;
    };
    // Counters below their floor are raised to it: 1 for HivesCount, 0 for the others here. A
    // smoke count above SmokeMax drops to it. The two maxima behave differently: outside 1 to 1000
    // they return to the new game's value, so a SwarmMax of 2147483647 becomes 1, not 1000.
    const Case cases[] = {
        {"crystals", [](game::SaveData& s) { s.PremiumCurrency = -4; },
         [](const game::SaveData& s) { return s.PremiumCurrency; }, 0,
         "PremiumCurrency -4 below 0: read as 0"},
        {"seeds", [](game::SaveData& s) { s.SeedCount = kMin; },
         [](const game::SaveData& s) { return s.SeedCount; }, 0,
         "SeedCount -2147483648 below 0: read as 0"},
        {"player counter", [](game::SaveData& s) { s.PlayerData.TotalHoneyHarvested = -1; },
         [](const game::SaveData& s) { return s.PlayerData.TotalHoneyHarvested; }, 0,
         "PlayerData.TotalHoneyHarvested -1 below 0: read as 0"},
        {"hive number", [](game::SaveData& s) { s.PlayerData.HivesCount = -5; },
         [](const game::SaveData& s) { return s.PlayerData.HivesCount; }, 1,
         "PlayerData.HivesCount -5 below 1: read as 1"},
        {"honey", [](game::SaveData& s) { s.CurrentRunData.CurrentHoney = -10; },
         [](const game::SaveData& s) { return s.CurrentRunData.CurrentHoney; }, 0,
         "CurrentHoney -10 below 0: read as 0"},
        {"swarms", [](game::SaveData& s) { s.CurrentRunData.SwarmCount = -2; },
         [](const game::SaveData& s) { return s.CurrentRunData.SwarmCount; }, 0,
         "SwarmCount -2 below 0: read as 0"},
        {"smoke below 0", [](game::SaveData& s) { s.CurrentRunData.SmokeCount = -1; },
         [](const game::SaveData& s) { return s.CurrentRunData.SmokeCount; }, 0,
         "SmokeCount -1 below 0: read as 0"},
        {"smoke above its maximum", [](game::SaveData& s) { s.CurrentRunData.SmokeCount = 7; },
         [](const game::SaveData& s) { return s.CurrentRunData.SmokeCount; }, 2,
         "SmokeCount 7 above its maximum 2: read as 2"},
        {"no smoke maximum", [](game::SaveData& s) { s.CurrentRunData.SmokeMax = 0; },
         [](const game::SaveData& s) { return s.CurrentRunData.SmokeMax; }, 2,
         "SmokeMax 0 is outside 1 to 1000: read as 2"},
        {"a huge swarm maximum", [](game::SaveData& s) { s.CurrentRunData.SwarmMax = kMax; },
         [](const game::SaveData& s) { return s.CurrentRunData.SwarmMax; }, 1,
         "SwarmMax 2147483647 is outside 1 to 1000: read as 1"},
        {"upgrade level",
         [](game::SaveData& s) {
             s.CurrentRunData.UpgradeData.BeeKeeperUpgrades.ConcurrentHives.Level = -3;
         },
         [](const game::SaveData& s) {
             return s.CurrentRunData.UpgradeData.BeeKeeperUpgrades.ConcurrentHives.Level;
         },
         0, "BeeKeeperUpgrades.ConcurrentHives -3 below 0: read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::SaveData save = game::SaveData::Default();
        c.breakIt(save);
        const std::vector<std::string> lines = game::SanitizeRunCounters(save);
        EXPECT_EQ(c.read(save), c.want);
        // Comparing the whole list rules out side effects. In the SmokeMax 0 case the count is
        // still 2, so the maximum has to be repaired before the count is held against it, or a
        // second line would appear.
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
}

TEST_F(SaveDataTest, AGameAsPlayLeavesItKeepsItsCountersAndLogsNothing) {
    game::SaveData save = game::SaveData::Default();
    save.PremiumCurrency = 0;
    save.CurrentRunData.SmokeCount = 0;
    // More swarms than the SwarmMax of 1, yet possible in play: MaxSwarmLevel, set to 5 below,
    // raises the limit to 6. Honey has no upper limit, so even the largest int stays.
    save.CurrentRunData.SwarmCount = 5;
    save.CurrentRunData.CurrentHoney = kMax;
    save.CurrentRunData.UpgradeData.SetAllLevels(5);
    // The clean-up changes its argument in place, so the comparison needs a copy made beforehand.
    const game::SaveData before = save;
    EXPECT_TRUE(game::SanitizeRunCounters(save).empty());
    EXPECT_EQ(save, before);
}

TEST_F(SaveDataTest, AGameStoredWithoutItsRecordsGetsANewGamesCountersBack) {
    // Without "PlayerData" and "CurrentRunData" every counter, maximum and level reads as 0 and
    // there is no smoke period: no hive number, smoke that never comes back, wax that never
    // merges.
    game::SaveData save = game::GameLoader::SaveDataFromString(R"({"PremiumCurrency": 3})");
    const std::vector<std::string> lines = game::SanitizeRunCounters(save);
    const game::SaveData newGame = game::SaveData::Default();
    EXPECT_EQ(save.PlayerData, newGame.PlayerData);
    EXPECT_EQ(save.CurrentRunData.UpgradeData, newGame.CurrentRunData.UpgradeData);
    EXPECT_EQ(save.CurrentRunData.SmokeMax, 2);
    EXPECT_EQ(save.CurrentRunData.SwarmMax, 1);
    EXPECT_EQ(save.CurrentRunData.RegenTimeString, "01:00:00");
    // The list is compared in order, so the sequence of the checks is part of what is tested.
    // Smoke, swarms and honey also read as 0, but that is a valid count and gives no line; the two
    // merge levels have a floor of 1 and do.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "PlayerData.HivesCount 0 below 1: read as 1",
                         "SwarmMax 0 is outside 1 to 1000: read as 1",
                         "SmokeMax 0 is outside 1 to 1000: read as 2",
                         "RegenTimeString \"\" is no period: read as 01:00:00",
                         "WorkerBeeUpgrades.WorkerMaxMergeLevel 0 below 1: read as 1",
                         "ResourceUpgrades.WaxMergeLevelMax 0 below 1: read as 1",
                     }));
}

// Signed overflow is undefined in C++, so each operation has to stop at the limit instead of
// computing past it.
TEST_F(SaveDataTest, CounterOperationsStopAtTheEndsOfTheRange) {
    game::RunData run = game::RunData::StartData();
    run.SmokeMax = kMax;
    run.SmokeCount = kMax;
    run.AddSmoke(1, false);
    EXPECT_EQ(run.SmokeCount, kMax);
    run.SmokeCount = kMin;
    // Smoke may go below 0, as the operations test shows, so the only stop downwards is the lowest
    // int.
    run.UseSmoke(1);
    EXPECT_EQ(run.SmokeCount, kMin);

    game::UpgradeData upgrades;
    upgrades.WorkerBeeUpgrades.MaxSwarmLevel.Level = kMax;
    game::UpgradeHelper::Create(&upgrades);
    // Here the limit itself, SwarmMax plus bonus, would overflow, and so would the count, kMax - 1
    // plus 5. Both have to stop at kMax for the result to be right.
    run.SwarmMax = kMax;
    run.SwarmCount = kMax - 1;
    run.AddSwarm(5, false, game::UpgradeHelper::SwarmBonus());
    EXPECT_EQ(run.SwarmCount, kMax);

    game::SaveData save = game::SaveData::Default();
    // Harvests are level plus one, which at the highest level has no room left, so the result
    // stays at kMax.
    save.CurrentRunData.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level = kMax;
    EXPECT_EQ(game::HiveData::NewHiveData(save).HarvestsLeft, kMax);
}

// RegenStart keeps a start in the past or at this moment and replaces a later one, which a clock
// set back can leave behind, with the current time.
TEST_F(SaveDataTest, APeriodThatStartsAfterNowStartsNow) {
    game::RunData run = game::RunData::StartData();
    const engine::WallTime now = game::UtcNow();
    struct Case {
        engine::Ticks fromNow;
        engine::Ticks want;
    };
    // 20 minutes ago stays as it is. One second ahead and a hundred years ahead both become now,
    // so there is no tolerance for small differences; {} is an offset of zero.
    for (const Case& c : {Case{-minutes{20}, -minutes{20}}, Case{engine::Ticks{0}, {}},
                          Case{hours{24 * 365 * 100}, {}}, Case{seconds{1}, {}}}) {
        SCOPED_TRACE(c.fromNow.count());
        // The start goes in as text, as a run stores it. The ISO form keeps the full fraction,
        // which lets the result be compared exactly.
        run.RegenStartString = game::FormatIsoTime(now + c.fromNow);
        const auto start = game::RegenStart(run);
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(start->utc, now + c.want);
    }
}

}  // namespace
