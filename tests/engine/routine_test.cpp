// Routines: waits on frames, scaled and real seconds, conditions, other routines; stopping.
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {

// Small coroutines, each built around one kind of wait, report through int pointers that the tests
// watch while they step the engine frame by frame. A routine runs inside Start up to its first
// wait and afterwards resumes from Frame, so expected counts include that first run. Since the
// routines write through raw pointers, a test's variables must outlive any routine still waiting
// on them.
Routine WaitScaled(int* done, double seconds) {
    co_await WaitSeconds{seconds};
    *done = 1;
}
Routine WaitReal(int* done, double seconds) {
    co_await WaitRealSeconds{seconds};
    *done = 1;
}
Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame{};
    }
}
Routine WaitFlag(const bool* flag, int* done) {
    co_await WaitUntil{[flag] { return *flag; }};
    *done = 1;
}
Routine Child(int* done) {
    co_await WaitFrames{3};
    *done = 1;
}
Routine Parent(RoutineScheduler* s, int* childDone, int* parentDone) {
    // The child is started from inside the running parent, and its id is all the parent needs to
    // wait for it.
    RoutineId child = s->Start(Child(childDone));
    co_await WaitForRoutine{child};
    *parentDone = *childDone + 1;
}
Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

// Adds nothing to Object; the tests need something that can own routines.
struct Owner : Object {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("T", [](Scene&) {});
        engine.LoadScene("T");
        engine.Frame();
    }
    // Frames until *flag is set, at most `limit`.
    int FramesUntil(const int* flag, int limit = 10000) {
        // Counts from 1, so the result is the number of frames run, or -1 if the flag stayed 0.
        for (int i = 1; i <= limit; ++i) {
            engine.Frame();
            if (*flag)
                return i;
        }
        return -1;
    }
    NullPlatform platform;  // 1/60 s per frame
    Engine engine{platform};
};

TEST_F(RoutineTest, ScaledAndRealWaitsAtDifferentTimeScales) {
    struct Case {
        float scale;
        int scaledFrames;  // -1: never within the limit
        int realFrames;
    };
    // A frame lasts 1/60 s. At scale 8 a scaled second takes 60 / 8 = 7.5 frames, so it ends in
    // the 8th; at scale 0 scaled time stands still and that wait does not end.
    for (Case c : {Case{1.0f, 60, 60}, Case{8.0f, 8, 60}, Case{0.0f, -1, 60}}) {
        engine.Time().SetTimeScale(c.scale);
        int scaledDone = 0, realDone = 0;
        engine.Routines().Start(WaitScaled(&scaledDone, 1.0));
        engine.Routines().Start(WaitReal(&realDone, 1.0));
        int realAt = -1, scaledAt = -1;
        for (int i = 1; i <= 200; ++i) {
            engine.Frame();
            if (realDone && realAt < 0)
                realAt = i;
            if (scaledDone && scaledAt < 0)
                scaledAt = i;
        }
        EXPECT_EQ(scaledAt, c.scaledFrames) << "scale " << c.scale;
        EXPECT_EQ(realAt, c.realFrames) << "scale " << c.scale;
        // At scale 0 a routine is still waiting with a pointer to scaledDone, so it must go before
        // that variable does.
        engine.Routines().StopAll();
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    int n = 0;
    engine.Routines().Start(CountFrames(&n));
    EXPECT_EQ(n, 1);
    engine.RunFrames(5);
    EXPECT_EQ(n, 6);
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsAFrame) {
    int done = 0;
    engine.Routines().Start(WaitScaled(&done, 0.0));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(FramesUntil(&done), 1);
}

TEST_F(RoutineTest, ConditionIsCheckedEachFrame) {
    bool flag = false;
    int done = 0;
    engine.Routines().Start(WaitFlag(&flag, &done));
    engine.RunFrames(3);
    EXPECT_EQ(done, 0);
    flag = true;
    EXPECT_EQ(FramesUntil(&done), 1);
}

TEST_F(RoutineTest, WaitsForAnotherRoutine) {
    int childDone = 0, parentDone = 0;
    engine.Routines().Start(Parent(&engine.Routines(), &childDone, &parentDone));
    // The child ends after three frames, and the parent resumes in the one after that.
    EXPECT_EQ(FramesUntil(&parentDone), 4);
    // The value 2 is the child's 1 plus one, proof that the child had finished before the parent
    // read it.
    EXPECT_EQ(parentDone, 2);
}

TEST_F(RoutineTest, StopWithTheirOwner) {
    auto* owner = engine.ActiveScene()->Create<Owner>();
    int n = 0, m = 0;
    owner->StartRoutine(CountFrames(&n));
    RoutineId other = owner->StartRoutine(CountFrames(&m));
    engine.Frame();
    owner->StopRoutine(other);
    engine.Frame();
    // One count at the start and one for each of two frames make 3. The other routine was stopped
    // after the first frame and stays at 2.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 2);
    owner->Destroy();  // stops at once, not only when the object leaves play
    engine.RunFrames(3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsThemAndInactiveOwnersStartNone) {
    auto* owner = engine.ActiveScene()->Create<Owner>();
    int n = 0;
    owner->StartRoutine(CountFrames(&n));
    owner->SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(n, 1);
    // Id 0 means that nothing was started, and the unchanged count shows that the body did not run
    // even to its first wait.
    EXPECT_EQ(owner->StartRoutine(CountFrames(&n)), 0u);
    EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, SceneUnloadStopsRoutinesOfItsObjects) {
    engine.RegisterScene("U", [](Scene&) {});
    int n = 0;
    engine.ActiveScene()->Create<Owner>()->StartRoutine(CountFrames(&n));
    engine.LoadScene("U");
    engine.RunFrames(3);
    // Still the count from the start: the old scene's routine gets no further turn once the load
    // is requested.
    EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, ExceptionsSurfaceFromTheFrame) {
    engine.Routines().Start(Throws());
    EXPECT_THROW(engine.Frame(), std::runtime_error);
    // The routine that threw is removed, so the next frame does not meet it again.
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

}  // namespace
