/*
 * Ties the hive's speed to the number of running fast-forward timers and puts up effects that
 * remove themselves. FastForward() builds a timer, counts it and resets the time scale; the timer
 * then runs itself down in Update and hands itself to EndTimer, which undoes the count and resets
 * the scale again. Both sides share ActiveFastForward, so it has to change before UpdateTimeScale
 * is called. Floating texts and bursts are removed by a DestroyLater routine, the texts on real
 * time and the bursts on game time, while sleep particles are left to their owner.
 */
#include "hive/level_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "hive/hive_context.h"
#include "hive/merge_burst.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {

// The fill colour of the timer's dial.
constexpr engine::Color kTimerColor = engine::Color::Rgb(0xF6C343);

// Destroys `target` after `seconds` of real time, or of game time when `realTime` is false.
engine::Routine DestroyLater(engine::Handle<engine::Object> target, double seconds, bool realTime) {
    if (realTime) {
        const engine::WaitRealSeconds wait{seconds};
        co_await wait;
    } else {
        const engine::WaitSeconds wait{seconds};
        co_await wait;
    }
    // The handle is asked again after the wait, since the object may have been destroyed by
    // something else in the meantime.
    if (engine::Object* o = target.Get())
        o->Destroy();
}

}  // namespace

// Runs on unscaled time, because the timer itself speeds the game clock up: on scaled time, two
// running timers would use up 60 seconds in 15.
void FastForward::Update() {
    engine::Engine& engine = GetEngine();
    if (!TimerStarted || !(engine.Time().TimeScale() > 0.0f))
        return;  // a tip has stopped time: timers do not run down
    TimeLeft -= engine.Time().UnscaledDeltaTime();
    if (TimerImage)
        TimerImage->fillAmount = TotalSeconds > 0.0f ? TimeLeft / TotalSeconds : 0.0f;
    ShowSecondsLeft();
    // The timer ends below zero, not at it, and only when it has an owner, because EndTimer is
    // what takes it out of the count.
    if (TimeLeft < 0.0f && owner_)
        owner_->EndTimer(this);
}

void FastForward::ShowSecondsLeft() {
    // A timer read from a stored hive can hold any float: the count stops at a billion seconds.
    const float up = std::ceil(TimeLeft);
    // The cap is applied before the cast, as converting a float too large for an int is undefined.
    // Rounding up shows 0.2 seconds left as 1, and a negative or NaN time fails the test and shows
    // 0.
    const int seconds = up > 0.0f ? static_cast<int>(std::min(up, 1e9f)) : 0;
    if (!TimerText || seconds == shownSeconds_)
        return;
    // The text is formatted again only when the whole second changes. The field starts at -1,
    // which no count equals, so the first call always writes.
    shownSeconds_ = seconds;
    TimerText->text = fmt::format("{}", seconds);
}

void LevelManager::Awake() {
    // The row of running timers, top right, until the HUD gives it a place of its own.
    auto* canvas = EffectsCanvas();
    auto* row = GetScene().Create<engine::ListLayout>();
    row->SetName("FastForwardContainer");
    row->SetParent(canvas);
    row->SetRect(660, 40, 400, 110);
    row->axis = engine::ListLayout::Axis::Horizontal;
    row->spacing = 10;
    row->expandCross = true;
    FastForwardContainer = row;
}

// Made on first use and then shared by the timer row and the floating texts. It does not block
// raycasts, so an effect lying over the hive takes no taps from it.
engine::Canvas* LevelManager::EffectsCanvas() {
    if (!effectsCanvas_) {
        effectsCanvas_ = GetScene().Create<engine::Canvas>();
        effectsCanvas_->SetName("HiveEffects");
        effectsCanvas_->sortOrder = 100;
        effectsCanvas_->blocksRaycasts = false;
    }
    return effectsCanvas_;
}

game::FastForward* LevelManager::FastForward() {
    engine::Scene& scene = GetScene();
    auto* timer = scene.Create<game::FastForward>();
    timer->SetName("FastForward");
    timer->SetParent(FastForwardContainer);
    timer->SetRect(0, 0, 110, 110);
    // Without its owner the timer would run below zero and still count towards the hive's speed.
    timer->owner_ = this;
    timer->TotalSeconds = FastForwardSeconds;
    auto* back = scene.Create<engine::Image>();
    back->SetParent(timer);
    back->Stretch();
    back->color = engine::Color::Rgb(0x2B2118, 0.8f);
    timer->TimerImage = scene.Create<engine::Image>();
    timer->TimerImage->SetParent(timer);
    timer->TimerImage->Stretch(10, 10, 10, 10);
    timer->TimerImage->color = kTimerColor;
    timer->TimerImage->fillMethod = engine::FillMethod::Radial360;
    timer->TimerText =
        engine::Text::Create(scene, timer, "", {0, 0, 110, 110}, 40.0f, engine::Color::White());
    timer->TimerText->Stretch();
    timer->TimerText->bold = true;
    timer->TimerStarted = true;
    timer->TimeLeft = UpgradeHelper::GetFastForwardTime(timer->TotalSeconds);
    // The dial shows the time left as a share of the nominal duration, so an upgraded time that
    // differs from it does not start at exactly one.
    timer->TimerImage->fillAmount = timer->TimeLeft / timer->TotalSeconds;
    // Fills in the number now, so that the dial is not blank until the first Update.
    timer->ShowSecondsLeft();
    ActiveFastForward += 1.0f;
    UpdateTimeScale();
    return timer;
}

// The check for a destroyed timer keeps one timer from being counted off twice, which would leave
// the hive slower than its remaining timers call for.
void LevelManager::EndTimer(game::FastForward* timer) {
    if (timer->IsDestroyed())
        return;
    ActiveFastForward -= 1.0f;
    UpdateTimeScale();
    timer->Destroy();
}

void LevelManager::UpdateTimeScale() {
    engine::Clock& clock = GetEngine().Time();
    // A tip holds the hive still; it sets this pace when it closes.
    if (clock.TimeScale() == 0.0f)
        return;
    // No timers give 1, one gives 2 and three give 8. The scale is worked out from the count each
    // time, not doubled and halved, so a change skipped during a tip is made good by the next
    // call.
    clock.SetTimeScale(std::pow(2.0f, ActiveFastForward));
}

void LevelManager::DoTextFloat(const std::string& message, engine::Vec3 pos, engine::Color color,
                               float duration) {
    HiveContext* hive = HiveOf(*this);
    if (!hive)
        return;
    engine::Engine& engine = GetEngine();
    // The world point is turned into a screen point once, half a unit above the place the message
    // is about.
    const engine::Vec2 at = engine.MainCamera().WorldToScreen({pos.x, pos.y + 0.5f});
    // Removed after real time, so a fast-forwarded hive shows it as long as any other.
    engine::Object* text =
        hive->Feedback().FloatText(*EffectsCanvas(), at, message, color, 56.0f, false);
    DestroyAfterRealTime(text, duration);
}

void LevelManager::DestroyAfterRealTime(engine::Object* object, float seconds) {
    if (object)
        StartRoutine(DestroyLater(object->GetHandle(), seconds, true));
}

// The burst is removed on game time: with two timers running, 3 seconds pass in 0.75 real seconds,
// and a tip that stops time holds the removal back too.
void LevelManager::Burst(engine::Vec3 position, int count, engine::Color from, engine::Color to,
                         double seconds) {
    auto* burst = GetScene().Create<engine::ParticleBurst>();
    engine::BurstSettings s;
    s.colorStart = from;
    s.colorEnd = to;
    s.speedMin = 0.8f;
    s.speedMax = 2.2f;
    s.sizeStart = 0.25f;
    burst->Emit(count, position.XY(), s);
    StartRoutine(DestroyLater(burst->GetHandle(), seconds, false));
}

void LevelManager::DoFireWorks(engine::Vec3 p) {
    Burst(p, 48, engine::Color::Rgb(0xFFE066), engine::Color::Rgb(0xFF6B3D, 0.0f), 3.0);
}
void LevelManager::DoBuildComplete(engine::Vec3 p) {
    Burst(p, 32, engine::Color::Rgb(0xFFF3C4), engine::Color::Rgb(0xF6C343, 0.0f), 3.0);
}
void LevelManager::DoMergeComplete(engine::Vec3 p) {
    Burst(p, 40, engine::Color::Rgb(0xF6C343), engine::Color::Rgb(0xFFFFFF, 0.0f), 3.0);
}
MergeBurst* LevelManager::DoMergeBurst(engine::Vec3 p, std::string line) {
    auto* burst = GetScene().Create<MergeBurst>();
    burst->SetName("MergeBurst");
    burst->SetPosition(p);
    burst->Line = std::move(line);
    return burst;
}
void LevelManager::DoTrashParticles(engine::Vec3 p) {
    Burst(p, 24, engine::Color::Rgb(0x7A6A58), engine::Color::Rgb(0x2B2118, 0.0f), 3.0);
}
void LevelManager::DoResourceCollectParticles(engine::Vec3 p) {
    Burst(p, 16, engine::Color::Rgb(0xFFF3C4), engine::Color::Rgb(0xF6C343, 0.0f), 1.0);
}

// No removal is scheduled here, so the caller has to keep the returned object to end the effect
// early. As a child it belongs to the bee; a null bee gives null.
engine::Object* LevelManager::AddSleepParticles(engine::Object* bee) {
    if (!bee)
        return nullptr;
    auto* burst = GetScene().Create<engine::ParticleBurst>();
    burst->SetParent(bee);
    engine::BurstSettings s;
    s.direction = 90.0f;
    s.spread = 40.0f;
    s.speedMin = 0.2f;
    s.speedMax = 0.4f;
    s.lifetimeMin = 1.0f;
    s.lifetimeMax = 1.6f;
    s.colorStart = engine::Color::Rgb(0xDDE6FF);
    s.colorEnd = engine::Color::Rgb(0xDDE6FF, 0.0f);
    burst->Emit(6, bee->Position().XY() + engine::Vec2{0.2f, 0.3f}, s);
    return burst;
}

engine::Vec3 LevelManager::RandomPointInBounds(const engine::Rect& bounds, engine::Random& random) {
    const float x = bounds.x + bounds.w * random.Value();
    const float y = bounds.y + bounds.h * random.Value();
    return {x, y, 0.0f};
}

}  // namespace game
