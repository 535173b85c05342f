// The hive's pointer input in a live hive: what a tap, a hold, a drag and a double tap tell the
// thing under the pointer and the HUD, timing limits, pinches, button focus and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "hive/input_manager.h"
#include "hive/pinch_zoom.h"
#include "tests/hive/inhabited_hive.h"
#include "ui/tips.h"

using namespace game;

namespace {

// A house that writes down what the input layer does with it.
class RecordingHouse : public game::testing::TestHouse {
public:
    std::string label;
    // Points at the fixture's log, shared by both houses and the event listeners, so one list
    // shows the order across them all. Write uses it unchecked, so it must be set before the first
    // touch.
    std::vector<std::string>* log = nullptr;
    // Whether a touch may take it (one under construction may not).
    bool takable = true;

    // Stands in for the base class's own rule, so a test decides through takable alone whether a
    // touch may take the house.
    [[nodiscard]] bool CanGrab() override { return takable; }

    void Grabbed() override {
        // Written before the base call, so anything the base sets off that also logs comes after
        // this entry.
        Write("Grabbed");
        Permanent::Grabbed();
    }
    void UnGrabbed() override {
        Write("UnGrabbed");
        Permanent::UnGrabbed();
    }
    // Neither click handler calls the base class: a click on a recording house is noted and has no
    // other effect.
    void Clicked() override { Write("Clicked"); }
    void DoubleClicked() override { Write("DoubleClicked"); }

private:
    // Entries read as the call, a space and the label, such as "Grabbed A". The listeners in SetUp
    // use the same form, so a whole gesture can be compared as one list of strings.
    void Write(const char* what) { log->push_back(std::string(what) + " " + label); }
};

class HiveInputTest : public testing_support::InhabitedHiveTest {
protected:
    void SetUp() override {
        InhabitedHiveTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the lines below would go on with a scene or manager that may not be set.
        if (HasFatalFailure())
            return;
        input = AddHiveInput(*scene, *manager);
        ASSERT_EQ(manager->Input, input);
        ASSERT_NE(input->PinchZoom, nullptr);
        selected = input->OnItemSelected.Subscribe(
            [this](IGrabbable* item) { log.push_back("Selected " + Label(item)); });
        unselected = input->OnItemUnSelected.Subscribe(
            [this](IGrabbable* item) { log.push_back("UnSelected " + Label(item)); });
        // A takes the centre and B neighbour 1. The tests below put their targets, stones and bees
        // on neighbours 0, 2, 3, 4 and 5, so another choice here would collide with them.
        a = NewHouse(*Centre(), "A");
        b = NewHouse(*Neighbor(*Centre(), 1), "B");
        engine.RunFrames(1);
    }

    RecordingHouse* NewHouse(HexTile& cell, const char* label) {
        auto* house = scene->Create<RecordingHouse>();
        house->label = label;
        house->log = &log;
        // The HUD drops a selection that has no picture to show.
        house->PermanentImage = Picture();
        cell.ZonedBy(house, true);
        return house;
    }
    // The picture is added on the first call and its id kept, so both houses share one. kNoPicture
    // marks that it has not been added yet.
    engine::PictureId Picture() {
        if (picture_ == engine::kNoPicture) {
            engine::Picture house;
            house.path = "Test/House";
            picture_ = engine.Pictures().Add(house);
        }
        return picture_;
    }
    static std::string Label(IGrabbable* item) {
        auto* house = dynamic_cast<RecordingHouse*>(item);
        // The cast gives null both for a null item and for another kind of thing, so item is
        // tested again: a cleared selection reads "none", a bee or a stone "other".
        return house ? house->label : item ? "other" : "none";
    }

    // The result holds for the camera as it is now. After a zoom or a pan the same world point
    // lies elsewhere on the screen and has to be worked out again.
    engine::Vec2 ScreenOf(engine::Vec2 world) { return engine.MainCamera().WorldToScreen(world); }
    engine::Vec2 ScreenOf(const engine::Object& o) { return ScreenOf(o.Position().XY()); }
    engine::Vec2 PointerWorld() {
        return engine.MainCamera().ScreenToWorld(engine.Input().PointerPosition());
    }

    // Each of these three helpers runs one frame, which counts in the timing: PressAt, 5 frames
    // and Release put the release 6 frames after the press.
    void PressAt(engine::Vec2 screen) {
        engine.Input().MovePointer(screen);
        engine.Input().PressPointer(screen);
        engine.Frame();
    }
    void MoveTo(engine::Vec2 screen) {
        engine.Input().MovePointer(screen);
        engine.Frame();
    }
    void Release() {
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // The time the next frame will have reached, as the input layer reads it.
    float NextFrameTime() {
        // Advances a copy, so looking ahead leaves the engine's clock alone. The cast to float
        // matters because the limit tests compare for equality, where a double would differ in its
        // last digits.
        engine::Clock probe = engine.Time();
        probe.Advance(platform.NextFrameDelta());
        return static_cast<float>(probe.UnscaledTime());
    }

    InputManager* input = nullptr;
    std::vector<std::string> log;
    engine::Subscription selected;
    engine::Subscription unselected;
    RecordingHouse* a = nullptr;
    RecordingHouse* b = nullptr;
    engine::PictureId picture_ = engine::kNoPicture;
};

// The press gives the first three entries and the release the rest. A release within the click
// limit selects and clicks the thing once more after the drop, which is why "Selected A" and
// "Clicked A" occur twice. These lists must stay above kSequences: globals in one source file are
// built in order of definition, and the table copies them.
const std::vector<std::string> kTapA = {"Grabbed A",    "Selected A", "Clicked A", "UnGrabbed A",
                                        "UnSelected A", "Selected A", "Clicked A"};
// The same as a tap up to the deselection. The release came too late for a click, so the thing
// does not end up selected.
const std::vector<std::string> kHoldA = {"Grabbed A", "Selected A", "Clicked A", "UnGrabbed A",
                                         "UnSelected A"};

// Takes the first list by value and extends that copy, so the shared constants stay as they are.
std::vector<std::string> Join(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// --- what listeners see ---

struct Step {
    enum Kind { Press, Release, Frames, Destroy } kind;
    // Read for Press and Destroy only; 'A' means house a and any other value house b. The frames
    // field is read for Frames only.
    char thing = 0;
    int frames = 0;
};
Step PressOn(char thing) {
    return {Step::Press, thing};
}
Step Let() {
    return {Step::Release};
}
Step Wait(int frames) {
    return {Step::Frames, 0, frames};
}
Step Remove(char thing) {
    return {Step::Destroy, thing};
}

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    // The complete log expected after the last step, so an extra call fails the test just as a
    // missing one does.
    std::vector<std::string> seen;
};

class InputSequenceTest : public HiveInputTest, public ::testing::WithParamInterface<Sequence> {};

// At 60 frames a second: a click lasts at most 18 frames, a double click follows within 21.
const Sequence kSequences[] = {
    {"Tap", {PressOn('A'), Wait(5), Let()}, kTapA},
    {"HoldLongerThanAClick", {PressOn('A'), Wait(30), Let()}, kHoldA},
    // 24 frames from press to press, 12 from the tap's release to the second press.
    {"DoubleClickCountsFromTheRelease",
     {PressOn('A'), Wait(11), Let(), Wait(11), PressOn('A'), Wait(2), Let()},
     Join(kTapA, {"Grabbed A", "DoubleClicked A", "UnGrabbed A", "UnSelected A", "Selected A",
                  "Clicked A"})},
    {"HoldDoesNotArmADoubleClick",
     {PressOn('A'), Wait(30), Let(), Wait(2), PressOn('A'), Wait(2), Let()},
     Join(kHoldA, kTapA)},
    {"SecondThingIsAPlainGrab",
     {PressOn('A'), Wait(2), Let(), Wait(2), PressOn('B'), Wait(2), Let()},
     Join(kTapA, {"Grabbed B", "Selected B", "Clicked B", "UnGrabbed B", "UnSelected B",
                  "Selected B", "Clicked B"})},
    {"DestroyedWhileHeldDeselectsWithoutADrop",
     {PressOn('A'), Wait(30), Remove('A'), Wait(2), Let()},
     {"Grabbed A", "Selected A", "Clicked A", "Selected none"}},
};

TEST_P(InputSequenceTest, ListenersSee) {
    for (const Step& step : GetParam().steps) {
        RecordingHouse* thing = step.thing == 'A' ? a : b;
        switch (step.kind) {
            case Step::Press:
                PressAt(ScreenOf(*thing));
                break;
            case Step::Release:
                Release();
                break;
            case Step::Frames:
                engine.RunFrames(step.frames);
                break;
            case Step::Destroy:
                // The cell is freed before its house goes, as the fixture does when it empties the
                // hive. In the table's case the later release then finds nothing to drop: no
                // "UnGrabbed A" follows, only "Selected none".
                thing->LivingHex->UnZone();
                thing->Destroy();
                break;
        }
    }
    EXPECT_EQ(log, GetParam().seen);
    // Holds for each sequence, including the one whose house was destroyed in mid-hold: the last
    // release must leave no grab open.
    EXPECT_FALSE(input->Grabbing);
}

INSTANTIATE_TEST_SUITE_P(Presses, InputSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HiveInputTest, OnlyAQuickStillClickOnEmptySpaceIsAnEmptyTap) {
    std::vector<engine::Vec2> taps;
    engine::Subscription told =
        input->OnEmptyTap.Subscribe([&taps](engine::Vec2 world) { taps.push_back(world); });
    HexTile& empty = *Neighbor(*Centre(), 3);
    ASSERT_EQ(empty.ZonedPermanent.Get(), nullptr);
    const engine::Vec2 at = ScreenOf(empty);

    PressAt(at);
    engine.RunFrames(5);
    Release();
    // A fatal check, since the next line reads taps[0].
    ASSERT_EQ(taps.size(), 1u);
    // The listener gets a world position, not the screen point that was pressed. It is compared
    // with a tolerance because the point has gone to the screen and back.
    EXPECT_NEAR((taps[0] - empty.Position().XY()).Length(), 0.0f, 0.05f);
    // Nobody took it as an order: the selection is cleared.
    EXPECT_EQ(log, std::vector<std::string>{"Selected none"});
    log.clear();

    PressAt(at);  // held past a click
    engine.RunFrames(30);
    Release();
    PressAt(at);  // a pan, not a tap
    // Three times the slop, so the move is clearly a pan and does not depend on how the exact
    // limit is treated.
    MoveTo(at + engine::Vec2{0.0f, 3.0f * InputManager::kTapSlop});
    Release();
    // The log was cleared after the first tap, so an empty list means that neither the hold nor
    // the pan touched the selection.
    EXPECT_EQ(log, std::vector<std::string>{});
    PressAt(ScreenOf(*a));  // a thing, not empty space
    Release();
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_TRUE(log.size() > 0 && log.front() == "Grabbed A");
}

// A tap that selects nothing is told, with what it was on: a thing a touch may not take, or
// empty ground before the selection is cleared. A hold, a pan or a thing taken is not.
TEST_F(HiveInputTest, ATapThatTakesNothingIsAnIdleTap) {
    std::vector<std::string> idle;
    engine::Subscription told = input->OnIdleTap.Subscribe(
        [this, &idle](IGrabbable* thing, engine::Vec2) { idle.push_back("Idle " + Label(thing)); });
    // Writes into the same list as the idle listener, which lets the cases check which of the two
    // is told first.
    engine::Subscription order = input->OnItemSelected.Subscribe(
        [&idle](IGrabbable* item) { idle.push_back(item ? "Selected" : "Selected none"); });
    a->takable = false;  // under construction, say
    const engine::Vec2 ground = ScreenOf(*Neighbor(*Centre(), 3));
    struct Case {
        const char* what;
        std::function<void()> touch;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"a tap on the house under construction",
         [&] {
             PressAt(ScreenOf(*a));
             engine.RunFrames(3);
             Release();
         },
         {"Idle A"}},
        {"a tap on empty ground, told before the selection is cleared",
         [&] {
             PressAt(ground);
             Release();
         },
         {"Idle none", "Selected none"}},
        {"a hold on the house",
         [&] {
             PressAt(ScreenOf(*a));
             engine.RunFrames(30);
             Release();
         },
         {}},
        {"a press on the house that moves off",
         [&] {
             PressAt(ScreenOf(*a));
             MoveTo(ScreenOf(*a) + engine::Vec2{3.0f * InputManager::kTapSlop, 0.0f});
             Release();
         },
         {}},
        {"a tap on the finished house",
         [&] {
             PressAt(ScreenOf(*b));
             Release();
         },
         {"Selected", "Selected"}},
    };
    for (const Case& c : cases) {
        idle.clear();
        c.touch();
        // These frames run before the comparison, so a call that arrives late also counts against
        // the case.
        engine.RunFrames(20);  // no double tap with the next case
        EXPECT_EQ(idle, c.told) << c.what;
    }
}

TEST_F(HiveInputTest, AnEmptyTapUsedAsAnOrderKeepsTheSelection) {
    engine::Subscription ordered = input->OnEmptyTap.Subscribe([this](engine::Vec2) {
        log.push_back("Ordered");
        // Called from inside the listener, while the tap is still being told. This marks it as
        // used, and the selection that an empty tap would otherwise clear is kept.
        input->UseEmptyTap();
    });
    PressAt(ScreenOf(*a));
    Release();
    log.clear();
    PressAt(ScreenOf(*Neighbor(*Centre(), 3)));
    Release();
    EXPECT_EQ(log, std::vector<std::string>{"Ordered"});
    // The next tap is a tap of its own: unused, it clears the selection.
    ordered.Reset();
    PressAt(ScreenOf(*Neighbor(*Centre(), 3)));
    Release();
    // The single "Ordered" is left from the first tap. The second adds only "Selected none", so
    // having used one tap does not carry over to the next.
    EXPECT_EQ(log, (std::vector<std::string>{"Ordered", "Selected none"}));
}

TEST_F(HiveInputTest, HeldThingFollowsThePointerAndDropsOnTheCellUnderIt) {
    HexTile* target = Neighbor(*Centre(), 3);
    ASSERT_EQ(target->CurrentState, HexState::Idle);
    PressAt(ScreenOf(*a));
    // Held well past the 18 frames of a click, so the release is a plain drop and the log ends as
    // kHoldA, without a second selection.
    engine.RunFrames(30);
    // Halfway between two cells, where a thing that snapped to cell centres would not be at the
    // pointer.
    const engine::Vec2 between = (a->Position().XY() + target->Position().XY()) * 0.5f;
    MoveTo(ScreenOf(between));
    EXPECT_NEAR(a->Position().x, PointerWorld().x, 1e-4);
    EXPECT_NEAR(a->Position().y, PointerWorld().y, 1e-4);
    MoveTo(ScreenOf(*target));
    EXPECT_EQ(a->HoveringHex.Get(), target);
    Release();
    EXPECT_EQ(log, kHoldA);
    // The link between thing and cell is kept on both sides, so both are checked: the house names
    // its new cell and the cell names the house.
    EXPECT_EQ(a->LivingHex.Get(), target);
    EXPECT_EQ(target->ZonedPermanent.Get(), a);
}

// Dragging over a cell that cannot take the thing keeps the last good target.
TEST_F(HiveInputTest, DropTargetOnlyMovesToCellsThatCanTakeTheThing) {
    HexTile* good = Neighbor(*Centre(), 2);
    HexTile* scaffolding = nullptr;
    // Any scaffolding cell will do, so the first one found is taken. The assert below stops the
    // test if the comb has none, before the pointer is used.
    for (HexTile* cell : map->AllHexes) {
        if (cell->CurrentState == HexState::Scaffolding) {
            scaffolding = cell;
            break;
        }
    }
    ASSERT_NE(scaffolding, nullptr);
    HexTile* fixedCell = Neighbor(*Centre(), 4);
    auto* fixedStone = PutStone(*fixedCell);
    // The only difference between the two stones. This one cannot move aside, so its cell is
    // refused as a target, while the other stone's cell is accepted.
    fixedStone->draggable = false;
    HexTile* movableCell = Neighbor(*Centre(), 5);
    PutStone(*movableCell);
    struct Case {
        const char* name;
        HexTile* over;
        // The cell the house should hover over afterwards: the one under the pointer if it can
        // take the house, else the good cell visited just before.
        HexTile* target;
    };
    const Case cases[] = {
        {"scaffolding", scaffolding, good},
        {"hidden", map->FindHex(0, 0), good},
        {"held by a thing that stays", fixedCell, good},
        {"held by a thing that moves aside", movableCell, movableCell},
        {"the thing's own cell", Centre(), Centre()},
    };
    engine.RunFrames(1);
    PressAt(ScreenOf(*a));
    engine.RunFrames(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the good cell. Otherwise a target left by the case before
        // could pass for a kept one, or hide that the pointer's move was ignored.
        MoveTo(ScreenOf(*good));
        ASSERT_EQ(a->HoveringHex.Get(), good);
        MoveTo(ScreenOf(*c.over));
        EXPECT_EQ(a->HoveringHex.Get(), c.target);
    }
    // The last case left the house hovering over its own cell, so the drag ends where it began.
    Release();
}

TEST_F(HiveInputTest, DraggedBeeKnowsTheCellUnderIt) {
    auto* bee = NewBee<WorkerBee>(*Neighbor(*Centre(), 0));
    engine.RunFrames(1);
    PressAt(ScreenOf(*bee));
    ASSERT_TRUE(input->Grabbing);
    HiveHex* cell = Neighbor(*Centre(), 3);
    MoveTo(ScreenOf(*cell));
    EXPECT_EQ(bee->DroppedOnHex.Get(), cell);
    EXPECT_NEAR(bee->Position().x, cell->Position().x, 1e-4);
    // Off the field the last cell stays.
    MoveTo(ScreenOf(engine::Vec2{-1000.0f, -1000.0f}));
    EXPECT_EQ(bee->DroppedOnHex.Get(), cell);
    Release();
    EXPECT_FALSE(bee->GrabbedByPlayer);
}

TEST_F(HiveInputTest, BusyBeeCanBeNeitherTakenNorDraggedThrough) {
    auto* bee = NewBee<WorkerBee>(*Neighbor(*Centre(), 0));
    // Set before the press, since this state is what makes the bee refuse the touch.
    bee->BeeState = BeeState::Occupied;
    engine.RunFrames(1);
    const engine::Vec2 camera = engine.MainCamera().position;
    const engine::Vec2 at = ScreenOf(*bee);
    PressAt(at);
    // Ten steps of 25 by 10 pixels end 250 right and 100 up or down from the press, far more than
    // a tap allows. On empty ground such a drag would pan; begun on a busy bee it must leave the
    // camera where it was.
    for (int k = 1; k <= 10; ++k)
        MoveTo(at + engine::Vec2{25.0f * k, 10.0f * k});
    Release();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(bee->GrabbedByPlayer);
    EXPECT_EQ(engine.MainCamera().position, camera);
}

// --- timing ---

struct Limit {
    const char* name;
    float timeScale;
    bool doubleClick;  // else the click limit
    bool exact;        // the gap equals the limit; else the limit is a hair off it
    bool counts;
};

class InputLimitTest : public HiveInputTest, public ::testing::WithParamInterface<Limit> {};

// The two limits treat equality differently. A release exactly at the click limit still counts as
// a click, while a press exactly at the double click limit no longer counts as a double click.
const Limit kLimits[] = {
    {"ReleaseAtTheClickLimitIsAClick", 1.0f, false, true, true},
    {"ReleaseJustPastTheClickLimitIsNot", 1.0f, false, false, false},
    {"ClickLimitIsRealTimeUnderFastForward", 8.0f, false, true, true},
    {"PressAtTheDoubleClickLimitIsNotADoubleClick", 1.0f, true, true, false},
    {"PressJustInsideTheDoubleClickLimitIs", 1.0f, true, false, true},
    {"DoubleClickLimitIsRealTimeUnderFastForward", 8.0f, true, false, true},
};

TEST_P(InputLimitTest, Boundary) {
    const Limit& limit = GetParam();
    engine.Time().SetTimeScale(limit.timeScale);
    PressAt(ScreenOf(*a));
    // With the release's own frame, 17 frames make a hold of 18. For a double click the first
    // press is let go after 4, well inside a click.
    engine.RunFrames(limit.doubleClick ? 3 : 17);
    if (!limit.doubleClick) {
        // Time moves in whole frames and could not be made to hit a fixed limit exactly. The test
        // therefore works out the gap the next frame will give and moves the limit to it.
        const float held = NextFrameTime() - input->GrabTime;
        // One float step below the hold, the smallest change that puts the release past the limit.
        input->ClickTimeMax = limit.exact ? held : std::nextafter(held, 0.0f);
        Release();
        EXPECT_EQ(log, limit.counts ? kTapA : kHoldA);
        return;
    }
    Release();
    ASSERT_EQ(log, kTapA);
    engine.RunFrames(18);
    const float gap = NextFrameTime() - input->LastClickTime;
    // One float step above the gap here, the opposite direction to the click limit, so the press
    // falls just inside.
    input->DoubleClickTime = limit.exact ? gap : std::nextafter(gap, 1.0f);
    // Leaves only the second press in the log, so entry 0 is "Grabbed A" and entry 1 tells a
    // double click from a plain selection.
    log.clear();
    PressAt(ScreenOf(*a));
    if (limit.counts) {
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[1], "DoubleClicked A");
    } else
        EXPECT_EQ(log, (std::vector<std::string>{"Grabbed A", "Selected A", "Clicked A"}));
}

INSTANTIATE_TEST_SUITE_P(Times, InputLimitTest, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

// --- two fingers, buttons, the back key ---

TEST_F(HiveInputTest, TwoFingersZoomAndFreezeTheGrab) {
    engine::InputState& in = engine.Input();
    HexTile* target = Neighbor(*Centre(), 3);
    const engine::Vec2 start = ScreenOf(*a);
    // The first finger is entered both as touch 1 and as the pointer: the touches drive the zoom,
    // the pointer the grab.
    in.TouchDown(1, start);
    PressAt(start);
    engine.RunFrames(30);
    in.TouchDown(2, start + engine::Vec2{300.0f, 0.0f});
    // This frame lets the zoom take the spread of 300 pixels as its starting point, so the next
    // move counts as 20 and not as 320.
    engine.Frame();
    const engine::Vec3 held = a->Position();
    const float size = engine.MainCamera().orthographicSize;
    // Fingers 20 px further apart zoom in by 5 x 0.01 x 20.
    in.TouchMove(2, start + engine::Vec2{320.0f, 0.0f});
    // Moves the pointer only. Touch 1 stays at the start, so the spread is exactly 320 pixels, and
    // the house must stay put although the pointer is now over another cell.
    MoveTo(ScreenOf(*target));
    EXPECT_FLOAT_EQ(engine.MainCamera().orthographicSize, size - 1.0f);
    EXPECT_EQ(a->Position(), held);
    // Lifting with both fingers still counted drops nothing.
    in.TouchUp(1, ScreenOf(*target));
    // The touch and the pointer go up in the same frame, which still counts as a two-finger one,
    // so the grab outlasts the release.
    Release();
    EXPECT_TRUE(input->Grabbing);
    EXPECT_EQ(log, (std::vector<std::string>{"Grabbed A", "Selected A", "Clicked A"}));
    // One finger left: the thing catches up with the pointer.
    engine.Frame();
    EXPECT_NEAR(a->Position().x, PointerWorld().x, 1e-4);
    EXPECT_NEAR(a->Position().y, PointerWorld().y, 1e-4);
}

TEST_F(HiveInputTest, FocusedButtonBlocksSelectionAndPan) {
    auto* canvas = scene->Create<engine::Canvas>();
    const engine::Vec2 at = ScreenOf(*a);
    auto* button =
        engine::Button::Create(*scene, canvas, "Block", {at.x - 300, at.y - 300, 600, 600});
    // The scene's curtain opens first.
    RunSeconds(2.0);
    // Makes sure the button really is the widget under the point. Were something else on top, the
    // checks below would not be about the button.
    ASSERT_EQ(engine.UI().HitTest(at), static_cast<engine::Widget*>(button));
    PressAt(at);
    Release();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(input->Grabbing);

    // Over the button but off every thing, then off the button.
    const engine::Vec2 empty = at + engine::Vec2{250.0f, 250.0f};
    const engine::Vec2 camera = engine.MainCamera().position;
    auto pan = [&] {
        PressAt(empty);
        MoveTo(empty + engine::Vec2{100.0f, 100.0f});
        MoveTo(empty + engine::Vec2{200.0f, 200.0f});
        Release();
    };
    pan();
    EXPECT_EQ(engine.MainCamera().position, camera);
    button->Destroy();
    engine.Frame();
    // The same gesture without the button does move the camera, which shows that the button alone
    // held it back before.
    pan();
    EXPECT_NE(engine.MainCamera().position, camera);
    EXPECT_TRUE(log.empty());
}

struct BackKey {
    const char* name;
    bool tip;
    float timeScale;
    // Whether the back key should reach the OnBackKey listener. With a tip or a dialog present it
    // must not, whatever the time scale in the table.
    bool leaves;
    bool dialog = false;  // a dialog is open over the hive
};

class BackKeyTest : public HiveInputTest, public ::testing::WithParamInterface<BackKey> {};

const BackKey kBackKeys[] = {
    {"Leaves", false, 1.0f, true},
    {"LeavesUnderFastForward", false, 4.0f, true},
    {"LeavesWhileTimeStands", false, 0.0f, true},
    {"StaysWhileATipShows", true, 0.0f, false},
    {"StaysWhileATipIsThere", true, 1.0f, false},
    {"ClosesTheDialogOpenAndStays", false, 1.0f, false, true},
};

TEST_P(BackKeyTest, Escape) {
    int leaves = 0;
    const engine::Subscription back = input->OnBackKey.Subscribe([&] { ++leaves; });
    if (GetParam().tip)
        scene->Create<TipObject>();
    int closed = 0;
    if (GetParam().dialog) {
        auto* canvas = scene->Create<engine::Canvas>();
        auto* dialog = scene->Create<engine::Panel>();
        dialog->SetParent(canvas);
        dialog->SetRect(100, 600, 880, 600);
        dialog->onBack = [&closed, dialog] {
            // Counts the call and hides the panel, so the dialog is closed by its own handler
            // while the listener of the hive hears nothing.
            ++closed;
            dialog->SetActive(false);
        };
    }
    engine.Time().SetTimeScale(GetParam().timeScale);
    // Gives a new tip or dialog one frame in the scene before the key goes down.
    engine.Frame();
    engine.Input().PressKey(engine::Key::Escape);
    engine.Frame();
    engine.Input().ReleaseKey(engine::Key::Escape);
    engine.Frame();
    // The key is down for one frame and up for the next, and the whole stroke must be told exactly
    // once.
    EXPECT_EQ(leaves, GetParam().leaves ? 1 : 0);
    EXPECT_EQ(closed, GetParam().dialog ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, BackKeyTest, ::testing::ValuesIn(kBackKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HiveInputTest, NothingIsTakenWhileTimeStands) {
    // Stopped time shuts out the pointer entirely: a tap that would otherwise log seven entries
    // leaves none. The back key differs, as it still works at scale 0 when no tip is there.
    engine.Time().SetTimeScale(0.0f);
    PressAt(ScreenOf(*a));
    Release();
    EXPECT_TRUE(log.empty());
}

}  // namespace
