/*
 * Plays out the mission's field: bees are launched, fall among pins and animals, take hit points
 * from them and leave. A bee is driven by physics and its object follows the body, while an animal
 * is driven by code and its body follows the object. Contacts arrive from PachinkoGame at
 * Hittable::OnBeeContact, and a kill goes through Die to the controller's death event, which also
 * triggers the pin refill. Bees, pins and animals are counted as children of their containers,
 * where a destroyed child stays until the frame ends. Setup builds the body at the object's
 * current position, so an object is placed before it or moved with MoveBodyTo after.
 */
#include "mission/pachinko_field.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "mission/pachinko_game.h"

namespace game {

namespace {

// Turns a centre and a diameter in world units into a screen rectangle given by its corner. At 50
// pixels per unit a diameter of 2 becomes a box of 100 by 100, starting 50 pixels left of the
// centre.
engine::Rect BoxOn(const engine::Camera& camera, engine::Vec2 world, float diameter) {
    const engine::Vec2 c = camera.WorldToScreen(world);
    const float d = diameter * camera.PixelsPerUnit();
    return {c.x - d / 2, c.y - d / 2, d, d};
}

bool OnScreen(const engine::Camera& camera, const engine::Rect& r) {
    return r.Overlaps({0.0f, 0.0f, camera.screenSize.x, camera.screenSize.y});
}

// t is not clamped, so callers keep it within 0 to 1; OnBeeContact does so because a survivor's
// hit points lie between 0 and the maximum.
engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

int CountLive(const engine::Object* container) {
    int n = 0;
    ForEachLive(container, [&n](engine::Object&) { ++n; });
    return n;
}

// Walking the live list is possible because Destroy does not take the child out of it before the
// frame ends. Nothing is scored, as Die is bypassed.
void DestroyChildren(engine::Object* container) {
    for (const auto& child : container->Children())
        if (engine::Object* o = child.Get())
            o->Destroy();
}

// Takes two values from the generator, x before y; changing that order changes the field that a
// given seed produces.
engine::Vec2 RandomPointIn(engine::Random& random, const FieldArea& area) {
    const float x = random.Range(area.minX, area.maxX);
    const float y = random.Range(area.minY, area.maxY);
    return {x, y};
}

// --- Hittable ---

void Hittable::Setup(const HittableTuning& tuning, PachinkoGame* controller, engine::BodyType type,
                     uint16_t category) {
    HitPointMax = tuning.HitPointMax;
    HitPoints = HitPointMax;
    DiePoints = tuning.DiePoints;
    game = controller;
    // A radius of 0.45 gives a picture 1.0 units wide, so the flower inside it covers the
    // collider's 0.9.
    drawDiameter = 2.0f * tuning.radius / 0.9f;  // the picture's flower fills ~90 % of it
    engine::PhysicsWorld& physics = GetEngine().Physics();
    engine::BodyDef def;
    def.type = type;
    def.position = Position().XY();
    // The raw handle is how PachinkoGame::OnContact gets from a physics contact back to this
    // object.
    def.userData = GetHandle().Raw();
    body_ = physics.CreateBody(def);
    engine::ColliderDef collider;
    collider.shape = engine::ColliderDef::Shape::Circle;
    collider.radius = tuning.radius;
    collider.restitution = tuning.restitution;
    collider.friction = 0.1f;
    collider.userData = GetHandle().Raw();
    collider.categoryBits = category;
    // Only bees are let through the mask, so pins and animals do not push one another.
    collider.maskBits = kBeeCategory;
    physics.AddCollider(body_, collider);
    EnableWorldDrawing();
}

// Zero hit points still count as alive: with a maximum of 2 and a damage of 1 the thing goes 2, 1,
// 0 and dies at the third hit. A maximum of 0 dies at the first.
void Hittable::OnBeeContact(const PachinkoBee& bee) {
    if (IsDestroyed())
        return;  // a second contact in the step that killed it
    HitPoints -= bee.Damage;
    if (HitPoints < 0) {
        if (game && game->sounds)
            game->sounds->PlaySound(DieSound);
        Die();
        return;
    }
    if (game && game->sounds)
        game->sounds->PlaySound(HitSound);
    // The earlier tint has to stop, or its end would turn the picture white before the new tint
    // has had its full second.
    if (tintRoutine != 0)
        StopRoutine(tintRoutine);
    // The tint deepens with the share of hit points lost: 1 of 4 gone gives 0.25, and a survivor
    // at 0 gets the full end colour. The other branch keeps a maximum of 0 from dividing by zero.
    const float t = HitPointMax > 0 ? static_cast<float>(HitPointMax - HitPoints) /
                                          static_cast<float>(HitPointMax)
                                    : 1.0f;
    tintRoutine = StartRoutine(TintRoutine(this, Lerp(HitColorStart, HitColorEnd, t)));
}

engine::Routine Hittable::TintRoutine(Hittable* self, engine::Color tint) {
    self->MainSpriteColor = tint;
    const engine::WaitSeconds second{1.0};
    co_await second;
    self->MainSpriteColor = engine::Color::White();
    // Clearing the id tells the next hit that there is no routine left to stop.
    self->tintRoutine = 0;
}

// The death event goes out before Destroy, so listeners still see a live object with its kind and
// DiePoints, and a pin still counts as standing.
void Hittable::Die() {
    if (IsDestroyed())
        return;
    if (game) {
        if (game->ui)
            game->ui->TextFloat(fmt::format("+{0}", DiePoints), WorldPosition());
        game->InvokePachinkoUnitDied(*this);
    }
    if (MainSprite != engine::kNoPicture) {
        // The effect is given no parent, so it never counts among the pins or animals of a
        // container while it plays.
        auto* pop = GetScene().Create<PopEffect>();
        pop->picture = MainSprite;
        pop->diameter = drawDiameter;
        pop->SetPosition(Position());
        pop->sortingOrder = sortingOrder;
        pop->EnableWorldDrawing();
    }
    Destroy();
}

void PopEffect::Update() {
    age += GetEngine().Time().DeltaTime();
    if (age >= kSeconds)
        Destroy();
}

void PopEffect::Draw(engine::DrawList& list, const engine::Camera& camera) {
    const float t = std::clamp(age / kSeconds, 0.0f, 1.0f);
    // Halfway through, t is 0.5: the picture is 1.35 times its size and half transparent. It ends
    // at 1.7 times and fully clear.
    const engine::Rect box = BoxOn(camera, Position().XY(), diameter * (1.0f + 0.7f * t));
    if (OnScreen(camera, box))
        list.Picture(picture, box, engine::Color::White().WithAlpha(1.0f - t));
}

// May be called twice: ResetPins takes the body away early and OnDestroy calls this again later,
// when the emptied id makes it do nothing.
void Hittable::RemoveBody() {
    if (body_) {
        GetEngine().Physics().DestroyBody(body_);
        body_ = {};
    }
}

// Object and body move together; moving just one would draw the animal in one place and let bees
// hit it in another. The depth is kept.
void Hittable::MoveBodyTo(engine::Vec2 at) {
    localPosition = {at.x, at.y, localPosition.z};
    if (body_)
        GetEngine().Physics().SetTransform(body_, at, 0.0f);
}

void Hittable::Draw(engine::DrawList& list, const engine::Camera& camera) {
    const engine::Rect box = BoxOn(camera, WorldPosition(), drawDiameter);
    if (MainSprite == engine::kNoPicture || !OnScreen(camera, box))
        return;
    list.Picture(MainSprite, box, MainSpriteColor);
}

// --- animals ---

void AnimalEnemyScript::Initialze(const FieldArea& spawnArea) {
    // Needs Setup first, so that the body exists and is moved along to the first patrol point.
    // NextPoint starts at that same point, so the first Walk finds it reached and picks the
    // second.
    engine::Random& random = GetEngine().Rng();
    PatrolPoints.clear();
    PatrolIndex = 0;
    for (int i = 0; i < 5; ++i)
        PatrolPoints.push_back(RandomPointIn(random, spawnArea));
    MoveBodyTo(PatrolPoints.front());
    NextPoint = PatrolPoints.front();
}

void AnimalEnemyScript::Update() {
    Walk(GetEngine().Time().DeltaTime());
}

void AnimalEnemyScript::Walk(float dt) {
    if (PatrolPoints.empty())
        return;
    const engine::Vec2 at = WorldPosition();
    const engine::Vec2 to = NextPoint - at;
    const float d = std::sqrt(to.x * to.x + to.y * to.y);
    // The step is cut to the distance left, so a long frame lands on the point instead of passing
    // it. With Speed 2, dt 0.1 and 5 units to go, the step is 0.2, or 0.04 of the offset.
    const float step = std::min(Speed * dt, d);
    // The test on d also protects the division when the animal already stands on the point.
    if (d > 0.0f && step > 0.0f)
        MoveBodyTo(at + to * (step / d));
    // d is the distance before this frame's move, so arrival may be noticed one frame after the
    // animal gets there.
    if (d < threshold) {
        ++PatrolIndex;
        const int n = static_cast<int>(PatrolPoints.size());
        // PatrolIndex keeps counting up and the remainder picks the point: with five points, 5
        // gives 0, which starts a new round and a new shuffle.
        const int i = PatrolIndex % n;
        if (i == 0) {
            // Fisher-Yates: the next round visits the same points in a new order.
            engine::Random& random = GetEngine().Rng();
            for (int k = 0; k < n; ++k) {
                // j runs from k to n - 1; the upper bound has to be exclusive because j indexes
                // the list.
                const int j = random.Range(k, n);
                std::swap(PatrolPoints[static_cast<size_t>(k)],
                          PatrolPoints[static_cast<size_t>(j)]);
            }
        }
        NextPoint = PatrolPoints[static_cast<size_t>(i)];
    }
}

// --- bees ---

void PachinkoBee::Setup(const MissionTuning& tuning, engine::PictureId picture) {
    // The bee must already stand at the launch point, and the launch force can be applied only
    // after this has made the body.
    Damage = tuning.Damage;
    CollisionStartYThreshold = tuning.CollisionStartYThreshold;
    OutofBoundsYThreshold = tuning.OutofBoundsYThreshold;
    Picture = picture;
    drawDiameter = 2.0f * tuning.beeRadius / 0.8f;
    engine::PhysicsWorld& physics = GetEngine().Physics();
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.position = Position().XY();
    def.gravityScale = tuning.beeGravityScale;
    def.bullet = true;
    def.userData = GetHandle().Raw();
    body_ = physics.CreateBody(def);
    engine::ColliderDef collider;
    collider.shape = engine::ColliderDef::Shape::Circle;
    collider.radius = tuning.beeRadius;
    collider.density = tuning.beeDensity;
    collider.restitution = tuning.beeRestitution;
    collider.friction = 0.1f;
    collider.userData = GetHandle().Raw();
    collider.categoryBits = kBeeCategory;
    collider.maskBits = 0;  // off until the bee is clear of the launcher
    collider_ = physics.AddCollider(body_, collider);
    EnableWorldDrawing();
    sortingOrder = 2;
    StartRoutine(Expire(this, tuning.beeLifeSeconds));
}

// Ends a bee that comes to rest on a pin and would otherwise never fall out, which would keep the
// cooldown waiting for it.
engine::Routine PachinkoBee::Expire(PachinkoBee* self, float seconds) {
    const engine::WaitSeconds life{seconds};
    co_await life;
    self->Destroy();
}

void PachinkoBee::Update() {
    CheckHeight();
}

void PachinkoBee::CheckHeight() {
    if (IsDestroyed())
        return;
    engine::PhysicsWorld& physics = GetEngine().Physics();
    const engine::Vec2 at = physics.Position(body_);
    // Physics owns the movement; the object copies the place so that drawing and the height rules
    // agree with the body.
    localPosition = {at.x, at.y, localPosition.z};
    // The switch goes one way: a bee that bounces back above the threshold goes on colliding.
    if (!colliding_ && at.y < CollisionStartYThreshold) {
        colliding_ = true;
        physics.SetCollisionFilter(collider_, kBeeCategory, kBeeMeets);
    }
    if (at.y < OutofBoundsYThreshold)
        Destroy();
}

void PachinkoBee::Draw(engine::DrawList& list, const engine::Camera& camera) {
    const engine::Rect box = BoxOn(camera, Position().XY(), drawDiameter);
    if (Picture == engine::kNoPicture || !OnScreen(camera, box))
        return;
    // A bee turns the way it flies.
    const engine::Vec2 v = GetEngine().Physics().Velocity(body_);
    // A sideways speed of 5 gives a tilt of 30; from about 6.7 in either direction it stays at 40.
    const float angle = std::clamp(v.x * 6.0f, -40.0f, 40.0f);
    list.Picture(Picture, box, engine::Color::White(), -angle);
}

void PachinkoBee::OnDestroy() {
    GetEngine().Physics().DestroyBody(body_);
    body_ = {};
}

// --- the launcher ---

void PachinkoSpawner::Update() {
    if (!Shooting)
        return;
    // The timer restarts from zero rather than keeping the excess, so a frame launches at most one
    // bee however long it took. A negative start delays the first bee, which StartGame uses.
    SpawnTimer += GetEngine().Time().DeltaTime();
    if (SpawnTimer > SpawnInterval) {
        SpawnTimer = 0;
        Shoot();
    }
}

// Maps the slider's 0 to 1 onto MinH to MaxH: with -10 and 10, an aim of 0.75 gives 5. A missing
// slider aims at the middle.
float PachinkoSpawner::HorizontalForce() const {
    const float aim = AimSlider ? std::clamp(AimSlider->value, 0.0f, 1.0f) : 0.5f;
    return MinH + (MaxH - MinH) * aim;
}

PachinkoBee* PachinkoSpawner::Shoot() {
    if (game && game->sounds)
        game->sounds->PlaySound(beeLaunch);
    auto* bee = GetScene().Create<PachinkoBee>();
    bee->SetName("PachinkoBee");
    // Being a child of Container is what makes the bee count in BeesInFlight and go with
    // ClearBees.
    bee->SetParent(Container);
    bee->SetPosition(Position());
    bee->Setup(*tuning, BeePicture);
    // The push lasts a single physics step, so afterwards gravity and contacts alone shape the
    // flight.
    GetEngine().Physics().ApplyForceForOneStep(bee->Body(), {HorizontalForce(), VerticalForce});
    return bee;
}

void PachinkoSpawner::ClearBees() {
    DestroyChildren(Container);
}

// PachinkoGame's cooldown waits for this to reach zero; bees already destroyed in this frame are
// left out.
int PachinkoSpawner::BeesInFlight() const {
    return CountLive(Container);
}

void PachinkoSpawner::Draw(engine::DrawList& list, const engine::Camera& camera) {
    if (LauncherPicture == engine::kNoPicture)
        return;
    const engine::Vec2 c = camera.WorldToScreen(Position().XY());
    const float w = 2.4f * camera.PixelsPerUnit(), h = w * 0.625f;
    // The mouth sits on the launch point; the body rises above it.
    list.Picture(LauncherPicture, {c.x - w / 2, c.y - h * 0.8f, w, h}, engine::Color::White());
}

// --- the pin field ---

void PinSpawnerScript::Listen() {
    // game has to be set before this call. The refill runs for an animal's death as well as a
    // pin's.
    Keep(game->PachinkoUnitDied.Subscribe([this](Hittable&) { SpawnPins(); }));
}

int PinSpawnerScript::PinsStanding() const {
    int n = 0;
    for (const auto& child : Container->Children())
        if (child.Get())
            ++n;  // a pin dying in this frame still stands until the frame ends
    return n;
}

void PinSpawnerScript::SpawnPins() {
    engine::Random& random = GetEngine().Rng();
    // A pin whose death triggered the call is still counted, so its own place is filled at a later
    // death. A count of zero or below skips the loop.
    const int n = PinCount - PinsStanding();
    for (int k = 0; k < n; ++k) {
        const engine::Vec2 at = RandomPointIn(random, PinArea);
        // Of the 20 equally likely values, 0 gives Red (5 %), 1 to 4 give Blue (20 %) and the
        // other 15 give Normal (75 %).
        const int r = random.Range(0, 20);
        const PinKind kind = r == 0 ? PinKind::Red : r <= 4 ? PinKind::Blue : PinKind::Normal;
        auto* pin = GetScene().Create<FlowerPin>();
        pin->SetName("FlowerPin");
        pin->Kind = kind;
        pin->SetParent(Container);
        pin->SetPosition({at.x, at.y, 0.0f});
        pin->sortingOrder = 1;
        const HittableTuning& values = kind == PinKind::Red    ? tuning->RedPin
                                       : kind == PinKind::Blue ? tuning->BluePin
                                                               : tuning->NormalPin;
        pin->Setup(values, game, engine::BodyType::Static, kPinCategory);
        pin->MainSprite = kind == PinKind::Red    ? RedPicture
                          : kind == PinKind::Blue ? BluePicture
                                                  : NormalPicture;
        pin->HittableType = HittableType::Flower;
        if (game && game->sounds) {
            pin->HitSound = game->sounds->BeeHit;
            pin->DieSound = game->sounds->FlowerDie;
        }
    }
}

void PinSpawnerScript::ResetPins() {
    // Copied first: detaching edits the container's list of children.
    const std::vector<engine::Handle<engine::Object>> pins = Container->Children();
    for (const auto& h : pins) {
        if (engine::Object* o = h.Get()) {
            // The body goes at once, so bees cannot hit an old pin that is only waiting for the
            // frame to end.
            if (auto* pin = dynamic_cast<Hittable*>(o))
                pin->RemoveBody();
            o->Destroy();
            // Detaching takes the pin out of PinsStanding; left attached, the old pins would count
            // as standing and SpawnPins would add too few.
            o->SetParent(nullptr);
        }
    }
    SpawnPins();
}

// --- the camera ---

void PachinkoPinchZoom::Update() {
    if (!HiveCamera)
        return;
    const engine::InputState& input = GetEngine().Input();
    using engine::Key;
    if (input.KeyHeld(Key::W))
        HiveCamera->position.y += 0.1f;
    if (input.KeyHeld(Key::S))
        HiveCamera->position.y -= 0.1f;
    if (input.KeyHeld(Key::A))
        HiveCamera->position.x -= 0.1f;
    if (input.KeyHeld(Key::D))
        HiveCamera->position.x += 0.1f;
    if (input.KeyHeld(Key::Q))
        HiveCamera->orthographicSize += 0.5f;
    if (input.KeyHeld(Key::E))
        HiveCamera->orthographicSize -= 0.5f;
    // A size of zero or below shows nothing (and divides by zero): the zoom keeps its limits.
    HiveCamera->orthographicSize = std::clamp(HiveCamera->orthographicSize, zoomOutMin, zoomOutMx);

    const engine::Vec2 pointer = input.PointerPosition();
    if (input.PointerDown() && !GetEngine().UI().IsPointerOverUI()) {
        dragging = true;
        // Keeps the world point grabbed by the press. A press on the interface never sets
        // dragging, so holding it does not pan.
        touchStart = HiveCamera->ScreenToWorld(pointer);
    } else if (input.PointerUp()) {
        dragging = false;
    } else if (input.PointerHeld() && dragging) {
        // Shifts the camera until the grabbed point is under the pointer again: grabbed at x 3 and
        // now over x 5, the camera moves by -2.
        HiveCamera->position =
            HiveCamera->position + (touchStart - HiveCamera->ScreenToWorld(pointer));
    }
    KeepInBounds();
}

// The centre may go past the bounds by half a view sideways and a quarter of one up or down. With
// bounds of -5 to 5 and a view 10 wide, x stays within -10 to 10. The inner max keeps the upper
// limit from falling below the lower, which std::clamp requires.
void PachinkoPinchZoom::KeepInBounds() {
    const engine::Rect view = HiveCamera->WorldView();
    const float w = view.w, h = view.h;
    HiveCamera->position.x =
        std::clamp(HiveCamera->position.x, CameraBounds.minX - w / 2,
                   std::max(CameraBounds.minX - w / 2, CameraBounds.maxX + w / 2));
    HiveCamera->position.y =
        std::clamp(HiveCamera->position.y, CameraBounds.minY - h / 4,
                   std::max(CameraBounds.minY - h / 4, CameraBounds.maxY + h / 4));
}

// Resets the place alone; the zoom stays as the player left it.
void PachinkoPinchZoom::ResetCamPos() {
    if (!HiveCamera)
        return;
    HiveCamera->position = HiveCamStartPosObject;
}

}  // namespace game
