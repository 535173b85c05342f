#include "services/ad_manager.h"

#include "ui/dialogs.h"
#include "ui/shared_services.h"

namespace game {

AdManager* AdManager::Instance() {
    // The run's advert service is an AdManager whenever there is one.
    return static_cast<AdManager*>(Online().Adverts);
}

void AdManager::Awake() {
    Online().Adverts = this;
}

void AdManager::OnDestroy() {
    if (Online().Adverts == this)
        Online().Adverts = nullptr;
}

void AdManager::ShowRewardedVideo(std::function<void()> postAdAction) {
    // No advert can be shown, so the reward is dropped rather than given for nothing.
    (void)postAdAction;
    ++unavailableReports_;
    SharedServices* shared = Shared();
    UIMessageScript* messages = shared ? shared->MessageCanvas : nullptr;
    if (messages && messages->MessageCanvas && messages->messageText)
        messages->ShowHint(kUnavailableText);
}

}  // namespace game
