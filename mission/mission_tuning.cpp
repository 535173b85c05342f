/*
 * Turns the mission's JSON text into a MissionTuning by starting from a default-built one and
 * overwriting it field by field. Read fetches the text and hands it to Parse, which walks the
 * sections through one TuningReader and uses the two helpers for areas and for pins and animals.
 * Reader and helpers report into the same problems list, which Read finally prints line by line,
 * so a bad file still yields a usable tuning.
 */
#include "mission/mission_tuning.h"

#include <iostream>

#include <fmt/format.h>

#include "record/tuning_reader.h"
#include "ui/shared_services.h"

namespace game {

namespace {

using Json = TuningReader::Json;

// An area is {"minX", "minY", "maxX", "maxY"} with its minimum below its maximum.
void ReadArea(TuningReader& r, std::vector<std::string>& problems, const Json& object,
              const char* key, FieldArea& area) {
    const Json* a = r.Section(object, "field", key);
    if (!a)
        return;
    const std::string path = std::string("field.") + key;
    // Work on a copy, so that an area is taken over whole or not at all; mixing new and built-in
    // edges could turn the rectangle inside out.
    FieldArea read = area;
    // The reader appends to this same list, so a longer list after the four reads means that at
    // least one edge was bad.
    const size_t before = problems.size();
    r.Number(*a, path, "minX", read.minX, -1000.0f);
    r.Number(*a, path, "minY", read.minY, -1000.0f);
    r.Number(*a, path, "maxX", read.maxX, -1000.0f);
    r.Number(*a, path, "maxY", read.maxY, -1000.0f);
    if (problems.size() != before)
        return;
    // Equal edges pass, giving an area without width or height. A minX of 4 with a maxX of -4 adds
    // one problem and leaves the built-in area in place.
    if (read.minX > read.maxX || read.minY > read.maxY) {
        problems.push_back(path + ": its minimum must not lie above its maximum");
        return;
    }
    area = read;
}

// Pins and animals share these four keys; path only names the entry in messages, as in
// "pins.Blue".
void ReadHittable(TuningReader& r, const Json& object, const std::string& path, HittableTuning& h) {
    r.Whole(object, path, "HitPointMax", h.HitPointMax);
    r.Whole(object, path, "DiePoints", h.DiePoints);
    r.Number(object, path, "radius", h.radius, 0.05f);
    r.Number(object, path, "restitution", h.restitution);
}

}  // namespace

MissionTuning MissionTuning::Parse(std::string_view text, std::vector<std::string>& problems) {
    MissionTuning t;
    TuningReader r(problems);
    Json doc;
    // Without a readable document there are no sections to visit, so the untouched defaults go
    // back.
    if (!r.Parse(text, doc))
        return t;
    if (const Json* run = r.Section(doc, "", "run")) {
        // Strict excludes the limit itself: a StartTime of 0 is refused, while
        // BoostCooldownTimeMax below may be 0.
        r.Number(*run, "run", "StartTime", t.StartTime, 0.0f, /*strict=*/true);
        r.Number(*run, "run", "BoostCooldownTimeMax", t.BoostCooldownTimeMax);
        r.Whole(*run, "run", "StartSwarmCost", t.StartSwarmCost, 1, 1000);
    }
    if (const Json* l = r.Section(doc, "", "launcher")) {
        r.Number(*l, "launcher", "x", t.launcherPosition.x, -1000.0f);
        r.Number(*l, "launcher", "y", t.launcherPosition.y, -1000.0f);
        r.Number(*l, "launcher", "SpawnInterval", t.SpawnInterval, 0.0f, true);
        r.Number(*l, "launcher", "BoostSpawnInterval", t.BoostSpawnInterval, 0.0f, true);
        r.Number(*l, "launcher", "BoostSeconds", t.BoostSeconds);
        // The low limit is there to let negative values through; the built-in push is -12.
        r.Number(*l, "launcher", "VerticalForce", t.VerticalForce, -100000.0f);
        r.Number(*l, "launcher", "MinH", t.MinH, -100000.0f);
        r.Number(*l, "launcher", "MaxH", t.MaxH, -100000.0f);
    }
    if (const Json* b = r.Section(doc, "", "bee")) {
        r.Whole(*b, "bee", "Damage", t.Damage, 1, 1000000);
        r.Number(*b, "bee", "CollisionStartYThreshold", t.CollisionStartYThreshold, -1000.0f);
        r.Number(*b, "bee", "OutofBoundsYThreshold", t.OutofBoundsYThreshold, -1000.0f);
        r.Number(*b, "bee", "radius", t.beeRadius, 0.05f);
        r.Number(*b, "bee", "density", t.beeDensity, 0.0f, true);
        r.Number(*b, "bee", "restitution", t.beeRestitution);
        r.Number(*b, "bee", "gravityScale", t.beeGravityScale);
        r.Number(*b, "bee", "lifeSeconds", t.beeLifeSeconds, 0.0f, true);
    }
    if (const Json* f = r.Section(doc, "", "field")) {
        r.Whole(*f, "field", "PinCount", t.PinCount, 0, 1000);
        // The walls stand at both signs of this value, so the minimum of 0.5 keeps them at least 1
        // unit apart.
        r.Number(*f, "field", "wallX", t.wallX, 0.5f);
        ReadArea(r, problems, *f, "PinArea", t.PinArea);
        ReadArea(r, problems, *f, "BearSpawnArea", t.BearSpawnArea);
        ReadArea(r, problems, *f, "CameraBounds", t.CameraBounds);
    }
    if (const Json* pins = r.Section(doc, "", "pins")) {
        // The pointers lead into t, so each entry found is written straight into the result.
        const std::pair<const char*, HittableTuning*> kinds[] = {
            {"Normal", &t.NormalPin}, {"Blue", &t.BluePin}, {"Red", &t.RedPin}};
        for (const auto& [name, tuning] : kinds)
            if (const Json* p = r.Section(*pins, "pins", name))
                ReadHittable(r, *p, std::string("pins.") + name, *tuning);
    }
    if (const Json* animals = r.Section(doc, "", "animals")) {
        const std::pair<const char*, AnimalTuning*> kinds[] = {{"Hornet", &t.Hornet},
                                                               {"Bear", &t.Bear}};
        for (const auto& [name, tuning] : kinds) {
            if (const Json* a = r.Section(*animals, "animals", name)) {
                const std::string path = std::string("animals.") + name;
                ReadHittable(r, *a, path, tuning->hit);
                r.Number(*a, path, "Speed", tuning->Speed);
                r.Number(*a, path, "threshold", tuning->threshold, 0.0f, true);
            }
        }
    }
    return t;
}

MissionTuning MissionTuning::Read(const engine::AssetLoader& assets) {
    constexpr const char* kFile = "tuning/mission.json";
    std::vector<std::string> problems;
    MissionTuning t;
    if (const std::optional<std::string> text = assets.ReadText(kFile)) {
        t = Parse(*text, problems);
    } else {
        problems.push_back("missing");
    }
    for (const std::string& p : problems) {
        const std::string line =
            "Mission tuning " + assets.PathOf(kFile) + ": " + p + " (built-in value used)";
        std::cerr << line << '\n';
        // The shared services may be absent, and then standard error alone carries the line.
        if (SharedServices* shared = Shared())
            shared->ShowError(line + "\n");
    }
    return t;
}

}  // namespace game
