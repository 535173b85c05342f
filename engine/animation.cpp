/*
 * Plays keyframe clips on a target object by writing its values once per LateUpdate. Play and
 * SetTrigger pick a state and restart its clock; LateUpdate then takes waiting triggers, advances
 * the clock, captures the target's resting values and applies the clip. Offsets, rotation and
 * scale are computed from a stored base, not from the previous frame's result, so they do not
 * build up. The base outlives a change of state and is replaced only when the target changes or
 * other code has moved it.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui.h"

namespace engine {

namespace {

// The animated values of one target: a hook, a widget, or a bare transform.
struct Access {
    Object& object;
    // Must stay declared before widget, whose initialiser reads it.
    AnimationTarget* hook;
    Widget* widget;

    // The hook wins over the widget, so a widget that also implements AnimationTarget is animated
    // through the hook alone.
    explicit Access(Object& o)
        : object(o),
          hook(dynamic_cast<AnimationTarget*>(&o)),
          widget(hook ? nullptr : dynamic_cast<Widget*>(&o)) {}

    [[nodiscard]] bool HasAlpha() const { return hook || widget; }
    [[nodiscard]] float Alpha() const {
        return hook ? hook->AnimatedAlpha() : widget ? widget->alpha : 1.0f;
    }
    void SetAlpha(float a) const {
        if (hook) {
            hook->SetAnimatedAlpha(a);
        } else if (widget) {
            widget->alpha = a;
        }
    }
    [[nodiscard]] Vec2 Position() const {
        return hook     ? hook->AnimatedPosition()
               : widget ? widget->anchoredPosition
                        : object.localPosition.XY();
    }
    void SetPosition(Vec2 p) const {
        if (hook) {
            hook->SetAnimatedPosition(p);
        } else if (widget) {
            widget->anchoredPosition = p;
        } else {
            // Only x and y are written, which keeps the object's z.
            object.localPosition.x = p.x;
            object.localPosition.y = p.y;
        }
    }
};

}  // namespace

float Track::Evaluate(float time) const {
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The early returns above ensure that a later key exists and that next is not the first key,
    // so next - 1 is valid. For keys (0 s, 0) and (2 s, 10), time 0.5 gives 0 + 10 * 0.25 = 2.5.
    // Where two inner keys share a time, the search passes both and the second one's value applies
    // from that moment, which makes a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    if (span <= 0.0f)
        return next->value;
    return prev->value + (next->value - prev->value) * ((time - prev->time) / span);
}

void Animator::SetTarget(Object* target) {
    target_ = target ? target->GetHandle() : Handle<Object>();
    explicitTarget_ = target != nullptr;
}

Object* Animator::Target() const {
    // The flag keeps an explicit target that is gone apart from one never set: when the handle
    // yields null there is no target, and the parent is not animated in its place.
    return explicitTarget_ ? target_.Get() : Parent();
}

void Animator::AddState(std::string name, AnimationClip clip) {
    if (int i = FindState(name); i >= 0) {
        // Replacing in place keeps the index, so a running state goes on with the new clip at its
        // current time.
        states_[static_cast<size_t>(i)].clip = std::move(clip);
        return;
    }
    states_.push_back({std::move(name), std::move(clip)});
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) >= 0;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::Play(std::string_view state) {
    const int i = FindState(state);
    if (i >= 0)
        StartState(i);
    // Recorded after the switch because Record reads the current state for stateAfter.
    Record(AnimatorEvent::Kind::Play, state, i >= 0);
}

void Animator::SetTrigger(std::string_view trigger) {
    const bool fired = FireTrigger(trigger);
    // A waiting trigger is stored once, however often it is set, so it can fire only once.
    if (!fired && !IsTriggerSet(trigger))
        pendingTriggers_.emplace_back(trigger);
    Record(AnimatorEvent::Kind::Trigger, trigger, fired);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(pendingTriggers_, [trigger](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(pendingTriggers_.begin(), pendingTriggers_.end(), trigger) !=
           pendingTriggers_.end();
}

const std::string& Animator::CurrentState() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

float Animator::NormalizedTime() const {
    if (current_ < 0)
        return 0.0f;
    const AnimationClip& clip = states_[static_cast<size_t>(current_)].clip;
    // A clip without length counts as finished at once, which also avoids dividing by zero.
    if (clip.duration <= 0.0f)
        return 1.0f;
    return static_cast<float>(loops_) + time_ / clip.duration;
}

void Animator::Record(AnimatorEvent::Kind kind, std::string_view name, bool accepted) {
    if (history_.size() >= kHistoryLimit)
        history_.erase(history_.begin());
    history_.push_back(
        {kind, GetEngine().Time().FrameCount(), std::string(name), accepted, CurrentState()});
}

void Animator::StartState(int index) {
    // Captures before the switch, so the resting values are known before the new clip writes
    // anything.
    if (Object* t = Target())
        Capture(*t);
    current_ = index;
    time_ = 0.0f;
    loops_ = 0;
    // Makes the next LateUpdate show the clip at time 0 instead of skipping ahead by that frame's
    // delta.
    justStarted_ = true;
}

bool Animator::FireTrigger(std::string_view trigger) {
    // A transition out of the current state wins over one from any state.
    const std::string& here = CurrentState();
    const Transition* pick = nullptr;
    for (const Transition& t : transitions_) {
        // Transitions are stored by name without a check, so one that leads to an unknown state is
        // passed over here.
        if (t.trigger != trigger || FindState(t.to) < 0)
            continue;
        if (current_ >= 0 && t.from == here) {
            pick = &t;
            break;
        }
        // Only remembered, as a later entry may still name the current state; among several
        // any-state entries the first is kept.
        if (t.from.empty() && !pick)
            pick = &t;
    }
    if (!pick)
        return false;
    StartState(FindState(pick->to));
    return true;
}

// One pass in the order the triggers were set. A trigger passed over is not tried again in this
// pass, even if a later one switches to a state that would accept it; it waits for the next
// LateUpdate. Several can fire in one pass, and the last then decides the state.
void Animator::TakePendingTriggers() {
    for (size_t i = 0; i < pendingTriggers_.size();) {
        if (FireTrigger(pendingTriggers_[i])) {
            pendingTriggers_.erase(pendingTriggers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void Animator::LateUpdate() {
    if (!pendingTriggers_.empty())
        TakePendingTriggers();
    if (current_ < 0)
        return;

    const AnimationClip& clip = states_[static_cast<size_t>(current_)].clip;
    if (justStarted_) {
        justStarted_ = false;
    } else {
        Clock& clock = GetEngine().Time();
        time_ += useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    }
    if (clip.duration <= 0.0f) {
        time_ = 0.0f;
    } else if (clip.loop) {
        if (time_ >= clip.duration) {
            // Kept within one pass so float time does not lose precision over a long session.
            const float passes = std::floor(time_ / clip.duration);
            loops_ += static_cast<int64_t>(passes);
            time_ -= passes * clip.duration;
        }
    } else {
        time_ = std::min(time_, clip.duration);
    }

    if (Object* t = Target()) {
        // Repeated here because the target may have changed since the state started; values
        // already captured for the same target are left alone.
        Capture(*t);
        Apply(*t);
    }
}

void Animator::Capture(Object& target) {
    // A different target gets fresh channels, or the old object's base would be applied to it.
    if (capturedFor_.Get() != &target) {
        alpha_ = offsetX_ = offsetY_ = rotation_ = Channel{};
        scale_ = ScaleChannel{};
        capturedFor_ = target.GetHandle();
    }
    const Access access(target);
    const Vec2 pos = access.Position();
    auto capture = [](Channel& c, float value, float identity) {
        if (c.captured)
            return;
        c = {true, value, identity, value};
    };
    // Alpha is absolute, so its starting delta is the current value; the offsets and rotation
    // start from 0.
    capture(alpha_, access.Alpha(), access.Alpha());
    capture(offsetX_, pos.x, 0.0f);
    capture(offsetY_, pos.y, 0.0f);
    capture(rotation_, target.localRotation, 0.0f);
    if (!scale_.captured)
        scale_ = {true, target.localScale, 1.0f, target.localScale};
}

void Animator::Apply(Object& target) {
    const Access access(target);
    const Vec2 pos = access.Position();

    // Someone else moved the target since our last write: that becomes the new base.
    auto absorb = [](Channel& c, float now) {
        // With base 100 and delta 20 the last write was 120; if x is now 150, the base becomes 130
        // and the next delta is added to that.
        if (now != c.written)
            c.base = now - c.delta;
    };
    absorb(offsetX_, pos.x);
    absorb(offsetY_, pos.y);
    absorb(rotation_, target.localRotation);
    if (target.localScale != scale_.written) {
        const float f = scale_.factor;
        // A factor of 0 cannot be divided out, so the scale found on the target becomes the base
        // as it is.
        scale_.base = f != 0.0f ? target.localScale / f : target.localScale;
    }

    const AnimationClip& clip = states_[static_cast<size_t>(current_)].clip;
    const float at = clip.duration > 0.0f ? time_ : 0.0f;
    bool alpha = false, x = false, y = false, rot = false, scale = false;
    for (const Track& track : clip.tracks) {
        // Evaluate returns 0 for a track without keys, which would hide the target or shrink it to
        // nothing.
        if (track.keys.empty())
            continue;
        const float v = track.Evaluate(at);
        switch (track.property) {
            case AnimProperty::Alpha:
                alpha_.delta = v;
                alpha = true;
                break;
            case AnimProperty::Scale:
                scale_.factor = v;
                scale = true;
                break;
            case AnimProperty::OffsetX:
                offsetX_.delta = v;
                x = true;
                break;
            case AnimProperty::OffsetY:
                offsetY_.delta = v;
                y = true;
                break;
            case AnimProperty::Rotation:
                rotation_.delta = v;
                rot = true;
                break;
        }
    }

    // Only what this clip animates is written; everything else keeps its last value.
    if (x || y) {
        // Starts from the position just read, so an axis without a track is written back
        // unchanged.
        Vec2 p = pos;
        if (x)
            p.x = offsetX_.written = offsetX_.base + offsetX_.delta;
        if (y)
            p.y = offsetY_.written = offsetY_.base + offsetY_.delta;
        access.SetPosition(p);
    }
    if (rot)
        target.localRotation = rotation_.written = rotation_.base + rotation_.delta;
    if (scale)
        target.localScale = scale_.written = scale_.base * scale_.factor;
    if (alpha && access.HasAlpha())
        access.SetAlpha(alpha_.written = alpha_.delta);
}

}  // namespace engine
