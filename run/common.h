// Common: the service object of the start scene. One instance, kept alive across scene changes;
// it holds the shared dialogs, the sound banks and mixers, the skins, the start-up log and the
// online-service components, and announces changes of run-level data. It also runs start-up:
// settings, save game, then the main menu.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

class AdManager;

class YesNoConfirmCanvas;
class RewardCanvas;
class UIMessageScript;
class PromptCanvas;
class PlayGamesManager;
class SelectableSkin;
class SoundBank;
class MusicManager;

// Tab colours of the main menu.
struct Colors {
    engine::Color Highlighted = engine::Color::Rgb(0xF6C343);
    engine::Color Unselected = engine::Color::Rgb(0xF2E2BA);
    engine::Color Locked = engine::Color::Rgb(0xA8957F);
};

class Common : public engine::Object {
public:
    // The one instance, or nullptr before start-up created it (and after it is gone).
    static Common* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;
    // Shows or hides the save notice as GameLoader::SaveProblem changes.
    void Update() override;

    SoundBank* MainAudioManager = nullptr;
    SoundBank* GameAudioManager = nullptr;
    game::MusicManager* MusicManager = nullptr;
    engine::AudioMixer* BGMMixer = nullptr;
    engine::AudioMixer* SFXMixer = nullptr;
    engine::Object* AvailibleSkins = nullptr;
    SelectableSkin* CurrentLoadedSkin = nullptr;
    engine::Canvas* ErrorCanvasObject = nullptr;
    engine::Text* ErrorText = nullptr;
    // The notice that saving fails, over every scene until a save works again.
    engine::Canvas* SaveProblemCanvas = nullptr;
    engine::Text* SaveProblemText = nullptr;
    PlayGamesManager* playGamesManager = nullptr;
    game::AdManager* AdManager = nullptr;
    game::RewardCanvas* RewardCanvas = nullptr;
    game::YesNoConfirmCanvas* YesNoConfirmCanvas = nullptr;
    UIMessageScript* MessageCanvas = nullptr;
    // The prompt that buys missing smoke with crystals.
    game::PromptCanvas* PromptCanvas = nullptr;
    // Raised by InvokeDataChanged whenever run-level data changed (honey, smoke, swarms,
    // crystals, hives, upgrades, skins, items); open menu screens refresh from it.
    engine::Event<> DataChanged;
    // Raised once, when start-up has finished loading.
    engine::Event<> CommonInitialized;
    Colors GameColors;

    void InvokeDataChanged();
    // The start-up log: appends `text` as it is and shows the panel.
    void ShowError(std::string_view text);
    void ClearErrors();
    void HideErrorCanvas();
    // Appends `line` and a line break to the log without showing the panel.
    void AppendLog(std::string_view line);
    [[nodiscard]] const std::string& LogText() const;
    // Sets CurrentLoadedSkin to the skin whose Id is the save game's CurrentSkinID.
    static void LoadCurrentSkin();
    void SetGlobalSkin(int id);
    // Starts the music and sets both mixers from the save game's volumes.
    void RestoreAudio();
    // After the save game has been loaded: skins, audio, upgrades, then the main menu.
    void AfterLoad();

    // Plays a named sound effect of the main-menu bank ("TipStart", "TipNext", "TipEnd",
    // "TabClick", …); unknown names are ignored.
    void PlaySound(std::string_view name);

private:
    static engine::Routine WaitForLoad(Common* self);
    static engine::Routine OpenMainMenu(Common* self);

    static inline Common* instance_ = nullptr;
};

}  // namespace game
