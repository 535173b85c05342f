/*
 * Draws the menu's counters and refills smoke while its count stands at zero. IndicatorBase holds
 * the shared flow: Update opens the counter once through Init, shows the count, and for a
 * regenerating resource with none left swaps it for a countdown. The derived classes supply the
 * figures and the way to add units, reading the save game again on each call, so without a save
 * they report zero and hold no stale pointer. CrystalIndicator leaves this flow and redraws on
 * DataChanged instead.
 */
#include "menu/indicators.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/saturating.h"
#include "menu/menu_context.h"
#include "menu/smoke_prompt.h"
#include "operations/smoke.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "ui/number_text.h"
#include "ui/shared_services.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {

void SetShown(engine::Widget* widget, bool shown) {
    if (widget)
        widget->SetActive(shown);
}

}  // namespace

// --- IndicatorBase ---

RunData* IndicatorBase::Run() const {
    // The result points into the loaded save, so callers ask for it again in each call and do not
    // store it.
    SaveData* save = MenuSaveOf(*this);
    return save ? &save->CurrentRunData : nullptr;
}

std::string IndicatorBase::ToTimeLeftString(engine::Ticks span) {
    using std::chrono::duration_cast;
    if (span < std::chrono::minutes{1})
        return fmt::format("{0}s", duration_cast<std::chrono::seconds>(span).count());
    return fmt::format("{0}m", duration_cast<std::chrono::minutes>(span).count());
}

void IndicatorBase::Init() {
    // Returning before the flag is set lets Update try again once a save is loaded.
    if (!Run())
        return;
    initialized_ = true;
    if (!IsRegenResource()) {
        ShowCount(true);
        SetShown(CountDownText, false);
        return;
    }
    const std::string_view periodText = GetRegenTimeString();
    // A missing or unreadable period becomes zero, which the division below has to guard against.
    RegenTime = periodText.empty() ? engine::Ticks{0}
                                   : ParseDuration(periodText).value_or(engine::Ticks{0});
    const engine::WallTime now = UtcNow();
    std::optional<engine::LocalDateTime> start;
    if (!periodText.empty())
        start = ParseIsoTime(GetRegenStartString());
    // A start that cannot be read begins the period now rather than refilling at once; so does
    // one after now (a device clock that was set ahead), which would count down for years.
    RegenStartTime =
        start && start->utc <= now ? *start : engine::LocalDateTime{now, std::chrono::minutes{0}};

    using std::chrono::seconds;
    const int64_t period = std::chrono::duration_cast<seconds>(RegenTime).count();
    const int64_t elapsed = std::chrono::duration_cast<seconds>(now - RegenStartTime.utc).count();
    const int64_t periods = period > 0 ? elapsed / period : 0;
    // With a period of 300 s and 1000 s elapsed, three whole periods have passed; a maximum of 2
    // cuts that to 2. The cut also keeps the number within an int for the cast below.
    const int64_t times = std::min<int64_t>(periods, GetMax());
    // All units at once: one by one, each would add one up to the maximum and restart the
    // period, which ends the same, and a maximum read from a damaged file could be huge.
    if (times > 0) {
        Increment(static_cast<int>(times));
        // Each unit restarted the period; the part of one beyond the last whole one is dropped.
        if (auto restarted = ParseIsoTime(GetRegenStartString()))
            RegenStartTime = *restarted;
    }
}

void IndicatorBase::Update() {
    if (!Run())
        return;
    // An indicator shown on its own still opens once before it counts down.
    if (!initialized_)
        Init();
    ShowCount(HasMax());
    AdvanceCount();
    // The refill runs only at zero: with one smoke left out of five, the count stays on screen and
    // no unit is added here.
    if (GetCurrent() <= 0 && IsRegenResource()) {
        // The clock went back while the menu was shown: the period starts again now.
        if (RegenStartTime.utc > UtcNow())
            RegenStartTime = engine::LocalDateTime{UtcNow(), std::chrono::minutes{0}};
        engine::Ticks t = UtcNow() - RegenStartTime.utc;
        // One unit is added for the period that just ended, then Init reads the new start back
        // from the run and adds further whole periods if there are some.
        if (t >= RegenTime) {
            Increment(1);
            Init();
            if (GetCurrent() > 0) {
                ShowCount(HasMax());
                ShowOnlyCount(true);
                return;
            }
            // The count is still zero, so the time is measured again from the start Init has just
            // set; the old value would give a countdown that has already run out.
            t = UtcNow() - RegenStartTime.utc;
        }
        ShowCountDown(RegenTime - t);
        ShowOnlyCount(false);
        return;
    }
    ShowOnlyCount(true);
}

void IndicatorBase::ShowCount(bool withMax) {
    ShowCountIn(CountText, GetCurrent(), withMax ? std::optional<int>(GetMax()) : std::nullopt);
}

void IndicatorBase::ShowCountIn(engine::Text* text, int current, std::optional<int> max) {
    if (!text)
        return;
    // The text is bound on first use because the indicators draw in different ones:
    // CrystalIndicator passes CrystalCountText, the others CountText.
    if (count_.Bound() != text)
        count_.Bind(text);
    // Written into the text's own buffer, which keeps its capacity; nothing when unchanged.
    count_.Show(current, max);
}

void IndicatorBase::AdvanceCount() {
    count_.Advance(GetEngine().Time().UnscaledDeltaTime());
}

void IndicatorBase::ShowCountDown(engine::Ticks left) {
    if (!CountDownText)
        return;
    using std::chrono::duration_cast;
    // The offset keeps minutes apart from seconds: one minute gives 1001 and one second gives 1,
    // so passing from one unit to the other is seen as a change.
    const int64_t key = left < std::chrono::minutes{1}
                            ? duration_cast<std::chrono::seconds>(left).count()
                            : 1000 + duration_cast<std::chrono::minutes>(left).count();
    if (key == shownLeft_)
        return;
    shownLeft_ = key;
    CountDownText->text = ToTimeLeftString(left);
}

// Exactly one of the two texts is active after this, since they take turns as the counter's
// figure.
void IndicatorBase::ShowOnlyCount(bool countShown) {
    SetShown(CountText, countShown);
    SetShown(CountDownText, !countShown);
}

// --- HoneyIndicator ---

int HoneyIndicator::GetCurrent() const {
    const RunData* run = Run();
    return run ? run->CurrentHoney : 0;
}

int HoneyIndicator::GetMax() const {
    // Honey has no cap of its own; HasMax is false, so this limit is not drawn beside the count.
    return std::numeric_limits<int>::max();
}

void HoneyIndicator::Increment(int count) {
    if (RunData* run = Run())
        run->CurrentHoney = engine::SaturatingAdd(run->CurrentHoney, count);
}

std::string HoneyIndicator::TapHint() const {
    return fmt::format("Honey {}: harvested from your hives' honey jars; the lab spends it",
                       GetCurrent());
}

// --- SmokeIndicator ---

int SmokeIndicator::GetCurrent() const {
    const RunData* run = Run();
    return run ? run->SmokeCount : 0;
}

int SmokeIndicator::GetMax() const {
    const RunData* run = Run();
    return run ? run->SmokeMax : 0;
}

std::string_view SmokeIndicator::GetRegenStartString() const {
    const RunData* run = Run();
    return run ? std::string_view{run->RegenStartString} : std::string_view{};
}

// Units go through ReturnSmoke instead of straight into SmokeCount, because Init reads
// RegenStartString afterwards and expects the period to have been restarted.
void SmokeIndicator::Increment(int count) {
    if (RunData* run = Run())
        ReturnSmoke(*run, count);
}

std::string_view SmokeIndicator::GetRegenTimeString() const {
    const RunData* run = Run();
    return run ? std::string_view{run->RegenTimeString} : std::string_view{};
}

std::string SmokeIndicator::TapHint() const {
    const RunData* run = Run();
    // The game:: prefix is needed: inside the class, plain RegenTime names the inherited field and
    // hides the function.
    const std::optional<engine::Ticks> period = run ? game::RegenTime(*run) : std::nullopt;
    return fmt::format(
        "Smoke {}/{}: each honey harvest uses one; one comes back {}", GetCurrent(), GetMax(),
        period && *period > engine::Ticks{0} ? EveryPeriod(*period) : std::string("in time"));
}

// Takes the prompt from the shared services first and searches the engine for one otherwise; with
// neither, the click does nothing.
void SmokeIndicator::BuySmokeClick() {
    SharedServices* shared = MenuServicesOf(*this);
    game::PromptCanvas* prompt = shared ? shared->PromptCanvas : nullptr;
    if (!prompt)
        prompt = GetEngine().FindFirst<game::PromptCanvas>();
    if (prompt)
        prompt->ShowPrompt();
}

// --- SwarmIndicator ---

int SwarmIndicator::GetCurrent() const {
    const RunData* run = Run();
    return run ? run->SwarmCount : 0;
}

int SwarmIndicator::GetMax() const {
    const RunData* run = Run();
    if (!run)
        return 0;
    // The upgrade bonus is added on top of the run's own limit, so 10 with a bonus of 5 reads 15.
    // Increment hands AddSwarm the same bonus; change both together.
    return engine::SaturatingAdd(run->SwarmMax, UpgradeHelper::SwarmBonus());
}

std::string_view SwarmIndicator::GetRegenStartString() const {
    const RunData* run = Run();
    return run ? std::string_view{run->RegenStartString} : std::string_view{};
}

void SwarmIndicator::Increment(int count) {
    if (RunData* run = Run())
        run->AddSwarm(count, true, UpgradeHelper::SwarmBonus());
}

std::string_view SwarmIndicator::GetRegenTimeString() const {
    const RunData* run = Run();
    return run ? std::string_view{run->RegenTimeString} : std::string_view{};
}

std::string SwarmIndicator::TapHint() const {
    return fmt::format("Swarms {}/{}: each honey harvest gives one; a swarm mission costs one",
                       GetCurrent(), GetMax());
}

// --- CrystalIndicator ---

void CrystalIndicator::Start() {
    if (SharedServices* common = MenuServicesOf(*this))
        Keep(common->DataChanged.Subscribe([this] { DataChanged(); }));
    // Draws the first figure at once, since the subscription only reports later changes.
    DataChanged();
}

void CrystalIndicator::DataChanged() {
    const SaveData* save = MenuSaveOf(*this);
    if (!save)
        return;
    ShowCountIn(CrystalCountText, save->PremiumCurrency, std::nullopt);
}

// Replaces the base update, so Init and the countdown do not run for crystals.
void CrystalIndicator::Update() {
    AdvanceCount();
}

int CrystalIndicator::GetCurrent() const {
    const SaveData* save = MenuSaveOf(*this);
    return save ? save->PremiumCurrency : 0;
}

int CrystalIndicator::GetMax() const {
    return std::numeric_limits<int>::max();
}

std::string CrystalIndicator::TapHint() const {
    return fmt::format("Crystals {}: won in swarm missions; they buy smoke, swarms and outfits",
                       GetCurrent());
}

// The new amount is not announced here; the drawn figure follows at the next DataChanged.
void CrystalIndicator::Increment(int count) {
    if (SaveData* save = MenuSaveOf(*this))
        save->PremiumCurrency = engine::SaturatingAdd(save->PremiumCurrency, count);
}

}  // namespace game
