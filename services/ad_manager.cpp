#include "services/ad_manager.h"

#include "run/common.h"
#include "ui/dialogs.h"

namespace game {

void AdManager::Awake() {
    instance_ = this;
}

void AdManager::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

void AdManager::ShowRewardedVideo(std::function<void()> postAdAction) {
    // No advert can be shown, so the reward is dropped rather than given for nothing.
    (void)postAdAction;
    ++unavailableReports_;
    Common* common = Common::Instance();
    UIMessageScript* messages = common ? common->MessageCanvas : nullptr;
    if (messages && messages->MessageCanvas && messages->messageText)
        messages->ShowHint(kUnavailableText);
}

}  // namespace game
