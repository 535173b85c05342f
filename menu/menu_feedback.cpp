/*
 * Forwards menu sounds, change announcements and reward flashes to the shared services, and
 * quietly does without them when there are none.
 */
#include "menu/menu_feedback.h"

#include <utility>

#include "ui/dialogs.h"
#include "ui/shared_services.h"
#include "ui/sound.h"

namespace game {

void PlayMenuSound(const char* name) {
    if (SharedServices* common = Shared())
        common->PlaySound(name);
}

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
    // The shared canvas goes first and a search of the engine second. The callback is moved into
    // the flash or run directly, never both, and may be empty.
    RewardCanvas* reward = Shared() ? Shared()->RewardCanvas : nullptr;
    if (!reward)
        reward = engine.FindFirst<RewardCanvas>();
    if (reward) {
        reward->DoFlash(std::move(then), picturePath, std::move(text));
    } else if (then) {
        then();
    }
}

}  // namespace game
