/*
 * Keeps the object tree consistent and derives world transforms from it. Parents and children
 * refer to each other by handle, so each walk resolves the handles and passes over objects that
 * have left play. The active state is cached per object and pushed down the tree on a change,
 * while world position, scale and rotation are computed by climbing the parents on each call.
 * Destruction, routines and world drawing are handed to the engine.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"

namespace engine {

void Object::SetActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    RefreshActiveInTree();
    if (!active && engine_) {
        // Like a switched-off machine: its timed steps end. Children's routines keep their owner
        // but are stopped as well, since they live in the same switched-off branch.
        StopAllRoutines();
        for (const auto& c : children_)
            if (Object* child = c.Get())
                child->StopAllRoutinesInTree();
    }
}

void Object::StopAllRoutinesInTree() {
    StopAllRoutines();
    for (const auto& c : children_)
        if (Object* child = c.Get())
            child->StopAllRoutinesInTree();
}

void Object::RefreshActiveInTree() {
    const Object* parent = parent_.Get();
    // Reads only the parent's cached flag, so the walk must go from the top down. A parent that
    // has left play counts as no parent.
    const bool now = active_ && (!parent || parent->activeInHierarchy_);
    if (now == activeInHierarchy_)
        return;  // the subtree below already agrees
    activeInHierarchy_ = now;
    for (const auto& c : children_)
        if (Object* child = c.Get())
            child->RefreshActiveInTree();
}

void Object::Destroy() {
    if (destroyed_ || !engine_)
        return;
    DestroyTree();
}

void Object::DestroyTree() {
    if (destroyed_)
        return;
    engine_->MarkDestroyed(this);
    for (const auto& c : children_)
        if (Object* child = c.Get())
            child->DestroyTree();
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    if (parent == Parent())
        return;
    for (Object* p = parent; p; p = p->Parent())
        if (p == this)
            return;  // would make a cycle
    // Taken before the parent changes, because Position() climbs the current chain. Only the
    // position is restored below; world scale and rotation may change with the new parent.
    const Vec3 world = Position();
    if (Object* old = Parent())
        std::erase(old->children_, handle_);
    parent_ = parent ? parent->GetHandle() : Handle<Object>();
    if (parent)
        parent->children_.push_back(handle_);
    RefreshActiveInTree();
    if (keepWorldPosition)
        SetPosition(world);
}

int Object::SiblingIndex() const {
    const Object* p = Parent();
    if (!p)
        return 0;
    auto it = std::find(p->children_.begin(), p->children_.end(), handle_);
    return static_cast<int>(it - p->children_.begin());
}

void Object::SetSiblingIndex(int index) {
    Object* p = Parent();
    if (!p)
        return;
    auto& c = p->children_;
    std::erase(c, handle_);
    // The object is already out of the list, so index counts positions among the others, and
    // size() means last. With A, B, C, moving A to 2 gives B, C, A; the huge index of
    // SetAsLastSibling is cut to the end.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, handle_);
}

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f)
        return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec3 Object::Position() const {
    const Object* p = Parent();
    if (!p)
        return localPosition;
    const Vec3 pp = p->Position();
    const Vec2 ps = p->LossyScale();
    // Scale first, then rotate, then translate. With the parent at {10, 0}, scale 2 and rotation
    // 90, a local {1, 0} becomes {2, 0}, then {0, 2}, and ends at {10, 2}.
    const Vec2 offset = Rotate({localPosition.x * ps.x, localPosition.y * ps.y}, p->Rotation());
    return {pp.x + offset.x, pp.y + offset.y, pp.z + localPosition.z};
}

void Object::SetPosition(Vec3 world) {
    const Object* p = Parent();
    if (!p) {
        localPosition = world;
        return;
    }
    const Vec3 pp = p->Position();
    const Vec2 ps = p->LossyScale();
    // Undoes Position() in reverse order: subtract, rotate back, divide by scale. An axis with
    // scale 0 cannot be undone, so its local coordinate becomes 0.
    Vec2 offset = Rotate({world.x - pp.x, world.y - pp.y}, -p->Rotation());
    localPosition = {ps.x != 0.0f ? offset.x / ps.x : 0.0f, ps.y != 0.0f ? offset.y / ps.y : 0.0f,
                     world.z - pp.z};
}

// Multiplies the scales axis by axis and ignores rotation, so a child turned 90 degrees under a
// parent of scale {2, 1} still reports x as doubled.
Vec2 Object::LossyScale() const {
    Vec2 s = localScale;
    for (const Object* p = Parent(); p; p = p->Parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y};
    return s;
}

float Object::Rotation() const {
    float r = localRotation;
    for (const Object* p = Parent(); p; p = p->Parent())
        r += p->localRotation;
    // Not wrapped: 350 and 20 degrees add up to 370.
    return r;
}

RoutineId Object::StartRoutine(Routine routine) {
    if (!engine_ || destroyed_ || !ActiveInHierarchy())
        return 0;
    // The raw handle is the owner key that StopAllRoutines passes again. It includes the
    // generation, so a later object in the same slot has a different key.
    return engine_->Routines().Start(std::move(routine), handle_.Raw());
}

void Object::StopRoutine(RoutineId id) {
    if (engine_)
        engine_->Routines().Stop(id);
}

void Object::StopAllRoutines() {
    if (engine_)
        engine_->Routines().StopOwner(handle_.Raw());
}

void Object::EnableWorldDrawing(bool enable) {
    if (enable == drawsInWorld_)
        return;
    drawsInWorld_ = enable;
    if (engine_)
        engine_->SetWorldDrawing(this, enable);
}

}  // namespace engine
