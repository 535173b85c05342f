#include "hive/hit_test_body.h"

#include "engine/engine.h"

namespace game {

void HitTestBody::Create(engine::Object& owner, float radius, const char* tag) {
    engine::PhysicsWorld& physics = owner.GetEngine().Physics();
    engine::BodyDef body;
    body.type = engine::BodyType::Static;
    body.gravityScale = 0.0f;
    body.userData = owner.GetHandle().Raw();
    at_ = owner.Position().XY();
    body.position = at_;
    body_ = physics.CreateBody(body);
    engine::ColliderDef collider;
    collider.shape = engine::ColliderDef::Shape::Circle;
    collider.radius = radius;
    collider.isTrigger = true;
    collider.userData = owner.GetHandle().Raw();
    collider.tag = tag;
    collider_ = physics.AddCollider(body_, collider);
}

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

void HitTestBody::Destroy(engine::Object& owner) {
    owner.GetEngine().Physics().DestroyBody(body_);
    body_ = {};
    collider_ = {};
}

}  // namespace game
