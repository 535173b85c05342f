// The run's counters as shown on the main menu: honey, smoke, swarms and crystals. Each indicator
// reads the loaded save game every frame and rewrites its texts only when the shown value
// changes. Smoke also regenerates here: one unit per period of real time, counted from the
// run's RegenStartString, while the menu shows no smoke left (and all whole periods at once when
// the menu opens, through Init()).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/ui.h"
#include "record/save_data.h"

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
    // "45s" under a minute, else "12m"; both truncated.
    [[nodiscard]] static std::string ToTimeLeftString(engine::Ticks span);

protected:
    // The run of the loaded save game, or nullptr.
    [[nodiscard]] static RunData* Run();

private:
    void ShowCount(bool withMax);
    void ShowCountDown(engine::Ticks left);
    void ShowOnlyCount(bool countShown);

    bool initialized_ = false;
    // What the texts show now, so they are formatted only when it changes.
    int shownCurrent_ = 0;
    int shownMax_ = 0;
    bool shownWithMax_ = false;
    bool countFormatted_ = false;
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
    void Update() override {}
};

}  // namespace game
