// InputManager: turns the pointer, touches, the wheel and the Escape key into what the player
// does with the comb by hand: selecting a thing, dragging it over the cells and dropping it,
// double-tapping it, panning and zooming the camera and leaving the hive. It owns no game rules:
// it calls the IGrabbable operations of the thing under the pointer and raises two events the
// HUD listens to. One per hive scene; reached through the hive context.
#pragma once

#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "hive/interfaces.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// Colliders on an object carrying this are ignored by the hive's hit test.
class UIClickThrough : public engine::Object {};

class HexMapScript;
class HexTile;
class PinchZoom;

// A reference to a grabbable thing that reads as null once the thing's object has left play.
class GrabbableRef {
public:
    GrabbableRef() = default;
    GrabbableRef(
        IGrabbable* thing);  // NOLINT(google-explicit-constructor): stands in for a pointer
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
    // The back key asked to leave the hive; raised just before the HUD is told.
    engine::Event<> OnBackKey;
    // A click on empty space (nothing to grab under the pointer, no interface), at this world
    // point: the garden sends its walkers with it. A tap no listener uses (UseEmptyTap) clears
    // the selection.
    engine::Event<engine::Vec2> OnEmptyTap;
    // A tap that selects nothing, at this world point: on a thing a touch may not take now (a
    // bee at work, a building under construction, an egg), or on empty ground that no listener
    // of OnEmptyTap took as an order (`thing` null; raised before the selection is cleared). The
    // HUD says what is there.
    engine::Event<IGrabbable*, engine::Vec2> OnIdleTap;
    // How far, in reference pixels, a click may move between press and release.
    static constexpr float kTapSlop = 24.0f;

    void InvokeSelect(IGrabbable* item);
    void InvokeDeselect();
    // Called by a listener of OnEmptyTap that gave the tap a meaning (a walk ordered): the
    // selection stays.
    void UseEmptyTap() { emptyTapUsed_ = true; }
    // Whether the pointer (or the first touch, as it begins) is over a user-interface element.
    [[nodiscard]] static bool IsPointerOverUi(engine::Engine& engine);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Grab(IGrabbable* item);
    void Ungrab();
    void ClickOnGrabbable();
    void DoubleClick();

private:
    // Real seconds since start, as the timing fields hold them.
    [[nodiscard]] float UnscaledNow() const;
    [[nodiscard]] engine::Vec2 PointerWorld();
    // Fills hits_ with the objects under the pointer, less the click-through ones.
    void HitTest(engine::Vec2 world);
    [[nodiscard]] bool ButtonHasFocus();
    // Moves the held thing to the pointer and keeps its drop target up to date.
    void Drag(IGrabbable& item, engine::Vec2 world);
    // The comb's map, for the cells under a dragged bee.
    [[nodiscard]] HexMapScript* CombMap() const;
    // Follows a press on empty space to its release; a quick one that stayed put is a tap.
    void TrackEmptyTap(bool blocked);
    // A press on a thing that cannot be taken: remembered, and on a quick release that stayed
    // put told as an idle tap.
    void TrackIdlePress(bool blocked);

    struct Hit {
        engine::Object* object;
        std::string_view tag;
    };
    std::vector<engine::ColliderHit> colliders_;
    std::vector<Hit> hits_;
    bool emptyPress_ = false;
    bool emptyTapUsed_ = false;
    float emptyPressTime_ = 0.0f;
    engine::Vec2 emptyPressAt_;
    GrabbableRef idlePress_;
    float idlePressTime_ = 0.0f;
    engine::Vec2 idlePressAt_;
};

// The cell whose hexagon holds the world point, or null when the point is off the field.
[[nodiscard]] HexTile* CellAt(const HexMapScript& map, engine::Vec2 world);

// Creates the hive scene's input manager and camera controller (bounded by the level manager's

}  // namespace game
