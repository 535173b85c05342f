// A counter's figure counts from what it showed to its new value instead of jumping: it starts at
// the old value, moves only toward the new one, lands on it exactly in time, and a change in the
// middle carries on from what is shown. The drawn text follows; the true text is known at once.
#include "ui/ticking_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/engine.h"

namespace {

using game::TickingNumber;

constexpr float kFrame = 1.0f / 60.0f;
// Frames a count takes, and one more for rounding.
const int kCountFrames = static_cast<int>(std::ceil(TickingNumber::kSeconds / kFrame)) + 1;

// Counts from `from` to `to` a frame at a time; checks every step on the way and returns the
// number of frames the shown value needed to reach `to`.
int CountAndCheck(TickingNumber& n, int from, int to) {
    EXPECT_EQ(n.Shown(), from) << "a count starts at the value shown";
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    int previous = n.Shown();
    int frames = 0;
    for (int frame = 1; frame <= kCountFrames + 5; ++frame) {
        n.Advance(kFrame);
        const int shown = n.Shown();
        EXPECT_GE(shown, lo) << "frame " << frame;
        EXPECT_LE(shown, hi) << "never past the new value, frame " << frame;
        if (to > from) {
            EXPECT_GE(shown, previous) << "only toward the new value, frame " << frame;
        } else {
            EXPECT_LE(shown, previous) << "only toward the new value, frame " << frame;
        }
        if (shown != to)
            frames = frame;
        previous = shown;
    }
    EXPECT_EQ(n.Shown(), to) << "ends exactly at the new value";
    EXPECT_FALSE(n.Moving());
    return frames + 1;
}

TEST(TickingNumberTest, ACountGoesFromTheOldValueToExactlyTheNewOneInHalfASecond) {
    struct Case {
        int from;
        int to;
    };
    const int big = std::numeric_limits<int>::max();
    const Case cases[] = {
        {0, 1},     {1, 0},   {10, 500}, {500, 10},   {12300, 12399}, {-40, 25}, {7, 8},
        {0, 99999}, {0, big}, {big, 0},  {-big, big}, {big, -big},    {3, 2},    {999, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        TickingNumber n;
        n.Jump(c.from);
        EXPECT_FALSE(n.Moving());
        n.Set(c.to);
        EXPECT_EQ(n.Target(), c.to);
        EXPECT_TRUE(n.Moving());
        const int frames = CountAndCheck(n, c.from, c.to);
        EXPECT_LE(frames, kCountFrames) << "it takes no longer than the count's time";
        // A change of one shows early, not only when the time is up.
        if (std::abs(static_cast<long long>(c.to) - c.from) == 1) {
            EXPECT_LT(frames, kCountFrames / 2);
        }
    }
}

TEST(TickingNumberTest, AChangeInTheMiddleCarriesOnFromTheValueShown) {
    TickingNumber n;
    n.Jump(0);
    n.Set(100);
    for (int i = 0; i < 8; ++i)
        n.Advance(kFrame);
    const int midway = n.Shown();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 100);
    // Back down below where it stands: it turns there, without jumping to 0 or to 100.
    n.Set(20);
    EXPECT_EQ(n.Shown(), midway);
    CountAndCheck(n, midway, 20);

    // Up again, past where the first count was going.
    n.Set(300);
    for (int i = 0; i < 5; ++i)
        n.Advance(kFrame);
    const int again = n.Shown();
    n.Set(400);
    EXPECT_EQ(n.Shown(), again);
    CountAndCheck(n, again, 400);
}

TEST(TickingNumberTest, TheFirstValueAndAnUnchangedOneShowAtOnce) {
    TickingNumber n;
    EXPECT_FALSE(n.HasValue());
    n.Set(42);  // before any value: shown at once, nothing to count
    EXPECT_EQ(n.Shown(), 42);
    EXPECT_FALSE(n.Moving());
    EXPECT_EQ(n.Scale(), 1.0f);
    n.Set(42);
    EXPECT_FALSE(n.Moving());
    EXPECT_FALSE(n.Advance(kFrame));
}

TEST(TickingNumberTest, AChangeSwellsTheFigureInAFewStepsAndItComesBack) {
    TickingNumber n;
    n.Jump(5);
    n.Set(9);
    std::set<float> scales;
    float largest = 1.0f;
    for (int frame = 0; frame < kCountFrames; ++frame) {
        n.Advance(kFrame);
        scales.insert(n.Scale());
        largest = std::max(largest, n.Scale());
    }
    EXPECT_FLOAT_EQ(largest, 1.0f + TickingNumber::kPulseGrowth);
    EXPECT_LE(scales.size(), 5u) << "a handful of font sizes, not one a frame";
    EXPECT_EQ(n.Scale(), 1.0f);
    // A second change while the swell falls rises again from where it is: no jump in size.
    n.Set(20);
    for (int i = 0; i < 15; ++i)
        n.Advance(kFrame);
    const float falling = n.Pulse();
    n.Set(30);
    EXPECT_NEAR(n.Pulse(), falling, 1e-5f);
}

class TickingTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("S", [](engine::Scene&) {});
        engine.LoadScene("S");
        engine.Frame();
        engine::Scene& scene = *engine.ActiveScene();
        auto* canvas = scene.Create<engine::Canvas>();
        // Room for five glyphs of 0.55 em at 40 px: "12345" fits, "123456" does not.
        text = engine::Text::Create(scene, canvas, "", {0, 0, 5 * 22 + 1, 44}, 40.0f);
        ticking.Bind(text);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            ticking.Advance(kFrame);
    }

    engine::NullPlatform platform;
    engine::Engine engine{platform};
    engine::Text* text = nullptr;
    game::TickingText ticking;
};

TEST_F(TickingTextTest, TheDrawnTextCountsWhileTheTrueTextIsKnownAtOnce) {
    ticking.Show(12, 20);
    EXPECT_EQ(text->text, "12/20");
    EXPECT_EQ(ticking.FinalText(), "12/20");
    ticking.Show(18, 20);
    EXPECT_EQ(ticking.FinalText(), "18/20");
    EXPECT_EQ(text->text, "12/20") << "the drawn figure starts where it was";
    Frames(kCountFrames);
    EXPECT_EQ(text->text, "18/20");
    EXPECT_EQ(text->fontSize, 40.0f) << "back to its size at rest";

    // Shortened as the box needs it, the true text at once and the drawn one at the end, and
    // the decision is not swayed by the swell of the figure.
    ticking.Show(123456);
    EXPECT_EQ(ticking.FinalText(), "123K");
    Frames(kCountFrames);
    EXPECT_EQ(text->text, "123K");
    ticking.Show(12345);
    Frames(3);
    EXPECT_GT(text->fontSize, 40.0f) << "swelling";
    EXPECT_EQ(ticking.FinalText(), "12345");
    Frames(kCountFrames);
    EXPECT_EQ(text->text, "12345");
}

TEST_F(TickingTextTest, AtRestNothingIsWritten) {
    ticking.Show(7);
    ticking.Show(9);
    Frames(kCountFrames);
    ASSERT_EQ(text->text, "9");
    // Whatever stands in the text now stays: a counter at rest neither formats nor writes.
    text->text = "untouched";
    Frames(30);
    ticking.Show(9);
    Frames(30);
    EXPECT_EQ(text->text, "untouched");
}

TEST_F(TickingTextTest, WithoutCountingANewValueShowsAtOnce) {
    ticking.Show(2, 3);
    ticking.Show(1, 3, false);
    EXPECT_EQ(text->text, "1/3");
    EXPECT_FALSE(ticking.Number().Moving());
}

}  // namespace
