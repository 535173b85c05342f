#include "hive/input_manager.h"

#include "record/online_services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/engine.h"
#include "engine/ui.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/inside_bee.h"
#include "hive/level_manager.h"
#include "hive/permanent.h"
#include "hive/pinch_zoom.h"

namespace game {

namespace {

// Pixels of pinch distance to zoom increment.
constexpr float kPinchFactor = 0.01f;

// The marker is an object of its own, either the hit object or one of its children.
bool IsClickThrough(const engine::Object& object) {
    if (dynamic_cast<const UIClickThrough*>(&object))
        return true;
    for (const auto& child : object.Children()) {
        if (dynamic_cast<const UIClickThrough*>(child.Get()))
            return true;
    }
    return false;
}

// The engine draws by sorting order, then from far (larger z) to near, then in creation order.
bool DrawnAbove(const engine::Object& a, const engine::Object& b) {
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder > b.sortingOrder;
    if (a.Position().z != b.Position().z)
        return a.Position().z < b.Position().z;
    return a.CreationIndex() > b.CreationIndex();
}

bool IsGrabTag(std::string_view tag) {
    return tag == "InsideBee" || tag == "Fruit" || tag == "Clickable";
}

// A drop target for a placed thing: revealed, and empty or held by something that moves aside.
bool AcceptsPlacedThing(const HexTile& cell) {
    const Permanent* standing = cell.ZonedPermanent.Get();
    if (standing && !const_cast<Permanent*>(standing)->Draggable())
        return false;
    if (cell.CurrentState != HexState::Idle)
        return false;
    return cell.CurrentZonedState == ZonedState::UnZoned || standing;
}

}  // namespace

GrabbableRef::GrabbableRef(IGrabbable* thing)
    : object_(thing ? thing->Object() : nullptr), thing_(thing) {
}

HexTile* CellAt(const HexMapScript& map, engine::Vec2 world) {
    std::array<HexTile*, 1> nearest{};
    if (map.NearestHexes(world, nearest) == 0)
        return nullptr;
    // On a hex grid the nearest centre's cell is the hexagon holding the point; past the
    // field's edge the nearest centre is more than a cell away.
    const engine::Vec2 centre = nearest[0]->Position().XY();
    const double spacing = map.xOffset;
    if (NearestHexIndex::DistanceSquared(world, centre) > spacing * spacing)
        return nullptr;
    return nearest[0];
}

void InputManager::InvokeSelect(IGrabbable* item) {
    if (OnItemSelected.HasSubscribers())
        OnItemSelected.Invoke(item);
}

void InputManager::InvokeDeselect() {
    InvokeSelect(nullptr);
}

bool InputManager::IsPointerOverUi(engine::Engine& engine) {
    engine::UISystem& ui = engine.UI();
    if (ui.IsPointerOverUI())
        return true;
    const engine::InputState& input = engine.Input();
    if (input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began)
        return ui.IsPointerOverUI(input.GetTouch(0).position);
    return false;
}

void InputManager::Start() {
    if (!PinchZoom)
        PinchZoom = GetScene().FindFirst<game::PinchZoom>();
}

void InputManager::OnDestroy() {
    if (HiveContext* hive = HiveOf(*this))
        hive->InputGone(*this);
}

float InputManager::UnscaledNow() const {
    return static_cast<float>(GetEngine().Time().UnscaledTime());
}

engine::Vec2 InputManager::PointerWorld() {
    const engine::Camera& camera =
        PinchZoom && PinchZoom->HiveCamera ? *PinchZoom->HiveCamera : GetEngine().MainCamera();
    return camera.ScreenToWorld(GetEngine().Input().PointerPosition());
}

void InputManager::HitTest(engine::Vec2 world) {
    GetEngine().Physics().CollidersAt(world, colliders_);
    hits_.clear();
    for (const engine::ColliderHit& c : colliders_) {
        engine::Object* object = engine::Handle<engine::Object>::FromRawUnchecked(c.userData).Get();
        if (object && !IsClickThrough(*object))
            hits_.push_back({object, c.tag});
    }
    // Nearest the eye first, as the ray meets them: bees fly above the comb and what stands on it.
    // Bees crowd: of those under the finger the one whose body is centred nearest it is meant,
    // else the one drawn on top.
    const auto bees = std::stable_partition(hits_.begin(), hits_.end(),
                                            [](const Hit& h) { return h.tag == "InsideBee"; });
    std::sort(hits_.begin(), bees, [world](const Hit& a, const Hit& b) {
        const double da = NearestHexIndex::DistanceSquared(world, a.object->Position().XY());
        const double db = NearestHexIndex::DistanceSquared(world, b.object->Position().XY());
        if (da != db)
            return da < db;
        return DrawnAbove(*a.object, *b.object);
    });
}

bool InputManager::ButtonHasFocus() {
    engine::Selectable* selected = GetEngine().UI().CurrentSelected().Get();
    return selected && dynamic_cast<engine::Button*>(selected);
}

HexMapScript* InputManager::CombMap() const {
    if (PinchZoom && PinchZoom->hiveHexes)
        return PinchZoom->hiveHexes;
    return CombOf(*this);
}

void InputManager::Update() {
    engine::Engine& eng = GetEngine();
    const engine::InputState& input = eng.Input();

    // An advert over the hive takes every key and press until it closes.
    if (const AdvertService* ads = Online().Adverts; ads && ads->Showing())
        return;
    // Leaving works under any time scale, but not while Bea is talking: Escape is hers then.
    if (input.KeyDown(engine::Key::Escape)) {
        HiveContext* hive = HiveOf(*this);
        if (!hive || !hive->Talking())
            OnBackKey.Invoke();
    }
    if (eng.Time().TimeScale() == 0.0f)
        return;

    HitTest(PointerWorld());
    const bool buttonFocus = ButtonHasFocus();

    if (PinchZoom)
        PinchZoom->Zoom(input.Scroll());

    if (input.TouchCount() == 2) {
        const engine::Touch& t0 = input.GetTouch(0);
        const engine::Touch& t1 = input.GetTouch(1);
        const float previous = ((t0.position - t0.delta) - (t1.position - t1.delta)).Length();
        const float current = (t0.position - t1.position).Length();
        if (PinchZoom)
            PinchZoom->Zoom((current - previous) * kPinchFactor);
        // A pinch holds everything else, a grab included, until a finger lifts.
        return;
    }

    if (!Grabbing) {
        // A press on the HUD is the HUD's, even where the comb lies under it.
        const bool overUi =
            eng.UI().PointerCaptured() || (input.PointerDown() && eng.UI().IsPointerOverUI());
        if (input.PointerDown())
            idlePress_ = {};  // a new press: the thing under it is remembered below
        TrackIdlePress(buttonFocus || overUi);
        if (hits_.empty()) {
            if (PinchZoom && !buttonFocus && !overUi)
                PinchZoom->UpdateMouse();
            TrackEmptyTap(buttonFocus || overUi);
            return;
        }
        emptyPress_ = false;
        if (buttonFocus || overUi)
            return;
        if (std::none_of(hits_.begin(), hits_.end(), [](const Hit& h) { return IsGrabTag(h.tag); }))
            return;
        if (!input.PointerDown())
            return;
        IGrabbable* untakable = nullptr;
        for (const Hit& hit : hits_) {
            auto* grabbable = dynamic_cast<IGrabbable*>(hit.object);
            if (grabbable && grabbable->CanGrab()) {
                Grab(grabbable);
                break;
            }
            if (grabbable && !untakable && IsGrabTag(hit.tag))
                untakable = grabbable;
        }
        if (!Grabbing && untakable) {
            idlePress_ = untakable;
            idlePressTime_ = UnscaledNow();
            idlePressAt_ = input.PointerPosition();
            // A press and its release in one frame.
            TrackIdlePress(false);
        }
        // A press and its release can arrive in one frame; the release is handled below.
        if (!Grabbing || !input.PointerUp())
            return;
    }

    IGrabbable* item = GrabbingItem.Get();
    if (!item || !item->Object()) {
        // Merged, hatched or trashed while held: no drop, just no selection.
        InvokeDeselect();
        Grabbing = false;
        return;
    }
    if (item->Draggable())
        Drag(*item, PointerWorld());
    if (input.PointerUp()) {
        Ungrab();
        const float now = UnscaledNow();
        if (now - GrabTime <= ClickTimeMax) {
            ClickOnGrabbable();
            LastClickTime = now;
        }
    }
}

void InputManager::TrackEmptyTap(bool blocked) {
    const engine::InputState& input = GetEngine().Input();
    const engine::Vec2 at = input.PointerPosition();
    if (input.PointerDown()) {
        emptyPress_ = !blocked;
        emptyPressTime_ = UnscaledNow();
        emptyPressAt_ = at;
    }
    if (!input.PointerUp() || !emptyPress_)
        return;
    emptyPress_ = false;
    const bool quick = UnscaledNow() - emptyPressTime_ <= ClickTimeMax;
    if (!quick || (at - emptyPressAt_).Length() > kTapSlop)
        return;  // a pan or a long press: the selection stays
    emptyTapUsed_ = false;
    if (OnEmptyTap.HasSubscribers())
        OnEmptyTap.Invoke(PointerWorld());
    // A tap on empty ground that nobody took as an order puts the selection away, after the
    // HUD has heard of it.
    if (emptyTapUsed_)
        return;
    if (OnIdleTap.HasSubscribers())
        OnIdleTap.Invoke(nullptr, PointerWorld());
    InvokeDeselect();
}

void InputManager::TrackIdlePress(bool blocked) {
    const engine::InputState& input = GetEngine().Input();
    if (!input.PointerUp() || !idlePress_)
        return;
    IGrabbable* thing = idlePress_.Get();
    idlePress_ = {};
    const bool quick = UnscaledNow() - idlePressTime_ <= ClickTimeMax;
    if (blocked || !quick || (input.PointerPosition() - idlePressAt_).Length() > kTapSlop)
        return;
    if (OnIdleTap.HasSubscribers())
        OnIdleTap.Invoke(thing, PointerWorld());
}

void InputManager::Drag(IGrabbable& item, engine::Vec2 world) {
    engine::Object* object = item.Object();
    object->SetPosition({world.x, world.y, 0.0f});
    if (auto* placed = dynamic_cast<Permanent*>(object)) {
        HexMapScript* map = nullptr;
        if (HexTile* home = placed->LivingHex.Get())
            map = home->ParentMap.Get();
        if (!map)
            map = CombMap();
        HexTile* cell = map ? CellAt(*map, world) : nullptr;
        // Anywhere else the last good target stays.
        if (cell && AcceptsPlacedThing(*cell))
            placed->SetHoveringHex(cell);
    } else if (auto* bee = dynamic_cast<InsideBee*>(object)) {
        HexMapScript* map = CombMap();
        if (auto* cell = dynamic_cast<HiveHex*>(map ? CellAt(*map, world) : nullptr))
            bee->DroppedOnHex = cell;
    }
}

void InputManager::Grab(IGrabbable* item) {
    GrabTime = UnscaledNow();
    item->Grabbed();
    Grabbing = true;
    if (GrabTime - LastClickTime < DoubleClickTime && item == GrabbingItem.Get()) {
        DoubleClick();
        Ungrab();
    }
    GrabbingItem = item;
    ClickOnGrabbable();
}

void InputManager::Ungrab() {
    IGrabbable* item = GrabbingItem.Get();
    // Only a thing still held is dropped: a tip that opens later must not drop the last one
    // again onto a target it has since left.
    if (item && Grabbing)
        item->UnGrabbed();
    Grabbing = false;
    if (OnItemUnSelected.HasSubscribers())
        OnItemUnSelected.Invoke(item);
}

void InputManager::ClickOnGrabbable() {
    IGrabbable* item = GrabbingItem.Get();
    InvokeSelect(item);
    PlayHiveSound(*this, "Click");
    if (item)
        item->Clicked();
}

void InputManager::DoubleClick() {
    if (IGrabbable* item = GrabbingItem.Get())
        item->DoubleClicked();
}

}  // namespace game
