// The run's counters as shown on the main menu: honey, smoke, swarms and crystals. Each indicator
// reads the loaded save game every frame; a change counts up or down to the new value over half
// a second, and the texts are rewritten only when the shown figure changes. Smoke also regenerates
// here: one unit per period of real time, counted from the run's RegenStartString, while the menu
// shows no smoke left (and all whole periods at once when the menu opens, through Init()).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/ui.h"
#include "record/save_data.h"
#include "ui/ticking_number.h"

namespace game {

class IndicatorBase : public engine::Widget {
public:
    engine::Text* CountText = nullptr;
    engine::Text* CountDownText = nullptr;
    // One regeneration period, and when the current one began.
    engine::Ticks RegenTime{0};
    engine::LocalDateTime RegenStartTime;

    [[nodiscard]] virtual bool HasMax() const = 0;
    virtual void DataChanged() {}
    // The per-frame update: count, or the countdown to the next unit while none is left.
    void Update() override;
    [[nodiscard]] virtual bool IsRegenResource() const = 0;
    [[nodiscard]] virtual int GetCurrent() const = 0;
    [[nodiscard]] virtual int GetMax() const = 0;
    [[nodiscard]] virtual std::string_view GetRegenStartString() const { return {}; }
    virtual void Increment(int count) = 0;
    [[nodiscard]] virtual std::string_view GetRegenTimeString() const { return {}; }
    // What a tap on the counter says: what it counts, now, and how it changes.
    [[nodiscard]] virtual std::string TapHint() const = 0;

    // The opening step: a regenerating counter turns every whole period since its start into
    // units. Does nothing while no save game is loaded.
    void Init();
    // The count as it reads once any counting ends: the true value, at once.
    [[nodiscard]] const std::string& CountFinalText() const { return count_.FinalText(); }
    // The text the count is drawn in, once it has been shown; null before.
    [[nodiscard]] engine::Text* FigureText() const { return count_.Bound(); }
    // "45s" under a minute, else "12m"; both truncated.
    [[nodiscard]] static std::string ToTimeLeftString(engine::Ticks span);

protected:
    // The run of the loaded save game, or nullptr.
    [[nodiscard]] RunData* Run() const;
    // The count's figure, written into `text`; it counts to each new value.
    void ShowCountIn(engine::Text* text, int current, std::optional<int> max);
    // Moves a count under way on by this frame's real time.
    void AdvanceCount();

private:
    void ShowCount(bool withMax);
    void ShowCountDown(engine::Ticks left);
    void ShowOnlyCount(bool countShown);

    bool initialized_ = false;
    TickingText count_;
    int64_t shownLeft_ = -1;  // seconds under a minute, else 1000 + minutes; -1 for none yet
};

class HoneyIndicator : public IndicatorBase {
public:
    [[nodiscard]] bool HasMax() const override { return false; }
    [[nodiscard]] bool IsRegenResource() const override { return false; }
    [[nodiscard]] int GetCurrent() const override;
    [[nodiscard]] int GetMax() const override;
    void Increment(int count) override;
    [[nodiscard]] std::string TapHint() const override;
};

class SmokeIndicator : public IndicatorBase {
public:
    [[nodiscard]] bool HasMax() const override { return true; }
    [[nodiscard]] bool IsRegenResource() const override { return true; }
    [[nodiscard]] int GetCurrent() const override;
    [[nodiscard]] int GetMax() const override;
    [[nodiscard]] std::string_view GetRegenStartString() const override;
    void Increment(int count) override;
    [[nodiscard]] std::string_view GetRegenTimeString() const override;
    [[nodiscard]] std::string TapHint() const override;

    // Opens the prompt that buys missing smoke with crystals.
    void BuySmokeClick();
};

class SwarmIndicator : public IndicatorBase {
public:
    [[nodiscard]] bool HasMax() const override { return true; }
    [[nodiscard]] bool IsRegenResource() const override { return false; }
    [[nodiscard]] int GetCurrent() const override;
    // SwarmMax plus the MaxSwarmLevel upgrade, the same bound AddSwarm keeps.
    [[nodiscard]] int GetMax() const override;
    [[nodiscard]] std::string_view GetRegenStartString() const override;
    void Increment(int count) override;
    [[nodiscard]] std::string_view GetRegenTimeString() const override;
    [[nodiscard]] std::string TapHint() const override;
};

// Crystals change only through run-level changes, which are all announced, so this one follows
// Common's DataChanged instead of reading every frame.
class CrystalIndicator : public IndicatorBase {
public:
    engine::Text* CrystalCountText = nullptr;

    [[nodiscard]] bool HasMax() const override { return false; }
    void DataChanged() override;
    [[nodiscard]] bool IsRegenResource() const override { return false; }
    [[nodiscard]] int GetCurrent() const override;
    [[nodiscard]] int GetMax() const override;
    void Increment(int count) override;
    [[nodiscard]] std::string TapHint() const override;

    void Start() override;
    // Only a count under way.
    void Update() override;
};

}  // namespace game
