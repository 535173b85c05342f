// Random play: the rules it checks on the dump, and short seeded runs that must hold them and
// repeat exactly.
#include "tests/random_play/random_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "hivescene/debug_panels.h"
#include "tests/support/fresh_run.h"
#include "ui/tips.h"

namespace {

using Json = nlohmann::ordered_json;

// A dump as the game gives it, cut down to what the rules read: the main menu over an open
// hive's record, and the open hive.
Json GoodDump() {
    // Several values sit right on a limit, such as honey at 0 and Nectar at 10 of 10, so a test
    // can break a rule with one small change. The four stored things lie in four different cells.
    return Json::parse(R"({
      "scene": "GameScene", "overlays": ["Tip"],
      "ui": {"buttons": [{"label": "Back", "interactable": true}], "texts": ["Hive 1"]},
      "save": {"PremiumCurrency": 3,
               "CurrentRunData": {"CurrentHoney": 0, "SwarmCount": 1, "SmokeCount": 2,
                                  "PruchasedHives": [{"Name": "Hive 1", "HarvestsLeft": 1,
                                    "HiveProgress": {"HoneyCount": 0,
                                      "Resources": {"BeesWax": 4, "BeeBread": 0, "Nectar": 0},
                                      "Buildings": [{"i": 22, "j": 22}],
                                      "Items": [{"i": 23, "j": 22}],
                                      "Larvae": [{"i": 22, "j": 23}],
                                      "InProgressScaffolds": [{"i": 24, "j": 22}]}}]}},
      "hive": {"resources": {"BeesWax": 4, "BeeBread": 0, "Nectar": 10},
               "capacities": {"WaxMax": 30, "BreadMax": 30, "NectarMax": 10},
               "population": 2, "honey": 0,
               "cells": [{"i": 22, "j": 22, "zoned": true, "thing": {"kind": "Throne"}},
                         {"i": 23, "j": 22, "zoned": false, "thing": null}],
               "bees": [{"type": "QueenBee", "id": "a"}, {"type": "WorkerBee", "id": "b"}]}
    })");
}

TEST(RandomPlayTest, AGoodDumpBreaksNoRule) {
    EXPECT_EQ(random_play::CheckDump(GoodDump()), std::vector<std::string>{});
    Json menu = GoodDump();
    menu["scene"] = "Main";
    // A null hive is how the menu's dump looks to CheckDump, which then skips the open hive's
    // rules and still checks the save game.
    menu["hive"] = nullptr;
    EXPECT_EQ(random_play::CheckDump(menu), std::vector<std::string>{});
    // Every scene the game shows over the menu.
    for (const char* overlay : {"Tip", "DressShop"}) {
        Json over = menu;
        over["overlays"] = Json::array({overlay});
        EXPECT_EQ(random_play::CheckDump(over), std::vector<std::string>{}) << overlay;
    }
    // The garden's flowers give wax past the capacity, and only so much.
    Json gifted = GoodDump();
    // The capacity is 30 and 2 were given, so 32 is the most that passes, and 33 gives one break.
    gifted["hive"]["resources"]["BeesWax"] = 32;
    gifted["garden"] = {{"waxGiven", 2}};
    EXPECT_EQ(random_play::CheckDump(gifted), std::vector<std::string>{});
    gifted["hive"]["resources"]["BeesWax"] = 33;
    EXPECT_EQ(random_play::CheckDump(gifted).size(), 1u);
}

// Each case spoils one thing in a fresh good dump and expects a single break that contains the
// case's text.
TEST(RandomPlayTest, EachBrokenRuleIsNamed) {
    struct Case {
        const char* says;
        std::function<void(Json&)> breakIt;
    };
    const Case cases[] = {
        {"the scene shown is \"Lobby\"", [](Json& d) { d["scene"] = "Lobby"; }},
        {"an overlay \"Popup\" is shown", [](Json& d) { d["overlays"].push_back("Popup"); }},
        {"could not be opened",
         [](Json& d) {
             // The text runs on past the known opening, which shows that the rule looks at the
             // start and not at the whole.
             d["ui"]["texts"].push_back(
                 "This hive could not be opened: it has a bee of the "
                 "unknown kind \"Wasp\".");
         }},
        {"CurrentHoney is -1", [](Json& d) { d["save"]["CurrentRunData"]["CurrentHoney"] = -1; }},
        {"SmokeCount is -1", [](Json& d) { d["save"]["CurrentRunData"]["SmokeCount"] = -1; }},
        {"SwarmCount is -2", [](Json& d) { d["save"]["CurrentRunData"]["SwarmCount"] = -2; }},
        {"PremiumCurrency is -5", [](Json& d) { d["save"]["PremiumCurrency"] = -5; }},
        {"HarvestsLeft is -1",
         [](Json& d) { d["save"]["CurrentRunData"]["PruchasedHives"][0]["HarvestsLeft"] = -1; }},
        {"Resources/Nectar is -3",
         [](Json& d) {
             d["save"]["CurrentRunData"]["PruchasedHives"][0]["HiveProgress"]["Resources"]
              ["Nectar"] = -3;
         }},
        {"cell (23, 22) holds two things (Items and Larvae)",
         [](Json& d) {
             // Moves the larva from (22, 23) onto the item's cell. Items are read before larvae,
             // which gives the order of the names in the message.
             d["save"]["CurrentRunData"]["PruchasedHives"][0]["HiveProgress"]["Larvae"][0] = {
                 {"i", 23}, {"j", 22}};
         }},
        {"cell (22, 22) holds two things (Buildings and InProgressScaffolds)",
         [](Json& d) {
             // A reference, so that the edit reaches the dump itself. The scaffold's j is already
             // 22, so changing i alone brings it onto the building.
             auto& site = d["save"]["CurrentRunData"]["PruchasedHives"][0]["HiveProgress"]
                           ["InProgressScaffolds"][0];
             site["i"] = 22;
         }},
        {"Nectar is 11, above its capacity 10",
         [](Json& d) { d["hive"]["resources"]["Nectar"] = 11; }},
        {"BeesWax is -1", [](Json& d) { d["hive"]["resources"]["BeesWax"] = -1; }},
        {"honey is -1", [](Json& d) { d["hive"]["honey"] = -1; }},
        {"cell (22, 22) is listed twice", [](Json& d) { d["hive"]["cells"][1]["i"] = 22; }},
        {"cell (23, 22) holds a House but is not taken",
         [](Json& d) {
             // This cell has "zoned" false, so putting a thing in it is enough to break the rule.
             d["hive"]["cells"][1]["thing"] = {{"kind", "House"}};
         }},
        {"two bees are a", [](Json& d) { d["hive"]["bees"][1]["id"] = "a"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Json dump = GoodDump();
        c.breakIt(dump);
        const std::vector<std::string> breaks = random_play::CheckDump(dump);
        // Exactly one, so a change that trips a second rule is noticed as well. It is an assertion
        // that stops the test, because the next line reads breaks[0].
        ASSERT_EQ(breaks.size(), 1u);
        EXPECT_NE(breaks[0].find(c.says), std::string::npos) << breaks[0];
    }
}

// Plays whole runs, each in a folder of its own under one temporary root, and collects their logs
// for the failure messages.
class RandomPlayRunTest : public ::testing::Test {
protected:
    // Also runs when a test has failed, so the scripts of a failing run go with the folder and its
    // log is what remains to read.
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(root_);
    }
    // A run of `steps` steps in its own folder.
    random_play::Outcome Run(uint64_t seed, long steps, const std::string& name) {
        random_play::Options options;
        options.seed = seed;
        // Set far out of reach, so that the number of steps alone ends a run that goes well.
        options.gameHours = 1e9;
        options.maxSteps = steps;
        options.dataDir = (root_ / name / "data").string();
        // A prefix, not a folder: the number and extension are added to it, giving start-1.script,
        // start-2.script and so on.
        options.scriptPrefix = (root_ / name / "start-").string();
        // Opening a file for writing creates no folders, so the one for the scripts has to exist
        // before Play begins.
        std::filesystem::create_directories(root_ / name);
        std::ostringstream log;
        random_play::Outcome o = random_play::Play(options, log);
        logs_ += log.str();
        return o;
    }
    std::string File(const std::string& path) {
        // Binary mode keeps line ends as they are, so two files compare byte for byte.
        std::ifstream in(root_ / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const std::filesystem::path root_ =
        std::filesystem::temp_directory_path() /
        ("combwright-random-play-test-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::string logs_;
};

// Both runs have the same seed, step count and default clock and differ only in their folder.
// Equal refusals, equal starts and equal save games then show that the seed alone settles what is
// played.
TEST_F(RandomPlayRunTest, AShortRunHoldsEveryRuleAndRepeatsExactly) {
    const random_play::Outcome first = Run(11, 400, "first");
    // Stops here on a failure, since comparing a second run with a broken first one would tell
    // nothing.
    ASSERT_EQ(first.failure, "") << logs_;
    EXPECT_EQ(first.steps, 400);
    EXPECT_GT(first.gameSeconds, 0.0);
    const random_play::Outcome second = Run(11, 400, "second");
    EXPECT_EQ(second.failure, "");
    EXPECT_EQ(second.refused, first.refused);
    EXPECT_EQ(second.starts, first.starts);
    EXPECT_EQ(File("second/data/CombwrightSaveData.txt"),
              File("first/data/CombwrightSaveData.txt"));
}

}  // namespace
