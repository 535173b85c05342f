#include "garden/garden_things.h"

#include <array>
#include <cmath>

#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"

namespace game {

// --- GardenWalker ---

GardenWalker::GardenWalker() {
    // A person stands taller than a comb thing: the picture fills most of the garden cell.
    drawRadius_ = 0.55f;
}

bool GardenWalker::Walkable(const HexTile& cell) {
    return cell.Placable();
}

void GardenWalker::Grabbed() {
    StopWalking();
    // A step under way would pull it out of the finger.
    PushingTowardPosition.reset();
}

float GardenWalker::GlideSpeed() const {
    return Walking() ? kWalkSpeed : Permanent::GlideSpeed();
}

bool GardenWalker::WalkTo(HexTile& target) {
    HexTile* home = LivingHex.Get();
    HexMapScript* map = home ? home->ParentMap.Get() : nullptr;
    if (!map || target.ParentMap.Get() != map)
        return false;
    if (&target == home) {
        StopWalking();
        return true;
    }
    const auto settled = map->AStarPath(*home, target, &Walkable);
    if (!settled)
        return false;
    route_ = AStarSearch::Route(*settled);
    next_ = 1;
    return true;
}

void GardenWalker::StopWalking() {
    route_.clear();
    next_ = 0;
}

HexTile* GardenWalker::Destination() const {
    return route_.empty() ? nullptr : route_.back();
}

std::span<HexTile* const> GardenWalker::RouteAhead() const {
    if (route_.empty())
        return {};
    return std::span<HexTile* const>(route_).subspan(next_);
}

void GardenWalker::Update() {
    Permanent::Update();
    if (route_.empty() || PushingTowardPosition)
        return;
    if (next_ >= route_.size()) {
        StopWalking();
        return;
    }
    HexTile* home = LivingHex.Get();
    HexTile* step = route_[next_];
    if (!home) {
        StopWalking();
        return;
    }
    if (!Walkable(*step)) {
        // Something was put down on the way since: round it, or stay.
        HexTile* target = route_.back();
        if (!Walkable(*target) || !WalkTo(*target))
            StopWalking();
        return;
    }
    home->UnZone();
    step->ZonedBy(this, false);
    ++next_;
}

// --- Lake ---

Lake::Lake() {
    // The water covers the whole cell: a hexagon one spacing across its flats (scale 1).
    drawRadius_ = 1.0f / std::sqrt(3.0f);
    // A hair larger, so that neighbouring water cells leave no seam.
    drawRadius_ *= 1.03f;
}

engine::Object* Lake::Object() {
    return IsDestroyed() ? nullptr : this;
}

void Lake::OnDestroy() {
    if (HexTile* cell = LivingHex.Get()) {
        const Permanent* standing = cell->ZonedPermanent.Get();
        if (!standing || standing == this)
            cell->UnZone();
    }
    Permanent::OnDestroy();
}

void Lake::Draw(engine::DrawList& list, const engine::Camera& camera) {
    Permanent::Draw(list, camera);
    const HexTile* cell = LivingHex.Get();
    if (!cell || PushingTowardPosition || IsMerging)
        return;
    const float radius = drawRadius_ * LossyScale().x * camera.PixelsPerUnit();
    const engine::Vec2 centre = camera.WorldToScreen(Position().XY());
    if (!engine::Rect{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}.Overlaps(
            {0.0f, 0.0f, camera.screenSize.x, camera.screenSize.y}))
        return;
    // The edge from corner k to k + 1 (clockwise from the top) faces the neighbour listed k-th.
    const std::array<engine::Vec2, 6> corner = HexCorners(centre, radius);
    const std::array<const HexTile*, 6> facing = {cell->UpRight,  cell->Right, cell->DownRight,
                                                  cell->DownLeft, cell->Left,  cell->UpLeft};
    const float shore = std::max(2.0f, radius * 0.14f);
    for (size_t k = 0; k < 6; ++k) {
        const HexTile* n = facing[k];
        const Permanent* there = n ? n->ZonedPermanent.Get() : nullptr;
        if (there && there->KindText() == kKind)
            continue;
        list.Line(corner[k], corner[(k + 1) % 6], shore, engine::Color::Rgb(0xD9C89A));
    }
}

}  // namespace game
