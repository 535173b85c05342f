// Small builders for the screens' widget trees: a widget of a kind at a place under a parent,
// and a coloured panel.
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"

namespace game {

// A new widget of kind T under `parent`, at `rect` (top-left anchored).
template <class T>
T* AddWidget(engine::Scene& scene, engine::Widget* parent, engine::Rect rect) {
    auto* w = scene.Create<T>();
    w->SetParent(parent);
    w->SetRect(rect);
    return w;
}

// A coloured panel; one that does not catch the pointer is decoration, and presses go to the
// widget underneath.
inline engine::Panel* AddPanel(engine::Scene& scene, engine::Widget* parent, engine::Rect rect,
                               engine::Color color, bool catchesPointer) {
    auto* p = AddWidget<engine::Panel>(scene, parent, rect);
    p->color = color;
    p->raycastTarget = catchesPointer;
    return p;
}

}  // namespace game
