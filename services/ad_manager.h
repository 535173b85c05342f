// AdManager: the game's side of rewarded adverts. The advert service is not part of the game
// yet, so no advert is ever ready and a request is answered with a notice that none is
// available; the reward is never given.
#pragma once

#include <functional>

#include "engine/object.h"

namespace game {

class AdManager : public engine::Object {
public:
    static constexpr const char* kUnavailableText = "Rewarded adverts are not available";

    // The live instance, or nullptr when none exists.
    static AdManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Whether a rewarded advert can be shown now.
    [[nodiscard]] bool AdReady() const { return false; }
    // Shows a rewarded advert and runs `postAdAction` once it has been watched. Without an
    // advert service it reports the advert unavailable and drops the reward.
    void ShowRewardedVideo(std::function<void()> postAdAction);
    // Requests answered with the unavailable notice.
    [[nodiscard]] int UnavailableReports() const { return unavailableReports_; }

private:
    static inline AdManager* instance_ = nullptr;
    int unavailableReports_ = 0;
};

}  // namespace game
