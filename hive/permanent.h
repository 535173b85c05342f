// Permanent: the base of everything that stands on a cell of a comb or the garden (buildings,
// resource items, eggs, larvae, the garden's people and lakes). It has a level, the cell it
// lives on, a name and actions for the HUD, an optional construction progress, and the drag and
// drop that moves it to another cell, pushes a neighbour aside or swaps places. A Permanent is a
// scene object; the cell it stands on names it (HexTile::ZonedPermanent) and it names the cell
// back (LivingHex). Destroying it does not free the cell: Trash and the merges un-zone first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/action_framework.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "hive/hit_test_body.h"
#include "hive/interfaces.h"
#include "hive/level_badge.h"
#include "hive/templates.h"

namespace game {

class HexTile;

class Permanent : public engine::Object,
                  public IGrabbable,
                  public ISelectable,
                  public ITrashable,
                  public IBuildable {
public:
    // Speed of the glide onto a new cell, world units per second.
    static constexpr float kPushSpeed = 40.0f;
    // How far a pushed neighbour may be sent: cells examined by the search.
    static constexpr int kPushSearchBudget = 50;
    static constexpr int kConnectedSearchBudget = 500;
    // Drawn size of the level badge, world units.
    static constexpr float kBadgeRadius = 0.1f;
    // Radius of the trigger collider the hit test finds the thing by.
    static constexpr float kColliderRadius = 0.45f;
    static constexpr const char* kColliderTag = "Clickable";

    // --- state ---
    // While dragged: the cell it would be dropped on; else stale or none.
    engine::Handle<HexTile> HoveringHex;
    int Level = 1;
    // Of the merge flight, set by the merge so that every merging thing arrives together.
    float MoveSpeed = 0.0f;
    engine::Vec3 MovingTowardPosition;
    // Target of the glide onto a new cell; empty when not gliding.
    std::optional<engine::Vec3> PushingTowardPosition;
    engine::Handle<HexTile> LivingHex;
    // Taken by a merge or trashed: it flies to MovingTowardPosition and counts for nothing.
    bool IsMerging = false;
    game::BuildingState BuildingState = game::BuildingState::Complete;
    // Construction progress and the work needed, in seconds of bee work.
    float BuildTime = 0.0f;
    float BuildTimeMax = 0.0f;
    // The bee at work on it. The bee clears it when it stops; a handle once bees exist.
    InsideBee* BuildingBee = nullptr;
    // The drawn object whose sorting order is the thing's draw order; the thing itself unless a
    // kind draws on a child.
    engine::Handle<engine::Object> GrabImageCanvas;
    // Taken by a merge or hatch: a drop then does nothing.
    bool FlaggedForDestroy = false;
    // The thing's picture; without one a placeholder disc with the level is drawn.
    engine::PictureId PermanentImage = engine::kNoPicture;
    // Tint at level 1 and at level 6 (resource items).
    engine::Color StartColor = engine::Color::White();
    engine::Color MaxColor = engine::Color::White();
    // The picture's tint (resource items shade by level).
    engine::Color ImageColor = engine::Color::White();
    bool Trashed = false;
    // Distance below which a glide has arrived.
    float threshold = 0.001f;

    // --- the operations every kind shares, in the order kinds override them ---
    [[nodiscard]] virtual std::string PermanentName() const = 0;
    // The kind text: the class name, the key of the save game and the merge manager's tables.
    [[nodiscard]] virtual std::string_view KindText() const = 0;
    [[nodiscard]] std::string SelectedDescription() const override = 0;
    [[nodiscard]] ActionList Actions() override = 0;
    [[nodiscard]] game::BuildingState GetBuildingState() const override { return BuildingState; }
    void SetBuildingState(game::BuildingState state) override { BuildingState = state; }
    void Clicked() override = 0;
    void DoubleClicked() override = 0;
    [[nodiscard]] bool Draggable() override = 0;
    [[nodiscard]] bool CanGrab() override = 0;
    [[nodiscard]] engine::Object* Object() override = 0;
    [[nodiscard]] bool CanTrash() override { return true; }
    // Un-zones its cell, leaves play at the end of the frame and has the hive recount.
    void Trash() override;
    // Plays the "Touched" reaction when the thing has an animator.
    void Grabbed() override;
    // The drop: snap back, move, push the occupant to a free cell or swap with it.
    void UnGrabbed() override;
    [[nodiscard]] virtual bool BlocksFlight() { return true; }
    // World units per second of the glide onto a new cell; a walker goes at its own pace.
    [[nodiscard]] virtual float GlideSpeed() const { return kPushSpeed; }
    // The glide and the merge flight; kinds that grow run this first.
    void Update() override;
    void CancelConstruction() override { BuildingBee = nullptr; }
    void FinishConstruction() override { BuildingBee = nullptr; }
    void StartConstruction(InsideBee* bee) override { BuildingBee = bee; }

    // --- shared, not overridden ---
    // "{name} lv.{level}".
    [[nodiscard]] std::string SelectedName() const final;
    [[nodiscard]] engine::Object* ImgaeCanvas() final { return GrabImageCanvas.Get(); }
    // Sets the drawn object's sorting order to the draw order of LivingHex.
    void UpdateSortOrder() final;
    [[nodiscard]] float GetConstructionProgess() const final { return BuildTime; }
    void SetConstructionProgess(float progress) final { BuildTime = progress; }
    [[nodiscard]] float GetConstructionMax() const final { return BuildTimeMax; }
    void SetConstructionMax(float max) final { BuildTimeMax = max; }
    [[nodiscard]] InsideBee* GetBuildingBee() const final { return BuildingBee; }
    void SetBuildingBee(InsideBee* bee) final { BuildingBee = bee; }
    bool BuildTick(float tick) final;
    // 0.5 s for resource items, 1.5 s for everything else.
    [[nodiscard]] float TrashTime() const final;

    // The nearest free cell (revealed, nothing on it) this thing could be pushed to, random
    // among equally near ones; null when none is within the search budget.
    [[nodiscard]] HexTile* CanPush();
    // While dragged: moves the hover picture to `newHex` and remembers it as the drop target.
    void SetHoveringHex(HexTile* newHex);
    // At least three finished things of item's kind and level anywhere in the scene.
    [[nodiscard]] ActionRequirement Same3Requirement(const Permanent& item) const;
    // This thing touches a group of at least three finished things of its kind and level.
    [[nodiscard]] ActionRequirement ConnectedBySameRequirement() const;
    [[nodiscard]] static bool ConnectedBySame(const Permanent& item, int number);
    // The connected cells holding finished things of item's exact kind and level, item's own
    // cell included when it is finished itself; empty when it is not.
    [[nodiscard]] static std::vector<HexTile*> ConnectedTiles(const Permanent& item);
    // Same concrete class, same level, finished.
    [[nodiscard]] static bool IsSameFinished(const Permanent& candidate, const Permanent& item);

    // --- engine hooks; kinds that override them call these ---
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;

    // Taken by a merge: the hit test no longer finds it.
    void DisableCollider();
    // Draws it `scale` times its size with a hit circle to match (the garden's things stand on
    // larger cells than the comb's).
    void SetSizeInPlace(float scale);
    // It stands in the garden round the hive: nothing of it counts for the hive.
    [[nodiscard]] bool InGarden() const;
    // The hit test's collider; valid while the thing is in play.
    [[nodiscard]] engine::ColliderId Collider() const { return hitTest_.Collider(); }

protected:
    // Set by the resource items' base class, whose trash button is quicker.
    bool resourceItemKind_ = false;
    // Half the drawn picture's width at scale 1, world units (a cell is one unit across).
    float drawRadius_ = 0.36f;

private:
    HitTestBody hitTest_;
    LevelBadge badge_;
    // The placeholder's level label; kept so the draw command's text stays alive.
    std::string levelLabel_;
    int labelledLevel_ = 0;
};

// Permanents of the scene, created on demand (saves and restores, the merge factory's plants).
using PermanentTemplate = Template<Permanent>;

}  // namespace game
