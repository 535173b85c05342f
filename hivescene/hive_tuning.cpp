/*
 * Builds the hive's tuning table from built-in values and lays a JSON text over it, so that a
 * partly wrong file still gives a complete table. The game enters through Current(): its first
 * call in a run reads the asset, hands the text to Parse(), reports the problems and stores the
 * table in HiveRun(). Parse() starts from Defaults(), and the lookups by kind have a fallback for
 * a kind the maps lack.
 */
#include "hivescene/hive_tuning.h"

#include "hivescene/run_hive.h"

#include <iostream>
#include <span>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "hive/bee_castes.h"
#include "hive/kinds.h"
#include "record/tuning_reader.h"
#include "ui/shared_services.h"

namespace game {

namespace {

using Json = nlohmann::json;

// The tuned kinds' names, in the order of the hive's kind tables.
template <class Row>
std::vector<std::string> KindsOf(std::span<const Row> rows) {
    // Owned strings, because Parse() passes the names on with c_str() and also uses them as map
    // keys.
    std::vector<std::string> kinds;
    for (const Row& row : rows)
        kinds.emplace_back(row.Kind);
    return kinds;
}

}  // namespace

HiveTuning HiveTuning::Defaults() {
    HiveTuning t;
    // Each listed kind gets an entry first; the three queens below then change only some fields,
    // so their MinDistance, for one, stays at 0.05.
    for (const BeeKind& bee : BeeKinds())
        t.Bees[std::string(bee.Kind)] = BeeTuning{};
    BeeTuning& queen = t.Bees[std::string(QueenBee::kKind)];
    queen.FullNessPerEat = QueenBee::kFullNessPerEat;
    queen.FullNessMax = QueenBee::kFullNessMax;
    for (std::string_view kind : {HarvestQueen::kKind, MilitaryQueen::kKind}) {
        BeeTuning& b = t.Bees[std::string(kind)];
        b.moveSpeed = 1.5f;
        b.WaitTime = 2.0f;
        b.FullNessPerEat = 1;
        b.FullNessMax = 5;
        b.HoneyMax = 2;
    }
    for (const ItemKind& item : ItemKinds())
        t.Items[std::string(item.Kind)] = item.ProductionTime;
    for (const BuildingKind& building : BuildingKinds())
        t.Buildings[std::string(building.Kind)] = building.BuildTime;
    return t;
}

const BeeTuning& HiveTuning::Bee(std::string_view kind) const {
    // Static, since the returned reference must outlive the call. An unknown kind gets the
    // struct's initial values, such as a moveSpeed of 1.75, and is not added to the map.
    static const BeeTuning plain{};
    const auto it = Bees.find(kind);
    return it == Bees.end() ? plain : it->second;
}

float HiveTuning::ItemTime(std::string_view kind) const {
    // An unknown kind gives a time of 0 rather than an error.
    const auto it = Items.find(kind);
    return it == Items.end() ? 0.0f : it->second;
}

float HiveTuning::BuildingTime(std::string_view kind) const {
    const auto it = Buildings.find(kind);
    return it == Buildings.end() ? 0.0f : it->second;
}

HiveTuning HiveTuning::Parse(std::string_view text, std::vector<std::string>& problems) {
    HiveTuning t = Defaults();
    TuningReader r(problems);
    Json doc;
    // A text that does not parse leaves the whole table at the built-in values.
    if (!r.Parse(text, doc))
        return t;
    if (const Json* bees = r.Section(doc, "", "bees")) {
        for (const std::string& kind : KindsOf(BeeKinds())) {
            const std::string path = "bees." + kind;
            const Json* bee = r.Section(*bees, "bees", kind.c_str());
            // A kind without a section of its own keeps what Defaults() gave it, and the remaining
            // kinds are still read.
            if (!bee)
                continue;
            BeeTuning& b = t.Bees[kind];
            r.Number(*bee, path, "moveSpeed", b.moveSpeed);
            r.Number(*bee, path, "MinDistance", b.MinDistance);
            r.Number(*bee, path, "WaitTime", b.WaitTime);
            r.Whole(*bee, path, "FullNess", b.FullNess);
            r.Whole(*bee, path, "FullNessPerEat", b.FullNessPerEat);
            r.Whole(*bee, path, "FullNessMax", b.FullNessMax);
            r.Whole(*bee, path, "HoneyMax", b.HoneyMax);
        }
    }
    if (const Json* egg = r.Section(doc, "", "egg"))
        r.Number(*egg, "egg", "GestationTimeMax", t.EggGestationTimeMax);
    if (const Json* items = r.Section(doc, "", "items"))
        for (const std::string& kind : KindsOf(ItemKinds()))
            r.Number(*items, "items", kind.c_str(), t.Items[kind]);
    if (const Json* larva = r.Section(doc, "", "workerLarva"))
        r.Number(*larva, "workerLarva", "BuildTimeMax", t.WorkerLarvaBuildTimeMax);
    if (const Json* buildings = r.Section(doc, "", "buildings"))
        for (const std::string& kind : KindsOf(BuildingKinds()))
            r.Number(*buildings, "buildings", kind.c_str(), t.Buildings[kind]);
    if (const Json* scaffold = r.Section(doc, "", "scaffold"))
        r.Number(*scaffold, "scaffold", "BuildTimeMax", t.ScaffoldBuildTimeMax);
    if (const Json* merge = r.Section(doc, "", "merge")) {
        // The lower bound of 0 is strict here: a merge time of 0 is refused, while the delay below
        // may be 0.
        r.Number(*merge, "merge", "mergeTime", t.mergeTime, 0.0f, /*strict=*/true);
        r.Number(*merge, "merge", "mergeTimeDelay", t.mergeTimeDelay);
    }
    if (const Json* ff = r.Section(doc, "", "fastForward"))
        r.Number(*ff, "fastForward", "TotalSeconds", t.FastForwardSeconds, 0.0f, true);
    return t;
}

const HiveTuning& HiveTuning::Current(const engine::AssetLoader& assets) {
    // The table lives in the run's state, so a newly installed run reads the file afresh, while
    // later calls in the same run ignore `assets`.
    std::optional<HiveTuning>& read = HiveRun().Tuning;
    if (read)
        return *read;
    // The result is stored even when the file was missing or faulty, so neither the reading nor
    // its messages are repeated.
    read = [&assets] {
        constexpr const char* kFile = "tuning/hive.json";
        const std::string path = assets.PathOf(kFile);
        std::vector<std::string> problems;
        HiveTuning t = Defaults();
        if (const std::optional<std::string> text = assets.ReadText(kFile)) {
            t = Parse(*text, problems);
        } else {
            problems.push_back("missing");
        }
        for (const std::string& p : problems) {
            const std::string line = "Hive tuning " + path + ": " + p + " (built-in value used)";
            std::cerr << line << '\n';
            // The line has reached stderr by now; showing it in the game as well needs the shared
            // services, which may be absent.
            if (SharedServices* shared = Shared())
                shared->ShowError(line + "\n");
        }
        return t;
    }();
    return *read;
}

}  // namespace game
