// What a collect or a harvest gives flies to its counter, and the counter's figure lights up as
// it lands, then takes its own colour again.
#include "ui/fly_to_counter.h"

#include <gtest/gtest.h>

#include "ui/dialogs.h"

namespace {

TEST(FlyToCounterTest, APictureFliesToTheCounterLightsItsFigureAndGoes) {
    engine::NullPlatform platform;
    engine::Engine engine(platform);
    engine.RegisterScene("S", [](engine::Scene&) {});
    engine.LoadScene("S");
    engine.Frame();
    engine::Scene& scene = *engine.ActiveScene();
    auto* canvas = scene.Create<engine::Canvas>();
    auto* counter = scene.Create<engine::Panel>();
    counter->SetParent(canvas);
    counter->SetRect(800, 20, 200, 100);
    const engine::Color own = engine::Color::Rgb(0xF6C343);
    auto* figure = engine::Text::Create(scene, counter, "12", {}, 40.0f, own);
    engine::Picture jar;
    jar.path = "Test/Jar";
    jar.Circle({50, 50}, 40, own);
    const engine::PictureId picture = engine.Pictures().Add(jar);
    engine.Frame();  // laid out

    ASSERT_NE(game::FlyToCounter(scene, picture, {100, 1500}, *counter, figure), nullptr);
    // A second flight while the first is on the way lights nothing of its own.
    ASSERT_NE(game::FlyToCounter(scene, picture, {200, 1500}, *counter, figure), nullptr);
    engine.RunFrames(static_cast<int>(game::FlyingPicture::kSeconds * 60) + 2);
    EXPECT_NE(figure->color, own) << "lit as the first picture lands";
    engine.RunFrames(static_cast<int>(game::FlyingPicture::kGlowSeconds * 60) + 4);
    EXPECT_EQ(figure->color, own);
    EXPECT_EQ(engine.FindFirst<game::FlyingPicture>(), nullptr);

    // What a purchase spends flies with its amount beside it, over the reward flash, and takes
    // no taps; it is gone with the picture.
    EXPECT_EQ(game::SpentAmount(8), "\u22128");
    game::FlyingPicture* spent =
        game::FlyToCounter(scene, picture, {900, 900}, *counter, figure, game::SpentAmount(8));
    ASSERT_NE(spent, nullptr);
    EXPECT_GT(spent->sortOrder, game::kRewardSortOrder);
    int amounts = 0;
    for (engine::Text* t : scene.All<engine::Text>())
        if (t->text == "\u22128" && t->ActiveInHierarchy()) {
            ++amounts;
            EXPECT_FALSE(t->CatchesPointer());
        }
    EXPECT_EQ(amounts, 2) << "the amount and its shade";
    engine.RunFrames(static_cast<int>(
        (game::FlyingPicture::kSeconds + game::FlyingPicture::kGlowSeconds) * 60 + 4));
    EXPECT_EQ(engine.FindFirst<game::FlyingPicture>(), nullptr);

    // A counter not shown is not flown to.
    counter->SetActive(false);
    EXPECT_EQ(game::FlyToCounter(scene, picture, {100, 1500}, *counter, figure), nullptr);
}

}  // namespace
