// Tip lines that name a button point at it: the table of such lines, where the speech box and
// Bea stand so that neither covers the button, and the overlay over a screen with that button:
// the button left clear and ringed, a press on it doing its own action and closing the tips.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "tests/support/fresh_run.h"
#include "ui/goal_strip.h"
#include "ui/hud_widgets.h"
#include "ui/tips.h"

using namespace engine;
using namespace game;

namespace {

// Works from plain data up to the live overlay: first the table of pointers against the dialogue
// lists, then the placement geometry on bare rectangles, then tips opened over a small menu scene.
// The scene tests drive everything through pointer and key input and move time on only by running
// frames, so waits are chosen to outlast the overlay's opening and closing. Tip state is reached
// through static calls and would carry over from one test to the next, which is why the run is
// reset before and after each scene test.
constexpr double kFrame = 1.0 / 60.0;

// The corner moves out by `by` and each side grows by twice that, so the centre stays put: {10,
// 10, 20, 20} by 4 becomes {6, 6, 28, 28}.
Rect Inflated(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

TEST(TipPointerTableTest, EveryRowNamesALineOfItsListThatSaysTheButton) {
    // An empty table would let the loop below pass without checking a thing.
    ASSERT_FALSE(TipDialogue::Pointers().empty());
    for (const TipPointer& p : TipDialogue::Pointers()) {
        SCOPED_TRACE(std::string(p.List) + " " + std::string(p.Button));
        const std::vector<std::string>* list = nullptr;
        for (const auto& [name, lines] : TipDialogue::All())
            if (name == p.List)
                list = lines;
        ASSERT_NE(list, nullptr) << "no list of that name";
        // Must come before the indexing below, which does not check its range.
        ASSERT_LT(p.Line, list->size());
        EXPECT_NE((*list)[p.Line].find(p.Button), std::string::npos)
            << "the line does not name its button: " << (*list)[p.Line];
    }
}

TEST(TipPointerTableTest, LinesNameTheirButtonsInOrderAndOtherLinesNone) {
    struct Case {
        const std::vector<std::string>* list;
        // Counted from 0, so 2 is the third line.
        size_t line;
        // Order matters in the comparison: "Swarm Mission" must come before "Home". An empty list
        // means that the line names no button.
        std::vector<std::string_view> buttons;
    };
    const Case cases[] = {
        {&TipDialogue::GameStart, 2, {"Hives"}},
        {&TipDialogue::GameStart, 0, {}},
        {&TipDialogue::HiveSelect, 1, {"Open", "Unlock"}},
        {&TipDialogue::FirstHoneyHarvest, 1, {"Harvest Honey"}},
        {&TipDialogue::FirstLarvaeSelect, 1, {"Hatch"}},
        {&TipDialogue::ConstructionBeeSelected, 2, {"Build HoneyJar"}},
        {&TipDialogue::BeesWax, 1, {"Merge"}},
        {&TipDialogue::HoneySelected, 2, {"Back"}},
        {&TipDialogue::TryPachinko, 2, {"Swarm Mission", "Home"}},
        {&TipDialogue::ThroneSelected, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((*c.list)[c.line]);
        EXPECT_EQ(TipDialogue::ButtonsNamedBy((*c.list)[c.line]), c.buttons);
    }
}

// Serves both the placement tests and the scene fixture, where `where` also becomes part of the
// test's name. The rectangles are in the 1080 × 1920 reference screen, with y growing downwards.
struct PlaceCase {
    const char* where;
    Rect button;
};

// Buttons of the game's screens and the corners and edges of the reference screen.
const PlaceCase kPlaceCases[] = {
    {"tab bar, second tab", {232, 1792, 200, 116}},
    {"tab bar, last tab", {860, 1792, 200, 116}},
    {"hive's Back, top right", {928, 148, 136, 120}},
    {"main tab's first button", {240, 620, 600, 130}},
    {"hive card's Open", {44, 695, 230, 120}},
    {"hive card's Harvest Honey", {292, 695, 250, 120}},
    {"selection panel, left", {30, 1500, 330, 140}},
    {"selection panel, right", {720, 1700, 330, 140}},
    {"top left corner", {0, 0, 120, 120}},
    {"hive's goal strip", {20, 1212, 866, 72}},
    {"left, mid-height", {20, 900, 200, 120}},
    {"right, mid-height", {860, 900, 200, 120}},
};

TEST(TipPlacementTest, NeitherTheBoxNorBeaCoverAButtonAtTheTopOrTheBottom) {
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.where);
        const std::optional<TipPlacement> place = TipPlacementAwayFrom(c.button);
        ASSERT_TRUE(place.has_value()) << "no place leaves it clear";
        // The margin is part of what must stay clear, so a box that just misses the button itself
        // still fails.
        const Rect clear = Inflated(c.button, kTipClearMargin);
        EXPECT_FALSE(place->Box.Overlaps(clear));
        EXPECT_FALSE(BeekeeperCover(*place).Overlaps(clear));
        // On the screen, and Bea on her box.
        EXPECT_GE(place->Box.y, 0.0f);
        EXPECT_LE(place->Box.y + place->Box.h, 1920.0f);
        EXPECT_GE(BeekeeperCover(*place).y, 0.0f);
        // Bea's lower edge is the box's upper edge, so box and Bea need room as one stack.
        EXPECT_FLOAT_EQ(BeekeeperCover(*place).y + BeekeeperCover(*place).h, place->Box.y);
    }
}

TEST(TipPlacementTest, TheBoxMovesToTheOtherHalfOnlyForAButtonItWouldCover) {
    EXPECT_EQ(TipPlacementAwayFrom({232, 1792, 200, 116})->Box, DefaultTipPlacement().Box)
        << "the tab bar is clear of the box where it stands for every line";
    const TipPlacement low = DefaultTipPlacement();
    const TipPlacement high = *TipPlacementAwayFrom({30, 1500, 330, 140});
    // The button starts at y 1500, so the box has to end above that by more than the margin, not
    // merely shift.
    EXPECT_LT(high.Box.y + high.Box.h, 1500.0f - kTipClearMargin);
    EXPECT_LT(high.Box.y, low.Box.y);
}

TEST(TipPlacementTest, WhereNoPlaceLeavesTheButtonClearThereIsNone) {
    EXPECT_EQ(TipPlacementAwayFrom({0, 0, 1080, 1920}), std::nullopt);
    // This leaves 800 above and 420 below, less the margin, and neither strip holds the box with
    // Bea on top.
    EXPECT_EQ(TipPlacementAwayFrom({0, 800, 1080, 700}), std::nullopt);
}

TEST(TipPlacementTest, BeaStandsClearOfTheHomeTabsFirstButton) {
    // Settings, alone in the Home tab's column before the first harvest.
    const Rect settings{240, 620, 600, 130};
    // The placement used when nothing has to be avoided is tested here, unlike the same rectangle
    // in kPlaceCases, which goes through the search for a clear place.
    EXPECT_FALSE(BeekeeperCover(DefaultTipPlacement()).Overlaps(settings));
    EXPECT_FALSE(DefaultTipPlacement().Box.Overlaps(settings));
}

// A screen under the overlay with one button that counts its clicks, and the game-start tips,
// whose last line asks for it.
class TipPointsAtButtonTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override {
        testing_support::ResetRun();
        RegisterTipScene(engine);
        // The builder fills in owner and both buttons, so they are null until the scene has been
        // loaded.
        engine.RegisterScene("Menu", [this](Scene& s) {
            owner = s.Create<Object>();
            auto* canvas = s.Create<Canvas>();
            hives = Button::Create(s, canvas, "Hives", GetParam().button);
            hives->Keep(hives->onClick.Subscribe([this] { ++clicks; }));
            // Lies apart from each button rectangle the suite is run with, so a tap on its centre
            // can't land on "Hives".
            other = Button::Create(s, canvas, "Other", {400, 400, 280, 100});
            other->Keep(other->onClick.Subscribe([this] { ++otherClicks; }));
        });
        engine.LoadScene("Menu");
        engine.Frame();
    }
    void TearDown() override { testing_support::ResetRun(); }

    void RunSeconds(double seconds) {
        // Rounded, since 1.1 s divided by the inexact frame time may fall just below 66 and a
        // plain cast would then lose a frame.
        engine.RunFrames(static_cast<int>(std::lround(seconds / kFrame)));
    }
    void Tap(Vec2 at) {
        // Press and release get a frame each, so that the engine sees both.
        engine.Input().PressPointer(at);
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    void PressEscape() {
        engine.Input().PressKey(Key::Escape);
        engine.Frame();
        engine.Input().ReleaseKey(Key::Escape);
        engine.Frame();
    }
    // To the last line of the game-start tips.
    void OpenAtLastLine(std::function<void()> post = nullptr) {
        TipHelper::LoadTips(owner, TipDialogue::GameStart, flag, std::move(post));
        // Opening takes about a second, so the first line is showing after 1.1 s. Each Escape then
        // moves on one line, from index 0 to 2, the last.
        RunSeconds(1.1);
        PressEscape();
        PressEscape();
        ASSERT_EQ(TipHelper::ShownLine(), TipDialogue::GameStart.back());
    }
    bool ReachesButton(const Button* b) {
        engine.UI().Layout();
        // The hit may be a child of the button, so the parents are searched too. A hit on nothing
        // ends the loop at once and gives false. Layout runs first so that the rectangles are
        // current.
        for (Object* o = engine.UI().HitTest(b->ScreenRect().Center()); o; o = o->Parent())
            if (o == b)
                return true;
        return false;
    }

    NullPlatform platform;
    Engine engine{platform};
    Object* owner = nullptr;
    Button* hives = nullptr;
    Button* other = nullptr;
    int clicks = 0;
    int otherClicks = 0;
    // Starts false because a true flag stands for tips that were already read.
    bool flag = false;
};

TEST_P(TipPointsAtButtonTest, OnlyTheLineThatNamesItLeavesItClearAndRinged) {
    TipHelper::LoadTips(owner, TipDialogue::GameStart, flag, nullptr);
    RunSeconds(1.1);
    EXPECT_EQ(TipHelper::PointedButton(), std::nullopt);
    EXPECT_FALSE(ReachesButton(hives)) << "a line that names no button covers the screen";
    PressEscape();
    PressEscape();
    EXPECT_EQ(TipHelper::PointedButton(), "Hives");
    EXPECT_TRUE(ReachesButton(hives));
    EXPECT_FALSE(ReachesButton(other)) << "the rest of the screen stays under the overlay";

    const TipObject* tip = TipObject::Current();
    ASSERT_NE(tip, nullptr);
    const Rect clear = Inflated(hives->ScreenRect(), kTipClearMargin);
    EXPECT_FALSE(tip->SpeechBox->ScreenRect().Overlaps(clear));
    // Built from the rectangles really on screen, so this checks where the overlay put things, not
    // just what the placement function returned.
    EXPECT_FALSE(
        BeekeeperCover({tip->SpeechBox->ScreenRect(), tip->Guide->ScreenRect()}).Overlaps(clear));
    EXPECT_TRUE(tip->Ring->ActiveInHierarchy());
    // The hole is the button's exact rectangle; the margin applies only to the box and Bea.
    EXPECT_EQ(tip->Shade->Hole(), hives->ScreenRect());
}

TEST_P(TipPointsAtButtonTest, APressOnItDoesItsActionAndClosesTheTipsWithTheirPostAction) {
    int posted = 0;
    OpenAtLastLine([&posted] { ++posted; });
    Tap(hives->ScreenRect().Center());
    EXPECT_EQ(clicks, 1) << "the press reached the button";
    EXPECT_EQ(TipHelper::ShownLine(), std::nullopt);
    // Time runs again as soon as the line is gone, while the overlay may still be closing; the
    // post action and the scene's removal are checked after the wait.
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    RunSeconds(1.6);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(engine.FindScene("Tip"), nullptr);
}

TEST_P(TipPointsAtButtonTest, APressElsewhereDoesNothing) {
    OpenAtLastLine();
    Tap(other->ScreenRect().Center());
    EXPECT_EQ(otherClicks, 0);
    // The press must not turn the page either: the last line stays and still points at its button.
    EXPECT_EQ(TipHelper::ShownLine(), TipDialogue::GameStart.back());
    EXPECT_EQ(TipHelper::PointedButton(), "Hives");
}

TEST_P(TipPointsAtButtonTest, AButtonHiddenGreyedOrCoveredIsNotPointedAt) {
    OpenAtLastLine();
    hives->SetActive(false);
    // The pointer is read only after a frame has followed each change, here and below, so the
    // overlay can notice it.
    engine.Frame();
    EXPECT_EQ(TipHelper::PointedButton(), std::nullopt);
    hives->SetActive(true);
    hives->interactable = false;
    engine.Frame();
    EXPECT_EQ(TipHelper::PointedButton(), std::nullopt);
    EXPECT_FALSE(ReachesButton(hives));

    // A panel drawn over it, as a dialog of the screen under the tips.
    hives->interactable = true;
    Scene& menu = owner->GetScene();
    auto* cover = menu.Create<Canvas>();
    // Puts the panel's canvas above the one that holds the button.
    cover->sortOrder = 100;
    auto* panel = menu.Create<Panel>();
    panel->SetParent(cover);
    panel->SetRect(Inflated(hives->ScreenRect(), 4));
    engine.Frame();
    EXPECT_EQ(TipHelper::PointedButton(), std::nullopt);
    // Uncovering brings the pointer back without reopening the tips, and the tap below shows that
    // the button works again.
    cover->SetActive(false);
    engine.Frame();
    EXPECT_EQ(TipHelper::PointedButton(), "Hives");
    Tap(hives->ScreenRect().Center());
    EXPECT_EQ(clicks, 1);
}

TEST(TipPointsAtHoldButtonTest, AHoldThroughTheOverlayRunsAsEverAndTheTipsClose) {
    testing_support::ResetRun();
    NullPlatform platform;
    Engine engine{platform};
    RegisterTipScene(engine);
    Object* owner = nullptr;
    LongHoldButton* harvest = nullptr;
    int finished = 0;
    engine.RegisterScene("Menu", [&](Scene& s) {
        owner = s.Create<Object>();
        auto* canvas = s.Create<Canvas>();
        harvest = LongHoldButton::Create(s, canvas, "Harvest Honey", {292, 695, 250, 120});
        // 1.5 s is 90 frames, the figure the two waits below are built around.
        harvest->SetTimeMax(1.5f);
        harvest->Keep(harvest->onFinish.Subscribe([&finished] { ++finished; }));
    });
    engine.LoadScene("Menu");
    engine.Frame();
    bool flag = false;
    TipHelper::LoadTips(owner, TipDialogue::FirstHoneyHarvest, flag, nullptr);
    // 66 frames are 1.1 s, enough for the first line to show; one Escape then leads to index 1,
    // the line that names the button.
    engine.RunFrames(66);
    engine.Input().PressKey(Key::Escape);
    engine.Frame();
    engine.Input().ReleaseKey(Key::Escape);
    engine.Frame();
    ASSERT_EQ(TipHelper::ShownLine(), TipDialogue::FirstHoneyHarvest[1]);
    ASSERT_EQ(TipHelper::PointedButton(), "Harvest Honey");

    engine.Input().PressPointer(harvest->ScreenRect().Center());
    engine.Frame();
    EXPECT_EQ(TipHelper::ShownLine(), std::nullopt) << "the press sends her away";
    // The hold must begin with the very press that closes the tip, and go on although the overlay
    // it passed through is leaving.
    EXPECT_TRUE(harvest->Holding);
    engine.RunFrames(60);
    EXPECT_EQ(finished, 0);
    // With the press frame, 61 frames were too few for the 90 needed; 101 are enough. The pointer
    // stays down throughout, so a single finish is expected.
    engine.RunFrames(40);
    EXPECT_EQ(finished, 1) << "the hold ran its full time";
    engine.Input().ReleasePointer();
    engine.Frame();
    testing_support::ResetRun();
}

// Cases are picked by index, so reordering kPlaceCases changes which buttons the scene tests use.
// These four cover the tab bar, the top right corner, the lower left and the upper left of the
// middle.
INSTANTIATE_TEST_SUITE_P(Buttons, TipPointsAtButtonTest,
                         ::testing::Values(kPlaceCases[0], kPlaceCases[2], kPlaceCases[6],
                                           kPlaceCases[4]),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             std::string name;
                             // GoogleTest does not accept spaces or punctuation in these names, so
                             // only letters and digits are kept: "hive's Back, top right" becomes
                             // "hivesBacktopright". The results must stay distinct. The cast is
                             // needed because isalnum is undefined for negative values.
                             for (const char* c = info.param.where; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

}  // namespace
