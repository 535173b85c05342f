// GardenButton: the HUD's way out to the garden in one step. It reads "Garden" over the comb
// and eases the hive camera out to the garden round the hive; over the garden it reads "Hive"
// and eases back to the comb framed. Its label and picture follow the camera, so they are right
// however the player got there (the wheel and the pinch stop at the garden's view too). One per
// hive HUD with a garden.
#pragma once

#include <string_view>

#include "engine/ui.h"

namespace game {

class PinchZoom;

class GardenButton : public engine::Button {
public:
    static constexpr std::string_view kGardenLabel = "Garden";
    static constexpr std::string_view kHiveLabel = "Hive";

    engine::Handle<PinchZoom> Camera;
    engine::Text* Label = nullptr;
    engine::Image* Icon = nullptr;
    engine::PictureId GardenPicture = engine::kNoPicture;
    engine::PictureId HivePicture = engine::kNoPicture;

    // A button at `rect` of `parent` that toggles `camera` between the comb and the garden.
    static GardenButton* Create(engine::Scene& scene, engine::Widget* parent, engine::Rect rect,
                                PinchZoom& camera);

    // The label and picture of where a press goes.
    void Update() override;
};

}  // namespace game
