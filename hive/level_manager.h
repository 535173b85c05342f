// The hive's clock, events and effects: the five events the hive's pieces raise and listen to,
// the fast-forward timers that double the hive's speed each, floating texts and particle bursts.
#pragma once

#include <cstdint>
#include <string>

#include "economy/action_framework.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/ui.h"

namespace game {

class IBuildable;
class InsideBee;
class HexMapScript;
class MergeBurst;
class LevelManager;

// One running fast-forward timer on the HUD's row of timers; it counts real time.
class FastForward : public engine::Widget {
public:
    // Nominal duration in seconds.
    float TotalSeconds = 60.0f;
    // Real seconds left.
    float TimeLeft = 0.0f;
    engine::Image* TimerImage = nullptr;
    // The whole seconds left, over the dial.
    engine::Text* TimerText = nullptr;
    bool TimerStarted = false;

    void Update() override;

private:
    friend class LevelManager;
    void ShowSecondsLeft();
    LevelManager* owner_ = nullptr;
    int shownSeconds_ = -1;
};

class LevelManager : public engine::Object {
public:
    // Each event is raised only when it has subscribers.
    engine::Event<float> OnObjectiveTick;
    engine::Event<IBuildable*> OnBuildingComplete;
    engine::Event<InsideBee*> OnBeeHatched;
    // The amount asked for, not the amount kept.
    engine::Event<CostType, int32_t> OnResourceCollected;
    engine::Event<CostType, int32_t> OnResourceSpent;

    HexMapScript* InsideHexMap = nullptr;
    // Parent of the fast-forward timers (their row on the HUD).
    engine::Widget* FastForwardContainer = nullptr;
    // Running timers that have started and not ended.
    float ActiveFastForward = 0.0f;
    // The timer template's nominal duration.
    float FastForwardSeconds = 60.0f;

    void Awake() override;

    void InvokeObjectiveTick() { Raise(OnObjectiveTick, 1.0f); }
    void InvokeBuildingComplete(IBuildable* building) { Raise(OnBuildingComplete, building); }
    void InvokeBeeHatched(InsideBee* bee) { Raise(OnBeeHatched, bee); }
    void InvokeResourceCollected(CostType type, int32_t amount) {
        Raise(OnResourceCollected, type, amount);
    }
    void InvokeResourceSpent(CostType type, int32_t amount) {
        Raise(OnResourceSpent, type, amount);
    }

    // Starts one more timer; the hive runs at 2^n times normal speed with n timers running.
    game::FastForward* FastForward();
    // Global time scale = 2 ^ ActiveFastForward; left at 0 while a tip holds time still.
    void UpdateTimeScale();

    // Shows `message` half a unit above the world point `pos` and removes it after `duration`
    // seconds of real time.
    void DoTextFloat(const std::string& message, engine::Vec3 pos, engine::Color color,
                     float duration);
    // Destroys `object` after `seconds` of real time.
    void DestroyAfterRealTime(engine::Object* object, float seconds);
    void DoFireWorks(engine::Vec3 position);
    void DoBuildComplete(engine::Vec3 position);
    void DoMergeComplete(engine::Vec3 position);
    // The ring, sparks and rising `line` ("Lv 2") where a merge's result lands.
    MergeBurst* DoMergeBurst(engine::Vec3 position, std::string line);
    void DoTrashParticles(engine::Vec3 position);
    void DoResourceCollectParticles(engine::Vec3 position);
    // Sleep particles that follow `bee` (a child of it); the bee removes them when it wakes.
    engine::Object* AddSleepParticles(engine::Object* bee);
    // x uniform in [left, right] and y in [bottom, top] of `bounds` (world units), z = 0.
    [[nodiscard]] static engine::Vec3 RandomPointInBounds(const engine::Rect& bounds,
                                                          engine::Random& random);

private:
    friend class FastForward;
    template <class... A, class... Args>
    static void Raise(const engine::Event<A...>& e, Args... args) {
        if (e.HasSubscribers())
            e.Invoke(args...);
    }
    void EndTimer(game::FastForward* timer);
    void Burst(engine::Vec3 position, int count, engine::Color from, engine::Color to,
               double seconds);
    engine::Canvas* EffectsCanvas();

    engine::Canvas* effectsCanvas_ = nullptr;
};

}  // namespace game
