/*
 * Runs the purchase of smoke from opening to reward, on a canvas that CreatePromptCanvas builds
 * once and leaves hidden. ShowPrompt works out how much can be bought and shows one of two sets of
 * widgets, BuyParts or FullParts. While it is open, the slider feeds Count through SliderChanged,
 * and UpdateUI turns Count, GemCost and the save game's crystals into the labels and the state of
 * the buy button. YesClick hides the canvas, makes the purchase, and then tells the rest of the
 * menu through DataChanged.
 */
#include "menu/smoke_prompt.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "hive/hive_pictures.h"
#include "menu/menu_context.h"
#include "menu/menu_feedback.h"
#include "operations/smoke.h"
#include "record/game_loader.h"
#include "record/save_data.h"
#include "ui/dialogs.h"
#include "ui/fly_to_counter.h"
#include "ui/shared_services.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr float kTextSize = 48.0f;
constexpr engine::Color kCancelColor = engine::Color::Rgb(0xF2E2BA);

// Starts empty and bold; the caller fills in the text, and FullText switches the bold off again.
engine::Text* AddLabel(engine::Scene& scene, engine::Widget* parent, engine::Rect rect,
                       float size) {
    auto* t = engine::Text::Create(scene, parent, "", rect, size, kDarkColor);
    t->bold = true;
    return t;
}

engine::Button* AddButton(engine::Scene& scene, engine::Widget* parent, std::string label,
                          engine::Rect rect, engine::Color color) {
    return AddTextButton(scene, parent, std::move(label), rect, color, kDarkColor, kTextSize);
}

engine::Picture SmokePuff() {
    engine::Picture p;
    p.path = "Menu/Smoke";
    struct Puff {
        engine::Vec2 at;
        float r;
    };
    // Centre and radius of each puff. The ink discs are drawn 4 units larger, so a puff of radius
    // 24 lies on a disc of 28 and shows a rim 4 wide.
    static constexpr Puff kPuffs[] = {{{40.0f, 84.0f}, 24.0f},
                                      {{66.0f, 62.0f}, 30.0f},
                                      {{92.0f, 80.0f}, 24.0f},
                                      {{64.0f, 94.0f}, 22.0f},
                                      {{84.0f, 40.0f}, 16.0f}};
    // Ink rims first, then the fills over them, so the puffs read as one cloud with an outline.
    for (const Puff& puff : kPuffs)
        p.Circle(puff.at, puff.r + 4.0f, engine::Color::Rgb(0x4A4038));
    for (const Puff& puff : kPuffs)
        p.Circle(puff.at, puff.r, engine::Color::Rgb(0xD9D4CB));
    // The highlights are partly transparent and must come after the fills they lighten.
    p.Circle({58.0f, 54.0f}, 10.0f, engine::Color::Rgb(0xFFFFFF, 0.7f));
    p.Circle({36.0f, 78.0f}, 7.0f, engine::Color::Rgb(0xFFFFFF, 0.6f));
    return p;
}

}  // namespace

// Tries hours, then minutes, then seconds, and takes the first that divides the period evenly: 120
// minutes gives "every 2 hours", but 90 minutes gives "every 90 minutes". The period must be above
// zero, since zero would read "every 0 hours"; SmokeFullText sorts that out before calling.
std::string EveryPeriod(engine::Ticks period) {
    using namespace std::chrono;
    const auto every = [](int64_t n, const char* one, const char* many) {
        return n == 1 ? fmt::format("every {0}", one) : fmt::format("every {0} {1}", n, many);
    };
    if (period % hours{1} == engine::Ticks{0})
        return every(period / hours{1}, "hour", "hours");
    if (period % minutes{1} == engine::Ticks{0})
        return every(period / minutes{1}, "minute", "minutes");
    // Part seconds are dropped, and a period shorter than one second is raised to 1, so it reads
    // "every second" and not "every 0 seconds".
    return every(std::max<int64_t>(1, period / seconds{1}), "second", "seconds");
}

// Without a period, or with one that is not positive, the promise that smoke comes back is left
// out.
std::string SmokeFullText(std::optional<engine::Ticks> period) {
    // Regeneration runs only below the maximum: the first smoke used starts the period.
    if (!period || *period <= engine::Ticks{0})
        return "There is none to buy.";
    return fmt::format(
        "There is none to buy. Each honey harvest uses one, and one comes back {0} "
        "until smoke is full again.",
        EveryPeriod(*period));
}

// Looks before adding, so the repeated calls from this prompt share one picture and one id.
engine::PictureId RegisterSmokePicture(engine::PictureLibrary& library) {
    if (const engine::PictureId id = library.Find("Menu/Smoke"); id != engine::kNoPicture)
        return id;
    return library.Add(SmokePuff());
}

void PromptCanvas::ShowPrompt() {
    const SaveData* save = MenuSaveOf(*this);
    if (!save)
        return;
    const RunData& run = save->CurrentRunData;
    // A count above the maximum is treated as full too, so the free room worked out further down
    // is at least 1.
    if (run.SmokeCount >= run.SmokeMax) {
        // Nothing to sell: say so, and when smoke comes back, rather than offer a purchase.
        BuyMax = 0;
        TitleText->text = fmt::format("Smoke is full ({0}/{1})", run.SmokeCount, run.SmokeMax);
        FullText->text = SmokeFullText(RegenTime(run));
        BuyParts->SetActive(false);
        FullParts->SetActive(true);
        SetActive(true);
        return;
    }
    // The title is set again because an earlier opening may have left the "Smoke is full" text in
    // it.
    TitleText->text = "Buy Smoke";
    BuyParts->SetActive(true);
    FullParts->SetActive(false);
    // Whole division: 35 crystals at 10 each pay for 3. A GemCost of 0 counts as nothing
    // affordable instead of dividing by zero.
    const int affordable = GemCost != 0 ? save->PremiumCurrency / GemCost : 0;
    // With 3 of 5 smoke held and 3 affordable, the free room of 2 is the limit.
    BuyMax = std::min(run.SmokeMax - run.SmokeCount, affordable);
    if (BuyMax > 0) {
        AmountSlider->minValue = 0.0f;
        AmountSlider->maxValue = static_cast<float>(BuyMax);
        // The slider still holds the choice from the last opening, so it is set again once the new
        // limits are in place. No change is announced, which is why Count and the labels are
        // updated by hand below.
        AmountSlider->SetValueWithoutNotify(AmountSlider->value);
        SetActive(true);
        Count = static_cast<int>(AmountSlider->value);
        UpdateUI();
    } else {
        SetActive(false);
        FlashReward(GetEngine(), "No Smoke Availible", nullptr);
    }
}

void PromptCanvas::UpdateUI() {
    const SaveData* save = MenuSaveOf(*this);
    const int crystals = save ? save->PremiumCurrency : 0;
    // With Count 2, GemCost 10, 35 crystals and BuyMax 3, this reads "20/35" and the line below
    // "2/3".
    BeforeText->text = fmt::format("{0}/{1}", Count * GemCost, crystals);
    AfterText->text = fmt::format("{0}/{1}", Count, BuyMax);
    CountText->text = fmt::format("{0}", Count);
    // The slider goes down to 0, so an empty purchase has to be ruled out here as well as one the
    // crystals do not cover.
    OKButton->interactable = crystals >= GemCost * Count && Count > 0;
    CancelButton->interactable = true;
}

void PromptCanvas::SliderChanged() {
    Count = static_cast<int>(AmountSlider->value);
    UpdateUI();
}

void PromptCanvas::NoClick() {
    SetActive(false);
}

void PromptCanvas::YesClick() {
    SetActive(false);
    SaveData* save = MenuSaveOf(*this);
    if (!save)
        return;
    // Paid and stored in this frame; the flash only announces it.
    const SmokePurchase bought = BuySmoke(*save, Count, GemCost);
    // The canvas is already hidden, so a failed purchase just closes the prompt, with no flash and
    // no DataChanged.
    if (!bought.Done())
        return;
    // Taken from the purchase's result, not from Count and GemCost, so the amounts announced are
    // those it reports.
    const int count = bought.Smoke;
    const int price = bought.CrystalsSpent;
    // The crystals fly from the OK button to their counter and the smoke to its own; both count.
    if (OKButton) {
        const HivePictures hive = RegisterHivePictures(GetEngine().Pictures());
        FlyToMenuCounter(GetEngine(), MenuCounter::Crystals, hive.PremiumIcon, *OKButton,
                         SpentAmount(price), kSpentOffset);
        FlyToMenuCounter(GetEngine(), MenuCounter::Smoke,
                         RegisterSmokePicture(GetEngine().Pictures()), *OKButton,
                         fmt::format("+{}", count), kGivenOffset);
    }
    // Raised after the purchase, so that listeners read the new amounts.
    if (SharedServices* common = MenuServicesOf(*this))
        common->InvokeDataChanged();
    FlashReward(GetEngine(), fmt::format("+{0} Smoke", count), nullptr);
}

PromptCanvas* CreatePromptCanvas(engine::Scene& scene) {
    UseRunMenu(scene);
    auto* canvas = scene.Create<PromptCanvas>();
    canvas->SetName("PromptCanvas");
    canvas->sortOrder = kSmokePromptSortOrder;
    engine::PictureLibrary& pictures = scene.GetEngine().Pictures();
    const HivePictures hive = RegisterHivePictures(pictures);

    // Catches every press so the menu under the open prompt cannot be touched.
    auto* backdrop = AddPanel(scene, canvas, {}, kDarkColor.WithAlpha(0.7f), true);
    backdrop->Stretch();
    auto* box = AddPanel(scene, backdrop, {90, 560, 900, 800}, kHoneyColor, true);
    // Inset by 10 on each side, so the box's honey colour stays visible as a border.
    AddPanel(scene, box, {}, kWaxColor, false)->Stretch(10, 10, 10, 10);

    canvas->TitleText = AddLabel(scene, box, {40, 40, 820, 80}, 56.0f);
    canvas->TitleText->text = "Buy Smoke";

    // One container for everything needed to buy, so ShowPrompt can swap it for FullParts with a
    // single call. It fills the box, so the positions inside are the box's own.
    auto* buy = AddWidget<engine::Widget>(scene, box, {});
    buy->Stretch();
    canvas->BuyParts = buy;
    // The three columns are centred at 200, 450 and 700 of the box's 900: this picture spans 110
    // to 290 and the text under it 50 to 350, both around 200.
    canvas->BeforeImage = AddWidget<engine::Image>(scene, buy, {110, 150, 180, 180});
    canvas->BeforeImage->picture = hive.PremiumIcon;
    canvas->BeforeImage->preserveAspect = true;
    canvas->BeforeText = AddLabel(scene, buy, {50, 340, 300, 70}, kTextSize);
    canvas->CountText = AddLabel(scene, buy, {350, 170, 200, 140}, 96.0f);
    canvas->AfterImage = AddWidget<engine::Image>(scene, buy, {610, 150, 180, 180});
    canvas->AfterImage->picture = RegisterSmokePicture(pictures);
    canvas->AfterImage->preserveAspect = true;
    canvas->AfterText = AddLabel(scene, buy, {550, 340, 300, 70}, kTextSize);

    canvas->AmountSlider = AddWidget<engine::Slider>(scene, buy, {80, 450, 740, 90});
    // Whole steps mean that the cast to int in SliderChanged loses nothing.
    canvas->AmountSlider->wholeNumbers = true;
    canvas->AmountSlider->value = 1.0f;
    // The value passed in is ignored, because SliderChanged reads it from the slider.
    canvas->Keep(canvas->AmountSlider->onValueChanged.Subscribe(
        [canvas](float) { canvas->SliderChanged(); }));

    canvas->CancelButton = AddButton(scene, buy, "Cancel", {60, 610, 360, 140}, kCancelColor);
    canvas->OKButton = AddButton(scene, buy, "Buy", {480, 610, 360, 140}, kHoneyColor);
    canvas->Keep(canvas->CancelButton->onClick.Subscribe([canvas] { canvas->NoClick(); }));
    canvas->Keep(canvas->OKButton->onClick.Subscribe([canvas] { canvas->YesClick(); }));

    auto* full = AddWidget<engine::Widget>(scene, box, {});
    full->Stretch();
    canvas->FullParts = full;
    auto* puff = AddWidget<engine::Image>(scene, full, {380, 130, 140, 140});
    puff->picture = RegisterSmokePicture(pictures);
    puff->preserveAspect = true;
    canvas->FullText = AddLabel(scene, full, {60, 290, 780, 290}, 44.0f);
    canvas->FullText->wrap = true;
    canvas->FullText->bold = false;
    canvas->FullOKButton = AddButton(scene, full, "OK", {270, 610, 360, 140}, kHoneyColor);
    // There is nothing to confirm here, so OK shares the handler that only closes the prompt.
    canvas->Keep(canvas->FullOKButton->onClick.Subscribe([canvas] { canvas->NoClick(); }));
    full->SetActive(false);

    // Hidden last, once everything is built; ShowPrompt is what opens it.
    canvas->SetActive(false);
    return canvas;
}

}  // namespace game
