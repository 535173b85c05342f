/*
 * Runs the settings panel: volumes, sign-in and deleting the save game. Dragging a slider changes
 * the mixer and the save data in memory at once, while Update waits for the release before it
 * marks the save as changed. AddSignInToggle creates the script with its button alone, and
 * BuildSettingsPanel adds the sliders and the panel to that same script, which is why the methods
 * check those pointers for null.
 */
#include "menu/settings_panel.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "operations/settings.h"
#include "record/game_loader.h"
#include "record/online_services.h"
#include "ui/dialogs.h"
#include "ui/shared_services.h"
#include "ui/widget_helpers.h"

namespace game {

float VolumeToDecibels(float volume) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values,
    // for which the logarithm gives no usable level.
    if (!(volume > 0.0f))
        return engine::AudioMixer::kSilentDb;
    // A volume of 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB; very small volumes stop at
    // the silent level.
    return std::max(engine::AudioMixer::kSilentDb, 20.0f * std::log10(volume));
}

// The saved volumes are set without notifying, so filling the sliders does not run the change
// handlers and write the values back.
void SettingsScript::Start() {
    if (const SaveData* save = MenuSaveOf(*this)) {
        if (MusicSlider)
            MusicSlider->SetValueWithoutNotify(save->MusicVolume);
        if (SFXSlider)
            SFXSlider->SetValueWithoutNotify(save->SFXVolume);
    }
    UpdateUI();
}

// Compares each slider's pressed state with that of the previous update. A slider held then and
// free now has just been let go, so a long drag marks the save once instead of at each value.
void SettingsScript::Update() {
    const bool music = MusicSlider && MusicSlider->IsPressed();
    const bool effects = SFXSlider && SFXSlider->IsPressed();
    const bool let = (musicHeld_ && !music) || (effectsHeld_ && !effects);
    // The click is played on release so the player hears the effects volume just chosen.
    if (effectsHeld_ && !effects)
        OnSFXVolumeSet();
    musicHeld_ = music;
    effectsHeld_ = effects;
    if (let)
        GameLoader::MarkChanged();
}

// Changes the save data in memory only; marking it as changed is left to Update or BackClicked.
void SettingsScript::BGMVolumeChanged(float value) {
    GetEngine().Audio().Mixer("BGM").SetFloat(engine::AudioMixer::kVolumeParameter,
                                              VolumeToDecibels(value));
    if (SaveData* save = MenuSaveOf(*this))
        save->MusicVolume = value;
}

void SettingsScript::SFXVolumeChanged(float value) {
    GetEngine().Audio().Mixer("SFX").SetFloat(engine::AudioMixer::kVolumeParameter,
                                              VolumeToDecibels(value));
    if (SaveData* save = MenuSaveOf(*this))
        save->SFXVolume = value;
}

void SettingsScript::OnSFXVolumeSet() {
    PlayMenuSound("TabClick");
}

void SettingsScript::AutoLoginToggleClick() {
    PlayMenuSound("TabClick");
    OnlineGamesService* games = Online().Games;
    // Taken by reference, so settings created here are stored in the loader and are there for
    // SaveAppSettings below.
    auto& settings = GameLoader::AppSettings();
    if (!settings)
        settings = AppSettings::NewSettings();
    // The sign-in state decides the direction, and AutoLogin follows it: signing out clears it,
    // signing in sets it.
    if (games && games->IsSignedIn()) {
        games->SignOutPlayer();
        settings->AutoLogin = false;
    } else {
        if (games)
            games->StartSignIn(nullptr);
        settings->AutoLogin = true;
    }
    (void)GameLoader::SaveAppSettings();
    UpdateUI();
}

// The deletion is wrapped in a callback that captures the services and not the script, so it can
// be handed to the prompt.
void SettingsScript::ResetData() {
    SharedServices* shared = MenuServicesOf(*this);
    YesNoConfirmCanvas* prompt = shared ? shared->YesNoConfirmCanvas : nullptr;
    // The prompt belongs to the shared services, which outlive it.
    auto reset = [shared] {
        if (shared)
            shared->AppendLog("Data Reset");
        (void)DeleteSave(Online().Games);
    };
    if (!prompt) {
        reset();
        return;
    }
    prompt->ShowPrompt("Delete Save Data? All Costumes and Purchases will be lost", reset, nullptr);
}

void SettingsScript::BackClicked() {
    PlayMenuSound("BackClick");
    // Marks the save on closing too, which covers a volume changed without a press that Update
    // noticed.
    GameLoader::MarkChanged();
    if (Panel)
        Panel->SetActive(false);
}

// Without an online service the label reads "Log In", the same as when signed out.
void SettingsScript::UpdateUI() {
    const OnlineGamesService* games = Online().Games;
    if (AutoLoginButtonText)
        AutoLoginButtonText->text = games && games->IsSignedIn() ? "Log Out" : "Log In";
}

// Can be used without the settings panel; the sliders and Panel then stay null.
SettingsScript* AddSignInToggle(engine::Scene& scene, engine::Widget* parent, engine::Rect rect) {
    UseRunMenu(scene);
    auto* button = AddTextButton(scene, parent, "Log In", rect, kHoneyColor, kDarkColor, 52);
    auto* settings = scene.Create<SettingsScript>();
    settings->SetParent(parent);
    settings->AutoLoginButton = button;
    settings->AutoLoginButtonText = button->FindInChildren<engine::Text>();
    settings->Keep(button->onClick.Subscribe([settings] { settings->AutoLoginToggleClick(); }));
    return settings;
}

namespace {

engine::Slider* AddVolume(engine::Scene& scene, engine::Widget* box, const char* label, float y) {
    AddAlignedText(scene, box, label, {60, y, 300, 70}, 46, kDarkColor, engine::HAlign::Left, true);
    // Starts 5 above the label and is 10 taller, so both share a middle line: y + 35 for the
    // label, y - 5 + 40 for the slider.
    auto* slider = AddWidget<engine::Slider>(scene, box, {300, y - 5, 540, 80});
    slider->automationLabel = label;
    slider->trackColor = engine::Color::Rgb(0xD9C79A);
    slider->fillColor = kHoneyColor;
    slider->handleColor = engine::Color::Rgb(0x8E5B1A);
    return slider;
}

}  // namespace

engine::Widget* BuildSettingsPanel(engine::Scene& scene, engine::Widget* parent) {
    const DialogFrame frame =
        AddDialogFrame(scene, parent, "Settings", "Settings", {90, 220, 900, 1180});
    engine::Panel* root = frame.root;
    engine::Panel* box = frame.box;

    engine::Slider* music = AddVolume(scene, box, "Music", 190);
    engine::Slider* effects = AddVolume(scene, box, "Effects", 310);

    auto* account = AddAlignedText(scene, box,
                                   "Log in to keep your save game in the cloud, where your other "
                                   "devices find it, and to post your honey to the leaderboard.",
                                   {60, 410, 780, 190}, 38, kDarkColor, engine::HAlign::Center);
    account->wrap = true;
    SettingsScript* settings = AddSignInToggle(scene, box, {250, 640, 400, 130});
    // Set before Start runs, which needs the slider pointers to show the saved volumes.
    settings->MusicSlider = music;
    settings->SFXSlider = effects;
    settings->Panel = root;
    // The script keeps the subscriptions for the sliders and buttons, as their handlers call into
    // it.
    settings->Keep(
        music->onValueChanged.Subscribe([settings](float v) { settings->BGMVolumeChanged(v); }));
    settings->Keep(
        effects->onValueChanged.Subscribe([settings](float v) { settings->SFXVolumeChanged(v); }));

    auto* reset = AddTextButton(scene, box, "Delete Save Data", {200, 820, 500, 120},
                                engine::Color::Rgb(0xB8432F), kWaxColor, 46);
    settings->Keep(reset->onClick.Subscribe([settings] { settings->ResetData(); }));
    auto* close =
        AddTextButton(scene, box, "Close", {250, 1000, 400, 130}, kHoneyColor, kDarkColor, 52);
    settings->Keep(close->onClick.Subscribe([settings] { settings->BackClicked(); }));
    engine::PressOnBack(*root, *close);
    root->SetActive(false);
    return root;
}

}  // namespace game
