// Short bursts of round particles in world space: pollen puffs, honey splashes, sparkles.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

struct BurstSettings {
    float speedMin = 1.0f;  // world units per second
    float speedMax = 2.0f;
    float lifetimeMin = 0.4f;  // seconds
    float lifetimeMax = 0.8f;
    float sizeStart = 0.2f;  // diameter in world units
    float sizeEnd = 0.0f;
    Color colorStart = Color::White();
    Color colorEnd = Color::White().WithAlpha(0.0f);
    Vec2 gravity{0.0f, 0.0f};  // world units per second squared
    float direction = 90.0f;   // degrees, counter-clockwise from +x: 90 is up
    float spread = 360.0f;     // degrees around `direction`; 360 is every way
};

class ParticleBurst : public Object {
public:
    static constexpr int kDefaultCapacity = 64;

    // The pool is allocated here, once; Emit never grows it.
    explicit ParticleBurst(int capacity = kDefaultCapacity);

    // Destroys the object once the last particle has died.
    bool destroyWhenDone = false;

    // Emits up to `count` particles at `worldPos`; those that do not fit in the pool are dropped.
    // Returns how many were emitted.
    int Emit(int count, Vec2 worldPos, const BurstSettings& settings);
    [[nodiscard]] int AliveCount() const { return static_cast<int>(alive_.size()); }
    [[nodiscard]] int Capacity() const { return capacity_; }
    void Clear() { alive_.clear(); }

    void Awake() override;
    void Update() override;
    void Draw(DrawList& list, const Camera& camera) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        Vec2 gravity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float sizeStart = 0.0f;
        float sizeEnd = 0.0f;
        Color colorStart;
        Color colorEnd;
    };
    int capacity_;
    std::vector<Particle> alive_;  // reserved to capacity_
    bool hadParticles_ = false;
};

}  // namespace engine
