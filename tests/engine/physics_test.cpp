/*
 * Drives PhysicsWorld through its public calls and checks point queries, contact events, ids,
 * shape validation, sub-stepping, forces and filters. Small builders fill collider and body
 * definitions, the world turns them into ids, and the tests read state back through those ids,
 * including after the thing they named is gone. Contact events are recorded by a listener that the
 * world calls from Step, so a test must step before it can expect any. Expected numbers follow
 * from simple motion: a known speed or force over a counted number of fixed sub-steps.
 */
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Equal to the world's default fixed step, so Step(kStep) normally runs one sub-step.
constexpr float kStep = 1.0f / 60.0f;

// Fields not set by these builders keep ColliderDef's defaults. They return a plain value, so a
// test can still set tag, userData, isTrigger or filter bits before adding it.
ColliderDef Circle(float radius, Vec2 offset = {}) {
    ColliderDef d;
    d.shape = ColliderDef::Shape::Circle;
    d.radius = radius;
    d.offset = offset;
    return d;
}

// Sizes are measured from the centre: halfExtents {10, 0.5} gives a box 20 wide and 1 high. The
// angle turns the box within its body and adds to the body's own angle.
ColliderDef Box(Vec2 halfExtents, float angleDegrees = 0, Vec2 offset = {}) {
    ColliderDef d;
    d.shape = ColliderDef::Shape::Box;
    d.halfExtents = halfExtents;
    d.angleDegrees = angleDegrees;
    d.offset = offset;
    return d;
}

// Nothing is checked here, so a test can build a broken point list on purpose and leave the
// refusal to AddCollider.
ColliderDef Polygon(std::vector<Vec2> points) {
    ColliderDef d;
    d.shape = ColliderDef::Shape::Polygon;
    d.points = std::move(points);
    return d;
}

// Point order matters for chains of three or more points, as it decides which side is solid.
ColliderDef Edge(std::vector<Vec2> points) {
    ColliderDef d;
    d.shape = ColliderDef::Shape::Edge;
    d.points = std::move(points);
    return d;
}

// The default user value of 0 is also what UserData returns for a stale id, so tests that read it
// back pass something else.
BodyId MakeBody(PhysicsWorld& w, BodyType type, Vec2 at, float angleDegrees = 0,
                uint64_t user = 0) {
    BodyDef d;
    d.type = type;
    d.position = at;
    d.angleDegrees = angleDegrees;
    d.userData = user;
    return w.CreateBody(d);
}

// Records every delivered event, and lets a test react inside the listener.
struct Recorder {
    std::vector<ContactEvent> events;
    // Runs after the event is stored, and may be left empty. It may change the world, since events
    // are delivered once the sub-steps are over.
    std::function<void(const ContactEvent&)> onEvent;
    void Attach(PhysicsWorld& w) {
        // The listener captures this, so the Recorder must not be moved or destroyed while the
        // world can still step.
        w.SetContactListener([this](const ContactEvent& e) {
            events.push_back(e);
            if (onEvent)
                onEvent(e);
        });
    }
};

// Which collider comes out as a and which as b is not assumed, so tests look on both sides.
bool Involves(const ContactEvent& e, ColliderId c) {
    return e.a == c || e.b == c;
}

// --- Point queries: the hive's "what is under the pointer" ------------------------------------

struct PointCase {
    const char* name;
    ColliderDef shape;
    // Turns the whole body in degrees, including the collider's offset.
    float bodyAngle;
    // Added to the origin as it is, in world axes; it does not turn with the body.
    Vec2 local;  // query point relative to the body origin
    bool inside;
};

TEST(PhysicsPointQuery, FindsExactlyTheShapesContainingThePoint) {
    // The same triangle is listed in both windings, because a query that trusts the point order
    // would treat one of them as inside out.
    const std::vector<Vec2> triangle{{0, 0}, {2, 0}, {0, 2}};
    const std::vector<Vec2> clockwiseTriangle{{0, 0}, {0, 2}, {2, 0}};
    // Most misses lie where a rougher test would say hit. Point (0.8, 0.8) is inside the unit
    // circle's bounding square but 1.13 from the centre, while (0.7, 0.7) is 0.99 away. For the
    // box turned 45 degrees, (0.6, 0.6) lies 0.85 along its half length of 1, but (0.6, 0) is 0.42
    // off its axis, beyond the half thickness of 0.1.
    const PointCase cases[] = {
        {"circle centre", Circle(1), 0, {0, 0}, true},
        {"circle near rim", Circle(1), 0, {0.7f, 0.7f}, true},
        {"circle corner of its bounds", Circle(1), 0, {0.8f, 0.8f}, false},
        {"offset circle", Circle(1, {2, 0}), 0, {2.9f, 0}, true},
        {"offset circle, body origin", Circle(1, {2, 0}), 0, {0, 0}, false},
        {"box", Box({2, 0.5f}), 0, {1.9f, 0.4f}, true},
        {"box, above", Box({2, 0.5f}), 0, {0, 0.6f}, false},
        {"box turned 90", Box({2, 0.5f}, 90), 0, {0, 1.9f}, true},
        {"box turned 90, unturned extent", Box({2, 0.5f}, 90), 0, {1.9f, 0}, false},
        {"box turned 45", Box({1, 0.1f}, 45), 0, {0.6f, 0.6f}, true},
        {"box turned 45, unturned extent", Box({1, 0.1f}, 45), 0, {0.6f, 0}, false},
        {"body turned 90", Box({2, 0.5f}), 90, {0, -1.9f}, true},
        {"body turned 90, unturned extent", Box({2, 0.5f}), 90, {1.9f, 0}, false},
        {"offset box on turned body", Box({0.5f, 0.5f}, 0, {3, 0}), 90, {0, 3}, true},
        {"offset box on turned body, unturned", Box({0.5f, 0.5f}, 0, {3, 0}), 90, {3, 0}, false},
        {"triangle", Polygon(triangle), 0, {0.5f, 0.5f}, true},
        {"triangle, past hypotenuse", Polygon(triangle), 0, {1.5f, 1.5f}, false},
        {"clockwise triangle", Polygon(clockwiseTriangle), 0, {0.5f, 0.5f}, true},
        {"triangle on turned body", Polygon(triangle), 180, {-0.5f, -0.5f}, true},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the hit count reflects this one shape.
        PhysicsWorld w;
        // Kept away from zero so that mixing up local and world coordinates shows.
        const Vec2 origin{10, 5};
        BodyId body = MakeBody(w, BodyType::Static, origin, c.bodyAngle);
        ColliderDef def = c.shape;
        def.tag = "Clickable";
        def.userData = 42;
        ColliderId id = w.AddCollider(body, def);
        ASSERT_TRUE(w.IsValid(id));

        std::vector<ColliderHit> hits;
        w.CollidersAt(origin + c.local, hits);
        // Asserts rather than expects, because the checks below read hits[0].
        ASSERT_EQ(hits.size(), c.inside ? 1u : 0u);
        if (c.inside) {
            EXPECT_EQ(hits[0].collider, id);
            EXPECT_EQ(hits[0].body, body);
            EXPECT_EQ(hits[0].userData, 42u);
            EXPECT_EQ(hits[0].tag, "Clickable");
            EXPECT_FALSE(hits[0].isTrigger);
        }
    }
}

TEST(PhysicsPointQuery, SeesSensorsMovesAndRemovalsWithoutStepping) {
    PhysicsWorld w;
    BodyId cell = MakeBody(w, BodyType::Static, {0, 0});
    ColliderDef solid = Box({1, 1});
    solid.tag = "Clickable";
    ColliderDef sensor = Circle(0.5f);
    sensor.isTrigger = true;
    sensor.tag = "InsideBee";
    ColliderId solidId = w.AddCollider(cell, solid);
    ColliderId sensorId = w.AddCollider(cell, sensor);
    // Radius 0.3 around x = 0.2 covers -0.1 to 0.5, so the query at x = 0.1 meets the box, the
    // sensor and this circle: three hits, with no Step so far.
    BodyId bee = MakeBody(w, BodyType::Dynamic, {0.2f, 0});
    w.AddCollider(bee, Circle(0.3f));

    std::vector<ColliderHit> hits;
    // Room for more than the three hits, so an unchanged data pointer shows that the query cleared
    // and refilled the vector in place. The leftover entry must not be counted.
    hits.reserve(8);
    hits.push_back({});  // left over from the previous frame
    const ColliderHit* buffer = hits.data();
    w.CollidersAt({0.1f, 0}, hits);
    EXPECT_EQ(hits.data(), buffer) << "the caller's buffer is reused";
    ASSERT_EQ(hits.size(), 3u);
    int triggers = 0;
    for (const ColliderHit& h : hits) {
        if (h.isTrigger) {
            ++triggers;
            EXPECT_EQ(h.collider, sensorId);
            EXPECT_EQ(h.tag, "InsideBee");
        }
    }
    EXPECT_EQ(triggers, 1);

    w.RemoveCollider(sensorId);
    w.CollidersAt({0.1f, 0}, hits);
    EXPECT_EQ(hits.size(), 2u);

    // Moved away: no longer under the point, found where it went.
    w.SetTransform(bee, {20, 0}, 0);
    w.CollidersAt({0.1f, 0}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, solidId);
    w.CollidersAt({20, 0}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, bee);

    w.DestroyBody(bee);
    w.CollidersAt({20, 0}, hits);
    EXPECT_TRUE(hits.empty());

    // Disabling hides the body's colliders from queries but keeps them, so enabling brings back
    // the one solid box left on the cell.
    w.SetEnabled(cell, false);
    w.CollidersAt({0.1f, 0}, hits);
    EXPECT_TRUE(hits.empty());
    w.SetEnabled(cell, true);
    w.CollidersAt({0.1f, 0}, hits);
    EXPECT_EQ(hits.size(), 1u);
}

// --- Contacts -----------------------------------------------------------------------------------

class PhysicsContacts : public ::testing::Test {
protected:
    void SetUp() override {
        // The body carries 7 and its collider 70, so a check on an event can tell which of the two
        // values it was given. DropBall does the same with user and user * 10.
        ground = MakeBody(w, BodyType::Static, {0, 0}, 0, 7);
        ColliderDef top = Box({10, 0.5f});  // top face at y = 0.5
        top.userData = 70;
        groundCollider = w.AddCollider(ground, top);
        rec.Attach(w);
    }
    BodyId DropBall(Vec2 at, uint64_t user) {
        BodyId b = MakeBody(w, BodyType::Dynamic, at, 0, user);
        ColliderDef c = Circle(0.5f);
        c.userData = user * 10;
        // Holds just the latest ball's collider. A test that drops two must copy the first id
        // before the second call.
        ballCollider = w.AddCollider(b, c);
        return b;
    }
    // Stops as soon as enough events have arrived or after maxFrames, by default four simulated
    // seconds. It reports no failure itself, so callers assert the count. A single Step may
    // deliver more than was asked for.
    void StepUntilEvents(size_t count, int maxFrames = 240) {
        for (int i = 0; i < maxFrames && rec.events.size() < count; ++i)
            w.Step(kStep);
    }

    PhysicsWorld w;
    Recorder rec;
    BodyId ground;
    ColliderId groundCollider;
    ColliderId ballCollider;
};

TEST_F(PhysicsContacts, FallingBallReportsBeginAfterStepAndMayBeDestroyedInTheListener) {
    BodyId ball = DropBall({1, 3}, 9);
    BodyId spawned;
    rec.onEvent = [&](const ContactEvent& e) {
        // Destroying the ball causes an End event later. Without this check the listener would
        // react to it too and spawn a second body.
        if (e.kind != ContactEvent::Kind::Begin)
            return;
        // Both would trip Box2D's lock assertion if this ran inside its callback.
        w.DestroyBody(ball);
        spawned = MakeBody(w, BodyType::Dynamic, {0, 5});
        w.AddCollider(spawned, Circle(0.25f));
    };
    StepUntilEvents(1);

    ASSERT_EQ(rec.events.size(), 1u);
    const ContactEvent e = rec.events[0];  // a copy: more events follow
    EXPECT_EQ(e.kind, ContactEvent::Kind::Begin);
    EXPECT_FALSE(e.isTrigger);
    ASSERT_TRUE(Involves(e, groundCollider) && Involves(e, ballCollider));
    // The order of the pair is read once and used to pick the matching side of every other field.
    const bool ballIsA = e.a == ballCollider;
    EXPECT_EQ(ballIsA ? e.bodyA : e.bodyB, ball);
    EXPECT_EQ(ballIsA ? e.bodyB : e.bodyA, ground);
    EXPECT_EQ(ballIsA ? e.userA : e.userB, 90u);
    EXPECT_EQ(ballIsA ? e.userB : e.userA, 70u);
    // Normal from a to b: downward when the ball is a.
    EXPECT_NEAR(e.normal.x, 0, 1e-4f);
    EXPECT_NEAR(e.normal.y, ballIsA ? -1.0f : 1.0f, 1e-4f);
    EXPECT_NEAR(e.point.x, 1, 0.05f);
    EXPECT_NEAR(e.point.y, 0.5f, 0.05f);

    EXPECT_FALSE(w.IsValid(ball));
    EXPECT_FALSE(w.IsValid(ballCollider));
    EXPECT_TRUE(w.IsValid(spawned));
    // The ground and the spawned ball; the fallen one is gone.
    EXPECT_EQ(w.BodyCount(), 2u);

    // The destroy ended a touching contact: its End comes with the next batch, ids stale but the
    // owner's user data intact so the game can tell who left.
    w.Step(kStep);
    // The spawned ball, starting at y = 5, is still far above the ground after one sub-step, so
    // the End is the one new event.
    ASSERT_EQ(rec.events.size(), 2u);
    const ContactEvent& end = rec.events[1];
    EXPECT_EQ(end.kind, ContactEvent::Kind::End);
    EXPECT_EQ(end.a, e.a);
    EXPECT_EQ(end.b, e.b);
    EXPECT_EQ(ballIsA ? end.userA : end.userB, 90u);
    EXPECT_EQ(end.normal, Vec2{});
}

TEST_F(PhysicsContacts, DestroyAndRemoveOutsideStepQueueEndUntilTheNextStep) {
    // Both balls start at the same height and land together. Clearing the two Begins leaves only
    // what the removals produce.
    BodyId a = DropBall({-3, 3}, 1);
    ColliderId aCollider = ballCollider;
    BodyId b = DropBall({3, 3}, 2);
    ColliderId bCollider = ballCollider;
    StepUntilEvents(2);
    ASSERT_EQ(rec.events.size(), 2u);
    rec.events.clear();

    w.DestroyBody(a);
    w.RemoveCollider(bCollider);
    EXPECT_TRUE(rec.events.empty()) << "never called from inside DestroyBody";
    // Removing its only collider leaves the body itself alive.
    EXPECT_TRUE(w.IsValid(b));

    w.Step(0);  // no sub-step, but the queued events still go out
    ASSERT_EQ(rec.events.size(), 2u);
    // The queue keeps the order of the calls: first the destroyed body's contact, then the removed
    // collider's.
    EXPECT_EQ(rec.events[0].kind, ContactEvent::Kind::End);
    EXPECT_TRUE(Involves(rec.events[0], aCollider));
    EXPECT_EQ(rec.events[1].kind, ContactEvent::Kind::End);
    EXPECT_TRUE(Involves(rec.events[1], bCollider));

    w.Step(kStep);
    EXPECT_EQ(rec.events.size(), 2u) << "delivered once";
}

TEST_F(PhysicsContacts, EveryEventOfABatchArrivesEvenAfterItsBodyWasDestroyed) {
    // A fast bee crosses a thin sensor within one call of 8 sub-steps: Begin and End share a
    // batch, and the listener destroys the bee on Begin.
    w.SetGravity({0, 0});
    // The sensor spans x = 0.4 to 0.6, at y = 10 and thus clear of the ground. The bee has radius
    // 0.5 and moves 0.5 per sub-step from x = -1, so it touches from about x = -0.1 and is past by
    // x = 1.1. Eight sub-steps would take it to x = 3.
    BodyId gate = MakeBody(w, BodyType::Static, {0.5f, 10});
    ColliderDef sensor = Box({0.1f, 1});
    sensor.isTrigger = true;
    ColliderId gateCollider = w.AddCollider(gate, sensor);
    BodyId bee = DropBall({-1, 10}, 3);
    w.SetVelocity(bee, {30, 0});
    // Starts as true, so the check below fails if the End never reaches the listener.
    bool beeValidAtEnd = true;
    rec.onEvent = [&](const ContactEvent& e) {
        // The bee is destroyed while its End is already waiting in the same batch. That End must
        // still be delivered, with a body id that now reads invalid.
        if (e.kind == ContactEvent::Kind::Begin)
            w.DestroyBody(bee);
        else
            beeValidAtEnd = w.IsValid(e.a == gateCollider ? e.bodyB : e.bodyA);
    };
    w.Step(8 * kStep);

    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[0].kind, ContactEvent::Kind::Begin);
    EXPECT_EQ(rec.events[1].kind, ContactEvent::Kind::End);
    for (const ContactEvent& e : rec.events) {
        EXPECT_TRUE(e.isTrigger);
        EXPECT_TRUE(Involves(e, gateCollider));
    }
    EXPECT_FALSE(beeValidAtEnd);
    // The contact was over before the destroy, so the removal has nothing left to end.
    w.Step(kStep);
    EXPECT_EQ(rec.events.size(), 2u) << "no second End for a contact that had already ended";
}

TEST_F(PhysicsContacts, TriggerReportsOverlapWithoutPushing) {
    w.SetGravity({0, 0});
    BodyId hive = MakeBody(w, BodyType::Static, {5, 10});
    ColliderDef inside = Box({1, 1});
    inside.isTrigger = true;
    inside.tag = "InsideBee";
    ColliderId insideId = w.AddCollider(hive, inside);
    BodyId bee = MakeBody(w, BodyType::Dynamic, {0, 10});
    w.AddCollider(bee, Circle(0.25f));
    w.SetVelocity(bee, {6, 0});

    std::vector<float> beeXAtEvent;
    // Each call below runs one sub-step, so the position read in the listener is that of the
    // sub-step that raised the event.
    rec.onEvent = [&](const ContactEvent&) { beeXAtEvent.push_back(w.Position(bee).x); };
    // 120 sub-steps are two seconds, which at 6 units per second takes the bee to x = 12 if the
    // trigger did not slow it.
    for (int i = 0; i < 120; ++i)
        w.Step(kStep);

    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[0].kind, ContactEvent::Kind::Begin);
    EXPECT_EQ(rec.events[1].kind, ContactEvent::Kind::End);
    for (const ContactEvent& e : rec.events) {
        EXPECT_TRUE(e.isTrigger);
        EXPECT_TRUE(Involves(e, insideId));
        EXPECT_EQ(e.normal, Vec2{});
    }
    // Entered near the left face (x = 4 - radius), left near the right one.
    EXPECT_NEAR(beeXAtEvent[0], 3.75f, 0.25f);
    EXPECT_NEAR(beeXAtEvent[1], 6.25f, 0.25f);
    EXPECT_NEAR(w.Velocity(bee).x, 6, 1e-4f);
    EXPECT_NEAR(w.Position(bee).x, 12, 1e-3f);
}

TEST_F(PhysicsContacts, ListenerMayReplaceItselfAndCannotReenterStep) {
    // Equal heights make both balls land in the same sub-step, which puts two Begins in one batch.
    DropBall({0, 1.2f}, 1);
    DropBall({4, 1.2f}, 2);
    int replacementCalls = 0;
    int calls = 0;
    // The listener replaces itself while it runs. The world must keep the running function alive
    // until the batch ends, or the second event would call a destroyed closure or go to the
    // replacement.
    w.SetContactListener([&](const ContactEvent&) {
        ++calls;
        w.Step(1.0f);  // ignored
        w.SetContactListener([&](const ContactEvent&) { ++replacementCalls; });
    });
    for (int i = 0; i < 60 && calls == 0; ++i)
        w.Step(kStep);
    // Both balls land in the same sub-step; the whole batch goes to the listener that began it.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(replacementCalls, 0);
    // Removing the resting ball's collider queues one End, which the next batch hands to the new
    // listener.
    w.RemoveCollider(ballCollider);
    w.Step(kStep);
    EXPECT_EQ(replacementCalls, 1);
}

// --- Ids ----------------------------------------------------------------------------------------

TEST(PhysicsIds, StaleIdsReadInvalidAfterTheSlotIsReused) {
    PhysicsWorld w;
    // Position, angle and user data are all nonzero, so the zeros read later cannot be leftovers
    // from this body.
    BodyId old = MakeBody(w, BodyType::Dynamic, {1, 2}, 30, 11);
    ColliderDef c = Circle(0.5f);
    c.tag = "Bee";
    c.userData = 110;
    ColliderId oldCollider = w.AddCollider(old, c);
    w.DestroyBody(old);
    EXPECT_FALSE(w.IsValid(oldCollider)) << "colliders go with their body";

    BodyId fresh = MakeBody(w, BodyType::Dynamic, {5, 6}, 0, 22);
    ColliderDef c2 = Circle(0.5f);
    c2.tag = "Pin";
    ColliderId freshCollider = w.AddCollider(fresh, c2);
    // The rest of the test means something only if the new body and collider sit in the old slots,
    // so this stops the test when they do not.
    ASSERT_EQ(fresh.index, old.index) << "slot reused";
    ASSERT_EQ(freshCollider.index, oldCollider.index);
    EXPECT_NE(fresh, old);

    EXPECT_FALSE(w.IsValid(old));
    EXPECT_TRUE(w.IsValid(fresh));
    // Reads through a stale id give zero or empty values instead of the new occupant's data.
    EXPECT_EQ(w.Position(old), Vec2{});
    EXPECT_EQ(w.AngleDegrees(old), 0);
    EXPECT_EQ(w.UserData(old), 0u);
    EXPECT_EQ(w.UserData(oldCollider), 0u);
    EXPECT_EQ(w.Tag(oldCollider), "");
    EXPECT_FALSE(w.BodyOf(oldCollider));

    // Mutators on the stale id must not reach the body now in its slot.
    w.SetTransform(old, {100, 100}, 90);
    w.SetVelocity(old, {3, 3});
    w.RemoveCollider(oldCollider);
    w.DestroyBody(old);
    EXPECT_EQ(w.Position(fresh), (Vec2{5, 6}));
    // No Step has run, so gravity has not acted and any velocity could only come from the stale
    // SetVelocity.
    EXPECT_EQ(w.Velocity(fresh), Vec2{});
    EXPECT_TRUE(w.IsValid(freshCollider));
    EXPECT_EQ(w.Tag(freshCollider), "Pin");
    EXPECT_EQ(w.BodyOf(freshCollider), fresh);
    EXPECT_EQ(w.UserData(fresh), 22u);
    EXPECT_EQ(w.BodyCount(), 1u);

    // Ids that were never handed out: a default one, one with an index far beyond the slots in
    // use, and one whose second field is zero.
    EXPECT_FALSE(w.IsValid(BodyId{}));
    EXPECT_FALSE(w.IsValid(BodyId{999, 1}));
    EXPECT_FALSE(w.IsValid(ColliderId{fresh.index, 0}));
    // A refused collider comes back as an id that tests false.
    EXPECT_FALSE(w.AddCollider(old, Circle(1)));
}

// --- Shapes -------------------------------------------------------------------------------------

TEST(PhysicsShapes, RejectsDegenerateShapesInsteadOfAsserting) {
    // Box2D (built with assertions) aborts on each of these; the world must refuse them.
    ColliderDef negativeDensity = Circle(1);
    negativeDensity.density = -1;
    // Some entries fail on count and others on geometry. Nine points exceed Box2D's limit of eight
    // polygon vertices. The points 0.001 apart are merged when Box2D welds close vertices, which
    // leaves too few for a polygon.
    const std::pair<const char*, ColliderDef> cases[] = {
        {"zero radius", Circle(0)},
        {"negative radius", Circle(-1)},
        {"flat box", Box({1, 0})},
        {"two-point polygon", Polygon({{0, 0}, {1, 0}})},
        {"nine-point polygon",
         Polygon(
             {{0, 0}, {1, 0}, {2, 0.5f}, {2, 1}, {1, 2}, {0, 2}, {-1, 1}, {-1, 0.5f}, {0, -1}})},
        {"collinear polygon", Polygon({{0, 0}, {1, 1}, {2, 2}})},
        {"polygon welded to a point", Polygon({{0, 0}, {0.001f, 0}, {0, 0.001f}})},
        {"one-point edge", Edge({{0, 0}})},
        {"zero-length edge", Edge({{1, 1}, {1, 1}})},
        {"chain with a repeated point", Edge({{0, 0}, {1, 0}, {1, 0}, {2, 0}})},
        {"negative density", negativeDensity},
    };
    PhysicsWorld w;
    // One body takes all the refused shapes, so the accepted polygon and the Step at the end also
    // show that the refusals left it usable.
    BodyId body = MakeBody(w, BodyType::Dynamic, {});
    for (const auto& [name, def] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(w.AddCollider(body, def));
    }
    // Five points, of which (0.5, 0.5) lies inside the square formed by the other four.
    EXPECT_TRUE(w.AddCollider(body, Polygon({{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 1}, {1, 1}})))
        << "interior points are fine: the hull is taken";
    w.Step(kStep);
}

TEST(PhysicsShapes, ChainsAreSolidOnTheRightOfTheirDirection) {
    struct Case {
        const char* name;
        std::vector<Vec2> floor;
        bool holds;
    };
    // Walking from x = 5 to x = -5, the right-hand side is up, so the chain holds a ball from
    // above. Reversed, the solid side faces down and the ball falls through. A two-point edge is
    // solid from both sides, so its direction does not matter.
    const Case cases[] = {
        {"two-point edge", {{-5, 0}, {5, 0}}, true},
        {"chain right to left", {{5, 0}, {0, 0}, {-5, 0}}, true},
        {"chain left to right", {{-5, 0}, {0, 0}, {5, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        ASSERT_TRUE(w.AddCollider(MakeBody(w, BodyType::Static, {}), Edge(c.floor)));
        BodyId ball = MakeBody(w, BodyType::Dynamic, {1, 2});
        w.AddCollider(ball, Circle(0.25f));
        for (int i = 0; i < 90; ++i)
            w.Step(kStep);
        // A ball that is held rests with its centre one radius, 0.25, above the line. One that is
        // not must be well below it.
        if (c.holds)
            EXPECT_NEAR(w.Position(ball).y, 0.25f, 0.02f);
        else
            EXPECT_LT(w.Position(ball).y, -1);
    }
}

// --- Stepping -----------------------------------------------------------------------------------

class PhysicsStep : public ::testing::Test {
protected:
    // A unit-mass box drifting at one unit per default sub-step, no gravity.
    void SetUp() override {
        w.SetGravity({0, 0});
        box = MakeBody(w, BodyType::Dynamic, {});
        w.AddCollider(box, Box({0.5f, 0.5f}));
        w.SetVelocity(box, {60, 0});
    }
    // At the fixture's speed and the default step, this equals the number of sub-steps run so far,
    // so the tests can read it as a counter.
    float X() const { return w.Position(box).x; }

    PhysicsWorld w;
    BodyId box;
};

TEST_F(PhysicsStep, AccumulatesFrameTimeIntoFixedSubSteps) {
    EXPECT_FLOAT_EQ(w.FixedStep(), 1.0f / 60.0f);
    w.Step(1.0f / 120.0f);
    EXPECT_FLOAT_EQ(X(), 0) << "half a sub-step waits";
    w.Step(1.0f / 120.0f);
    EXPECT_FLOAT_EQ(X(), 1);
    // Three floats near 1/180 may add up to slightly less than 1/60. The world must allow for that
    // rounding, or this sub-step would come a call late.
    for (int i = 0; i < 3; ++i)
        w.Step(1.0f / 180.0f);  // float thirds must still add up to one sub-step
    EXPECT_FLOAT_EQ(X(), 2);
    // Three of the 3.5 sub-steps run, taking x from 2 to 5, and the half is carried into the next
    // call.
    w.Step(3.5f / 60.0f);
    EXPECT_FLOAT_EQ(X(), 5);
    w.Step(0.5f / 60.0f);  // picks up the half left over
    EXPECT_FLOAT_EQ(X(), 6);
}

TEST_F(PhysicsStep, CapsSubStepsAndDropsTheBacklog) {
    // One second is worth 60 sub-steps, but a single call stops at 8, so x is 8. If the other 52
    // were kept, the next call would again move by 8 instead of 1.
    w.Step(1.0f);
    EXPECT_FLOAT_EQ(X(), 8);
    w.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(X(), 9) << "the dropped second is not made up later";
}

TEST_F(PhysicsStep, HonoursACustomFixedStep) {
    // Sub-steps of 1/40 second at 60 units per second move the box 1.5 each, and half of one still
    // has to wait.
    w.SetFixedStep(1.0f / 40.0f);
    w.Step(1.0f / 80.0f);
    EXPECT_FLOAT_EQ(X(), 0);
    w.Step(1.0f / 80.0f);
    EXPECT_FLOAT_EQ(X(), 1.5f);
}

TEST_F(PhysicsStep, ForcesActThroughEverySubStepOfOneCallThenClear) {
    w.SetVelocity(box, {});
    w.ApplyForce(box, {60, 0});  // unit mass: 60 units/s² for two sub-steps
    // Both sub-steps add 60 / 60 = 1 to the speed. The second call adds nothing, because the force
    // was cleared after the first.
    w.Step(2.0f / 60.0f);
    EXPECT_NEAR(w.Velocity(box).x, 2, 1e-4f);
    w.Step(2.0f / 60.0f);
    EXPECT_NEAR(w.Velocity(box).x, 2, 1e-4f);
}

// A launch push acts through one sub-step whatever the frame: a frame too short for a sub-step
// keeps it, a long frame spends it in its first sub-step only, and ordinary forces still act.
TEST_F(PhysicsStep, AOneStepForceActsInExactlyOneSubStep) {
    w.SetVelocity(box, {});
    w.ApplyForceForOneStep(box, {60, 0});  // unit mass: 1 unit/s after one sub-step of 1/60 s
    w.Step(1.0f / 120.0f);
    EXPECT_FLOAT_EQ(w.Velocity(box).x, 0) << "no sub-step yet, the push waits";
    w.Step(1.0f / 120.0f);
    EXPECT_NEAR(w.Velocity(box).x, 1, 1e-4f);
    // From 1, x rises to 2 by one push, while y gains 1 in each of the three sub-steps and reaches
    // 3.
    w.ApplyForceForOneStep(box, {60, 0});
    w.ApplyForce(box, {0, 60});
    w.Step(3.0f / 60.0f);
    EXPECT_NEAR(w.Velocity(box).x, 2, 1e-4f) << "three sub-steps, pushed in one";
    EXPECT_NEAR(w.Velocity(box).y, 3, 1e-4f) << "the ordinary force acts in all three";
    // Destroying the body does not clear a pending push, so the world has to find that the id is
    // stale when the sub-step comes.
    const BodyId gone = box;
    w.ApplyForceForOneStep(gone, {60, 0});
    w.DestroyBody(gone);
    w.Step(kStep);  // a push on a body removed before its sub-step is dropped quietly
}

// A collider filtered to meet nothing passes through, and meets again once its mask is back.
TEST(PhysicsFilter, AMaskOfZeroPassesThroughUntilRestored) {
    PhysicsWorld w;
    Recorder rec;
    rec.Attach(w);
    const BodyId floor = MakeBody(w, BodyType::Static, {0, 0});
    // The top face is at y = 0.5.
    w.AddCollider(floor, Box({5, 0.5f}));
    const BodyId ball = MakeBody(w, BodyType::Dynamic, {0, 3});
    ColliderDef c = Circle(0.25f);
    // Set before AddCollider, so the collider meets nothing from the start.
    c.maskBits = 0;
    const ColliderId ballCollider = w.AddCollider(ball, c);
    // Stops once the centre is below y = -0.2, while the ball is still inside the slab, which
    // spans -0.5 to 0.5.
    for (int i = 0; i < 60 && w.Position(ball).y > -0.2f; ++i)
        w.Step(kStep);
    EXPECT_LT(w.Position(ball).y, 0) << "fell into the floor untouched";
    EXPECT_TRUE(rec.events.empty());

    // The ball is lifted out and its fall speed cleared before the filter changes. Otherwise it
    // would begin to collide while buried in the floor and be pushed out unpredictably.
    w.SetTransform(ball, {0, 2}, 0);
    w.SetVelocity(ball, {});
    w.SetCollisionFilter(ballCollider, 1, 0xFFFF);
    for (int i = 0; i < 120; ++i)
        w.Step(kStep);
    // Floor top at 0.5 plus the radius of 0.25.
    EXPECT_NEAR(w.Position(ball).y, 0.75f, 0.05f) << "rests on the floor";
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.front().kind, ContactEvent::Kind::Begin);
}

TEST_F(PhysicsStep, AnglesAndSpinAreInDegrees) {
    w.SetVelocity(box, {});
    w.SetTransform(box, {0, 0}, 90);
    EXPECT_NEAR(w.AngleDegrees(box), 90, 1e-3f);
    // 90 degrees per second for 60 sub-steps, one second, adds 90 to the starting angle of 90.
    w.SetAngularVelocity(box, 90);
    EXPECT_NEAR(w.AngularVelocity(box), 90, 1e-3f);
    for (int i = 0; i < 60; ++i)
        w.Step(kStep);
    EXPECT_NEAR(w.AngleDegrees(box), 180, 0.01f);
}

// A small pin field: several bees dropped through staggered pins, with uneven frame times.
std::vector<float> RunPinField() {
    PhysicsWorld w;
    int contacts = 0;
    w.SetContactListener([&](const ContactEvent&) { ++contacts; });
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) {
            // Odd rows are shifted by half a column, so a bee that slips between two pins meets
            // one in the row below.
            BodyId pin = MakeBody(w, BodyType::Static, {col * 1.0f + (row % 2) * 0.5f, row * 1.0f});
            w.AddCollider(pin, Circle(0.1f));
        }
    std::vector<BodyId> bees;
    for (int i = 0; i < 6; ++i) {
        // The bees start above the top row at y = 4, at offsets that do not line up with the pins.
        // Their sideways impulses differ, running from -0.3 to 0.2.
        BodyId bee = MakeBody(w, BodyType::Dynamic, {0.37f + i * 0.83f, 6});
        ColliderDef c = Circle(0.2f);
        c.restitution = 0.5f;
        w.AddCollider(bee, c);
        w.ApplyImpulse(bee, {0.1f * (i - 3), 0});
        bees.push_back(bee);
    }
    // None of the frames but 1/60 matches the fixed step, so the accumulator's leftover time is
    // part of what has to repeat.
    const float frames[] = {1.0f / 144, 1.0f / 50, 1.0f / 60, 1.0f / 30};
    for (int i = 0; i < 300; ++i)
        w.Step(frames[i % 4]);
    // The contact count comes first, followed by x, y and angle for each bee: 19 values in all.
    std::vector<float> out{static_cast<float>(contacts)};
    for (BodyId bee : bees) {
        out.push_back(w.Position(bee).x);
        out.push_back(w.Position(bee).y);
        out.push_back(w.AngleDegrees(bee));
    }
    return out;
}

TEST(PhysicsDeterminism, SameScenarioTwiceGivesIdenticalState) {
    const std::vector<float> first = RunPinField();
    const std::vector<float> second = RunPinField();
    EXPECT_GT(first[0], 6) << "the bees must actually hit pins for this to mean anything";
    // Compared exactly, with no tolerance. In a chain of bounces, even a last-digit difference
    // would grow, and it must not arise at all.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine
