/*
 * Drives an InputState by hand, making the press, move and release calls directly and reading the
 * result back through its queries. EndFrame is the border between frames: it clears the down and
 * up flags, the deltas and the scroll, ages the touch phases and drops finished touches, while
 * held keys, a held pointer and positions carry over. Checks for one-frame values therefore come
 * before EndFrame, and checks for what persists come after it. The last tests turn key names into
 * keys and back.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(InputPointerTest, PressAndReleaseInOneFrameIsStillAClick) {
    InputState in;
    in.PressPointer({100, 200});
    in.ReleasePointer();
    // Down and up are kept apart from the held state, so a press and release between two EndFrame
    // calls still shows both, although the pointer is no longer held.
    EXPECT_TRUE(in.PointerDown());
    EXPECT_TRUE(in.PointerUp());
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_EQ(in.PointerPosition(), (Vec2{100, 200}));

    in.EndFrame();
    EXPECT_FALSE(in.PointerDown());
    EXPECT_FALSE(in.PointerUp());
    EXPECT_FALSE(in.PointerHeld());
}

TEST(InputPointerTest, HoldAcrossFramesAndDeltaPerFrame) {
    InputState in;
    in.PressPointer({10, 10});
    in.EndFrame();
    EXPECT_FALSE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_EQ(in.PointerDelta(), (Vec2{0, 0}));

    in.MovePointer({15, 12});
    in.MovePointer({30, 40});
    // The delta runs from the position at the start of the frame to the latest one: {30, 40} -
    // {10, 10} = {20, 30}. The step between the two moves alone would be {15, 28}.
    EXPECT_EQ(in.PointerDelta(), (Vec2{20, 30}));
    in.EndFrame();
    EXPECT_EQ(in.PointerDelta(), (Vec2{0, 0}));
    EXPECT_TRUE(in.PointerHeld());

    in.ReleasePointer();
    EXPECT_TRUE(in.PointerUp());
    EXPECT_FALSE(in.PointerDown());
    EXPECT_FALSE(in.PointerHeld());
}

TEST(InputKeyTest, DownLastsOneFrameHeldUntilRelease) {
    InputState in;
    in.PressKey(Key::Space);
    in.AddScroll(1.5f);
    in.AddScroll(-0.5f);
    EXPECT_TRUE(in.KeyDown(Key::Space));
    EXPECT_TRUE(in.KeyHeld(Key::Space));
    EXPECT_FALSE(in.KeyHeld(Key::Enter));
    // Scroll adds up within a frame: 1.5 - 0.5 = 1.0.
    EXPECT_FLOAT_EQ(in.Scroll(), 1.0f);

    in.EndFrame();
    EXPECT_FALSE(in.KeyDown(Key::Space));
    EXPECT_TRUE(in.KeyHeld(Key::Space));
    EXPECT_FLOAT_EQ(in.Scroll(), 0.0f);

    in.ReleaseKey(Key::Space);
    EXPECT_FALSE(in.KeyHeld(Key::Space));
}

TEST(InputTouchTest, PhasesAgeAtTheEndOfEachFrame) {
    InputState in;
    in.TouchDown(7, {100, 100});
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // GetTouch takes an index into the current touches, while the id is the number given to
    // TouchDown. Here index 0 holds id 7.
    EXPECT_EQ(in.GetTouch(0).id, 7);

    in.EndFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    in.TouchMove(7, {110, 95});
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).delta, (Vec2{10, -5}));

    in.EndFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).delta, (Vec2{0, 0}));
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{110, 95}));

    in.TouchUp(7, {112, 95});
    // A released touch stays in the list until EndFrame, so its Ended phase can be read for the
    // rest of the frame.
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.EndFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputTouchTest, EndedAndCanceledTouchesLeaveTheOthersInOrder) {
    InputState in;
    in.TouchDown(1, {10, 10});
    in.TouchDown(2, {20, 20});
    in.TouchDown(3, {30, 30});
    in.TouchDown(4, {40, 40});
    in.EndFrame();

    in.TouchUp(2, {20, 20});
    in.TouchUp(3, {30, 30}, /*canceled=*/true);
    // Index 2 is still id 3, because the touch released before it has not been removed yet.
    EXPECT_EQ(in.GetTouch(2).phase, TouchPhase::Canceled);
    in.EndFrame();

    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).id, 1);
    // Ids 2 and 3 are gone, so id 4 moves from index 3 to index 1. An index is therefore good only
    // until the next EndFrame, and code that follows a finger needs the id.
    EXPECT_EQ(in.GetTouch(1).id, 4);
    EXPECT_EQ(in.GetTouch(1).position, (Vec2{40, 40}));
    // Moves for touches that are gone are ignored.
    in.TouchMove(2, {0, 0});
    EXPECT_EQ(in.TouchCount(), 2);
}

TEST(InputTouchTest, DeltaAddsUpWithinAFrame) {
    InputState in;
    in.TouchDown(5, {0, 0});
    in.EndFrame();
    in.TouchMove(5, {3, 4});
    in.TouchMove(5, {10, 1});
    in.TouchMove(5, {6, 8});
    // Moves replace each other and the delta is measured from the frame's start, so a path by way
    // of {3, 4} and {10, 1} to {6, 8} gives {6, 8}, not the length of the path.
    EXPECT_EQ(in.GetTouch(0).delta, (Vec2{6, 8}));
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{6, 8}));
    // The release's own movement counts too.
    in.TouchUp(5, {7, 10});
    EXPECT_EQ(in.GetTouch(0).delta, (Vec2{7, 10}));
}

TEST(InputTouchTest, ATouchThatBeganThisFrameStillSaysBeganAfterMoving) {
    InputState in;
    in.TouchDown(9, {50, 50});
    in.TouchMove(9, {55, 50});
    // Began wins over Moved in the first frame, or code that waits for Began would miss a finger
    // that moves at once. The delta still reports the movement.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).delta, (Vec2{5, 0}));
}

TEST(InputTouchTest, TouchesBeyondTheLimitAreIgnored) {
    InputState in;
    // Three touches more than fit are sent. The first ones keep their places, so the last index
    // holds id 100 + kMaxTouches - 1.
    for (int i = 0; i < InputState::kMaxTouches + 3; ++i) {
        in.TouchDown(100 + i, {static_cast<float>(i), 0});
    }
    ASSERT_EQ(in.TouchCount(), InputState::kMaxTouches);
    EXPECT_EQ(in.GetTouch(InputState::kMaxTouches - 1).id, 100 + InputState::kMaxTouches - 1);
    // Once one ends there is room again.
    in.TouchUp(100, {0, 0});
    // An ended touch keeps its place until the frame ends, so the new touch is sent after this
    // call. It then joins at the end of the list.
    in.EndFrame();
    in.TouchDown(500, {1, 1});
    EXPECT_EQ(in.TouchCount(), InputState::kMaxTouches);
    EXPECT_EQ(in.GetTouch(InputState::kMaxTouches - 1).id, 500);
}

TEST(KeyNameTest, NamesParse) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Letter case is ignored, but the whole string must match: no short forms, no trailing space,
    // no symbols and no numbers of two digits.
    const Case cases[] = {
        {"escape", Key::Escape},
        {"space", Key::Space},
        {"enter", Key::Enter},
        {"backspace", Key::Backspace},
        {"tab", Key::Tab},
        {"up", Key::Up},
        {"right", Key::Right},
        {"a", Key::A},
        {"w", Key::W},
        {"z", Key::Z},
        {"0", Key::Num0},
        {"1", Key::Num1},
        {"9", Key::Num9},
        {"f1", Key::F1},
        {"f10", Key::F10},
        {"f12", Key::F12},
        {"plus", Key::Plus},
        {"minus", Key::Minus},
        {"delete", Key::Delete},
        {"home", Key::Home},
        {"end", Key::End},
        {"pageup", Key::PageUp},
        {"pagedown", Key::PageDown},
        {"Escape", Key::Escape},
        {"F3", Key::F3},
        {"", std::nullopt},
        {"unknown", std::nullopt},
        {"f13", std::nullopt},
        {"esc", std::nullopt},
        {"aa", std::nullopt},
        {"10", std::nullopt},
        {"+", std::nullopt},
        {"escape ", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFromName(c.name), c.key) << "name: \"" << c.name << "\"";
    }
}

TEST(KeyNameTest, EveryKeyRoundTripsThroughItsName) {
    // The loop steps through the enum by value, so the keys from Escape up to Count must be
    // contiguous. A key added there without a name fails here.
    for (int i = static_cast<int>(Key::Escape); i < static_cast<int>(Key::Count); ++i) {
        auto k = static_cast<Key>(i);
        std::string_view name = KeyName(k);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(KeyFromName(name), k) << "name: " << name;
    }
}

}  // namespace
}  // namespace engine
