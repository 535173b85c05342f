// Multicast events and subscriptions that end with their owner.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

TEST(EventTest, SubscriptionEndsWhenDestroyed) {
    Event<int> e;
    int sum = 0;
    {
        // The inner block bounds the subscription's life, so only the 2 is added. The 5 raised
        // after the block finds no handler and the sum stays 2.
        Subscription s = e.Subscribe([&](int v) { sum += v; });
        e.Invoke(2);
        EXPECT_TRUE(e.HasSubscribers());
    }
    e.Invoke(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, HandlersMaySubscribeAndUnsubscribeWhileRaised) {
    Event<> e;
    std::vector<int> calls;
    Subscription second;
    Subscription added;
    // The first raise records only 1, because a handler added during a raise waits for the next
    // one. The second raise records 1 and 3, and Active() keeps the handler from being added
    // twice.
    Subscription first = e.Subscribe([&] {
        calls.push_back(1);
        second.Reset();  // removed during the raise: not called, not even later in it
        if (!added.Active())
            added = e.Subscribe([&] { calls.push_back(3); });
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST(EventTest, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    EXPECT_FALSE(s.Active());
    s.Reset();
}

TEST(EventTest, HandlerMayDestroyTheEventsOwner) {
    struct Holder {
        Event<> changed;
    };
    auto holder = std::make_unique<Holder>();
    int calls = 0;
    // The handler destroys the event while its Invoke is still running, so Invoke must not touch
    // the event's own members once a handler returns. The subscription a outlives the event here.
    Subscription a = holder->changed.Subscribe([&] {
        ++calls;
        holder.reset();
    });
    holder->changed.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(holder, nullptr);
}

struct Listener : Object {
    Listener(Event<int>& e, int* hits) : event(&e), hits(hits) {}
    void Awake() override {
        // Copying the pointer lets the handler capture h alone and not the Listener. Keep ties the
        // subscription to the object.
        int* h = hits;
        Keep(event->Subscribe([h](int) { ++*h; }));
    }
    Event<int>* event;
    int* hits;
};

TEST(EventTest, ObjectSubscriptionsEndWhenTheObjectLeavesPlay) {
    NullPlatform platform;
    Engine engine(platform);
    engine.RegisterScene("T", [](Scene&) {});
    engine.LoadScene("T");
    engine.Frame();
    Event<int> event;
    int hits = 0;
    auto* l = engine.ActiveScene()->Create<Listener>(event, &hits);
    event.Invoke(1);
    // Destroy takes effect at the end of the frame, so the hits are 1 + 1 + 0.
    l->Destroy();
    event.Invoke(1);  // still in play until the frame ends
    engine.Frame();
    event.Invoke(1);
    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
