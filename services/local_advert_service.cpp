/*
 * Plays a built-in advert card over the game and tells the registered listeners how it went.
 * Initialize and Show queue notices, which Update hands out in a later frame once they are due;
 * Close alone notifies at once, from within Update. While an advert shows, Update also moves the
 * card by elapsed unscaled time and closes it when the time is up or a skip was asked for.
 * Initialize has to come before Show, or the show ends at once as failed. The card is built on the
 * first successful Show and then hidden and reused.
 */
#include "services/local_advert_service.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "engine/engine.h"
#include "hive/hive_pictures.h"
#include "ui/dialogs.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The card's layout in the reference screen, and the places its moving parts swing about.
constexpr engine::Rect kBoxRect{90, 330, 900, 1220};
// Relative to the box, like the badge: the jar's centre is x 270 + 180 = 450, the middle of the
// 900 wide box.
constexpr engine::Rect kJarRect{270, 300, 360, 360};
constexpr float kJarBob = 22.0f;
constexpr float kBeeSize = 150.0f;
// With half the bee's size added, the orbit spans x 75 to 825 around the jar's centre, so the bee
// stays inside the box.
constexpr float kBeeOrbitX = 300.0f, kBeeOrbitY = 120.0f;
constexpr engine::Rect kBadgeRect{630, 250, 220, 110};
constexpr float kBadgePulse = 0.1f;

constexpr engine::Color kInkSoft = kDarkColor.WithAlpha(0.65f);

}  // namespace

// --- listeners and notifications ---

void LocalAdvertService::AddListener(AdvertListener* listener) {
    // Null and repeated listeners are ignored, so nobody is notified twice for one notice.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void LocalAdvertService::RemoveListener(AdvertListener* listener) {
    // Nulled, not erased: a listener may leave while a notification is being delivered.
    std::replace(listeners_.begin(), listeners_.end(), listener,
                 static_cast<AdvertListener*>(nullptr));
}

void LocalAdvertService::Queue(Notice::Kind kind, std::string_view text, ShowResult result,
                               double delay) {
    // The frame number keeps a notice from going out in the frame that queued it, even with no
    // delay. The due time uses the unscaled clock, so a paused or slowed game does not hold it
    // back.
    const engine::Clock& clock = GetEngine().Time();
    queue_.push_back(
        Notice{kind, std::string(text), result, clock.FrameCount(), clock.UnscaledTime() + delay});
}

void LocalAdvertService::DeliverDue() {
    if (queue_.empty())
        return;
    const engine::Clock& clock = GetEngine().Time();
    const int64_t frame = clock.FrameCount();
    const double now = clock.UnscaledTime();
    // Taken out of the queue first: a listener may queue new ones (a show from a finish).
    delivering_.clear();
    // Notices that must wait are moved down in place and keep their order: with A due, B waiting
    // and C due, B moves to slot 0 and the queue shrinks to one. The test on kept avoids moving an
    // element onto itself.
    size_t kept = 0;
    for (size_t i = 0; i < queue_.size(); ++i) {
        Notice& n = queue_[i];
        if (n.frame < frame && n.dueAt <= now) {
            delivering_.push_back(std::move(n));
        } else {
            if (kept != i)
                queue_[kept] = std::move(n);
            ++kept;
        }
    }
    queue_.resize(kept);
    for (const Notice& n : delivering_)
        Deliver(n);
    delivering_.clear();
}

void LocalAdvertService::Deliver(const Notice& notice) {
    // The service's own state changes before the listeners run, so one that asks from inside its
    // callback sees the new values.
    if (notice.kind == Notice::Kind::Ready)
        ready_ = true;
    if (notice.kind == Notice::Kind::Finish)
        ++showsFinished_;
    // By index: a listener may add or remove listeners from inside its notification.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // The pointer is copied out because a listener added during the call can reallocate the
        // vector. Such a newcomer also gets this notice, as the loop reads the size anew each
        // time.
        AdvertListener* l = listeners_[i];
        if (!l)
            continue;
        switch (notice.kind) {
            case Notice::Kind::Ready:
                l->OnAdvertReady(notice.text);
                break;
            case Notice::Kind::Error:
                l->OnAdvertError(notice.text);
                break;
            case Notice::Kind::Start:
                l->OnAdvertStart(notice.text);
                break;
            case Notice::Kind::Finish:
                l->OnAdvertFinish(notice.text, notice.result);
                break;
        }
    }
    // Slots emptied by RemoveListener are dropped only after the loop; erasing earlier would shift
    // the indexes and skip a listener.
    std::erase(listeners_, nullptr);
}

// --- service ---

void LocalAdvertService::Initialize(std::string_view gameId, bool testMode) {
    (void)gameId, (void)testMode;  // nothing to sign in to on this machine
    if (failing_) {
        Queue(Notice::Kind::Error, "The advert service could not start");
        return;
    }
    initialized_ = true;
    // The result is a filler here: Deliver passes it on for Finish notices only.
    Queue(Notice::Kind::Ready, kRewardedPlacement, ShowResult::Failed, kReadySeconds);
    Queue(Notice::Kind::Ready, kVideoPlacement, ShowResult::Failed, kReadySeconds);
}

void LocalAdvertService::Show(std::string_view placementId) {
    // The first matching reason wins, so a failing service reports the load error even when it was
    // never initialized.
    const char* problem = failing_        ? "The advert could not be loaded"
                          : !initialized_ ? "The advert service is not initialized"
                          : showing_      ? "Another advert is showing"
                                          : nullptr;
    if (problem) {
        // A refused show still ends in a Finish, so a caller waiting for the outcome is not left
        // hanging. A show already running is untouched.
        Queue(Notice::Kind::Error, problem);
        Queue(Notice::Kind::Finish, placementId, ShowResult::Failed);
        return;
    }
    if (!card_)
        BuildCard();
    showing_ = true;
    skipRequested_ = false;
    showingPlacement_ = placementId;
    shownAt_ = GetEngine().Time().UnscaledTime();
    // No countdown value is -1 at the start of a show, so the first AnimateCard always writes the
    // text.
    shownCountdown_ = -1;
    skip_->SetActive(false);
    // Skip turns the button off, and the card is reused, so it has to be turned on again for each
    // show.
    skip_->interactable = true;
    card_->SetActive(true);
    // Puts the parts in their starting pose now, so the card does not appear as the last show left
    // it.
    AnimateCard(0.0);
    Queue(Notice::Kind::Start, placementId);
}

double LocalAdvertService::ShownSeconds() const {
    return showing_ ? GetEngine().Time().UnscaledTime() - shownAt_ : 0.0;
}

void LocalAdvertService::Skip() {
    // Presses before the skip time, repeated presses and presses with no advert showing do
    // nothing. The slack matches the test that reveals the button, so a visible button is
    // accepted.
    if (!showing_ || skipRequested_ || ShownSeconds() < kSkipAfterSeconds - 1e-6)
        return;
    skipRequested_ = true;
    skipFrame_ = GetEngine().Time().FrameCount();
    if (skip_)
        skip_->interactable = false;
}

void LocalAdvertService::Close(ShowResult result) {
    // Cleared before the listeners are told, so that one may call Show from its finish callback
    // without being refused as already showing.
    showing_ = false;
    skipRequested_ = false;
    if (card_)
        card_->SetActive(false);
    // The placement moves into a local notice because a Show from a listener overwrites the member
    // while the notice is still being delivered. The frame and due time stay zero, as this notice
    // never enters the queue.
    Notice finish{Notice::Kind::Finish, std::move(showingPlacement_), result, 0, 0.0};
    showingPlacement_.clear();
    Deliver(finish);
}

void LocalAdvertService::Update() {
    // Runs before any closing, so notices already due, such as this advert's Start, go out ahead
    // of its Finish.
    DeliverDue();
    if (!showing_)
        return;
    // The skip closes in the frame after the press, never inside the button's own click.
    if (skipRequested_ && GetEngine().Time().FrameCount() > skipFrame_) {
        // Tested before the running time, so a skip pressed just before the end still counts as
        // skipped, not finished.
        Close(ShowResult::Skipped);
        return;
    }
    const double seconds = ShownSeconds();
    // A hair of slack: sixty frames of 1/60 s do not always add up to a whole second.
    if (seconds >= kAdvertSeconds - 1e-6) {
        Close(ShowResult::Finished);
        return;
    }
    AnimateCard(seconds);
}

void LocalAdvertService::OnDestroy() {
    // Waiting notices are discarded undelivered, and an advert still showing gets no Finish.
    listeners_.clear();
    queue_.clear();
}

// --- the card ---

void LocalAdvertService::BuildCard() {
    engine::Scene& scene = GetScene();
    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("AdvertCanvas");
    canvas->SetParent(this);
    canvas->sortOrder = kSortOrder;
    card_ = canvas;

    // Catches every press: nothing of the game can be touched while the advert runs.
    auto* backdrop = AddPanel(scene, canvas, {}, kDarkColor, true);
    backdrop->Stretch();

    AddAlignedText(scene, backdrop, "Advertisement", {90, 150, 600, 70}, 40.0f,
                   kWaxColor.WithAlpha(0.7f));
    auto* skip = AddTextButton(scene, backdrop, kSkipLabel, {770, 130, 220, 110}, kHoneyColor,
                               kDarkColor, 52.0f);
    skip->Keep(skip->onClick.Subscribe([this] { Skip(); }));
    skip_ = skip;

    auto* box = AddRimmedBox(scene, backdrop, kBoxRect, kHoneyColor, kWaxColor);
    box_ = box;
    AddAlignedText(scene, box, "Buzzwell's Royal Jelly", {40, 60, 820, 110}, 66.0f, kDarkColor,
                   engine::HAlign::Center, true);
    AddAlignedText(scene, box, "Happy queens, busy combs!", {40, 175, 820, 70}, 48.0f, kInkSoft,
                   engine::HAlign::Center);

    // A warm band the jar and its bee play on.
    AddPanel(scene, box, {10, 290, 880, 390}, kHoneyColor.WithAlpha(0.3f), false);

    const HivePictures pictures = RegisterHivePictures(GetEngine().Pictures());
    auto* jar = AddWidget<engine::Image>(scene, box, kJarRect);
    jar->picture = pictures.Honey.back();
    jar->preserveAspect = true;
    // The moving pictures take no presses; those fall through to what lies behind them.
    jar->raycastTarget = false;
    jar_ = jar;

    auto* badge = AddPanel(scene, box, kBadgeRect, engine::Color::Rgb(0xE03A3A), false);
    auto* badgeText =
        AddAlignedText(scene, badge, "NEW!", {}, 52.0f, kWaxColor, engine::HAlign::Center, true);
    badgeText->Stretch();
    badge_ = badge;
    // Over the badge: it flies in front of everything on the card.
    auto* bee = AddWidget<engine::Image>(scene, box, {0, 0, kBeeSize, kBeeSize});
    bee->picture = pictures.WorkerBee.front();
    bee->preserveAspect = true;
    bee->raycastTarget = false;
    bee_ = bee;

    auto* pitch = AddAlignedText(scene, box,
                                 "One spoonful a day and your queen lays like never before. "
                                 "Made from the finest clover by our own nurse bees.",
                                 {60, 720, 780, 220}, 44.0f, kDarkColor, engine::HAlign::Center);
    pitch->wrap = true;
    AddAlignedText(scene, box, "Only 3 crystals a jar*", {40, 950, 820, 80}, 56.0f, kDarkColor,
                   engine::HAlign::Center, true);

    auto* progress =
        AddProgressBar(scene, box, {80, 1060, 740, 36}, kDarkColor.WithAlpha(0.2f), kHoneyColor);
    progress->minValue = 0.0f;
    progress->maxValue = 1.0f;
    progress_ = progress;
    AddAlignedText(scene, box, "*Not a real product. Bees not included.", {40, 1120, 820, 60},
                   32.0f, kInkSoft, engine::HAlign::Center);

    auto* countdown = AddAlignedText(scene, backdrop, "", {0, 1600, 1080, 100}, 60.0f, kHoneyColor,
                                     engine::HAlign::Center, true);
    countdown_ = countdown;
    // Stays hidden until Show has reset the state for its run.
    canvas->SetActive(false);
}

void LocalAdvertService::AnimateCard(double seconds) {
    // Every pose is worked out from the elapsed seconds alone, with nothing carried over between
    // frames, so the motion does not depend on the frame rate and time 0 resets it.
    const float t = static_cast<float>(seconds);
    if (engine::Image* jar = jar_.Get()) {
        const float bob = kJarBob * static_cast<float>(std::sin(kTwoPi * 0.7 * seconds));
        jar->SetRect(kJarRect.x, kJarRect.y + bob, kJarRect.w, kJarRect.h);
    }
    if (engine::Image* bee = bee_.Get()) {
        // The bee circles the jar, a little faster than the jar bobs.
        const double angle = kTwoPi * 0.45 * seconds;
        // The orbit's centre is (450, 480), the jar at rest, so the bob does not shake the bee. At
        // 0 seconds the bee's centre is (750, 480) and its rectangle starts at (675, 405).
        const float cx = kJarRect.x + kJarRect.w * 0.5f, cy = kJarRect.y + kJarRect.h * 0.5f;
        const float x = cx + kBeeOrbitX * static_cast<float>(std::cos(angle));
        const float y = cy + kBeeOrbitY * static_cast<float>(std::sin(angle));
        bee->SetRect(x - kBeeSize * 0.5f, y - kBeeSize * 0.5f, kBeeSize, kBeeSize);
    }
    if (engine::Panel* badge = badge_.Get()) {
        // The scale runs from 0.9 to 1.1. Half the size change is taken off the position to keep
        // the centre still: at 1.1 the width is 242 and x moves from 630 to 619.
        const float k = 1.0f + kBadgePulse * static_cast<float>(std::sin(kTwoPi * 1.4 * seconds));
        const float w = kBadgeRect.w * k, h = kBadgeRect.h * k;
        badge->SetRect(kBadgeRect.x + (kBadgeRect.w - w) * 0.5f,
                       kBadgeRect.y + (kBadgeRect.h - h) * 0.5f, w, h);
    }
    if (engine::Slider* progress = progress_.Get())
        progress->value = std::clamp(t / static_cast<float>(kAdvertSeconds), 0.0f, 1.0f);
    // The text changes once a second, not every frame.
    const int left = static_cast<int>(std::ceil(kAdvertSeconds - seconds - 1e-6));
    if (left != shownCountdown_) {
        shownCountdown_ = left;
        if (engine::Text* countdown = countdown_.Get())
            countdown->text = fmt::format("Reward in {}", std::max(left, 0));
    }
    // Once revealed, the button is left alone until the next Show hides it.
    if (engine::Button* skip = skip_.Get(); skip && !skip->ActiveSelf())
        skip->SetActive(seconds >= kSkipAfterSeconds - 1e-6);
}

}  // namespace game
