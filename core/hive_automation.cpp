/*
 * Gives automation a JSON snapshot of the open hive and turns a cell's grid coordinates into a
 * screen point. Both functions reach the hive through the game manager's inside map, and both
 * treat a missing map as no open hive. The i and j listed for a cell are the pair to hand to
 * CellScreenPoint for a tap on it.
 */
#include "core/hive_automation.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "economy/level_manager.h"
#include "economy/resource_manager.h"
#include "hive/permanent.h"
#include "map/hex_map_script.h"
#include "map/hex_tile.h"
#include "map/scaffold.h"

namespace game {

namespace {

// The manager may be absent, already destroyed or without a level manager; each case gives null,
// and InsideHexMap may itself be null, so callers need just one test.
HexMapScript* OpenMap() {
    GameManager* m = Game::Manager;
    if (!m || m->IsDestroyed() || !m->LevelManager)
        return nullptr;
    return m->LevelManager->InsideHexMap;
}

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

}  // namespace

nlohmann::ordered_json DescribeHive() {
    GameManager* m = Game::Manager;
    HexMapScript* map = OpenMap();
    // A map that is not null also proves `m` is not null, because OpenMap went through the same
    // manager pointer. The returned nullptr becomes a JSON null.
    if (!map || !m->ResourceManager)
        return nullptr;
    const ResourceManager& r = *m->ResourceManager;
    // The ordered type keeps keys in the order they are added here, so the dump's layout follows
    // this code.
    nlohmann::ordered_json hive;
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
    // Created as arrays from the start, so a hive without entries gives [] and not null.
    auto cells = nlohmann::ordered_json::array();
    auto scaffolds = nlohmann::ordered_json::array();
    for (const HexTile* cell : map->AllHexes) {
        // Skipping here also keeps a hidden cell out of the scaffold list, which is filled at the
        // end of the same pass.
        if (cell->CurrentState == HexState::Invisible)
            continue;  // hidden cells are the field's reserve, not the comb
        nlohmann::ordered_json c = {{"i", cell->CoordI},
                                    {"j", cell->CoordJ},
                                    {"state", StateName(cell->CurrentState)},
                                    {"zoned", cell->CurrentZonedState == ZonedState::Zoned}};
        // The "thing" key is written either way, null for a cell without one, so the cells listed
        // all have the same keys.
        if (const Permanent* thing = cell->ZonedPermanent.Get()) {
            // Any building state other than Complete is reported as "UnderConstruction".
            c["thing"] = {
                {"name", thing->PermanentName()},
                {"level", thing->Level},
                {"state", thing->BuildingState == BuildingState::Complete ? "Complete"
                                                                          : "UnderConstruction"}};
        } else {
            c["thing"] = nullptr;
        }
        cells.push_back(std::move(c));
        if (cell->Scaffold())
            scaffolds.push_back(
                {{"i", cell->CoordI}, {"j", cell->CoordJ}, {"progress", 0.0}, {"bee", nullptr}});
    }
    hive["cells"] = std::move(cells);
    hive["scaffolds"] = std::move(scaffolds);
    auto timers = nlohmann::ordered_json::array();
    for (FastForward* t : m->GetScene().All<FastForward>())
        timers.push_back({{"TimeLeft", t->TimeLeft}});
    hive["fastForward"] = std::move(timers);
    return hive;
}

// `error` is written only on failure; after a success it still holds whatever the caller had in
// it.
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
    // The camera works on the map's plane, so only x and y are passed on and z is dropped.
    const engine::Vec3 at = cell->Position();
    return map->GetEngine().MainCamera().WorldToScreen({at.x, at.y});
}

}  // namespace game
