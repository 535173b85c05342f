/*
 * Gives the menu's screens feedback through the shared services and the counter overlay. Each
 * function looks up its target at call time and copes with its absence, so callers need no checks
 * of their own.
 */
#include "menu/menu_feedback.h"

#include <utility>

#include "menu/main_resource_overlay.h"
#include "ui/dialogs.h"
#include "ui/fly_to_counter.h"
#include "ui/shared_services.h"
#include "ui/sound.h"

namespace game {

void PlayMenuSound(const char* name) {
    if (SharedServices* common = Shared())
        common->PlaySound(name);
}

// Goes to the GameAudioManager's own bank, which can be missing even when the services exist.
void PlayStockSound(const char* name) {
    if (SharedServices* common = Shared(); common && common->GameAudioManager)
        common->GameAudioManager->Play(name);
}

void InvokeDataChanged() {
    if (SharedServices* common = Shared())
        common->InvokeDataChanged();
}

void FlashReward(engine::Engine& engine, std::string text, std::function<void()> then,
                 std::string_view picturePath) {
    RewardCanvas* reward = Shared() ? Shared()->RewardCanvas : nullptr;
    if (!reward)
        reward = engine.FindFirst<RewardCanvas>();
    // `then` runs on either path, so a caller can put its next step there whether or not a flash
    // exists.
    if (reward) {
        reward->DoFlash(std::move(then), picturePath, std::move(text));
    } else if (then) {
        then();
    }
}

void FlyToMenuCounter(engine::Engine& engine, MenuCounter counter, engine::PictureId picture,
                      const engine::Widget& from, std::string amount, engine::Vec2 offset) {
    MainResourceOverlay* overlay = engine.FindFirst<MainResourceOverlay>();
    if (!overlay)
        return;
    IndicatorBase* to = nullptr;
    switch (counter) {
        case MenuCounter::Honey:
            to = overlay->HoneyIndicator;
            break;
        case MenuCounter::Smoke:
            to = overlay->SmokeIndicator;
            break;
        case MenuCounter::Swarms:
            to = overlay->SwarmIndicator;
            break;
        case MenuCounter::Crystals:
            to = overlay->CrystalIndicator;
            break;
    }
    if (!to)
        return;
    const engine::Rect r = from.ScreenRect();
    // For a button at 100, 200 sized 400 by 130 the centre is 300, 265; kGivenOffset moves the
    // start up to 300, 195.
    const engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    FlyToCounter(overlay->GetScene(), picture, centre + offset, *to, to->FigureText(),
                 std::move(amount));
}

}  // namespace game
