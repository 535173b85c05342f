// The names the game's scenes are registered and loaded under.
#pragma once

namespace game {

inline constexpr const char* kMainMenuScene = "Main";
inline constexpr const char* kHiveScene = "GameScene";
inline constexpr const char* kMissionScene = "Pachinko";
// The dressing room, loaded over the main menu.
inline constexpr const char* kDressShopScene = "DressShop";

}  // namespace game
