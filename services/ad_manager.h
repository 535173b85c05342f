// AdManager: the game's side of rewarded adverts. The advert service is not part of the game
// yet, so no advert is ever ready and a request is answered with a notice that none is
// available; the reward is never given.
#pragma once

#include <functional>

#include "engine/object.h"
#include "record/online_services.h"

namespace game {

class AdManager : public engine::Object, public AdvertService {
public:
    static constexpr const char* kUnavailableText = "Rewarded adverts are not available";

    // The live instance, or nullptr when none exists.
    static AdManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    [[nodiscard]] bool AdReady() const override { return false; }
    // Without an advert service it reports the advert unavailable and drops the reward.
    void ShowRewardedVideo(std::function<void()> postAdAction) override;
    // Requests answered with the unavailable notice.
    [[nodiscard]] int UnavailableReports() const { return unavailableReports_; }

private:
    int unavailableReports_ = 0;
};

}  // namespace game
