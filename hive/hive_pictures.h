// The pictures of everything that stands or flies in a hive: bees, brood, buildings, resource
// items and the resource icons of the HUD. They are vector recipes drawn by code, registered in
// the engine's picture library under "Hive/<Name>" (one picture) or "Hive/<Name>/<level>" (one
// per level, richer with each level so that the level reads at a glance).
#pragma once

#include <string_view>
#include <vector>

#include "engine/draw.h"

namespace game {

// Levels drawn for every kind that has one picture per level.
inline constexpr int kHivePictureLevels = 8;

struct HivePictures {
    // Index = level - 1; kHivePictureLevels entries each.
    using Table = std::vector<engine::PictureId>;

    Table WorkerBee, ForagerBee, BakerBee, NurseBee;
    Table BeesWax, Nectar, Bread;
    // Honey is the honey jar; NectarStorage the flower building, drawn as a blossom.
    Table Honey, House, Bank, NectarStorage, Bakery;

    engine::PictureId Queen = engine::kNoPicture;
    engine::PictureId Gardener = engine::kNoPicture;
    engine::PictureId HarvestQueen = engine::kNoPicture;
    engine::PictureId MilitaryQueen = engine::kNoPicture;

    engine::PictureId Egg = engine::kNoPicture;
    engine::PictureId WorkerLarva = engine::kNoPicture;
    engine::PictureId ForagerLarva = engine::kNoPicture;
    engine::PictureId BakerLarva = engine::kNoPicture;
    engine::PictureId NurseLarva = engine::kNoPicture;
    engine::PictureId GardenerLarva = engine::kNoPicture;
    engine::PictureId QueenLarva = engine::kNoPicture;
    engine::PictureId HarvestQueenLarva = engine::kNoPicture;
    engine::PictureId MilitaryQueenLarva = engine::kNoPicture;

    engine::PictureId Throne = engine::kNoPicture;
    engine::PictureId Crystal = engine::kNoPicture;
    engine::PictureId Swarm = engine::kNoPicture;
    engine::PictureId Coin = engine::kNoPicture;
    engine::PictureId Tree = engine::kNoPicture;
    engine::PictureId BeeHive = engine::kNoPicture;

    engine::PictureId WaxIcon = engine::kNoPicture;
    engine::PictureId BreadIcon = engine::kNoPicture;
    engine::PictureId NectarIcon = engine::kNoPicture;
    engine::PictureId HoneyIcon = engine::kNoPicture;
    engine::PictureId PremiumIcon = engine::kNoPicture;  // the crystal currency
    engine::PictureId PopulationIcon = engine::kNoPicture;

    bool operator==(const HivePictures&) const = default;
};

// A kind's own pictures, one per level drawn by `draw`, under "Hive/<name>/<level>"; like
// RegisterHivePictures, a path already in the library keeps its picture.
HivePictures::Table RegisterLevelPictures(engine::PictureLibrary& library, std::string_view name,
                                          engine::Picture (*draw)(int level));

// Adds the hive's pictures to `library` and returns their ids. A path already in the library
// keeps its picture and id (a skin may have put its own there), so calling this again is free.
HivePictures RegisterHivePictures(engine::PictureLibrary& library);

}  // namespace game
