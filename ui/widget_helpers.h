// Small builders for the screens' widget trees: a widget of a kind at a place under a parent,
// and a coloured panel.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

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

// A box of `rim` colour around a `face` colour: reads as a rounded, raised box at menu sizes.
inline engine::Panel* AddRimmedBox(engine::Scene& scene, engine::Widget* parent, engine::Rect rect,
                                   engine::Color rim, engine::Color face) {
    auto* box = AddPanel(scene, parent, rect, rim, true);
    auto* inner = AddPanel(scene, box, {0, 0, 0, 0}, face, false);
    inner->Stretch(10, 10, 10, 10);
    return box;
}

// A button with a bold label of `fontSize` in `ink`.
inline engine::Button* AddTextButton(engine::Scene& scene, engine::Widget* parent,
                                     std::string label, engine::Rect rect, engine::Color color,
                                     engine::Color ink, float fontSize) {
    auto* b = engine::Button::Create(scene, parent, std::move(label), rect);
    b->color = color;
    if (auto* text = b->FindInChildren<engine::Text>()) {
        text->fontSize = fontSize;
        text->bold = true;
        text->color = ink;
    }
    return b;
}

// A text of `size` in `color`, aligned left unless told otherwise.
inline engine::Text* AddAlignedText(engine::Scene& scene, engine::Widget* parent, std::string text,
                                    engine::Rect rect, float size, engine::Color color,
                                    engine::HAlign align = engine::HAlign::Left,
                                    bool bold = false) {
    auto* t = engine::Text::Create(scene, parent, std::move(text), rect, size, color);
    t->halign = align;
    t->bold = bold;
    return t;
}

// A bar that only shows a share: a slider nobody can drag, without its handle.
inline engine::Slider* AddProgressBar(engine::Scene& scene, engine::Widget* parent,
                                      engine::Rect rect, engine::Color track, engine::Color fill) {
    auto* bar = AddWidget<engine::Slider>(scene, parent, rect);
    bar->interactable = false;
    bar->raycastTarget = false;
    bar->disabledColor = engine::Color::White();
    bar->trackColor = track;
    bar->fillColor = fill;
    bar->handleColor = engine::Color::White().WithAlpha(0.0f);
    return bar;
}

// Takes a widget out of play at once: destroyed objects live until the frame ends, and a hidden
// one no longer takes room in the layout its successors are placed in this frame.
// Sets `text` to `size`, or smaller (whole pixels, not under `smallest`) until its one line fits
// the width of its rect.
inline void FitFontSize(engine::Text& text, float size, float smallest = 1.0f) {
    text.fontSize = size;
    const float width = text.PreferredSize().x;
    const float room = text.sizeDelta.x;
    if (width > room && width > 0.0f)
        text.fontSize = std::max(smallest, std::floor(size * room / width));
}

inline void RemoveWidget(engine::Object& widget) {
    widget.SetActive(false);
    widget.Destroy();
}

}  // namespace game
