/*
 * Lays out trees of widgets, draws them, finds the one under the pointer and turns pointer input
 * into presses, drags, clicks and scrolling. Layout sorts the active canvases into order_ and
 * passes rectangles down from parent to child; drawing, hit tests and searches then walk the same
 * trees using those stored rectangles. Draw, ProcessInput, Back and RevealButton lay out first,
 * while HitTest, ForEachVisible and FindVisibleButton work from the last pass. A press is
 * remembered between frames in pressed_ and dragList_, and Drag decides whether it stays a press
 * or becomes a scroll.
 */
#include "engine/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/scene.h"

namespace engine {

namespace {

constexpr Rect kScreen{0.0f, 0.0f, kReferenceWidth, kReferenceHeight};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20
    // to 30 give x0 = 20, x1 = 10 and a width of 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Shows(const Rect& r, const Rect& clip) {
    return r.w > 0.0f && r.h > 0.0f && r.Overlaps(clip);
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Walks up through widgets only: a widget's selectable or list is never above its canvas.
template <class T, class Pred>
T* NearestUp(Widget* w, Pred pred) {
    // The search starts at the widget itself, and a null widget simply gives null, so callers can
    // pass a hit test's result unchecked. A canvas is tested for a match before it ends the walk.
    for (Object* o = w; o; o = o->Parent()) {
        Widget* widget = o->AsWidget();
        if (!widget)
            return nullptr;
        if (auto* t = dynamic_cast<T*>(widget); t && pred(*t))
            return t;
        if (dynamic_cast<Canvas*>(widget))
            return nullptr;
    }
    return nullptr;
}

Selectable* NearestSelectable(Widget* w) {
    return NearestUp<Selectable>(w, [](const Selectable&) { return true; });
}

ListLayout* NearestScrollList(Widget* w) {
    return NearestUp<ListLayout>(w, [](const ListLayout& l) { return l.scrollable; });
}

// The part of `rect` that a radial fill of `amount` covers, as triangles from the centre.
// Starts at twelve o'clock and runs clockwise on screen (counter-clockwise when reversed).
void FillRadial(DrawList& list, const Rect& rect, float amount, bool reverse, Color c) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const Vec2 centre = rect.Center();
    const float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
    auto edge = [&](float angle) {
        const Vec2 d{std::cos(angle), std::sin(angle)};
        // Distance along the ray to the left or right side, and below it to the top or bottom; the
        // nearer one is where the ray leaves the rectangle. A ray almost parallel to a pair of
        // sides gets a huge distance instead of a division by zero. With half sizes 50 and 20,
        // angle 0 gives 50 and 1e30, so the point lies 50 to the right.
        const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // Screen y grows downwards, so minus a quarter turn points up and growing angles run
    // clockwise.
    const float start = -kPi * 0.5f;
    const float sweep = 2.0f * kPi * amount;
    const float dir = reverse ? -1.0f : 1.0f;
    // Corners swept past, by how far into the sweep they lie.
    std::array<float, 4> offsets{};
    int n = 0;
    const Vec2 corners[4] = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
    for (const Vec2& k : corners) {
        float off = (std::atan2(k.y, k.x) - start) * dir;
        // Adding two full turns makes the value positive before fmod, which keeps the sign of its
        // input. For a square filled clockwise the corners come out at 1/8, 3/8, 5/8 and 7/8 of a
        // turn.
        off = std::fmod(off + 4.0f * kPi, 2.0f * kPi);
        // Only corners strictly inside the sweep count; one at either end would add a triangle
        // with no area.
        if (!(off > 0.0f && off < sweep))
            continue;
        // Insertion into at most four: std::sort here trips g++'s bounds warning.
        int i = n++;
        // Reversed fills meet the corners in the opposite order to the table, so they have to be
        // sorted by offset.
        for (; i > 0 && offsets[i - 1] > off; --i)
            offsets[i] = offsets[i - 1];
        offsets[i] = off;
    }
    Vec2 prev = edge(start);
    auto triangle = [&](Vec2 next) {
        const Vec2 tri[3] = {centre, prev, next};
        list.FillPolygon(tri, 3, c);
        prev = next;
    };
    // Breaking the fan at each corner keeps the outer side of each triangle on a single side of
    // the rectangle. Half of a square passes two corners and takes three triangles.
    for (int i = 0; i < n; ++i)
        triangle(edge(start + dir * offsets[i]));
    triangle(edge(start + dir * sweep));
}

}  // namespace

// --- Widget ---

void Widget::SetRect(float x, float y, float w, float h) {
    anchorMin = anchorMax = pivot = {0.0f, 0.0f};
    anchoredPosition = {x, y};
    sizeDelta = {w, h};
}

void Widget::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // With both anchors stretched, sizeDelta is added to the parent's size, so the margins go in
    // as a negative amount. For a parent 200 wide, margins 10 and 30 and pivot 0.5, the width is
    // 160 and the offset 10 - 0.5 * 40 = -10; RectIn then puts the left edge at 100 - 10 - 80 =
    // 10.
    sizeDelta = {-(left + right), -(top + bottom)};
    // Keeps the pivot; the offset is what puts the edges at the margins.
    anchoredPosition = {left - pivot.x * (left + right), top - pivot.y * (top + bottom)};
}

void Widget::SetAnchored(Vec2 anchor, Vec2 position, Vec2 size) {
    // Sharing one point for anchor and pivot lines up matching corners: anchor {1, 1} with
    // position {-10, -10} leaves the bottom right corner 10 units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect Widget::RectIn(const Rect& parent) const {
    const Vec2 span = anchorMax - anchorMin;
    const Vec2 size{span.x * parent.w + sizeDelta.x, span.y * parent.h + sizeDelta.y};
    // The pivot picks a point within the anchor span, and the same pivot then says which point of
    // the widget lands there.
    const Vec2 reference{parent.x + (anchorMin.x + span.x * pivot.x) * parent.w,
                         parent.y + (anchorMin.y + span.y * pivot.y) * parent.h};
    const Vec2 at = reference + anchoredPosition;
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

void Widget::Layout(const Rect& rect) {
    rect_ = rect;
    LayoutChildren();
}

void Widget::LayoutChildren() {
    ForEachChild([this](Widget& c) {
        // An inactive child is skipped with its whole subtree, so its rectangle stays as the last
        // pass left it.
        if (c.ActiveSelf())
            c.Layout(c.RectIn(rect_));
    });
}

// --- Canvas ---

void Canvas::Awake() {
    GetEngine().UI().Register(this);
}

void Canvas::OnDestroy() {
    GetEngine().UI().Unregister(this);
}

// --- Panel, Image, Text ---

void Panel::DrawWidget(DrawList& list, float inheritedAlpha) {
    list.FillRect(ScreenRect(), Faded(color, inheritedAlpha));
}

void Image::SetPicture(std::string_view path) {
    picture = GetEngine().Pictures().Find(path);
}

void Image::DrawWidget(DrawList& list, float inheritedAlpha) {
    const Color c = Faded(color, inheritedAlpha);
    Rect r = ScreenRect();
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Without a picture the fill is worked out here by shrinking the rectangle or drawing
    // triangles; with one, the fill settings travel in the draw command instead.
    if (picture == kNoPicture) {
        switch (fillMethod) {
            case FillMethod::None:
                break;
            case FillMethod::Horizontal:
                // Reversed, the right edge stays put: a width of 100 at 0.25 moves x by 75 and
                // leaves a width of 25.
                if (fillReverse)
                    r.x += r.w * (1.0f - amount);
                r.w *= amount;
                break;
            case FillMethod::Vertical:
                // Bars fill upwards unless reversed.
                if (!fillReverse)
                    r.y += r.h * (1.0f - amount);
                r.h *= amount;
                break;
            case FillMethod::Radial360:
                // An empty radial fill draws nothing, and a full one falls through to the plain
                // rectangle below.
                if (amount <= 0.0f)
                    return;
                if (amount < 1.0f) {
                    FillRadial(list, r, amount, fillReverse, c);
                    return;
                }
                break;
        }
        if (r.w > 0.0f && r.h > 0.0f)
            list.FillRect(r, c);
        return;
    }
    if (preserveAspect) {
        const Picture* pic = GetEngine().Pictures().Get(picture);
        if (pic && pic->width > 0 && pic->height > 0 && r.w > 0.0f && r.h > 0.0f) {
            // The smaller ratio fits the whole picture inside, and the space left over is split
            // evenly: 200 by 100 in a square of 100 gives scale 0.5, size 100 by 50 and a 25 unit
            // gap above and below.
            const float scale = std::min(r.w / static_cast<float>(pic->width),
                                         r.h / static_cast<float>(pic->height));
            const float w = static_cast<float>(pic->width) * scale;
            const float h = static_cast<float>(pic->height) * scale;
            r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
        }
    }
    DrawCommand& cmd = list.Picture(picture, r, c);
    cmd.fill = fillMethod;
    cmd.fillAmount = amount;
    cmd.fillReverse = fillReverse;
}

Vec2 Text::PreferredSize() const {
    return GetEngine().GetPlatform().Text().Measure(text, fontSize, bold);
}

void Text::DrawWidget(DrawList& list, float inheritedAlpha) {
    if (text.empty())
        return;
    float size = fontSize;
    if (shrinkToFit && !wrap) {
        // The font size is scaled by the ratio of room to measured width: size 40 measuring 400 in
        // a room of 200 becomes 20. Only the width is considered, and a rectangle without width
        // leaves the size alone.
        const float room = ScreenRect().w;
        const float width = PreferredSize().x;
        if (room > 0.0f && width > room)
            size = fontSize * room / width;
    }
    DrawCommand& cmd =
        list.Text(text, ScreenRect(), size, Faded(color, inheritedAlpha), halign, valign);
    cmd.wrap = wrap;
    cmd.bold = bold;
}

// --- Selectable, Button ---

Color Selectable::StateTint() const {
    // Disabled outranks pressed, since Press marks a disabled widget as pressed too.
    if (!interactable)
        return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::DrawWidget(DrawList& list, float inheritedAlpha) {
    list.FillRect(ScreenRect(), Faded(color * StateTint(), inheritedAlpha));
}

// The automation label, when set, hides the visible text from searches by label. The result is a
// view into a string the widget owns, so it must not outlive a change to that string.
std::string_view Button::Label() const {
    if (!automationLabel.empty())
        return automationLabel;
    const Text* t = FindInChildren<Text>();
    return t ? std::string_view(t->text) : std::string_view();
}

Text* Text::Create(Scene& scene, Widget* parent, std::string text, Rect rect, float fontSize,
                   Color color) {
    auto* t = scene.Create<Text>();
    t->SetParent(parent);
    t->SetRect(rect);
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Button* Button::Create(Scene& scene, Widget* parent, std::string label, Rect rect) {
    auto* button = scene.Create<Button>();
    button->SetParent(parent);
    button->SetRect(rect);
    button->color = Color::Rgb(0xF2E2BA);
    auto* text = Text::Create(scene, button, std::move(label), {},
                              std::clamp(rect.h * 0.4f, 16.0f, 48.0f), Color::Rgb(0x2B2118));
    // Replaces the empty rectangle passed to Create, so the label follows the button's size with 8
    // units free at each side.
    text->Stretch(8.0f, 0.0f, 8.0f, 0.0f);
    return button;
}

void Button::OnPointerPress(Vec2) {
    onPointerDown.Invoke();
}

void Button::OnPointerRelease(Vec2, bool inside) {
    // Fires wherever the pointer is let go, also when a drag takes the press over; only a release
    // inside goes on to onClick.
    onPointerUp.Invoke();
    // An onPointerUp handler may have switched the button off.
    if (inside && interactable)
        onClick.Invoke();
}

void PressOnBack(Widget& shown, Button& button) {
    // The action holds a handle, not a pointer, so it does nothing once the button is gone. It
    // replaces any back action the widget had and fires onClick alone, without the pointer events.
    shown.onBack = [pressed = Handle<Button>(&button)] {
        if (Button* b = pressed.Get(); b && b->interactable)
            b->onClick.Invoke();
    };
}

// --- Slider ---

float Slider::Constrain(float v) const {
    // The ends may be given in either order, so they are sorted before clamping.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    // Compared after constraining, so dragging within the same whole number raises no event. The
    // new value is stored before the handlers run, so they can read it from the slider.
    if (v == value)
        return;
    value = v;
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue)
        return 0.0f;
    // Also works with the ends swapped: minimum 10, maximum 0 and value 2.5 give -7.5 / -10 =
    // 0.75.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

namespace {
struct Track {
    float x0, x1, cy, radius;
};
Track TrackOf(const Rect& r) {
    // The track is inset by the handle's radius so that the handle stays inside the rectangle at
    // both ends: 200 by 20 gives radius 10 and a track from 10 to 190.
    const float radius = std::min(r.h, r.w) * 0.5f;
    return {r.x + radius, r.x + r.w - radius, r.y + r.h * 0.5f, radius};
}
}  // namespace

float Slider::ValueAt(float screenX) const {
    const Track t = TrackOf(ScreenRect());
    // A rectangle no wider than it is high leaves a track without length, and any position then
    // reads as minValue. On a track from 10 to 190 with values 0 to 100, x = 55 gives 45 / 180 =
    // 0.25, so 25.
    const float f = t.x1 > t.x0 ? std::clamp((screenX - t.x0) / (t.x1 - t.x0), 0.0f, 1.0f) : 0.0f;
    return Constrain(minValue + f * (maxValue - minValue));
}

// The inverse of ValueAt: the value is constrained first, so the position returned is where the
// handle would really rest.
float Slider::ScreenXOf(float v) const {
    const Track t = TrackOf(ScreenRect());
    const float f = maxValue == minValue
                        ? 0.0f
                        : std::clamp((Constrain(v) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
    return t.x0 + f * (t.x1 - t.x0);
}

void Slider::OnPointerPress(Vec2 at) {
    SetValue(ValueAt(at.x));
}

void Slider::OnPointerDrag(Vec2 at) {
    SetValue(ValueAt(at.x));
}

void Slider::DrawWidget(DrawList& list, float inheritedAlpha) {
    const Rect r = ScreenRect();
    const Track t = TrackOf(r);
    const Color tint = StateTint();
    const float barH = std::max(2.0f, r.h * 0.3f);
    const float handleX = t.x0 + (t.x1 - t.x0) * NormalizedValue();
    // Drawn back to front: bare track, filled part, handle. The widget's own color tints only the
    // bare track, while the state tint applies to all three.
    list.FillRect({t.x0, t.cy - barH * 0.5f, t.x1 - t.x0, barH},
                  Faded(trackColor * color * tint, inheritedAlpha));
    if (handleX > t.x0)
        list.FillRect({t.x0, t.cy - barH * 0.5f, handleX - t.x0, barH},
                      Faded(fillColor * tint, inheritedAlpha));
    list.FillCircle({handleX, t.cy}, t.radius * 0.9f, Faded(handleColor * tint, inheritedAlpha));
}

// --- ListLayout ---

float ListLayout::ViewLength() const {
    const Rect r = ScreenRect();
    return axis == Axis::Vertical ? r.h : r.w;
}

float ListLayout::MaxScroll() const {
    return scrollable ? std::max(0.0f, content_ - ViewLength()) : 0.0f;
}

void ListLayout::SetScrollOffset(float offset) {
    // The limit comes from the content length measured by the last layout, and the children move
    // only when the next one runs.
    scroll_ = std::clamp(offset, 0.0f, MaxScroll());
}

void ListLayout::LayoutChildren() {
    const Rect r = ScreenRect();
    const bool vertical = axis == Axis::Vertical;
    const float start = vertical ? padding.top : padding.left;
    const float end = vertical ? padding.bottom : padding.right;
    const float crossStart = vertical ? padding.left : padding.top;
    const float crossEnd = vertical ? padding.right : padding.bottom;
    const float crossSize = (vertical ? r.w : r.h) - crossStart - crossEnd;

    // The first pass measures and the second places. Only active children count, and their length
    // along the axis is sizeDelta alone; anchors play no part. Padding of 10 at both ends, three
    // rows of 30 and spacing 5 make 20 + 90 + 10 = 120, so a view of 100 can scroll by 20.
    float length = start + end;
    int count = 0;
    ForEachChild([&](Widget& c) {
        if (!c.ActiveSelf())
            return;
        length += vertical ? c.sizeDelta.y : c.sizeDelta.x;
        ++count;
    });
    if (count > 1)
        length += spacing * static_cast<float>(count - 1);
    // Stored before the clamp below, because MaxScroll reads it.
    content_ = length;
    // The content may have shrunk since the last scroll.
    scroll_ = std::clamp(scroll_, 0.0f, MaxScroll());

    float along = start - (scrollable ? scroll_ : 0.0f);
    ForEachChild([&](Widget& c) {
        if (!c.ActiveSelf())
            return;
        const float len = vertical ? c.sizeDelta.y : c.sizeDelta.x;
        const float cross = expandCross ? crossSize : (vertical ? c.sizeDelta.x : c.sizeDelta.y);
        // crossAlign shares out the space left across the axis: 0 puts the child at the start, 0.5
        // in the middle and 1 at the end.
        const float crossAt = crossStart + (expandCross ? 0.0f : (crossSize - cross) * crossAlign);
        c.Layout(vertical ? Rect{r.x + crossAt, r.y + along, cross, len}
                          : Rect{r.x + along, r.y + crossAt, len, cross});
        along += len + spacing;
    });
}

// --- UISystem ---

UISystem::UISystem(Engine& engine) : engine_(engine) {
}

UISystem::~UISystem() = default;

void UISystem::Register(Canvas* canvas) {
    Handle<Canvas> h(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end())
        canvases_.push_back(h);
}

void UISystem::Unregister(Canvas* canvas) {
    Handle<Canvas> h(canvas);
    std::erase(canvases_, h);
    // order_ holds raw pointers until the next pass; this one is about to leave play.
    std::erase(order_, canvas);
}

size_t UISystem::CanvasCount() const {
    size_t n = 0;
    for (const auto& h : canvases_)
        n += h.Get() != nullptr;
    return n;
}

void UISystem::SortCanvases() {
    // Dead handles go first, which is why the loop below can use Get without a null check.
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return h.Get() == nullptr; });
    order_.clear();
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (c->ActiveInHierarchy())
            order_.push_back(c);
    }
    // Creation indexes are unique, so the order is total and std::sort is as good as stable.
    std::sort(order_.begin(), order_.end(), [](const Canvas* a, const Canvas* b) {
        // A lower sortOrder comes earlier, so it is drawn beneath and hit-tested later.
        if (a->sortOrder != b->sortOrder)
            return a->sortOrder < b->sortOrder;
        return a->CreationIndex() < b->CreationIndex();
    });
}

void UISystem::Layout() {
    SortCanvases();
    // Canvases always get the full reference screen; their own anchors and sizes are not
    // consulted.
    for (Canvas* c : order_)
        c->Layout(kScreen);
}

Widget* UISystem::HitIn(Widget& w, Vec2 p, float alpha, const Rect& clip) {
    // Clearing blocksRaycasts takes the whole subtree out of hit testing, not just this widget.
    if (!w.ActiveSelf() || !w.blocksRaycasts)
        return nullptr;
    const float a = alpha * w.alpha;
    if (a <= 0.0f || !clip.Contains(p))
        return nullptr;
    const Rect inner = w.ClipsChildren() ? Intersect(clip, w.rect_) : clip;
    if (inner.Contains(p)) {
        const auto& children = w.Children();
        // Later children are drawn on top, so they are asked first, and the widget itself comes
        // after all of them. A child may be hit outside its parent's rectangle unless the parent
        // clips.
        for (size_t i = children.size(); i-- > 0;) {
            Object* child = children[i].Get();
            Widget* c = child ? child->AsWidget() : nullptr;
            // A nested canvas is tested in its own turn from order_, by its own sort order.
            if (!c || c->isCanvas_)
                continue;
            if (Widget* hit = HitIn(*c, p, a, inner))
                return hit;
        }
    }
    return w.CatchesPointer() && w.rect_.Contains(p) ? &w : nullptr;
}

Widget* UISystem::HitTest(Vec2 screen) const {
    for (size_t i = order_.size(); i-- > 0;) {
        Canvas* c = order_[i];
        // order_ dates from the last layout, so a canvas switched off since then has to be skipped
        // here.
        if (!c->ActiveInHierarchy())
            continue;
        if (Widget* hit = HitIn(*c, screen, 1.0f, kScreen))
            return hit;
    }
    return nullptr;
}

void UISystem::DrawIn(Widget& w, DrawList& list, float alpha, const Rect& clip) {
    if (!w.ActiveSelf())
        return;
    const float a = alpha * w.alpha;
    if (a <= 0.0f)
        return;
    // A widget outside the clip is not drawn, but its children are still visited, since they may
    // reach beyond its rectangle. Alpha multiplies on the way down: 0.5 inside 0.5 draws at 0.25.
    if (Shows(w.rect_, clip))
        w.DrawWidget(list, a);
    if (!w.ClipsChildren()) {
        w.ForEachChild([&](Widget& c) { DrawIn(c, list, a, clip); });
        return;
    }
    const Rect inner = Intersect(clip, w.rect_);
    // Leaving before PushClip keeps pushes and pops paired.
    if (inner.w <= 0.0f || inner.h <= 0.0f)
        return;
    list.PushClip(inner);
    w.ForEachChild([&](Widget& c) { DrawIn(c, list, a, inner); });
    list.PopClip();
}

void UISystem::Draw(DrawList& list) {
    Layout();
    for (Canvas* c : order_)
        DrawIn(*c, list, 1.0f, kScreen);
}

// Follows the same rules as DrawIn for activity, alpha and clipping, so `f` meets the widgets that
// would be drawn, in drawing order.
template <class F>
void UISystem::VisitIn(Widget& w, float alpha, const Rect& clip, F& f) {
    if (!w.ActiveSelf())
        return;
    const float a = alpha * w.alpha;
    if (a <= 0.0f)
        return;
    if (Shows(w.rect_, clip))
        f(w);
    const Rect inner = w.ClipsChildren() ? Intersect(clip, w.rect_) : clip;
    if (inner.w <= 0.0f || inner.h <= 0.0f)
        return;
    w.ForEachChild([&](Widget& c) { VisitIn(c, a, inner, f); });
}

template <class F>
void UISystem::VisitVisible(F&& f) const {
    for (Canvas* c : order_)
        if (c->ActiveInHierarchy())
            VisitIn(*c, 1.0f, kScreen, f);
}

void UISystem::ForEachVisible(const std::function<void(Widget&)>& f) const {
    VisitVisible([&](Widget& w) { f(w); });
}

Button* UISystem::FindVisibleButton(std::string_view label) const {
    // Drawing order ends with the topmost, so the last match wins.
    Button* found = nullptr;
    VisitVisible([&](Widget& w) {
        if (auto* b = dynamic_cast<Button*>(&w); b && b->Label() == label)
            found = b;
    });
    return found;
}

// Unlike VisitIn this ignores clipping, so rows scrolled out of view are reached too. `list` is
// the nearest scrolling list above the widget; a scrolling list is itself reported with the one
// outside it.
template <class F>
void UISystem::VisitShown(Widget& w, ListLayout* list, F& f) {
    if (!w.ActiveSelf() || w.alpha <= 0.0f)
        return;
    f(w, list);
    auto* own = dynamic_cast<ListLayout*>(&w);
    ListLayout* inner = own && own->scrollable ? own : list;
    w.ForEachChild([&](Widget& c) { VisitShown(c, inner, f); });
}

// Finds a button inside a scrolling list and scrolls that list just far enough to show it; buttons
// outside such lists are ignored and give null. Among equal labels the last one visited wins. The
// new offset reaches the rectangles at the next layout, and with nested lists only the innermost
// one moves.
Button* UISystem::RevealButton(std::string_view label) {
    Layout();
    Button* found = nullptr;
    ListLayout* holder = nullptr;
    auto look = [&](Widget& w, ListLayout* list) {
        if (auto* b = dynamic_cast<Button*>(&w); b && list && b->Label() == label) {
            found = b;
            holder = list;
        }
    };
    for (Canvas* c : order_)
        if (c->ActiveInHierarchy())
            VisitShown(*c, nullptr, look);
    if (!found)
        return nullptr;
    const Rect b = found->ScreenRect();
    const Rect l = holder->ScreenRect();
    const bool vertical = holder->axis == ListLayout::Axis::Vertical;
    // Measured from the list's leading edge. In a room of 100, a row from 120 to 150 raises the
    // offset by 50, and a row starting at -20 lowers it by 20.
    const float start = vertical ? b.y - l.y : b.x - l.x;
    const float end = start + (vertical ? b.h : b.w);
    const float room = vertical ? l.h : l.w;
    if (start < 0.0f)
        holder->SetScrollOffset(holder->ScrollOffset() + start);
    else if (end > room)
        holder->SetScrollOffset(holder->ScrollOffset() + end - room);
    return found;
}

bool UISystem::Back() {
    Layout();
    Widget* top = nullptr;
    // Later visits overwrite earlier ones, leaving the topmost visible widget that has a back
    // action.
    VisitVisible([&top](Widget& w) {
        if (w.onBack)
            top = &w;
    });
    if (!top)
        return false;
    // A copy: the action may close, rebuild or destroy the widget that holds it.
    const std::function<void()> action = top->onBack;
    action();
    return true;
}

void UISystem::ProcessInput(const InputState& input) {
    Layout();
    const Vec2 p = input.PointerPosition();
    // Found before any handler runs: a click that closes a dialog still counts as over the UI.
    Widget* hit = HitTest(p);
    pointerOverUI_ = hit != nullptr;

    if (pointerHeld_) {
        if (!input.PointerDown())
            Drag(p);
        // A new press this frame means the old one was let go first.
        if (input.PointerUp() || input.PointerDown())
            Release(p, hit);
    }
    if (input.PointerDown()) {
        Press(p, hit);
        // Pressed and let go within one frame: releasing at once still completes the click.
        if (!input.PointerHeld())
            Release(p, hit);
    }
    if (input.Scroll() != 0.0f)
        Wheel(hit, input.Scroll());
}

void UISystem::Press(Vec2 at, Widget* hit) {
    pointerHeld_ = true;
    pressBeganOverUI_ = hit != nullptr;
    pressAt_ = at;
    dragging_ = false;
    // The list and the selectable are both remembered, because only later movement tells whether
    // this is a click or a scroll.
    ListLayout* list = NearestScrollList(hit);
    dragList_ = list;
    dragStartOffset_ = list ? list->ScrollOffset() : 0.0f;

    Selectable* s = NearestSelectable(hit);
    selected_ = s;
    // A disabled selectable is kept as well, so that Release can report a click on it.
    pressed_ = s;
    if (!s)
        return;
    s->pressed_ = true;
    if (s->interactable)
        s->OnPointerPress(at);
}

void UISystem::Release(Vec2 at, Widget* hit) {
    pointerHeld_ = false;
    dragging_ = false;
    dragList_ = nullptr;
    Selectable* s = pressed_.Get();
    // Cleared before any callback runs, so a handler already finds the press finished.
    pressed_ = nullptr;
    if (!s)
        return;
    s->pressed_ = false;
    // Compares selectables, not the widgets hit, so letting go over a button's label counts as
    // inside the button.
    const bool inside = hit && NearestSelectable(hit) == s;
    if (!s->interactable) {
        if (inside)
            s->OnDisabledClick();
        return;
    }
    s->OnPointerRelease(at, inside);
}

void UISystem::Drag(Vec2 at) {
    Selectable* s = pressed_.Get();
    // A selectable that owns drags keeps the pointer, and a list around it does not scroll.
    if (s && s->interactable && s->OwnsDrag()) {
        s->OnPointerDrag(at);
        return;
    }
    ListLayout* list = dragList_.Get();
    if (!list)
        return;
    const float moved =
        list->axis == ListLayout::Axis::Vertical ? at.y - pressAt_.y : at.x - pressAt_.x;
    if (!dragging_) {
        // Small movements leave the press a click. Once past the threshold, dragging_ stays set,
        // so moving back towards the start keeps scrolling.
        if (std::abs(moved) < kDragThreshold)
            return;
        dragging_ = true;
        // The press turns into a scroll: whatever was pressed lets go without a click.
        if (s) {
            // Forgetting the press here means the later Release finds nothing to click.
            pressed_ = nullptr;
            s->pressed_ = false;
            if (s->interactable)
                s->OnPointerRelease(at, false);
        }
    }
    // Counted from the offset at the press rather than frame by frame, so the content stays under
    // the pointer: starting at 40 and moving up by 30 gives 70, within the limits of the list.
    list->SetScrollOffset(dragStartOffset_ - moved);
}

void UISystem::Wheel(Widget* hit, float amount) {
    // A positive amount scrolls back towards the start: offset 100, amount 1 and sensitivity 30
    // give 70.
    if (ListLayout* list = NearestScrollList(hit))
        list->SetScrollOffset(list->ScrollOffset() - amount * list->scrollSensitivity);
}

}  // namespace engine
