#include "engine/routine.h"

#include <algorithm>

#include "engine/clock.h"

namespace engine {

namespace {
// Time sums of 1/60 s steps drift below exact values; a wait of one second at 60 frames per
// second must end on the 60th frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

namespace detail {
void FillFrames(Routine::promise_type& p, int64_t frames) {
    p.wait = {};
    p.wait.kind = RoutineWait::Kind::Frames;
    p.wait.untilFrame = frames;  // relative; the scheduler makes it absolute
}
void FillScaled(Routine::promise_type& p, double seconds) {
    p.wait = {};
    p.wait.kind = RoutineWait::Kind::ScaledSeconds;
    p.wait.until = seconds;
}
void FillReal(Routine::promise_type& p, double seconds) {
    p.wait = {};
    p.wait.kind = RoutineWait::Kind::RealSeconds;
    p.wait.until = seconds;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle)
            e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Routine routine, uint64_t owner) {
    Routine::Handle h = routine.Release();
    if (!h)
        return 0;
    const RoutineId id = nextId_++;
    h.promise().scheduler = this;
    entries_.push_back({id, owner, h, clock_.FrameCount(), false});
    // Nested starts (a routine starting another) must not collect a frame that is running.
    RunningScope running(*this);
    Resume(entries_.size() - 1);
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e.id == id && !e.stopped) {
            e.stopped = true;
            needsCollect_ = true;
        }
    }
}

void RoutineScheduler::StopOwner(uint64_t owner) {
    if (owner == 0)
        return;
    for (auto& e : entries_) {
        if (e.owner == owner && !e.stopped) {
            e.stopped = true;
            needsCollect_ = true;
        }
    }
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_)
        e.stopped = true;
    needsCollect_ = true;
    if (!ticking_)
        Collect();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& e : entries_)
        if (e.id == id)
            return !e.stopped && e.handle && !e.handle.done();
    return false;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.stopped && !e.handle.done();
    }));
}

bool RoutineScheduler::Ready(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    const int64_t frame = clock_.FrameCount();
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::Frames:
            return frame >= w.untilFrame;
        case RoutineWait::Kind::ScaledSeconds:
            return frame > w.untilFrame && clock_.Time() + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return frame > w.untilFrame && clock_.UnscaledTime() + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::Until:
            return frame > w.untilFrame && w.predicate(w.predicateData);
        case RoutineWait::Kind::Routine:
            return frame > w.untilFrame && !IsRunning(w.routine);
    }
    return true;
}

void RoutineScheduler::Resume(size_t index) {
    // Resuming may start routines and grow entries_: hold the handle, not a reference.
    Routine::Handle h = entries_[index].handle;
    const RoutineId id = entries_[index].id;
    h.resume();
    // Find the entry again; a stop during the resume only marked it.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (h.done()) {
        it->stopped = true;
        needsCollect_ = true;
        if (auto ex = h.promise().exception) {
            h.promise().exception = nullptr;
            std::rethrow_exception(ex);
        }
        return;
    }
    // Make the new wait absolute on the current clocks.
    RoutineWait& w = h.promise().wait;
    const int64_t frame = clock_.FrameCount();
    switch (w.kind) {
        case RoutineWait::Kind::Frames:
            w.untilFrame = frame + std::max<int64_t>(1, w.untilFrame);
            break;
        case RoutineWait::Kind::ScaledSeconds:
            w.until += clock_.Time();
            w.untilFrame = frame;
            break;
        case RoutineWait::Kind::RealSeconds:
            w.until += clock_.UnscaledTime();
            w.untilFrame = frame;
            break;
        case RoutineWait::Kind::None:
            // A routine that awaited something foreign: resume it next frame.
            w.kind = RoutineWait::Kind::Frames;
            w.untilFrame = frame + 1;
            break;
        default:
            w.untilFrame = frame;
            break;
    }
}

void RoutineScheduler::Tick() {
    RunningScope running(*this);
    // Routines started during this tick already ran their first step; they wait for later.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (e.stopped || !e.handle || e.handle.done())
            continue;
        if (!Ready(e))
            continue;
        Resume(i);
    }
}

void RoutineScheduler::Collect() {
    if (!needsCollect_)
        return;
    needsCollect_ = false;
    // Destroying a frame can run destructors that stop other routines: detach first.
    std::vector<Routine::Handle> dead;
    dead.swap(deadBuffer_);
    std::erase_if(entries_, [&](const Entry& e) {
        if (!e.stopped)
            return false;
        dead.push_back(e.handle);
        return true;
    });
    for (auto h : dead)
        h.destroy();
    dead.clear();
    deadBuffer_.swap(dead);
}

}  // namespace engine
