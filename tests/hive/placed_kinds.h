// Small kinds of placed thing for tests: enough of a Permanent to stand on cells, be dragged,
// merged and trashed, without the buildings, items or brood of the game.
#pragma once

#include <string>

#include "hive/permanent.h"

namespace game::testing {

template <const char* KindName>
class PlacedKind : public Permanent {
public:
    bool draggable = true;
    int clicks = 0;

    static constexpr std::string_view kKind = KindName;
    [[nodiscard]] std::string PermanentName() const override { return KindName; }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return {}; }
    [[nodiscard]] ActionList Actions() override { return {}; }
    void Clicked() override { ++clicks; }
    void DoubleClicked() override {}
    [[nodiscard]] bool Draggable() override { return draggable; }
    [[nodiscard]] bool CanGrab() override { return true; }
    [[nodiscard]] engine::Object* Object() override { return this; }
};

inline constexpr char kHouseName[] = "House";
inline constexpr char kStoneName[] = "Stone";
inline constexpr char kEggName[] = "Egg";
inline constexpr char kWaxName[] = "Wax";

// Two kinds of building that never merge with each other, and a plain obstacle.
using TestHouse = PlacedKind<kHouseName>;
using TestStone = PlacedKind<kStoneName>;
using TestEgg = PlacedKind<kEggName>;

// Resource items get the quicker trash button.
class TestWaxItem : public PlacedKind<kWaxName> {
public:
    TestWaxItem() { resourceItemKind_ = true; }
};

}  // namespace game::testing
