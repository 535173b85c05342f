// The playing field of the swarm mission: the launcher that throws bees, the bees, the flower
// pins that refill themselves, the patrolling animals, the hit points they share, and the
// field's camera. Bees are dynamic bodies of the engine's physics; the code here launches them,
// switches their colliders on, reacts to contacts (after the physics step) and removes what
// leaves the field. Deaths go to the mission controller (PachinkoGame), which scores them.
//
// Every object here belongs to the "Pachinko" scene and dies with it; the field objects hold
// plain pointers to the scene's controller and containers for that reason.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "mission/mission_tuning.h"

namespace game {

class PachinkoGame;

enum class HittableType { Flower = 0, Animal = 1 };

// Collision groups of the field: bees meet pins, animals and walls, never one another.
inline constexpr uint16_t kPinCategory = 1;
inline constexpr uint16_t kBeeCategory = 2;
inline constexpr uint16_t kAnimalCategory = 4;
inline constexpr uint16_t kWallCategory = 8;
inline constexpr uint16_t kBeeMeets = kPinCategory | kAnimalCategory | kWallCategory;

class PachinkoBee;

// Hit points of a pin or an animal: bee contacts take them, the contact that takes them below
// zero kills the thing, and a hit tints its picture for a second.
class Hittable : public engine::Object {
public:
    int HitPointMax = 0;
    int HitPoints = 0;
    int DiePoints = 0;
    game::HittableType HittableType = game::HittableType::Flower;
    // The picture drawn at the thing's place, its diameter in world units, and its tint.
    engine::PictureId MainSprite = engine::kNoPicture;
    float drawDiameter = 0.6f;
    engine::Color MainSpriteColor = engine::Color::White();
    engine::Color HitColorStart = engine::Color::Rgb(0xFFD08A);
    engine::Color HitColorEnd = engine::Color::Rgb(0xFF4A3A);
    engine::ClipPtr HitSound, DieSound;
    engine::RoutineId tintRoutine = 0;
    PachinkoGame* game = nullptr;

    // Takes the template's values and makes the thing's body at its place: static for a pin,
    // kinematic for an animal (moved by code).
    void Setup(const HittableTuning& tuning, PachinkoGame* controller, engine::BodyType type,
               uint16_t category);
    // A launched bee touched the thing.
    void OnBeeContact(const PachinkoBee& bee);
    // Floats "+{0}", tells the controller, and leaves play at the end of the frame.
    void Die();
    // Removes the body now (a reset of the field takes pins away at once).
    void RemoveBody();
    [[nodiscard]] engine::BodyId Body() const { return body_; }
    [[nodiscard]] engine::Vec2 WorldPosition() const { return Position().XY(); }

    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
    void OnDestroy() override { RemoveBody(); }

protected:
    // Moves the body along with the object (animals walk).
    void MoveBodyTo(engine::Vec2 at);

private:
    static engine::Routine TintRoutine(Hittable* self, engine::Color tint);
    engine::BodyId body_;
};

// What is left of a killed thing for a moment: its picture swells and fades.
class PopEffect : public engine::Object {
public:
    static constexpr float kSeconds = 0.3f;
    engine::PictureId picture = engine::kNoPicture;
    float diameter = 0.6f;
    float age = 0;

    void Update() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
};

// The three pin kinds differ only by their template values and pictures.
enum class PinKind { Normal, Blue, Red };

class FlowerPin : public Hittable {
public:
    PinKind Kind = PinKind::Normal;
};

// A hornet or a bear: walks its five patrol points in a shuffled order, over and over.
class AnimalEnemyScript : public Hittable {
public:
    std::vector<engine::Vec2> PatrolPoints;
    int PatrolIndex = 0;
    engine::Vec2 NextPoint;
    float Speed = 1.0f;
    float threshold = 0.1f;

    // Five random points in `spawnArea`; the animal starts at the first.
    void Initialze(const FieldArea& spawnArea);
    void Update() override;
    // The step of one frame of `dt` seconds (Update's work).
    void Walk(float dt);
};

class HornetScript : public AnimalEnemyScript {};
class BearScript : public AnimalEnemyScript {};

// A launched bee: passes through everything until it falls below CollisionStartYThreshold,
// leaves below OutofBoundsYThreshold or after its life.
class PachinkoBee : public engine::Object {
public:
    int Damage = 1;
    float CollisionStartYThreshold = 0;
    float OutofBoundsYThreshold = 0;
    engine::PictureId Picture = engine::kNoPicture;
    float drawDiameter = 0.4f;

    // Makes the body at the bee's place with its collider off.
    void Setup(const MissionTuning& tuning, engine::PictureId picture);
    void Update() override;
    // Applies the height rules to the body's current place.
    void CheckHeight();
    [[nodiscard]] bool Colliding() const { return colliding_; }
    [[nodiscard]] engine::BodyId Body() const { return body_; }

    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
    void OnDestroy() override;

private:
    static engine::Routine Expire(PachinkoBee* self, float seconds);
    engine::BodyId body_;
    engine::ColliderId collider_;
    bool colliding_ = false;
};

// The launcher at the top of the field.
class PachinkoSpawner : public engine::Object {
public:
    engine::Object* Container = nullptr;
    float SpawnTimer = 0;
    float SpawnInterval = 0.5f;
    bool Shooting = false;
    engine::Slider* AimSlider = nullptr;
    float VerticalForce = 0;
    float MaxH = 0;
    float MinH = 0;
    engine::ClipPtr beeLaunch;
    PachinkoGame* game = nullptr;
    const MissionTuning* tuning = nullptr;
    engine::PictureId BeePicture = engine::kNoPicture;
    engine::PictureId LauncherPicture = engine::kNoPicture;

    void Update() override;
    // Launches one bee with the push of the aim.
    PachinkoBee* Shoot();
    // The horizontal push for the aim slider's value.
    [[nodiscard]] float HorizontalForce() const;
    void ClearBees();
    [[nodiscard]] int BeesInFlight() const;

    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
};

// The pin field: keeps PinCount pins in PinArea, refilled at every death.
class PinSpawnerScript : public engine::Object {
public:
    engine::Object* Container = nullptr;
    FieldArea PinArea;
    int PinCount = 0;
    PachinkoGame* game = nullptr;
    const MissionTuning* tuning = nullptr;
    engine::PictureId NormalPicture = engine::kNoPicture;
    engine::PictureId BluePicture = engine::kNoPicture;
    engine::PictureId RedPicture = engine::kNoPicture;

    // Subscribes the refill to the controller's deaths.
    void Listen();
    void SpawnPins();
    // Removes every pin at once, then fills the field anew.
    void ResetPins();
    [[nodiscard]] int PinsStanding() const;
};

// The field's camera: W/A/S/D move it, Q/E zoom, a drag that does not start on the interface
// pans it, and it stays within CameraBounds.
class PachinkoPinchZoom : public engine::Object {
public:
    engine::Camera* HiveCamera = nullptr;
    engine::Vec2 touchStart;
    float zoomOutMin = 1.0f;
    float zoomOutMx = 30.0f;
    engine::Vec2 HiveCamStartPosObject;
    float startSize = 8.0f;
    bool dragging = false;
    FieldArea CameraBounds;

    void Update() override;
    void ResetCamPos();
    void KeepInBounds();
};

// The children of a container that have not been destroyed (a destroyed one stays a child until
// the frame ends), in order.
template <class F>
void ForEachLive(const engine::Object* container, F&& f) {
    for (const auto& child : container->Children())
        if (engine::Object* o = child.Get(); o && !o->IsDestroyed())
            f(*o);
}
[[nodiscard]] int CountLive(const engine::Object* container);
// Destroys every child of a container; they leave play at the end of the frame.
void DestroyChildren(engine::Object* container);

// A random point in an area: x and y each uniform within it.
engine::Vec2 RandomPointIn(engine::Random& random, const FieldArea& area);

}  // namespace game
