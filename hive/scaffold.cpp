/*
 * Tracks the building work on a hidden cell and draws it as a hexagon that fills up radially.
 * BuildTick adds work and reports when it is done, but changes nothing else; the cell is revealed
 * only when FinishConstruction is called. Progress lives in BuildTime, which starting and
 * finishing leave untouched.
 */
#include "hive/scaffold.h"

#include <algorithm>

#include "engine/engine.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/level_manager.h"

namespace game {

namespace {

// A fresh green over the pale scaffold outline, so the progress reads at a glance.
constexpr uint32_t kFillColour = 0x5FD35B;
constexpr float kFillAlpha = 0.75f;
// The fill sits inside the drawn outline.
constexpr float kFillShare = 0.8f;
constexpr engine::Color kFloatYellow{1.0f, 0.92f, 0.0f, 1.0f};
constexpr float kFloatSeconds = 3.0f;

engine::Picture FillHex() {
    engine::Picture p;
    // The same path Awake searches by.
    p.path = Scaffold::kFillPicture;
    p.width = p.height = 128;
    p.Hexagon({64.0f, 64.0f}, 64.0f, engine::Color::Rgb(kFillColour));
    return p;
}

}  // namespace

void Scaffold::Awake() {
    engine::PictureLibrary& pictures = GetEngine().Pictures();
    fillPicture_ = pictures.Find(kFillPicture);
    if (fillPicture_ == engine::kNoPicture)
        fillPicture_ = pictures.Add(FillHex());
    // Just above the cell it stands on, under everything placed.
    sortingOrder = kHexSortingOrder + 1;
    EnableWorldDrawing();
}

float Scaffold::FillAmount() const {
    // Written as a negated test so that a NaN maximum gives 0 too, along with zero and negative
    // ones.
    if (!(BuildTimeMax > 0.0f))
        return 0.0f;
    return std::clamp(BuildTime / BuildTimeMax, 0.0f, 1.0f);
}

bool Scaffold::BuildTick(float tick) {
    BuildTime += tick;
    // Strictly greater: with a maximum of 10 and ticks of 2.5, the fourth tick reaches 10 and
    // returns false, the fifth returns true.
    return BuildTime > BuildTimeMax;
}

void Scaffold::StartConstruction(InsideBee* bee) {
    BuildingBee = bee;
    PlayHiveSound(*this, "BuildStart");
}

void Scaffold::FinishConstruction() {
    BuildingBee = nullptr;
    const engine::Vec3 at = Position();
    // Revealing the cell removes this scaffold at the end of the frame.
    if (HexTile* hex = ParentHex.Get()) {
        // The cell is shown first, then its neighbours are offered. If the cell is gone, the
        // effects and the sound below still play.
        hex->SetToShowing();
        hex->EnableNeighborsForBuild();
    }
    if (LevelManager* levels = LevelsOf(*this)) {
        levels->DoTextFloat("Expand", at, kFloatYellow, kFloatSeconds);
        levels->DoBuildComplete(at);
    }
    PlayHiveSound(*this, "BuildEnd");
}

void Scaffold::Draw(engine::DrawList& list, const engine::Camera& camera) {
    const HexTile* hex = ParentHex.Get();
    // Stops the fill as soon as the cell leaves the scaffolding state, even if this object still
    // exists.
    if (!hex || hex->CurrentState != HexState::Scaffolding)
        return;
    const float fill = FillAmount();
    if (fill <= 0.0f)
        return;
    const auto* hive = dynamic_cast<const HiveHex*>(hex);
    const float radius = hive ? hive->DrawRadius : 0.5f;
    const engine::Vec2 centre = camera.WorldToScreen(Position().XY());
    // The hexagon's width in pixels: a radius of 0.5 at 40 pixels per unit gives 2 * 0.5 * 0.8 *
    // 40 = 32.
    const float size = 2.0f * radius * kFillShare * camera.PixelsPerUnit();
    const engine::Rect dest{centre.x - size * 0.5f, centre.y - size * 0.5f, size, size};
    if (!dest.Overlaps({0.0f, 0.0f, camera.screenSize.x, camera.screenSize.y}))
        return;
    engine::DrawCommand& cmd =
        list.Picture(fillPicture_, dest, engine::Color::White().WithAlpha(kFillAlpha));
    cmd.fill = engine::FillMethod::Radial360;
    cmd.fillAmount = fill;
}

}  // namespace game
