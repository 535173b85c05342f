// AdManager: the game's side of rewarded adverts, a component of the start-up object. It
// initializes the advertising service at its first frame, remembers which placements have been
// ready, shows an advert, and gives the reward (PostAdAction) one frame after the advert has
// closed, whatever became of it: watched, skipped or failed. A watched or skipped advert stores
// the save game first. Only one reward is held: a second show before the first one has finished
// replaces it.
//
// The advertising service is the local one it makes as its child at Awake, unless a test hands
// it another before its first frame (UsePlatform).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/object.h"
#include "record/online_services.h"
#include "services/advert_platform.h"

namespace game {

class LocalAdvertService;

class AdManager : public engine::Object, public AdvertService, public AdvertListener {
public:
    static constexpr const char* kGameId = "combwright-local";
    static constexpr double kAdBreakDelaySeconds = 1.2;

    std::string gameId = kGameId;
    bool testMode = true;
    std::string videoPlacementId = "video";
    std::string rewardedVideoPlacementId = "rewardedVideo";
    // What runs after the advert that is showing: the reward.
    std::function<void()> PostAdAction;

    // The live instance, or nullptr when none exists.
    static AdManager* Instance();

    // Before the first frame only: the service to use instead of the local one, which is then
    // dropped. Not owned; it must outlive this component.
    void UsePlatform(AdvertPlatform* platform);
    // The local service in use; null when another was given.
    [[nodiscard]] LocalAdvertService* Local() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The rewarded placement has reported ready at least once (never cleared).
    [[nodiscard]] bool AdReady() const override { return adReady_; }
    // The plain placement has reported ready at least once (never cleared).
    [[nodiscard]] bool AdBreakReady() const { return adBreakReady_; }
    void ShowRewardedVideo(std::function<void()> postAdAction) override;
    // The local service's card is on the screen.
    [[nodiscard]] bool Showing() const override;
    // A plain advert with no reward, a moment (kAdBreakDelaySeconds, real time) from now.
    void ShowAdBreak();

    void OnAdvertReady(std::string_view placementId) override;
    void OnAdvertError(std::string_view message) override;
    void OnAdvertStart(std::string_view placementId) override;
    void OnAdvertFinish(std::string_view placementId, ShowResult result) override;

private:
    static engine::Routine RunPostAdAction(AdManager* self);
    static engine::Routine AdBreak(AdManager* self);
    [[nodiscard]] AdvertPlatform* Platform() const;

    engine::Handle<LocalAdvertService> local_;
    AdvertPlatform* given_ = nullptr;
    bool adReady_ = false;
    bool adBreakReady_ = false;
};

}  // namespace game
