// The garden's operations on the run: a seed planted grows a random flower, a grown flower is
// harvested, a flower is dug up for its seed. Each checks, changes the save game's records,
// marks the run changed and says what it did; the items tab only shows that.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "collectibles/collectible_item_definition.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "record/save_data.h"

namespace game {

// The seeds a flower takes, and gives back when it is dug up.
inline constexpr int kFlowerSeedCost = 1;

struct FlowerDiscovery {
    enum class Why { Done, NoSeed, NoKinds };
    Why Result = Why::Done;
    int SeedsSpent = 0;
    // The flower grown, its stored identity and when it was planted.
    std::shared_ptr<const CollectibleItemDefinition> Flower{};
    std::string Id{};
    engine::WallTime Planted{};
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Plants a seed at `now`: one of the flower kinds, drawn from `random`, grows from it.
FlowerDiscovery DiscoverFlower(SaveData& save, engine::Random& random, engine::WallTime now);

struct FlowerHarvest {
    enum class Why { Done, NotPlanted };
    Why Result = Why::Done;
    // What the kind gave; none for a kind that gives nothing.
    std::optional<HarvestOutcome> Outcome{};
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Harvests the flower `id` of kind `flower`, grown (the card knows when): it grows again from
// `regrowFrom`, and the reward is paid.
FlowerHarvest HarvestFlower(SaveData& save, const CollectibleItemDefinition& flower,
                            std::string_view id, engine::WallTime regrowFrom,
                            engine::Random& random);

struct FlowerDigUp {
    enum class Why { Done, NotPlanted };
    Why Result = Why::Done;
    int SeedsBack = 0;
    [[nodiscard]] bool Done() const { return Result == Why::Done; }
};

// Digs up the flower `id`: it and its bonus go, and its seed comes back.
FlowerDigUp DigUpFlower(SaveData& save, std::string_view id);

}  // namespace game
