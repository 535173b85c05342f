// FlowerScript: a pollen flower of the garden. It stands on a garden cell (which it keeps
// zoned, with nothing placed on it, so that nothing is put down or walks there) and gives its
// pollen a tap at a time. Once its pollen is used up it adds one wax to the open hive and rests:
// greyed out and untouchable for ExhaustTime seconds of game time, then full again.
#pragma once

#include <string>

#include "engine/draw.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "hive/hit_test_body.h"
#include "hive/interfaces.h"

namespace game {

class HexTile;

class FlowerScript : public engine::Object,
                     public IGrabbable,
                     public ISelectable,
                     public IProgressable,
                     public IPictured {
public:
    static constexpr const char* kName = "Pollen Flower";
    // Pollen one tap takes.
    static constexpr float kPollenPerTap = 1.0f;

    // --- the template's values and the flower's state ---
    // Pollen when full; scaled by level at every Setup.
    float PollenMax = 3.0f;
    float CurrentPollen = 0.0f;
    engine::PictureId FlowerImage = engine::kNoPicture;
    bool IsExhausted = false;
    int Level = 1;
    // Rest, seconds of game time.
    int ExhaustTime = 60;
    engine::Color ExhaustedColor = engine::Color::Rgb(0x8C8C84);
    // The picture's tint: white, or ExhaustedColor while resting.
    engine::Color ImageColor = engine::Color::White();
    // The garden cell it grows on.
    engine::Handle<HexTile> Cell;
    // Wax it has given the hive since it was planted.
    int WaxGiven = 0;
    // Half the drawn picture's width at scale 1, world units (a comb cell is one unit across).
    float DrawRadius = 0.55f;

    // PollenMax x trunc(1.15^(Level - 1)), in place; the pollen is full again.
    void Setup();
    // Full again and touchable, drawn in its own colours.
    void Unhide();
    // Resting: untouchable and greyed out.
    void Hide();
    // Starts the rest: Hide now, Unhide after ExhaustTime.
    void ExhaustWait();
    // A tap's worth of pollen; false when resting or empty.
    bool TakePollen();
    // Drawn `scale` times its size, with a hit circle to match.
    void SetSizeInPlace(float scale);

    // --- engine hooks ---
    void Awake() override;
    // Setup, then Unhide, once its level is set.
    void Start() override;
    // Used up and not resting: one wax for the hive, and the rest begins.
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;

    // --- what the input and the HUD see ---
    [[nodiscard]] std::string SelectedName() const override;
    [[nodiscard]] std::string SelectedDescription() const override;
    [[nodiscard]] ActionList Actions() override { return {}; }
    [[nodiscard]] bool Draggable() override { return false; }
    [[nodiscard]] bool CanGrab() override { return !IsExhausted; }
    // A press takes a tap's pollen (a click is told at the press and again at a quick release,
    // so the press is the one that counts once).
    void Grabbed() override;
    void UnGrabbed() override {}
    [[nodiscard]] engine::Object* Object() override { return IsDestroyed() ? nullptr : this; }
    void Clicked() override {}
    void DoubleClicked() override {}
    [[nodiscard]] engine::Object* ImgaeCanvas() override { return this; }
    // Drawn in the order of the things on the garden's cells.
    void UpdateSortOrder() override;
    [[nodiscard]] int GetMax() override;
    [[nodiscard]] int GetProgress() override;
    [[nodiscard]] engine::PictureId SelectedPicture(engine::Color& tint) const override;

    [[nodiscard]] engine::ColliderId Collider() const { return hitTest_.Collider(); }

private:
    static engine::Routine Rest(FlowerScript* self);

    HitTestBody hitTest_;
};

}  // namespace game
