/*
 * Runs a flower's cycle of being tapped, running empty, resting and refilling, with IsExhausted
 * and CurrentPollen as the shared state. A press reaches Grabbed, which only lowers the pollen;
 * Update later finds it used up, pays out the wax and starts the Rest routine, which hides the
 * flower, waits and refills it through Unhide and Setup. The hit circle is made in Awake, so it
 * exists before Start enables it, and it follows the flower in LateUpdate.
 */
#include "garden/flower_script.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/saturating.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/level_manager.h"
#include "hive/permanent.h"
#include "hive/resource_manager.h"

namespace game {

namespace {

constexpr engine::Color kWaxYellow{1.0f, 0.92f, 0.0f, 1.0f};
constexpr float kFloatSeconds = 1.5f;

}  // namespace

void FlowerScript::Setup() {
    // The factor is whole: 1 up to level 5, 2 at levels 6 and 7.
    const double factor = std::trunc(std::pow(1.15, static_cast<double>(Level) - 1.0));
    PollenMax = static_cast<float>(PollenMax * factor);
    CurrentPollen = PollenMax;
}

void FlowerScript::Unhide() {
    Setup();
    hitTest_.Enable(*this);
    IsExhausted = false;
    ImageColor = engine::Color::White();
}

void FlowerScript::Hide() {
    hitTest_.Disable(*this);
    IsExhausted = true;
    ImageColor = ExhaustedColor;
}

void FlowerScript::ExhaustWait() {
    StartRoutine(Rest(this));
}

engine::Routine FlowerScript::Rest(FlowerScript* self) {
    self->Hide();
    // ExhaustTime is read once, as the wait begins, so changing it during a rest affects only the
    // next one.
    co_await engine::WaitSeconds{static_cast<double>(self->ExhaustTime)};
    self->Unhide();
}

bool FlowerScript::TakePollen() {
    if (IsExhausted || CurrentPollen <= 0.0f)
        return false;
    // The clamp lets a last part-tap count: with 0.5 left, the tap succeeds and leaves exactly 0.
    CurrentPollen = std::max(CurrentPollen - kPollenPerTap, 0.0f);
    return true;
}

void FlowerScript::SetSizeInPlace(float scale) {
    localScale = {scale, scale};
    const bool resting = IsExhausted;
    // The circle is made anew because its radius is given at creation. It comes from the base
    // radius, so `scale` is absolute: passing 2 twice still gives double size. A resting flower
    // must have its new circle disabled again, or it could be touched.
    hitTest_.Destroy(*this);
    hitTest_.Create(*this, Permanent::kColliderRadius * scale, Permanent::kColliderTag);
    if (resting)
        hitTest_.Disable(*this);
}

void FlowerScript::Awake() {
    EnableWorldDrawing();
    hitTest_.Create(*this, Permanent::kColliderRadius, Permanent::kColliderTag);
}

void FlowerScript::Start() {
    Setup();
    Unhide();
    UpdateSortOrder();
}

void FlowerScript::Update() {
    // The IsExhausted test keeps a resting flower, whose pollen stays at 0, from paying wax on
    // every update.
    if (CurrentPollen > 0.0f || IsExhausted)
        return;
    // Straight into the stock, past its capacity and without telling anyone: a gift.
    if (ResourceManager* resources = ResourcesOf(*this)) {
        int32_t& wax = resources->RawResources.BeesWax;
        wax = engine::SaturatingAdd(wax, 1);
        ++WaxGiven;
        if (LevelManager* levels = LevelsOf(*this))
            levels->DoTextFloat("+1 Wax", Position(), kWaxYellow, kFloatSeconds);
    }
    // Outside the check above, so the flower rests even when there is no resource manager to take
    // the wax.
    ExhaustWait();
}

void FlowerScript::LateUpdate() {
    hitTest_.Follow(*this);
}

void FlowerScript::OnDestroy() {
    hitTest_.Destroy(*this);
}

void FlowerScript::Grabbed() {
    if (!TakePollen())
        return;
    // The HUD's bar shows what is left; a puff of pollen says the tap took some.
    if (LevelManager* levels = LevelsOf(*this))
        levels->DoResourceCollectParticles(Position());
}

std::string FlowerScript::SelectedName() const {
    return fmt::format("{0} lv.{1}", kName, Level);
}

std::string FlowerScript::SelectedDescription() const {
    return IsExhausted ? "Resting" : "Tap it to gather its pollen";
}

// Without a cell or its map, the current sorting order stays as it is.
void FlowerScript::UpdateSortOrder() {
    const HexTile* cell = Cell.Get();
    const HexMapScript* map = cell ? cell->ParentMap.Get() : nullptr;
    if (!map)
        return;
    // As a thing standing on the cell would be.
    sortingOrder = map->SortingOrderOf(*cell);
}

int FlowerScript::GetMax() {
    return static_cast<int>(std::ceil(std::max(PollenMax, 0.0f)));
}

// Rounds up, so 0.2 pollen shows as 1 and the bar reads 0 only when nothing is left.
int FlowerScript::GetProgress() {
    return static_cast<int>(std::ceil(std::max(CurrentPollen, 0.0f)));
}

engine::PictureId FlowerScript::SelectedPicture(engine::Color& tint) const {
    tint = ImageColor;
    return FlowerImage;
}

void FlowerScript::Draw(engine::DrawList& list, const engine::Camera& camera) {
    if (FlowerImage == engine::kNoPicture)
        return;
    const engine::Vec2 centre = camera.WorldToScreen(Position().XY());
    // Half the box's side in pixels: radius 0.55 at scale 2 and 100 pixels per unit gives 110, a
    // box 220 wide.
    const float r = DrawRadius * LossyScale().x * camera.PixelsPerUnit();
    const engine::Rect box{centre.x - r, centre.y - r, 2.0f * r, 2.0f * r};
    if (box.Overlaps({0.0f, 0.0f, camera.screenSize.x, camera.screenSize.y}))
        list.Picture(FlowerImage, box, ImageColor);
}

}  // namespace game
