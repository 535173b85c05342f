// Objects, handles, the registry by class and scenes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

// Where every Probe writes its calls as "name:what", in the order they happen across all scenes.
// While it is null, the calls are dropped.
std::vector<std::string>* gLog = nullptr;

struct Probe : Object {
    // The name is set during construction so that the awake line can already carry it.
    explicit Probe(std::string n) { SetName(std::move(n)); }
    void Awake() override { Log("awake"); }
    void Start() override { Log("start"); }
    // Updates are counted and not logged, so the exact log comparisons below do not depend on how
    // many frames a test runs.
    void Update() override { ++updates; }
    void OnDestroy() override { Log("destroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "pause" : "resume"); }
    void Log(const char* what) {
        if (gLog)
            gLog->push_back(Name() + ":" + what);
    }
    int updates = 0;
};
struct Bee : Probe {
    using Probe::Probe;
};
struct Queen : Bee {
    using Bee::Bee;
};
// Classes no view has been asked for yet, each its own entry in the registry.
template <int N>
struct Kind : Probe {
    using Probe::Probe;
};
// Sums the counts over Kind<0>, Kind<1> and so on, one class per number in the sequence. The sum
// matters less than its side effect: each term asks the scene for a class of its own. An empty
// sequence would not compile, as a fold over + needs at least one term.
template <int... N>
size_t CountKinds(Scene& scene, std::integer_sequence<int, N...>) {
    return (scene.Count<Kind<N>>() + ...);
}

// Each test starts with scene A active and one frame already run. A load takes effect in the next
// frame, so SetUp runs that frame before it reads the active scene.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog = &log;
        engine.RegisterScene("A", [](Scene&) {});
        engine.RegisterScene("B", [](Scene&) {});
        engine.LoadScene("A");
        engine.Frame();
        scene = engine.ActiveScene();
    }
    // Members are destroyed in reverse order, so the log goes before the engine. Clearing the
    // pointer first keeps objects that are destroyed along with the engine from writing into a
    // list that is gone.
    void TearDown() override { gLog = nullptr; }
    // Declared before the engine, which is built from it, and so also destroyed after it.
    NullPlatform platform;
    Engine engine{platform};
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* bee = scene->Create<Bee>("bee");
    Handle<Bee> h = bee;
    engine.Frame();
    bee->Destroy();
    // Still in play for the rest of the frame: reachable and counted.
    EXPECT_EQ(h.Get(), bee);
    EXPECT_TRUE(bee->IsDestroyed());
    EXPECT_EQ(scene->Count<Bee>(), 1u);
    engine.Frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_EQ(scene->Count<Bee>(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"bee:awake", "bee:start", "bee:destroy"}));
}

TEST_F(ObjectTest, StaleHandlesStayAbsentWhenTheirSlotIsReused) {
    auto* first = scene->Create<Bee>("first");
    Handle<Object> stale = first;
    first->Destroy();
    engine.Frame();
    // The next object takes the freed slot; the old handle must not see it.
    auto* second = scene->Create<Bee>("second");
    // The index is the same for both objects, so the stale handle can only be told apart by
    // something besides the index.
    EXPECT_EQ(second->GetHandle().Index(), stale.Index());
    EXPECT_FALSE(stale);
    EXPECT_TRUE(Handle<Object>(second));
}

TEST_F(ObjectTest, DestroyingAParentTakesItsChildren) {
    auto* parent = scene->Create<Probe>("parent");
    auto* child = scene->Create<Probe>("child");
    child->SetParent(parent);
    Handle<Object> hc = child;
    parent->Destroy();
    engine.Frame();
    EXPECT_FALSE(hc);
    // Destroy was called on the parent alone, yet neither object is left.
    EXPECT_EQ(scene->ObjectCount(), 0u);
}

TEST_F(ObjectTest, RegistryListsSubclassesInCreationOrder) {
    scene->Create<Queen>("q1");
    scene->Create<Probe>("p");
    scene->Create<Bee>("b1");
    EXPECT_EQ(scene->Count<Bee>(), 2u);  // index built lazily here
    // These two are created after the Bee index was built, so they check that creation keeps an
    // existing index up to date. A Queen has to appear in both the Bee and the Queen view.
    scene->Create<Queen>("q2");
    scene->Create<Bee>("b2");
    std::vector<std::string> bees, queens;
    for (Bee* b : scene->All<Bee>())
        bees.push_back(b->Name());
    for (Queen* q : scene->All<Queen>())
        queens.push_back(q->Name());
    EXPECT_EQ(bees, (std::vector<std::string>{"q1", "b1", "q2", "b2"}));
    EXPECT_EQ(queens, (std::vector<std::string>{"q1", "q2"}));
    EXPECT_EQ(scene->All<Object>().size(), 5u);
    EXPECT_EQ(scene->FindFirst<Queen>()->Name(), "q1");
}

TEST_F(ObjectTest, AViewStaysValidWhileViewsOfOtherClassesAreFirstAskedFor) {
    scene->Create<Bee>("b1");
    scene->Create<Bee>("b2");
    std::vector<std::string> bees;
    for (Bee* b : scene->All<Bee>()) {
        // The registry grows an entry per class asked for; the walk must not notice.
        EXPECT_EQ(CountKinds(*scene, std::make_integer_sequence<int, 40>{}), 0u);
        bees.push_back(b->Name());
    }
    EXPECT_EQ(bees, (std::vector<std::string>{"b1", "b2"}));
}

TEST_F(ObjectTest, StartRunsBeforeFirstUpdateAndObjectsMadeInUpdateStartNextFrame) {
    struct Spawner : Probe {
        using Probe::Probe;
        void Update() override {
            // The pointer doubles as the flag: only the first update creates an object.
            if (!spawned)
                spawned = GetScene().Create<Probe>("late");
        }
        Probe* spawned = nullptr;
    };
    auto* s = scene->Create<Spawner>("spawner");
    engine.Frame();
    ASSERT_NE(s->spawned, nullptr);
    // The new object exists after this frame but has not been updated; the next frame brings both
    // its start and its first update.
    EXPECT_EQ(s->spawned->updates, 0);
    engine.Frame();
    EXPECT_EQ(s->spawned->updates, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"spawner:awake", "spawner:start", "late:awake",
                                             "late:start"}));
}

TEST_F(ObjectTest, InactiveObjectsAreNotUpdatedAndStartWhenFirstActive) {
    auto* parent = scene->Create<Probe>("parent");
    auto* child = scene->Create<Probe>("child");
    child->SetParent(parent);
    parent->SetActive(false);
    engine.Frame();
    EXPECT_EQ(child->updates, 0);
    // Only the parent was switched off; the child is inactive through it.
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    engine.Frame();
    EXPECT_EQ(child->updates, 1);
}

TEST_F(ObjectTest, AnObjectThatSkipsFrameCallsStillStartsAndRunsRoutines) {
    struct Quiet : Probe {
        Quiet() : Probe("quiet") { SkipFrameCalls(); }
        void LateUpdate() override { ++lateUpdates; }
        int lateUpdates = 0;
    };
    std::vector<std::string> log;
    // The local log replaces the fixture's for this test.
    gLog = &log;
    auto* quiet = scene->Create<Quiet>();
    int steps = 0;
    // The counter is passed as a parameter and not captured: a coroutine copies its parameters
    // into its own frame, while captures stay in the lambda object and would tie the routine to
    // that object's lifetime.
    auto count = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    };
    quiet->StartRoutine(count(&steps));
    engine.RunFrames(3);
    // The object outlives this function's log, so the pointer is dropped while the list still
    // exists.
    gLog = nullptr;
    EXPECT_EQ(quiet->updates, 0);
    EXPECT_EQ(quiet->lateUpdates, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"quiet:awake", "quiet:start"}));
    // A lower bound, so the test does not fix whether a first step runs in addition to one per
    // frame.
    EXPECT_GE(steps, 3);
}

TEST_F(ObjectTest, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    auto* keeper = scene->Create<Probe>("keeper");
    auto* kid = scene->Create<Probe>("kid");
    kid->SetParent(keeper);
    auto* local = scene->Create<Probe>("local");
    Handle<Object> hk = keeper, hkid = kid, hl = local;
    engine.KeepAlive(kid);  // the whole tree moves with its root
    ASSERT_TRUE(engine.LoadScene("B"));
    EXPECT_EQ(engine.ActiveScene()->Name(), "A");  // loads happen next frame
    engine.Frame();
    EXPECT_EQ(engine.ActiveScene()->Name(), "B");
    EXPECT_TRUE(hk);
    EXPECT_TRUE(hkid);
    EXPECT_FALSE(hl);
    // Both moved, although KeepAlive was given only the child.
    EXPECT_EQ(engine.Persistent().Count<Probe>(), 2u);
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
}

TEST_F(ObjectTest, ObjectsOfSeveralScenesLeaveInOneFrame) {
    auto* kept = engine.Persistent().Create<Probe>("kept");
    auto* local = scene->Create<Probe>("local");
    auto* other = scene->Create<Probe>("other");
    kept->Destroy();
    local->Destroy();
    engine.Frame();
    EXPECT_EQ(engine.Persistent().Count<Probe>(), 0u);
    EXPECT_EQ(scene->Count<Probe>(), 1u);
    EXPECT_EQ(scene->FindFirst<Probe>(), other);
}

TEST_F(ObjectTest, AdditiveSceneLoadsOnTopAndUnloads) {
    engine.LoadScene("B", LoadMode::Additive);
    engine.Frame();
    ASSERT_NE(engine.FindScene("B"), nullptr);
    EXPECT_EQ(engine.ActiveScene()->Name(), "A");
    engine.FindScene("B")->Create<Probe>("overlay");
    // The unload is asked for before the overlay has seen a frame. Checking only the last log
    // entry leaves open whether it was started in between.
    engine.UnloadScene("B");
    engine.Frame();
    EXPECT_EQ(engine.FindScene("B"), nullptr);
    EXPECT_EQ(log.back(), "overlay:destroy");
}

TEST_F(ObjectTest, SceneServicesAreTypedAndBelongToTheirScene) {
    // Empty types are enough, since a service is found by its type alone.
    struct Clock {};
    struct Weather {};
    Clock clock;
    Weather weather;
    auto* probe = scene->Create<Probe>("p");
    EXPECT_EQ(probe->GetScene().Service<Clock>(), nullptr);
    scene->SetService(&clock);
    engine.Persistent().SetService(&weather);
    EXPECT_EQ(probe->GetScene().Service<Clock>(), &clock);
    // Lookup does not fall back from a scene to the persistent one, and the next line shows the
    // same the other way round.
    EXPECT_EQ(probe->GetScene().Service<Weather>(), nullptr);
    EXPECT_EQ(engine.Persistent().Service<Clock>(), nullptr);
    EXPECT_EQ(engine.Persistent().Service<Weather>(), &weather);
    // The type is spelled out because nullptr gives nothing to deduce it from. Setting null
    // removes the service.
    scene->SetService<Clock>(nullptr);
    EXPECT_EQ(probe->GetScene().Service<Clock>(), nullptr);
}

TEST_F(ObjectTest, LifecycleNotificationsReachEveryLiveObject) {
    scene->Create<Probe>("a");
    engine.Persistent().Create<Probe>("p");
    // Drops the awake lines that the two Create calls have already logged.
    log.clear();
    engine.Notify(AppEvent::Pause);
    engine.Notify(AppEvent::Resume);
    // The persistent object comes first although it was created second, and each event reaches
    // both objects before the next one is sent.
    EXPECT_EQ(log, (std::vector<std::string>{"p:pause", "a:pause", "p:resume", "a:resume"}));
    EXPECT_FALSE(engine.QuitRequested());
    engine.Notify(AppEvent::Quit);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(ObjectTest, WorldPositionFollowsParentScaleAndRotation) {
    auto* parent = scene->Create<Probe>("parent");
    auto* child = scene->Create<Probe>("child");
    parent->localPosition = {10, 0, 0};
    parent->localScale = {2, 2};
    parent->localRotation = 90;
    child->SetParent(parent);
    child->localPosition = {1, 0, 0};
    // Scale comes first, then rotation, then the parent's position: (1, 0) becomes (2, 0), turned
    // 90 degrees counterclockwise (0, 2), and moved by (10, 0) it is (10, 2).
    EXPECT_NEAR(child->Position().x, 10.0f, 1e-5);
    EXPECT_NEAR(child->Position().y, 2.0f, 1e-5);
    // Setting a world position runs the same steps backwards: (0, 0) less (10, 0) is (-10, 0),
    // turned back (0, 10), and halved (0, 5) as the local position. The tolerance is there because
    // a 90 degree turn is not exact in floating point.
    child->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->Position().x, 0.0f, 1e-5);
    EXPECT_NEAR(child->Position().y, 0.0f, 1e-5);
}

}  // namespace
