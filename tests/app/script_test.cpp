// The script runner against a live engine: commands, their errors and the dump.
#include <gtest/gtest.h>

#include <sstream>

#include <fmt/format.h>

#include "app/app.h"
#include "app/script.h"
#include "engine/ui.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/level_manager.h"
#include "tests/support/saved_hive.h"

namespace {

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetWallClock(std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-22T10:00:00Z"), true));
        engine.RegisterScene("Menu", [this](engine::Scene& scene) {
            auto* canvas = scene.Create<engine::Canvas>();
            auto* ok = engine::Button::Create(scene, canvas, "Press me", {100, 100, 300, 100});
            ok->Keep(ok->onClick.Subscribe([this] { ++clicks; }));
            auto* off = engine::Button::Create(scene, canvas, "Locked", {100, 300, 300, 100});
            off->interactable = false;
            auto* under = engine::Button::Create(scene, canvas, "Under", {100, 500, 300, 100});
            (void)under;
            auto* cover = scene.Create<engine::Panel>();
            cover->SetParent(canvas);
            cover->SetRect(0, 450, 1080, 200);
            volume = scene.Create<engine::Slider>();
            volume->SetParent(canvas);
            volume->SetRect(100, 800, 600, 80);
            volume->automationLabel = "Volume";
            volume->Keep(volume->onValueChanged.Subscribe([this](float) { ++changes; }));
            auto* frozen = scene.Create<engine::Slider>();
            frozen->SetParent(canvas);
            frozen->SetRect(100, 1000, 600, 80);
            frozen->automationLabel = "Frozen";
            frozen->interactable = false;
            // A stored name or a table's text need not be UTF-8.
            engine::Text::Create(scene, canvas, "Hive \xC3(\xFF", {100, 1200, 600, 80});
        });
        engine.RegisterScene("Other", [](engine::Scene&) {});
        engine.LoadScene("Menu");
    }
    int Run(const std::string& script) {
        std::istringstream in(script);
        err.str("");
        return runner.Run(in, "test", err);
    }
    engine::NullPlatform platform;
    engine::Engine engine{platform};
    std::ostringstream out, err;
    app::ScriptRunner runner{engine, out, [this] { return app::DumpState(engine); }};
    int clicks = 0;
    engine::Slider* volume = nullptr;
    int changes = 0;
};

TEST_F(ScriptTest, ClicksButtonsByLabelAndChecksTheDump) {
    EXPECT_EQ(Run("step\n"
                  "button \"Press me\"\n"
                  "tap 250 150\n"
                  "expect /scene Menu\n"
                  "expect /ui/buttons/1/interactable false\n"
                  "expecttext Locked\n"
                  "expectnotext Nothing\n"),
              0)
        << err.str();
    // One click comes from the label and one from the tap at 250, 150, the middle of the rectangle
    // that starts at 100, 100 and is 300 by 100.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptTest, ADumpWritesBytesThatAreNotUtf8AsReplacementCharacters) {
    EXPECT_EQ(Run("step\ndump\nexpecttext nothing\n"), 1);
    EXPECT_NE(out.str().find("\"Hive \xEF\xBF\xBD(\xEF\xBF\xBD\""), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("\"nothing\" is not shown (shown: "), std::string::npos) << err.str();
}

TEST_F(ScriptTest, FailuresNameTheLineAndTheReason) {
    struct Case {
        const char* script;
        // Only a part of the expected text, such as a list of visible buttons that breaks off
        // after the first.
        const char* message;
    };
    const Case cases[] = {
        {"step\nbutton Missing\n", "test:2: no visible button \"Missing\" (visible: \"Press me\""},
        {"step\nbutton Locked\n", "test:2: button \"Locked\" is not interactable"},
        {"step\nbutton Under\n", "test:2: button \"Under\" is covered"},
        {"frobnicate\n", "test:1: unknown command 'frobnicate'"},
        {"step x\n", "test:1: step takes a whole number"},
        {"tap 1\n", "test:1: usage: tap|press|move X Y"},
        {"key hyper\n", "test:1: unknown key 'hyper'"},
        {"advance soon\n", "test:1: advance takes a duration"},
        {"waitscene Other 0.5\n", "test:1: scene \"Other\" was not shown within 0.5 s"},
        {"step\nexpect /scene Other\n",
         "test:2: expected /scene to be \"Other\", but it is \"Menu\""},
        {"expect /nothing 1\n", "test:1: the dump has nothing at /nothing"},
        {"screenshot /tmp/x.png\n", "test:1: screenshot /tmp/x.png failed"},
        {"button \"open\n", "test:1: unterminated quote"},
        {"step\nslider Loud 0.5\n",
         "test:2: no visible slider \"Loud\" (visible: \"Volume\", \"Frozen\")"},
        {"step\nslider Frozen 0.5\n", "test:2: slider \"Frozen\" is not interactable"},
        {"step\nslider Volume 1.5\n", "test:2: slider \"Volume\" runs from 0 to 1, not 1.5"},
        {"step\nslider Volume half\n", "test:2: slider takes a number, not 'half'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

// A slider is set where a press puts it, through the pointer, and the dump shows it.
TEST_F(ScriptTest, SetsALabelledSliderByPressingIt) {
    EXPECT_EQ(Run("step\n"
                  "slider Volume 0.25\n"
                  "expect /ui/sliders/0/label Volume\n"
                  "expect /ui/sliders/0/value 0.25\n"
                  "expect /ui/sliders/1/interactable false\n"),
              0)
        << err.str();
    EXPECT_FLOAT_EQ(volume->value, 0.25f);
    // A single change means the value was reached by the press itself, with no other value on the
    // way.
    EXPECT_EQ(changes, 1) << "the press lands on the value asked for";
    // The pointer must be let go afterwards, or the next command would start in the middle of a
    // press.
    EXPECT_FALSE(engine.Input().PointerHeld());
}

TEST_F(ScriptTest, TimeAndLifecycleCommands) {
    ASSERT_EQ(Run("step\nadvance 2h30m\nwait 1\n"), 0) << err.str();
    // 1 + 60 frames of 1/60 s, plus the jump.
    EXPECT_EQ(engine::FormatIsoDateTime(engine.Wall().UtcNow()), "2026-12-22T12:30:01.0166666Z");
    // One frame for the step and 60 for the second of waiting; the jump of two and a half hours
    // moves the wall clock without running a frame.
    EXPECT_EQ(engine.Time().FrameCount(), 61);
    // Quitting ends the script with success, and the lines after it are not run.
    EXPECT_EQ(Run("quit\necho never\n"), 0);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(out.str().find("never"), std::string::npos);
}

// The observing commands leave the game where it was, even when describing it draws numbers
// (as the hive's searches do): the same generator state and no frame run, each command on its own.
TEST_F(ScriptTest, ObservingCommandsLeaveTheGameAsItWas) {
    // This runner's dump draws a random number each time, so the checks pass only if the runner
    // puts the generator back afterwards.
    app::ScriptRunner drawing{engine, out, [this] {
                                  (void)engine.Rng().NextU64();
                                  return app::DumpState(engine);
                              }};
    // Runs one line by itself and compares the generator state and the frame count before and
    // after, so a failure names the command that caused it.
    auto observe = [&](const std::string& line) {
        const auto before = engine.Rng().State();
        const int64_t frame = engine.Time().FrameCount();
        std::istringstream in(line + "\n");
        err.str("");
        const int code = drawing.Run(in, "observe", err);
        EXPECT_EQ(engine.Rng().State(), before) << line;
        EXPECT_EQ(engine.Time().FrameCount(), frame) << line;
        return code;
    };
    const std::string file = ::testing::TempDir() + "observe-dump.json";
    // Before the first frame there is nothing to show, and a screenshot runs no frame to have
    // something (it fails on the null platform either way).
    EXPECT_EQ(observe("screenshot " + file + ".png"), 1);
    // Must come after the screenshot above, which needs an engine that has not run a frame yet.
    ASSERT_EQ(Run("step\n"), 0) << err.str();
    // The count of three buttons includes the locked and the covered one.
    for (const std::string& line : std::vector<std::string>{
             "dump", "dump " + file, "expect /scene Menu", "expectcount /ui/buttons 3",
             "expectatleast /frame 1", "expecttext Locked", "expectnotext Nothing"})
        EXPECT_EQ(observe(line), 0) << line << ": " << err.str();
    // A failing check observes only too.
    EXPECT_EQ(observe("expect /scene Other"), 1);
}

// The hive's own commands against a hive opened as the game opens it: a cell a finger could not
// reach, off the screen or under the interface, is not tapped, and the command says which.
class HiveCommandTest : public testing_support::SavedHiveTest {
protected:
    void SetUp() override {
        SavedHiveTest::SetUp();
        app::AddGameCommands(runner, engine);
        Open();
        engine.RunFrames(60);
    }
    int Run(const std::string& script) {
        std::istringstream in(script);
        err.str("");
        return runner.Run(in, "test", err);
    }
    // The first revealed or hidden cell of the comb's field whose centre is at a screen point
    // that `fits`, as "I J".
    template <class F>
    std::string CellWhere(F fits) {
        const game::HexMapScript* map = Manager().LevelManager->InsideHexMap;
        for (const game::HexTile* cell : map->AllHexes) {
            const engine::Vec2 at = engine.MainCamera().WorldToScreen(cell->Position().XY());
            if (fits(at))
                return fmt::format("{} {}", cell->CoordI, cell->CoordJ);
        }
        return "";
    }
    static bool OnScreen(engine::Vec2 at) {
        return at.x >= 0 && at.y >= 0 && at.x <= 1080 && at.y <= 1920;
    }

    std::ostringstream out, err;
    app::ScriptRunner runner{engine, out, [this] { return app::DumpState(engine); }};
};

TEST_F(HiveCommandTest, ACellOffTheScreenOrUnderTheInterfaceIsNotTapped) {
    const std::string covered = CellWhere(
        [this](engine::Vec2 at) { return OnScreen(at) && engine.UI().IsPointerOverUI(at); });
    const std::string off = CellWhere([](engine::Vec2 at) { return !OnScreen(at); });
    const std::string clear = "22 22";  // the throne, in the middle of the screen
    ASSERT_FALSE(covered.empty());
    ASSERT_FALSE(off.empty());
    auto named = [](const std::string& cell) {
        return fmt::format("cell ({}, {})", cell.substr(0, cell.find(' ')),
                           cell.substr(cell.find(' ') + 1));
    };
    const std::string under = named(covered) + " is under the interface";
    const std::string gone = named(off) + " is off the screen";
    struct Case {
        std::string line;
        std::string says;
    };
    const Case cases[] = {
        {"tapcell " + covered, under},
        {"presscell " + covered, under},
        {"movecell " + covered, under},
        {"doubletapcell " + covered, under},
        {"dragcell " + covered + " " + clear, under},
        {"dragcell " + clear + " " + covered, under},
        {"tapcell " + off, gone},
        {"movecell " + off, gone},
        {"dragcell " + clear + " " + off, gone},
        {"dragcell " + off + " " + clear, gone},
    };
    for (const Case& c : cases) {
        const int64_t frame = engine.Time().FrameCount();
        EXPECT_EQ(Run(c.line + "\n"), 1) << c.line;
        EXPECT_NE(err.str().find("test:1: " + c.says), std::string::npos)
            << c.line << ": " << err.str();
        // Nothing was pressed, and no frame ran.
        EXPECT_EQ(engine.Time().FrameCount(), frame) << c.line;
        EXPECT_FALSE(engine.Input().PointerHeld()) << c.line;
    }
    // A cell a finger reaches is tapped.
    ASSERT_EQ(Run("tapcell " + clear + "\nexpect /hive/selected/name \"Throne lv.1\"\n"), 0)
        << err.str();
}

}  // namespace
