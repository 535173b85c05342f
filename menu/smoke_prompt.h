// The smoke prompt: buys missing smoke with crystals. A slider picks how much, from none up to
// the free smoke capacity or what the crystals pay for, whichever is less; the purchase lands at
// once and a reward flash announces it. With smoke full it says so and how smoke comes back, and
// sells nothing. Common keeps one for every scene.
#pragma once

#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/draw.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace game {

// Above the menu and its loading screen, below the shared dialogs and the reward flash.
inline constexpr int kSmokePromptSortOrder = 850;

class PromptCanvas : public engine::Canvas {
public:
    engine::Image* BeforeImage = nullptr;
    engine::Text* BeforeText = nullptr;
    engine::Image* AfterImage = nullptr;
    engine::Text* AfterText = nullptr;
    engine::Text* CountText = nullptr;
    // Smoke to buy, and the most that can be bought now.
    int Count = 1;
    int BuyMax = 1;
    // Crystals per smoke.
    int GemCost = 10;
    engine::Slider* AmountSlider = nullptr;
    engine::Button* CancelButton = nullptr;
    engine::Button* OKButton = nullptr;
    engine::Text* TitleText = nullptr;
    // What the prompt shows to buy smoke, and what it shows instead while smoke is full.
    engine::Widget* BuyParts = nullptr;
    engine::Widget* FullParts = nullptr;
    engine::Text* FullText = nullptr;
    engine::Button* FullOKButton = nullptr;

    // Opens with the slider's range set to what can be bought. With smoke full it opens on
    // FullParts, which sell nothing; with too few crystals it stays closed and flashes "No Smoke
    // Availible".
    void ShowPrompt();
    void UpdateUI();
    void SliderChanged();
    void NoClick();
    // Closes, takes the crystals and gives the smoke at once, stored, and flashes the smoke.
    void YesClick();
    [[nodiscard]] bool IsShown() const { return ActiveSelf(); }
    // Open on the smoke-is-full message.
    [[nodiscard]] bool ShowsFull() const {
        return IsShown() && FullParts && FullParts->ActiveSelf();
    }
};

// "every hour", "every 2 hours", "every 30 minutes": in the largest unit that divides `period`.
[[nodiscard]] std::string EveryPeriod(engine::Ticks period);

// What the prompt says under its "Smoke is full (n/max)" title: nothing is sold, and how often
// one comes back once some is used (`period`: the run's regeneration period, if it has one).
[[nodiscard]] std::string SmokeFullText(std::optional<engine::Ticks> period);

// The smoke puff of the counters and the prompt ("Menu/Smoke"), added once to `library`.
engine::PictureId RegisterSmokePicture(engine::PictureLibrary& library);

// Built hidden on its own canvas in `scene`.
PromptCanvas* CreatePromptCanvas(engine::Scene& scene);

}  // namespace game
