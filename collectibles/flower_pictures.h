// The collectible flowers' pictures, drawn by code in the game's cartoon hand: one drawing per
// kind, which the kind's row names (upgrades/flower_kinds), registered under "Items/<Kind>", and
// "Items/Default" for an item whose kind has no picture.
#pragma once

#include <string_view>

#include "engine/draw.h"

namespace game {

// Draws a flower into a 160 x 160 picture.
using FlowerDrawing = void (*)(engine::Picture&);

// Registers `draw`'s picture as "Items/<kind>", shrunk inside its edges where it reaches past
// them; a path already in the library keeps its picture, so calling it again is free.
void RegisterFlowerPicture(engine::PictureLibrary& library, std::string_view kind,
                           FlowerDrawing draw);

namespace flower_pictures {

void Amorphophallus(engine::Picture& p);
void Andre(engine::Picture& p);
void BleedingHeart(engine::Picture& p);
void Buttercup(engine::Picture& p);
void Calla(engine::Picture& p);
void Chamomile(engine::Picture& p);
void Dandelion(engine::Picture& p);
void Ficaria(engine::Picture& p);
void Fuchsia(engine::Picture& p);
void Gerbara(engine::Picture& p);
void Iris(engine::Picture& p);
void Lavender(engine::Picture& p);
void Lily(engine::Picture& p);
void Lotus(engine::Picture& p);
void MayLily(engine::Picture& p);
void Mimosa(engine::Picture& p);
void Myosotia(engine::Picture& p);
void Narcissus(engine::Picture& p);
void Sunflower(engine::Picture& p);
void Violet(engine::Picture& p);
// "Items/Default": a seed packet, for a kind without a picture of its own.
void Default(engine::Picture& p);

}  // namespace flower_pictures

}  // namespace game
