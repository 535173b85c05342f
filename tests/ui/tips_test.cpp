// Tutorial tips against a live engine with the "Tip" overlay scene registered: opening, stepping
// by button and Escape, frozen time, flags, post actions, and the lists themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "tests/support/fresh_run.h"
#include "ui/tips.h"

using namespace engine;
using namespace game;

namespace {

// Checks tutorial tips against a real engine stepped frame by frame at 60 frames a second. SetUp
// loads a small scene whose object owns the tips; a test then hands a list to TipHelper, lets the
// overlay open for about a second, and steps it with taps or Escape. TipHelper is shared by every
// list, so much of the checking is about overlap: one list opening while another shows or fades,
// whose post action runs, and when the frozen time scale comes back. Waits are counted in frames,
// which pass even while game time stands still.
constexpr double kFrame = 1.0 / 60.0;

class TipsTest : public ::testing::Test {
protected:
    // The builder given to RegisterScene is what fills owner, so a test may use owner only once
    // the Menu scene has been loaded and a frame has run.
    void SetUp() override {
        testing_support::ResetRun();
        RegisterTipScene(engine);
        engine.RegisterScene("Menu", [this](Scene& s) { owner = s.Create<Object>(); });
        engine.LoadScene("Menu");
        engine.Frame();
    }
    // TipHelper is reached through static calls, so its state can outlive one test's engine; the
    // run is reset both before and after each test.
    void TearDown() override { testing_support::ResetRun(); }

    void RunSeconds(double seconds) {
        // Rounds to the nearest frame, because the division can land just under a whole number and
        // a plain cast would then drop a frame. 1.1 seconds gives 66 frames, 0.2 gives 12.
        engine.RunFrames(static_cast<int>(std::lround(seconds / kFrame)));
    }
    // Past the scene load and the fade-in.
    void Open(const std::vector<std::string>& lines, bool& flag,
              std::function<void()> post = nullptr) {
        // A line appears about one second after loading, so 66 frames are enough to get past the
        // opening. A caller that needs to look at the opening itself must call LoadTips directly.
        TipHelper::LoadTips(owner, lines, flag, std::move(post));
        RunSeconds(1.1);
    }
    // Aims at the middle of the button as it lies on the screen. Press and release get a frame
    // each, so the engine sees them as two separate changes.
    void TapNext() {
        Button* next = engine.UI().FindVisibleButton("Next");
        ASSERT_NE(next, nullptr);
        const Rect r = next->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // Takes two frames: the press is handled in the first and the release in the second. Tests
    // that measure time from a press must allow for that extra frame.
    void PressEscape() {
        engine.Input().PressKey(Key::Escape);
        engine.Frame();
        engine.Input().ReleaseKey(Key::Escape);
        engine.Frame();
    }
    // Matches the whole string of a visible Text widget; the cast passes over widgets of other
    // types.
    bool TextVisible(const std::string& text) {
        bool seen = false;
        engine.UI().ForEachVisible([&](Widget& w) {
            if (auto* t = dynamic_cast<Text*>(&w))
                seen = seen || t->text == text;
        });
        return seen;
    }
    // Counts instead of using FindScene, because two overlays can be loaded at once and finding
    // one would not tell them apart from a single overlay.
    int TipScenes() const {
        int n = 0;
        for (const auto& s : engine.LoadedScenes())
            n += s->Name() == "Tip";
        return n;
    }

    // Must stay declared before engine, which is built from it: members are constructed in this
    // order and destroyed in reverse.
    NullPlatform platform;
    Engine engine{platform};
    Object* owner = nullptr;
    const std::vector<std::string> lines{"One.", "Two.", "Three."};
};

TEST_F(TipsTest, OpensAfterItsSceneLoadsAndTheFadeWithTheFirstLineAndTimeFrozen) {
    // An unusual pace, so that the remembered scale cannot be confused with the default of 1.
    engine.Time().SetTimeScale(1.5f);
    bool flag = false;
    TipHelper::LoadTips(owner, lines, flag, nullptr);
    EXPECT_TRUE(flag) << "set when the list starts, not when it is read";
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    EXPECT_EQ(TipHelper::OriginalTimeScale(), 1.5f);

    engine.Frame();
    EXPECT_NE(engine.FindScene("Tip"), nullptr);
    // With the frame above this makes 55 frames, just short of the full second, so no line may
    // show yet. The 12 frames further down bring it to 67, past the opening.
    RunSeconds(0.9);
    EXPECT_EQ(TipHelper::ShownLine(), std::nullopt);

    // Read after the freeze, so the exact comparison below holds only if the scale is truly zero
    // during the rest of the opening.
    const double gameTime = engine.Time().Time();
    RunSeconds(0.2);
    EXPECT_EQ(TipHelper::ShownLine(), "One.");
    EXPECT_TRUE(TextVisible("One."));
    EXPECT_NE(engine.UI().FindVisibleButton("Next"), nullptr);
    EXPECT_EQ(engine.Time().Time(), gameTime) << "game time stands still while she talks";
}

enum class StepBy { Button, Escape };

// Runs the same steps once through the Next button and once through Escape, so both inputs must
// behave alike.
class TipStepTest : public TipsTest, public ::testing::WithParamInterface<StepBy> {
protected:
    void Step() {
        if (GetParam() == StepBy::Button)
            TapNext();
        else
            PressEscape();
    }
};

TEST_P(TipStepTest, StepsThroughTheLinesAndClosesAfterTheLast) {
    engine.Time().SetTimeScale(2.0f);
    bool flag = false;
    Open(lines, flag);
    Step();
    EXPECT_EQ(TipHelper::ShownLine(), "Two.");
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    Step();
    EXPECT_EQ(TipHelper::ShownLine(), "Three.");
    Step();
    // The line and the freeze go at the moment of closing, while the overlay scene stays loaded to
    // fade. That is why the scene is looked for only after another 1.6 seconds.
    EXPECT_EQ(TipHelper::ShownLine(), std::nullopt);
    EXPECT_EQ(engine.Time().TimeScale(), 2.0f) << "restored when the last line closes";

    // More presses while it fades out do nothing.
    PressEscape();
    RunSeconds(1.6);
    EXPECT_EQ(engine.FindScene("Tip"), nullptr);
    EXPECT_EQ(engine.Time().TimeScale(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(ButtonAndEscape, TipStepTest,
                         ::testing::Values(StepBy::Button, StepBy::Escape), [](const auto& info) {
                             // This becomes the last part of the test's name, where GoogleTest
                             // accepts only letters, digits and underscores.
                             return std::string(info.param == StepBy::Button ? "Button" : "Escape");
                         });

TEST_F(TipsTest, ThePostActionRunsOneAndAHalfRealSecondsAfterClosingWithTimeRestored) {
    bool flag = false;
    // The negative start values here and in scaleInAction cannot come from a real run, so an
    // action that never ran fails the checks below.
    double closedAt = 0.0, ranAt = -1.0;
    float scaleInAction = -1.0f;
    int runs = 0;
    Open({"Only line."}, flag, [&] {
        ++runs;
        ranAt = engine.Time().UnscaledTime();
        scaleInAction = engine.Time().TimeScale();
    });
    PressEscape();
    closedAt = engine.Time().UnscaledTime() - kFrame;  // the press was taken one frame back
    // 78 frames, or 79 counted from the press: about 1.32 seconds, too early for the action. The
    // next 24 frames reach about 1.72 seconds, so the due time of 1.5 lies between the two checks.
    RunSeconds(1.3);
    EXPECT_EQ(runs, 0);
    RunSeconds(0.4);
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(ranAt - closedAt, 1.5, 1.5 * kFrame);
    EXPECT_EQ(scaleInAction, 1.0f);
    // The stored action is cleared once it has run; the further second below shows that it does
    // not run again.
    EXPECT_FALSE(TipHelper::postAction());
    RunSeconds(1.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(TipsTest, ASecondLoadWithItsFlagSetShowsNothingButReplacesThePostAction) {
    bool first = false, seen = true;
    std::vector<std::string> ran;
    Open(lines, first, [&] { ran.push_back("first"); });
    // The flag is already true, so the list is skipped, yet its action still takes the place of
    // the one waiting for the open list. Closing the first list therefore runs only "second".
    TipHelper::LoadTips(owner, {"Never shown."}, seen, [&] { ran.push_back("second"); });
    RunSeconds(1.2);
    EXPECT_EQ(TipScenes(), 1);
    EXPECT_EQ(TipHelper::ShownLine(), "One.");

    for (int i = 0; i < 3; ++i)
        PressEscape();
    RunSeconds(1.6);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

TEST_F(TipsTest, AnAlreadySeenListLeavesTimeAndScreenAlone) {
    bool seen = true;
    TipHelper::LoadTips(owner, lines, seen, nullptr);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    // Longer than a full opening, so an overlay that was wrongly started would have been loaded by
    // now.
    RunSeconds(1.5);
    EXPECT_EQ(engine.FindScene("Tip"), nullptr);
}

TEST_F(TipsTest, WithTipsSwitchedOffNothingIsShownOrRecorded) {
    TipHelper::DEBUG_SHOWTIPS() = false;
    bool flag = false;
    // A real action is passed so that the empty postAction below proves it was not stored. This
    // differs from a list already seen, which does store its action.
    TipHelper::LoadTips(owner, lines, flag, [] {});
    EXPECT_FALSE(flag);
    EXPECT_FALSE(TipHelper::postAction());
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    RunSeconds(1.5);
    EXPECT_EQ(engine.FindScene("Tip"), nullptr);
}

TEST_F(TipsTest, AThrowAwayFlagShowsTheMessageEveryTimeEvenFromAPostAction) {
    // The mailbox shows its letter with a fresh flag each time; here the second opening comes
    // from the first one's post action, while the first overlay is still loaded.
    bool once = false;
    Open({"A letter."}, once, [this] {
        // This flag dies when the action returns, so LoadTips must be finished with it by then and
        // may not keep a reference to it.
        bool fresh = false;
        TipHelper::LoadTips(owner, {"Another letter."}, fresh, nullptr);
    });
    PressEscape();
    // Covers the 1.5 seconds before the action runs; the next 1.1 seconds cover the opening of the
    // second letter.
    RunSeconds(1.6);
    RunSeconds(1.1);
    EXPECT_EQ(TipHelper::ShownLine(), "Another letter.");
    EXPECT_EQ(TipScenes(), 1) << "the first overlay is gone, the second stays";
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    PressEscape();
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
}

TEST_F(TipsTest, PressesWhileTheOverlayOpensReachNothingAndNextWaitsForTheFirstLine) {
    // A button of the scene below, where the overlay will lie.
    auto* canvas = owner->GetScene().Create<Canvas>();
    Button* below = Button::Create(owner->GetScene(), canvas, "Below", {100, 1100, 880, 600});
    int clicks = 0;
    const Subscription counted = below->onClick.Subscribe([&clicks] { ++clicks; });
    engine.Frame();
    const Rect r = below->ScreenRect();
    const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    auto tapBelow = [&] {
        engine.Input().MovePointer(at);
        engine.Input().PressPointer(at);
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    };
    // One tap before any tip proves that the position hits the button. Without it, an unchanged
    // count later on would prove nothing.
    tapBelow();
    ASSERT_EQ(clicks, 1);

    bool flag = false;
    TipHelper::LoadTips(owner, lines, flag, nullptr);
    // From the first frame of the opening to its end, every press is the overlay's.
    bool nextEverUsable = false;
    // The limit is on unscaled time, because game time is frozen and would never reach it. If the
    // overlay fails to open, the loop still ends.
    while (!TipHelper::ShownLine() && engine.Time().UnscaledTime() < 10.0) {
        Button* next = engine.UI().FindVisibleButton("Next");
        // Next may not exist yet, hence the null check. The flag stays true once set, so a single
        // usable frame is enough to fail the test.
        nextEverUsable = nextEverUsable || (next && next->interactable);
        tapBelow();
    }
    EXPECT_EQ(clicks, 1) << "a press under the opening overlay went through";
    EXPECT_FALSE(nextEverUsable) << "Next looked usable before there was a line to step";
    EXPECT_EQ(TipHelper::ShownLine(), "One.");
    Button* next = engine.UI().FindVisibleButton("Next");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->interactable);
    tapBelow();
    EXPECT_EQ(clicks, 1) << "a press under the shown overlay went through";

    // Once it closes, the screen below takes presses again at once, while the overlay fades.
    for (int i = 0; i < 3; ++i)
        PressEscape();
    // Makes sure the overlay is still loaded, so the tap that follows really happens during the
    // fade.
    ASSERT_NE(engine.FindScene("Tip"), nullptr);
    tapBelow();
    EXPECT_EQ(clicks, 2);
}

TEST_F(TipsTest, TwoListsOpenAtOnceKeepTimeStillUntilBothCloseAndThenRestoreThePaceBefore) {
    engine.Time().SetTimeScale(1.5f);
    bool first = false, second = false;
    Open({"First."}, first);
    // Time is already at zero when this list opens. If that zero were taken as the pace to
    // restore, the game would stay frozen after both had closed.
    Open({"Second."}, second);
    std::vector<TipObject*> open;
    for (const auto& s : engine.LoadedScenes())
        for (TipObject* tip : s->All<TipObject>())
            open.push_back(tip);
    ASSERT_EQ(open.size(), 2u);
    // Calling each overlay directly lets the test choose which one closes. Both lists have a
    // single line, so one call is enough.
    open[0]->CloseTipsClicked();
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f) << "the other list still shows";
    open[1]->CloseTipsClicked();
    EXPECT_EQ(engine.Time().TimeScale(), 1.5f);
    RunSeconds(1.6);
    EXPECT_EQ(TipScenes(), 0);
    EXPECT_EQ(engine.Time().TimeScale(), 1.5f);
}

TEST_F(TipsTest, AListOpenedWhileAnotherFadesOutKeepsItsOwnPostAction) {
    bool first = false, second = false;
    std::vector<std::string> ran;
    std::vector<bool> shownWhenRan;
    auto record = [&](const char* name) {
        // name is copied because the returned action outlives the call to record; the two vectors
        // belong to the test and are shared by reference.
        return [&ran, &shownWhenRan, name] {
            ran.push_back(name);
            shownWhenRan.push_back(TipHelper::ShownLine().has_value());
        };
    };
    Open({"First."}, first, record("first"));
    PressEscape();
    RunSeconds(0.2);
    TipHelper::LoadTips(owner, {"Second."}, second, record("second"));
    // About 1.32 seconds after the first list closed: the second line is up, but the first action
    // is not yet due. The next 0.3 seconds bring it to about 1.62, past the 1.5 mark.
    RunSeconds(1.1);
    EXPECT_EQ(TipHelper::ShownLine(), "Second.");
    EXPECT_TRUE(ran.empty());
    RunSeconds(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    PressEscape();
    RunSeconds(1.6);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(shownWhenRan, (std::vector<bool>{true, false}))
        << "the first ran under the second's line, the second only after its own closed";
}

struct ListCase {
    const char* name;
    size_t lines;
    const char* first;
};

// The table must follow the order of TipDialogue::All(), as entries are compared by position. The
// size check comes first so that cases is not indexed past its end.
TEST(TipDialogueTest, EveryListHasItsLineCountAndFirstLine) {
    const ListCase cases[] = {
        {"GameStart", 3, "Hello Fellow Honey Farmer! Welcome to the wonderful world of Bees!"},
        {"HiveSelect", 4, "Here you can see your Hives!"},
        {"HiveWelcome", 5, "This is the Inside of the hive!"},
        {"FirstHoneyHarvest", 4, "Looks like your Hive has produced some honey!"},
        {"FirstLarvaeSelect", 4, "This is a bee larvae. Or a Bay-Bee as I like to say!"},
        {"WelcomeBack", 4, "Honey I'm home! Your Bees have been hard at work!"},
        {"UpgradeSelect", 4, "This is your research Lab!"},
        {"LabUnlocked", 4, "Your research lab is ready!"},
        {"ThroneSelected", 3, "This is the Royal Throne! The Queen Bee lives here."},
        {"QueenBeeSelected", 5, "It's the Queen! Every hive must have at least one to Survive."},
        {"BeeSelected", 4, "Bee Gentle when touching the bees!"},
        {"EjectBees", 4, "Nice work building up the hive!"},
        {"ConstructionBeeSelected", 4, "Forager Bee is a more mature bee."},
        {"ItemSelected", 3, "Wow you've Really Come a long way!"},
        {"HouseSelected", 3, "The house is where the bees sleep!"},
        {"HoneySelected", 4, "Your bees have started to produce honey!"},
        {"BeesWax", 4, "Beeswax is used to expand the hive and build homes"},
        {"TryPachinko", 3, "Swarms are used to fight off intruders"},
    };
    const auto& all = TipDialogue::All();
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(all[i].first, cases[i].name);
        const std::vector<std::string>& list = *all[i].second;
        ASSERT_EQ(list.size(), cases[i].lines);
        EXPECT_EQ(list[0], cases[i].first);
        for (const std::string& line : list)
            EXPECT_FALSE(line.empty());
    }
    // Compares addresses, so the table must point at the list itself and not at a copy with the
    // same text.
    EXPECT_EQ(&TipDialogue::TryPachinko, all.back().second);
}

}  // namespace
