// Rigid-body physics for the pin field, the launched bees and the hive's pointer hit test. A thin
// layer over Box2D that keeps Box2D out of every other header: bodies and colliders are named by
// generational ids, and contact events are queued and handed out after the step, never from
// inside the solver.
//
// Units are the game's world units (treated as metres by the solver), angles are degrees,
// angular velocities degrees per second. y points up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

// Slot index + generation. Generation 0 never names a live body, so a default id is "none"; once
// a body is destroyed its slot's generation moves on and old ids read as invalid, even after the
// slot is reused.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const BodyId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ColliderId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vec2 position;
    float angleDegrees = 0;
    float linearDamping = 0;
    float angularDamping = 0;
    float gravityScale = 1;
    bool fixedRotation = false;
    bool bullet = false;  // continuous collision against other moving bodies (fast bees)
    uint64_t userData = 0;
};

struct ColliderDef {
    enum class Shape { Circle, Box, Polygon, Edge };
    Shape shape = Shape::Circle;
    float radius = 0.5f;           // Circle
    Vec2 halfExtents{0.5f, 0.5f};  // Box
    Vec2 offset;                   // centre relative to the body; also shifts Polygon/Edge points
    float angleDegrees = 0;        // Box
    // Polygon: 3..8 points, convex (the hull is taken). Edge: 2 points is a two-sided segment;
    // more make a chain, which Box2D collides one-sided: solid on the right of the direction of
    // travel, so wind a container's walls clockwise. Edges and chains have no area, so
    // CollidersAt never finds them.
    std::vector<Vec2> points;
    float density = 1, friction = 0.2f, restitution = 0;
    bool isTrigger = false;  // a sensor: reports overlaps, no collision response
    uint64_t userData = 0;   // the owning object's handle, opaque here
    std::string tag;         // e.g. "InsideBee", "Clickable"
    uint16_t categoryBits = 1, maskBits = 0xFFFF;
};

struct ContactEvent {
    enum class Kind { Begin, End };
    Kind kind = Kind::Begin;
    ColliderId a, b;
    BodyId bodyA, bodyB;
    uint64_t userA = 0, userB = 0;
    bool isTrigger = false;  // either collider is a sensor
    Vec2 point;              // mean contact point; zero for triggers and End
    Vec2 normal;             // unit, from a to b; zero for triggers and End
};

struct ColliderHit {
    ColliderId collider;
    BodyId body;
    uint64_t userData = 0;
    std::string_view tag;  // valid until the collider is removed
    bool isTrigger = false;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Vec2 gravity = {0, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Returns an invalid id for a non-finite position or angle, or negative damping.
    BodyId CreateBody(const BodyDef& def);
    // Also removes the body's colliders. A stale id is a no-op.
    void DestroyBody(BodyId id);
    // Returns an invalid id if the body is invalid, the density negative, or the shape degenerate:
    // a size under 5 mm, a polygon not of 3..8 points or without area, edge points within 5 mm.
    ColliderId AddCollider(BodyId body, const ColliderDef& def);
    void RemoveCollider(ColliderId id);
    [[nodiscard]] bool IsValid(BodyId id) const;
    [[nodiscard]] bool IsValid(ColliderId id) const;

    // Accessors on invalid ids return zero values; mutators on them do nothing.
    [[nodiscard]] Vec2 Position(BodyId id) const;
    [[nodiscard]] float AngleDegrees(BodyId id) const;
    void SetTransform(BodyId id, Vec2 position, float angleDegrees);
    [[nodiscard]] Vec2 Velocity(BodyId id) const;
    void SetVelocity(BodyId id, Vec2 velocity);
    [[nodiscard]] float AngularVelocity(BodyId id) const;  // degrees per second
    void SetAngularVelocity(BodyId id, float degreesPerSecond);
    // Forces and torques act through every sub-step of the next Step call, then are cleared:
    // apply them each frame for as long as they should act.
    void ApplyForce(BodyId id, Vec2 force);
    void ApplyForceAtPoint(BodyId id, Vec2 force, Vec2 worldPoint);
    // A force that acts through exactly one fixed sub-step, the first one the next Step calls
    // take (so it is not lost in a frame too short for a sub-step): a launch by a push rather
    // than by an impulse, whose strength does not depend on the frame rate.
    void ApplyForceForOneStep(BodyId id, Vec2 force);
    void ApplyImpulse(BodyId id, Vec2 impulse);
    void ApplyTorque(BodyId id, float torque);
    void SetGravityScale(BodyId id, float scale);
    // A disabled body takes no part in simulation, contacts or CollidersAt.
    void SetEnabled(BodyId id, bool enabled);
    // Which colliders this one meets from the next sub-step on (see ColliderDef); a mask of 0
    // lets it pass through everything while its body keeps its mass and motion.
    void SetCollisionFilter(ColliderId id, uint16_t categoryBits, uint16_t maskBits);
    void SetBodyType(BodyId id, BodyType type);
    [[nodiscard]] uint64_t UserData(BodyId id) const;
    [[nodiscard]] uint64_t UserData(ColliderId id) const;
    [[nodiscard]] std::string_view Tag(ColliderId id) const;
    [[nodiscard]] BodyId BodyOf(ColliderId id) const;

    void SetGravity(Vec2 gravity);
    [[nodiscard]] Vec2 Gravity() const;

    // Advances the simulation by dt seconds in fixed sub-steps of FixedStep() (an accumulator; at
    // most 8 sub-steps per call, and time left over beyond those is dropped, so a long stall does
    // not spiral), then hands the contact events of those sub-steps to the listener in the order
    // they happened.
    //
    // The listener runs outside Box2D, so it may create and destroy bodies and colliders freely.
    // Every event of a batch is delivered even if an earlier call in the same batch destroyed one
    // of its bodies; its ids then read as invalid. End events raised outside Step (DestroyBody,
    // RemoveCollider, SetEnabled(false), SetBodyType, including those the listener itself causes)
    // are queued and delivered at the start of the next Step's batch, so every delivered Begin is
    // matched by an End. Calling Step from inside the listener does nothing.
    void Step(float dt);
    void SetContactListener(std::function<void(const ContactEvent&)> listener);
    void SetFixedStep(float seconds);
    [[nodiscard]] float FixedStep() const;

    // Every collider whose shape contains the world point (sensors included), in no particular
    // order. `out` is cleared first; no allocation once it has capacity.
    void CollidersAt(Vec2 point, std::vector<ColliderHit>& out) const;
    [[nodiscard]] size_t BodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
