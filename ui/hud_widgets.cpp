/*
 * Each widget here is built by a static Create that makes its children, and is then filled by its
 * owner with an action, a label or getters. ActionButton shows a copy of its action's name, price
 * and usability, taken only when UpdateButton runs, so the owner calls that again after a change.
 * Its Update turns changes of the pressed state into showing or hiding the AbilityDetailsPanel,
 * which reads its lines from the same action. LongHoldButton runs a countdown between press and
 * release, while ResourceLabel pulls its figures in UpdateResource and only animates them in
 * Update. The details panels are plain pointers set from outside and are checked for null before
 * use.
 */
#include "ui/hud_widgets.h"

#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "engine/engine.h"
#include "hive/hive_context.h"
#include "hive/resource_manager.h"
#include "ui/dialogs.h"
#include "ui/number_text.h"
#include "ui/toast.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr engine::Color kFaceColor = kWaxColor;
constexpr engine::Color kFaceDisabledColor = engine::Color::Rgb(0xC9BCA4);
constexpr engine::Color kInkDisabledColor = engine::Color::Rgb(0x6E6252);
constexpr engine::Color kPanelColor = engine::Color::Rgb(0x2B2118, 0.96f);
constexpr float kCostIconSize = 56.0f;
constexpr float kRequirementLineHeight = 58.0f;

}  // namespace

// --- ActionButton ---

ActionButton* ActionButton::Create(engine::Scene& scene, engine::Widget* parent,
                                   engine::Rect rect) {
    auto* self = AddWidget<ActionButton>(scene, parent, rect);
    self->SetName("ActionButton");
    // Set before SetCost is called below, which lays out the name and the price row from
    // sizeDelta.
    self->sizeDelta = {rect.w, rect.h};

    auto* button = scene.Create<engine::Button>();
    button->SetParent(self);
    button->Stretch();
    button->color = kHoneyColor;
    self->ActionButtonObject = button;

    // The face is inset by 7 on each side, so the honey colour of the button behind it shows as a
    // border.
    self->ButtonImage = AddPanel(scene, button, {}, kFaceColor, false);
    self->ButtonImage->Stretch(7, 7, 7, 7);
    // The label first: scripts and the dump find a button by its first text.
    self->Name = engine::Text::Create(scene, button, "", {}, 40.0f, kDarkColor);
    self->Name->bold = true;
    self->Name->wrap = true;
    self->ResourceImage = AddWidget<engine::Image>(scene, button, {});
    self->ResourceImage->preserveAspect = true;
    self->ResourceImage->raycastTarget = false;
    self->CostAmount = engine::Text::Create(scene, button, "", {}, 40.0f, kDarkColor);
    self->CostAmount->bold = true;
    self->CostAmount->halign = engine::HAlign::Left;
    // Starts without a price: the picture and the amount stay hidden until Setup brings an action
    // that costs something.
    self->SetCost(ResourceCost::Free());
    // A tap on it greyed out says what it still lacks; a hold shows every requirement.
    self->Keep(button->onDisabledClick.Subscribe([self] { self->TellWhatIsMissing(); }));
    return self;
}

void ActionButton::Setup(std::shared_ptr<ISelectedAction> action) {
    // A null action is accepted, but UpdateButton then returns early and the button keeps the
    // name, price and colours it had.
    Action = std::move(action);
    UpdateButton();
}

void ActionButton::UpdateButton() {
    if (!Action)
        return;
    Name->text = Action->ActionName();
    SetCost(Action->ActionCost());
    // Asked once, so that the input state, picture, face and ink agree. The interactable flag set
    // from it also decides whether a press opens the requirements panel, since OnPointerDown
    // returns early on an enabled button.
    const bool usable = Action->CanUse();
    ActionButtonObject->interactable = usable;
    ResourceImage->color = usable ? ActiveColor : DisabledColor;
    ButtonImage->color = usable ? kFaceColor : kFaceDisabledColor;
    Name->color = usable ? kDarkColor : kInkDisabledColor;
    CostAmount->color = Name->color;
}

void ActionButton::SetCost(ResourceCost cost) {
    Cost = cost;
    const float w = sizeDelta.x, h = sizeDelta.y;
    if (cost.CostType == CostType::NoType) {
        ResourceImage->SetActive(false);
        CostAmount->SetActive(false);
        // A free action's name has the whole face.
        Name->SetRect(16, 8, w - 32, h - 16);
        return;
    }
    ResourceImage->SetActive(true);
    CostAmount->SetActive(true);
    const ResourceManager* resources = ResourcesOf(*this);
    ResourceImage->picture = resources ? resources->ImageFor(cost.CostType) : engine::kNoPicture;
    CostAmount->text = fmt::format("{}", cost.Amount);
    // The name takes the upper part and the price row starts at 60% of the height. On a 400 by 200
    // button the row is at y 120, the picture spans x 138 to 194 and the amount runs from 204 to
    // 384, so the two sit either side of the middle.
    Name->SetRect(16, 8, w - 32, h * 0.58f);
    const float rowY = h * 0.6f;
    ResourceImage->SetRect(w / 2 - kCostIconSize - 6, rowY, kCostIconSize, kCostIconSize);
    CostAmount->SetRect(w / 2 + 4, rowY, w / 2 - 20, kCostIconSize);
}

void ActionButton::OnPointerDown() {
    if (ActionButtonObject->interactable || !DetailsPanel)
        return;
    DetailsPanel->SetActive(true);
    // The action is handed over at each press, so one panel can serve several buttons and shows
    // the requirements of the one pressed last.
    DetailsPanel->CurrentAction = Action;
    DetailsPanel->Refresh();
}

void ActionButton::TellWhatIsMissing() const {
    if (!Action)
        return;
    // Joins the messages of the unmet requirements with "; ": unmet "A" and "B" give "A; B".
    // Requirements without a message are skipped, and if nothing is left no toast appears.
    std::string missing;
    for (const ActionRequirement& r : Action->Requirements())
        if (!r.Fulfilled && !r.Message.empty())
            missing += (missing.empty() ? "" : "; ") + r.Message;
    if (!missing.empty())
        ShowToast(missing);
}

void ActionButton::OnPointerUp() {
    if (DetailsPanel)
        DetailsPanel->SetActive(false);
}

void ActionButton::Update() {
    // The state is compared with that of the last update, so a long press opens the panel once,
    // not every frame, and the release closes it once.
    const bool pressed = ActionButtonObject->IsPressed();
    if (pressed == wasPressed_)
        return;
    wasPressed_ = pressed;
    if (pressed) {
        OnPointerDown();
    } else {
        OnPointerUp();
    }
}

// --- AbilityDetailsPanel ---

AbilityDetailsPanel* AbilityDetailsPanel::Create(engine::Scene& scene, engine::Widget* parent,
                                                 engine::Rect rect) {
    auto* self = AddWidget<AbilityDetailsPanel>(scene, parent, rect);
    self->SetName("AbilityDetailsPanel");
    // Shown under a held finger: it must not take the release.
    self->blocksRaycasts = false;
    AddPanel(scene, self, {}, kHoneyColor, false)->Stretch();
    AddPanel(scene, self, {}, kPanelColor, false)->Stretch(6, 6, 6, 6);
    self->ActionNameText =
        engine::Text::Create(scene, self, "", {30, 20, rect.w - 60, 70}, 48.0f, kHoneyColor);
    self->ActionNameText->bold = true;
    self->ListContainer =
        AddWidget<engine::ListLayout>(scene, self, {40, 100, rect.w - 80, rect.h - 120});
    self->ListContainer->spacing = 6.0f;
    return self;
}

void AbilityDetailsPanel::Setup(std::shared_ptr<ISelectedAction> action) {
    CurrentAction = std::move(action);
    Refresh();
}

void AbilityDetailsPanel::Refresh() {
    if (!CurrentAction)
        return;
    ActionNameText->text = CurrentAction->ActionName();
    // Counts the lines in use from zero again; the Text objects of earlier calls are refilled in
    // order.
    shown_ = 0;
    for (const ActionRequirement& r : CurrentAction->Requirements()) {
        // A new line is made only when the kept ones run out. Showing 3 requirements and then 1
        // creates three lines, refills the first and hides the other two below.
        if (shown_ == lines_.size()) {
            auto* line = engine::Text::Create(GetScene(), ListContainer, "", {}, 40.0f);
            line->halign = engine::HAlign::Left;
            line->sizeDelta.y = kRequirementLineHeight;
            lines_.push_back(line);
        }
        engine::Text* line = lines_[shown_++];
        line->text = r.Message;
        line->color = r.Fulfilled ? kRequirementMetColor : kRequirementUnmetColor;
        line->SetActive(true);
    }
    for (size_t i = shown_; i < lines_.size(); ++i)
        lines_[i]->SetActive(false);
}

std::vector<const engine::Text*> AbilityDetailsPanel::Lines() const {
    // Lines past shown_ still hold the text of an earlier action, so they are left out.
    return {lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(shown_)};
}

// --- LongHoldButton ---

std::string HoldHint(std::string_view label) {
    std::string verb;
    // A line break in the label becomes a space, so "Harvest\nHoney" reads "Hold to harvest
    // honey". The cast to unsigned char is needed because tolower is undefined for negative values
    // other than EOF.
    for (const char c : label)
        verb += c == '\n' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "Hold to " + verb;
}

LongHoldButton* AddHoldButton(engine::Scene& scene, engine::Widget* parent, const char* label,
                              engine::Rect rect, float seconds, engine::Color color,
                              engine::Color ink, float fontSize, bool wrap) {
    auto* b = LongHoldButton::Create(scene, parent, label, rect);
    b->color = color;
    // Changes only the full length; TimeLeft takes it up when the next hold starts.
    b->SetTimeMax(seconds);
    if (auto* text = b->FindInChildren<engine::Text>()) {
        text->color = ink;
        text->bold = true;
        text->fontSize = fontSize;
        text->wrap = wrap;
    }
    return b;
}

LongHoldButton* LongHoldButton::Create(engine::Scene& scene, engine::Widget* parent,
                                       std::string label, engine::Rect rect) {
    auto* self = AddWidget<LongHoldButton>(scene, parent, rect);
    self->SetName("LongHoldButton");
    auto* text = engine::Text::Create(scene, self, std::move(label), {}, 44.0f, kDarkColor);
    text->Stretch(8, 0, 8, 0);
    text->bold = true;
    return self;
}

void LongHoldButton::OnPointerPress(engine::Vec2 at) {
    engine::Button::OnPointerPress(at);
    if (!interactable)
        return;
    // Cleared before onDown, so that a HoldCancel from one of its handlers is still seen after the
    // call. Without the flag, HoldStart would begin the very hold the handler had just refused.
    cancelledThisPress_ = false;
    onDown.Invoke();
    if (!cancelledThisPress_)
        HoldStart();
}

void LongHoldButton::OnPointerRelease(engine::Vec2 at, bool inside) {
    // Let go before the bar ran out: a tap, which does nothing but should say how it works.
    if (Holding && inside && TimeLeft > 0.0f) {
        if (const auto* text = FindInChildren<engine::Text>(); text && !text->text.empty())
            ShowToast(HoldHint(text->text));
    }
    engine::Button::OnPointerRelease(at, inside);
    // The handlers run before the reset, so they can still read from Holding and TimeLeft whether
    // the hold was cut short and how much was left.
    onUp.Invoke();
    Holding = false;
    TimeLeft = timeMax_;
}

void LongHoldButton::HoldStart() {
    Holding = true;
    TimeLeft = timeMax_;
}

void LongHoldButton::HoldCancel() {
    Holding = false;
    TimeLeft = timeMax_;
    // Matters only while onDown is running; at other times the two lines above have already
    // stopped the hold, and the next press clears the flag.
    cancelledThisPress_ = true;
}

void LongHoldButton::Update() {
    if (!Holding)
        return;
    // Real time: fast-forward and a paused hive do not change how long a hold takes.
    TimeLeft -= GetEngine().Time().UnscaledDeltaTime();
    if (TimeLeft <= 0.0f) {
        // Cleared before onFinish, so one press finishes at most once however long the finger
        // stays down. With a hold of 1 second and updates of 0.4, TimeLeft goes 0.6, 0.2, -0.2 and
        // the event fires on the third update.
        Holding = false;
        onFinish.Invoke();
        TimeLeft = timeMax_;
    }
}

// --- ResourceDetails ---

ResourceDetails* ResourceDetails::Create(engine::Scene& scene, engine::Widget* parent,
                                         engine::Rect rect) {
    auto* self = AddWidget<ResourceDetails>(scene, parent, rect);
    self->SetName("ResourceDetails");
    self->blocksRaycasts = false;
    AddPanel(scene, self, {}, kHoneyColor, false)->Stretch();
    AddPanel(scene, self, {}, kPanelColor, false)->Stretch(6, 6, 6, 6);
    self->ResourceName =
        engine::Text::Create(scene, self, "", {20, 16, rect.w - 40, 70}, 52.0f, kHoneyColor);
    self->ResourceName->bold = true;
    self->MergeDetails =
        engine::Text::Create(scene, self, "", {20, 90, rect.w - 40, 60}, 42.0f, kWaxColor);
    return self;
}

void ResourceDetails::SetDetails(const std::string& resourceName, int mergelv) {
    ResourceName->text = resourceName;
    MergeDetails->text = fmt::format("Merge Max : Lv{0}", mergelv);
}

// --- ResourceLabel ---

ResourceLabel* ResourceLabel::Create(engine::Scene& scene, engine::Widget* parent,
                                     engine::Rect rect) {
    auto* self = AddWidget<ResourceLabel>(scene, parent, rect);
    self->SetName("ResourceLabel");
    self->sizeDelta = {rect.w, rect.h};
    self->color = kDarkColor;
    self->pressedColor = {1.3f, 1.3f, 1.3f, 1.0f};
    const float h = rect.h, w = rect.w;
    // The picture is a square as high as the label less 10 on each side, and the texts and the bar
    // start to its right. At height 100 it spans x 10 to 90 and the texts begin at 104.
    const float textX = h + 4;
    // The caption first: scripts and the dump find the label by it.
    auto* caption =
        engine::Text::Create(scene, self, "", {textX, 6, w - textX - 12, 32}, 28.0f, kHoneyColor);
    caption->halign = engine::HAlign::Left;
    self->caption_ = caption;
    self->ResourceImage = AddWidget<engine::Image>(scene, self, {10, 10, h - 20, h - 20});
    self->ResourceImage->preserveAspect = true;
    self->ResourceImage->raycastTarget = false;
    self->Text =
        engine::Text::Create(scene, self, "", {textX, 36, w - textX - 12, 44}, 40.0f, kWaxColor);
    self->Text->halign = engine::HAlign::Left;
    self->Text->bold = true;
    AddPanel(scene, self, {textX, h - 26, w - textX - 14, 14}, engine::Color::Rgb(0x5A4632), false);
    // Has the same rectangle as the dark track made just before it, so the unfilled part of the
    // bar shows the track.
    self->Fill = AddWidget<engine::Image>(scene, self, {textX, h - 26, w - textX - 14, 14});
    self->Fill->color = kHoneyColor;
    self->Fill->fillMethod = engine::FillMethod::Horizontal;
    self->Fill->raycastTarget = false;
    return self;
}

void ResourceLabel::UpdateResource() {
    // A getter not set counts as 0. A maximum of 0 gives an empty bar instead of a division by
    // zero; 30 of 120 fills it to 0.25.
    const int v = GetValue ? GetValue() : 0;
    const int m = GetMax ? GetMax() : 0;
    Fill->fillAmount = m != 0 ? static_cast<float>(v) / static_cast<float>(m) : 0.0f;
    // Create leaves the counter unbound, so the first call ties it to the text; later calls skip
    // this unless Text was replaced.
    if (count_.Bound() != Text)
        count_.Bind(Text);
    count_.Show(v, m, Counts);
    if (caption_->text != ResourceName)
        caption_->text = ResourceName;
}

void ResourceLabel::Update() {
    // Only moves the shown figure along, in real time; a new value is not noticed until the owner
    // calls UpdateResource.
    count_.Advance(GetEngine().Time().UnscaledDeltaTime());
}

void ResourceLabel::OnPointerPress(engine::Vec2 at) {
    engine::Button::OnPointerPress(at);
    if (!DetailsPanel)
        return;
    DetailsPanel->SetActive(true);
    DetailsPanel->SetDetails(ResourceName, MaxMerge);
}

void ResourceLabel::OnPointerRelease(engine::Vec2 at, bool inside) {
    engine::Button::OnPointerRelease(at, inside);
    if (DetailsPanel)
        DetailsPanel->SetActive(false);
    // Only a release on the label tells the hint. The figures are read afresh from the getters, so
    // the toast gives the real stock even while the label is still counting towards it.
    if (inside && !Hint.empty())
        ShowToast(fmt::format("{} {}/{}: {}", ResourceName, GetValue ? GetValue() : 0,
                              GetMax ? GetMax() : 0, Hint));
}

}  // namespace game
