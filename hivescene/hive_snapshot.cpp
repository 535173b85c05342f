/*
 * Turns a running hive into a plain record and builds the hive again from one, crediting the time
 * that passed in between. CaptureHive reads the scene's live objects; CheckSnapshot tests a record
 * against the map and the templates without changing the hive; RestoreHive rebuilds and then
 * replays idle production. The restore uses template lookups and parsed identities without testing
 * them, so a record has to pass the check first. Check and restore share one order, cells, bees,
 * building sites, buildings, items, larvae, because later things refer to earlier ones. During a
 * restore the list of idle bees links the steps: builders are looked up in it, those still busy
 * leave it, and the replay gets the rest.
 */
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
#include "hivescene/stored_fields.h"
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
        // A cell whose ZonedPermanent is null counts as not taken over, so a merging thing is
        // still stored there. Only a different occupant drops it, which keeps two things from
        // being stored on one cell.
        const Permanent* zoned = cell->ZonedPermanent.Get();
        return thing->IsMerging && zoned && zoned != thing;
    };

    // Each list is emptied before it is filled, so one record can be captured into again and
    // again. Without a level manager or map the cell list stays empty.
    progress.ActiveHexes.clear();
    if (const HexMapScript* map =
            manager.LevelManager ? manager.LevelManager->InsideHexMap : nullptr)
        for (const HexTile* cell : map->ActiveHexes)
            progress.ActiveHexes.push_back({cell->CoordI, cell->CoordJ, 0.0f});

    // A site is stored only while a bee builds it and it has a cell: the check refuses a site
    // whose builder does not read, and the restore finds the site through its cell.
    progress.InProgressScaffolds.clear();
    for (const Scaffold* site : scene.All<Scaffold>()) {
        const HexTile* cell = site->ParentHex.Get();
        if (!live(site) || !site->BuildingBee || !cell)
            continue;
        progress.InProgressScaffolds.push_back(
            {cell->CoordI, cell->CoordJ, site->BuildTime, identity(site->BuildingBee)});
    }

    // The check and the restore read a building's cell without testing that it is there, so one
    // without a cell is left out. Things in the garden are not part of this record.
    progress.Buildings.clear();
    for (Building* b : scene.All<Building>()) {
        const HexTile* cell = b->LivingHex.Get();
        if (!live(b) || !cell || landedOn(b, cell) || b->InGarden())
            continue;
        progress.Buildings.push_back(stored::CaptureStored<stored::BuildingRecord>(*b));
    }

    // Bees need no cell to be stored. The restore sets each one on a random comb cell, so where a
    // bee was flying does not matter here.
    progress.Bees.clear();
    for (InsideBee* bee : scene.All<InsideBee>())
        if (live(bee))
            progress.Bees.push_back(stored::CaptureStored<stored::BeeRecord>(*bee));

    progress.Items.clear();
    for (HiveItem* item : scene.All<HiveItem>()) {
        const HexTile* cell = item->LivingHex.Get();
        if (!live(item) || !cell || landedOn(item, cell) || item->InGarden())
            continue;
        progress.Items.push_back(stored::CaptureStored<stored::ItemRecord>(*item));
    }

    progress.Larvae.clear();
    for (LarvaeScript* larva : scene.All<LarvaeScript>()) {
        const HexTile* cell = larva->LivingHex.Get();
        if (!live(larva) || !cell || landedOn(larva, cell))
            continue;
        progress.Larvae.push_back(stored::CaptureStored<stored::LarvaRecord>(*larva));
    }

    // Without a resource manager the record keeps the stocks it already had, since these two
    // fields are not cleared first. HoneyCount is checked for its sign, but the restore takes its
    // honey figures from the rebuilt jars and the resource manager.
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
    // Both ends are allowed.
    if (value >= low && value <= high)
        return std::nullopt;
    return fmt::format("the {} {} of {} is outside {} to {}", what, value, whose, low, high);
}

std::string Placed(std::string_view kind, int i, int j) {
    return fmt::format("the {} at ({}, {})", kind, i, j);
}

// What the fields of a stored hive's things must hold, by what they mean (the lists of
// stored_fields.h call in here). Keeps what the things checked so far have taken: the bees'
// identities, their building sites and the cells.
class StoredCheck {
public:
    // Only references to the map and the merge manager are kept, so both must outlive the check.
    // One object has to serve the whole record, because duplicates are found across its lists.
    StoredCheck(const HexMapScript& map, const MergeManager& merges) : map_(map), merges_(merges) {}

    // The range is tested before the lookup: i against the columns, j against the rows. Null means
    // there is no such cell on the field.
    [[nodiscard]] const HexTile* CellAt(int i, int j) const {
        if (i < 0 || j < 0 || i >= map_.MaxCols || j >= map_.Rows)
            return nullptr;
        return map_.FindHex(i, j);
    }
    // A cell listed twice does no harm, as the set keeps it once. All cells must be revealed
    // before any thing or building site is checked against them.
    void Reveal(int i, int j) { revealed_.insert({i, j}); }
    [[nodiscard]] bool Revealed(int i, int j) const { return revealed_.count({i, j}) > 0; }

    // Has to pass before Builder runs on the same building, which looks the kind up again and uses
    // the result without a null test.
    template <class R>
    std::optional<std::string> Kind(const R& r, const stored::StoredThing& t) const {
        if (!Known(r, t.kind))
            return fmt::format("it has {} of the unknown kind \"{}\"", Noun(r), t.kind);
        return std::nullopt;
    }
    // The identity is formatted afresh before it is remembered, so two spellings of the same
    // identity still count as a duplicate. The set filled here is the one BuiltBy searches for
    // builders.
    template <class R>
    std::optional<std::string> Identity(const R&, const stored::StoredThing& t) {
        std::string why;
        const auto id = ParseIdentity(t.identity, &why);
        if (!id)
            return fmt::format("a bee's identity \"{}\" does not read ({})", t.identity, why);
        if (!beeIds_.insert(FormatIdentity(*id)).second)
            return fmt::format("two bees have the identity \"{}\"", t.identity);
        return std::nullopt;
    }
    template <class R>
    std::optional<std::string> Level(const R&, const stored::StoredThing& t) const {
        return Outside(t.level, 1, kHighestStoredLevel, "level", Whose(t));
    }
    // Any work done reads back; a finished building comes back finished.
    template <class R>
    std::optional<std::string> Progress(const R&, const stored::StoredThing&) const {
        return std::nullopt;
    }
    // The taken cells are shared by all kinds of things: a building on (3, 4) followed by an item
    // on (3, 4) fails at the item. Building sites need no entry, because they must lie on cells
    // that are not revealed and so cannot meet a thing on the comb.
    template <class R>
    std::optional<std::string> Cell(const R&, const stored::StoredThing& t) {
        const auto [i, j] = *t.cell;
        if (!Revealed(i, j))
            return fmt::format("its {} stands on ({}, {}), which is not a cell of the comb", t.kind,
                               i, j);
        if (!taken_.insert({i, j}).second)
            return fmt::format("two things stand on the cell ({}, {})", i, j);
        return std::nullopt;
    }
    template <class R>
    std::optional<std::string> Supply(const R&, const stored::StoredThing& t) const {
        return Outside(t.supply, 0, kMostStoredSupply, "population cost", Whose(t));
    }
    // A finished building comes back finished whoever built it.
    std::optional<std::string> Builder(const stored::BuildingRecord&,
                                       const stored::StoredThing& t) {
        const BuildBuildingAction* factory = merges_.BuildActions.Find(t.kind);
        // Reaching the full time counts as finished: with a BuildTimeMax of 60, a progress of 60
        // makes the builder irrelevant, while at 59 a named builder must be a bee of this hive. An
        // unfinished building with no builder is accepted and comes back at its stored progress.
        const bool finished = t.progress >= factory->BuildingTemplate().BuildTimeMax;
        if (t.builder.empty() || finished)
            return std::nullopt;
        return BuiltBy(t.builder, "building", t.cell->first, t.cell->second);
    }
    // `id` names a bee of the record that builds no other site.
    std::optional<std::string> BuiltBy(std::string_view id, const char* what, int i, int j) {
        // The bees must have been checked before this is called, or each builder would look
        // unknown. Scaffolds and unfinished buildings share the set of builders, since the restore
        // drops a bee from the idle list while its work goes on and a second site would then find
        // no builder.
        std::string why;
        const auto parsed = ParseIdentity(id, &why);
        if (!parsed)
            return fmt::format("the builder \"{}\" of the {} at ({}, {}) does not read ({})", id,
                               what, i, j, why);
        const std::string text = FormatIdentity(*parsed);
        if (!beeIds_.count(text))
            return fmt::format("the {} at ({}, {}) is built by a bee the hive does not have", what,
                               i, j);
        if (!builders_.insert(text).second)
            return fmt::format("one bee builds two sites (the {} at ({}, {}) is the second)", what,
                               i, j);
        return std::nullopt;
    }

private:
    // The overloads of Noun and Known let the Kind template pick the wording and the template list
    // by record type. A new record type needs one of each.
    static const char* Noun(const stored::BuildingRecord&) { return "a building"; }
    static const char* Noun(const stored::ItemRecord&) { return "an item"; }
    static const char* Noun(const stored::LarvaRecord&) { return "a larva"; }
    static const char* Noun(const stored::BeeRecord&) { return "a bee"; }
    bool Known(const stored::BuildingRecord&, std::string_view kind) const {
        return merges_.BuildActions.Find(kind) != nullptr;
    }
    bool Known(const stored::ItemRecord&, std::string_view kind) const {
        return merges_.ItemTemplates.Find(kind) != nullptr;
    }
    bool Known(const stored::LarvaRecord&, std::string_view kind) const {
        return merges_.LarvaTemplates.Find(kind) != nullptr;
    }
    bool Known(const stored::BeeRecord&, std::string_view kind) const {
        return merges_.BeeTemplates.Find(kind) != nullptr;
    }
    // "the House at (3, 4)" for a thing on a cell, "a WorkerBee" for a bee.
    static std::string Whose(const stored::StoredThing& t) {
        return t.cell ? Placed(t.kind, t.cell->first, t.cell->second) : fmt::format("a {}", t.kind);
    }

    const HexMapScript& map_;
    const MergeManager& merges_;
    std::set<std::pair<int, int>> revealed_;
    std::set<std::pair<int, int>> taken_;
    std::set<std::string> beeIds_;
    std::set<std::string> builders_;
};

// Stops at the first bad record. What the records before it have taken stays in `check`, so the
// caller must give up on the whole hive then.
template <class R>
std::optional<std::string> CheckEach(const std::vector<R>& records, StoredCheck& check) {
    for (const R& r : records)
        if (auto bad = stored::CheckStored(r, check))
            return bad;
    return std::nullopt;
}

}  // namespace

// Gives the text of the first problem found, or nullopt for a record the restore can take. The
// cells come first because things and sites are tested against them, and the bees come before
// anything that names a builder.
std::optional<std::string> CheckSnapshot(const HiveProgress& progress, const HexMapScript& map,
                                         const MergeManager& merges) {
    // TimeAwayFor passes over a time that does not read without reporting it, so it is refused
    // here.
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
    StoredCheck check(map, merges);
    for (const auto& hex : progress.ActiveHexes) {
        if (!check.CellAt(hex.i, hex.j))
            return fmt::format("its cell ({}, {}) is not on the comb's field", hex.i, hex.j);
        check.Reveal(hex.i, hex.j);
    }
    if (auto bad = CheckEach(progress.Bees, check))
        return bad;
    for (const auto& site : progress.InProgressScaffolds) {
        const HexTile* cell = check.CellAt(site.i, site.j);
        // A site must lie on a cell that is not yet comb but has at least one comb cell next to
        // it, as the restore opens only the neighbours of comb cells for building. A site off the
        // field leaves this false and gets the same message. Neighbours can be null.
        bool besideComb = false;
        if (cell && !check.Revealed(site.i, site.j))
            for (const HexTile* n : cell->GetNeighbors())
                besideComb = besideComb || (n && check.Revealed(n->CoordI, n->CoordJ));
        if (!besideComb)
            return fmt::format("its building site ({}, {}) is not beside the comb", site.i, site.j);
        if (auto bad = check.BuiltBy(site.buildingBee, "building site", site.i, site.j))
            return bad;
    }
    if (auto bad = CheckEach(progress.Buildings, check))
        return bad;
    if (auto bad = CheckEach(progress.Items, check))
        return bad;
    return CheckEach(progress.Larvae, check);
}

// The checks of the whole record run first; the snapshot is looked at only when they pass.
std::optional<std::string> CheckHive(const HiveData& hive, const RunData& run,
                                     const HexMapScript& map, const MergeManager& merges) {
    if (auto bad = CheckHiveRecord(hive, run))
        return bad;
    return CheckSnapshot(hive.HiveProgress, map, merges);
}

// --- the restore ---

TimeAway TimeAwayFor(const HiveProgress& progress, engine::WallTime nowUtc) {
    TimeAway t;
    // The result is negative when the clock now stands before the save time; RestoreHive shows
    // that as 0 seconds away.
    if (const auto saved = ParseSaveTime(progress.SaveTime))
        t.away = std::chrono::duration<double>(nowUtc - saved->utc).count();
    std::vector<float> left;
    // A timer stored after it ran out (the game was paused on its last frame) has nothing left
    // to count; counted below zero it would take work away from the hive.
    for (const auto& timer : progress.FastTimers)
        left.push_back(std::max(timer.TimeLeft, 0.0f));
    // The order decides the result, because each timer is weighted by how many timers from it
    // onward remain in the list. Timers of 30 and 10 with 20 seconds away sort to 10, 30 and give
    // 10 * 2 + 20 * 1 = 40 seconds of bonus; unsorted they would give 20 * 2 + 10 * 1 = 50.
    std::stable_sort(left.begin(), left.end());
    const size_t n = left.size();
    for (size_t k = 0; k < n; ++k)
        t.bonus += std::min(static_cast<double>(left[k]), t.away) * static_cast<double>(n - k);
    return t;
}

namespace {

// Whole minutes of the effective time; none for less than one.
int64_t RoundsIn(double seconds) {
    // Written as a negation so that a NaN also gives no rounds.
    if (!(seconds >= kIdleRoundSeconds))
        return 0;
    // The cap keeps the conversion within int64_t, where a larger double would be undefined
    // behaviour. For 150 seconds the floor of 2.5 gives 2 rounds, and the half round is dropped.
    return static_cast<int64_t>(std::min(std::floor(seconds / kIdleRoundSeconds), 0x1p62));
}

// The builder takes up `site` with `seconds` of work; it leaves the idle bees unless that
// finished the work. True when it did.
bool Resume(InsideBee& bee, IBuildable& site, float buildTimeMax, float seconds,
            std::vector<InsideBee*>& idle) {
    const bool finished = bee.ResumeBuild(&site, seconds, true);
    // The bee's idle clock is moved by a negative amount, at most one full build time: with a
    // build time of 60, work of 600 passes -60 and work of 20 passes -20.
    bee.AdvanceIdle(-std::min(buildTimeMax, seconds));
    // A bee that finished stays in `idle` and so takes part in the replay. One still building is
    // removed, which also keeps FirstIdleWith from giving it to another site.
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
    // With a worth of 50 and a stock going from 80 to 100, 20 are kept and 30 lost. A worth of -5
    // counts as 0, so both come out 0. The clamp keeps a rise from other sources out of `kept`,
    // and widening before the subtraction avoids an int32_t overflow.
    const int64_t gained = std::max<int64_t>(worth, 0);
    kept = std::clamp<int64_t>(int64_t{after} - before, 0, gained);
    lost = gained - kept;
}

// Compares parsed identities rather than their text, so the spelling does not matter. Null means
// the text does not read or the bee is not idle, for instance because it is already building.
InsideBee* FirstIdleWith(const std::vector<InsideBee*>& idle, std::string_view id) {
    const auto parsed = ParseIdentity(id);
    if (!parsed)
        return nullptr;
    for (InsideBee* bee : idle)
        if (bee->ID == *parsed)
            return bee;
    return nullptr;
}

}  // namespace

// Needs the three managers and the inside map to be set, and a record accepted by CheckSnapshot,
// since they are used here without a test. An empty `replay` means the standard idle production.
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
        // Each timer counts on its own for at most the time away: 10 and 30 with 20 seconds away
        // add up to 30 here, which differs from the weighted bonus of TimeAwayFor.
        summary.fastForwardSeconds +=
            std::min(static_cast<double>(std::max(saved.TimeLeft, 0.0f)), summary.seconds);
        // A timer of 30 goes on with 10 after 20 seconds away. The full time away is taken off,
        // not the effective time, which includes the bonus.
        if (FastForward* timer = levels.FastForward())
            timer->TimeLeft = saved.TimeLeft - static_cast<float>(time.away);
    }
    const double effective = time.Effective();
    // Each builder below gets this full amount of work; it is not shared out among them.
    const auto work = static_cast<float>(effective);

    resources.RawResources = progress.Resources;

    for (const auto& hex : progress.ActiveHexes)
        if (HexTile* cell = map.FindHex(hex.i, hex.j))
            cell->SetToShowing();
    // A second pass, so that every stored cell is already showing before neighbours are opened for
    // building. It walks a copy, which stays valid even if a call changes ActiveHexes.
    for (HexTile* cell : std::vector<HexTile*>(map.ActiveHexes))
        cell->EnableNeighborsForBuild();

    // Filled before the sites and buildings, which look for their builders in it.
    std::vector<InsideBee*> idle;
    for (const auto& record : progress.Bees) {
        const stored::StoredThing saved = stored::ReadStored(record);
        InsideBee* bee =
            merges.CreateBee(saved.level, *merges.BeeTemplates.Find(saved.kind), saved.supply);
        if (!bee)
            continue;
        // Replaces the identity of the newly created bee, because the stored sites and buildings
        // name their builders by the saved one.
        bee->ID = *ParseIdentity(saved.identity);
        const auto& cells = map.ActiveHexes;
        if (!cells.empty()) {
            // The index stays within the list only because the upper end of Range is taken as
            // exclusive. Without comb cells the bee stays where it was created.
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
        // The stored progress goes in before Resume, so that the work done while away comes on top
        // of it.
        site->BuildTime = saved.fill;
        if (Resume(*bee, *site, site->BuildTimeMax, work, idle))
            ++summary.constructions;
    }

    // Honey of the jars that stood finished when the hive closed; the rest was made since.
    int64_t honeyKept = 0;

    for (const auto& record : progress.Buildings) {
        const stored::StoredThing saved = stored::ReadStored(record);
        HexTile* cell = map.FindHex(saved.cell->first, saved.cell->second);
        Building* building = cell ? merges.CreateBuilding(saved.kind, saved.level, *cell) : nullptr;
        if (!building)
            continue;
        building->BuildTime = saved.progress;
        // A building stored as finished is not counted among the constructions of the time away.
        // Its jar honey goes into honeyKept, whereas a jar that Resume finishes is left out, so
        // its honey shows up as new in the summary.
        if (saved.progress >= building->BuildTimeMax) {
            building->ForceComplete();
            if (const auto* jar = dynamic_cast<const HoneyJar*>(building))
                honeyKept += jar->Power();
        } else if (!saved.builder.empty()) {
            // If the builder is not idle, the building simply keeps its stored progress.
            if (InsideBee* bee = FirstIdleWith(idle, saved.builder))
                if (Resume(*bee, *building, building->BuildTimeMax, work, idle))
                    ++summary.constructions;
        }
    }

    // Items and larvae are planted and completed at once; none of the time away is spent on them.
    for (const auto& record : progress.Items) {
        const stored::StoredThing saved = stored::ReadStored(record);
        HexTile* cell = map.FindHex(saved.cell->first, saved.cell->second);
        const ItemTemplate& made = *merges.ItemTemplates.Find(saved.kind);
        if (HiveItem* item = cell ? merges.PlantItem(*cell, made, saved.level) : nullptr)
            item->ForceComplete();
    }
    for (const auto& record : progress.Larvae) {
        const stored::StoredThing saved = stored::ReadStored(record);
        HexTile* cell = map.FindHex(saved.cell->first, saved.cell->second);
        const LarvaTemplate& made = *merges.LarvaTemplates.Find(saved.kind);
        // A larva is planted with its population cost, where an item takes a level.
        if (LarvaeScript* larva = cell ? merges.PlantLarvaeBee(saved.supply, made, *cell) : nullptr)
            larva->ForceComplete();
    }

    // The replay reads the capacities and the room of the rebuilt hive.
    resources.UpdateBuildingEffect();
    resources.UpdatePopulation();
    IdleReplayCounts made;
    IdleReplayContext context{map, merges, resources, idle, &made};
    // Taken after the rebuild and just before the replay, so that only what the replay adds is
    // measured as a gain.
    const BeeResources before = resources.RawResources;
    // Counts rounds over the effective time, bonus included: 600 effective seconds are handed on
    // as 10 rounds, and the upgrade helper decides how many are replayed.
    const int64_t rounds = UpgradeHelper::IdleRounds(RoundsIn(effective));
    // A replay passed in must fill `made` through the context as the standard one does; with the
    // worths left at 0, the summary shows no wax, bread or nectar however much the stocks rose.
    if (replay) {
        replay(context, rounds);
    } else {
        ReplayIdleProduction(context, rounds);
    }

    levels.InvokeResourceCollected(CostType::NoType, 0);
    // Worked out a second time because the replay may have added larvae.
    resources.UpdatePopulation();

    const BeeResources& after = resources.RawResources;
    Credited(before.BeesWax, after.BeesWax, made.waxWorth, summary.wax, summary.waxLost);
    Credited(before.BeeBread, after.BeeBread, made.breadWorth, summary.bread, summary.breadLost);
    Credited(before.Nectar, after.Nectar, made.nectarWorth, summary.nectar, summary.nectarLost);
    summary.items = made.items;
    summary.larvae = made.larvae;
    // If the finished jars held 40 at closing and the hive now has 65, the summary shows 25. A
    // lower count now shows as 0, not as a loss.
    summary.honey = std::max<int64_t>(0, int64_t{resources.HoneyCount()} - honeyKept);
    return summary;
}

// Moves the stored time back, not forward: TimeAwayFor subtracts it from the present, so an
// earlier save time makes the hive count as closed for longer.
std::optional<engine::LocalDateTime> AdvanceTime(std::string_view timeString,
                                                 engine::Ticks advance) {
    return EarlierSaveTime(timeString, advance);
}

}  // namespace game
