// A hive of the loaded save game, known by its name rather than its address: the list of hives
// grows, shrinks and is replaced (a harvest that ends a hive, a deleted save game) while scenes
// and routines still refer to one of its hives, and a hive that has left the run then simply
// reads as absent. Hive names are never reused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "record/save_data.h"

namespace game {

// The first hive of the loaded save game named `name`; null when there is none.
[[nodiscard]] HiveData* FindHive(std::string_view name);

class HiveRef {
public:
    HiveRef() = default;
    HiveRef(std::nullptr_t) {}
    // Names `hive` (nothing for null); the hive must be one of the loaded save game's.
    HiveRef(const HiveData* hive);

    // The hive, looked up anew in the loaded save game; null when none is named or the save
    // game no longer holds it. Never keep the result across frames.
    [[nodiscard]] HiveData* Get() const;
    // Whether a hive was named, present or not.
    [[nodiscard]] bool IsSet() const { return set_; }
    [[nodiscard]] const std::string& Name() const { return name_; }

    friend bool operator==(const HiveRef& ref, std::nullptr_t) { return ref.Get() == nullptr; }

private:
    std::string name_;
    bool set_ = false;
};

}  // namespace game
