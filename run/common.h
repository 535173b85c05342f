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
#include "ui/shared_services.h"

namespace game {

class AdManager;
class PlayGamesManager;
class MusicManager;

// The shared dialogs, sound banks, loaded skin, log and DataChanged are SharedServices', which
// the scenes below run/ reach through Shared().
class Common : public engine::Object, public SharedServices {
public:
    // The run's instance, or nullptr before start-up created it (and after it is gone).
    static Common* Instance();

    void Awake() override;
    void OnDestroy() override;
    // Shows or hides the save notice as GameLoader::SaveProblem() changes.
    void Update() override;

    game::MusicManager* MusicManager = nullptr;
    engine::AudioMixer* BGMMixer = nullptr;
    engine::AudioMixer* SFXMixer = nullptr;
    engine::Canvas* ErrorCanvasObject = nullptr;
    engine::Text* ErrorText = nullptr;
    // The notice that saving fails, over every scene until a save works again.
    engine::Canvas* SaveProblemCanvas = nullptr;
    engine::Text* SaveProblemText = nullptr;
    PlayGamesManager* playGamesManager = nullptr;
    game::AdManager* AdManager = nullptr;
    // Raised once, when start-up has finished loading.
    engine::Event<> CommonInitialized;

    void InvokeDataChanged() override;
    void ShowError(std::string_view text) override;
    void ClearErrors();
    void HideErrorCanvas();
    void AppendLog(std::string_view line) override;
    [[nodiscard]] const std::string& LogText() const;
    // Sets CurrentLoadedSkin to the skin whose Id is the save game's CurrentSkinID.
    static void LoadCurrentSkin();
    void SetGlobalSkin(int id) override;
    // Starts the music and sets both mixers from the save game's volumes.
    void RestoreAudio();
    // After the save game has been loaded: the lab's prices, skins, audio, upgrades, then the
    // main menu.
    void AfterLoad();

    void PlaySound(std::string_view name) override;

private:
    // Reads the lab's price table; what went wrong, for the player, in pricesProblem_.
    void LoadUpgradePrices();
    std::string pricesProblem_;

    static engine::Routine WaitForLoad(Common* self);
    static engine::Routine OpenMainMenu(Common* self);
};

}  // namespace game
