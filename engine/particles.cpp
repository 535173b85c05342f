/*
 * Simulates and draws a burst of short-lived round particles. Emit appends particles with
 * randomised direction, speed and lifetime, each carrying its own copy of the settings it needs;
 * Update ages and moves them, and Draw blends size and colour by age. Emit needs the engine for
 * its random numbers, so it must not run in a constructor.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw.h"
#include "engine/engine.h"

namespace engine {

ParticleBurst::ParticleBurst(int capacity) : capacity_(std::max(capacity, 0)) {
    alive_.reserve(static_cast<size_t>(capacity_));
}

void ParticleBurst::Awake() {
    EnableWorldDrawing();
}

int ParticleBurst::Emit(int count, Vec2 worldPos, const BurstSettings& s) {
    // Emits only what fits: with capacity 10 and 7 alive, asking for 5 gives 3.
    const int n = std::clamp(count, 0, capacity_ - AliveCount());
    Random& rng = GetEngine().Rng();
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    const float spread = std::clamp(s.spread, 0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        // The spread is centred on the direction: 90 with spread 60 gives angles from 60 to 120
        // degrees.
        const float angle = (s.direction + rng.Range(-0.5f, 0.5f) * spread) * kRad;
        const float speed =
            s.speedMax > s.speedMin ? rng.Range(s.speedMin, s.speedMax) : s.speedMin;
        const float life =
            s.lifetimeMax > s.lifetimeMin ? rng.Range(s.lifetimeMin, s.lifetimeMax) : s.lifetimeMin;
        Particle p;
        p.position = worldPos;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.gravity = s.gravity;
        p.lifetime = life;
        p.sizeStart = s.sizeStart;
        p.sizeEnd = s.sizeEnd;
        p.colorStart = s.colorStart;
        p.colorEnd = s.colorEnd;
        alive_.push_back(p);
    }
    // A particle with no life is gone before it is seen; it still counts as emitted.
    hadParticles_ = hadParticles_ || n > 0;
    return n;
}

void ParticleBurst::Update() {
    const float dt = GetEngine().Time().DeltaTime();
    for (size_t i = 0; i < alive_.size();) {
        Particle& p = alive_[i];
        p.age += dt;
        // Written as a negation so that a NaN lifetime also ends the particle. i stays put,
        // because the particle swapped in still needs its step this frame.
        if (!(p.age < p.lifetime)) {
            // Order does not matter for round particles: swap with the last one.
            p = alive_.back();
            alive_.pop_back();
            continue;
        }
        p.velocity += p.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // hadParticles_ keeps a burst that has not emitted yet from destroying itself at its first
    // update.
    if (destroyWhenDone && hadParticles_ && alive_.empty())
        Destroy();
}

void ParticleBurst::Draw(DrawList& list, const Camera& camera) {
    const float ppu = camera.PixelsPerUnit();
    for (const Particle& p : alive_) {
        const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const float size = p.sizeStart + (p.sizeEnd - p.sizeStart) * t;
        const Color c = Color::Lerp(p.colorStart, p.colorEnd, t);
        if (size <= 0.0f || c.a <= 0.0f)
            continue;
        // Size is in world units: 0.2 at 100 pixels per unit gives 0.2 * 0.5 * 100 = 10 pixels.
        list.FillCircle(camera.WorldToScreen(p.position), size * 0.5f * ppu, c);
    }
}

}  // namespace engine
