// The HUD's widgets on a plain screen: the hold-to-confirm button pressed for real, under every
// time scale, and a resource label read from its functions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/ui.h"
#include "ui/hud_widgets.h"

using namespace engine;
using namespace game;

namespace {

// Each test drives these widgets through the pointer and reads the counters, which the
// subscriptions in SetUp bump, so a check sees how often the button fired.
class HudWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene builder fills in the fixture's widget pointers. They are null until the scene
        // has been built, which is why the subscriptions below come after LoadScene and a frame.
        engine.RegisterScene("Screen", [this](Scene& s) {
            auto* canvas = s.Create<Canvas>();
            hold = LongHoldButton::Create(s, canvas, "Trash", {100, 100, 300, 150});
            details = ResourceDetails::Create(s, canvas, {100, 600, 700, 170});
            // Hidden from the start, so that the panel can only be showing later because a press
            // on the label opened it.
            details->SetActive(false);
            label = ResourceLabel::Create(s, canvas, {100, 300, 340, 120});
            label->DetailsPanel = details;
        });
        engine.LoadScene("Screen");
        engine.Frame();
        hold->Keep(hold->onDown.Subscribe([this] { ++downs; }));
        hold->Keep(hold->onUp.Subscribe([this] { ++ups; }));
        hold->Keep(hold->onFinish.Subscribe([this] { ++finishes; }));
    }

    // Aims at the centre of the widget as last laid out, and leaves the pointer down until Release
    // is called.
    void Press(Widget* w) {
        engine.UI().Layout();
        const Rect r = w->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
    }
    void Release() {
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // Frames of 1/60 s of real time.
    void RunRealSeconds(double s) { engine.RunFrames(static_cast<int>(std::lround(s * 60))); }

    // Must stay declared before the engine, which is constructed from it: members are built in
    // this order and destroyed in the reverse one.
    NullPlatform platform;
    Engine engine{platform};
    LongHoldButton* hold = nullptr;
    ResourceLabel* label = nullptr;
    ResourceDetails* details = nullptr;
    int downs = 0, ups = 0, finishes = 0;
};

TEST_F(HudWidgetsTest, HoldFinishesOnceAfterTimeMaxOfRealTimeWhateverTheTimeScale) {
    // A hold that counted scaled time would never end at 0, and at 4 it would end after 0.125 s of
    // real time, before the first check below.
    for (float scale : {0.0f, 1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        // The same button serves all three scales, so its counts start again for each.
        downs = ups = finishes = 0;
        engine.Time().SetTimeScale(scale);
        hold->SetTimeMax(0.5f);
        Press(hold);
        EXPECT_EQ(downs, 1);
        EXPECT_TRUE(hold->Holding);
        // 0.4 s is 24 frames, short of the 0.5 s hold. The next 12 bring it to 0.6 s, so the
        // finish has to fall between the two checks.
        RunRealSeconds(0.4);
        EXPECT_EQ(finishes, 0);
        RunRealSeconds(0.2);
        EXPECT_EQ(finishes, 1);
        EXPECT_FALSE(hold->Holding);
        EXPECT_FLOAT_EQ(hold->TimeLeft, 0.5f);
        // Still held: a finished hold does not start over.
        RunRealSeconds(1.0);
        EXPECT_EQ(finishes, 1);
        Release();
        EXPECT_EQ(ups, 1);
    }
}

TEST_F(HudWidgetsTest, ReleaseBeforeTheEndAndCancelInOnDownFinishNothing) {
    hold->SetTimeMax(0.5f);
    Press(hold);
    RunRealSeconds(0.3);
    Release();
    // Well past the 0.2 s that were left at the release, so a countdown that went on without the
    // pointer would be noticed.
    RunRealSeconds(1.0);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(ups, 1);

    // A listener that refuses the press cancels the hold for the whole press.
    hold->Keep(hold->onDown.Subscribe([this] { hold->HoldCancel(); }));
    Press(hold);
    RunRealSeconds(1.0);
    EXPECT_FALSE(hold->Holding);
    EXPECT_EQ(finishes, 0);
    Release();
}

TEST_F(HudWidgetsTest, LabelReadsItsFunctionsAndShowsItsDetailsWhilePressed) {
    // The label's functions hold references to these locals, so changing them and calling
    // UpdateResource is enough to give it new figures.
    int value = 15, max = 20;
    label->ResourceName = "Wax";
    label->MaxMerge = 3;
    label->GetValue = [&value] { return value; };
    label->GetMax = [&max] { return max; };
    label->UpdateResource();
    EXPECT_EQ(label->Text->text, "15/20");
    EXPECT_FLOAT_EQ(label->Fill->fillAmount, 0.75f);
    value = 4;
    // With a maximum of zero there is no fraction to take, and the fill has to come out empty.
    max = 0;
    label->UpdateResource();
    // The label knows the new figure at once; the drawn one counts down to it.
    EXPECT_EQ(label->FinalText(), "4/0");
    // Only the value is counted down; the maximum after the slash changes at once.
    EXPECT_EQ(label->Text->text, "15/0");
    EXPECT_FLOAT_EQ(label->Fill->fillAmount, 0.0f);
    RunRealSeconds(game::TickingNumber::kSeconds + 0.05);
    EXPECT_EQ(label->Text->text, "4/0");

    Press(label);
    EXPECT_TRUE(details->ActiveSelf());
    EXPECT_EQ(details->ResourceName->text, "Wax");
    EXPECT_EQ(details->MergeDetails->text, "Merge Max : Lv3");
    Release();
    EXPECT_FALSE(details->ActiveSelf());
}

}  // namespace
