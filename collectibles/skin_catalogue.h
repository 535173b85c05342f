// The queen's skins, one row each: the dressing room lists them in this order. A skin's pictures
// are "Skins/<Name>" (the queen) and "Skins/<Name>/Egg" (her eggs).
#pragma once

#include <span>
#include <string>

namespace game {

struct SkinRow {
    int Id = 0;
    const char* Name = "";
    // Crystals; skin 0 is owned from the start and costs nothing.
    int PremiumCost = 0;
};

[[nodiscard]] std::span<const SkinRow> SkinCatalogue();

[[nodiscard]] std::string SkinImagePath(const SkinRow& row);
[[nodiscard]] std::string SkinEggImagePath(const SkinRow& row);

}  // namespace game
