// The settings panel: the music and effects volumes, the sign-in to the online games service
// ("Log In" / "Log Out", which also decides whether the next start signs in by itself), and
// deleting the save data.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace game {

// A linear volume (0..1) as mixer decibels: 0 is silence (the mixer's floor), not minus infinity.
[[nodiscard]] float VolumeToDecibels(float volume);

class SettingsScript : public engine::Object {
public:
    engine::Slider* MusicSlider = nullptr;
    engine::Slider* SFXSlider = nullptr;
    engine::Button* AutoLoginButton = nullptr;
    engine::Text* AutoLoginButtonText = nullptr;
    // The panel hidden by BackClicked.
    engine::Widget* Panel = nullptr;

    // The panel's first showing: both sliders from the save game, then the sign-in text.
    void Start() override;
    // Stores the volumes when a slider is let go (not at every step of a drag).
    void Update() override;
    void BGMVolumeChanged(float value);
    void SFXVolumeChanged(float value);
    // The effects slider was let go: a click at the new loudness.
    void OnSFXVolumeSet();
    // Signs out (and off at the next start) when signed in; else starts a sign-in (and on at
    // the next start). The text then reads the service as it is at that moment: a sign-in that
    // answers later shows at the next press or the next opening of the game.
    void AutoLoginToggleClick();
    // Asks first; yes deletes the save game everywhere (and the game closes).
    void ResetData();
    void BackClicked();
    // "Log Out" while the online games service says the player is signed in, else "Log In".
    void UpdateUI();

private:
    bool musicHeld_ = false;
    bool effectsHeld_ = false;
};

// The sign-in toggle alone, under `parent` at `rect`.
SettingsScript* AddSignInToggle(engine::Scene& scene, engine::Widget* parent, engine::Rect rect);

// The whole settings panel over `parent`, hidden.
engine::Widget* BuildSettingsPanel(engine::Scene& scene, engine::Widget* parent);

}  // namespace game
