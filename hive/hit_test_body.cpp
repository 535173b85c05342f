/*
 * Gives an owner a static trigger body in the physics world, carrying the owner's handle as user
 * data. The public Create overloads describe a circle or a polygon and pass it to the private one,
 * which makes the body and attaches the collider. Create must come first, since the other calls
 * work on the body id it stores.
 */
#include "hive/hit_test_body.h"

#include <utility>

#include "engine/engine.h"

namespace game {

void HitTestBody::Create(engine::Object& owner, float radius, const char* tag) {
    engine::ColliderDef collider;
    collider.shape = engine::ColliderDef::Shape::Circle;
    collider.radius = radius;
    collider.tag = tag;
    Create(owner, std::move(collider));
}

void HitTestBody::Create(engine::Object& owner, std::span<const engine::Vec2> outline,
                         const char* tag) {
    engine::ColliderDef collider;
    collider.shape = engine::ColliderDef::Shape::Polygon;
    collider.points.assign(outline.begin(), outline.end());
    collider.tag = tag;
    Create(owner, std::move(collider));
}

// The trigger flag and user data are set here, whatever the definition held before.
void HitTestBody::Create(engine::Object& owner, engine::ColliderDef collider) {
    engine::PhysicsWorld& physics = owner.GetEngine().Physics();
    engine::BodyDef body;
    body.type = engine::BodyType::Static;
    body.gravityScale = 0.0f;
    body.userData = owner.GetHandle().Raw();
    at_ = owner.Position().XY();
    body.position = at_;
    body_ = physics.CreateBody(body);
    collider.isTrigger = true;
    collider.userData = owner.GetHandle().Raw();
    collider_ = physics.AddCollider(body_, collider);
}

// Comparing with the last position keeps an owner at rest from touching the physics world.
void HitTestBody::Follow(engine::Object& owner) {
    const engine::Vec2 at = owner.Position().XY();
    if (at != at_) {
        at_ = at;
        owner.GetEngine().Physics().SetTransform(body_, at, 0.0f);
    }
}

void HitTestBody::Disable(engine::Object& owner) {
    owner.GetEngine().Physics().SetEnabled(body_, false);
}

void HitTestBody::Enable(engine::Object& owner) {
    owner.GetEngine().Physics().SetEnabled(body_, true);
}

void HitTestBody::Destroy(engine::Object& owner) {
    owner.GetEngine().Physics().DestroyBody(body_);
    body_ = {};
    collider_ = {};
}

}  // namespace game
