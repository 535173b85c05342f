// The garden's ground, drawn under everything in the hive scene: a striped lawn inside a hedge
// with bushes, gravel paths over the garden's cells, and in the middle the open hive box the comb
// lies in (the scene's background colour), as large as the comb and its building sites and
// growing with them. While a garden thing is dragged the cell it would be dropped on is
// outlined, and a walker's way ahead is dotted. Only what is on the screen is drawn, and nothing
// at all once the hive box fills the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw.h"
#include "engine/object.h"

namespace game {

class HexMapScript;
class OutsideMapScript;

// "Garden/Gravel": a path cell, a pointy-top hexagon corner to corner with a scatter of
// pebbles; registered once.
engine::PictureId RegisterGravelPicture(engine::PictureLibrary& library);

class GardenGround : public engine::Object {
public:
    // Drawn before the comb's cells.
    static constexpr int kSortingOrder = -20000;

    // --- the layout's values, world units ---
    // The lawn, hedge included.
    engine::Rect Lawn;
    // How wide the hedge along the lawn's edge is.
    float HedgeWidth = 1.6f;
    // The lawn's mown stripes, each this high.
    float StripeHeight = 3.0f;
    // The hive box: a hexagon with flat top and bottom round the comb's centre. With a Comb it
    // is fitted round that comb whenever its outline changes.
    engine::Vec2 HiveCentre;
    float HiveBoxRadius = 18.0f;
    // Room between the outermost cells' corners and the middle of the box's wooden rim.
    static constexpr float kBoxRoom = 0.6f;
    // Centres of the path cells, and the corner radius of a garden cell.
    std::vector<engine::Vec2> PathCells;
    float CellRadius = 1.0f;
    // A path cell's gravel (RegisterGravelPicture); plain hexagons without it.
    engine::PictureId GravelPicture = engine::kNoPicture;
    // Bushes along the hedge.
    std::vector<engine::Vec2> Bushes;
    float BushRadius = 1.1f;
    engine::PictureId BushPicture = engine::kNoPicture;
    // The garden whose walkers and drags are shown.
    engine::Handle<OutsideMapScript> Garden;
    // The comb the hive box holds.
    engine::Handle<HexMapScript> Comb;

    void Awake() override;
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;

    // Whether the whole screen lies inside the hive box (then the ground draws nothing).
    [[nodiscard]] bool HiveBoxFillsScreen(const engine::Camera& camera) const;
    // Fits the hive box round the Comb's revealed cells and building sites (kBoxRoom beyond
    // their corners), centred on them, if its outline changed since the last fit; the box
    // stays as it is without revealed cells.
    void FitBoxToComb();

private:
    void DrawMarks(engine::DrawList& list, const engine::Camera& camera) const;
    // A band round the hive box, `from` to `to` world units out from its sides, in `rgb`.
    void DrawBoxRing(engine::DrawList& list, const engine::Camera& camera, float from, float to,
                     uint32_t rgb) const;

    // The Comb's outline version the box was last fitted to.
    uint32_t fittedShape_ = 0;
    bool fitted_ = false;
};

}  // namespace game
