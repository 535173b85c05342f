// A scene: a named set of objects loaded together and unloaded together. It owns its objects and
// keeps a registry of them by class (subclasses included), in creation order.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

namespace detail {
uint32_t NextTypeKey();
template <class T>
uint32_t TypeKey() {
    static const uint32_t key = NextTypeKey();
    return key;
}
}  // namespace detail

// Live objects of one class, in creation order; iterating it does not allocate. Objects created
// while iterating are visited too; objects destroyed this frame are still listed until the frame
// ends (they are in play until then).
struct RegistryEntry {
    Object* object;
    void* asT;  // the object cast to the listed class
};

template <class T>
class ObjectView {
public:
    using Entry = RegistryEntry;
    explicit ObjectView(const std::vector<Entry>* entries) : entries_(entries) {}

    class Iterator {
    public:
        Iterator(const std::vector<Entry>* e, size_t i) : e_(e), i_(i) {}
        T* operator*() const { return static_cast<T*>((*e_)[i_].asT); }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return Index() != o.Index(); }

    private:
        size_t Index() const { return i_ < e_->size() ? i_ : e_->size(); }
        const std::vector<Entry>* e_;
        size_t i_;
    };
    Iterator begin() const { return {entries_, 0}; }
    Iterator end() const { return {entries_, SIZE_MAX}; }
    [[nodiscard]] size_t size() const { return entries_->size(); }
    [[nodiscard]] bool empty() const { return entries_->empty(); }
    [[nodiscard]] T* operator[](size_t i) const { return static_cast<T*>((*entries_)[i].asT); }
    // A copy, for code that destroys or creates while walking a fixed list.
    [[nodiscard]] std::vector<T*> ToVector() const {
        std::vector<T*> v;
        v.reserve(entries_->size());
        for (T* t : *this)
            v.push_back(t);
        return v;
    }

private:
    const std::vector<Entry>* entries_;
};

class Registry {
public:
    using Entry = RegistryEntry;

    template <class T>
    const std::vector<Entry>& Of(const std::vector<std::unique_ptr<Object>>& all) {
        const uint32_t key = detail::TypeKey<T>();
        if (key >= indexes_.size())
            indexes_.resize(key + 1);
        Index& index = indexes_[key];
        if (!index.cast) {
            index.cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
            for (const auto& o : all)
                if (void* t = index.cast(o.get()))
                    index.items.push_back({o.get(), t});
        }
        return index.items;
    }
    void Add(Object* object);
    void Remove(Object* object);

private:
    struct Index {
        void* (*cast)(Object*) = nullptr;
        std::vector<Entry> items;
    };
    // A deque: asking for a class not seen before adds an entry, and views of the others
    // (perhaps being walked) keep pointing at theirs.
    std::deque<Index> indexes_;
};

class Scene {
public:
    Scene(Engine& engine, std::string name, int id, bool persistent);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an object in this scene; its Awake runs before this returns.
    template <class T, class... Args>
    T* Create(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        Adopt(std::move(object));
        return raw;
    }

    template <class T>
    [[nodiscard]] ObjectView<T> All() {
        return ObjectView<T>(&registry_.Of<T>(objects_));
    }
    template <class T>
    [[nodiscard]] T* FindFirst() {
        auto view = All<T>();
        return view.empty() ? nullptr : view[0];
    }
    template <class T>
    [[nodiscard]] size_t Count() {
        return registry_.Of<T>(objects_).size();
    }
    [[nodiscard]] Object* FindByName(std::string_view name) const;

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] int Id() const { return id_; }
    // The scene of objects kept alive across scene loads.
    [[nodiscard]] bool IsPersistent() const { return persistent_; }
    [[nodiscard]] size_t ObjectCount() const { return objects_.size(); }
    [[nodiscard]] const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
    [[nodiscard]] Engine& GetEngine() const { return engine_; }

    // One service of each type that this scene's objects share (what the scene was built to
    // run); the scene does not own it, and it reads as null until set or once cleared.
    template <class T>
    void SetService(T* service) {
        const uint32_t key = detail::TypeKey<T>();
        if (key >= services_.size())
            services_.resize(key + 1, nullptr);
        services_[key] = service;
    }
    template <class T>
    [[nodiscard]] T* Service() const {
        const uint32_t key = detail::TypeKey<T>();
        return key < services_.size() ? static_cast<T*>(services_[key]) : nullptr;
    }

private:
    friend class Engine;
    void Adopt(std::unique_ptr<Object> object);
    // Inserts an object moved from another scene, keeping creation order.
    void Insert(std::unique_ptr<Object> object);
    std::unique_ptr<Object> Detach(Object* object);

    Engine& engine_;
    std::string name_;
    int id_;
    bool persistent_;
    std::vector<std::unique_ptr<Object>> objects_;
    Registry registry_;
    std::vector<void*> services_;
    // Some of its objects leave play at the end of this frame.
    bool releasing_ = false;
};

}  // namespace engine
