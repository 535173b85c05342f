/*
 * Builds the row of four counters at the top of the menu: honey, smoke, swarms and crystals, plus
 * the button that buys smoke. CreateMainResourceOverlay places the cells from left to right
 * through AddCell, which makes the shared look and hands the empty count texts to the cell's
 * indicator to fill. Start then initializes the swarm and smoke indicators.
 */
#include "menu/main_resource_overlay.h"

#include <array>
#include <string>
#include <utility>

#include "hive/hive_pictures.h"
#include "menu/main_menu.h"
#include "menu/menu_context.h"
#include "menu/smoke_prompt.h"
#include "ui/dialogs.h"
#include "ui/toast.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

// Four cells across the 1080-wide bar, each a picture with a caption over its count. Smoke is
// wider for its buy button, swarms narrower since their count stays small.
constexpr float kMargin = 12.0f;
// Together with five margins these fill the bar: 245 + 305 + 225 + 245 = 1020, and 5 * 12 = 60
// makes 1080. Widening one cell means narrowing another.
constexpr std::array<float, 4> kCellWidths = {245.0f, 305.0f, 225.0f, 245.0f};
// With a margin above and below, 176 + 24 gives the 200 height of kMenuCountersRect.
constexpr float kCellHeight = 176.0f;
constexpr float kIconSize = 80.0f;
constexpr float kTextLeft = kIconSize + 16.0f;
constexpr float kPlusWidth = 52.0f;

constexpr engine::Color kCellColor = engine::Color::Rgb(0x3A2C1E);
constexpr engine::Color kCaptionColor = engine::Color::Rgb(0xC9BCA4);

// T needs a TapHint() and either CrystalCountText, or both CountText and CountDownText. `column`
// indexes kCellWidths, so it must be 0 to 3.
template <class T>
T* AddCell(engine::Scene& scene, engine::Widget* overlay, int column, engine::PictureId picture,
           std::string caption, bool withPlus) {
    // Sums the cells to the left with their margins: column 2 starts at 12 + (245 + 12) + (305 +
    // 12) = 586.
    float x = kMargin;
    for (int i = 0; i < column; ++i)
        x += kCellWidths[static_cast<size_t>(i)] + kMargin;
    const float width = kCellWidths[static_cast<size_t>(column)];
    auto* cell = AddWidget<T>(scene, overlay, {x, kMargin, width, kCellHeight});
    cell->SetName(caption + "Indicator");
    AddPanel(scene, cell, {}, kCellColor, false)->Stretch();

    auto* icon = AddWidget<engine::Image>(scene, cell,
                                          {8, (kCellHeight - kIconSize) / 2, kIconSize, kIconSize});
    icon->picture = picture;
    icon->preserveAspect = true;
    icon->raycastTarget = false;

    const float textWidth = width - kTextLeft - 8.0f;
    // For smoke, textWidth is 305 - 96 - 8 = 201 and countWidth 201 - 56 = 145, so the count ends
    // at 241, 4 short of the "+" at 245. The caption keeps the full width because it ends at y 62,
    // above the button's 74.
    const float countWidth = textWidth - (withPlus ? kPlusWidth + 4.0f : 0.0f);
    // The whole cell answers a tap with what it counts and how that changes; the smoke's "+" is
    // made later, over it.
    AddToastArea(scene, cell, {0, 0, width, kCellHeight}, caption,
                 [cell] { return cell->TapHint(); });
    // The caption is moved from here, so the uses of it above have to stay above.
    auto* name = engine::Text::Create(scene, cell, std::move(caption),
                                      {kTextLeft, 22, textWidth, 40}, 30.0f, kCaptionColor);
    name->halign = engine::HAlign::Left;
    auto* count =
        engine::Text::Create(scene, cell, "", {kTextLeft, 66, countWidth, 86}, 52.0f, kWaxColor);
    count->halign = engine::HAlign::Left;
    count->bold = true;
    // Picks the branch at compile time by whether T has the member, so the other branch's fields
    // needn't exist in T.
    if constexpr (requires { cell->CrystalCountText; }) {
        cell->CrystalCountText = count;
    } else {
        cell->CountText = count;
        // The countdown takes the count's place while no smoke is left.
        auto* countDown = engine::Text::Create(scene, cell, "", {kTextLeft, 66, countWidth, 86},
                                               52.0f, kHoneyColor);
        countDown->halign = engine::HAlign::Left;
        countDown->bold = true;
        countDown->SetActive(false);
        cell->CountDownText = countDown;
    }
    return cell;
}

}  // namespace

void MainResourceOverlay::Start() {
    // Either indicator may be unset on an overlay that wasn't filled by CreateMainResourceOverlay.
    if (SwarmIndicator)
        SwarmIndicator->Init();
    if (SmokeIndicator)
        SmokeIndicator->Init();
}

MainResourceOverlay* CreateMainResourceOverlay(engine::Scene& scene, engine::Widget* parent) {
    UseRunMenu(scene);
    auto* overlay = scene.Create<MainResourceOverlay>();
    overlay->SetName("MainResourceOverlay");
    overlay->SetParent(parent);
    overlay->SetRect(kMenuCountersRect);

    engine::PictureLibrary& pictures = scene.GetEngine().Pictures();
    const HivePictures hive = RegisterHivePictures(pictures);
    overlay->HoneyIndicator =
        AddCell<HoneyIndicator>(scene, overlay, 0, hive.HoneyIcon, "Honey", false);
    overlay->SmokeIndicator =
        AddCell<SmokeIndicator>(scene, overlay, 1, RegisterSmokePicture(pictures), "Smoke", true);
    overlay->SwarmIndicator =
        AddCell<SwarmIndicator>(scene, overlay, 2, hive.Swarm, "Swarms", false);
    overlay->CrystalIndicator =
        AddCell<CrystalIndicator>(scene, overlay, 3, hive.PremiumIcon, "Crystals", false);

    SmokeIndicator* smoke = overlay->SmokeIndicator;
    // Placed from the right edge of the smoke cell, column 1: 305 - 52 - 8 = 245. A child of that
    // cell, so its position is relative to it.
    overlay->BuySmokeButton = engine::Button::Create(
        scene, smoke, "+", {kCellWidths[1] - kPlusWidth - 8.0f, 74, kPlusWidth, 70});
    overlay->BuySmokeButton->color = kHoneyColor;
    // Its face is a glyph; scripts and the dump call it by what it does.
    overlay->BuySmokeButton->automationLabel = "Buy Smoke";
    // The "+" is a text inside the button, so its size and colour are set there rather than on the
    // button.
    if (auto* plus = overlay->BuySmokeButton->FindInChildren<engine::Text>()) {
        plus->fontSize = 56.0f;
        plus->bold = true;
        plus->color = kDarkColor;
    }
    // Captures the smoke cell itself rather than the overlay, so a later change of
    // overlay->SmokeIndicator wouldn't redirect the button.
    overlay->Keep(overlay->BuySmokeButton->onClick.Subscribe([smoke] { smoke->BuySmokeClick(); }));
    return overlay;
}

}  // namespace game
