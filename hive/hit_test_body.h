// The trigger circle by which the hit test finds a placed thing or a bee. It is a static body:
// it takes no part in the simulation step, and moving it with its owner only moves its place in
// the broad phase. The owner's handle is its user data.
#pragma once

#include "engine/object.h"
#include "engine/physics.h"

namespace game {

class HitTestBody {
public:
    void Create(engine::Object& owner, float radius, const char* tag);
    // Moves the circle to where its owner is now, when it has moved.
    void Follow(engine::Object& owner);
    // The hit test no longer finds the owner.
    void Disable(engine::Object& owner);
    void Destroy(engine::Object& owner);
    [[nodiscard]] engine::ColliderId Collider() const { return collider_; }

private:
    engine::BodyId body_;
    engine::ColliderId collider_;
    engine::Vec2 at_;
};

}  // namespace game
