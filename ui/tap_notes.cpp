/*
 * Turns an idle tap into one line of text by trying the tapped thing, then the comb's cell, then
 * the garden's, and stopping at the first that applies. Objects are told apart by their run-time
 * type, and each time left goes through Seconds, so the figures round alike. Nothing is kept
 * between calls, and an empty string means there is nothing to say.
 */
#include "ui/tap_notes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "garden/garden_things.h"  // the walkers the garden names
#include "garden/outside_map_script.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_item.h"
#include "hive/input_manager.h"
#include "hive/inside_bee.h"
#include "hive/permanent.h"
#include "hive/scaffold.h"
#include "record/text_formats.h"

namespace game {

namespace {

std::string Seconds(float seconds) {
    // An overshoot counts as 0 and a part of a second as a whole one: 7.2 gives 8, -0.3 gives 0.
    return AwayDuration(std::ceil(std::max(0.0f, seconds)));
}

// "a House", "an Egg".
std::string WithArticle(const std::string& name) {
    // The empty test comes first, since front() on an empty string is undefined; an empty name
    // gives "a ".
    const bool vowel =
        !name.empty() && std::string_view("AEIOUaeiou").find(name.front()) != std::string::npos;
    return (vowel ? "an " : "a ") + name;
}

// What a site becomes, as a bee's line names it: "a new cell", "a House".
std::string SiteName(IBuildable& site) {
    if (dynamic_cast<Scaffold*>(site.Object()))
        return "a new cell";
    if (auto* placed = dynamic_cast<Permanent*>(site.Object()))
        return WithArticle(placed->PermanentName());
    return "something";
}

}  // namespace

std::string WorkLeft(const IBuildable& site) {
    return Seconds(site.GetConstructionMax() - site.GetConstructionProgess());
}

std::string BusyBeeNote(const InsideBee& bee) {
    // Without a site there is nothing to work a time out from, so the other line gives no figure.
    if (IBuildable* site = bee.Buildable.Get())
        return fmt::format("{} is building {}: {} left, then she is free again", bee.SelectedName(),
                           SiteName(*site), WorkLeft(*site));
    return fmt::format("{} is busy: she is free again soon", bee.SelectedName());
}

std::string BusyThingNote(IGrabbable& thing) {
    engine::Object* object = thing.Object();
    if (auto* bee = dynamic_cast<InsideBee*>(object))
        return BusyBeeNote(*bee);
    if (auto* egg = dynamic_cast<Egg*>(object))
        return fmt::format("An egg: it becomes a worker larva in {}",
                           Seconds(egg->GestationTimeMax - egg->GestationTime));
    auto* placed = dynamic_cast<Permanent*>(object);
    // This also ends the chain for an object that is neither a bee, an egg nor a Permanent.
    if (!placed || placed->IsMerging || placed->BuildingState == BuildingState::Complete)
        return "";  // on its way out, or one a touch takes
    // May be null: the lines below then give the work left without naming a bee.
    const InsideBee* bee = placed->BuildingBee;
    const std::string name = placed->PermanentName();
    if (dynamic_cast<HiveItem*>(placed))
        return bee ? fmt::format("{} being made by {}: {} left", name, bee->SelectedName(),
                                 WorkLeft(*placed))
                   : fmt::format("{} being made: {} of work left", name, WorkLeft(*placed));
    return bee ? fmt::format("{} under construction: {} builds it, {} left", name,
                             bee->SelectedName(), WorkLeft(*placed))
               : fmt::format("{} under construction: it waits for a worker, {} of work left", name,
                             WorkLeft(*placed));
}

std::string CombCellNote(const HexTile& cell) {
    if (cell.CurrentState == HexState::Scaffolding) {
        const Scaffold* scaffold = cell.Scaffold();
        // The cell's state and its scaffold are read separately; with no scaffold there is no work
        // to measure.
        if (!scaffold)
            return "";
        if (const InsideBee* bee = scaffold->BuildingBee)
            return fmt::format("A scaffold: {} builds it into a new cell, {} left",
                               bee->SelectedName(), WorkLeft(*scaffold));
        return fmt::format(
            "A scaffold: a worker's \"Expand Hive\" builds it into a new cell, {} of work",
            WorkLeft(*scaffold));
    }
    if (cell.Placable())
        return "An empty cell: the queen lays here, and workers make wax on it";
    return "";
}

std::string GardenNote() {
    return "The garden: tap a pollen flower for wax, or select the beekeeper or the gardener and "
           "tap where they walk; \"Hive\" goes back";
}

std::string IdleTapNote(IGrabbable* thing, engine::Vec2 world, const HexMapScript* comb,
                        const OutsideMapScript* garden) {
    // A thing ends the search even when its note is empty: a finished building gives "", not the
    // line of the cell under it.
    if (thing)
        return BusyThingNote(*thing);
    // An invisible comb cell falls through to the garden, but a visible one ends the search here,
    // even with "".
    if (const HexTile* cell = comb ? CellAt(*comb, world) : nullptr;
        cell && cell->CurrentState != HexState::Invisible)
        return CombCellNote(*cell);
    if (const HexTile* cell = garden ? garden->GardenCellAt(world) : nullptr;
        cell && cell->CurrentZonedState == ZonedState::UnZoned)
        return GardenNote();
    return "";
}

}  // namespace game
