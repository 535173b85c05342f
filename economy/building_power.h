// What a standing building adds to the hive: its power goes to one capacity, or to the honey
// ready to harvest. The resource manager sums the powers without knowing the building kinds;
// each kind's row says where its power goes.
#pragma once

#include <cstdint>

namespace game {

// Honey is the honey jar's alone: the resource manager counts it through the jars' index.
enum class BuildingPower { None, Population, Wax, Bread, Nectar, Honey };

class IPoweredBuilding {
public:
    virtual ~IPoweredBuilding() = default;
    [[nodiscard]] virtual BuildingPower PowerGoesTo() const = 0;
    // 0 while it does not count (each kind says when it counts).
    [[nodiscard]] virtual int32_t Power() const = 0;
};

}  // namespace game
