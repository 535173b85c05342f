/*
 * Turns the summary of a hive's time away into a panel laid over the hive. Open creates the panel,
 * stores the summary and has Build lay out the widgets, which stay hidden at first. Update then
 * reveals them at the first call that finds no tip on screen. The backdrop, the button and Back
 * all lead to Close, which hides the panel and runs the callback. Two flags carry this state:
 * waiting_ holds until the panel is shown or closed, and closed_ is never cleared once set.
 */
#include "hivescene/away_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "ui/dialogs.h"
#include "ui/tips.h"
#include "ui/widget_helpers.h"

namespace game {

std::vector<AwayLine> AwayLines(const AwaySummary& summary, const HivePictures& pictures) {
    std::vector<AwayLine> lines;
    // An empty table has no front element to take, so its line goes without a picture.
    auto first = [](const HivePictures::Table& t) {
        return t.empty() ? engine::kNoPicture : t.front();
    };
    // A total loss still earns a line: 0 kept and 12 lost gives "+0 wax" with "12 lost: storage
    // full" under it. Only when both numbers are zero is the resource left out.
    auto stock = [&lines](engine::PictureId icon, int64_t kept, int64_t lost, const char* what) {
        if (kept == 0 && lost == 0)
            return;
        lines.push_back({icon, fmt::format("+{} {}", kept, what),
                         lost > 0 ? fmt::format("{} lost: storage full", lost) : ""});
    };
    // Picks the wording by number, so 1 gives "+1 larva" and 3 gives "+3 larvae". Zero or less
    // adds nothing.
    auto count = [&lines](engine::PictureId icon, int64_t n, const char* one, const char* many) {
        if (n > 0)
            lines.push_back({icon, fmt::format("+{} {}", n, n == 1 ? one : many), ""});
    };
    stock(pictures.WaxIcon, summary.wax, summary.waxLost, "wax");
    stock(pictures.BreadIcon, summary.bread, summary.breadLost, "bee bread");
    stock(pictures.NectarIcon, summary.nectar, summary.nectarLost, "nectar");
    count(pictures.HoneyIcon, summary.honey, "honey to harvest", "honey to harvest");
    count(engine::kNoPicture, summary.items, "item on the comb", "items on the comb");
    count(pictures.WorkerLarva, summary.larvae, "larva", "larvae");
    if (summary.constructions > 0)
        lines.push_back({first(pictures.House),
                         fmt::format("{} {} finished", summary.constructions,
                                     summary.constructions == 1 ? "building" : "buildings"),
                         ""});
    // Under a second of fast-forward is not worth a line.
    if (summary.fastForwardSeconds >= 1.0)
        lines.push_back(
            {engine::kNoPicture,
             fmt::format("{} of fast-forward used", AwayDuration(summary.fastForwardSeconds)), ""});
    return lines;
}

namespace {

constexpr float kBoxX = 70.0f;
constexpr float kBoxWidth = 940.0f;
constexpr float kPad = 50.0f;
constexpr float kTitleHeight = 110.0f;
constexpr float kDurationHeight = 80.0f;
constexpr float kRowHeight = 112.0f;
constexpr float kDetailHeight = 56.0f;
constexpr float kIconSize = 88.0f;
constexpr float kButtonHeight = 150.0f;
constexpr engine::Color kInkSoft = engine::Color::Rgb(0x6B4F2A);

// The dim backdrop: a tap on it, or on anything of the panel but its button, closes the panel.
class AwayBackdrop : public engine::Selectable {
public:
    AwayPanel* Panel = nullptr;

protected:
    // The release must end inside the backdrop, so a press can still be called off by sliding away
    // from it. Panel is set by Build after creation, hence the null check.
    void OnPointerRelease(engine::Vec2, bool inside) override {
        if (inside && Panel)
            Panel->Close();
    }
};

}  // namespace

// The summary has to be stored before Build runs, because Build reads its lines and the duration
// from summary_ and does not look at it again later.
AwayPanel* AwayPanel::Open(engine::Scene& scene, const AwaySummary& summary,
                           std::function<void()> onClose) {
    auto* panel = scene.Create<AwayPanel>();
    panel->SetName("AwayPanel");
    panel->summary_ = summary;
    panel->onClose_ = std::move(onClose);
    panel->Build(scene);
    // The handler holds a plain pointer to the panel, so the subscription must not outlive it;
    // that is why the panel keeps it itself.
    panel->Keep(scene.GetEngine().DumpRequested.Subscribe(
        [panel](nlohmann::ordered_json& state) { state["away"] = panel->Describe(); }));
    return panel;
}

void AwayPanel::Build(engine::Scene& scene) {
    View = scene.Create<engine::Canvas>();
    View->SetName("AwayCanvas");
    View->sortOrder = kAwaySortOrder;

    auto* backdrop = scene.Create<AwayBackdrop>();
    backdrop->SetParent(View);
    backdrop->Stretch();
    backdrop->Panel = this;
    backdrop->color = kDarkColor.WithAlpha(0.75f);
    // Normal and pressed colour are the same, so the dimming does not flicker when the backdrop is
    // tapped.
    backdrop->normalColor = engine::Color::White();
    backdrop->pressedColor = engine::Color::White();

    const std::vector<AwayLine> lines =
        AwayLines(summary_, RegisterHivePictures(scene.GetEngine().Pictures()));
    // A quiet time away still says so, rather than an empty box.
    const bool quiet = lines.empty();
    const float rows = quiet ? 1.0f : static_cast<float>(lines.size());
    // Must agree with how far y moves in the loops below. Three lines, one of them with a detail,
    // take 3 * 112 + 56 = 392; a quiet time takes a single row of 112.
    float rowsHeight = quiet ? kRowHeight : 0.0f;
    for (const AwayLine& line : lines)
        rowsHeight += kRowHeight + (line.detail.empty() ? 0.0f : kDetailHeight);
    // Adds up the same steps that y takes further down, so a changed gap has to change in both
    // places. With 392 of rows the box is 902 high.
    const float height = kPad + kTitleHeight + kDurationHeight + (rows > 0 ? 30.0f : 0.0f) +
                         rowsHeight + 40.0f + kButtonHeight + kPad;
    // Centres the box on the 1920 high reference screen: a height of 902 gives a top of 509. A box
    // too tall for that stays 40 from the top edge.
    const float top = std::max(40.0f, (1920.0f - height) / 2.0f);
    auto* box =
        AddRimmedBox(scene, backdrop, {kBoxX, top, kBoxWidth, height}, kHoneyColor, kWaxColor);
    box->raycastTarget = false;  // a tap on the box closes the panel too

    float y = kPad;
    auto* title =
        engine::Text::Create(scene, box, "While you were away",
                             {kPad, y, kBoxWidth - 2 * kPad, kTitleHeight}, 72, kDarkColor);
    title->bold = true;
    y += kTitleHeight;
    engine::Text::Create(scene, box, AwayDuration(summary_.seconds),
                         {kPad, y, kBoxWidth - 2 * kPad, kDurationHeight}, 58, kInkSoft);
    y += kDurationHeight + (rows > 0 ? 30.0f : 0.0f);
    // The text column starts at 50 + 20 + 88 + 30 = 188 even for a line without an icon, so all
    // lines stay aligned.
    const float textX = kPad + 20 + kIconSize + 30;
    const float textWidth = kBoxWidth - textX - kPad;
    for (const AwayLine& line : lines) {
        if (line.icon != engine::kNoPicture) {
            auto* icon = AddWidget<engine::Image>(
                scene, box, {kPad + 20, y + (kRowHeight - kIconSize) / 2, kIconSize, kIconSize});
            icon->picture = line.icon;
            icon->preserveAspect = true;
            icon->raycastTarget = false;
        }
        auto* text = engine::Text::Create(scene, box, line.text, {textX, y, textWidth, kRowHeight},
                                          52, kDarkColor);
        text->halign = engine::HAlign::Left;
        y += kRowHeight;
        if (!line.detail.empty()) {
            // y has already moved past the row here. Going back 24 pulls the detail up towards the
            // text it qualifies, while the full detail height is still added afterwards, as the
            // box height expects.
            auto* detail = engine::Text::Create(
                scene, box, line.detail, {textX, y - 24, textWidth, kDetailHeight}, 42, kInkSoft);
            detail->halign = engine::HAlign::Left;
            y += kDetailHeight;
        }
    }
    if (quiet) {
        engine::Text::Create(scene, box, "Nothing new this time.",
                             {kPad, y, kBoxWidth - 2 * kPad, kRowHeight}, 48, kInkSoft);
        y += kRowHeight;
    }
    y += 40.0f;
    ContinueButton = AddTextButton(scene, box, "Continue", {190, y, kBoxWidth - 380, kButtonHeight},
                                   kHoneyColor, kDarkColor, 56);
    Keep(ContinueButton->onClick.Subscribe([this] { Close(); }));
    // Back closes the account, not the hive under it.
    engine::PressOnBack(*View, *ContinueButton);

    // Built complete but hidden; Update decides when it appears. The panel object is not a child
    // of this canvas, so hiding the canvas leaves the waiting to it.
    View->SetActive(false);
}

void AwayPanel::Update() {
    if (!waiting_)
        return;
    // Never over Bea: the account waits until she has finished.
    if (GetEngine().FindFirst<TipObject>())
        return;
    // Cleared before showing, so this happens once: a tip that comes up later does not hide the
    // panel or make it wait again.
    waiting_ = false;
    if (View)
        View->SetActive(true);
}

void AwayPanel::Close() {
    // Several inputs can ask for closing; the first one wins, which keeps the callback from
    // running twice.
    if (closed_)
        return;
    closed_ = true;
    // Also ends the wait, so a panel closed before it was ever shown is not revealed by a later
    // Update.
    waiting_ = false;
    if (View)
        View->SetActive(false);
    // The callback is moved into a local first, so the call no longer depends on the member. An
    // empty one is skipped.
    if (auto then = std::move(onClose_))
        then();
}

bool AwayPanel::Shown() const {
    return !closed_ && !waiting_ && View && View->ActiveSelf();
}

nlohmann::ordered_json AwayPanel::Describe() const {
    const AwaySummary& s = summary_;
    // The time away is rounded down and capped at 2^62 before the cast, since converting a double
    // beyond the range of int64_t is undefined. Fast-forward is rounded to the nearest second
    // instead, so 59.6 reads 59 in the first field and 60 in the other.
    return {{"seconds", static_cast<int64_t>(std::min(std::floor(s.seconds), 0x1p62))},
            {"wax", s.wax},
            {"waxLost", s.waxLost},
            {"bread", s.bread},
            {"breadLost", s.breadLost},
            {"nectar", s.nectar},
            {"nectarLost", s.nectarLost},
            {"items", s.items},
            {"larvae", s.larvae},
            {"constructions", s.constructions},
            {"fastForwardSeconds", static_cast<int64_t>(std::llround(s.fastForwardSeconds))},
            {"honey", s.honey},
            {"shown", Shown()}};
}

}  // namespace game
