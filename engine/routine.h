// Routines: timed steps written as C++20 coroutines, resumed by the frame loop.
//
//   Routine Blink(Widget* w) {          // parameters by value
//       for (;;) {
//           w->SetActive(!w->ActiveSelf());
//           co_await WaitRealSeconds{0.5};
//       }
//   }
//   StartRoutine(Blink(this));          // on an Object: stops with it
//
// A routine runs at once up to its first wait when started. Waits: NextFrame, WaitFrames (n
// frames), WaitSeconds (scaled game time), WaitRealSeconds (real time), WaitUntil (a condition
// checked once per frame), WaitForRoutine (another routine has ended).
//
// g++ 12 miscompiles some co_await expressions (temporaries with destructors, capturing lambdas
// holding such values). Every awaitable here is trivially destructible; keep it so, name values
// before awaiting on them, and never co_await inside a conditional expression.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Clock;
class RoutineScheduler;

using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind : uint8_t { None, Frames, ScaledSeconds, RealSeconds, Until, Routine };
    Kind kind = Kind::None;
    int64_t untilFrame = 0;  // Frames: resume at this frame; others: not before the next frame
    double until = 0.0;      // seconds on the scaled or the real clock
    bool (*predicate)(const void*) = nullptr;
    const void* predicateData = nullptr;
    RoutineId routine = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_)
            h_.destroy();
    }
    [[nodiscard]] Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

namespace detail {
// Fills the routine's wait record; the scheduler reads it after the routine suspends.
template <class Fill>
struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { fill(h.promise()); }
    void await_resume() const noexcept {}
};
void FillFrames(Routine::promise_type& p, int64_t frames);
void FillScaled(Routine::promise_type& p, double seconds);
void FillReal(Routine::promise_type& p, double seconds);
}  // namespace detail

struct WaitFrames {
    int64_t frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::FillFrames(h.promise(), frames);
    }
    void await_resume() const noexcept {}
};
struct NextFrame : WaitFrames {
    NextFrame() : WaitFrames{1} {}
};
// Waits `seconds` of scaled game time: never ends while the time scale is 0.
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::FillScaled(h.promise(), seconds);
    }
    void await_resume() const noexcept {}
};
// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::FillReal(h.promise(), seconds); }
    void await_resume() const noexcept {}
};
// Waits until `condition()` is true, checked once per frame from the next frame on. The
// condition must be trivially destructible (a lambda capturing pointers or plain values).
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "capture only pointers and plain values in a WaitUntil condition");
    F condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = h.promise().wait;
        w = {};
        w.kind = RoutineWait::Kind::Until;
        w.predicate = [](const void* data) { return (*static_cast<const F*>(data))(); };
        w.predicateData = &condition;  // the awaiter lives in the frame while suspended
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;
// Waits until another routine has ended (or was stopped).
struct WaitForRoutine {
    RoutineId routine = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = h.promise().wait;
        w = {};
        w.kind = RoutineWait::Kind::Routine;
        w.routine = routine;
    }
    void await_resume() const noexcept {}
};

// Runs the routines of one engine. Each routine may have an owner (an opaque non-zero token,
// the owning object's handle); StopOwner stops all of an owner's routines.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` up to its first wait and keeps it if it has not ended. The id stays unique
    // for the life of the scheduler. An exception thrown by the routine propagates from here or
    // from Tick.
    RoutineId Start(Routine routine, uint64_t owner = 0);
    // Stops a routine; it is never resumed again. Safe from inside any routine, itself included.
    void Stop(RoutineId id);
    void StopOwner(uint64_t owner);
    void StopAll();
    [[nodiscard]] bool IsRunning(RoutineId id) const;
    [[nodiscard]] size_t Count() const;

    // Resumes, in start order, every routine whose wait is over at the clock's current frame.
    void Tick();

private:
    struct Entry {
        RoutineId id;
        uint64_t owner;
        Routine::Handle handle;
        int64_t startedFrame;
        bool stopped;
    };
    // While any routine runs, stopped frames are only marked; the outermost scope frees them.
    struct RunningScope {
        explicit RunningScope(RoutineScheduler& s) : s_(s) { ++s_.ticking_; }
        ~RunningScope() {
            if (--s_.ticking_ == 0)
                s_.Collect();
        }
        RoutineScheduler& s_;
    };
    bool Ready(const Entry& e) const;
    void Resume(size_t index);
    void Collect();

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<Routine::Handle> deadBuffer_;
    RoutineId nextId_ = 1;
    int ticking_ = 0;
    bool needsCollect_ = false;
};

}  // namespace engine
