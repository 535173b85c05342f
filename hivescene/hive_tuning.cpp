#include "hivescene/hive_tuning.h"

#include "hivescene/run_hive.h"

#include <iostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ui/shared_services.h"

namespace game {

namespace {

using Json = nlohmann::json;

constexpr const char* kBeeKinds[] = {"QueenBee",     "WorkerBee",    "ConstructionBee",
                                     "BakerBee",     "NurseryBee",   "GardenerBee",
                                     "HarvestQueen", "MilitaryQueen"};
constexpr const char* kItemKinds[] = {"HiveBeesWax", "HiveNectar", "HiveBeeBread", "HiveCoin"};
constexpr const char* kBuildingKinds[] = {"Throne", "House",  "Crystal", "HoneyJar",
                                          "Bank",   "Bakery", "Flower",  "HiveSwarm"};

// Reads the values of one JSON document, reporting each bad one by its dotted path.
class Reader {
public:
    explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

    // The member `key` of `object` when it is an object; null (with a problem) otherwise.
    const Json* Section(const Json& object, const std::string& path, const char* key) {
        const std::string at = Join(path, key);
        const auto it = object.find(key);
        if (it == object.end()) {
            problems_.push_back(at + ": missing");
            return nullptr;
        }
        if (!it->is_object()) {
            problems_.push_back(at + ": must be an object");
            return nullptr;
        }
        return &*it;
    }

    // Reads a number into `value` unless it is missing or below `min` (or not above it when
    // `strict`).
    void Number(const Json& object, const std::string& path, const char* key, float& value,
                float min = 0.0f, bool strict = false) {
        const std::string at = Join(path, key);
        const auto it = object.find(key);
        if (it == object.end()) {
            problems_.push_back(at + ": missing");
            return;
        }
        const bool inRange =
            it->is_number() && (strict ? it->get<double>() > min : it->get<double>() >= min);
        if (!inRange) {
            problems_.push_back(
                fmt::format("{}: must be a number {} {}", at, strict ? "above" : "of", min) +
                (strict ? "" : " or more"));
            return;
        }
        value = it->get<float>();
    }

    void Whole(const Json& object, const std::string& path, const char* key, int& value) {
        const std::string at = Join(path, key);
        const auto it = object.find(key);
        if (it == object.end()) {
            problems_.push_back(at + ": missing");
            return;
        }
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000000) {
            problems_.push_back(at + ": must be a whole number from 0 to 1000000");
            return;
        }
        value = it->get<int>();
    }

private:
    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }
    std::vector<std::string>& problems_;
};

}  // namespace

HiveTuning HiveTuning::Defaults() {
    HiveTuning t;
    for (const char* kind : kBeeKinds)
        t.Bees[kind] = BeeTuning{};
    t.Bees["QueenBee"].FullNessPerEat = 1;
    t.Bees["QueenBee"].FullNessMax = 3;
    for (const char* kind : {"HarvestQueen", "MilitaryQueen"}) {
        BeeTuning& b = t.Bees[kind];
        b.moveSpeed = 1.5f;
        b.WaitTime = 2.0f;
        b.FullNessPerEat = 1;
        b.FullNessMax = 5;
        b.HoneyMax = 2;
    }
    t.Items = {
        {"HiveBeesWax", 6.0f}, {"HiveNectar", 8.0f}, {"HiveBeeBread", 10.0f}, {"HiveCoin", 8.0f}};
    t.Buildings = {{"Throne", 1.0f}, {"House", 10.0f},  {"Crystal", 20.0f}, {"HoneyJar", 15.0f},
                   {"Bank", 12.0f},  {"Bakery", 12.0f}, {"Flower", 12.0f},  {"HiveSwarm", 1.0f}};
    return t;
}

const BeeTuning& HiveTuning::Bee(std::string_view kind) const {
    static const BeeTuning plain{};
    const auto it = Bees.find(kind);
    return it == Bees.end() ? plain : it->second;
}

float HiveTuning::ItemTime(std::string_view kind) const {
    const auto it = Items.find(kind);
    return it == Items.end() ? 0.0f : it->second;
}

float HiveTuning::BuildingTime(std::string_view kind) const {
    const auto it = Buildings.find(kind);
    return it == Buildings.end() ? 0.0f : it->second;
}

HiveTuning HiveTuning::Parse(std::string_view text, std::vector<std::string>& problems) {
    HiveTuning t = Defaults();
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        problems.push_back(std::string("not readable: ") + e.what());
        return t;
    }
    if (!doc.is_object()) {
        problems.push_back("not readable: the file must hold one object");
        return t;
    }
    Reader r(problems);
    if (const Json* bees = r.Section(doc, "", "bees")) {
        for (const char* kind : kBeeKinds) {
            const std::string path = std::string("bees.") + kind;
            const Json* bee = r.Section(*bees, "bees", kind);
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
        for (const char* kind : kItemKinds)
            r.Number(*items, "items", kind, t.Items[kind]);
    if (const Json* larva = r.Section(doc, "", "workerLarva"))
        r.Number(*larva, "workerLarva", "BuildTimeMax", t.WorkerLarvaBuildTimeMax);
    if (const Json* buildings = r.Section(doc, "", "buildings"))
        for (const char* kind : kBuildingKinds)
            r.Number(*buildings, "buildings", kind, t.Buildings[kind]);
    if (const Json* scaffold = r.Section(doc, "", "scaffold"))
        r.Number(*scaffold, "scaffold", "BuildTimeMax", t.ScaffoldBuildTimeMax);
    if (const Json* merge = r.Section(doc, "", "merge")) {
        r.Number(*merge, "merge", "mergeTime", t.mergeTime, 0.0f, /*strict=*/true);
        r.Number(*merge, "merge", "mergeTimeDelay", t.mergeTimeDelay);
    }
    if (const Json* ff = r.Section(doc, "", "fastForward"))
        r.Number(*ff, "fastForward", "TotalSeconds", t.FastForwardSeconds, 0.0f, true);
    return t;
}

const HiveTuning& HiveTuning::Current(const engine::AssetLoader& assets) {
    std::optional<HiveTuning>& read = HiveRun().Tuning;
    if (read)
        return *read;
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
            if (SharedServices* shared = Shared())
                shared->ShowError(line + "\n");
        }
        return t;
    }();
    return *read;
}

}  // namespace game
