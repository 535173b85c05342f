// Generational handles to objects. A handle names an object by slot index and generation; once
// the object has left play (at the end of the frame in which it was destroyed) the slot's
// generation moves on and every handle to it reads as absent, even after the slot is reused.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

// Process-wide table of object slots. Single-threaded, like everything in the game.
class ObjectSlots {
public:
    static ObjectSlots& Global() { return global_; }

    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;  // 0 never names a live object
    };

    Id Acquire(Object* object);
    void Release(Id id);
    [[nodiscard]] Object* Resolve(uint32_t index, uint32_t generation) const {
        if (index >= slots_.size())
            return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    static ObjectSlots global_;  // constant-initialized: usable before main and after exit
};

// A weak reference to an object of class T (or a subclass). Reads as null once the object has
// left play.
template <class T = Object>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Defined in object.h, which knows Object.
    Handle(T* object);  // NOLINT(google-explicit-constructor): handles stand in for pointers
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other)
        : index_(other.Index()), generation_(other.Generation()) {}

    [[nodiscard]] T* Get() const {
        return static_cast<T*>(ObjectSlots::Global().Resolve(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const {
        return index_ == o.index_ && generation_ == o.generation_;
    }
    [[nodiscard]] bool IsNull() const { return generation_ == 0; }

    // A 64-bit form for opaque user data (physics colliders, save game references).
    [[nodiscard]] uint64_t Raw() const { return (uint64_t{generation_} << 32) | index_; }
    [[nodiscard]] static Handle FromRawUnchecked(uint64_t raw) {
        Handle h;
        h.index_ = static_cast<uint32_t>(raw & 0xFFFFFFFFu);
        h.generation_ = static_cast<uint32_t>(raw >> 32);
        return h;
    }
    [[nodiscard]] uint32_t Index() const { return index_; }
    [[nodiscard]] uint32_t Generation() const { return generation_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
