/*
 * Drives a bee frame by frame and connects it to the sites it builds, the cells it visits and the
 * hive's managers. Update is the hub: it reads the flags and handles that the other methods set
 * (GrabbedByPlayer, BeeSleepState, IsMerging, movingToward, Buildable) and acts on the first that
 * applies. An idle bee calls DoAction, which sets movingToward; Build sets Buildable, and
 * FinishBuild, CancelActions or Trash clears it again. Cells and sites are held through handles,
 * so each use first checks that the target is still in play. Awake must run before drawing order
 * or hit testing mean anything, since it sets the canvas handle and creates the collider.
 */
#include "hive/inside_bee.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/animation.h"
#include "engine/engine.h"
#include "hive/bee_castes.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/level_manager.h"
#include "hive/permanent.h"
#include "hive/resource_manager.h"
#include "hive/thing_actions.h"

namespace game {

namespace {

// A new, dropped or woken bee looks at this many cells nearest to it.
constexpr int kNearestCandidates = 3;

// Moves `from` toward `to` in the plane by at most `maxStep`, keeping its depth.
engine::Vec3 StepToward(engine::Vec3 from, engine::Vec2 to, float maxStep) {
    const engine::Vec2 at = engine::Vec2::MoveTowards(from.XY(), to, maxStep);
    return {at.x, at.y, from.z};
}

// Placeholder colours.
constexpr engine::Color kBodyYellow = engine::Color::Rgb(0xF6C343);
constexpr engine::Color kStripeBrown = engine::Color::Rgb(0x2E2113);
constexpr engine::Color kWingWhite = engine::Color::Rgb(0xEAF4FF, 0.7f);
constexpr engine::Color kOutline = engine::Color::Rgb(0x2E2113);

}  // namespace

// --- BuildableRef ---

BuildableRef::BuildableRef(IBuildable* site) {
    // Every site is a scene object; its handle tells when it has left play.
    if (auto* object = dynamic_cast<engine::Object*>(site)) {
        // A null site, or one that is not a scene object, leaves both members empty. Setting site_
        // without a handle would make Lost() true at once, and Update would take the job for one
        // that vanished.
        object_ = object->GetHandle();
        site_ = site;
    }
}

// --- engine hooks ---

void InsideBee::Awake() {
    // Must come before UpdateSortOrder, which writes through this handle and does nothing while it
    // is empty.
    GrabImageCanvas = this;
    EnableWorldDrawing();
    UpdateSortOrder();
    if (Royal()) {
        hitTest_.Create(*this, kQueenBodyOutline, kColliderTag);
    } else {
        hitTest_.Create(*this, kBodyOutline, kColliderTag);
    }
}

// Tests the object's real class, so it cannot be used from a constructor of InsideBee, where the
// dynamic type is not yet the caste's. Awake runs late enough for it to pick the outline.
bool InsideBee::Royal() const {
    return dynamic_cast<const QueenBee*>(this) || dynamic_cast<const MealQueen*>(this);
}

engine::Vec2 InsideBee::PerchOn(const HexTile& cell) const {
    // Twelve spots round the centre, toward the corners and the sides of the cell.
    static constexpr std::array<engine::Vec2, 12> kSpots = {{{1.0f, 0.0f},
                                                             {0.866f, 0.5f},
                                                             {0.5f, 0.866f},
                                                             {0.0f, 1.0f},
                                                             {-0.5f, 0.866f},
                                                             {-0.866f, 0.5f},
                                                             {-1.0f, 0.0f},
                                                             {-0.866f, -0.5f},
                                                             {-0.5f, -0.866f},
                                                             {0.0f, -1.0f},
                                                             {0.5f, -0.866f},
                                                             {0.866f, -0.5f}}};
    // From the bee's identity and the cell's coordinates, not creation order: how many objects
    // other scenes made before the hive must not move where its bees rest.
    uint64_t mix = 0;
    for (const uint8_t byte : ID.bytes)
        mix = (mix ^ byte) * 0x100000001B3ull;
    mix *= 0x9E3779B97F4A7C15ull;
    // Going through uint32_t stops a negative coordinate from sign-extending over the other half:
    // CoordI 2 and CoordJ -1 pack to 0x00000002FFFFFFFF, not to all ones.
    const auto coords = (static_cast<uint64_t>(static_cast<uint32_t>(cell.CoordI)) << 32) |
                        static_cast<uint32_t>(cell.CoordJ);
    mix ^= coords + 0x7F4A7C15ull + (mix << 6) + (mix >> 2);
    mix *= 0xBF58476D1CE4E5B9ull;
    // The shift uses the upper, better mixed bits; the remainder by 12 is 0 to 11, so the index
    // stays inside the table.
    const engine::Vec2 spot = kSpots[static_cast<size_t>((mix >> 33) % kSpots.size())];
    // With spot {0.5, 0.866} and a perch radius of 0.3 the bee rests about 0.15 right of the
    // centre and 0.26 along y.
    return cell.Position().XY() + spot * kPerchRadius;
}

void InsideBee::Start() {
    // The supply cost is set after the bee is made.
    UpdateSortOrder();
}

void InsideBee::LateUpdate() {
    // The collider follows flights, merges and the finger.
    hitTest_.Follow(*this);
}

// The builder is compared with this bee first, so a site that has since been given to another bee
// keeps its new builder.
void InsideBee::OnDestroy() {
    // A merge destroys bees at work; the site must not keep naming a bee that is gone.
    if (IBuildable* site = Buildable.Get(); site && site->GetBuildingBee() == this)
        site->SetBuildingBee(nullptr);
    hitTest_.Destroy(*this);
}

void InsideBee::DisableCollider() {
    hitTest_.Disable(*this);
}

// The order of the branches is the priority of the states, and each handled state returns. A
// flight comes before a job, which is why Build clears movingToward: otherwise the bee would
// finish its flight before turning to the site.
void InsideBee::Update() {
    const float dt = GetEngine().Time().DeltaTime();
    if (GrabbedByPlayer) {
        IdleTime = 0.0f;
        return;
    }
    // Flight target, job and idle time are left as they are; SetSleep drops the first two on
    // waking.
    if (BeeSleepState == SleepSate::Sleeping)
        return;
    if (IsMerging) {
        // The merge sets moveSpeed so that every bee of the group arrives after the merge time,
        // however far it starts.
        SetPosition(StepToward(Position(), movingTowardPosition.XY(), moveSpeed * dt));
        return;
    }
    if (HiveHex* cell = movingToward.Get()) {
        const engine::Vec2 target = PerchOn(*cell);
        SetPosition(StepToward(Position(), target, moveSpeed * dt));
        if (engine::Vec2::Distance(Position().XY(), target) < MinDistance) {
            // Cells that are not Idle can be targets too, since DoAction falls back on them; the
            // bee then just records the visit. The objective tick is sent whatever Interact
            // returns.
            if (!Buildable && cell->CurrentState == HexState::Idle) {
                Interact(*cell);
                if (LevelManager* levels = LevelsOf(*this))
                    levels->InvokeObjectiveTick();
            }
            // Recorded after Interact, so the next search starts round this cell even if Interact
            // cancelled the bee's actions.
            lastInteracted = static_cast<HexTile*>(cell);
            movingToward = nullptr;
        }
        return;
    }
    if (Buildable.Lost()) {
        // The site went away under the bee (a scaffold revealed by other means, a restore): it
        // must not stay Occupied for a job that no longer exists.
        Buildable = nullptr;
        // Nothing returns here: with the job gone, this same frame goes on to the idle timer
        // below.
        working_ = false;
        BeeState = game::BeeState::Ready;
    }
    if (IBuildable* site = Buildable.Get()) {
        const engine::Vec2 target = Buildable.Object()->Position().XY();
        // At the default speed this is 1.75 * 10 = 17.5 units a second, toward the site's own
        // position and not a perch beside it.
        SetPosition(StepToward(Position(), target, moveSpeed * kWorkFlightFactor * dt));
        // The distance is tested first, so no work is added while the bee is still on its way.
        if (engine::Vec2::Distance(Position().XY(), target) < MinDistance && site->BuildTick(dt))
            FinishBuild();
        return;
    }
    // The comparison is strict and the deciding frame adds no time. With WaitTime 1.5 and frames
    // of 0.5 s the time reaches 2.0 on the fourth frame and DoAction runs on the fifth. The timer
    // restarts even if no cell was chosen.
    if (IdleTime > WaitTime) {
        DoAction();
        IdleTime = 0.0f;
    } else {
        IdleTime += dt;
    }
}

// --- choosing the next cell ---

HexMapScript* InsideBee::CombMap() const {
    if (LevelManager* levels = LevelsOf(*this); levels && levels->InsideHexMap)
        return levels->InsideHexMap;
    return GetScene().FindFirst<HexMapScript>();
}

int InsideBee::NeighborsAround(const HexTile& cell, std::array<HexTile*, 6>& out) {
    int n = 0;
    for (HexTile* neighbor : cell.GetNeighbors())
        if (neighbor && !neighbor->Blocked())
            out[static_cast<size_t>(n++)] = neighbor;
    if (n > 0)
        return n;
    // Reached only when the first pass wrote nothing, so filling starts again at index 0. A
    // blocked cell is accepted here as long as it is Idle.
    for (HexTile* neighbor : cell.GetNeighbors())
        if (neighbor && neighbor->CurrentState == HexState::Idle)
            out[static_cast<size_t>(n++)] = neighbor;
    return n;
}

// Searches outward from the flight target, else from the last cell reached, else from `position`.
// The first of these that exists decides the result, even when it yields 0 cells; DoAction deals
// with that case.
int InsideBee::FindNeighbors(engine::Vec3 position, std::array<HexTile*, 6>& out) const {
    if (const HiveHex* flyingTo = movingToward.Get())
        return NeighborsAround(*flyingTo, out);
    if (const HexTile* last = lastInteracted.Get())
        return NeighborsAround(*last, out);
    const HexMapScript* map = CombMap();
    if (!map)
        return 0;
    return map->NearestHexes(position.XY(), std::span<HexTile*>(out.data(), kNearestCandidates));
}

void InsideBee::DoAction() {
    std::array<HexTile*, 6> found{};
    const int n = FindNeighbors(Position(), found);
    std::array<HiveHex*, 6> candidates{};
    std::array<HiveHex*, 6> idle{};
    int count = 0;
    int idleCount = 0;
    for (int k = 0; k < n; ++k) {
        // Cells of other kinds are dropped, so `count` can be smaller than `n` and both lists are
        // packed from index 0.
        auto* cell = dynamic_cast<HiveHex*>(found[static_cast<size_t>(k)]);
        if (!cell)
            continue;
        candidates[static_cast<size_t>(count++)] = cell;
        if (cell->CurrentState == HexState::Idle)
            idle[static_cast<size_t>(idleCount++)] = cell;
    }
    engine::Random& random = GetEngine().Rng();
    HiveHex* chosen = nullptr;
    if (idleCount > 0) {
        // Used directly as an index, so Range must exclude its upper bound: with idleCount 2 the
        // result has to be 0 or 1.
        chosen = idle[static_cast<size_t>(random.Range(0, idleCount))];
    } else if (count > 0) {
        chosen = candidates[static_cast<size_t>(random.Range(0, count))];
    } else if (HexMapScript* map = CombMap(); map && !map->ActiveHexes.empty()) {
        // Boxed in: a jump across the hive.
        const int pick = random.Range(0, static_cast<int>(map->ActiveHexes.size()));
        chosen = dynamic_cast<HiveHex*>(map->ActiveHexes[static_cast<size_t>(pick)]);
    }
    // May be null, when there is no map or the picked cell is no HiveHex. The bee then stays idle
    // and tries again after another full wait.
    movingToward = chosen;
}

// --- work ---

void InsideBee::GenerateID() {
    // PerchOn hashes this value, so a bee given a new ID alights on other spots.
    ID = NewIdentity(GetEngine().Rng());
}

bool InsideBee::ReadyToBuild() const {
    return BeeState == game::BeeState::Ready && BeeSleepState == SleepSate::Awake;
}

ActionRequirement InsideBee::AvailibleToBuild() const {
    return {ReadyToBuild(), "Bee is Ready"};
}

void InsideBee::Build(IBuildable* site, bool urgent) {
    movingToward = nullptr;
    // Ordering the same site again skips the cancelling, so the site is not trashed by its own new
    // order.
    if (IBuildable* previous = Buildable.Get(); previous && previous != site) {
        previous->CancelConstruction();
        previous->Trash();
    }
    Buildable = nullptr;
    if (!site)
        return;
    PlayHiveSound(*this, "BuildBeeStart");
    site->StartConstruction(this);
    site->SetBuildingState(BuildingState::UnderConstruction);
    // Without `urgent` BeeState is left alone, so a Ready bee can still be grabbed, trashed or
    // sent to another site while it works.
    if (urgent)
        BeeState = game::BeeState::Occupied;
    Buildable = site;
    working_ = true;
}

// The site is copied to a local and the bee freed before anyone is told. Code called from
// FinishConstruction or the level event therefore finds a free bee, and a new job it hands out is
// not wiped afterwards.
void InsideBee::FinishBuild() {
    IBuildable* site = Buildable.Get();
    BeeState = game::BeeState::Ready;
    working_ = false;
    Buildable = nullptr;
    if (!site)
        return;
    site->FinishConstruction();
    site->SetBuildingState(BuildingState::Complete);
    if (ResourceManager* resources = ResourcesOf(*this))
        resources->UpdateBuildingEffect();
    if (LevelManager* levels = LevelsOf(*this))
        levels->InvokeBuildingComplete(site);
}

ActionList InsideBee::Actions() {
    return ActionsOf(*this);
}

void InsideBee::CancelActions() {
    movingToward = nullptr;
    if (IBuildable* site = Buildable.Get()) {
        site->CancelConstruction();
        site->Trash();
        Buildable = nullptr;
        working_ = false;
    }
    lastInteracted = nullptr;
}

void InsideBee::Touched() {
    if (auto* animator = FindInChildren<engine::Animator>())
        animator->SetTrigger("Touched");
}

void InsideBee::SetSleep(bool sleep) {
    LevelManager* levels = LevelsOf(*this);
    if (sleep && BeeSleepState == SleepSate::Awake) {
        if (levels)
            SleepParticles = levels->AddSleepParticles(this);
        // The state test above protects this: saving again while asleep would store the grey as
        // the colour to restore.
        originalColor = ImageColor;
        ImageColor = kSleepGrey;
        BeeSleepState = SleepSate::Sleeping;
        if (levels)
            levels->DoTextFloat("Sleep", Position(), kSleepGrey, kSleepTextSeconds);
        PlayHiveSound(*this, "BeeSleep");
    } else if (!sleep && BeeSleepState == SleepSate::Sleeping) {
        PlayHiveSound(*this, "BeeAwake");
        if (engine::Object* particles = SleepParticles.Get())
            particles->Destroy();
        SleepParticles = nullptr;
        CancelActions();
        Touched();
        ImageColor = originalColor;
        BeeSleepState = SleepSate::Awake;
        if (levels)
            levels->DoTextFloat("Awake", Position(), kSleepGrey, kSleepTextSeconds);
    }
}

void InsideBee::ToggleSleep() {
    if (BeeState == game::BeeState::Occupied)
        return;
    SetSleep(BeeSleepState == SleepSate::Awake);
}

void InsideBee::Trash() {
    if (IBuildable* site = Buildable.Get()) {
        // Cancelled first so that a scaffold, which stays, no longer names this bee.
        site->CancelConstruction();
        site->Trash();
    }
    Buildable = nullptr;
    // Must be set before the recount, because GetSupplyCost then reports 0 and the bee's room is
    // released.
    Trashed = true;
    if (ResourceManager* resources = ResourcesOf(*this))
        resources->UpdatePopulation();
    // Clearing the HUD's selection joins with the input layer (its item-selected event with no
    // item).
    Destroy();
}

// --- IGrabbable ---

void InsideBee::Grabbed() {
    GrabbedByPlayer = true;
    CancelActions();
    Touched();
}

void InsideBee::UnGrabbed() {
    GrabbedByPlayer = false;
    // A cell without a permanent, or one whose permanent is no drop zone, fails the cast and the
    // drop is just a move. DroppedOnHex is cleared either way, so it cannot carry over to the next
    // drag.
    if (HiveHex* cell = DroppedOnHex.Get(); cell && cell->CurrentZonedState == ZonedState::Zoned) {
        if (auto* zone = dynamic_cast<IDropZone*>(cell->ZonedPermanent.Get()))
            zone->DroppedOn(this);
    }
    DroppedOnHex = nullptr;
}

void InsideBee::UpdateSortOrder() {
    // A supply cost of 2 gives 1048576 + 2; a trashed or merging bee counts as 0 and sorts lowest
    // among bees.
    if (engine::Object* canvas = GrabImageCanvas.Get())
        canvas->sortingOrder = kBeeSortingOrder + GetSupplyCost();
}

// --- offline catch-up ---

bool InsideBee::ResumeBuild(IBuildable* site, float elapsedSeconds, bool urgent) {
    Build(site, urgent);
    // Buildable is also empty when the site is not a scene object, and then there is no position
    // to move to.
    if (!site || !Buildable)
        return false;
    const engine::Vec3 at = Position();
    const engine::Vec3 siteAt = Buildable.Object()->Position();
    SetPosition({siteAt.x, siteAt.y, at.z});
    // A level 3 bee away for 60 seconds adds 180 units of work in this single call.
    return site->BuildTick(static_cast<float>(Level) * elapsedSeconds);
}

float InsideBee::AdvanceIdle(float seconds) {
    // The total is not clamped: 40 gathered and then -15 leaves 25, and a larger deduction leaves
    // it negative.
    _idleCreateTime += seconds;
    return _idleCreateTime;
}

// --- drawing ---

void InsideBee::Draw(engine::DrawList& list, const engine::Camera& camera) {
    const engine::Vec2 centre = camera.WorldToScreen(Position().XY());
    const float scale = LossyScale().x;
    if (scale <= 0.0f)
        return;
    // World size to pixels: at 100 pixels per unit and scale 1 the radius is 30, so the box is 60
    // pixels wide.
    const float radius = kDrawRadius * camera.PixelsPerUnit() * scale;
    const engine::Rect box{centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
    if (!box.Overlaps({0.0f, 0.0f, camera.screenSize.x, camera.screenSize.y}))
        return;
    if (BeeImage != engine::kNoPicture) {
        list.Picture(BeeImage, box, ImageColor);
        badge_.Draw(list, box, Level, 0.1f * camera.PixelsPerUnit());
        return;
    }
    DrawPlaceholder(list, centre, radius);
}

void InsideBee::DrawPlaceholder(engine::DrawList& list, engine::Vec2 centre, float radius) {
    // A striped oval body facing right, two wings above it and the level on the body.
    const engine::Color tint = ImageColor;
    const float a = radius;          // half length
    const float b = radius * 0.62f;  // half height
    const float wingR = radius * 0.42f;
    // Drawn first, so the body covers the lower part of the wings. Screen y grows downward, hence
    // the minus for "above".
    list.FillCircle({centre.x - a * 0.2f, centre.y - b * 0.95f}, wingR, kWingWhite * tint);
    list.FillCircle({centre.x + a * 0.25f, centre.y - b * 1.05f}, wingR * 0.85f, kWingWhite * tint);

    constexpr int kOvalPoints = 16;
    std::array<engine::Vec2, kOvalPoints> oval;
    for (int k = 0; k < kOvalPoints; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / kOvalPoints;
        oval[static_cast<size_t>(k)] = {centre.x + a * std::cos(angle),
                                        centre.y + b * std::sin(angle)};
    }
    std::array<engine::Vec2, kOvalPoints> outline;
    for (int k = 0; k < kOvalPoints; ++k) {
        const engine::Vec2 p = oval[static_cast<size_t>(k)];
        // The same oval enlarged by 12% and filled beneath the body, so only a rim stays visible:
        // 3.6 pixels at the ends for a radius of 30.
        outline[static_cast<size_t>(k)] = centre + (p - centre) * 1.12f;
    }
    list.FillPolygon(outline.data(), kOvalPoints, kOutline * tint);
    list.FillPolygon(oval.data(), kOvalPoints, kBodyYellow * tint);

    // Stripes: bands across the oval, each a quad inside it.
    auto halfHeight = [a, b](float x) {
        // Height of the ellipse at x: b at the middle, about 0.84 b at -0.55 a. The clamp keeps
        // rounding from putting a negative number under the root.
        const float t = std::clamp(x / a, -1.0f, 1.0f);
        return b * std::sqrt(1.0f - t * t);
    };
    // Left edges as fractions of the half length; each band is 0.25 a wide, so they cover -0.55 to
    // -0.30 and 0 to 0.25.
    for (const float from : {-0.55f, 0.0f}) {
        const float x0 = a * from;
        const float x1 = x0 + a * 0.25f;
        const std::array<engine::Vec2, 4> band = {
            engine::Vec2{centre.x + x0, centre.y - halfHeight(x0)},
            engine::Vec2{centre.x + x1, centre.y - halfHeight(x1)},
            engine::Vec2{centre.x + x1, centre.y + halfHeight(x1)},
            engine::Vec2{centre.x + x0, centre.y + halfHeight(x0)}};
        list.FillPolygon(band.data(), 4, kStripeBrown * tint);
    }
    // The head end.
    list.FillCircle({centre.x + a * 0.78f, centre.y - b * 0.1f}, radius * 0.16f,
                    kStripeBrown * tint);

    // The text is rebuilt only when the level changes; labelledLevel_ starts at 0, so a level 1
    // bee gets its label on the first draw.
    if (labelledLevel_ != Level) {
        labelledLevel_ = Level;
        levelLabel_ = std::to_string(Level);
    }
    const engine::Rect label{centre.x - a * 0.5f, centre.y + b * 0.9f, a, radius * 0.7f};
    list.Text(levelLabel_, label, radius * 0.6f, engine::Color::White() * tint);
}

}  // namespace game
