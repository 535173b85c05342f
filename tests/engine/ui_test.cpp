// Widgets and the UI system against a live engine: hits, clicks, sliders, layout, scrolling and
// what counts as visible.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"

using namespace engine;

namespace {

// Allows a thousandth of a pixel for float rounding in the layout. Returning an AssertionResult
// lets a failed EXPECT_TRUE print both rectangles.
testing::AssertionResult SameRect(const Rect& got, const Rect& want) {
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    if (near(got.x, want.x) && near(got.y, want.y) && near(got.w, want.w) && near(got.h, want.h))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "got {" << got.x << ", " << got.y << ", " << got.w << ", " << got.h << "}, want {"
           << want.x << ", " << want.y << ", " << want.w << ", " << want.h << "}";
}

// Creates a widget in the scene and places it relative to its parent. The parent may be null,
// which leaves the widget outside every canvas.
template <class T>
T* Add(Scene& scene, Widget* parent, Rect rect, const char* name = "") {
    auto* w = scene.Create<T>();
    w->SetParent(parent);
    w->SetRect(rect);
    w->SetName(name);
    return w;
}

struct Counts {
    int down = 0;
    int up = 0;
    int clicks = 0;
};

// The handlers hold c by reference, so the Counts must live as long as the button can still raise
// events. The subscriptions are handed to the button's Keep.
void Track(Button* b, Counts& c) {
    b->Keep(b->onPointerDown.Subscribe([&c] { ++c.down; }));
    b->Keep(b->onPointerUp.Subscribe([&c] { ++c.up; }));
    b->Keep(b->onClick.Subscribe([&c] { ++c.clicks; }));
}

// Drives a real engine on a platform without a display. The input helpers run a frame after
// feeding the input, so its effects can be checked as soon as they return.
class UITest : public ::testing::Test {
protected:
    // Builds scene "T" with `build`, loads it and runs one frame so it is laid out.
    void Load(std::function<void(Scene&)> build) {
        // The builder has run by the time Load returns, which is why the tests can fill local
        // pointers inside it and use them right afterwards.
        engine.RegisterScene("T", std::move(build));
        engine.LoadScene("T");
        engine.Frame();
    }
    // Needs a loaded scene, so it may be used only after Load.
    Scene& S() { return *engine.ActiveScene(); }
    void Press(Vec2 p) {
        engine.Input().PressPointer(p);
        engine.Frame();
    }
    void Move(Vec2 p) {
        engine.Input().MovePointer(p);
        engine.Frame();
    }
    void Release() {
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // Takes two frames, one for the press and one for the release.
    void Tap(Vec2 p) {
        Press(p);
        Release();
    }
    UISystem& UI() { return engine.UI(); }
    // Counts the rectangles of the last frame with exactly this colour, so a test picks a colour
    // that nothing else in its scene uses.
    size_t CountRects(Color c) const {
        size_t n = 0;
        for (const auto& cmd : engine.LastFrame().Commands())
            n += cmd.kind == DrawCommand::Kind::Rect && cmd.color == c;
        return n;
    }

    // Members are built in the order they are declared: the platform must come first, as the
    // engine is constructed with it, and it is destroyed after the engine.
    NullPlatform platform;
    Engine engine{platform};
};

TEST_F(UITest, PointerOverUIFollowsWhatCatchesThePointer) {
    Panel *panel = nullptr, *underText = nullptr;
    Load([&](Scene& s) {
        auto* canvas = s.Create<Canvas>();
        panel = Add<Panel>(s, canvas, {0, 0, 200, 200});
        Add<Text>(s, canvas, {300, 0, 200, 200})->text = "label";
        // A text over a panel lets the pointer through to the panel.
        underText = Add<Panel>(s, canvas, {0, 300, 200, 200});
        Add<Text>(s, canvas, {0, 300, 200, 200})->text = "over";
        auto* off = Add<Panel>(s, canvas, {600, 0, 300, 300});
        off->SetActive(false);
        // Covers 600 to 700 across and 0 to 100 down on the screen, so the point (650, 50) would
        // hit it if its parent were active.
        Add<Panel>(s, off, {0, 0, 100, 100});
        auto* glass = Add<Panel>(s, canvas, {600, 600, 200, 200});
        // Turning this off must take the child out of the hit test too: the point (650, 650) lies
        // on both of them.
        glass->blocksRaycasts = false;
        Add<Panel>(s, glass, {0, 0, 100, 100});
        Add<Panel>(s, canvas, {0, 900, 200, 200})->alpha = 0.0f;
    });
    struct Case {
        const char* what;
        Vec2 at;
        Widget* hit;
    };
    // The points are in screen coordinates; a null hit means that the pointer goes through to the
    // scene.
    const Case cases[] = {
        {"panel", {100, 100}, panel},
        {"text alone", {400, 100}, nullptr},
        {"text over a panel", {100, 400}, underText},
        {"nothing", {540, 1500}, nullptr},
        {"child of an inactive parent", {650, 50}, nullptr},
        {"under a widget that does not block", {650, 650}, nullptr},
        {"alpha 0", {100, 1000}, nullptr},
        {"off the screen", {-10, 100}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI().HitTest(c.at), c.hit) << c.what;
        // The question about a point must agree with the hit test: over the UI exactly when some
        // widget is hit.
        EXPECT_EQ(UI().IsPointerOverUI(c.at), c.hit != nullptr) << c.what;
    }

    Press({100, 100});
    // Without an argument the question is about the current pointer, so it has to change as the
    // pointer moves away.
    EXPECT_TRUE(UI().IsPointerOverUI());
    Move({540, 1500});
    EXPECT_FALSE(UI().IsPointerOverUI());
    Release();
}

TEST_F(UITest, AClickThatHidesItsPanelStillCountsAsOverTheUI) {
    Button* close = nullptr;
    bool overDuringUpdate = false;
    // Asks its question from inside the scene's own update, which is the moment when game code
    // would look at the pointer.
    struct Probe : Object {
        std::function<void()> onUpdate;
        void Update() override { onUpdate(); }
    };
    Load([&](Scene& s) {
        auto* canvas = s.Create<Canvas>();
        close = Button::Create(s, canvas, "Close", {0, 0, 300, 100});
        // The handler hides the very button being clicked, so a hit test made after the click
        // finds nothing at that place.
        close->Keep(close->onClick.Subscribe([&] { close->SetActive(false); }));
        s.Create<Probe>()->onUpdate = [&] { overDuringUpdate = UI().IsPointerOverUI(); };
    });
    Press({150, 50});
    // Cleared after the press frame, so that a true value can only come from the frame of the
    // release.
    overDuringUpdate = false;
    Release();
    EXPECT_FALSE(close->ActiveSelf());
    // The scene's update still learns that the UI had the pointer; otherwise the tap that closed a
    // panel would also act on what lies behind it.
    EXPECT_TRUE(overDuringUpdate);
}

TEST_F(UITest, ButtonClickFiresOnceOnRelease) {
    Button* b = nullptr;
    Counts c;
    Load([&](Scene& s) {
        b = Button::Create(s, s.Create<Canvas>(), "Go", {100, 100, 300, 100});
        Track(b, c);
    });
    Press({250, 150});
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(c.down, 1);
    EXPECT_EQ(c.clicks, 0);
    // Holding for more frames must not raise the press again.
    engine.RunFrames(3);  // held
    EXPECT_EQ(c.down, 1);
    Release();
    engine.RunFrames(3);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(c.up, 1);
    EXPECT_EQ(c.clicks, 1);

    // Pressed and let go between two frames: still one click.
    engine.Input().PressPointer({250, 150});
    engine.Input().ReleasePointer();
    // Two frames leave time for a release that is handled one frame after its press, and show that
    // nothing fires a second time.
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(c.down, 2);
    EXPECT_EQ(c.up, 2);
    EXPECT_EQ(c.clicks, 2);
}

TEST_F(UITest, NonInteractableButtonRaisesNothingAndBlocksThePointer) {
    Button *behind = nullptr, *locked = nullptr;
    Counts behindCounts, lockedCounts;
    Load([&](Scene& s) {
        auto* canvas = s.Create<Canvas>();
        behind = Button::Create(s, canvas, "Behind", {100, 100, 300, 100});
        // Covers the other button exactly and was created later, so it lies on top and takes the
        // hit.
        locked = Button::Create(s, canvas, "Locked", {100, 100, 300, 100});
        locked->interactable = false;
        Track(behind, behindCounts);
        Track(locked, lockedCounts);
    });
    EXPECT_EQ(UI().HitTest({250, 150}), locked);
    EXPECT_TRUE(UI().IsPointerOverUI({250, 150}));
    int disabledClicks = 0;
    locked->Keep(locked->onDisabledClick.Subscribe([&] { ++disabledClicks; }));
    Tap({250, 150});
    EXPECT_EQ(lockedCounts.down + lockedCounts.up + lockedCounts.clicks, 0);
    // A locked button does not hand the tap on to the button behind it.
    EXPECT_EQ(behindCounts.down + behindCounts.up + behindCounts.clicks, 0);
    // The tap is told as one on a locked button, so that it can say why; a press that slides
    // off is not a tap.
    EXPECT_EQ(disabledClicks, 1);
    Press({250, 150});
    // The point lies outside both buttons, so this release does not finish a tap.
    Move({600, 600});
    Release();
    EXPECT_EQ(disabledClicks, 1);
    // Once unlocked, the same tap raises an ordinary click and the count of disabled clicks stays
    // at one.
    locked->interactable = true;
    Tap({250, 150});
    EXPECT_EQ(disabledClicks, 1);
    EXPECT_EQ(lockedCounts.clicks, 1);
}

TEST_F(UITest, ReleaseAwayFromThePressedButtonClicksNeither) {
    Button *a = nullptr, *b = nullptr;
    Counts ca, cb;
    Load([&](Scene& s) {
        auto* canvas = s.Create<Canvas>();
        a = Button::Create(s, canvas, "A", {0, 0, 300, 100});
        b = Button::Create(s, canvas, "B", {0, 200, 300, 100});
        Track(a, ca);
        Track(b, cb);
    });
    Press({150, 50});
    Move({150, 250});
    Release();
    EXPECT_EQ(ca.down, 1);
    // The release is reported to the button that was pressed, although the pointer is over the
    // other one, so presses and releases stay paired.
    EXPECT_EQ(ca.up, 1);
    EXPECT_EQ(ca.clicks, 0);
    // Button B lies under the pointer at the release but was not pressed, so it hears nothing.
    EXPECT_EQ(cb.down + cb.up + cb.clicks, 0);

    // Wandering off and coming back before letting go is still a click.
    Press({150, 50});
    Move({150, 250});
    Move({160, 60});
    Release();
    EXPECT_EQ(ca.clicks, 1);
    EXPECT_EQ(cb.clicks, 0);
}

TEST_F(UITest, HigherSortOrderCanvasIsDrawnLaterAndHitFirst) {
    const Color lowColor = Color::Rgb(0x102030), highColor = Color::Rgb(0x405060);
    Panel *high = nullptr, *tieSecond = nullptr;
    Load([&](Scene& s) {
        auto* top = s.Create<Canvas>();
        // This canvas is created first, so the creation order alone would put it at the bottom.
        top->sortOrder = 5;
        high = Add<Panel>(s, top, {0, 0, 500, 500});
        high->color = highColor;
        auto* bottom = s.Create<Canvas>();  // created later, but lower
        Add<Panel>(s, bottom, {0, 0, 500, 500})->color = lowColor;
        // Equal sort orders: the later canvas is on top.
        auto* c1 = s.Create<Canvas>();
        c1->sortOrder = 2;
        Add<Panel>(s, c1, {0, 1000, 500, 500});
        auto* c2 = s.Create<Canvas>();
        c2->sortOrder = 2;
        tieSecond = Add<Panel>(s, c2, {0, 1000, 500, 500});
    });
    EXPECT_EQ(UI().HitTest({250, 250}), high);
    EXPECT_EQ(UI().HitTest({250, 1250}), tieSecond);
    // The position in the command list is the drawing order; a higher index is painted over a
    // lower one.
    int lowAt = -1, highAt = -1;
    const auto& cmds = engine.LastFrame().Commands();
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i].color == lowColor)
            lowAt = static_cast<int>(i);
        if (cmds[i].color == highColor)
            highAt = static_cast<int>(i);
    }
    // Makes sure that the lower panel was drawn at all; with lowAt still at -1 the comparison
    // below would prove nothing about the order.
    ASSERT_GE(lowAt, 0);
    EXPECT_GT(highAt, lowAt);
}

TEST_F(UITest, PressSelectsTheNearestSelectableAndPressOnNothingClears) {
    Button* b = nullptr;
    Load([&](Scene& s) {
        b = Button::Create(s, s.Create<Canvas>(), "Go", {0, 0, 300, 300});
        // A picture inside the button takes the hit; the button is what gets pressed.
        Add<Panel>(s, b, {100, 100, 100, 100});
    });
    // The hit is the picture, so the selection checked next has to come from a search upwards
    // through its parents.
    EXPECT_NE(UI().HitTest({150, 150}), b);
    Tap({150, 150});
    EXPECT_EQ(UI().CurrentSelected().Get(), b);
    Tap({700, 1500});
    EXPECT_EQ(UI().CurrentSelected().Get(), nullptr);
    // Code can set the selection directly, without a press.
    UI().SetSelected(b);
    EXPECT_EQ(UI().CurrentSelected().Get(), b);
    b->Destroy();
    engine.Frame();
    // The selection does not keep pointing at a destroyed widget: after the frame that removes the
    // button it reads as null.
    EXPECT_EQ(UI().CurrentSelected().Get(), nullptr);
}

TEST_F(UITest, SliderFollowsTheDragAndReportsEachChangeOnce) {
    Slider* slider = nullptr;
    std::vector<float> changes;
    Load([&](Scene& s) {
        // Handle radius 40: the track runs from x 140 to 940, 80 px per step.
        slider = Add<Slider>(s, s.Create<Canvas>(), {100, 500, 880, 80});
        slider->maxValue = 10;
        slider->wholeNumbers = true;
        slider->Keep(slider->onValueChanged.Subscribe([&](float v) { changes.push_back(v); }));
    });
    // The press alone already moves the value: (540 - 140) / 80 = 5.
    Press({540, 540});
    EXPECT_EQ(slider->value, 5.0f);
    Move({560, 540});  // 5.25 rounds back to 5
    Move({620, 520});  // off the bar vertically still drags
    // Far beyond the right end the value stops at 10, and moving further out changes nothing more.
    Move({2000, 540});
    Move({2100, 540});
    Release();
    // Position 140 stands for 0, so a slider that still followed the pointer would drop from 10.
    Move({140, 540});  // no longer held
    EXPECT_EQ(slider->value, 10.0f);
    // The press and the four moves give 5, 5, 6, 10 and 10; the repeats are not reported.
    EXPECT_EQ(changes, (std::vector<float>{5, 6, 10}));

    slider->interactable = false;
    // A tap at the 0 end has no effect while the slider is not interactable.
    Tap({140, 540});
    EXPECT_EQ(slider->value, 10.0f);
}

TEST_F(UITest, SliderSetValueClampsAndRounds) {
    Slider* slider = nullptr;
    int raised = 0;
    Load([&](Scene& s) {
        // Has neither a canvas nor a parent: setting a value needs no layout.
        slider = s.Create<Slider>();
        slider->Keep(slider->onValueChanged.Subscribe([&](float) { ++raised; }));
    });
    struct Case {
        float min, max;
        bool whole;
        float in, want;
    };
    // The result must be inside the range and, if asked, whole. For 0 in [0.5, 2.5] clamping gives
    // 0.5, which rounds up to 1; rounding first and clamping afterwards would leave 0.5.
    const Case cases[] = {
        {0, 1, false, 1.5f, 1},   {0, 1, false, -2, 0},     {0, 1, false, 0.25f, 0.25f},
        {0, 10, true, 3.4f, 3},   {0, 10, true, 3.6f, 4},   {2, 4, false, 3, 3},
        {0.5f, 2.5f, true, 0, 1}, {-5, 5, true, -4.6f, -5},
    };
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        // Puts the value at the lower end of the new range first, so one case does not start from
        // the result of another.
        slider->SetValueWithoutNotify(c.min);
        slider->SetValue(c.in);
        EXPECT_EQ(slider->value, c.want) << c.in << " in [" << c.min << ", " << c.max << "]";
    }
    // Reset because the cases above raised the signal too; setting the value it already has must
    // stay silent.
    raised = 0;
    slider->SetValue(slider->value);
    EXPECT_EQ(raised, 0);
}

TEST_F(UITest, AnchorsPlaceWidgetsInTheParentRect) {
    Panel* parent = nullptr;
    Load([&](Scene& s) { parent = Add<Panel>(s, s.Create<Canvas>(), {100, 200, 400, 300}); });
    // Each case places a new child in its own way and gives the expected rectangle in screen
    // coordinates.
    struct Case {
        const char* what;
        std::function<void(Widget&)> place;
        Rect want;
    };
    // The parent covers 100 to 500 across and 200 to 500 down. Margins go left, top, right,
    // bottom: the stretched size is 400 - 10 - 30 = 360 by 300 - 20 - 40 = 240.
    const Case cases[] = {
        {"SetRect", [](Widget& w) { w.SetRect(10, 20, 50, 60); }, {110, 220, 50, 60}},
        {"Stretch", [](Widget& w) { w.Stretch(); }, {100, 200, 400, 300}},
        {"Stretch with margins",
         [](Widget& w) { w.Stretch(10, 20, 30, 40); },
         {110, 220, 360, 240}},
        {"Stretch keeps an odd pivot",
         [](Widget& w) {
             // Set before the stretch, to show that the pivot does not shift a stretched
             // rectangle.
             w.pivot = {1, 0};
             w.Stretch(10, 20, 30, 40);
         },
         {110, 220, 360, 240}},
        {"centred",
         [](Widget& w) {
             // The parent's centre is (300, 350); half of 100 by 50 taken off gives the corner
             // (250, 325).
             w.SetAnchored({0.5f, 0.5f}, {0, 0}, {100, 50});
         },
         {250, 325, 100, 50}},
        {"bottom right, inset",
         [](Widget& w) {
             // The widget's own bottom right corner goes to the anchor: (500, 500) moved by -10 is
             // (490, 490), and taking off the size leaves (390, 440).
             w.SetAnchored({1, 1}, {-10, -10}, {100, 50});
         },
         {390, 440, 100, 50}},
        {"bottom centre",
         [](Widget& w) {
             // The anchor is (300, 500), and the widget's bottom centre sits on it: 300 - 100 =
             // 200 and 500 - 40 = 460.
             w.SetAnchored({0.5f, 1}, {0, 0}, {200, 40});
         },
         {200, 460, 200, 40}},
        {"horizontal band",
         [](Widget& w) {
             // Across, the anchors are apart, so sizeDelta is added to the span: 400 - 20 = 380.
             // Down, they coincide at 350, so sizeDelta is the height itself: 80, from 310 to 390.
             w.anchorMin = {0, 0.5f};
             w.anchorMax = {1, 0.5f};
             w.sizeDelta = {-20, 80};
         },
         {110, 310, 380, 80}},
        {"anchor box with a corner pivot",
         [](Widget& w) {
             // The anchors mark the box from (200, 275) to (400, 425). The position moves its top
             // left corner by 5 each way and the size stays 200 by 150.
             w.anchorMin = {0.25f, 0.25f};
             w.anchorMax = {0.75f, 0.75f};
             w.pivot = {0, 0};
             w.anchoredPosition = {5, 5};
         },
         {205, 280, 200, 150}},
    };
    for (const Case& c : cases) {
        auto* child = S().Create<Panel>();
        child->SetParent(parent);
        c.place(*child);
        // A grandchild filling the child proves the child's rect is what its children see.
        auto* fill = S().Create<Panel>();
        fill->SetParent(child);
        fill->Stretch();
        // Lays out directly, without running a whole frame.
        UI().Layout();
        EXPECT_TRUE(SameRect(child->ScreenRect(), c.want)) << c.what;
        EXPECT_TRUE(SameRect(fill->ScreenRect(), c.want)) << c.what;
        // Turned off before the next case adds its own child to the same parent.
        child->SetActive(false);
    }
}

TEST_F(UITest, ListLayoutArrangesActiveChildrenInOrder) {
    ListLayout* list = nullptr;
    Panel *first = nullptr, *skipped = nullptr, *last = nullptr, *inner = nullptr;
    Load([&](Scene& s) {
        list = Add<ListLayout>(s, s.Create<Canvas>(), {0, 0, 400, 600});
        // Left, top, right, bottom: 360 px are left across and 540 px down.
        list->padding = {10, 20, 30, 40};
        list->spacing = 5;
        first = Add<Panel>(s, list, {0, 0, 100, 50});
        skipped = Add<Panel>(s, list, {0, 0, 300, 300});
        // An inactive child must take neither room nor spacing, although it sits between the other
        // two.
        skipped->SetActive(false);
        last = Add<Panel>(s, list, {0, 0, 80, 70});
        // A child stretched inside a row shows that the list's new rectangle for the row reaches
        // the row's own children.
        inner = Add<Panel>(s, last, {0, 0, 0, 0});
        inner->Stretch(5, 5, 5, 5);
    });
    struct Case {
        ListLayout::Axis axis;
        bool expandCross;
        float crossAlign;
        Rect first, last;
        float content;
    };
    // Vertical content is 20 + 50 + 5 + 70 + 40 = 185 and horizontal content is 10 + 100 + 5 + 80
    // + 30 = 225. With crossAlign 1 the rows end at 400 - 30 = 370, so a 100 px row starts at 270.
    // With 0.5 a 50 px height starts at 20 + (540 - 50) / 2 = 265.
    const Case cases[] = {
        // Vertical: heights 50 and 70, full width less padding.
        {ListLayout::Axis::Vertical, true, 0, {10, 20, 360, 50}, {10, 75, 360, 70}, 185},
        {ListLayout::Axis::Vertical, false, 0, {10, 20, 100, 50}, {10, 75, 80, 70}, 185},
        {ListLayout::Axis::Vertical, false, 1, {270, 20, 100, 50}, {290, 75, 80, 70}, 185},
        // Horizontal: widths 100 and 80 from the left padding, centred in the 540 px height.
        {ListLayout::Axis::Horizontal, false, 0.5f, {10, 265, 100, 50}, {115, 255, 80, 70}, 225},
        {ListLayout::Axis::Horizontal, true, 0, {10, 20, 100, 540}, {115, 20, 80, 540}, 225},
    };
    for (const Case& c : cases) {
        list->axis = c.axis;
        list->expandCross = c.expandCross;
        list->crossAlign = c.crossAlign;
        UI().Layout();
        const int n = static_cast<int>(&c - cases);
        EXPECT_TRUE(SameRect(first->ScreenRect(), c.first)) << "case " << n;
        EXPECT_TRUE(SameRect(last->ScreenRect(), c.last)) << "case " << n;
        EXPECT_TRUE(SameRect(inner->ScreenRect(),
                             {c.last.x + 5, c.last.y + 5, c.last.w - 10, c.last.h - 10}))
            << "case " << n;
        // The length counts the padding at both ends but not the inactive child.
        EXPECT_FLOAT_EQ(list->ContentLength(), c.content) << "case " << n;
    }
}

// Ten rows of 100 px in a view of 300 px, which shows 100 to 400 on the screen. Row i starts at
// 100 + 100 * i before scrolling, and the content can scroll by 700 at most.
class ScrollListTest : public UITest {
protected:
    void SetUp() override {
        Load([this](Scene& s) {
            auto* canvas = s.Create<Canvas>();
            // Covers the whole area behind the list, so a point that misses the rows hits this
            // panel and not nothing.
            back = Add<Panel>(s, canvas, {0, 0, 1080, 1920});
            back->color = Color::Black();
            list = Add<ListLayout>(s, canvas, {100, 100, 400, 300});
            list->scrollable = true;
            for (int i = 0; i < 10; ++i) {
                rows[i] = Button::Create(s, list, "Row " + std::to_string(i), {0, 0, 400, 100});
                Track(rows[i], counts[i]);
            }
        });
    }
    Panel* back = nullptr;
    ListLayout* list = nullptr;
    Button* rows[10] = {};
    Counts counts[10];
};

TEST_F(ScrollListTest, ContentOutsideTheListIsNeitherHitNorDrawn) {
    // Row 4 keeps its full layout position below the view, whose bottom edge is at 400; being
    // outside does not change its rectangle.
    ASSERT_TRUE(SameRect(rows[4]->ScreenRect(), {100, 500, 400, 100}));
    // The hit test respects the clipping and finds the panel behind the list instead of the hidden
    // row.
    EXPECT_EQ(UI().HitTest({300, 550}), back);
    Tap({300, 550});
    EXPECT_EQ(counts[4].clicks, 0);
    Tap({300, 150});
    EXPECT_EQ(counts[0].clicks, 1);

    int texts = 0, pushes = 0;
    bool insideClip = false, drawnOutside = false;
    // Walks the commands in drawing order and keeps track of whether the clip is on. One flag is
    // enough, since a single push is expected.
    for (const auto& cmd : engine.LastFrame().Commands()) {
        if (cmd.kind == DrawCommand::Kind::ClipPush) {
            ++pushes;
            insideClip = true;
            EXPECT_TRUE(SameRect(cmd.rect, list->ScreenRect()));
        } else if (cmd.kind == DrawCommand::Kind::ClipPop) {
            insideClip = false;
        } else if (cmd.kind == DrawCommand::Kind::Text) {
            ++texts;
            // Stays true once a text has been drawn while no clip was active.
            drawnOutside |= !insideClip;
        }
    }
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(texts, 3);  // rows 0..2; row 3 only touches the bottom edge
    EXPECT_FALSE(drawnOutside);

    std::vector<std::string> visible;
    UI().ForEachVisible([&](Widget& w) {
        // Panels and texts are visited as well; only the buttons matter here.
        if (auto* b = dynamic_cast<Button*>(&w))
            visible.emplace_back(b->Label());
    });
    EXPECT_EQ(visible, (std::vector<std::string>{"Row 0", "Row 1", "Row 2"}));
    EXPECT_EQ(UI().FindVisibleButton("Row 4"), nullptr);
}

TEST_F(ScrollListTest, WheelScrollsTheListUnderThePointerWithinItsContent) {
    engine.Input().MovePointer({300, 250});
    // A negative amount scrolls towards the end of the list, so the offset grows.
    engine.Input().AddScroll(-2);
    engine.Frame();
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 2 * list->scrollSensitivity);
    // The rows move up by exactly the offset.
    EXPECT_TRUE(
        SameRect(rows[0]->ScreenRect(), {100, 100 - 2 * list->scrollSensitivity, 400, 100}));
    // Far more than the content allows, to reach the limit at the end; the opposite call further
    // down does the same for the start.
    engine.Input().AddScroll(-100);
    engine.Frame();
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 700);  // 1000 of content in a 300 view
    // At offset 700, row 9 covers 100 + 900 - 700 = 300 to 400.
    EXPECT_EQ(UI().HitTest({300, 350}), rows[9]);
    engine.Input().AddScroll(100);
    engine.Frame();
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);

    // Outside the list the wheel does nothing.
    engine.Input().MovePointer({800, 1500});
    engine.Input().AddScroll(-2);
    engine.Frame();
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
}

TEST_F(ScrollListTest, DraggingScrollsAndCancelsTheClick) {
    Press({300, 250});  // row 1
    EXPECT_TRUE(rows[1]->IsPressed());
    Move({300, 245});  // a jitter below the threshold keeps the press
    EXPECT_TRUE(rows[1]->IsPressed());
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
    // Past the threshold the list takes over the pointer. The offset is the whole 100 px from the
    // press at 250, not just the 95 px since the jitter.
    Move({300, 150});
    EXPECT_FALSE(rows[1]->IsPressed());
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 100);
    Move({300, -5000});
    // A drag is held to the same limit as the wheel.
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 700);
    Release();
    EXPECT_EQ(counts[1].down, 1);
    // The cancelled press still gets its release, so code that counts the two stays balanced.
    EXPECT_EQ(counts[1].up, 1);
    for (const Counts& c : counts)
        EXPECT_EQ(c.clicks, 0);

    Press({300, 250});
    // Moves by 5 px, as little as the jitter above, so the click still goes through.
    Move({300, 255});
    Release();
    EXPECT_EQ(counts[8].clicks, 1);  // 700 scrolled: row 8 spans 200..300 on screen
}

// Places widgets that are hidden for different reasons next to three that are shown, and compares
// the names that get visited.
TEST_F(UITest, ForEachVisibleSkipsWhatIsNotShown) {
    Load([&](Scene& s) {
        auto* canvas = s.Create<Canvas>();
        canvas->SetName("canvas");
        Add<Panel>(s, canvas, {0, 0, 100, 100}, "shown");
        // Neither an inactive widget nor its child is visited, although the child itself is
        // active.
        auto* off = Add<Panel>(s, canvas, {0, 0, 100, 100}, "inactive");
        off->SetActive(false);
        Add<Panel>(s, off, {0, 0, 100, 100}, "under inactive");
        auto* group = Add<Panel>(s, canvas, {0, 0, 100, 100}, "alpha 0");
        // An alpha of 0 hides the children too, whatever alpha they have themselves.
        group->alpha = 0.0f;
        Add<Panel>(s, group, {0, 0, 100, 100}, "under alpha 0");
        // Starts at x 2000, to the right of the 1080 px wide screen.
        Add<Panel>(s, canvas, {2000, 0, 100, 100}, "off screen");
        // Without a width there is nothing to see, even inside the screen.
        Add<Panel>(s, canvas, {0, 0, 0, 100}, "no width");
        Add<Text>(s, canvas, {0, 200, 300, 50}, "text")->text = "hello";
        auto* hidden = s.Create<Canvas>();
        hidden->SetActive(false);
        Add<Panel>(s, hidden, {0, 0, 100, 100}, "inactive canvas");
        // Not under any canvas at all.
        Add<Panel>(s, nullptr, {0, 0, 100, 100}, "loose");
    });
    std::vector<std::string> names;
    UI().ForEachVisible([&](Widget& w) { names.push_back(w.Name()); });
    // The canvas counts as a widget of its own and comes before its children, which follow in the
    // order they were created.
    EXPECT_EQ(names, (std::vector<std::string>{"canvas", "shown", "text"}));
}

TEST_F(UITest, FindVisibleButtonPrefersTheTopmost) {
    Button *under = nullptr, *over = nullptr, *onTop = nullptr;
    Load([&](Scene& s) {
        auto* high = s.Create<Canvas>();
        high->sortOrder = 1;
        // The other "Top" is created later and does not overlap this one, so the choice rests on
        // the canvas's sort order, not on being covered.
        onTop = Button::Create(s, high, "Top", {0, 1000, 300, 100});
        auto* canvas = s.Create<Canvas>();
        under = Button::Create(s, canvas, "Go", {0, 0, 300, 100});
        // Same label and same place as the one before; as the later sibling it is on top.
        over = Button::Create(s, canvas, "Go", {0, 0, 300, 100});
        Button::Create(s, canvas, "Top", {0, 1200, 300, 100});
        Button::Create(s, canvas, "Gone", {0, 300, 300, 100})->SetActive(false);
    });
    EXPECT_EQ(UI().FindVisibleButton("Go"), over);
    EXPECT_EQ(UI().FindVisibleButton("Top"), onTop);
    EXPECT_EQ(UI().FindVisibleButton("Gone"), nullptr);
    over->SetActive(false);
    engine.Frame();
    // With the upper button off, the one it covered is found.
    EXPECT_EQ(UI().FindVisibleButton("Go"), under);
}

TEST_F(UITest, GroupAlphaMultipliesDownTheSubtree) {
    Load([&](Scene& s) {
        auto* canvas = s.Create<Canvas>();
        canvas->alpha = 0.5f;
        auto* group = Add<Panel>(s, canvas, {0, 0, 100, 100});
        // A clear colour for the group, so that its own rectangle cannot be counted as the
        // child's.
        group->color = Color::Clear();
        group->alpha = 0.5f;
        Add<Panel>(s, group, {0, 0, 100, 100})->color = Color{1, 0, 0, 0.8f};
    });
    // 0.8 * 0.5 * 0.5 = 0.2. Multiplying by a half is exact in binary floating point, so the exact
    // colour comparison holds.
    EXPECT_EQ(CountRects(Color{1, 0, 0, 0.2f}), 1u);
}

TEST_F(UITest, PlainImageFillsPartOfItsRect) {
    Image* image = nullptr;
    Load([&](Scene& s) {
        image = Add<Image>(s, s.Create<Canvas>(), {100, 100, 400, 400});
        image->color = Color::Rgb(0x336699);
    });
    struct Case {
        FillMethod method;
        bool reverse;
        float amount;
        Rect want;
    };
    // A quarter of 400 px is 100 px. Horizontal bars grow from the left and vertical ones from the
    // bottom, and reversing starts at the opposite edge: 100 + 300 = 400 across. Without a fill
    // method the amount has no effect.
    const Case bars[] = {
        {FillMethod::Horizontal, false, 0.25f, {100, 100, 100, 400}},
        {FillMethod::Horizontal, true, 0.25f, {400, 100, 100, 400}},
        {FillMethod::Vertical, false, 0.25f, {100, 400, 400, 100}},
        {FillMethod::Vertical, true, 0.25f, {100, 100, 400, 100}},
        {FillMethod::None, false, 0.25f, {100, 100, 400, 400}},
    };
    for (const Case& c : bars) {
        image->fillMethod = c.method;
        image->fillReverse = c.reverse;
        image->fillAmount = c.amount;
        engine.Frame();
        bool found = false;
        for (const auto& cmd : engine.LastFrame().Commands())
            if (cmd.kind == DrawCommand::Kind::Rect && cmd.color == image->color)
                found |= static_cast<bool>(SameRect(cmd.rect, c.want));
        EXPECT_TRUE(found) << static_cast<int>(c.method) << (c.reverse ? " reversed" : "");
    }

    // Radial: triangles from the centre whose area is the filled share of the square, on the
    // side the sweep goes (clockwise from twelve o'clock, or back when reversed).
    struct Radial {
        bool reverse;
        float amount;
        float minX, maxX;  // bounds of every vertex
    };
    // The centre is at x 300. Up to half a turn clockwise stays to its right and a quarter turn
    // back stays to its left; three quarters back reaches both sides.
    const Radial radials[] = {
        {false, 0.125f, 300, 500}, {false, 0.25f, 300, 500}, {true, 0.25f, 100, 300},
        {false, 0.5f, 300, 500},   {true, 0.75f, 100, 500},
    };
    image->fillMethod = FillMethod::Radial360;
    for (const Radial& r : radials) {
        image->fillReverse = r.reverse;
        image->fillAmount = r.amount;
        engine.Frame();
        const DrawList& frame = engine.LastFrame();
        float area = 0;
        bool inBounds = true;
        for (const auto& cmd : frame.Commands()) {
            if (cmd.kind != DrawCommand::Kind::Polygon)
                continue;
            // The vertices of the whole frame share one array, in which a command marks its part
            // by first and count.
            const Vec2* v = &frame.Vertices()[cmd.first];
            // Half the cross product of two edges is the area of a triangle; the absolute value
            // makes the winding irrelevant.
            area += std::abs((v[1].x - v[0].x) * (v[2].y - v[0].y) -
                             (v[2].x - v[0].x) * (v[1].y - v[0].y)) *
                    0.5f;
            for (uint32_t i = 0; i < cmd.count; ++i)
                inBounds &= v[i].x >= r.minX - 0.01f && v[i].x <= r.maxX + 0.01f;
        }
        // An eighth of the square is 20000 square pixels. Triangles that overlap would add up to
        // more than the share, and gaps to less.
        EXPECT_NEAR(area, 400.0f * 400.0f * r.amount, 1.0f) << r.amount;
        EXPECT_TRUE(inBounds) << r.amount << (r.reverse ? " reversed" : "");
    }
}

TEST_F(UITest, DestroyedCanvasStopsDrawingAndHittingWhenTheFrameEnds) {
    const Color red = Color::Rgb(0xFF0000);
    Canvas* canvas = nullptr;
    Panel* panel = nullptr;
    Load([&](Scene& s) {
        canvas = s.Create<Canvas>();
        panel = Add<Panel>(s, canvas, {0, 0, 500, 500});
        panel->color = red;
    });
    ASSERT_EQ(CountRects(red), 1u);
    // Destroying marks the canvas; it leaves play at the end of the frame, as the checks on both
    // sides of the frame show.
    canvas->Destroy();
    EXPECT_EQ(UI().HitTest({250, 250}), panel);  // still in play until the frame ends
    engine.Frame();
    EXPECT_EQ(UI().HitTest({250, 250}), nullptr);
    EXPECT_EQ(CountRects(red), 0u);
    // The UI system must forget the canvas as well, not just stop drawing it.
    EXPECT_EQ(UI().CanvasCount(), 0u);
}

TEST_F(UITest, KeptCanvasOutlivesSceneLoads) {
    const Color kept = Color::Rgb(0x00FF00), dropped = Color::Rgb(0x0000FF);
    Panel* keptPanel = nullptr;
    Load([&](Scene& s) {
        auto* hud = s.Create<Canvas>();
        keptPanel = Add<Panel>(s, hud, {0, 0, 500, 500});
        keptPanel->color = kept;
        // Only the canvas is named, but the panel below it has to survive along with it.
        s.GetEngine().KeepAlive(hud);
        Add<Panel>(s, s.Create<Canvas>(), {0, 600, 500, 500})->color = dropped;
    });
    // An empty scene, so what is drawn or hit after the load must come from the one before.
    engine.RegisterScene("U", [](Scene&) {});
    engine.LoadScene("U");
    engine.Frame();
    EXPECT_EQ(UI().CanvasCount(), 1u);
    EXPECT_EQ(CountRects(kept), 1u);
    EXPECT_EQ(CountRects(dropped), 0u);
    EXPECT_EQ(UI().HitTest({250, 250}), keptPanel);
    // The point lay on the panel of the canvas that was not kept.
    EXPECT_EQ(UI().HitTest({250, 800}), nullptr);
}

}  // namespace

// The back key (Escape, a phone's back button) closes the topmost dialog shown, one a press, and
// only with none shown do the scene's objects see it.
TEST_F(UITest, TheBackKeyClosesTheTopmostDialogShownBeforeTheSceneSeesIt) {
    std::vector<std::string> closed;
    // Counts the frames in which the scene's own update saw the key go down.
    int sceneSaw = 0;
    Button* close = nullptr;
    struct Probe : Object {
        std::function<void()> onUpdate;
        void Update() override { onUpdate(); }
    };
    Load([&](Scene& s) {
        s.Create<Probe>()->onUpdate = [&] {
            if (s.GetEngine().Input().KeyDown(Key::Escape))
                ++sceneSaw;
        };
        // Created first, drawn over the rest by its sort order.
        auto* top = s.Create<Canvas>();
        top->sortOrder = 10;
        auto* prompt = Add<Panel>(s, top, {0, 0, 500, 500}, "prompt");
        // Takes the pointer by value, since the local variable is gone when the handler runs; the
        // list is taken by reference and outlives the calls.
        prompt->onBack = [&closed, prompt] {
            closed.push_back("prompt");
            prompt->SetActive(false);
        };
        auto* hidden = Add<Panel>(s, top, {0, 600, 500, 500}, "hidden");
        // Sits on the top canvas but is inactive, so its name must not turn up in the list.
        hidden->onBack = [&closed] { closed.push_back("hidden"); };
        hidden->SetActive(false);
        auto* canvas = s.Create<Canvas>();
        auto* panel = Add<Panel>(s, canvas, {0, 0, 1080, 1920}, "panel");
        close = Button::Create(s, panel, "Close", {0, 1500, 300, 100});
        close->Keep(close->onClick.Subscribe([&closed, panel] {
            closed.push_back("panel");
            panel->SetActive(false);
        }));
        // Ties the key to the close button: the panel then closes through the button's click
        // handler, which also explains why a button that is not interactable stops it.
        PressOnBack(*panel, *close);
        // Decoration drawn over the panel takes no key.
        Add<Panel>(s, canvas, {0, 0, 1080, 200}, "bar");
    });
    // Press and release each get a frame, so that the next call counts as a new press.
    auto back = [&] {
        engine.Input().PressKey(Key::Escape);
        engine.Frame();
        engine.Input().ReleaseKey(Key::Escape);
        engine.Frame();
    };
    back();
    // One press closes the prompt alone; the panel below it stays open for a later press.
    EXPECT_EQ(closed, std::vector<std::string>{"prompt"});
    EXPECT_EQ(sceneSaw, 0);
    // A greyed-out close button closes nothing, and its dialog still keeps the key.
    close->interactable = false;
    back();
    EXPECT_EQ(closed, std::vector<std::string>{"prompt"});
    EXPECT_EQ(sceneSaw, 0);
    close->interactable = true;
    back();
    EXPECT_EQ(closed, (std::vector<std::string>{"prompt", "panel"}));
    EXPECT_EQ(sceneSaw, 0);
    // Nothing open: the key is the scene's.
    back();
    // Still two entries, so no dialog reacted to the last press.
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_EQ(sceneSaw, 1);
    // Called directly, it returns false when there is no dialog left to close.
    EXPECT_FALSE(UI().Back());
}

namespace {

TEST_F(UITest, ATextThatShrinksToFitIsDrawnSmallerOnlyWhenWiderThanItsRect) {
    Text* fits = nullptr;
    Text* wide = nullptr;
    Text* plain = nullptr;
    Load([&](Scene& scene) {
        auto* canvas = scene.Create<Canvas>();
        // 0.55 em a glyph: four glyphs at 40 px are 88 px wide.
        fits = Text::Create(scene, canvas, "1234", {0, 0, 100, 50}, 40.0f);
        // Eight glyphs come to 8 * 0.55 * 40 = 176 px, too wide for a rectangle of 100 px.
        wide = Text::Create(scene, canvas, "12345678", {0, 100, 100, 50}, 40.0f);
        plain = Text::Create(scene, canvas, "12345678", {0, 200, 100, 50}, 40.0f);
        fits->shrinkToFit = wide->shrinkToFit = true;
    });
    engine.Frame();
    std::vector<float> sizes;
    // The texts share one canvas and are drawn in the order they were created, so the sizes match
    // fits, wide and plain.
    for (const auto& cmd : engine.LastFrame().Commands())
        if (cmd.kind == DrawCommand::Kind::Text)
            sizes.push_back(cmd.fontSize);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_FLOAT_EQ(sizes[0], 40.0f);
    // Shrunk by the ratio of the widths, to about 22.7 px.
    EXPECT_NEAR(sizes[1], 40.0f * 100.0f / 176.0f, 0.01f);
    EXPECT_FLOAT_EQ(sizes[2], 40.0f);  // runs over, as asked
}

}  // namespace
