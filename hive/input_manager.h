// InputManager: turns the pointer, touches, the wheel and the Escape key into what the player
// does with the comb by hand: selecting a thing, dragging it over the cells and dropping it,
// double-tapping it, panning and zooming the camera and leaving the hive. It owns no game rules:
// it calls the IGrabbable operations of the thing under the pointer and raises two events the
// HUD listens to. One per hive scene; reached through Game::Manager->Input.
#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "hive/interfaces.h"

namespace engine {
class Engine;
}

namespace game {

class PinchZoom;

// A reference to a grabbable thing that reads as null once the thing's object has left play.
class GrabbableRef {
public:
    GrabbableRef() = default;
    GrabbableRef(IGrabbable* thing);  // NOLINT(google-explicit-constructor): stands in for a pointer
    [[nodiscard]] IGrabbable* Get() const { return object_.Get() ? thing_ : nullptr; }
    IGrabbable* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // There was a thing and it has left play.
    [[nodiscard]] bool Lost() const { return thing_ && !object_.Get(); }

private:
    engine::Handle<engine::Object> object_;
    IGrabbable* thing_ = nullptr;
};

class InputManager : public engine::Object {
public:
    // Longest press that still counts as a click, and the longest gap from a click's release to
    // the next press on the same thing that makes a double click; unscaled seconds.
    static constexpr float kClickTimeMax = 0.3f;
    static constexpr float kDoubleClickTime = 0.35f;

    bool Grabbing = false;
    // The thing grabbed most recently; stays set after the release.
    GrabbableRef GrabbingItem;
    float GrabTime = 0.0f;
    float ClickTimeMax = kClickTimeMax;
    float DoubleClickTime = kDoubleClickTime;
    float LastClickTime = 0.0f;
    game::PinchZoom* PinchZoom = nullptr;
    // The thing that becomes selected, or null to clear the selection.
    engine::Event<IGrabbable*> OnItemSelected;
    // The last grabbed thing, whenever a grab ends.
    engine::Event<IGrabbable*> OnItemUnSelected;

    void InvokeSelect(IGrabbable* item);
    void InvokeDeselect();
    // Whether the pointer (or the first touch, as it begins) is over a user-interface element.
    [[nodiscard]] static bool IsPointerOverUi(engine::Engine& engine);

    void Start() override;
    void Update() override;

    void Grab(IGrabbable* item);
    void Ungrab();
    void ClickOnGrabbable();
    void DoubleClick();
};

}  // namespace game
