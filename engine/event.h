// Multicast events. Subscribe returns a move-only Subscription that unsubscribes when it is
// destroyed, so a listener that dies can never be called. Handlers added while the event is
// being raised are called from the next raise on; handlers removed during a raise are not
// called again, not even later in the same raise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(o.id_) { o.id_ = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            state_ = std::move(o.state_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ != 0) {
            if (auto s = state_.lock())
                s->Remove(id_);
            id_ = 0;
        }
        state_.reset();
    }
    [[nodiscard]] bool Active() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler handler) {
        State& s = *state_;
        uint64_t id = s.nextId++;
        // While raising, the slot vector must not move: a running handler lives in it.
        (s.invoking > 0 ? s.pending : s.slots).push_back({id, std::move(handler)});
        return Subscription(state_, id);
    }

    // Raises the event. Safe against handlers that subscribe, unsubscribe, or destroy the
    // object that owns this event.
    void Invoke(Args... args) const {
        std::shared_ptr<State> keep = state_;
        State& s = *keep;
        const size_t n = s.slots.size();
        ++s.invoking;
        for (size_t i = 0; i < n; ++i) {
            if (s.slots[i].id == 0)
                continue;
            // Copy-free call; the slot's function stays put because removal only blanks it.
            s.slots[i].fn(args...);
        }
        if (--s.invoking == 0)
            s.Settle();
    }

    [[nodiscard]] bool HasSubscribers() const { return SubscriberCount() > 0; }
    [[nodiscard]] size_t SubscriberCount() const {
        size_t n = 0;
        for (const auto& slot : state_->slots)
            n += slot.id != 0;
        for (const auto& slot : state_->pending)
            n += slot.id != 0;
        return n;
    }

private:
    struct Slot {
        uint64_t id;
        Handler fn;
    };
    struct State final : detail::EventStateBase {
        std::vector<Slot> slots;
        std::vector<Slot> pending;  // subscribed during a raise
        uint64_t nextId = 1;
        int invoking = 0;
        bool dirty = false;
        void Remove(uint64_t id) override {
            for (auto& slot : pending) {
                if (slot.id == id) {
                    slot.id = 0;
                    dirty = true;
                    return;
                }
            }
            for (auto& slot : slots) {
                if (slot.id == id) {
                    slot.id = 0;
                    if (invoking == 0) {
                        Compact();
                    } else {
                        dirty = true;  // the function may be running: free it later
                    }
                    return;
                }
            }
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
            dirty = false;
        }
        void Settle() {
            for (auto& slot : pending)
                if (slot.id != 0)
                    slots.push_back(std::move(slot));
            pending.clear();
            if (dirty)
                Compact();
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
