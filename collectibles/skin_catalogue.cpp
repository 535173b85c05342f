/*
 * Holds the fixed table of skins and derives both picture paths from a row's name, so renaming a
 * row also changes its paths.
 */
#include "collectibles/skin_catalogue.h"

namespace game {

namespace {
constexpr SkinRow kSkins[] = {
    {0, "Classic", 0}, {1, "Royal", 5},   {2, "Blossom", 10}, {3, "Pirate", 20},
    {4, "Winter", 30}, {5, "Wizard", 45}, {6, "Cowgirl", 60},
};
}  // namespace

std::span<const SkinRow> SkinCatalogue() {
    return kSkins;
}

std::string SkinImagePath(const SkinRow& row) {
    return std::string("Skins/") + row.Name;
}

// For example, "Royal" gives "Skins/Royal/Egg".
std::string SkinEggImagePath(const SkinRow& row) {
    return SkinImagePath(row) + "/Egg";
}

}  // namespace game
