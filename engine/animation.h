// Small state-machine animation for UI and world objects: named states with clips of linear
// keyframe tracks, switched by Play or by triggers through transitions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

// What an animated object exposes beyond its transform. A Widget is animated without it (group
// alpha and anchoredPosition); other objects with an alpha or a position of their own implement
// it. Anything else is animated through localPosition and has no alpha.
class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;
    [[nodiscard]] virtual float AnimatedAlpha() const = 0;
    virtual void SetAnimatedAlpha(float alpha) = 0;
    [[nodiscard]] virtual Vec2 AnimatedPosition() const = 0;
    virtual void SetAnimatedPosition(Vec2 position) = 0;
};

enum class AnimProperty : uint8_t {
    Alpha,     // absolute group alpha
    Scale,     // uniform multiplier on the base localScale
    OffsetX,   // added to the base position
    OffsetY,   // added to the base position
    Rotation,  // degrees added to the base localRotation
};

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    float value = 0.0f;
};

// One property, linear between keyframes (sorted by time) and held beyond the ends.
struct Track {
    AnimProperty property = AnimProperty::Alpha;
    std::vector<Keyframe> keys;

    [[nodiscard]] float Evaluate(float time) const;
};

struct AnimationClip {
    float duration = 1.0f;
    bool loop = false;
    std::vector<Track> tracks;
};

// One call to Play or SetTrigger, as it happened.
struct AnimatorEvent {
    enum class Kind : uint8_t { Play, Trigger };
    Kind kind = Kind::Play;
    int64_t frame = 0;
    std::string name;
    // Play: the state exists. Trigger: a transition fired at once (else the trigger stays set).
    bool accepted = false;
    std::string stateAfter;
};

class Animator : public Object {
public:
    static constexpr size_t kHistoryLimit = 256;

    // Real time instead of game time: menus that must move while the game is paused.
    bool useUnscaledTime = false;

    // The animated object; by default the animator's parent.
    void SetTarget(Object* target);
    [[nodiscard]] Object* Target() const;

    // Adds or replaces a state.
    void AddState(std::string name, AnimationClip clip);
    [[nodiscard]] bool HasState(std::string_view name) const;
    // `from` empty: from any state.
    void AddTransition(std::string from, std::string trigger, std::string to);

    // Jumps to the start of the state. An unknown name is recorded and otherwise ignored.
    void Play(std::string_view state);
    // Follows the transition on `trigger` from the current state (or from any state); with none,
    // the trigger stays set until a transition takes it or ResetTrigger clears it.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    [[nodiscard]] bool IsTriggerSet(std::string_view trigger) const;

    // Empty before the first state starts.
    [[nodiscard]] const std::string& CurrentState() const;
    // Fraction of the current clip played: a non-looping clip stops at 1, a looping one keeps
    // counting (2.5 is half way through the third pass).
    [[nodiscard]] float NormalizedTime() const;
    // The last kHistoryLimit calls to Play and SetTrigger, oldest first.
    [[nodiscard]] const std::vector<AnimatorEvent>& History() const { return history_; }

    void LateUpdate() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Transition {
        std::string from;
        std::string trigger;
        std::string to;
    };
    // One animated value: the base it is applied to and what the animator last wrote, so that a
    // change made by someone else moves the base instead of being overwritten.
    struct Channel {
        bool captured = false;
        float base = 0.0f;
        float delta = 0.0f;  // offset, degrees, or scale multiplier; alpha: the value itself
        float written = 0.0f;
    };
    struct ScaleChannel {
        bool captured = false;
        Vec2 base{1.0f, 1.0f};
        float factor = 1.0f;
        Vec2 written{1.0f, 1.0f};
    };

    void Record(AnimatorEvent::Kind kind, std::string_view name, bool accepted);
    void StartState(int index);
    bool FireTrigger(std::string_view trigger);
    void TakePendingTriggers();
    void Capture(Object& target);
    void Apply(Object& target);
    [[nodiscard]] int FindState(std::string_view name) const;

    Handle<Object> target_;
    bool explicitTarget_ = false;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> pendingTriggers_;
    std::vector<AnimatorEvent> history_;
    int current_ = -1;
    float time_ = 0.0f;
    bool justStarted_ = false;

    int64_t loops_ = 0;  // passes completed by a looping clip
    Handle<Object> capturedFor_;
    Channel alpha_, offsetX_, offsetY_, rotation_;
    ScaleChannel scale_;
};

}  // namespace engine
