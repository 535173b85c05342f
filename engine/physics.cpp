/*
 * Runs a Box2D world behind ids made of a slot index and a generation, so callers hold no Box2D
 * pointer. Creating a body or collider fills a slot with the Box2D pointer and writes the slot's
 * index into Box2D's user data, which lets a fixture lead back to its id. Step gathers frame time
 * and spends it in fixed sub-steps, during which contact callbacks only append to a pending list.
 * After the sub-steps that list becomes a batch for the listener, which may then change the world.
 * Contacts that end through calls outside Step wait in the same list.
 */
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// At the default step of 1/60 s this limits one Step call to 8/60, about 0.13 s, of simulated
// time.
constexpr int kMaxSubSteps = 8;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Used as a half extent, so the shortest side a box may have is one full b2_linearSlop.
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Dynamic leaves the switch to share the last return, so a value outside the enum also becomes a
// dynamic body.
b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Unsigned overflow wraps, so 0xFFFFFFFF goes to 0 and then to 1.
void NextGeneration(uint32_t& generation) {
    ++generation;
    if (generation == 0)
        generation = 1;  // 0 is reserved for "no id"
}

}  // namespace

// Slots are recycled through the free lists and the vectors never shrink, so an index stays in
// range for the life of the world. References into the vectors do not survive their growth.
struct PhysicsWorld::Impl final : b2ContactListener {
    struct BodySlot {
        b2Body* body = nullptr;
        uint32_t generation = 1;
        uint64_t userData = 0;
    };
    struct ColliderSlot {
        b2Fixture* fixture = nullptr;
        uint32_t generation = 1;
        // Copied from the owner when the collider is made, so Record can name the body even while
        // Box2D is destroying it.
        BodyId body;
        uint64_t userData = 0;
        std::string tag;
    };

    explicit Impl(Vec2 gravity) : world(ToB2(gravity)) {
        // Box2D keeps this raw pointer, so an Impl must stay at one address; PhysicsWorld holds it
        // through a unique_ptr.
        world.SetContactListener(this);
        // Forces must act through every sub-step of a Step call, not just the first.
        world.SetAutoClearForces(false);
    }

    // Resolves an id, or returns nullptr for the default id, an index out of range or an old
    // generation. If slot 3 was handed out as {3, 1} and then destroyed, its generation is 2, so
    // {3, 1} fails here even after a new body moves in as {3, 2}.
    b2Body* Body(BodyId id) const {
        if (id.generation == 0 || id.index >= bodies.size())
            return nullptr;
        const BodySlot& s = bodies[id.index];
        return s.generation == id.generation ? s.body : nullptr;
    }
    b2Fixture* Fixture(ColliderId id) const {
        if (id.generation == 0 || id.index >= colliders.size())
            return nullptr;
        const ColliderSlot& s = colliders[id.index];
        return s.generation == id.generation ? s.fixture : nullptr;
    }
    const ColliderSlot* Collider(ColliderId id) const {
        return Fixture(id) != nullptr ? &colliders[id.index] : nullptr;
    }
    // Relies on AddCollider having stored the slot index in the fixture's user data.
    static uint32_t SlotOf(b2Fixture* fixture) {
        return static_cast<uint32_t>(fixture->GetUserData().pointer);
    }
    // Reads the generation as it is now, so call it before ReleaseCollider advances it; afterwards
    // the id would name the slot's next occupant.
    ColliderId IdOf(uint32_t slot) const { return {slot, colliders[slot].generation}; }

    // Leaves the generation alone: a fresh slot starts at 1, and a reused one was advanced on
    // release. The call may grow the vector, so take references to slots after it.
    uint32_t AcquireCollider() {
        if (!freeColliders.empty()) {
            uint32_t slot = freeColliders.back();
            freeColliders.pop_back();
            return slot;
        }
        colliders.emplace_back();
        return static_cast<uint32_t>(colliders.size() - 1);
    }
    // Call this only once Box2D has let go of the fixture, because EndContact still reads the body
    // and user data from the slot. The new generation is what makes old ids invalid before the
    // slot is offered again.
    void ReleaseCollider(uint32_t slot) {
        ColliderSlot& s = colliders[slot];
        s.fixture = nullptr;
        s.userData = 0;
        s.body = {};
        s.tag.clear();
        NextGeneration(s.generation);
        freeColliders.push_back(slot);
    }

    // Box2D calls these mid-step (and from DestroyBody/DestroyFixture); the world is locked then,
    // so they only record. Ids are resolved now, while the colliders still exist.
    void BeginContact(b2Contact* contact) override { Record(contact, ContactEvent::Kind::Begin); }
    void EndContact(b2Contact* contact) override { Record(contact, ContactEvent::Kind::End); }

    // Copies all the listener needs by value, since the contact, its fixtures and even the slots
    // may be gone by the time the event is delivered.
    void Record(b2Contact* contact, ContactEvent::Kind kind) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        const uint32_t sa = SlotOf(fa);
        const uint32_t sb = SlotOf(fb);
        ContactEvent e;
        e.kind = kind;
        e.a = IdOf(sa);
        e.b = IdOf(sb);
        e.bodyA = colliders[sa].body;
        e.bodyB = colliders[sb].body;
        e.userA = colliders[sa].userData;
        e.userB = colliders[sb].userData;
        e.isTrigger = fa->IsSensor() || fb->IsSensor();
        // Sensor contacts have no manifold points, and at End the shapes no longer touch, so in
        // both cases point and normal keep their defaults.
        if (kind == ContactEvent::Kind::Begin && !e.isTrigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            // Only the first n entries of wm.points are meaningful. Points (1, 0) and (3, 0) sum
            // to (4, 0), which gives an event point of (2, 0).
            const int32 n = contact->GetManifold()->pointCount;
            b2Vec2 sum(0, 0);
            for (int32 i = 0; i < n; ++i)
                sum += wm.points[i];
            if (n > 0)
                e.point = FromB2(sum) / static_cast<float>(n);
            e.normal = FromB2(wm.normal);
        }
        pending.push_back(e);
    }

    // Calls the listener with re-entrancy and replacement guarded, even if it throws.
    struct DeliveryScope {
        explicit DeliveryScope(Impl& impl) : impl(impl) { impl.delivering = true; }
        // Runs after the last listener call has returned, or while an exception leaves the loop;
        // events not yet delivered are then dropped with the batch. Only here can the old listener
        // be replaced without destroying a function that is still running.
        ~DeliveryScope() {
            impl.batch.clear();
            impl.delivering = false;
            if (impl.listenerReplaced) {
                impl.listener = std::move(impl.replacementListener);
                // A moved-from std::function has an unspecified value, so it is emptied
                // explicitly.
                impl.replacementListener = nullptr;
                impl.listenerReplaced = false;
            }
        }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
        Impl& impl;
    };

    b2World world;
    std::vector<BodySlot> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;
    // Collider slots of the body being destroyed; a member so that DestroyBody can reuse its
    // capacity.
    std::vector<uint32_t> scratch;
    // Events recorded since the last delivery, and the batch being delivered. Two buffers so the
    // listener's own destroys queue for the next Step instead of growing the batch in flight.
    std::vector<ContactEvent> pending;
    std::vector<ContactEvent> batch;
    std::function<void(const ContactEvent&)> listener;
    std::function<void(const ContactEvent&)> replacementListener;
    // A separate flag is needed because an empty replacement is meaningful: it removes the
    // listener.
    bool listenerReplaced = false;
    bool delivering = false;
    // Seconds not yet simulated. After a Step it is less than one fixed step, and can be slightly
    // negative because of the slack used there.
    double accumulator = 0;
    // Forces for one sub-step only, waiting for the next sub-step.
    std::vector<std::pair<BodyId, b2Vec2>> kicks;
    float fixedStep = 1.0f / 60.0f;
    // Live bodies only; bodies.size() also counts the freed slots.
    size_t bodyCount = 0;
};

namespace {

// Box2D asserts (the Debian build keeps asserts) on a hull that welds or flattens below three
// points, so the hull is found here first, with the same welding distance, and checked for area.
int32 ConvexHull(const b2Vec2* in, int32 n, b2Vec2* out) {
    // Has room for b2_maxPolygonVertices points, so n must not exceed that; BuildShape checks it
    // before calling.
    b2Vec2 ps[b2_maxPolygonVertices];
    int32 count = 0;
    constexpr float kWeld = 0.5f * b2_linearSlop;
    // Keeps a point only if it lies at least kWeld from every point kept so far, so of two close
    // points the earlier one stays. Squared distances avoid a square root.
    for (int32 i = 0; i < n; ++i) {
        bool unique = true;
        for (int32 j = 0; j < count && unique; ++j)
            unique = b2DistanceSquared(in[i], ps[j]) >= kWeld * kWeld;
        if (unique)
            ps[count++] = in[i];
    }
    // Insertion sort: at most 8 points, and std::sort trips a false -Warray-bounds in g++ 12.
    auto before = [](const b2Vec2& a, const b2Vec2& b) {
        // Orders by x, then by y. The two passes below depend on this order.
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    };
    for (int32 i = 1; i < count; ++i)
        for (int32 j = i; j > 0 && before(ps[j], ps[j - 1]); --j)
            std::swap(ps[j], ps[j - 1]);
    // Monotone chain, counter-clockwise, collinear points dropped.
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    int32 k = 0;
    // Positive when going on to p turns left from the last hull edge, zero when p is in line with
    // it, negative for a right turn. Needs at least two points in hull.
    auto turn = [&](const b2Vec2& p) {
        return b2Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]);
    };
    // Builds the lower side from left to right, removing earlier points that would not make a left
    // turn. For (0, 0), (1, 0), (2, 0) the turn is 0, so (1, 0) is dropped.
    for (int32 i = 0; i < count; ++i) {
        while (k >= 2 && turn(ps[i]) <= 0.0f)
            --k;
        hull[k++] = ps[i];
    }
    // Builds the upper side on the way back; `lower` stops it from popping points of the first
    // pass. The unit square leaves the first pass as (0, 0), (1, 0), (1, 1); this pass adds (0, 1)
    // and (0, 0) again, so k is 5 and m is 4. Points all on one line end with m = 2, which
    // BuildShape rejects.
    for (int32 i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && turn(ps[i]) <= 0.0f)
            --k;
        hull[k++] = ps[i];
    }
    const int32 m = k > 1 ? k - 1 : k;  // the last point repeats the first
    for (int32 i = 0; i < m; ++i)
        out[i] = hull[i];
    return m;
}

// Shoelace formula, positive for counter-clockwise points; the modulo closes the outline. The unit
// square's cross products are 0, 1, 1 and 0, so the area is 1.
float HullArea(const b2Vec2* v, int32 m) {
    float twice = 0.0f;
    for (int32 i = 0; i < m; ++i)
        twice += b2Cross(v[i], v[(i + 1) % m]);
    return 0.5f * twice;
}

// Fills the shape for `def`, or returns nullptr for a degenerate one (Box2D would assert or
// silently substitute a unit box).
const b2Shape* BuildShape(const ColliderDef& def, b2CircleShape& circle, b2PolygonShape& polygon,
                          b2EdgeShape& edge, b2ChainShape& chain) {
    // Written as !(x >= 0) because every comparison with NaN is false: this form rejects NaN,
    // while x < 0 would let it through. The size checks below use the same form.
    if (!Finite(def.offset) || !(def.density >= 0) || !std::isfinite(def.density))
        return nullptr;
    switch (def.shape) {
        case ColliderDef::Shape::Circle:
            if (!(def.radius > 0) || !std::isfinite(def.radius))
                return nullptr;
            circle.m_radius = def.radius;
            circle.m_p = ToB2(def.offset);
            return &circle;
        case ColliderDef::Shape::Box:
            // Thinner than this and Box2D's mass computation asserts on the area.
            if (!(def.halfExtents.x >= kMinHalfExtent) || !(def.halfExtents.y >= kMinHalfExtent) ||
                !Finite(def.halfExtents) || !std::isfinite(def.angleDegrees))
                return nullptr;
            // The box is turned about its own centre at `offset`, not about the body's origin.
            polygon.SetAsBox(def.halfExtents.x, def.halfExtents.y, ToB2(def.offset),
                             def.angleDegrees * kDegToRad);
            return &polygon;
        case ColliderDef::Shape::Polygon: {
            const size_t n = def.points.size();
            // The upper limit must be checked before the loop writes into the fixed-size arrays.
            if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices))
                return nullptr;
            b2Vec2 pts[b2_maxPolygonVertices];
            for (size_t i = 0; i < n; ++i) {
                if (!Finite(def.points[i]))
                    return nullptr;
                pts[i] = ToB2(def.points[i] + def.offset);
            }
            b2Vec2 hull[b2_maxPolygonVertices];
            const int32 m = ConvexHull(pts, static_cast<int32>(n), hull);
            // With Box2D's default slop of 0.005 the area limit is 0.000025. A triangle 0.01 wide
            // and 0.004 high has an area of 0.00002 and is refused, although its three points stay
            // distinct.
            if (m < 3 || HullArea(hull, m) < b2_linearSlop * b2_linearSlop)
                return nullptr;
            polygon.Set(hull, m);
            return &polygon;
        }
        case ColliderDef::Shape::Edge: {
            const size_t n = def.points.size();
            if (n < 2)
                return nullptr;
            for (size_t i = 0; i < n; ++i) {
                if (!Finite(def.points[i]))
                    return nullptr;
                // Compares neighbours only, since CreateChain asserts when consecutive points are
                // this close.
                if (i > 0 && Vec2::Distance(def.points[i], def.points[i - 1]) <= b2_linearSlop)
                    return nullptr;
            }
            if (n == 2) {
                edge.SetTwoSided(ToB2(def.points[0] + def.offset),
                                 ToB2(def.points[1] + def.offset));
                return &edge;
            }
            // A temporary is enough here, because CreateChain copies the points.
            std::vector<b2Vec2> pts(n);
            for (size_t i = 0; i < n; ++i)
                pts[i] = ToB2(def.points[i] + def.offset);
            // Ghost vertices continue the end segments straight on.
            const b2Vec2 prev = 2.0f * pts[0] - pts[1];
            // For points (0, 0), (1, 0), (3, 0), prev is (-1, 0) and next is (5, 0).
            const b2Vec2 next = 2.0f * pts[n - 1] - pts[n - 2];
            chain.CreateChain(pts.data(), static_cast<int32>(n), prev, next);
            return &chain;
        }
    }
    return nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {
}

PhysicsWorld::~PhysicsWorld() {
    // b2World's destructor frees everything without callbacks, but the listener must not be
    // reachable from a half-destroyed Impl.
    impl_->world.SetContactListener(nullptr);
}

// Checks everything before taking a slot, so a refused definition leaves nothing to undo.
BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& m = *impl_;
    // Box2D asserts on these rather than failing.
    if (!Finite(def.position) || !std::isfinite(def.angleDegrees) || !(def.linearDamping >= 0) ||
        !(def.angularDamping >= 0) || !std::isfinite(def.gravityScale))
        return {};
    b2BodyDef bd;
    bd.type = ToB2(def.type);
    bd.position = ToB2(def.position);
    bd.angle = def.angleDegrees * kDegToRad;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;
    bd.gravityScale = def.gravityScale;
    bd.fixedRotation = def.fixedRotation;
    bd.bullet = def.bullet;

    uint32_t slot;
    if (!m.freeBodies.empty()) {
        slot = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        m.bodies.emplace_back();
        slot = static_cast<uint32_t>(m.bodies.size() - 1);
    }
    bd.userData.pointer = slot;
    // Taken after the emplace_back above, which may move the whole vector.
    Impl::BodySlot& s = m.bodies[slot];
    s.body = m.world.CreateBody(&bd);
    s.userData = def.userData;
    ++m.bodyCount;
    return {slot, s.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    // Also makes a second destroy harmless to the free list: the stale id stops here, so the slot
    // is not pushed twice.
    b2Body* body = m.Body(id);
    if (body == nullptr)
        return;
    // The fixture list dies with the body, so the slots are collected first.
    m.scratch.clear();
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        m.scratch.push_back(Impl::SlotOf(f));
    // EndContact fires in here and still needs the collider slots, so release them after.
    m.world.DestroyBody(body);
    for (uint32_t slot : m.scratch)
        m.ReleaseCollider(slot);
    Impl::BodySlot& s = m.bodies[id.index];
    s.body = nullptr;
    s.userData = 0;
    NextGeneration(s.generation);
    m.freeBodies.push_back(id.index);
    --m.bodyCount;
}

ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ColliderDef& def) {
    Impl& m = *impl_;
    b2Body* body = m.Body(bodyId);
    if (body == nullptr)
        return {};
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2ChainShape chain;
    // The result points at one of the four local shapes. CreateFixture clones it, so they need not
    // outlive this call.
    const b2Shape* shape = BuildShape(def, circle, polygon, edge, chain);
    if (shape == nullptr)
        return {};

    // Taken only after the shape has been accepted; an earlier return would leak the slot.
    const uint32_t slot = m.AcquireCollider();
    b2FixtureDef fd;
    fd.shape = shape;
    fd.density = def.density;
    fd.friction = def.friction;
    fd.restitution = def.restitution;
    fd.isSensor = def.isTrigger;
    fd.filter.categoryBits = def.categoryBits;
    fd.filter.maskBits = def.maskBits;
    fd.userData.pointer = slot;
    Impl::ColliderSlot& s = m.colliders[slot];
    // Raises no contact callback, as new contacts are found in a later world step, so the rest of
    // the slot can be filled in afterwards.
    s.fixture = body->CreateFixture(&fd);
    s.body = bodyId;
    s.userData = def.userData;
    s.tag = def.tag;
    return {slot, s.generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    Impl& m = *impl_;
    b2Fixture* f = m.Fixture(id);
    if (f == nullptr)
        return;
    f->GetBody()->DestroyFixture(f);  // may raise EndContact; the slot is still live for it
    m.ReleaseCollider(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return impl_->Body(id) != nullptr;
}
bool PhysicsWorld::IsValid(ColliderId id) const {
    return impl_->Fixture(id) != nullptr;
}

// An invalid id reads as the origin, just like a body that really is there; use IsValid to tell
// them apart.
Vec2 PhysicsWorld::Position(BodyId id) const {
    const b2Body* b = impl_->Body(id);
    return b != nullptr ? FromB2(b->GetPosition()) : Vec2{};
}

float PhysicsWorld::AngleDegrees(BodyId id) const {
    const b2Body* b = impl_->Body(id);
    return b != nullptr ? b->GetAngle() * kRadToDeg : 0.0f;
}

void PhysicsWorld::SetTransform(BodyId id, Vec2 position, float angleDegrees) {
    b2Body* b = impl_->Body(id);
    if (b == nullptr || !Finite(position) || !std::isfinite(angleDegrees))
        return;
    b->SetTransform(ToB2(position), angleDegrees * kDegToRad);
    if (b->GetType() != b2_staticBody)
        b->SetAwake(true);  // a sleeper would hang where placed
}

Vec2 PhysicsWorld::Velocity(BodyId id) const {
    const b2Body* b = impl_->Body(id);
    return b != nullptr ? FromB2(b->GetLinearVelocity()) : Vec2{};
}

// Box2D wakes a sleeping body only for a non-zero velocity, and ignores the call for a static
// body.
void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
    if (b2Body* b = impl_->Body(id))
        b->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld::AngularVelocity(BodyId id) const {
    const b2Body* b = impl_->Body(id);
    return b != nullptr ? b->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void PhysicsWorld::SetAngularVelocity(BodyId id, float degreesPerSecond) {
    if (b2Body* b = impl_->Body(id))
        b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// Adds to the force Box2D holds for the body, so several calls in a frame sum up until Step clears
// them. Passing true wakes a sleeping body, which would otherwise ignore the force.
void PhysicsWorld::ApplyForce(BodyId id, Vec2 force) {
    if (b2Body* b = impl_->Body(id))
        b->ApplyForceToCenter(ToB2(force), true);
}

// Away from the centre of mass the force also turns the body: (0, 10) applied 2 units to the right
// of it adds a torque of 20.
void PhysicsWorld::ApplyForceAtPoint(BodyId id, Vec2 force, Vec2 worldPoint) {
    if (b2Body* b = impl_->Body(id))
        b->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

// Queued by id, because the body may be destroyed before a sub-step runs. The force must be
// finite: Step later adds its negative, and infinity minus infinity would leave NaN in the body's
// force.
void PhysicsWorld::ApplyForceForOneStep(BodyId id, Vec2 force) {
    if (impl_->Body(id) != nullptr && std::isfinite(force.x) && std::isfinite(force.y))
        impl_->kicks.emplace_back(id, ToB2(force));
}

// Changes the velocity at once by impulse / mass: an impulse of 6 on a mass of 2 adds 3 units per
// second.
void PhysicsWorld::ApplyImpulse(BodyId id, Vec2 impulse) {
    if (b2Body* b = impl_->Body(id))
        b->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void PhysicsWorld::ApplyTorque(BodyId id, float torque) {
    if (b2Body* b = impl_->Body(id))
        b->ApplyTorque(torque, true);
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
    b2Body* b = impl_->Body(id);
    if (b == nullptr)
        return;
    // Changing the scale does not wake the body, so without the wake below a sleeping one would
    // not react to it.
    b->SetGravityScale(scale);
    if (b->GetType() == b2_dynamicBody)
        b->SetAwake(true);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    if (b2Body* b = impl_->Body(id))
        b->SetEnabled(enabled);
}

void PhysicsWorld::SetCollisionFilter(ColliderId id, uint16_t categoryBits, uint16_t maskBits) {
    b2Fixture* f = impl_->Fixture(id);
    if (f == nullptr)
        return;
    // Starts from the current filter so that its group index is kept.
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = categoryBits;
    filter.maskBits = maskBits;
    f->SetFilterData(filter);
}

// A change of type also makes Box2D recompute the mass and clear the forces gathered so far, so
// apply forces after it.
void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    if (b2Body* b = impl_->Body(id))
        b->SetType(ToB2(type));
}

uint64_t PhysicsWorld::UserData(BodyId id) const {
    return impl_->Body(id) != nullptr ? impl_->bodies[id.index].userData : 0;
}

uint64_t PhysicsWorld::UserData(ColliderId id) const {
    const Impl::ColliderSlot* s = impl_->Collider(id);
    return s != nullptr ? s->userData : 0;
}

std::string_view PhysicsWorld::Tag(ColliderId id) const {
    const Impl::ColliderSlot* s = impl_->Collider(id);
    return s != nullptr ? std::string_view(s->tag) : std::string_view();
}

BodyId PhysicsWorld::BodyOf(ColliderId id) const {
    const Impl::ColliderSlot* s = impl_->Collider(id);
    return s != nullptr ? s->body : BodyId{};
}

// Box2D wakes no body for this; sleeping ones stay at rest until something else wakes them.
void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}
Vec2 PhysicsWorld::Gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    if (m.delivering)
        return;
    // A zero, negative or non-finite dt adds no time, but the rest still runs: forces are cleared
    // and waiting events are delivered.
    if (dt > 0 && std::isfinite(dt))
        m.accumulator += dt;

    const double h = m.fixedStep;
    // Frame times summed in float rarely land exactly on a multiple of the step; without the
    // slack, 2 x 1/120 could fall a hair short of 1/60 and the sub-step would slip a frame.
    const double slack = h * 1e-4;
    int steps = 0;
    // With a step of 1/60, a dt of 0.04 on an empty accumulator gives two sub-steps and leaves
    // about 0.0067 for the next call.
    while (m.accumulator + slack >= h && steps < kMaxSubSteps) {
        // Kicks join only the first sub-step of a call. If none is due, they stay queued, unlike
        // ordinary forces, which are cleared below either way.
        if (steps == 0 && !m.kicks.empty()) {
            for (const auto& [id, force] : m.kicks)
                if (b2Body* b = m.Body(id))
                    b->ApplyForceToCenter(force, true);
            m.world.Step(m.fixedStep, kVelocityIterations, kPositionIterations);
            // Take the kicks back out so that only the frame's ordinary forces act on.
            for (const auto& [id, force] : m.kicks)
                if (b2Body* b = m.Body(id))
                    b->ApplyForceToCenter(-force, true);
            m.kicks.clear();
            m.accumulator -= h;
            ++steps;
            continue;
        }
        m.world.Step(m.fixedStep, kVelocityIterations, kPositionIterations);
        m.accumulator -= h;
        ++steps;
    }
    // After a 1 s stall at 1/60, eight sub-steps use about 0.13 s and the other 0.87 s is dropped.
    if (m.accumulator + slack >= h)
        m.accumulator = 0;  // fell behind: drop the backlog rather than spiral
    // Automatic clearing is off, so without this call forces would pile up from frame to frame.
    m.world.ClearForces();

    // Dropping the events keeps the list from growing, and a listener set later does not receive
    // old contacts.
    if (!m.listener) {
        m.pending.clear();
        return;
    }
    // The last DeliveryScope left batch empty, so pending receives an empty vector. Events caused
    // by the listener go there and do not disturb the loop below.
    m.batch.swap(m.pending);
    Impl::DeliveryScope scope(m);
    for (const ContactEvent& e : m.batch)
        m.listener(e);
}

// During a delivery the current listener still gets the rest of the batch. If this is called
// several times meanwhile, the last call wins.
void PhysicsWorld::SetContactListener(std::function<void(const ContactEvent&)> listener) {
    Impl& m = *impl_;
    if (m.delivering) {
        // The running listener must outlive its own call.
        m.replacementListener = std::move(listener);
        m.listenerReplaced = true;
        return;
    }
    m.listener = std::move(listener);
}

// An unusable value keeps the previous step. Time already accumulated is kept and spent in steps
// of the new length.
void PhysicsWorld::SetFixedStep(float seconds) {
    if (seconds > 0 && std::isfinite(seconds))
        impl_->fixedStep = seconds;
}

float PhysicsWorld::FixedStep() const {
    return impl_->fixedStep;
}

// Works in two stages: the world query offers fixtures whose bounding boxes overlap a tiny box
// around the point, then TestPoint checks the actual shape.
void PhysicsWorld::CollidersAt(Vec2 point, std::vector<ColliderHit>& out) const {
    out.clear();
    struct Query final : b2QueryCallback {
        Query(const Impl& impl, b2Vec2 p, std::vector<ColliderHit>& out)
            : impl(impl), p(p), out(out) {}
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(p)) {
                const uint32_t slot = Impl::SlotOf(f);
                const Impl::ColliderSlot& s = impl.colliders[slot];
                out.push_back({impl.IdOf(slot), s.body, s.userData, s.tag, f->IsSensor()});
            }
            // True continues the query; false would end it at the first candidate.
            return true;
        }
        const Impl& impl;
        b2Vec2 p;
        std::vector<ColliderHit>& out;
    };
    const b2Vec2 p = ToB2(point);
    Query query(*impl_, p, out);
    b2AABB box;
    // The margin only widens the search for candidates. TestPoint uses the exact point, so it adds
    // no false hits.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    impl_->world.QueryAABB(&query, box);
}

size_t PhysicsWorld::BodyCount() const {
    return impl_->bodyCount;
}

}  // namespace engine
