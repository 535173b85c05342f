// The swarm mission's pictures, drawn by code in the game's cartoon hand: the flower pins the
// bees bounce off, the animals that roam the field, the launched bee and the skep that launches
// it. Pins and animals are square and centred, so the circle the physics gives them is the one
// the player sees.
#pragma once

#include "engine/draw.h"

namespace game {

// The pictures of the swarm mission, drawn by code and registered under "Mission/<Name>".
struct MissionPictures {
    // "Mission/Pin": the common flower pin, a white daisy with a yellow heart.
    engine::PictureId Pin = engine::kNoPicture;
    // "Mission/BluePin": a blue cornflower.
    engine::PictureId BluePin = engine::kNoPicture;
    // "Mission/RedPin": a red poppy with a dark heart.
    engine::PictureId RedPin = engine::kNoPicture;
    // "Mission/Hornet": from the side; gold and black bands, a narrow waist, big wings, a stinger.
    engine::PictureId Hornet = engine::kNoPicture;
    // "Mission/Bear": a sitting cartoon bear from the front, hugging a honey pot.
    engine::PictureId Bear = engine::kNoPicture;
    // "Mission/Bee": a round honey bee from above, head down, clear at 45 px.
    engine::PictureId Bee = engine::kNoPicture;
    // "Mission/Launcher": a straw skep with its mouth opening downward, wider than tall.
    engine::PictureId Launcher = engine::kNoPicture;
    bool operator==(const MissionPictures&) const = default;
};

// Adds the mission's pictures to `library` (a path already in the library keeps its picture and
// id, so calling it again is free) and returns their ids.
MissionPictures RegisterMissionPictures(engine::PictureLibrary& library);

}  // namespace game
