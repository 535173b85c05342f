// InsideBee: the base of the eight bee castes. A bee flies over the comb on its own: it waits a
// moment, picks a nearby revealed cell, flies there and interacts with it (the castes differ in
// what that does). Ordered to build, it flies to the site and works on it until it is finished.
// Bees are not placed on cells; they use cells only as targets and obstacles. A bee is a scene
// object (under the merge manager's queen container) and draws itself above every placed thing.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/draw.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "hive/hit_test_body.h"
#include "hive/interfaces.h"
#include "hive/level_badge.h"
#include "record/text_formats.h"

namespace game {

class HexMapScript;
class HexTile;
class HiveHex;

enum class BeeState : int { Ready = 0, Occupied = 1 };
enum class SleepSate : int { Awake = 0, Sleeping = 1 };

// What a bee works on. Reads as none once the site has left play, so a bee never reaches into a
// destroyed item or scaffold.
class BuildableRef {
public:
    BuildableRef() = default;
    BuildableRef(IBuildable* site);  // NOLINT(google-explicit-constructor): stands in for a pointer
    BuildableRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] IBuildable* Get() const { return object_.Get() ? site_ : nullptr; }
    IBuildable* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The scene object of the site; null when there is none.
    [[nodiscard]] engine::Object* Object() const { return object_.Get(); }
    // There was a site, and it has left play without the bee finishing it.
    [[nodiscard]] bool Lost() const { return site_ && !object_.Get(); }

private:
    engine::Handle<engine::Object> object_;
    IBuildable* site_ = nullptr;
};

class InsideBee : public engine::Object,
                  public IGrabbable,
                  public ISelectable,
                  public ISupply,
                  public ITrashable,
                  public IProgressable {
public:
    // Template values every caste starts from; a caste may change them in its constructor.
    static constexpr float kMoveSpeed = 1.75f;         // world units per second
    static constexpr float kMinDistance = 0.05f;       // arrival distance, world units
    static constexpr float kWaitTime = 1.5f;           // idle seconds before the next flight
    static constexpr float kWorkFlightFactor = 10.0f;  // a bee called to work hurries
    static constexpr float kTrashTime = 1.5f;
    // Bees draw on their own layer above every placed thing (and the cells' draw orders).
    static constexpr int kBeeSortingOrder = 1 << 20;
    // The hit test finds a bee by its drawn body (head, abdomen and sting; wings and legs are
    // left out): convex outlines round the bee's position, world units at scale 1, traced from
    // the pictures (hive_pictures.cpp) drawn kDrawRadius each way. Queens are drawn larger.
    static constexpr std::array<engine::Vec2, 8> kBodyOutline = {{{0.194f, 0.087f},
                                                                  {0.143f, 0.137f},
                                                                  {-0.106f, 0.137f},
                                                                  {-0.222f, 0.022f},
                                                                  {-0.222f, -0.004f},
                                                                  {-0.117f, -0.109f},
                                                                  {0.09f, -0.109f},
                                                                  {0.194f, -0.005f}}};
    static constexpr std::array<engine::Vec2, 7> kQueenBodyOutline = {{{0.229f, 0.055f},
                                                                       {0.178f, 0.107f},
                                                                       {-0.128f, 0.107f},
                                                                       {-0.26f, -0.025f},
                                                                       {-0.137f, -0.149f},
                                                                       {0.098f, -0.149f},
                                                                       {0.229f, -0.018f}}};
    // A circle round the bee's position that holds either outline.
    static constexpr float kColliderRadius = 0.3f;
    static constexpr const char* kColliderTag = "InsideBee";
    // Half the drawn bee's length, world units (a cell is one unit across).
    static constexpr float kDrawRadius = 0.3f;
    // A bee alights this far from a cell's centre: the thing on the
    // cell stays in sight and can be tapped at its middle, and bees sharing a cell spread out.
    static constexpr float kPerchRadius = 0.3f;
    static constexpr engine::Color kSleepGrey{0.55f, 0.55f, 0.55f, 1.0f};
    static constexpr float kSleepTextSeconds = 1.0f;

    // --- state ---
    // Harvester and Military queens: meals needed before laying, added to the level.
    int HoneyMax = 0;
    // Harvester and Military queens: meals since the last laying.
    int HoneyCollected = 0;
    int Level = 1;
    // The cell the bee is flying to; none when not on a flight.
    engine::Handle<HiveHex> movingToward;
    // The cell the bee last reached; none at first and after its actions are cancelled.
    engine::Handle<HexTile> lastInteracted;
    // Target of the merge flight, set by the merge.
    engine::Vec3 movingTowardPosition;
    float baseSpeed = kMoveSpeed;
    float moveSpeed = kMoveSpeed;
    // A flight ends when the bee is closer than this to its target.
    float MinDistance = kMinDistance;
    // What the bee is building or producing; none when free.
    BuildableRef Buildable;
    // Idle seconds since the last decision; a decision is made once it exceeds WaitTime.
    float IdleTime = 0.0f;
    float WaitTime = kWaitTime;
    bool Hungry = true;
    int FullNess = 0;
    int FullNessPerEat = 0;
    // Full level and the progress bar's maximum (0 hides the bar).
    int FullNessMax = 0;
    // While dragged: the hive cell under the bee (kept up to date by the input layer).
    engine::Handle<HiveHex> DroppedOnHex;
    // Taken by a merge: it flies to movingTowardPosition and counts for nothing.
    bool IsMerging = false;
    bool Trashed = false;
    bool GrabbedByPlayer = false;
    game::BeeState BeeState = game::BeeState::Ready;
    SleepSate BeeSleepState = SleepSate::Awake;
    // The bee's identity in the save game (links a construction site to its builder).
    Identity ID;
    // Population room the bee uses; set when the bee is made.
    int SupplyCost = 1;
    // The drawn object whose sorting order the HUD raises while the bee is selected.
    engine::Handle<engine::Object> GrabImageCanvas;
    // The bee's picture by caste and level; without one a placeholder bee is drawn.
    engine::PictureId BeeImage = engine::kNoPicture;
    // The picture's tint (grey while asleep).
    engine::Color ImageColor = engine::Color::White();
    engine::Handle<engine::Object> SleepParticles;
    // The tint before sleeping, restored on waking.
    engine::Color originalColor = engine::Color::White();
    // Idle seconds gathered by the offline catch-up.
    float _idleCreateTime = 0.0f;

    // --- the operations castes override ---
    [[nodiscard]] std::string SelectedName() const override = 0;
    [[nodiscard]] std::string SelectedDescription() const override = 0;
    [[nodiscard]] ActionList Actions() override;
    // Picks the next cell to fly to.
    virtual void DoAction();
    // The bee reached `cell` (always Idle); true when it did something there.
    virtual bool Interact(HiveHex& cell) = 0;
    void DoubleClicked() override {}
    // Trashes what it was working on, leaves play and has the hive recount.
    void Trash() override;
    [[nodiscard]] bool CanTrash() override { return BeeState == game::BeeState::Ready; }
    // The kind text: the class name, the key of the save game and the merge manager's tables.
    [[nodiscard]] virtual std::string_view KindText() const = 0;

    // --- IGrabbable ---
    [[nodiscard]] bool Draggable() override { return true; }
    [[nodiscard]] bool CanGrab() override { return BeeState == game::BeeState::Ready; }
    // Held by the player: whatever it was doing is cancelled.
    void Grabbed() override;
    // Released where it is; a placed thing under it that is a drop zone is told.
    void UnGrabbed() override;
    [[nodiscard]] engine::Object* Object() override { return IsDestroyed() ? nullptr : this; }
    void Clicked() override {}
    [[nodiscard]] engine::Object* ImgaeCanvas() override { return GrabImageCanvas.Get(); }
    // Bees sort among themselves by population cost, above every placed thing.
    void UpdateSortOrder() override;

    // --- ISupply, IProgressable, ITrashable ---
    [[nodiscard]] int GetSupplyCost() override { return Trashed || IsMerging ? 0 : SupplyCost; }
    [[nodiscard]] int GetMax() override { return FullNessMax; }
    [[nodiscard]] int GetProgress() override { return FullNess; }
    [[nodiscard]] float TrashTime() const override { return kTrashTime; }

    // --- work ---
    void GenerateID();
    [[nodiscard]] bool ReadyToBuild() const;
    [[nodiscard]] bool AvailibleForActions() const { return ReadyToBuild(); }
    // "Bee is Ready": Ready and Awake.
    [[nodiscard]] ActionRequirement AvailibleToBuild() const;
    // The filter of the level-up conditions.
    [[nodiscard]] bool CanMerge(const InsideBee& other) const {
        return other.BeeState == game::BeeState::Ready;
    }
    // Starts work on `site`, abandoning (and trashing) what the bee worked on before. An urgent
    // job (ordered by the player) keeps the bee Occupied until it is finished.
    void Build(IBuildable* site, bool urgent);
    // The site is done: it is completed, the hive recounts and hears of it, the bee is free.
    void FinishBuild();
    // Stops the flight and the job (an item in production is destroyed) and forgets the last
    // cell, so the next flight starts from the cells nearest to the bee.
    void CancelActions();
    // Asleep the bee halts where it is (its job waits); waking cancels the job. Asking for the
    // state it is already in does nothing.
    void SetSleep(bool sleep);
    // The player's tap on the bee's picture; an Occupied bee is not toggled.
    void ToggleSleep();
    [[nodiscard]] bool IsWorking() const { return working_; }

    // Where the bee alights on `cell`: one of twelve spots round its centre, always the same for
    // this bee and cell.
    [[nodiscard]] engine::Vec2 PerchOn(const HexTile& cell) const;
    // Whether the bee is drawn as a queen (a larger body).
    [[nodiscard]] bool Royal() const;

    // The cells the bee may fly to next, written to `out`; returns how many.
    int FindNeighbors(engine::Vec3 position, std::array<HexTile*, 6>& out) const;

    // --- offline catch-up ---
    // Builds `site` for `elapsedSeconds` at Level work units a second, the bee on the site;
    // true when the site is finished (the caller then calls FinishBuild).
    bool ResumeBuild(IBuildable* site, float elapsedSeconds, bool urgent);
    // Adds to the idle time gathered offline (negative to deduct time spent building); returns
    // the new total.
    float AdvanceIdle(float seconds);
    void ResetIdleBuildTime() { _idleCreateTime = 0.0f; }

    // --- engine hooks ---
    void Awake() override;
    void Start() override;
    // The work cycle: held, asleep, merging, flying, working or idle, on scaled time.
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;

    // Taken by a merge: the hit test no longer finds it.
    void DisableCollider();
    // The hit test's collider; valid while the bee is in play.
    [[nodiscard]] engine::ColliderId Collider() const { return hitTest_.Collider(); }

protected:
    // The hive's comb: the level manager's map, else the scene's only map.
    [[nodiscard]] HexMapScript* CombMap() const;
    // Plays the "Touched" reaction when the bee has an animator.
    void Touched();

private:
    // Around `cell`: neighbours that are not blocked, else neighbours that are revealed.
    static int NeighborsAround(const HexTile& cell, std::array<HexTile*, 6>& out);
    void DrawPlaceholder(engine::DrawList& list, engine::Vec2 centre, float radius);

    bool working_ = false;
    HitTestBody hitTest_;
    LevelBadge badge_;
    // The placeholder's level label; kept so the draw command's text stays alive.
    std::string levelLabel_;
    int labelledLevel_ = 0;
};

}  // namespace game
