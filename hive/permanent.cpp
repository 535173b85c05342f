/*
 * Moves, draws, drops, trashes and matches the things that stand on hex cells. Update changes the
 * position and LateUpdate then brings the collider along. During a drag SetHoveringHex records the
 * candidate cell in HoveringHex, and UnGrabbed reads it to choose between snapping back, moving,
 * pushing and swapping. Occupancy changes go through the cells' ZonedBy and UnZone; LivingHex is
 * only read here. Both merge requirements rest on IsSameFinished, applied to connected cells or to
 * the whole scene.
 */
#include "hive/permanent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/animation.h"
#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/resource_manager.h"

namespace game {

namespace {

// Placeholder discs: one colour per level, the last one for every higher level.
constexpr std::array<uint32_t, 6> kLevelColours = {0xE8E2D0, 0x7FB069, 0x4F8FC0,
                                                   0x9A6FC4, 0xD9534F, 0xF0A830};

// Capping the step at the distance left prevents overshoot: with 2 units to go and a maxStep of
// 0.5, t is 0.25; with 0.3 to go, t is 1 and the result is the target. The zero check keeps the
// division from producing NaN.
engine::Vec3 StepToward(engine::Vec3 from, engine::Vec3 to, float maxStep, float distance) {
    if (distance <= 0.0f)
        return to;
    const float t = std::min(maxStep, distance) / distance;
    return from + (to - from) * t;
}

bool IsFreeCell(const HexTile& hex) {
    return hex.CurrentState == HexState::Idle && hex.CurrentZonedState == ZonedState::UnZoned;
}

}  // namespace

// --- engine hooks ---

void Permanent::Awake() {
    // A kind that draws on a child must set GrabImageCanvas after this call, which would otherwise
    // overwrite it.
    GrabImageCanvas = this;
    EnableWorldDrawing();
    hitTest_.Create(*this, kColliderRadius, kColliderTag);
}

void Permanent::LateUpdate() {
    // The collider follows glides, merge flights and the finger.
    hitTest_.Follow(*this);
}

void Permanent::OnDestroy() {
    hitTest_.Destroy(*this);
}

void Permanent::Update() {
    const float dt = GetEngine().Time().DeltaTime();
    if (PushingTowardPosition) {
        const engine::Vec3 from = Position();
        const engine::Vec3 target = *PushingTowardPosition;
        const float d = (target - from).Length();
        SetPosition(StepToward(from, target, GlideSpeed() * dt, d));
        // d was measured before this frame's step, so the glide normally ends one frame after the
        // thing lands, when d is about zero.
        if (d < threshold)
            PushingTowardPosition.reset();
    }
    // Nothing here ends the flight: once arrived, the thing is held at MovingTowardPosition for as
    // long as IsMerging stays set.
    if (IsMerging) {
        const engine::Vec3 from = Position();
        const float d = (MovingTowardPosition - from).Length();
        SetPosition(StepToward(from, MovingTowardPosition, MoveSpeed * dt, d));
    }
}

void Permanent::Draw(engine::DrawList& list, const engine::Camera& camera) {
    const engine::Vec2 centre = camera.WorldToScreen(Position().XY());
    const float ppu = camera.PixelsPerUnit();
    // Things that grow with their progress are scaled; a thing at scale 0 is not drawn.
    const float scale = LossyScale().x;
    if (scale <= 0.0f)
        return;
    const float radius = drawRadius_ * ppu * scale;
    const engine::Rect box{centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
    if (!box.Overlaps({0.0f, 0.0f, camera.screenSize.x, camera.screenSize.y}))
        return;
    if (PermanentImage != engine::kNoPicture) {
        list.Picture(PermanentImage, box, ImageColor);
        // The badge radius leaves out the thing's scale, so the number stays readable while a
        // thing is still small.
        badge_.Draw(list, box, Level, kBadgeRadius * ppu);
        return;
    }
    // Levels 1 to 6 map to indices 0 to 5; level 9 clamps to 6 and takes the last colour.
    const size_t shade = static_cast<size_t>(std::clamp(Level, 1, 6) - 1);
    // A thing still being built shows faded until it is finished.
    const float alpha = BuildingState == game::BuildingState::Complete ? 1.0f : 0.5f;
    list.FillCircle(centre, radius, engine::Color::Rgb(0x3B2A12, alpha));
    list.FillCircle(centre, radius * 0.86f, engine::Color::Rgb(kLevelColours[shade], alpha));
    if (labelledLevel_ != Level) {
        labelledLevel_ = Level;
        levelLabel_ = std::to_string(Level);
    }
    list.Text(levelLabel_, box, radius, engine::Color::Rgb(0x2A1E0C));
}

void Permanent::DisableCollider() {
    hitTest_.Disable(*this);
}

void Permanent::SetSizeInPlace(float scale) {
    localScale = {scale, scale};
    // The collider is rebuilt because its radius is given at creation; a scale of 2 makes it 0.9.
    // The drawing needs no such step, since Draw reads the scale every frame.
    hitTest_.Destroy(*this);
    hitTest_.Create(*this, kColliderRadius * scale, kColliderTag);
}

bool Permanent::InGarden() const {
    // A thing without a cell gives a null cast and so counts as not in the garden.
    return dynamic_cast<const OutsideHex*>(LivingHex.Get()) != nullptr;
}

// --- shared operations ---

std::string Permanent::SelectedName() const {
    return fmt::format("{0} lv.{1}", PermanentName(), Level);
}

void Permanent::UpdateSortOrder() {
    HexTile* hex = LivingHex.Get();
    engine::Object* canvas = GrabImageCanvas.Get();
    if (!hex || !canvas)
        return;
    const HexMapScript* map = hex->ParentMap.Get();
    if (!map)
        return;
    canvas->sortingOrder = map->SortingOrderOf(*hex);
}

bool Permanent::BuildTick(float tick) {
    // Progress is not capped at BuildTimeMax, so further ticks after completion return true again.
    BuildTime += tick;
    return BuildTime >= BuildTimeMax;
}

float Permanent::TrashTime() const {
    return resourceItemKind_ ? 0.5f : 1.5f;
}

void Permanent::Trash() {
    if (HexTile* hex = LivingHex.Get())
        hex->UnZone();
    // Must be set before the recounts below, which run while the thing is still in the scene until
    // the frame ends.
    IsMerging = true;
    Destroy();
    Trashed = true;
    if (ResourceManager* resources = ResourcesOf(*this)) {
        resources->UpdatePopulation();
        resources->UpdateBuildingEffect();
    }
}

void Permanent::Grabbed() {
    if (auto* animator = FindInChildren<engine::Animator>())
        animator->SetTrigger("Touched");
}

void Permanent::SetHoveringHex(HexTile* newHex) {
    HexTile* old = HoveringHex.Get();
    if (newHex == old)
        return;
    // Only HiveHex cells have a hover picture; for other cells, or null, the cast fails and just
    // the drop target changes.
    if (auto* oldHive = dynamic_cast<HiveHex*>(old))
        oldHive->UnHighlightHover();
    if (auto* newHive = dynamic_cast<HiveHex*>(newHex))
        newHive->HighlightHover();
    HoveringHex = newHex;
}

void Permanent::UnGrabbed() {
    HexTile* target = HoveringHex.Get();
    if (auto* hive = dynamic_cast<HiveHex*>(target))
        hive->UnHighlightHover();
    // Checked after the highlight is removed, so a thing taken by a merge in mid-drag leaves no
    // lit cell behind.
    if (FlaggedForDestroy)
        return;
    HexTile* home = LivingHex.Get();
    if (!target || target == home) {
        if (home)
            home->ZonedBy(this, true);
        return;
    }
    // From here there are three outcomes: an empty target is simply taken, an occupant with a free
    // cell in reach is pushed there, and otherwise it swaps into the dragged thing's old cell.
    // CanPush runs before home is un-zoned, so a home that is still zoned is not offered as the
    // free cell.
    Permanent* occupant =
        target->CurrentZonedState == ZonedState::Zoned ? target->ZonedPermanent.Get() : nullptr;
    if (!occupant || occupant == this) {
        if (home)
            home->UnZone();
    } else if (HexTile* free = occupant->CanPush()) {
        if (home)
            home->UnZone();
        free->ZonedBy(occupant, false);
    } else if (home) {
        // A swap: the old cell stays zoned, now by the occupant.
        home->ZonedBy(occupant, false);
    }
    // Comes last in every branch, because a cell names a single occupant and the previous one has
    // to be rehoused first.
    target->ZonedBy(this, true);
}

HexTile* Permanent::CanPush() {
    HexTile* home = LivingHex.Get();
    HexMapScript* map = home ? home->ParentMap.Get() : nullptr;
    if (!map)
        return nullptr;
    return map->BreadthFirstSearch(&IsFreeCell, *home, kPushSearchBudget, 1);
}

bool Permanent::IsSameFinished(const Permanent& candidate, const Permanent& item) {
    // Only the candidate must be finished, not the item. typeid compares the concrete classes, so
    // a derived kind does not match its base.
    return candidate.BuildingState == game::BuildingState::Complete &&
           candidate.Level == item.Level && typeid(candidate) == typeid(item);
}

std::vector<HexTile*> Permanent::ConnectedTiles(const Permanent& item) {
    HexTile* home = item.LivingHex.Get();
    HexMapScript* map = home ? home->ParentMap.Get() : nullptr;
    if (!map)
        return {};
    auto same = [&item](const HexTile& hex) {
        if (hex.CurrentZonedState != ZonedState::Zoned)
            return false;
        const Permanent* p = hex.ZonedPermanent.Get();
        return p && IsSameFinished(*p, item);
    };
    return map->BreadthFirstSearchAll(same, *home, kConnectedSearchBudget, 1);
}

bool Permanent::ConnectedBySame(const Permanent& item, int number) {
    // The item's own cell counts when it is finished, so a number of 3 means itself and two
    // others.
    return static_cast<int>(ConnectedTiles(item).size()) >= number;
}

ActionRequirement Permanent::ConnectedBySameRequirement() const {
    return {ConnectedBySame(*this, 3), "Connected by same 3 " + PermanentName()};
}

ActionRequirement Permanent::Same3Requirement(const Permanent& item) const {
    int count = 0;
    // Position plays no part here, and a finished item is counted as one of the three.
    for (const Permanent* p : GetScene().All<Permanent>())
        if (IsSameFinished(*p, item))
            ++count;
    return {count >= 3, "Have same 3 " + PermanentName()};
}

}  // namespace game
