// Counters that do not fit their box are shortened, never cut off.
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/engine.h"

namespace {

TEST(NumberTextTest, ShortNumbersKeepFourCharactersAndNeverShowMore) {
    struct Case {
        int64_t n;
        const char* shown;
    };
    // Digits are cut, not rounded: 12399 gives 12.3K and 999999 stays 999K instead of becoming 1M.
    // A zero decimal is dropped, as in 1099. The minus sign comes on top of the four characters,
    // and the smallest int64_t has no positive counterpart, so it cannot simply be negated first.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1099, "1K"},
        {1250, "1.2K"},
        {12399, "12.3K"},
        {99999, "99.9K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1M"},
        {4567890, "4.5M"},
        {2100000000, "2.1B"},
        {-12345, "-12.3K"},
        {std::numeric_limits<int64_t>::max(), "9.2E"},
        {std::numeric_limits<int64_t>::min(), "-9.2E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::ShortNumber(c.n), c.shown) << c.n;
}

TEST(NumberTextTest, ANumberIsShortenedOnlyWhenItDoesNotFitItsBox) {
    engine::NullPlatform platform;
    engine::Engine engine(platform);
    engine.RegisterScene("S", [](engine::Scene&) {});
    engine.LoadScene("S");
    engine.Frame();
    engine::Scene& scene = *engine.ActiveScene();
    auto* canvas = scene.Create<engine::Canvas>();
    // Room for six glyphs of 0.55 em at 40 px.
    auto* box = engine::Text::Create(scene, canvas, "", {0, 0, 6 * 22 + 1, 44}, 40.0f);
    struct Case {
        int64_t value;
        std::optional<int64_t> max;
        const char* shown;
    };
    // The box is 133 px wide and a glyph takes 22, so 123456 just fits while 1234567 needs 154.
    // With a maximum the whole text counts: 1500/25000 is ten glyphs, and both halves are
    // shortened.
    const Case cases[] = {
        {123456, std::nullopt, "123456"},
        {1234567, std::nullopt, "1.2M"},
        {18, 20, "18/20"},
        {1500, 25000, "1.5K/25K"},
    };
    for (const Case& c : cases) {
        game::ShowNumber(*box, c.value, c.max);
        EXPECT_EQ(box->text, c.shown);
    }
}

}  // namespace
