// The trigger shape by which the hit test finds a placed thing or a bee: a circle, or a convex
// outline around the owner's position. It is a static body:
// it takes no part in the simulation step, and moving it with its owner only moves its place in
// the broad phase. The owner's handle is its user data.
#pragma once

#include <span>

#include "engine/object.h"
#include "engine/physics.h"

namespace game {

class HitTestBody {
public:
    void Create(engine::Object& owner, float radius, const char* tag);
    // `outline`: 3 to 8 points of a convex outline, world units from the owner's position.
    void Create(engine::Object& owner, std::span<const engine::Vec2> outline, const char* tag);
    // Moves the circle to where its owner is now, when it has moved.
    void Follow(engine::Object& owner);
    // The hit test no longer finds the owner, until Enable.
    void Disable(engine::Object& owner);
    void Enable(engine::Object& owner);
    void Destroy(engine::Object& owner);
    [[nodiscard]] engine::ColliderId Collider() const { return collider_; }

private:
    void Create(engine::Object& owner, engine::ColliderDef collider);

    engine::BodyId body_;
    engine::ColliderId collider_;
    engine::Vec2 at_;
};

}  // namespace game
