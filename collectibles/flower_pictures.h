// The collectible flowers' pictures, drawn by code in the game's cartoon hand: one per kind under
// "Items/<Kind>", and "Items/Default" for an item whose kind has no picture.
#pragma once

#include <span>
#include <string_view>

#include "engine/draw.h"

namespace game {

// Registers "Items/<Kind>" for each of the twenty flower kinds and "Items/Default"; a path
// already in the library keeps its picture, so calling it again is free.
void RegisterFlowerPictures(engine::PictureLibrary& library);
// The twenty kinds' names in the order the pictures are registered (the kinds' declaration order).
std::span<const std::string_view> FlowerPictureKinds();

}  // namespace game
