/*
 * Passes adverts between the game and one platform, the given one or else the local child. Awake
 * puts the component in the run's Adverts slot and makes the child; Start then listens to
 * whichever platform is in use. A show stores PostAdAction before it calls the platform, and
 * OnAdvertFinish starts the routine that takes the action out and runs it.
 */
#include "services/ad_manager.h"

#include <utility>

#include "engine/scene.h"
#include "record/game_loader.h"
#include "services/local_advert_service.h"

namespace game {

AdManager* AdManager::Instance() {
    // The run's advert service is an AdManager whenever there is one.
    return static_cast<AdManager*>(Online().Adverts);
}

void AdManager::UsePlatform(AdvertPlatform* platform) {
    given_ = platform;
    // Handing over the local service itself keeps it; null drops it too, and Platform() then
    // returns null.
    if (LocalAdvertService* local = local_.Get(); local && platform != local) {
        local->Destroy();
        local_ = {};
    }
}

LocalAdvertService* AdManager::Local() const {
    return local_.Get();
}

AdvertPlatform* AdManager::Platform() const {
    if (given_)
        return given_;
    return local_.Get();
}

void AdManager::Awake() {
    Online().Adverts = this;
    auto* local = GetScene().Create<LocalAdvertService>();
    local->SetName("LocalAdvertService");
    local->SetParent(this);
    local_ = local;
}

void AdManager::Start() {
    AdvertPlatform* platform = Platform();
    if (!platform)
        return;
    platform->AddListener(this);
    platform->Initialize(gameId, testMode);
}

void AdManager::OnDestroy() {
    // Another instance's Awake may have taken the slot since; only its present holder empties it.
    if (Online().Adverts == this)
        Online().Adverts = nullptr;
    // The local service is a child and leaves with this component; a given one stays.
    if (AdvertPlatform* platform = Platform())
        platform->RemoveListener(this);
}

void AdManager::ShowRewardedVideo(std::function<void()> postAdAction) {
    PostAdAction = std::move(postAdAction);
    if (AdvertPlatform* platform = Platform())
        platform->Show(rewardedVideoPlacementId);
}

void AdManager::ShowAdBreak() {
    StartRoutine(AdBreak(this));
}

engine::Routine AdManager::AdBreak(AdManager* self) {
    const engine::WaitRealSeconds delay{kAdBreakDelaySeconds};
    co_await delay;
    // Replaces any reward still held, so this advert's finish gives none. Done after the wait, so
    // a reward that falls due during it still runs.
    self->PostAdAction = [] {};
    if (AdvertPlatform* platform = self->Platform())
        platform->Show(self->videoPlacementId);
}

void AdManager::OnAdvertReady(std::string_view placementId) {
    if (placementId == rewardedVideoPlacementId)
        adReady_ = true;
    if (placementId == videoPlacementId)
        adBreakReady_ = true;
}

void AdManager::OnAdvertError(std::string_view message) {
    (void)message;
}

void AdManager::OnAdvertStart(std::string_view placementId) {
    (void)placementId;
}

void AdManager::OnAdvertFinish(std::string_view placementId, ShowResult result) {
    (void)placementId;
    // A failed advert marks nothing, yet still goes on to the reward below.
    if (result == ShowResult::Skipped || result == ShowResult::Finished)
        GameLoader::MarkChanged();
    // The reward comes once the advert is off the screen, whatever became of it.
    StartRoutine(RunPostAdAction(this));
}

engine::Routine AdManager::RunPostAdAction(AdManager* self) {
    const engine::NextFrame next;
    co_await next;
    // Taken out before it runs: the reward may ask for another advert.
    std::function<void()> action = std::move(self->PostAdAction);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly, and before
    // the call, or a reward set by the action would be wiped.
    self->PostAdAction = nullptr;
    if (action)
        action();
}

bool AdManager::Showing() const {
    const LocalAdvertService* local = Local();
    return local && local->Showing();
}

}  // namespace game
