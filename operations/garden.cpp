/*
 * Plants, harvests and digs up flowers in the save game's item list. Each operation first makes
 * its checks and returns a reason with nothing changed if one fails; otherwise it edits the
 * records and marks the run changed. Flowers are found by their stored identity, and seeds are the
 * currency that planting spends and digging up returns.
 */
#include "operations/garden.h"

#include <algorithm>

#include "engine/saturating.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "upgrades/common_upgrades.h"

namespace game {

namespace {

// Null when no item has this identity. The pointer goes stale once Items grows or shrinks, so the
// callers use it only as a test.
ItemData* Planted(SaveData& save, std::string_view id) {
    const auto it = std::find_if(save.Items.begin(), save.Items.end(),
                                 [id](const ItemData& item) { return item.ID == id; });
    return it == save.Items.end() ? nullptr : &*it;
}

}  // namespace

FlowerDiscovery DiscoverFlower(SaveData& save, engine::Random& random, engine::WallTime now) {
    if (save.SeedCount < kFlowerSeedCost)
        return {FlowerDiscovery::Why::NoSeed};
    const auto& kinds = UpgradeUtil::PossibleItems();
    if (kinds.empty())
        return {FlowerDiscovery::Why::NoKinds};
    save.SeedCount -= kFlowerSeedCost;
    // Used as an index without a further check, so the draw has to stay below kinds.size(); the
    // empty list was turned away above.
    const auto index = static_cast<size_t>(random.Range(0, static_cast<int>(kinds.size())));
    FlowerDiscovery planted{FlowerDiscovery::Why::Done, kFlowerSeedCost, kinds[index].make(),
                            FormatIdentity(NewIdentity(random)), now};
    save.Items.push_back(ItemData{std::string(planted.Flower->TemplateID()), planted.Id,
                                  FormatSaveTime(engine::LocalDateTime{now, {}})});
    GameLoader::MarkChanged();
    return planted;
}

FlowerHarvest HarvestFlower(SaveData& save, const CollectibleItemDefinition& flower,
                            std::string_view id, engine::WallTime regrowFrom,
                            engine::Random& random) {
    if (!Planted(save, id))
        return {FlowerHarvest::Why::NotPlanted};
    // The new growth first: a harvest that moves every flower back moves this one too.
    const std::string start = FormatSaveTime(engine::LocalDateTime{regrowFrom, {}});
    // No early exit: should two records share the identity, both start again.
    for (ItemData& item : save.Items)
        if (item.ID == id)
            item.StartPrepareTime = start;
    FlowerHarvest harvested{FlowerHarvest::Why::Done, flower.HarvestAction(save, random)};
    GameLoader::MarkChanged();
    return harvested;
}

FlowerDigUp DigUpFlower(SaveData& save, std::string_view id) {
    if (!Planted(save, id))
        return {FlowerDigUp::Why::NotPlanted};
    std::erase_if(save.Items, [id](const ItemData& item) { return item.ID == id; });
    // One seed comes back however many records matched, and the saturating add keeps a full count
    // from wrapping round.
    save.SeedCount = engine::SaturatingAdd(save.SeedCount, kFlowerSeedCost);
    GameLoader::MarkChanged();
    return {FlowerDigUp::Why::Done, kFlowerSeedCost};
}

}  // namespace game
