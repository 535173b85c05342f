// UI widgets: a small retained tree of objects laid out in the 1080 x 1920 reference resolution.
//
//   auto* canvas = scene.Create<Canvas>();
//   auto* ok = Button::Create(scene, canvas, "OK", {340, 1500, 400, 130});
//   ok->Keep(ok->onClick.Subscribe([] { ... }));
//
// A widget is placed like a rect transform inside its parent's rect: anchors are fractions of
// the parent rect ((0,0) its top-left, y down), the pivot is a fraction of the widget's own rect,
// and anchoredPosition is the offset in pixels from the anchor reference point to the pivot.
// Sibling order is draw order: later siblings are drawn on top and hit first. Only widgets under
// a Canvas are drawn or hit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Engine;
class Scene;
class UISystem;

class Widget : public Object {
public:
    [[nodiscard]] Widget* AsWidget() override { return this; }
    [[nodiscard]] const Widget* AsWidget() const override { return this; }
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{0.0f, 0.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    // Group alpha: multiplies down the subtree. A subtree at alpha 0 is neither drawn nor hit.
    float alpha = 1.0f;
    bool raycastTarget = false;
    // False makes this widget and everything under it transparent to the pointer.
    bool blocksRaycasts = true;
    // What the back key (Escape, a phone's back button) does while this widget is shown and no
    // widget drawn over it has a back action: closes its dialog, steps its tip. Most widgets
    // have none; with none shown, the key is the scene's (leaving a hive).
    std::function<void()> onBack;

    // Top-left anchored: (x, y) in pixels from the parent's top-left corner.
    void SetRect(float x, float y, float w, float h);
    void SetRect(const Rect& r) { SetRect(r.x, r.y, r.w, r.h); }
    // Fills the parent rect, inset by the given margins.
    void Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    // Anchors and pivots at the same fraction of the parent, e.g. {0.5, 1} for bottom centre.
    void SetAnchored(Vec2 anchor, Vec2 position, Vec2 size);

    // Where this widget would sit inside `parent`, from its anchors alone.
    [[nodiscard]] Rect RectIn(const Rect& parent) const;
    // Screen rect from the last layout pass (the UISystem lays out before input and drawing).
    [[nodiscard]] Rect ScreenRect() const { return rect_; }

    // Draws this widget alone (not its children); `inheritedAlpha` already includes `alpha`.
    virtual void DrawWidget(DrawList& list, float inheritedAlpha) {
        (void)list, (void)inheritedAlpha;
    }
    // Whether a pointer over this widget stops here.
    [[nodiscard]] virtual bool CatchesPointer() const { return raycastTarget; }
    // Whether children are clipped to this widget's rect, for drawing and for hits.
    [[nodiscard]] virtual bool ClipsChildren() const { return false; }

    // Lays out this widget at `rect` and then its children.
    void Layout(const Rect& rect);

protected:
    // Places active child widgets; the default puts each by its own anchors.
    virtual void LayoutChildren();
    // Calls f(Widget&) for each direct child widget in sibling order, skipping nested canvases
    // (they are roots of their own).
    template <class F>
    void ForEachChild(F&& f) const;

private:
    friend class UISystem;
    friend class Canvas;
    Rect rect_;
    bool isCanvas_ = false;
};

// A root of widgets covering the whole reference screen.
class Canvas : public Widget {
public:
    Canvas() { isCanvas_ = true; }
    // Higher is drawn later and hit first; equal orders go by creation.
    int sortOrder = 0;

    // A subclass that overrides these must call them: they put the canvas on the screen.
    void Awake() override;
    void OnDestroy() override;
};

class Panel : public Widget {
public:
    Panel() { raycastTarget = true; }
    Color color = Color::White();
    void DrawWidget(DrawList& list, float inheritedAlpha) override;
};

class Image : public Widget {
public:
    Image() { raycastTarget = true; }
    PictureId picture = kNoPicture;
    Color color = Color::White();
    // Fits the picture inside the rect at its own aspect ratio, centred.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool fillReverse = false;

    // Looks the picture up in the engine's library; an unknown path leaves no picture.
    void SetPicture(std::string_view path);
    void DrawWidget(DrawList& list, float inheritedAlpha) override;
};

class Text : public Widget {
public:
    std::string text;
    float fontSize = 40.0f;
    Color color = Color::White();
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool bold = false;
    // A one-line text wider than its rect is drawn smaller, to fit, instead of running over it.
    bool shrinkToFit = false;

    // A text under `parent` at `rect` (top-left anchored).
    static Text* Create(Scene& scene, Widget* parent, std::string text, Rect rect,
                        float fontSize = 40.0f, Color color = Color::White());
    // Size of the text on one line, measured by the platform's fonts.
    [[nodiscard]] Vec2 PreferredSize() const;
    void DrawWidget(DrawList& list, float inheritedAlpha) override;
};

// Something the pointer can press. State colours multiply the background `color`.
class Selectable : public Widget {
public:
    Selectable() { raycastTarget = true; }
    bool interactable = true;
    Color color = Color::White();
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    [[nodiscard]] bool IsPressed() const { return pressed_; }
    [[nodiscard]] Color StateTint() const;
    void DrawWidget(DrawList& list, float inheritedAlpha) override;

protected:
    friend class UISystem;
    // A press and release over a selectable that is not interactable: it does nothing, but
    // may say why.
    virtual void OnDisabledClick() {}
    // Pointer hooks, called only while interactable.
    virtual void OnPointerPress(Vec2 at) { (void)at; }
    virtual void OnPointerDrag(Vec2 at) { (void)at; }
    // `inside`: released over this selectable.
    virtual void OnPointerRelease(Vec2 at, bool inside) { (void)at, (void)inside; }
    // A selectable that follows the pointer keeps the drag from scrolling lists.
    [[nodiscard]] virtual bool OwnsDrag() const { return false; }

private:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;
    // A click on the button while it is not interactable (greyed out, locked).
    Event<> onDisabledClick;

    // What scripts and the state dump call the button when its visible text does not tell it
    // apart (a price); empty to go by the text.
    std::string automationLabel;

    // automationLabel if set, else the text of the first Text under the button (depth first);
    // empty if none.
    [[nodiscard]] std::string_view Label() const;

    // A button at `rect` (top-left anchored in `parent`) with a centred label.
    static Button* Create(Scene& scene, Widget* parent, std::string label, Rect rect);

protected:
    void OnDisabledClick() override { onDisabledClick.Invoke(); }
    void OnPointerPress(Vec2 at) override;
    void OnPointerRelease(Vec2 at, bool inside) override;
};

// Makes the back key press `button` while `shown` is shown: what a tap on it does, while it is
// interactable (a greyed-out close button closes nothing, and takes the key all the same).
void PressOnBack(Widget& shown, Button& button);

// A horizontal slider: the handle runs across the rect, inset by half the rect's height.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    Color trackColor = Color::Rgb(0x4A4038);
    Color fillColor = Color::Rgb(0xF6C343);
    Color handleColor = Color::White();
    // What scripts and the state dump call the slider; a slider shows no label of its own.
    std::string automationLabel;

    // Clamps (and rounds for whole numbers); raises onValueChanged if the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value under a screen x, from the last layout.
    [[nodiscard]] float ValueAt(float screenX) const;
    // The screen x at which a press gives `v` (clamped to the range), from the last layout.
    [[nodiscard]] float ScreenXOf(float v) const;
    // 0..1 along the track.
    [[nodiscard]] float NormalizedValue() const;
    void DrawWidget(DrawList& list, float inheritedAlpha) override;

protected:
    void OnPointerPress(Vec2 at) override;
    void OnPointerDrag(Vec2 at) override;
    [[nodiscard]] bool OwnsDrag() const override { return true; }

private:
    [[nodiscard]] float Constrain(float v) const;
};

// Arranges its active children in a row or column, each taking its sizeDelta along the axis.
class ListLayout : public Widget {
public:
    enum class Axis { Horizontal, Vertical };
    struct Padding {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };
    Axis axis = Axis::Vertical;
    float spacing = 0.0f;
    Padding padding;
    // Children take the full cross size (less padding); otherwise their own sizeDelta, placed
    // by crossAlign (0 start, 0.5 centre, 1 end).
    bool expandCross = true;
    float crossAlign = 0.0f;
    // Content longer than the rect scrolls by drag and wheel, and is clipped to the rect.
    bool scrollable = false;
    // Pixels per wheel notch.
    float scrollSensitivity = 90.0f;

    // How far the content is scrolled, in pixels from its start.
    [[nodiscard]] float ScrollOffset() const { return scroll_; }
    // Clamped to the content; takes effect at the next layout.
    void SetScrollOffset(float offset);
    [[nodiscard]] float MaxScroll() const;
    // Length of the content along the axis, padding included, from the last layout.
    [[nodiscard]] float ContentLength() const { return content_; }

    [[nodiscard]] bool CatchesPointer() const override { return raycastTarget || scrollable; }
    [[nodiscard]] bool ClipsChildren() const override { return scrollable; }

protected:
    void LayoutChildren() override;

private:
    [[nodiscard]] float ViewLength() const;
    float scroll_ = 0.0f;
    float content_ = 0.0f;
};

class UISystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // Turns this frame's pointer into widget events (press, release, click, drag, scroll). A
    // press selects the nearest selectable at or above the hit widget; a locked one is pressed
    // and selected too but raises nothing, so it still blocks what lies under it.
    void ProcessInput(const InputState& input);
    // Appends the canvases, lowest sort order first.
    void Draw(DrawList& list);

    // The back key: runs the back action of the topmost widget shown that has one (the last in
    // drawing order). False when none is shown: then the key is the scene's.
    bool Back();

    // Whether this frame's pointer was over a widget that catches it (before any handler ran).
    [[nodiscard]] bool IsPointerOverUI() const { return pointerOverUI_; }
    [[nodiscard]] bool IsPointerOverUI(Vec2 screen) const { return HitTest(screen) != nullptr; }
    // True while a press that began over the UI is held: the world should not take the drag.
    [[nodiscard]] bool PointerCaptured() const { return pointerHeld_ && pressBeganOverUI_; }
    // The topmost widget catching the pointer at `screen`, from the last layout.
    [[nodiscard]] Widget* HitTest(Vec2 screen) const;

    [[nodiscard]] Handle<Selectable> CurrentSelected() const { return selected_; }
    void SetSelected(Selectable* selectable) { selected_ = selectable; }

    // Lays out every canvas now; input and drawing do it themselves.
    void Layout();
    // Every widget that would be drawn, in drawing order.
    void ForEachVisible(const std::function<void(Widget&)>& f) const;
    // The topmost visible button with this label, or nullptr.
    [[nodiscard]] Button* FindVisibleButton(std::string_view label) const;
    // A shown button with this label that a scrolled list hides: the list is scrolled to bring
    // it into view at the next layout. Returns it, or nullptr when there is none.
    Button* RevealButton(std::string_view label);

    // Canvases register themselves in Awake and leave in OnDestroy.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    [[nodiscard]] size_t CanvasCount() const;

    // Pointer travel, in pixels, before a press on a scrollable list turns into a scroll.
    static constexpr float kDragThreshold = 16.0f;

private:
    // Registered canvases that are live and active, in drawing order.
    void SortCanvases();
    void Press(Vec2 at, Widget* hit);
    void Release(Vec2 at, Widget* hit);
    void Drag(Vec2 at);
    void Wheel(Widget* hit, float amount);

    template <class F>
    void VisitVisible(F&& f) const;
    template <class F>
    static void VisitIn(Widget& w, float alpha, const Rect& clip, F& f);
    // Every active widget under `w`, clipped or not, with the innermost scrolled list holding it.
    template <class F>
    static void VisitShown(Widget& w, ListLayout* list, F& f);
    static Widget* HitIn(Widget& w, Vec2 p, float alpha, const Rect& clip);
    static void DrawIn(Widget& w, DrawList& list, float alpha, const Rect& clip);

    Engine& engine_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Canvas*> order_;  // rebuilt each pass; storage reused
    Handle<Selectable> pressed_;
    Handle<Selectable> selected_;
    Handle<ListLayout> dragList_;
    Vec2 pressAt_;
    float dragStartOffset_ = 0.0f;
    bool dragging_ = false;
    bool pointerHeld_ = false;
    bool pressBeganOverUI_ = false;
    bool pointerOverUI_ = false;
};

template <class F>
void Widget::ForEachChild(F&& f) const {
    for (const auto& h : Children()) {
        Object* o = h.Get();
        Widget* w = o ? o->AsWidget() : nullptr;
        if (w && !w->isCanvas_)
            f(*w);
    }
}

}  // namespace engine
