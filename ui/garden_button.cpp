/*
 * Builds a button that sends the hive camera to the other of its two views and shows where the
 * next press leads. Create wires the press to the camera's toggle, and Update asks the camera each
 * time which view is on, then sets label and picture to the opposite one. The button keeps no view
 * state of its own.
 */
#include "ui/garden_button.h"

#include "engine/engine.h"
#include "hive/hive_pictures.h"
#include "hive/pinch_zoom.h"
#include "ui/dialogs.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr float kLabelSize = 34.0f;
// The picture above the label, and the label's line.
constexpr float kIconSize = 58.0f;
constexpr float kLabelHeight = 38.0f;

}  // namespace

GardenButton* GardenButton::Create(engine::Scene& scene, engine::Widget* parent, engine::Rect rect,
                                   PinchZoom& camera) {
    auto* self = AddWidget<GardenButton>(scene, parent, rect);
    self->SetName("GardenButton");
    self->Camera = &camera;
    self->color = kDarkColor.WithAlpha(0.94f);
    auto* rim = AddPanel(scene, self, {0, 0, rect.w, 6}, kHoneyColor, false);
    rim->SetName("Rim");
    const HivePictures pictures = RegisterHivePictures(scene.GetEngine().Pictures());
    self->GardenPicture = pictures.Tree;
    self->HivePicture = pictures.BeeHive;
    self->Icon = AddWidget<engine::Image>(
        scene, self, {(rect.w - kIconSize) * 0.5f, 10.0f, kIconSize, kIconSize});
    self->Icon->preserveAspect = true;
    self->Icon->raycastTarget = false;
    self->Label = engine::Text::Create(
        scene, self, "", {6.0f, rect.h - kLabelHeight - 4.0f, rect.w - 12.0f, kLabelHeight},
        kLabelSize, kWaxColor);
    self->Label->bold = true;
    self->Keep(self->onClick.Subscribe([self] {
        if (PinchZoom* zoom = self->Camera.Get())
            zoom->ToggleGarden();
    }));
    // Fills the empty label and the picture at once instead of leaving them for the first frame's
    // Update.
    self->Update();
    return self;
}

void GardenButton::Update() {
    // A camera that is gone counts as the comb view, and a press then does nothing.
    const PinchZoom* zoom = Camera.Get();
    const bool garden = zoom && zoom->ShowingGarden();
    const std::string_view label = garden ? kHiveLabel : kGardenLabel;
    if (Label && Label->text != label) {
        Label->text = label;
        // Shrunk to its room rather than run past the button's edge.
        Label->fontSize = kLabelSize;
        // Measured at the full size set just above: a text 200 wide in a room of 150 gets 34 * 150
        // / 200 = 25.5.
        const float width = Label->PreferredSize().x;
        if (width > Label->sizeDelta.x && width > 0.0f)
            Label->fontSize = kLabelSize * Label->sizeDelta.x / width;
    }
    if (Icon)
        Icon->picture = garden ? HivePicture : GardenPicture;
}

}  // namespace game
