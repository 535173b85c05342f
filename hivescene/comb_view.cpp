#include "hivescene/comb_view.h"

#include <algorithm>

#include "engine/ui.h"
#include "hive/pinch_zoom.h"
#include "ui/goal_strip.h"
#include "ui/shared_ui.h"

namespace game {

ScreenBand HudFreeBand(const SharedUI& hud) {
    const engine::Rect screen{0.0f, 0.0f, engine::kReferenceWidth, engine::kReferenceHeight};
    ScreenBand band;
    for (const engine::Handle<engine::Object>& handle : hud.Children()) {
        const engine::Object* child = handle.Get();
        const engine::Widget* widget = child ? child->AsWidget() : nullptr;
        if (!widget || !widget->ActiveSelf() || widget == hud.SelectionPanel)
            continue;
        const engine::Rect r = widget->RectIn(screen);
        // The bar is what spans the screen from its top edge; popups and timers sit lower.
        if (r.y <= 0.0f && r.w >= screen.w)
            band.top = std::max(band.top, r.y + r.h);
    }
    // Hidden until something is selected, the panel still takes its place whenever it shows.
    if (hud.SelectionPanel)
        band.bottom = std::min(band.bottom, hud.SelectionPanel->RectIn(screen).y);
    // The goal strip stands just above the panel, always shown.
    if (const GoalStrip* goals = hud.GetScene().FindFirst<GoalStrip>(); goals && goals->Strip)
        band.bottom = std::min(band.bottom, goals->Strip->RectIn(screen).y);
    return band;
}

void FrameCombUnderHud(PinchZoom& camera, const SharedUI* hud) {
    camera.FreeBand = hud ? HudFreeBand(*hud) : ScreenBand{};
    // The garden's view starts under the bar too.
    camera.FitToSurroundings();
    camera.ShowStartView();
}

}  // namespace game
