/*
 * Hands out and takes back object slots. Acquire reuses the most recently freed index before it
 * grows the table, and Release moves the slot's generation on so that older ids stop matching.
 */
#include "engine/handle.h"

namespace engine {

constinit ObjectSlots ObjectSlots::global_;

ObjectSlots::Id ObjectSlots::Acquire(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void ObjectSlots::Release(Id id) {
    // A repeated Release of one id stops here, which keeps its index from entering free_ twice.
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation)
        return;
    Slot& s = slots_[id.index];
    s.object = nullptr;
    // Generation 0 is reserved for null handles.
    if (++s.generation == 0)
        s.generation = 1;
    free_.push_back(id.index);
}

}  // namespace engine
