// What the start scene keeps alive for every scene, as the scenes see it: the shared dialogs,
// the sound banks, the loaded skin, the start-up log and the announcement that run-level data
// changed. Common (run/) is the one implementation and installs itself; Shared() is null before
// start-up made it and after it is gone (a scene started on its own).
#pragma once

#include <string_view>

#include "engine/event.h"
#include "engine/ui.h"

namespace game {

class YesNoConfirmCanvas;
class RewardCanvas;
class UIMessageScript;
class PromptCanvas;
class SelectableSkin;
class SoundBank;
class Toast;

// Tab colours of the main menu.
struct Colors {
    engine::Color Highlighted = engine::Color::Rgb(0xF6C343);
    engine::Color Unselected = engine::Color::Rgb(0xF2E2BA);
    engine::Color Locked = engine::Color::Rgb(0xA8957F);
};

class SharedServices {
public:
    SharedServices() = default;
    virtual ~SharedServices() = default;
    SharedServices(const SharedServices&) = delete;
    SharedServices& operator=(const SharedServices&) = delete;

    SoundBank* MainAudioManager = nullptr;
    SoundBank* GameAudioManager = nullptr;
    SelectableSkin* CurrentLoadedSkin = nullptr;
    // The skins of the catalogue, SelectableSkin children in the dressing room's order.
    engine::Object* AvailibleSkins = nullptr;
    game::RewardCanvas* RewardCanvas = nullptr;
    game::YesNoConfirmCanvas* YesNoConfirmCanvas = nullptr;
    UIMessageScript* MessageCanvas = nullptr;
    // The prompt that buys missing smoke with crystals.
    game::PromptCanvas* PromptCanvas = nullptr;
    // The line that answers a tap which does nothing else.
    game::Toast* Toast = nullptr;
    // Raised by InvokeDataChanged whenever run-level data changed (honey, smoke, swarms,
    // crystals, hives, upgrades, skins, items); open menu screens refresh from it.
    engine::Event<> DataChanged;
    Colors GameColors;

    virtual void InvokeDataChanged() = 0;
    // Puts the skin of `id` on for the run (CurrentLoadedSkin) and raises DataChanged.
    virtual void SetGlobalSkin(int id) = 0;
    // The start-up log: appends `text` as it is and shows the panel.
    virtual void ShowError(std::string_view text) = 0;
    // Appends `line` and a line break to the log without showing the panel.
    virtual void AppendLog(std::string_view line) = 0;
    // Plays a named sound effect of the main-menu bank ("TipStart", "TipNext", "TipEnd",
    // "TabClick", …); unknown names are ignored.
    virtual void PlaySound(std::string_view name) = 0;
};

// The installed shared services of the run, or null.
[[nodiscard]] SharedServices* Shared();

}  // namespace game
