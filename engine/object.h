// The base of every live thing: a bee, a cell, a button, a dialog. An object belongs to a scene,
// which owns it; it has a transform (position, scale, rotation and a parent), an active flag, a
// name and a tag, and hooks the frame loop calls. Destroy marks an object and its children; they
// leave play at the end of the frame (OnDestroy is called then), and from then on every Handle
// to them reads as absent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {

class Engine;
class Scene;
class DrawList;
struct Camera;
class Widget;

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // --- hooks, called by the frame loop ---
    // Right after creation; GetEngine() and GetScene() are usable (unlike in the constructor).
    virtual void Awake() {}
    // Once, before the first Update of the object, at the first frame it is active.
    virtual void Start() {}
    virtual void Update() {}
    // After every Update and the routines of the frame.
    virtual void LateUpdate() {}
    // When the object leaves play, at the end of the frame in which it was destroyed.
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // The UI tree walks children every frame; this spares it a dynamic_cast per child.
    [[nodiscard]] virtual Widget* AsWidget() { return nullptr; }
    [[nodiscard]] virtual const Widget* AsWidget() const { return nullptr; }
    // World-space drawing; called only after EnableWorldDrawing(), while active.
    virtual void Draw(DrawList& list, const Camera& camera) { (void)list, (void)camera; }

    // --- identity ---
    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] Handle<Object> GetHandle() const { return handle_; }
    // Increases with every object created in the run: the order of the registry.
    [[nodiscard]] uint64_t CreationIndex() const { return creationIndex_; }
    [[nodiscard]] Engine& GetEngine() const { return *engine_; }
    [[nodiscard]] Scene& GetScene() const { return *scene_; }

    // --- activity and destruction ---
    [[nodiscard]] bool ActiveSelf() const { return active_; }
    // Deactivating stops the object's routines; inactive objects are not updated or drawn.
    void SetActive(bool active);
    // Active itself and every ancestor active; kept up to date by SetActive and SetParent.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Marks this object and its children; they leave play at the end of the frame.
    void Destroy();
    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

    // --- transform (2-D; z orders world drawing within a sorting order) ---
    Vec3 localPosition;
    Vec2 localScale{1.0f, 1.0f};
    float localRotation = 0.0f;  // degrees, counter-clockwise

    [[nodiscard]] Object* Parent() const { return parent_.Get(); }
    // Re-parents; with keepWorldPosition the object stays where it is in the world.
    void SetParent(Object* parent, bool keepWorldPosition = false);
    [[nodiscard]] const std::vector<Handle<Object>>& Children() const { return children_; }
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    [[nodiscard]] Vec3 Position() const;  // world
    void SetPosition(Vec3 world);
    [[nodiscard]] Vec2 LossyScale() const;
    [[nodiscard]] float Rotation() const;  // world, degrees
    // The first child (depth first) of class T, or nullptr.
    template <class T>
    [[nodiscard]] T* FindInChildren(bool includeInactive = true) const;

    // --- routines and subscriptions that end with the object ---
    // Starts a routine owned by this object; it stops when the object is destroyed or
    // deactivated. Starting on an inactive object does nothing and returns 0.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Keeps a subscription until the object leaves play.
    void Keep(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

    // World drawing order: lower first; ties by z (higher first, further away), then creation.
    int sortingOrder = 0;
    void EnableWorldDrawing(bool enable = true);
    [[nodiscard]] bool DrawsInWorld() const { return drawsInWorld_; }

protected:
    // For a kind whose Update and LateUpdate do nothing and of which a scene holds thousands
    // (the cells of a map): the frame loop passes it by. Start, routines and drawing go on.
    void SkipFrameCalls() { frameCalls_ = false; }

private:
    friend class Scene;
    friend class Engine;

    void DestroyTree();
    void StopAllRoutinesInTree();
    // Recomputes the cached ActiveInHierarchy of this object and, where it changed, below.
    void RefreshActiveInTree();

    std::string name_;
    std::string tag_;
    Engine* engine_ = nullptr;
    Scene* scene_ = nullptr;
    Handle<Object> handle_;
    ObjectSlots::Id slot_{};
    uint64_t creationIndex_ = 0;
    Handle<Object> parent_;
    std::vector<Handle<Object>> children_;
    std::vector<Subscription> subscriptions_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool started_ = false;
    bool destroyed_ = false;
    bool onDestroyCalled_ = false;
    bool drawsInWorld_ = false;
    bool frameCalls_ = true;
};

template <class T>
Handle<T>::Handle(T* object) {
    if (object) {
        Handle<Object> h = static_cast<const Object*>(object)->GetHandle();
        index_ = h.Index();
        generation_ = h.Generation();
    }
}

// A handle of a more derived class, checked; null when the object is not a T.
template <class T>
[[nodiscard]] Handle<T> HandleCast(Handle<Object> h) {
    T* t = dynamic_cast<T*>(h.Get());
    return t ? Handle<T>(t) : Handle<T>();
}

template <class T>
T* Object::FindInChildren(bool includeInactive) const {
    for (const auto& c : children_) {
        Object* child = c.Get();
        if (!child || (!includeInactive && !child->ActiveSelf()))
            continue;
        if (auto* t = dynamic_cast<T*>(child))
            return t;
        if (auto* t = child->FindInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

}  // namespace engine
