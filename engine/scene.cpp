/*
 * Keeps a scene's objects in creation order, along with per-class lists of the same objects. A new
 * object enters through Adopt, one moved from another scene through Insert, and Detach hands
 * ownership back to the caller. All three update both the owning list and the registry. The
 * lookups are binary searches on the creation index, so they depend on that order.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

namespace detail {
uint32_t NextTypeKey() {
    static uint32_t next = 0;
    return next++;
}
}  // namespace detail

void Registry::Add(Object* object) {
    for (auto& index : indexes_) {
        // No cast means the class has not been asked for yet; Registry::Of fills such an index
        // from the whole object list on the first request.
        if (!index.cast)
            continue;
        void* t = index.cast(object);
        if (!t)
            continue;
        auto& items = index.items;
        // Usually the newest object; objects moved in from another scene are older.
        if (items.empty() || items.back().object->CreationIndex() < object->CreationIndex()) {
            items.push_back({object, t});
        } else {
            auto at = std::lower_bound(
                items.begin(), items.end(), object->CreationIndex(),
                [](const Entry& e, uint64_t c) { return e.object->CreationIndex() < c; });
            items.insert(at, {object, t});
        }
    }
}

void Registry::Remove(Object* object) {
    for (auto& index : indexes_) {
        if (!index.cast)
            continue;
        auto& items = index.items;
        auto at = std::lower_bound(
            items.begin(), items.end(), object->CreationIndex(),
            [](const Entry& e, uint64_t c) { return e.object->CreationIndex() < c; });
        // For a class the object does not belong to, the search lands on some other entry or the
        // end, so the pointer must match before anything is erased.
        if (at != items.end() && at->object == object)
            items.erase(at);
    }
}

Scene::Scene(Engine& engine, std::string name, int id, bool persistent)
    : engine_(engine), name_(std::move(name)), id_(id), persistent_(persistent) {
}

Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    raw->engine_ = &engine_;
    raw->scene_ = this;
    objects_.push_back(std::move(object));
    engine_.Adopted(raw);
    registry_.Add(raw);
    // Awake comes last, so code in it can already find this object through the scene's class
    // queries.
    raw->Awake();
}

void Scene::Insert(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    raw->scene_ = this;
    auto at = std::lower_bound(
        objects_.begin(), objects_.end(), raw->CreationIndex(),
        [](const std::unique_ptr<Object>& o, uint64_t c) { return o->CreationIndex() < c; });
    objects_.insert(at, std::move(object));
    registry_.Add(raw);
}

std::unique_ptr<Object> Scene::Detach(Object* object) {
    auto at = std::lower_bound(
        objects_.begin(), objects_.end(), object->CreationIndex(),
        [](const std::unique_ptr<Object>& o, uint64_t c) { return o->CreationIndex() < c; });
    // Null means the object is not in this scene, and nothing has changed.
    if (at == objects_.end() || at->get() != object)
        return nullptr;
    registry_.Remove(object);
    std::unique_ptr<Object> owned = std::move(*at);
    objects_.erase(at);
    return owned;
}

Object* Scene::FindByName(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->Name() == name)
            return o.get();
    return nullptr;
}

}  // namespace engine
