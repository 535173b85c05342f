/*
 * Lets a script command the open hive and read back its state as JSON. Commands find their target
 * by kind and number or by cell, then run one of its actions, place a thing, add a bee or return a
 * screen point to tap. Failure shows in the return value, with the reason written to `error`; on
 * success `error` is left as it was. The Describe functions give JSON null when there is nothing
 * to describe. Nothing is kept between calls: the hive is reached anew through Game::Manager each
 * time, so a scene change between two calls needs no reset.
 */
#include "hivescene/hive_automation.h"

#include <map>

#include <fmt/format.h>

#include "garden/flower_script.h"
#include "garden/garden_things.h"
#include "garden/outside_map_script.h"
#include "hive/brood.h"
#include "hive/building.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/hive_item.h"
#include "hive/hive_script.h"
#include "hive/inside_bee.h"
#include "hive/interfaces.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hive/permanent.h"
#include "hive/resource_manager.h"
#include "hive/scaffold.h"
#include "hivescene/game_manager.h"
#include "record/text_formats.h"
#include "ui/shared_ui.h"

namespace game {

namespace {

// A non-null result also proves that Game::Manager is set, which is why callers use it afterwards
// without another test. It proves nothing about the manager's other members: ResourceManager,
// MergeManager and Garden each need their own check.
HexMapScript* OpenMap() {
    GameManager* m = Game::Manager;
    if (!m || m->IsDestroyed() || !m->LevelManager)
        return nullptr;
    return m->LevelManager->InsideHexMap;
}

// A state without a case here comes out as empty text. With no default label, compilers that warn
// about unhandled enumerators will point here when a state is added.
const char* StateName(HexState s) {
    switch (s) {
        case HexState::Idle:
            return "Idle";
        case HexState::Invisible:
            return "Invisible";
        case HexState::Scaffolding:
            return "Scaffolding";
    }
    return "";
}

// Every state other than Complete reads as under construction, so a new BuildingState would be
// reported that way until it is given its own text.
const char* BuildingStateName(BuildingState s) {
    return s == BuildingState::Complete ? "Complete" : "UnderConstruction";
}

// The n-th live bee (from 1, in creation order) whose kind text is `kind`.
InsideBee* FindBee(std::string_view kind, int n, std::string& error) {
    if (!OpenMap()) {
        error = "no hive is open";
        return nullptr;
    }
    // The count goes up only for bees of the right kind, because the kind is compared before
    // `++seen`. With two such bees and n = 3 the loop ends at seen = 2, and the message says there
    // are 2, not 3. An n of 0 or less matches no bee and ends in the same message.
    int seen = 0;
    for (InsideBee* bee : Game::Manager->GetScene().All<InsideBee>())
        if (bee->KindText() == kind && ++seen == n)
            return bee;
    error = fmt::format("the hive has {} live {} bee(s), not {}", seen, kind, n);
    return nullptr;
}

// Runs the action called `action` on `thing`; `label` only names the thing in messages. The first
// action with that name decides the outcome, and a second one of the same name is not tried.
bool RunNamedAction(ISelectable& thing, const std::string& label, const std::string& action,
                    std::string& error) {
    ActionList actions = thing.Actions();
    for (auto& a : actions) {
        if (a->ActionName() != action)
            continue;
        // Asked before SpendAndExecute, so an action that cannot be used now never reaches the
        // step that pays for it, and the script gets a different message from that of an action
        // that was tried and failed.
        if (!a->CanUse()) {
            error = fmt::format("{} cannot \"{}\" now", label, action);
            return false;
        }
        // A hive without a resource manager has nothing to pay from and is reported like an action
        // that did not take effect.
        if (!Game::Manager->ResourceManager ||
            !SpendAndExecute(*a, *Game::Manager->ResourceManager)) {
            error = fmt::format("\"{}\" of {} did not take effect", action, label);
            return false;
        }
        return true;
    }
    // Lists what could have been asked for, so a misspelt name is easy to put right: actions A and
    // B give "A", "B" with the quotes. The parentheses round the quoted name matter, because
    // without them two plain character pointers would be added, which does not compile.
    std::string offered;
    for (const auto& a : actions)
        offered += (offered.empty() ? "" : ", ") + ("\"" + a->ActionName() + "\"");
    error = fmt::format("{} offers no \"{}\" (it offers: {})", label, action,
                        offered.empty() ? "nothing" : offered);
    return false;
}

}  // namespace

namespace {

// A point a script taps must be one a player could tap: on the screen and not under the HUD, or
// the tap would go to something else and the script would run on as if it had landed.
std::optional<engine::Vec2> Reachable(engine::Engine& engine, engine::Vec2 at,
                                      const std::string& what, std::string& error) {
    // The comparisons are strict, so a point exactly on an edge counts as on the screen. `at` must
    // be in the reference resolution's units. This test comes first, so a point outside is
    // reported as off the screen whatever the interface would say of it.
    if (at.x < 0 || at.y < 0 || at.x > engine::kReferenceWidth || at.y > engine::kReferenceHeight) {
        error = fmt::format("{} is off the screen, at ({:.0f}, {:.0f})", what, at.x, at.y);
        return std::nullopt;
    }
    if (engine.UI().IsPointerOverUI(at)) {
        error = fmt::format("{} is under the interface, at ({:.0f}, {:.0f})", what, at.x, at.y);
        return std::nullopt;
    }
    return at;
}

}  // namespace

// The numbering runs on from the comb into the garden, since `seen` is not reset between the two
// passes. With two things of a kind on the comb and one in the garden, n = 3 is the garden's, and
// its number changes when the comb gains or loses one.
std::optional<engine::Vec2> ThingScreenPoint(std::string_view kind, int n, std::string& error) {
    if (!OpenMap()) {
        error = "no hive is open";
        return std::nullopt;
    }
    int seen = 0;
    // The comb's things count first, then the garden's.
    for (const bool garden : {false, true}) {
        for (Permanent* thing : Game::Manager->GetScene().All<Permanent>()) {
            // `++seen` has to stay the last operand: the earlier tests cut the expression short,
            // so destroyed things, those of the other pass and those of another kind are not
            // counted.
            if (thing->IsDestroyed() || thing->InGarden() != garden || thing->KindText() != kind ||
                ++seen != n)
                continue;
            return Reachable(thing->GetEngine(),
                             thing->GetEngine().MainCamera().WorldToScreen(thing->Position().XY()),
                             fmt::format("{} {}", kind, n), error);
        }
    }
    error = fmt::format("the hive has {} live {} thing(s), not {}", seen, kind, n);
    return std::nullopt;
}

// The point is where the bee is at the moment of the call. It goes stale once the bee or the
// camera moves, so it should be asked for just before the tap.
std::optional<engine::Vec2> BeeScreenPoint(std::string_view kind, int n, std::string& error) {
    InsideBee* bee = FindBee(kind, n, error);
    if (!bee)
        return std::nullopt;
    return Reachable(bee->GetEngine(),
                     bee->GetEngine().MainCamera().WorldToScreen(bee->Position().XY()),
                     fmt::format("{} {}", kind, n), error);
}

bool RunCellAction(int i, int j, const std::string& action, std::string& error) {
    HexMapScript* map = OpenMap();
    if (!map) {
        error = "no hive is open";
        return false;
    }
    HexTile* cell = map->FindHex(i, j);
    // A cell outside the field and a cell with nothing on it both end as a null `thing`, and so
    // share one message.
    Permanent* thing = cell ? cell->ZonedPermanent.Get() : nullptr;
    if (!thing) {
        error = fmt::format("nothing stands on cell ({}, {})", i, j);
        return false;
    }
    return RunNamedAction(*thing, fmt::format("the {} on ({}, {})", thing->KindText(), i, j),
                          action, error);
}

// Acts on the first thing of the kind in the order of AllHexes, and that thing's result is final:
// if it cannot use the action, others of its kind are not tried. Going through RunCellAction puts
// the cell's coordinates into any message.
bool RunKindAction(std::string_view kind, const std::string& action, std::string& error) {
    HexMapScript* map = OpenMap();
    if (!map) {
        error = "no hive is open";
        return false;
    }
    for (HexTile* cell : map->AllHexes)
        if (Permanent* thing = cell->ZonedPermanent.Get(); thing && thing->KindText() == kind)
            return RunCellAction(cell->CoordI, cell->CoordJ, action, error);
    error = fmt::format("no {} stands on the comb", kind);
    return false;
}

// Works on the bee directly rather than through a tap, so a bee off the screen or under the HUD
// can be commanded too, where BeeScreenPoint would refuse.
bool RunBeeAction(std::string_view kind, int n, const std::string& action, std::string& error) {
    InsideBee* bee = FindBee(kind, n, error);
    if (!bee)
        return false;
    return RunNamedAction(*bee, fmt::format("{} {}", kind, n), action, error);
}

// Looks `kind` up among items, then buildings, then larvae, and the first table that knows it
// wins, so a name found in two of them is placed as the earlier sort. The cell must pass Placable
// before any lookup. Nothing here goes through SpendAndExecute, the paying step of the named
// actions.
bool PlaceThing(std::string_view kind, int i, int j, int level, std::string& error) {
    HexMapScript* map = OpenMap();
    // Read before `map` has been tested, so a null manager must be ruled out on this line as well.
    MergeManager* merges = Game::Manager ? Game::Manager->MergeManager : nullptr;
    if (!map || !merges) {
        error = "no hive is open";
        return false;
    }
    HexTile* cell = map->FindHex(i, j);
    if (!cell || !cell->Placable()) {
        error = fmt::format("cell ({}, {}) is not a free revealed cell", i, j);
        return false;
    }
    if (const ItemTemplate* item = merges->ItemTemplates.Find(kind)) {
        if (HiveItem* made = merges->PlantItem(*cell, *item, level))
            made->ForceComplete();
    } else if (merges->BuildActions.Find(kind)) {
        if (Building* made = merges->CreateBuilding(kind, level, *cell))
            made->ForceComplete();
    } else if (const LarvaTemplate* larva = merges->LarvaTemplates.Find(kind)) {
        // Larvae take a count, here 1, and no level: `level` has no effect on this branch, and
        // ForceComplete is not called.
        merges->PlantLarvaeBee(1, *larva, *cell);
    } else {
        error = fmt::format("{} is not a kind of item, building or larva", kind);
        return false;
    }
    // Brings the building effects and the population up to date at once. Without this, a
    // DescribeHive straight after the placing could still report the figures from before it.
    if (ResourceManager* r = Game::Manager->ResourceManager) {
        r->UpdateBuildingEffect();
        r->UpdatePopulation();
    }
    return true;
}

bool AddBeeOf(std::string_view kind, int level, std::string& error) {
    HiveScript* hive = Game::Manager ? Game::Manager->InsideHive : nullptr;
    MergeManager* merges = Game::Manager ? Game::Manager->MergeManager : nullptr;
    if (!hive || !merges || !OpenMap()) {
        error = "no hive is open";
        return false;
    }
    // Ruling out an unknown caste first is what lets a failure of hive->AddBeeOf below be reported
    // as a lack of free cells.
    if (!merges->BeeTemplates.Find(kind)) {
        error = fmt::format("{} is not a bee caste", kind);
        return false;
    }
    if (!hive->AddBeeOf(kind, level)) {
        error = "the comb has no free cell for a bee to start on";
        return false;
    }
    return true;
}

// What the HUD shows for the selection, as the player sees it; null when nothing is selected.
nlohmann::ordered_json DescribeSelection() {
    const SharedUI* hud = Game::Manager ? Game::Manager->SharedUI : nullptr;
    IGrabbable* item = hud ? hud->Selected() : nullptr;
    if (!item)
        return nullptr;
    nlohmann::ordered_json s;
    s["name"] = item->SelectedName();
    // What the item can do is found by casting to each interface. One it lacks gives an empty text
    // or null instead of a missing key, so the object has the same keys for every selection.
    const auto* selectable = dynamic_cast<const ISelectable*>(item);
    s["description"] = selectable ? selectable->SelectedDescription() : "";
    auto* supply = dynamic_cast<ISupply*>(item);
    s["supply"] = supply ? nlohmann::ordered_json(supply->GetSupplyCost()) : nullptr;
    auto* progressable = dynamic_cast<IProgressable*>(item);
    // A maximum of zero or less counts as no progress at all, so wherever "progress" is not null a
    // reader can divide value by max.
    if (progressable && progressable->GetMax() > 0) {
        s["progress"] = {{"value", progressable->GetProgress()}, {"max", progressable->GetMax()}};
    } else {
        s["progress"] = nullptr;
    }
    s["trash"] = hud->TrashButton && hud->TrashButton->ActiveSelf();
    auto actions = nlohmann::ordered_json::array();
    // Goes through the buttons on show rather than the item's own action list, so the result
    // matches the HUD even if the item would offer something else by now. For the same reason
    // "usable" is the button's state and not a new call of CanUse.
    for (const ActionButton* button : hud->ShowingActionButtons) {
        if (!button->Action)
            continue;
        ISelectedAction& action = *button->Action;
        const ResourceCost cost = action.ActionCost();
        auto requirements = nlohmann::ordered_json::array();
        for (const ActionRequirement& r : action.Requirements())
            requirements.push_back({{"message", r.Message}, {"fulfilled", r.Fulfilled}});
        actions.push_back(
            {{"name", action.ActionName()},
             {"usable", button->ActionButtonObject->interactable},
             {"cost",
              {{"type", std::string(CostTypeName(cost.CostType))}, {"amount", cost.Amount}}},
             {"requirements", std::move(requirements)}});
    }
    s["actions"] = std::move(actions);
    return s;
}

namespace {
// The resource path of a drawn picture ("Skins/Royal"), or "" for none.
std::string PicturePath(const engine::Object& in, engine::PictureId id) {
    const engine::Picture* p = in.GetEngine().Pictures().Get(id);
    return p ? p->path : std::string();
}
}  // namespace

nlohmann::ordered_json DescribeHive() {
    GameManager* m = Game::Manager;
    HexMapScript* map = OpenMap();
    // `map` has to be tested first: only a non-null map guarantees that `m` may be dereferenced.
    if (!map || !m->ResourceManager)
        return nullptr;
    const ResourceManager& r = *m->ResourceManager;
    nlohmann::ordered_json hive;
    // ActiveHive is null once the hive has left the run, while its scene can still be open; the
    // name is then empty.
    hive["name"] = m->ActiveHive() ? m->ActiveHive()->Name : "";
    hive["resources"] = {{"BeesWax", r.RawResources.BeesWax},
                         {"BeeBread", r.RawResources.BeeBread},
                         {"Nectar", r.RawResources.Nectar}};
    hive["capacities"] = {{"WaxMax", r.WaxMax},
                          {"BreadMax", r.BreadMax},
                          {"NectarMax", r.NectarMax},
                          {"PopulationMax", r.PopulationMax},
                          {"HoneyMax", r.HoneyMax},
                          {"CoinMax", r.CoinMax},
                          {"RoyalJellyMax", r.RoyalJellyMax}};
    hive["population"] = r.Population;
    hive["honey"] = r.HoneyCount();
    auto cells = nlohmann::ordered_json::array();
    auto scaffolds = nlohmann::ordered_json::array();
    for (const HexTile* cell : map->AllHexes) {
        if (cell->CurrentState == HexState::Invisible)
            continue;  // hidden cells are the field's reserve, not the comb
        nlohmann::ordered_json c = {{"i", cell->CoordI},
                                    {"j", cell->CoordJ},
                                    {"state", StateName(cell->CurrentState)},
                                    {"zoned", cell->CurrentZonedState == ZonedState::Zoned}};
        if (const Permanent* thing = cell->ZonedPermanent.Get()) {
            c["thing"] = {
                {"kind", thing->KindText()},     {"name", thing->PermanentName()},
                {"level", thing->Level},         {"state", BuildingStateName(thing->BuildingState)},
                {"BuildTime", thing->BuildTime}, {"BuildTimeMax", thing->BuildTimeMax}};
            // The loop holds its things as const but GetSupplyCost is not a const member, hence
            // the cast. Describing the hive leaves it unchanged only as long as that call merely
            // reads.
            if (const auto* supply = dynamic_cast<const ISupply*>(thing))
                c["thing"]["supply"] = const_cast<ISupply*>(supply)->GetSupplyCost();
        } else {
            c["thing"] = nullptr;
        }
        cells.push_back(std::move(c));
        // Building sites go into a list of their own, tied to "cells" by the same i and j. The
        // coordinates come from `cell` because `c` has just been moved from. "bee" is null while
        // no bee is assigned to the site.
        if (const Scaffold* site = cell->Scaffold()) {
            const InsideBee* bee = site->GetBuildingBee();
            scaffolds.push_back({{"i", cell->CoordI},
                                 {"j", cell->CoordJ},
                                 {"progress", site->BuildTime},
                                 {"max", site->BuildTimeMax},
                                 {"bee", bee ? nlohmann::ordered_json(FormatIdentity(bee->ID))
                                             : nlohmann::ordered_json(nullptr)}});
        }
    }
    hive["cells"] = std::move(cells);
    hive["scaffolds"] = std::move(scaffolds);
    auto timers = nlohmann::ordered_json::array();
    for (FastForward* t : m->GetScene().All<FastForward>())
        timers.push_back({{"TimeLeft", t->TimeLeft}});
    hive["fastForward"] = std::move(timers);
    auto bees = nlohmann::ordered_json::array();
    for (InsideBee* bee : m->GetScene().All<InsideBee>()) {
        // This is a world position, so the x and y reported are no place to tap; BeeScreenPoint
        // turns the same position into a screen point.
        const engine::Vec3 at = bee->Position();
        nlohmann::ordered_json b = {
            {"type", bee->KindText()},
            {"level", bee->Level},
            {"id", FormatIdentity(bee->ID)},
            {"state", bee->BeeState == BeeState::Ready ? "Ready" : "Occupied"},
            {"sleep", bee->BeeSleepState == SleepSate::Awake ? "Awake" : "Sleeping"},
            {"supply", bee->GetSupplyCost()},
            {"picture", PicturePath(*m, bee->BeeImage)},
            {"x", at.x},
            {"y", at.y},
            {"building", nullptr}};
        // A bee's site is either a thing on a cell or a scaffold, and each keeps its cell in a
        // different member, so both casts are needed. A site of another type leaves "building"
        // null. Coordinates of -1 mean the site has no cell.
        if (IBuildable* site = bee->Buildable.Get()) {
            if (const auto* thing = dynamic_cast<const Permanent*>(site)) {
                const HexTile* cell = thing->LivingHex.Get();
                b["building"] = {{"kind", thing->KindText()},
                                 {"i", cell ? cell->CoordI : -1},
                                 {"j", cell ? cell->CoordJ : -1}};
            } else if (const auto* scaffold = dynamic_cast<const Scaffold*>(site)) {
                const HexTile* cell = scaffold->ParentHex.Get();
                b["building"] = {{"kind", "Scaffold"},
                                 {"i", cell ? cell->CoordI : -1},
                                 {"j", cell ? cell->CoordJ : -1}};
            }
        }
        bees.push_back(std::move(b));
    }
    hive["bees"] = std::move(bees);
    // How many of each kind stand on the comb or fly over it, by kind text.
    std::map<std::string, int> counts;
    // Things and bees share one tally. Two things of kind A and one bee of kind B give {"A": 2,
    // "B": 1}; a kind with none is absent, not 0. Hidden cells are looked at here as well,
    // although "cells" leaves them out.
    for (const HexTile* cell : map->AllHexes)
        if (const Permanent* thing = cell->ZonedPermanent.Get())
            ++counts[std::string(thing->KindText())];
    for (const InsideBee* bee : m->GetScene().All<InsideBee>())
        ++counts[std::string(bee->KindText())];
    hive["counts"] = counts;
    hive["selected"] = DescribeSelection();
    return hive;
}

// Any cell of the field will do, hidden ones included; GardenCellScreenPoint is stricter and takes
// only idle cells.
std::optional<engine::Vec2> CellScreenPoint(int i, int j, std::string& error) {
    HexMapScript* map = OpenMap();
    if (!map) {
        error = "no hive is open";
        return std::nullopt;
    }
    HexTile* cell = map->FindHex(i, j);
    if (!cell) {
        error = fmt::format("there is no cell ({}, {}) in the hive's field", i, j);
        return std::nullopt;
    }
    return Reachable(map->GetEngine(),
                     map->GetEngine().MainCamera().WorldToScreen(cell->Position().XY()),
                     fmt::format("cell ({}, {})", i, j), error);
}

namespace {

// Asking OpenMap first makes it valid to dereference Game::Manager. The result is still null in a
// scene built without a garden.
OutsideMapScript* OpenGarden() {
    return OpenMap() ? Game::Manager->Garden : nullptr;
}

nlohmann::ordered_json CellOf(const HexTile* cell) {
    if (!cell)
        return nullptr;
    return {{"i", cell->CoordI}, {"j", cell->CoordJ}};
}

}  // namespace

// The cells come from the garden's map, while flowers and walkers come from the garden's own lists
// of handles. A handle whose object is gone yields null and is skipped, so those lists can be
// shorter than the garden's.
nlohmann::ordered_json DescribeGarden() {
    const OutsideMapScript* garden = OpenGarden();
    const HexMapScript* map = garden ? garden->Map.Get() : nullptr;
    if (!map)
        return nullptr;
    nlohmann::ordered_json g;
    g["cols"] = map->MaxCols;
    g["rows"] = map->Rows;
    g["open"] = map->ActiveHexes.size();
    // The cells something stands on, with what it is.
    auto cells = nlohmann::ordered_json::array();
    for (const HexTile* cell : map->AllHexes) {
        const Permanent* thing = cell->ZonedPermanent.Get();
        if (!thing || thing->IsDestroyed())
            continue;
        nlohmann::ordered_json t = {
            {"kind", thing->KindText()}, {"name", thing->PermanentName()}, {"level", thing->Level}};
        // Only trees carry this key, so a reader must test for it first.
        if (const auto* tree = dynamic_cast<const Tree*>(thing))
            t["adjacentLakes"] = tree->AdjacentLakes;
        cells.push_back({{"i", cell->CoordI}, {"j", cell->CoordJ}, {"thing", std::move(t)}});
    }
    g["cells"] = std::move(cells);
    auto flowers = nlohmann::ordered_json::array();
    // Added up over the flowers that still exist: three that gave 3, 0 and 4 make 7. When a flower
    // goes, its share leaves the total, so this is not a running sum over the whole game.
    int waxGiven = 0;
    for (const engine::Handle<FlowerScript>& handle : garden->Flowers()) {
        const FlowerScript* flower = handle.Get();
        if (!flower)
            continue;
        waxGiven += flower->WaxGiven;
        const HexTile* cell = flower->Cell.Get();
        flowers.push_back({{"i", cell ? cell->CoordI : -1},
                           {"j", cell ? cell->CoordJ : -1},
                           {"level", flower->Level},
                           {"pollen", flower->CurrentPollen},
                           {"pollenMax", flower->PollenMax},
                           {"exhausted", flower->IsExhausted}});
    }
    g["flowers"] = std::move(flowers);
    g["waxGiven"] = waxGiven;
    auto walkers = nlohmann::ordered_json::array();
    for (const engine::Handle<GardenWalker>& handle : garden->Walkers()) {
        const GardenWalker* walker = handle.Get();
        if (!walker)
            continue;
        const HexTile* cell = walker->LivingHex.Get();
        // "i" and "j" are the cell the walker belongs to now, -1 without one, while "to" is null
        // when it has no destination.
        walkers.push_back({{"kind", walker->KindText()},
                           {"name", walker->PermanentName()},
                           {"i", cell ? cell->CoordI : -1},
                           {"j", cell ? cell->CoordJ : -1},
                           {"walking", walker->Walking()},
                           {"to", CellOf(walker->Destination())},
                           {"selected", walker == garden->SelectedWalker()}});
    }
    g["walkers"] = std::move(walkers);
    return g;
}

std::optional<engine::Vec2> GardenCellScreenPoint(int i, int j, std::string& error) {
    const OutsideMapScript* garden = OpenGarden();
    const HexMapScript* map = garden ? garden->Map.Get() : nullptr;
    if (!map) {
        error = "no hive with a garden is open";
        return std::nullopt;
    }
    const HexTile* cell = map->FindHex(i, j);
    if (!cell) {
        error = fmt::format("there is no cell ({}, {}) in the garden's field ({} x {})", i, j,
                            map->MaxCols, map->Rows);
        return std::nullopt;
    }
    // The garden's map also holds cells that are not part of the garden, and only idle ones are.
    // They are refused before the screen test, so the script learns that the cell itself is wrong
    // and does not try to move the camera to it.
    if (cell->CurrentState != HexState::Idle) {
        error = fmt::format("cell ({}, {}) is not the garden's: the hive box or the hedge", i, j);
        return std::nullopt;
    }
    return Reachable(map->GetEngine(),
                     map->GetEngine().MainCamera().WorldToScreen(cell->Position().XY()),
                     fmt::format("garden cell ({}, {})", i, j), error);
}

}  // namespace game
