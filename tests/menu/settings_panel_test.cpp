// The settings panel's volumes: a slider drives its mixer in decibels, 0 is silence (the mixer's
// floor, never minus infinity), and the value goes to the save game.
#include "menu/settings_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/audio.h"
#include "engine/engine.h"
#include "record/game_loader.h"
#include "tests/support/fresh_run.h"

namespace game {
namespace {

// Follows a volume along its whole way: first the bare conversion to decibels, then the built
// panel, where setting a slider reaches the mixer and the save game within the same call. The
// sliders take their start values from the save game, so it has to be filled before the scene is
// loaded.
TEST(SettingsVolumeTest, AVolumeIsDecibelsAndZeroIsSilence) {
    // A volume v becomes 20 * log10(v): 0.1 gives -20 dB and 0.5 about -6 dB. The logarithm of 0
    // is minus infinity and that of a negative number is not a number, so these need the floor.
    // The tiny 1e-9 would come out at -180 dB and is held at the floor too.
    const std::pair<float, float> cases[] = {
        {1.0f, 0.0f},
        {0.1f, -20.0f},
        {0.5f, 20.0f * std::log10(0.5f)},
        {0.0f, engine::AudioMixer::kSilentDb},
        {-1.0f, engine::AudioMixer::kSilentDb},
        {1e-9f, engine::AudioMixer::kSilentDb},
        {std::numeric_limits<float>::quiet_NaN(), engine::AudioMixer::kSilentDb},
    };
    for (const auto& [volume, db] : cases) {
        const float got = VolumeToDecibels(volume);
        EXPECT_TRUE(std::isfinite(got)) << volume;
        EXPECT_NEAR(got, db, 1e-4f) << volume;
    }
}

TEST(SettingsVolumeTest, TheSlidersSetTheMixersAndTheSaveGame) {
    testing_support::ResetRun();
    engine::NullPlatform platform;
    engine::Engine engine(platform);
    GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
    // Two different volumes, so that swapped sliders would be noticed.
    GameLoader::GameSaveData()->MusicVolume = 0.6f;
    GameLoader::GameSaveData()->SFXVolume = 0.3f;
    engine.RegisterScene("Main", [](engine::Scene& s) {
        BuildSettingsPanel(s, s.Create<engine::Canvas>())->SetActive(true);
    });
    engine.LoadScene("Main");
    engine.RunFrames(2);
    SettingsScript* settings = engine.ActiveScene()->FindFirst<SettingsScript>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->MusicSlider->value, 0.6f) << "set from the save game at start";
    EXPECT_FLOAT_EQ(settings->SFXSlider->value, 0.3f);

    settings->MusicSlider->SetValue(0.0f);
    settings->SFXSlider->SetValue(1.0f);
    EXPECT_EQ(engine.Audio().Mixer("BGM").Gain(), 0.0f) << "silence";
    // Starts at a value that silence cannot have, so an output left unwritten would fail the
    // comparison.
    float db = 1;
    ASSERT_TRUE(engine.Audio().Mixer("BGM").GetFloat("MusicVol", db));
    EXPECT_EQ(db, engine::AudioMixer::kSilentDb);
    // Full volume is 0 dB, and that is a gain of 1.
    EXPECT_FLOAT_EQ(engine.Audio().Mixer("SFX").Gain(), 1.0f);
    EXPECT_EQ(GameLoader::GameSaveData()->MusicVolume, 0.0f);
    EXPECT_EQ(GameLoader::GameSaveData()->SFXVolume, 1.0f);
    testing_support::ResetRun();
}

}  // namespace
}  // namespace game
