// A scaffold: the construction site standing on a hidden cell that is offered for building. The
// cell that made it owns the link (HexTile's scaffold handle); the scaffold names its cell in
// ParentHex. A worker builds it; once the work is strictly past its maximum the cell is revealed,
// the scaffold leaves and the new cell's hidden neighbours are offered in turn. A bee called away
// leaves its progress behind for the next one.
#pragma once

#include <functional>

#include "engine/draw.h"
#include "engine/object.h"
#include "hive/interfaces.h"

namespace engine {
class Scene;
}

namespace game {

class HexTile;

class Scaffold : public engine::Object, public IBuildable {
public:
    // Seconds of bee work of the template, before the upgrades adjust it.
    static constexpr float kBuildTime = 10.0f;
    static constexpr const char* kName = "Scaffold";
    static constexpr const char* kDescription = "Build Hex Here";
    // The progress fill drawn over the cell's scaffold picture, by resource path.
    static constexpr const char* kFillPicture = "Hive/ScaffoldFill";

    float BuildTime = 0.0f;
    float BuildTimeMax = kBuildTime;
    game::BuildingState BuildingState = game::BuildingState::UnderConstruction;
    InsideBee* BuildingBee = nullptr;
    // The cell this scaffold would reveal; absent once that cell is gone.
    engine::Handle<HexTile> ParentHex;

    // The share of the work done, 0..1, as the fill shows it.
    [[nodiscard]] float FillAmount() const;

    [[nodiscard]] game::BuildingState GetBuildingState() const override { return BuildingState; }
    void SetBuildingState(game::BuildingState state) override { BuildingState = state; }
    [[nodiscard]] engine::Object* Object() override { return IsDestroyed() ? nullptr : this; }
    // True once the work is strictly past BuildTimeMax.
    bool BuildTick(float tick) override;
    // An abandoned scaffold stays.
    void Trash() override {}
    [[nodiscard]] InsideBee* GetBuildingBee() const override { return BuildingBee; }
    void SetBuildingBee(InsideBee* bee) override { BuildingBee = bee; }
    [[nodiscard]] float GetConstructionProgess() const override { return BuildTime; }
    void SetConstructionProgess(float progress) override { BuildTime = progress; }
    [[nodiscard]] float GetConstructionMax() const override { return BuildTimeMax; }
    void SetConstructionMax(float max) override { BuildTimeMax = max; }
    void StartConstruction(InsideBee* bee) override;
    // The progress stays; another bee continues from it.
    void CancelConstruction() override { BuildingBee = nullptr; }
    // Reveals ParentHex (which removes this scaffold) and offers its hidden neighbours.
    void FinishConstruction() override;

    void Awake() override;
    // A radial fill of the work done over the cell's scaffold picture; nothing at 0.
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;

private:
    engine::PictureId fillPicture_ = engine::kNoPicture;
};

// The scaffold template of a cell: makes an unplaced scaffold in `scene`.
using ScaffoldTemplate = std::function<Scaffold*(engine::Scene& scene)>;

}  // namespace game
