// The idle replay exactly as the rules tell it, one round of one minute after another, each
// round going through the idle bees in list order; the oracle the game's replay is held to.
#pragma once

#include <cstdint>
#include <vector>

#include "economy/action_framework.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/idle_replay.h"
#include "hive/inside_bee.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"

namespace testing_support {

// Plays the rounds strictly in order on the given context, so bees, cells and population change as
// each round goes. Only the worth of items that found no free cell waits until the last round is
// over. Zero rounds change nothing.
inline void LiteralIdleReplay(game::IdleReplayContext& context, int64_t rounds) {
    using namespace game;
    std::vector<ResourceCost> remembered;
    for (int64_t round = 0; round < rounds; ++round) {
        for (InsideBee* bee : context.idleBees) {
            const float idle = bee->AdvanceIdle(kIdleRoundSeconds);
            const IdleProductOf product = IdleProductFor(context.merges, *bee);
            if (product.kind == IdleProduct::None)
                continue;
            // With a period of 150 seconds and one-minute rounds, a bee starting from zero is
            // passed over at 60 and 120 and is due at 180.
            if (idle < product.period)
                continue;
            // Reset before any cell is looked for, so a larva that finds no cell or no population
            // room still costs its bee the wait.
            bee->ResetIdleBuildTime();
            HexTile* free = nullptr;
            // The search starts over for each due product, so it sees the zoning left by earlier
            // placements.
            for (HexTile* cell : context.map.ActiveHexes) {
                if (cell->CurrentZonedState == ZonedState::UnZoned) {
                    free = cell;
                    break;
                }
            }
            if (free) {
                if (product.kind == IdleProduct::Item) {
                    PlaceIdleItem(context, *bee, *free);
                } else if (product.kind == IdleProduct::Larva &&
                           context.resources.PopulationMax >= context.resources.Population + 1) {
                    PlaceIdleLarva(context, *bee, *free);
                }
            } else if (product.kind == IdleProduct::Item) {
                const auto* made = context.merges.BeeProductTemplates.Find(bee->KindText());
                // The worth is fixed at the bee's level in this round, not at the end.
                remembered.push_back(HiveItem::WorthOf(made->Kind, bee->Level));
            }
        }
    }
    for (const ResourceCost& worth : remembered) {
        if (context.counts)
            context.counts->AddWorth(worth.CostType, worth.Amount);
        context.resources.CollectResource(worth.CostType, worth.Amount);
    }
}

}  // namespace testing_support
