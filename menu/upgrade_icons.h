// The lab's pictures, drawn by code: one icon per upgrade kind, one per lab category, a padlock
// for what is still closed and a neutral "?" for a kind without an icon of its own. Each is a
// 160 x 160 rounded tile for the lab's dark-brown cards; an icon shows the thing the upgrade
// concerns (mostly the hive's own picture of it) and a badge for what the upgrade changes.
#pragma once

#include "engine/draw.h"

namespace game {

// Registers "UpgradeIcons/<ClassName>" for every upgrade kind, "UpgradeIcons/Placeholder",
// "UpgradeIcons/Category/<Resource|WorkerBee|Hive|BeeKeeper|QueenBee|Flower>" and
// "UpgradeIcons/Lock", "UpgradeIcons/Lab" (the lab opened), and the hive's pictures they are drawn
// from. A path already in the library keeps its picture (like RegisterHivePictures), so calling
// this again is free.
void RegisterUpgradeIcons(engine::PictureLibrary& library);

}  // namespace game
