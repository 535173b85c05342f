// The queen's outfits: for every skin of the catalogue a queen picture, "Skins/<Name>", and an
// egg picture, "Skins/<Name>/Egg". Each outfit dresses the hive's own queen and egg, so every
// skin reads as the same queen; the classic skin is her exactly as the hive draws her.
#pragma once

#include "engine/draw.h"

namespace game {

// Registers the skins' pictures (and the hive's pictures they are drawn over); a path already in
// the library keeps its picture.
void RegisterSkinPictures(engine::PictureLibrary& library);

// The queen's picture without her crown, for the outfits that put a hat in its place.
[[nodiscard]] engine::Picture QueenWithoutCrown(const engine::Picture& queen);

}  // namespace game
