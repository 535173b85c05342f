// The tap study's judgement: what of a dump counts as the interface, how two of them differ, the
// pixel count against its threshold, and the totals of the report.
#include "tests/tap_study/tap_study.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using tap_study::Json;

// A dump as the game gives it, cut down: the main menu's lab tab over a stored hive.
Json MenuDump() {
    // Each call parses a new dump, so a test can change its own copy freely. The tests below count
    // on positions here: five texts with "224" last, "Wax Merge Level" as the second button, one
    // slider at 0.25.
    return Json::parse(R"({
      "scene": "Main", "overlays": [], "frame": 300, "hash": "00ff00ff00ff00ff",
      "ui": {"buttons": [{"label": "Lab", "text": "Lab", "interactable": true},
                         {"label": "Wax Merge Level", "text": "8", "interactable": true}],
             "texts": ["Lab", "Wax Merge Level lv.1", "8", "Honey", "224"],
             "sliders": [{"label": "", "value": 0.25, "interactable": false}]},
      "save": {"CurrentRunData": {"CurrentHoney": 224}},
      "saveProblem": "", "tip": null, "toast": null, "away": null,
      "hive": null, "garden": null,
      "menu": {"tab": {"index": 2, "label": "Lab"}},
      "lab": {"category": "Resources"},
      "skins": {"current": 0, "centred": null}
    })");
}

// Shows how the nested dump is flattened: the label under menu.tab becomes "tab" and the category
// under lab becomes "labCategory".
TEST(TapStudyJudgementTest, TheInterfaceIsWhatIsShownAndNotWhatRunsBehind) {
    const Json state = tap_study::InterfaceState(MenuDump());
    EXPECT_EQ(state["scene"], "Main");
    EXPECT_EQ(state["tab"], "Lab");
    EXPECT_EQ(state["labCategory"], "Resources");
    EXPECT_EQ(state["texts"].size(), 5u);
    // The game moving on behind the screen is no answer to a tap.
    Json later = MenuDump();
    later["frame"] = 301;
    later["hash"] = "1111111111111111";
    // The save now says 223 while the text on screen still says "224", so the state has to come
    // from what is drawn and not from the save.
    later["save"]["CurrentRunData"]["CurrentHoney"] = 223;
    EXPECT_EQ(tap_study::InterfaceState(later), state);
    // An empty string is how StateDifference says that two states are equal.
    EXPECT_EQ(tap_study::StateDifference(state, tap_study::InterfaceState(later)), "");
}

TEST(TapStudyJudgementTest, EachDifferenceIsTold) {
    struct Case {
        // The whole expected sentence, compared exactly, so a change that also caused a second
        // difference would fail its case.
        const char* says;
        // Edits the raw dump and not the finished state, so a case covers both the reading by
        // InterfaceState and the comparison.
        std::function<void(Json&)> change;
    };
    // Single values read as name, old, arrow, new, with "none" standing for null. Lists read as +
    // for what came and - for what went, and a pure swap of order has wording of its own.
    const Case cases[] = {
        {"scene Main -> GameScene", [](Json& d) { d["scene"] = "GameScene"; }},
        {"overlays +\"Tip\"", [](Json& d) { d["overlays"].push_back("Tip"); }},
        {"tip none -> Welcome!", [](Json& d) { d["tip"] = "Welcome!"; }},
        {"toast none -> Hold to harvest", [](Json& d) { d["toast"] = "Hold to harvest"; }},
        {"tab Lab -> Shop", [](Json& d) { d["menu"]["tab"]["label"] = "Shop"; }},
        {"labCategory Resources -> Hive", [](Json& d) { d["lab"]["category"] = "Hive"; }},
        {"centredSkin none -> 1", [](Json& d) { d["skins"]["centred"] = 1; }},
        {"texts +\"Lab Unlocked\"", [](Json& d) { d["ui"]["texts"].push_back("Lab Unlocked"); }},
        // What came first, then what went.
        {"texts +\"216\" -\"224\"", [](Json& d) { d["ui"]["texts"][4] = "216"; }},
        {"texts in another order",
         [](Json& d) { std::swap(d["ui"]["texts"][0], d["ui"]["texts"][1]); }},
        {"\"Wax Merge Level\" greyed out",
         [](Json& d) { d["ui"]["buttons"][1]["interactable"] = false; }},
        {"\"Wax Merge Level\" shows \"20\"", [](Json& d) { d["ui"]["buttons"][1]["text"] = "20"; }},
        {"buttons +\"Close\"",
         [](Json& d) {
             // This button has no "text" key, unlike the two in the dump, and must still be told
             // by its label.
             d["ui"]["buttons"].push_back({{"label", "Close"}, {"interactable", true}});
         }},
        {"slider \"\" 0.25 -> 0.5", [](Json& d) { d["ui"]["sliders"][0]["value"] = 0.5; }},
        {"selected \"House lv.1\"",
         [](Json& d) {
             // "hive" is null in the untouched dump; the assignment replaces it with an object
             // whose selected thing has a name.
             d["hive"] = {{"selected", {{"name", "House lv.1"}}}};
         }},
        {"walkerSelected none -> Gardener",
         [](Json& d) {
             // The extra pair of braces makes "walkers" an array holding one object; with one pair
             // fewer it would be the object itself.
             d["garden"] = {{"walkers", {{{"name", "Gardener"}, {"selected", true}}}}};
         }},
    };
    const Json untouched = tap_study::InterfaceState(MenuDump());
    for (const Case& c : cases) {
        // A fresh dump for each case keeps one change from carrying over into the next.
        Json dump = MenuDump();
        c.change(dump);
        EXPECT_EQ(tap_study::StateDifference(untouched, tap_study::InterfaceState(dump)), c.says);
    }
}

// Four things change, three are told and the rest become "1 more". The order is StateDifference's
// own: the tip is set before the overlay and told before it, but the added text comes last and is
// the one left out.
TEST(TapStudyJudgementTest, ManyDifferencesAreToldThreeAtATime) {
    Json dump = MenuDump();
    dump["scene"] = "GameScene";
    dump["tip"] = "Hello";
    dump["overlays"].push_back("Tip");
    dump["ui"]["texts"].push_back("Hello");
    EXPECT_EQ(tap_study::StateDifference(tap_study::InterfaceState(MenuDump()),
                                         tap_study::InterfaceState(dump)),
              "scene Main -> GameScene; tip none -> Hello; overlays +\"Tip\"; 1 more");
}

TEST(TapStudyJudgementTest, PixelsAreCountedOneByOne) {
    tap_study::Frame a{4, 2, std::vector<uint32_t>(8, 0xFF000000u)};
    tap_study::Frame b = a;
    EXPECT_EQ(tap_study::DifferentPixels(a, b), 0u);
    // The first and the last pixel are changed, one by a single bit and one in all its colour
    // bits. Each counts as one, so the size of a difference does not matter and neither end is
    // skipped.
    b.pixels[0] = 0xFF000001u;
    b.pixels[7] = 0xFFFFFFFFu;
    EXPECT_EQ(tap_study::DifferentPixels(a, b), 2u);
    // Frames of two sizes differ everywhere.
    const tap_study::Frame c{2, 2, std::vector<uint32_t>(4, 0xFF000000u)};
    // Eight is the full count of the 4 by 2 frame, not the four pixels the smaller frame could be
    // compared on.
    EXPECT_EQ(tap_study::DifferentPixels(a, c), 8u);
}

TEST(TapStudyJudgementTest, ATapIsAnsweredByTheInterfaceOrByMoreThanThresholdPixels) {
    const Json state = tap_study::InterfaceState(MenuDump());
    Json changed = MenuDump();
    changed["ui"]["texts"].push_back("No Smoke Availible");
    struct Case {
        // The state after the tap, judged against the untouched one.
        Json tapped;
        size_t pixels;
        bool answered;
        const char* why;
    };
    // The default threshold is exclusive: 200 differing pixels are still no answer, 201 are. The
    // last row has no differing pixels at all and is answered by its new text alone.
    const Case cases[] = {
        {state, 0, false, "nothing changed"},
        {state, 200, false, "only 200 pixels differ"},
        {state, 201, true, "201 pixels differ"},
        {tap_study::InterfaceState(changed), 0, true, "texts +\"No Smoke Availible\""},
    };
    for (const Case& c : cases) {
        const tap_study::Verdict v = tap_study::Judge(state, c.tapped, c.pixels);
        EXPECT_EQ(v.answered, c.answered) << c.why;
        EXPECT_EQ(v.why, c.why);
    }
    // The fourth argument replaces the default threshold: 50 is above 49, though it would fail
    // against 200.
    EXPECT_TRUE(tap_study::Judge(state, state, 50, 49).answered);
}

TEST(TapStudyJudgementTest, TheReportCountsTheDeadTaps) {
    // The false marks a tap that nothing answered, which the report counts as dead; the text after
    // it is the reason the table prints.
    tap_study::Tap dead{"Honey", "label", 179, 54, "nothing", false, "nothing changed", 0};
    tap_study::Tap answered{"Hives", "tab", 330, 1810, "button \"Hives\"", true, "tab", 5000};
    // Three taps and one make 4, with the dead one on both screens: 2 of 4 is 0.5 overall, and 1
    // of 3 is 33.3 % for the first screen. The last field is the screen's problem, empty when
    // there is none.
    const std::vector<tap_study::Screen> screens = {
        {"Shop tab", {dead, answered, answered}, ""},
        {"Hive", {dead}, "the untouched run does not repeat"},
    };
    const Json j = tap_study::ToJson(screens);
    EXPECT_EQ(j["taps"], 4);
    EXPECT_EQ(j["dead"], 2);
    // The JSON gives the share as a fraction from 0 to 1, while the table prints the same figure
    // as a percentage.
    EXPECT_DOUBLE_EQ(j["shareDead"].get<double>(), 0.5);
    EXPECT_EQ(j["screens"][0]["dead"], 1);
    // A screen with a problem is still counted: its one dead tap is part of the totals above.
    EXPECT_EQ(j["screens"][1]["problem"], "the untouched run does not repeat");
    const std::string table = tap_study::Table(screens);
    EXPECT_NE(table.find("Shop tab: 3 taps, 1 dead (33.3 %)"), std::string::npos) << table;
    EXPECT_NE(table.find("DEAD     nothing changed (on nothing)"), std::string::npos) << table;
    EXPECT_NE(table.find("!! the untouched run does not repeat"), std::string::npos) << table;
    EXPECT_NE(table.find("Total: 4 taps, 2 dead, 50.0 % dead"), std::string::npos) << table;
}

}  // namespace
