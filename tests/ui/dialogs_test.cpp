// The shared dialogs against a live engine: real taps on their buttons, flashes timed on game
// time, the hint box and floating text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "ui/dialogs.h"

using namespace engine;
using namespace game;

namespace {

// The frame length that RunSeconds reckons with, and the unit for the tolerances on when an action
// ran.
constexpr double kFrame = 1.0 / 60.0;

// Builds one scene holding an ordinary button, the prompt, the reward flash, the hint box and a
// canvas for floating text. The tests then act as a player would, through pointer, keys and
// frames, and look at what the UI shows.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder fills the fixture's pointers, so they are null until SetUp has loaded the
        // scene.
        engine.RegisterScene("Menu", [this](Scene& s) {
            // Something on an ordinary screen, under where the prompt's backdrop lies.
            auto* screen = s.Create<Canvas>();
            below = Button::Create(s, screen, "Below", {40, 40, 300, 140});
            below->Keep(below->onClick.Subscribe([this] { ++belowClicks; }));
            prompt = CreateYesNoConfirmCanvas(s);
            reward = CreateRewardCanvas(s);
            hints = CreateMessageCanvas(s);
            floats = s.Create<Canvas>();
        });
        engine.LoadScene("Menu");
        engine.Frame();
    }

    // Taps a place, not a widget: whatever is uppermost at the centre of the rectangle gets the
    // pointer. That lets a test tap something covered or already hidden. Press and release each
    // get their own frame so that the engine sees both.
    void Tap(Widget* w) {
        const Rect r = w->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // Counts real frames, rounded to the nearest: 1.6 seconds are 96 frames. With a changed time
    // scale, the game time that passes is different.
    void RunSeconds(double seconds) {
        engine.RunFrames(static_cast<int>(std::lround(seconds / kFrame)));
    }
    // Compares addresses, so another widget with the same label or text does not count.
    bool Visible(const Widget* widget) {
        bool seen = false;
        engine.UI().ForEachVisible([&](Widget& w) { seen = seen || &w == widget; });
        return seen;
    }
    // The whole text must match, and only Text widgets are looked at.
    bool TextVisible(const std::string& text) {
        bool seen = false;
        engine.UI().ForEachVisible([&](Widget& w) {
            if (auto* t = dynamic_cast<Text*>(&w))
                seen = seen || t->text == text;
        });
        return seen;
    }

    // Must stay declared before the engine, which takes it in its constructor: members are built
    // in this order and destroyed in reverse.
    NullPlatform platform;
    Engine engine{platform};
    YesNoConfirmCanvas* prompt = nullptr;
    RewardCanvas* reward = nullptr;
    UIMessageScript* hints = nullptr;
    Canvas* floats = nullptr;
    Button* below = nullptr;
    int belowClicks = 0;
};

TEST_F(DialogsTest, DialogsStartHiddenAboveOrdinaryScreens) {
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_FALSE(reward->IsFlashing());
    EXPECT_FALSE(hints->IsShown());
    EXPECT_EQ(engine.UI().FindVisibleButton("Yes"), nullptr);
    EXPECT_EQ(engine.UI().FindVisibleButton("OK"), nullptr);
}

TEST_F(DialogsTest, YesRunsItsActionOnceWithBothButtonsDisabledThenHides) {
    int yes = 0, no = 0;
    bool buttonsOffDuringAction = false;
    prompt->ShowPrompt(
        "Sell the hive?",
        [&] {
            ++yes;
            // Read inside the action, because by the time the tap returns the prompt is hidden and
            // the moment has passed.
            buttonsOffDuringAction =
                !prompt->OKButton->interactable && !prompt->CancelButton->interactable;
        },
        [&] { ++no; });
    engine.Frame();
    EXPECT_TRUE(TextVisible("Sell the hive?"));
    EXPECT_EQ(prompt->PromptString, "Sell the hive?");
    EXPECT_EQ(engine.UI().FindVisibleButton("Yes"), prompt->OKButton);
    EXPECT_EQ(engine.UI().FindVisibleButton("No"), prompt->CancelButton);
    EXPECT_GE(prompt->OKButton->ScreenRect().h, 120.0f);

    Widget* ok = prompt->OKButton;
    Tap(ok);
    // The second tap lands where the button was. The count staying at 1 shows that a hidden prompt
    // does not answer again.
    Tap(ok);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_TRUE(buttonsOffDuringAction);
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_FALSE(Visible(ok));
}

TEST_F(DialogsTest, AnOpenPromptKeepsThePointerFromWhatLiesBelow) {
    // Both actions may be null; the buttons then only close the prompt.
    prompt->ShowPrompt("Really?", nullptr, nullptr);
    engine.Frame();
    Tap(below);
    EXPECT_EQ(belowClicks, 0);
    Tap(prompt->CancelButton);
    // The same tap now gets through, which shows that the prompt, and not a wrong position,
    // stopped the first one.
    Tap(below);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(DialogsTest, NoRunsTheNoActionOrSimplyCloses) {
    int yes = 0, no = 0;
    prompt->ShowPrompt(
        "Leave?", [&] { ++yes; }, [&] { ++no; });
    engine.Frame();
    Tap(prompt->CancelButton);
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(prompt->IsShown());

    prompt->ShowPrompt(
        "Leave?", [&] { ++yes; }, nullptr);
    engine.Frame();
    // The prompt was already answered once; showing it again must leave Yes ready to be tapped.
    EXPECT_TRUE(prompt->OKButton->interactable);
    Tap(prompt->CancelButton);
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(no, 1);
}

// The action runs first and the hiding comes after it, so a prompt reopened from its own action is
// open only until that action returns. Its text and actions stay recorded and can be shown again.
TEST_F(DialogsTest, AnActionThatReopensThePromptSeesItClosedRightAfter) {
    int second = 0;
    bool shownInsideAction = false;
    prompt->ShowPrompt(
        "First?",
        [&] {
            prompt->ShowPrompt(
                "Second?", [&] { ++second; }, nullptr);
            // Has to be noted here, since the prompt is closed again before the test could look.
            shownInsideAction = prompt->IsShown() && prompt->OKButton->interactable;
        },
        nullptr);
    engine.Frame();
    Tap(prompt->OKButton);
    EXPECT_TRUE(shownInsideAction);
    // Hidden after the action, whatever the action did; the reopened prompt is recorded.
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_EQ(prompt->PromptString, "Second?");

    // Shows the prompt again from its own recorded fields; the yes action that then runs is the
    // second one, stored while the first was still running.
    prompt->ShowPrompt(prompt->PromptString, prompt->YesAction, nullptr);
    engine.Frame();
    EXPECT_TRUE(TextVisible("Second?"));
    Tap(prompt->OKButton);
    EXPECT_EQ(second, 1);
}

TEST_F(DialogsTest, AFlashWithoutPictureShowsTheTextAlone) {
    reward->DoFlash(nullptr, kNoPicture, "+5 Honey");
    RunSeconds(0.5);
    EXPECT_TRUE(reward->IsFlashing());
    EXPECT_TRUE(TextVisible("+5 Honey"));
    EXPECT_FALSE(Visible(reward->RewardImage));
    ASSERT_FALSE(reward->RewardAnimator->History().empty());
    EXPECT_EQ(reward->RewardAnimator->History().back().name, "Reward");
    EXPECT_EQ(reward->RewardAnimator->CurrentState(), "Flash");

    Picture jar;
    jar.Circle({50, 50}, 40, Color::Rgb(0xF6C343));
    const PictureId id = engine.Pictures().Add(jar);
    // Starts half a second into the first flash, so the image hidden for the flash without a
    // picture has to come back.
    reward->DoFlash(nullptr, id, "A jar");
    RunSeconds(0.5);
    EXPECT_TRUE(Visible(reward->RewardImage));
    EXPECT_EQ(reward->RewardImage->picture, id);
    EXPECT_TRUE(TextVisible("A jar"));
}

// With the first start at 0 and the second at 0.5, the actions are due at 2.0 and 2.5. The checks
// fall at 2.1, when only the first has run, and at 2.6, when both have.
TEST_F(DialogsTest, OverlappingFlashesEachRunTheirActionTwoSecondsAfterTheirOwnStart) {
    std::vector<double> ranAt;
    const double start1 = engine.Time().Time();
    reward->DoFlash([&] { ranAt.push_back(engine.Time().Time()); }, kNoPicture, "first");
    RunSeconds(0.5);
    const double start2 = engine.Time().Time();
    reward->DoFlash([&] { ranAt.push_back(engine.Time().Time()); }, kNoPicture, "second");
    // The newer flash takes over the shared text at once, while the older one keeps its action.
    EXPECT_EQ(reward->RewardText->text, "second");

    RunSeconds(1.6);
    ASSERT_EQ(ranAt.size(), 1u);
    // An action can only run on a frame, so one and a half frames, 25 milliseconds, are allowed
    // either way.
    EXPECT_NEAR(ranAt[0] - start1, 2.0, 1.5 * kFrame);
    EXPECT_TRUE(reward->IsFlashing()) << "the second flash is still on";

    RunSeconds(0.5);
    ASSERT_EQ(ranAt.size(), 2u);
    EXPECT_NEAR(ranAt[1] - start2, 2.0, 1.5 * kFrame);
    EXPECT_FALSE(reward->IsFlashing());
}

struct FlashPace {
    const char* name;
    float timeScale;
    // How long the test runs by the real clock; game time is this multiplied by timeScale.
    double realSeconds;
    bool ran;
};

class FlashPaceTest : public DialogsTest, public ::testing::WithParamInterface<FlashPace> {};

TEST_P(FlashPaceTest, TheFlashWaitsOnGameTime) {
    const FlashPace p = GetParam();
    engine.Time().SetTimeScale(p.timeScale);
    bool ran = false;
    reward->DoFlash([&] { ran = true; }, kNoPicture, "+1 Swarm");
    RunSeconds(p.realSeconds);
    EXPECT_EQ(ran, p.ran);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Scales, FlashPaceTest,
                         ::testing::Values(FlashPace{"FrozenHolds", 0.0f, 10.0, false},
                                           FlashPace{"DoubleNotBeforeOneSecond", 2.0f, 0.9, false},
                                           FlashPace{"DoubleAfterOneSecond", 2.0f, 1.1, true},
                                           FlashPace{"NormalNotBeforeTwo", 1.0f, 1.9, false},
                                           FlashPace{"NormalAfterTwo", 1.0f, 2.1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsTest, HintBoxStepsThroughItsHintsAndHidesAfterTheLast) {
    hints->ShowHints({"Tap a cell.", "Drag to merge.", "Well done!"});
    engine.Frame();
    EXPECT_TRUE(TextVisible("Tap a cell."));
    // Looked up once and tapped for each hint: the box keeps one button and changes its text.
    Button* ok = engine.UI().FindVisibleButton("OK");
    ASSERT_NE(ok, nullptr);
    Tap(ok);
    EXPECT_TRUE(TextVisible("Drag to merge."));
    // The index counts from 0, so the second hint is 1.
    EXPECT_EQ(hints->hintIndex, 1);
    Tap(ok);
    EXPECT_TRUE(TextVisible("Well done!"));
    Tap(ok);
    EXPECT_FALSE(hints->IsShown());
    EXPECT_EQ(engine.UI().FindVisibleButton("OK"), nullptr);
}

// The back key closes the topmost dialog as its closing button does: the prompt says "No" over
// the hint box, the hint box steps; a menu panel's frame hides.
TEST_F(DialogsTest, TheBackKeyClosesTheTopmostDialogAsItsButtonDoes) {
    auto back = [this] {
        engine.Input().PressKey(Key::Escape);
        engine.Frame();
        engine.Input().ReleaseKey(Key::Escape);
        engine.Frame();
    };
    // The panel goes on the floating text canvas, beneath the dialogs, so it must be the last to
    // close.
    const DialogFrame frame =
        AddDialogFrame(*engine.ActiveScene(), floats, "Panel", "Panel", {90, 260, 900, 860});
    hints->ShowHints({"Tap a cell.", "Well done!"});
    int yes = 0, no = 0;
    prompt->ShowPrompt(
        "Leave?", [&] { ++yes; }, [&] { ++no; });
    engine.Frame();
    // Four presses are used up in order: the prompt, the first hint, the last hint, the panel.
    // Were a press to reach two of them, the check after it would find one closed too early.
    back();
    EXPECT_FALSE(prompt->IsShown());
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_TRUE(TextVisible("Tap a cell."));
    back();
    EXPECT_TRUE(TextVisible("Well done!"));
    back();
    EXPECT_FALSE(hints->IsShown());
    EXPECT_TRUE(Visible(frame.root));
    back();
    EXPECT_FALSE(Visible(frame.root));
    // With nothing left to close, Back reports false.
    EXPECT_FALSE(engine.UI().Back());
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(DialogsTest, ShowMessageForSecondsRunsTheActionAndHidesAfterGameSeconds) {
    int ran = 0;
    // The message has no text parameter; the action writes it. It runs within the call, before any
    // frame, as the count of 1 right after shows.
    hints->ShowMessageForSeconds(3.0f, [&] {
        ++ran;
        hints->messageText->text = "Saved!";
    });
    EXPECT_EQ(ran, 1);
    engine.Time().SetTimeScale(0.0f);
    RunSeconds(5.0);
    EXPECT_TRUE(TextVisible("Saved!")) << "frozen time holds the message";
    engine.Time().SetTimeScale(1.0f);
    // The frozen five seconds did not count, so 2.8 is still short of 3 and the further 0.4 passes
    // it.
    RunSeconds(2.8);
    EXPECT_TRUE(hints->IsShown());
    RunSeconds(0.4);
    EXPECT_FALSE(hints->IsShown());
    EXPECT_EQ(ran, 1);
}

TEST_F(DialogsTest, FloatingTextRisesFadesAndGoes) {
    TextFloat* f = SpawnTextFloat(*engine.ActiveScene(), floats, {540, 900}, "+3");
    // The float removes itself when it is done, after which the raw pointer must not be used; the
    // handle then gives null.
    const Handle<TextFloat> handle(f);
    engine.Frame();
    // Frames are run before the starting height is read, so that the float has been laid out.
    engine.Frame();
    const float y0 = f->ScreenRect().y;
    EXPECT_TRUE(TextVisible("+3"));
    RunSeconds(0.7);
    ASSERT_TRUE(handle.Get());
    // Screen y grows downwards, so rising means a smaller y.
    EXPECT_LT(f->ScreenRect().y, y0 - 50.0f);
    EXPECT_LT(f->alpha, 0.9f);
    // About 1.1 seconds in all, by which time the float is gone and not merely faded.
    RunSeconds(0.4);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(TextVisible("+3"));
}

}  // namespace
