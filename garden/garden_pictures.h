// The garden's pictures, drawn by code in the game's cartoon hand: the two people who work the
// garden, the water cells of its lakes, its pollen flowers and the bushes of its border. Every
// picture is 128 x 128. The people, flowers and bushes stand centred on a soft ground shadow
// near the bottom edge, so they sit on a cell the way the hive's tree does; a water cell is the
// cell's own pointy-top hexagon, corner to corner, with no rim, so that neighbouring water cells
// run together into one pond.
#pragma once

#include <array>

#include "engine/draw.h"

namespace game {

// The pictures of the garden, drawn by code and registered under "Garden/<Name>".
struct GardenPictures {
    // "Garden/BeeKeeper": the beekeeper from the front in a white bee suit, a brimmed hat with a
    // dark veil, yellow gloves and boots, holding a smoker that gives off a wisp of smoke.
    engine::PictureId BeeKeeper = engine::kNoPicture;
    // "Garden/Gardener": the gardener from the front in a straw hat, green dungarees over a red
    // shirt and brown boots, holding a watering can.
    engine::PictureId Gardener = engine::kNoPicture;
    // "Garden/Lake": a water cell, deep blue with lighter ripples and a glint.
    engine::PictureId Lake = engine::kNoPicture;
    // "Garden/LakeLily": the same water with a lily pad and a pink water lily on it.
    engine::PictureId LakeLily = engine::kNoPicture;
    // "Garden/Flower/0" .. "Garden/Flower/3": clumps of pollen flowers on a tuft of leaves: a
    // sunflower, lavender, three cosmos and a bluebell spike. A resting flower is tinted grey
    // by the game, so they are painted bright.
    std::array<engine::PictureId, 4> Flowers = {engine::kNoPicture, engine::kNoPicture,
                                                engine::kNoPicture, engine::kNoPicture};
    // "Garden/Bush": a round hedge bush for the garden's border.
    engine::PictureId Bush = engine::kNoPicture;
    bool operator==(const GardenPictures&) const = default;
};

// Adds the garden's pictures to `library` (a path already in the library keeps its picture and
// id, so calling it again is free) and returns their ids.
GardenPictures RegisterGardenPictures(engine::PictureLibrary& library);

}  // namespace game
