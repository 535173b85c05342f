// LocalAdvertService: an advertising service that runs on this machine, with no network. It
// becomes ready a moment after it is initialized, and shows its own full-screen advert card, a
// few seconds of a made-up beekeeping product, over everything else on the screen. The card can
// be skipped once it has run for a while; watched to the end or skipped, it reports so. Owned
// by whoever creates it (the AdManager makes one as its child).
//
// Every notification reaches the listeners from Update, in a frame after the call that caused
// it: a listener may call back into the service from any notification. Time is real time, so
// the advert runs the same at any time scale of the game, 0 included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "services/advert_platform.h"

namespace game {

class LocalAdvertService : public engine::Object, public AdvertPlatform {
public:
    static constexpr double kReadySeconds = 1.5;
    static constexpr double kSkipAfterSeconds = 3.0;
    static constexpr double kAdvertSeconds = 6.0;
    // Above every canvas of the game, tips and prompts included.
    static constexpr int kSortOrder = 5000;
    static constexpr const char* kSkipLabel = "Skip";
    // The placements it reports ready; any placement id can be shown.
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr const char* kVideoPlacement = "video";

    void AddListener(AdvertListener* listener) override;
    void RemoveListener(AdvertListener* listener) override;
    // Ready for every placement kReadySeconds later; while failing, an error instead.
    void Initialize(std::string_view gameId, bool testMode) override;
    // Opens the card of `placementId`. Before Initialize, while failing or while another advert
    // shows, this show fails instead: an error, then a Failed finish.
    void Show(std::string_view placementId) override;

    // While failing, initializing reports an error and every show fails.
    void SetFailing(bool failing) { failing_ = failing; }
    [[nodiscard]] bool Failing() const { return failing_; }
    [[nodiscard]] bool Initialized() const { return initialized_; }
    [[nodiscard]] bool Ready() const { return ready_; }
    // Whether the card is on screen.
    [[nodiscard]] bool Showing() const { return showing_; }
    // The placement of the card on screen; "" when none.
    [[nodiscard]] const std::string& ShowingPlacement() const { return showingPlacement_; }
    // Real seconds the card on screen has run.
    [[nodiscard]] double ShownSeconds() const;
    [[nodiscard]] int ShowsFinished() const { return showsFinished_; }
    // The card's canvas and its Skip button; null until the first show.
    [[nodiscard]] engine::Canvas* Card() const { return card_.Get(); }
    [[nodiscard]] engine::Button* SkipButton() const { return skip_.Get(); }
    // What the Skip button does: the card closes (and reports Skipped) in the next frame.
    void Skip();

    void Update() override;
    void OnDestroy() override;

private:
    struct Notice {
        enum class Kind : uint8_t { Ready, Error, Start, Finish };
        Kind kind = Kind::Ready;
        std::string text;  // placement id, or the error message
        ShowResult result = ShowResult::Failed;
        int64_t frame = 0;   // delivered only in a later frame than this
        double dueAt = 0.0;  // and not before this real time
    };

    void Queue(Notice::Kind kind, std::string_view text, ShowResult result = ShowResult::Failed,
               double delay = 0.0);
    void DeliverDue();
    void Deliver(const Notice& notice);
    void Close(ShowResult result);
    void BuildCard();
    void AnimateCard(double seconds);

    std::vector<AdvertListener*> listeners_;
    std::vector<Notice> queue_;
    std::vector<Notice> delivering_;  // storage reused from frame to frame
    bool failing_ = false;
    bool initialized_ = false;
    bool ready_ = false;
    bool showing_ = false;
    bool skipRequested_ = false;
    int64_t skipFrame_ = 0;
    double shownAt_ = 0.0;
    int showsFinished_ = 0;
    int shownCountdown_ = -1;
    std::string showingPlacement_;

    engine::Handle<engine::Canvas> card_;
    engine::Handle<engine::Panel> box_;
    engine::Handle<engine::Image> jar_;
    engine::Handle<engine::Image> bee_;
    engine::Handle<engine::Panel> badge_;
    engine::Handle<engine::Text> countdown_;
    engine::Handle<engine::Slider> progress_;
    engine::Handle<engine::Button> skip_;
};

}  // namespace game
