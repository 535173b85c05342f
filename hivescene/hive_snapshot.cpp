#include "hivescene/hive_snapshot.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "hive/brood.h"
#include "hive/build_building_action.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/inside_bee.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/resource_manager.h"
#include "hive/scaffold.h"
#include "hivescene/game_manager.h"
#include "record/text_formats.h"
#include "upgrades/upgrade_helper.h"

namespace game {

// --- the snapshot ---

void CaptureHive(GameManager& manager, HiveProgress& progress, const engine::LocalDateTime& now) {
    engine::Scene& scene = manager.GetScene();
    auto live = [](const engine::Object* o) { return o && !o->IsDestroyed(); };
    auto identity = [](const InsideBee* bee) { return bee ? FormatIdentity(bee->ID) : ""; };
    // A thing in a merge's flight has given up its cell, and a merge's result may have landed
    // there: then the cell is the newcomer's. Otherwise the thing is kept on its cell, so a hive
    // left in mid-merge comes back as it was before the merge.
    auto landedOn = [](const Permanent* thing, const HexTile* cell) {
        const Permanent* zoned = cell->ZonedPermanent.Get();
        return thing->IsMerging && zoned && zoned != thing;
    };

    progress.ActiveHexes.clear();
    if (const HexMapScript* map =
            manager.LevelManager ? manager.LevelManager->InsideHexMap : nullptr)
        for (const HexTile* cell : map->ActiveHexes)
            progress.ActiveHexes.push_back({cell->CoordI, cell->CoordJ, 0.0f});

    progress.InProgressScaffolds.clear();
    for (const Scaffold* site : scene.All<Scaffold>()) {
        const HexTile* cell = site->ParentHex.Get();
        if (!live(site) || !site->BuildingBee || !cell)
            continue;
        progress.InProgressScaffolds.push_back(
            {cell->CoordI, cell->CoordJ, site->BuildTime, identity(site->BuildingBee)});
    }

    progress.Buildings.clear();
    for (const Building* b : scene.All<Building>()) {
        const HexTile* cell = b->LivingHex.Get();
        if (!live(b) || !cell || landedOn(b, cell) || b->InGarden())
            continue;
        progress.Buildings.push_back({cell->CoordI, cell->CoordJ, std::string(b->KindText()),
                                      b->Level, b->BuildTime, identity(b->BuildingBee)});
    }

    progress.Bees.clear();
    for (const InsideBee* bee : scene.All<InsideBee>()) {
        if (!live(bee))
            continue;
        progress.Bees.push_back({std::string(bee->KindText()), bee->Level, identity(bee),
                                 bee->Trashed || bee->IsMerging ? 0 : bee->SupplyCost});
    }

    progress.Items.clear();
    for (const HiveItem* item : scene.All<HiveItem>()) {
        const HexTile* cell = item->LivingHex.Get();
        if (!live(item) || !cell || landedOn(item, cell) || item->InGarden())
            continue;
        progress.Items.push_back(
            {cell->CoordI, cell->CoordJ, std::string(item->KindText()), item->Level});
    }

    progress.Larvae.clear();
    for (LarvaeScript* larva : scene.All<LarvaeScript>()) {
        const HexTile* cell = larva->LivingHex.Get();
        if (!live(larva) || !cell || landedOn(larva, cell))
            continue;
        progress.Larvae.push_back(
            {larva->GetSupplyCost(), cell->CoordI, cell->CoordJ, std::string(larva->KindText())});
    }

    if (const ResourceManager* resources = manager.ResourceManager) {
        progress.Resources = resources->RawResources;
        progress.HoneyCount = resources->HoneyCount();
    }
    progress.FastTimers.clear();
    for (const FastForward* timer : scene.All<FastForward>())
        if (live(timer))
            progress.FastTimers.push_back({timer->TimeLeft});
    progress.SaveTime = FormatSaveTime(now);
}

// --- checking a record ---

namespace {

// "the level 0 of a QueenBee is outside 1 to 16", for a number no play can give; nullopt when
// `value` is within [low, high].
std::optional<std::string> Outside(int value, int low, int high, std::string_view what,
                                   std::string_view whose) {
    if (value >= low && value <= high)
        return std::nullopt;
    return fmt::format("the {} {} of {} is outside {} to {}", what, value, whose, low, high);
}

std::string Placed(std::string_view kind, int i, int j) {
    return fmt::format("the {} at ({}, {})", kind, i, j);
}

}  // namespace

std::optional<std::string> CheckSnapshot(const HiveProgress& progress, const HexMapScript& map,
                                         const MergeManager& merges) {
    std::string why;
    if (!ParseSaveTime(progress.SaveTime, &why))
        return fmt::format("its save time \"{}\" does not read ({})", progress.SaveTime, why);
    // Stocks can run over a capacity that went down, never below nothing.
    for (const auto& [stock, amount] : {std::pair{"wax", progress.Resources.BeesWax},
                                        {"bee bread", progress.Resources.BeeBread},
                                        {"nectar", progress.Resources.Nectar},
                                        {"honey", progress.HoneyCount}})
        if (amount < 0)
            return fmt::format("its {} stock {} is below 0", stock, amount);
    auto cellAt = [&map](int i, int j) -> const HexTile* {
        if (i < 0 || j < 0 || i >= map.MaxCols || j >= map.Rows)
            return nullptr;
        return map.FindHex(i, j);
    };
    std::set<std::pair<int, int>> revealed;
    for (const auto& hex : progress.ActiveHexes) {
        if (!cellAt(hex.i, hex.j))
            return fmt::format("its cell ({}, {}) is not on the comb's field", hex.i, hex.j);
        revealed.insert({hex.i, hex.j});
    }
    std::set<std::string> beeIds;
    for (const auto& bee : progress.Bees) {
        if (!merges.BeeTemplates.Find(bee.type))
            return fmt::format("it has a bee of the unknown kind \"{}\"", bee.type);
        const auto id = ParseIdentity(bee.id, &why);
        if (!id)
            return fmt::format("a bee's identity \"{}\" does not read ({})", bee.id, why);
        if (!beeIds.insert(FormatIdentity(*id)).second)
            return fmt::format("two bees have the identity \"{}\"", bee.id);
        const std::string whose = "a " + bee.type;
        if (auto bad = Outside(bee.beeLevel, 1, kHighestStoredLevel, "level", whose))
            return bad;
        if (auto bad = Outside(bee.supply, 0, kMostStoredSupply, "population cost", whose))
            return bad;
    }
    std::set<std::string> builders;
    auto builder = [&](const std::string& id, const char* what, int i,
                       int j) -> std::optional<std::string> {
        const auto parsed = ParseIdentity(id, &why);
        if (!parsed)
            return fmt::format("the builder \"{}\" of the {} at ({}, {}) does not read ({})", id,
                               what, i, j, why);
        const std::string text = FormatIdentity(*parsed);
        if (!beeIds.count(text))
            return fmt::format("the {} at ({}, {}) is built by a bee the hive does not have", what,
                               i, j);
        if (!builders.insert(text).second)
            return fmt::format("one bee builds two sites (the {} at ({}, {}) is the second)", what,
                               i, j);
        return std::nullopt;
    };
    for (const auto& site : progress.InProgressScaffolds) {
        const HexTile* cell = cellAt(site.i, site.j);
        bool besideComb = false;
        if (cell && !revealed.count({site.i, site.j}))
            for (const HexTile* n : cell->GetNeighbors())
                besideComb = besideComb || (n && revealed.count({n->CoordI, n->CoordJ}));
        if (!besideComb)
            return fmt::format("its building site ({}, {}) is not beside the comb", site.i, site.j);
        if (auto bad = builder(site.buildingBee, "building site", site.i, site.j))
            return bad;
    }
    std::set<std::pair<int, int>> taken;
    auto place = [&](int i, int j, const std::string& what) -> std::optional<std::string> {
        if (!revealed.count({i, j}))
            return fmt::format("its {} stands on ({}, {}), which is not a cell of the comb", what,
                               i, j);
        if (!taken.insert({i, j}).second)
            return fmt::format("two things stand on the cell ({}, {})", i, j);
        return std::nullopt;
    };
    for (const auto& b : progress.Buildings) {
        const BuildBuildingAction* factory = merges.BuildActions.Find(b.buildingType);
        if (!factory)
            return fmt::format("it has a building of the unknown kind \"{}\"", b.buildingType);
        if (auto bad = place(b.i, b.j, b.buildingType))
            return bad;
        if (auto bad = Outside(b.buildingLevel, 1, kHighestStoredLevel, "level",
                               Placed(b.buildingType, b.i, b.j)))
            return bad;
        // A finished building comes back finished whoever built it.
        const bool finished = b.progress >= factory->BuildingTemplate().BuildTimeMax;
        if (!b.buildingBee.empty() && !finished)
            if (auto bad = builder(b.buildingBee, "building", b.i, b.j))
                return bad;
    }
    for (const auto& item : progress.Items) {
        if (!merges.ItemTemplates.Find(item.type))
            return fmt::format("it has an item of the unknown kind \"{}\"", item.type);
        if (auto bad = place(item.i, item.j, item.type))
            return bad;
        if (auto bad = Outside(item.level, 1, kHighestStoredLevel, "level",
                               Placed(item.type, item.i, item.j)))
            return bad;
    }
    for (const auto& larva : progress.Larvae) {
        if (!merges.LarvaTemplates.Find(larva.larvaeType))
            return fmt::format("it has a larva of the unknown kind \"{}\"", larva.larvaeType);
        if (auto bad = place(larva.i, larva.j, larva.larvaeType))
            return bad;
        if (auto bad = Outside(larva.supply, 0, kMostStoredSupply, "population cost",
                               Placed(larva.larvaeType, larva.i, larva.j)))
            return bad;
    }
    return std::nullopt;
}

std::optional<std::string> CheckHive(const HiveData& hive, const RunData& run,
                                     const HexMapScript& map, const MergeManager& merges) {
    if (auto bad = CheckHiveRecord(hive, run))
        return bad;
    return CheckSnapshot(hive.HiveProgress, map, merges);
}

// --- the restore ---

TimeAway TimeAwayFor(const HiveProgress& progress, engine::WallTime nowUtc) {
    TimeAway t;
    if (const auto saved = ParseSaveTime(progress.SaveTime))
        t.away = std::chrono::duration<double>(nowUtc - saved->utc).count();
    std::vector<float> left;
    // A timer stored after it ran out (the game was paused on its last frame) has nothing left
    // to count; counted below zero it would take work away from the hive.
    for (const auto& timer : progress.FastTimers)
        left.push_back(std::max(timer.TimeLeft, 0.0f));
    std::stable_sort(left.begin(), left.end());
    const size_t n = left.size();
    for (size_t k = 0; k < n; ++k)
        t.bonus += std::min(static_cast<double>(left[k]), t.away) * static_cast<double>(n - k);
    return t;
}

namespace {

// Whole minutes of the effective time; none for less than one.
int64_t RoundsIn(double seconds) {
    if (!(seconds >= kIdleRoundSeconds))
        return 0;
    return static_cast<int64_t>(std::min(std::floor(seconds / kIdleRoundSeconds), 0x1p62));
}

// The builder takes up `site` with `seconds` of work; it leaves the idle bees unless that
// finished the work. True when it did.
bool Resume(InsideBee& bee, IBuildable& site, float buildTimeMax, float seconds,
            std::vector<InsideBee*>& idle) {
    const bool finished = bee.ResumeBuild(&site, seconds, true);
    bee.AdvanceIdle(-std::min(buildTimeMax, seconds));
    if (finished) {
        bee.FinishBuild();
    } else {
        std::erase(idle, &bee);
    }
    return finished;
}

// What crediting the worth of the products without a cell kept of `worth`: the stock's rise.
// Products above the levels that yield are worth less than nothing; they count as neither.
void Credited(int32_t before, int32_t after, int64_t worth, int64_t& kept, int64_t& lost) {
    const int64_t gained = std::max<int64_t>(worth, 0);
    kept = std::clamp<int64_t>(int64_t{after} - before, 0, gained);
    lost = gained - kept;
}

InsideBee* FirstIdleWith(const std::vector<InsideBee*>& idle, const std::string& id) {
    const auto parsed = ParseIdentity(id);
    if (!parsed)
        return nullptr;
    for (InsideBee* bee : idle)
        if (bee->ID == *parsed)
            return bee;
    return nullptr;
}

}  // namespace

AwaySummary RestoreHive(GameManager& manager, const HiveProgress& progress, engine::WallTime nowUtc,
                        const IdleReplay& replay) {
    LevelManager& levels = *manager.LevelManager;
    ResourceManager& resources = *manager.ResourceManager;
    MergeManager& merges = *manager.MergeManager;
    HexMapScript& map = *levels.InsideHexMap;
    engine::Random& random = manager.GetEngine().Rng();

    const TimeAway time = TimeAwayFor(progress, nowUtc);
    AwaySummary summary;
    summary.seconds = std::max(time.away, 0.0);
    for (const auto& saved : progress.FastTimers) {
        summary.fastForwardSeconds +=
            std::min(static_cast<double>(std::max(saved.TimeLeft, 0.0f)), summary.seconds);
        if (FastForward* timer = levels.FastForward())
            timer->TimeLeft = saved.TimeLeft - static_cast<float>(time.away);
    }
    const double effective = time.Effective();
    const auto work = static_cast<float>(effective);

    resources.RawResources = progress.Resources;

    for (const auto& hex : progress.ActiveHexes)
        if (HexTile* cell = map.FindHex(hex.i, hex.j))
            cell->SetToShowing();
    for (HexTile* cell : std::vector<HexTile*>(map.ActiveHexes))
        cell->EnableNeighborsForBuild();

    std::vector<InsideBee*> idle;
    for (const auto& saved : progress.Bees) {
        InsideBee* bee =
            merges.CreateBee(saved.beeLevel, *merges.BeeTemplates.Find(saved.type), saved.supply);
        if (!bee)
            continue;
        bee->ID = *ParseIdentity(saved.id);
        const auto& cells = map.ActiveHexes;
        if (!cells.empty()) {
            const HexTile* at =
                cells[static_cast<size_t>(random.Range(0, static_cast<int>(cells.size())))];
            bee->SetPosition(at->Position());
        }
        idle.push_back(bee);
    }

    for (const auto& saved : progress.InProgressScaffolds) {
        HexTile* cell = map.FindHex(saved.i, saved.j);
        Scaffold* site = cell ? cell->Scaffold() : nullptr;
        InsideBee* bee = FirstIdleWith(idle, saved.buildingBee);
        if (!site || !bee)
            continue;  // checked beforehand: cannot happen for an accepted record
        site->BuildTime = saved.fill;
        if (Resume(*bee, *site, site->BuildTimeMax, work, idle))
            ++summary.constructions;
    }

    // Honey of the jars that stood finished when the hive closed; the rest was made since.
    int64_t honeyKept = 0;

    for (const auto& saved : progress.Buildings) {
        HexTile* cell = map.FindHex(saved.i, saved.j);
        Building* building =
            cell ? merges.CreateBuilding(saved.buildingType, saved.buildingLevel, *cell) : nullptr;
        if (!building)
            continue;
        building->BuildTime = saved.progress;
        if (saved.progress >= building->BuildTimeMax) {
            building->ForceComplete();
            if (const auto* jar = dynamic_cast<const HoneyJar*>(building))
                honeyKept += jar->Power();
        } else if (!saved.buildingBee.empty()) {
            if (InsideBee* bee = FirstIdleWith(idle, saved.buildingBee))
                if (Resume(*bee, *building, building->BuildTimeMax, work, idle))
                    ++summary.constructions;
        }
    }

    for (const auto& saved : progress.Items) {
        HexTile* cell = map.FindHex(saved.i, saved.j);
        if (HiveItem* item =
                cell ? merges.PlantItem(*cell, *merges.ItemTemplates.Find(saved.type), saved.level)
                     : nullptr)
            item->ForceComplete();
    }
    for (const auto& saved : progress.Larvae) {
        HexTile* cell = map.FindHex(saved.i, saved.j);
        if (LarvaeScript* larva =
                cell ? merges.PlantLarvaeBee(saved.supply,
                                             *merges.LarvaTemplates.Find(saved.larvaeType), *cell)
                     : nullptr)
            larva->ForceComplete();
    }

    // The replay reads the capacities and the room of the rebuilt hive.
    resources.UpdateBuildingEffect();
    resources.UpdatePopulation();
    IdleReplayCounts made;
    IdleReplayContext context{map, merges, resources, idle, &made};
    const BeeResources before = resources.RawResources;
    const int64_t rounds = UpgradeHelper::IdleRounds(RoundsIn(effective));
    if (replay) {
        replay(context, rounds);
    } else {
        ReplayIdleProduction(context, rounds);
    }

    levels.InvokeResourceCollected(CostType::NoType, 0);
    resources.UpdatePopulation();

    const BeeResources& after = resources.RawResources;
    Credited(before.BeesWax, after.BeesWax, made.waxWorth, summary.wax, summary.waxLost);
    Credited(before.BeeBread, after.BeeBread, made.breadWorth, summary.bread, summary.breadLost);
    Credited(before.Nectar, after.Nectar, made.nectarWorth, summary.nectar, summary.nectarLost);
    summary.items = made.items;
    summary.larvae = made.larvae;
    summary.honey = std::max<int64_t>(0, int64_t{resources.HoneyCount()} - honeyKept);
    return summary;
}

std::optional<engine::LocalDateTime> AdvanceTime(std::string_view timeString,
                                                 engine::Ticks advance) {
    return EarlierSaveTime(timeString, advance);
}

}  // namespace game
