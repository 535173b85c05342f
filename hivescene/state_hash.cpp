/*
 * Feeds the game's state into one running 64-bit value, field by field in a fixed order. Numbers,
 * texts and rounded floats all end up as bytes in the same hash, so adding, dropping or reordering
 * a call changes the digest. The whole-game hash takes the engine and the save text first and then
 * the open hive, while the hive hash starts a fresh digest with the hive part alone. Bees and
 * placed things are digested through the field lists shared with the snapshot.
 */
#include "hivescene/state_hash.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/inside_bee.h"
#include "hive/level_manager.h"
#include "hive/permanent.h"
#include "hive/resource_manager.h"
#include "hive/scaffold.h"
#include "hivescene/game_manager.h"
#include "hivescene/stored_fields.h"
#include "record/game_loader.h"
#include "ui/shared_ui.h"

namespace game {

// Each byte is mixed in before the multiplication, which makes the result depend on order. A size
// of 0 leaves the digest unchanged.
void StateDigest::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < size; ++k) {
        hash_ ^= p[k];
        hash_ *= 0x100000001B3ull;
    }
}

// Shifting an unsigned copy keeps negative numbers well defined: 258 goes in as 02 01 and six zero
// bytes, -1 as eight FF bytes.
void StateDigest::Int(int64_t value) {
    unsigned char bytes[8];
    const auto u = static_cast<uint64_t>(value);
    for (int k = 0; k < 8; ++k)
        bytes[k] = static_cast<unsigned char>(u >> (8 * k));
    Bytes(bytes, sizeof bytes);
}

void StateDigest::Text(std::string_view text) {
    Int(static_cast<int64_t>(text.size()));
    Bytes(text.data(), text.size());
}

// For example 1.75 goes in as 1792, while 0.0004 rounds to 0 and so equals both 0.0 and -0.0.
void StateDigest::Quantised(double value) {
    constexpr double kSteps = 1024.0;
    // Beyond this, rounding to 1/1024 no longer fits in 64 bits; such a value counts as itself.
    constexpr double kLimit = 1e15;
    // Tested first because every comparison with not-a-number is false, so it would otherwise land
    // in the branch below as "-big".
    if (std::isnan(value)) {
        Text("nan");
    } else if (!(std::abs(value) < kLimit)) {
        Text(value > 0 ? "+big" : "-big");
        // Only the sign and the power of two go in: 1e15 and 1.1e15 both give "+big" and 49.
        Int(static_cast<int64_t>(std::ilogb(value)));
    } else {
        Int(std::llround(value * kSteps));
    }
}

std::string FormatDigest(uint64_t digest) {
    return fmt::format("{:016x}", digest);
}

namespace {

void AddCell(StateDigest& d, const HexTile* cell) {
    d.Int(cell ? cell->CoordI : -1);
    d.Int(cell ? cell->CoordJ : -1);
}

void AddHive(StateDigest& d, GameManager& m) {
    HexMapScript* map = m.LevelManager ? m.LevelManager->InsideHexMap : nullptr;
    // Marks whether hive data follows; without a map or a resource manager this one false is the
    // whole hive part.
    d.Bool(map && m.ResourceManager);
    if (!map || !m.ResourceManager)
        return;
    d.Text(m.ActiveHive() ? m.ActiveHive()->Name : "");

    const ResourceManager& r = *m.ResourceManager;
    for (const int64_t v :
         {int64_t{r.RawResources.BeesWax}, int64_t{r.RawResources.BeeBread},
          int64_t{r.RawResources.Nectar}, int64_t{r.Population}, int64_t{r.PopulationMax},
          int64_t{r.WaxMax}, int64_t{r.BreadMax}, int64_t{r.NectarMax}, int64_t{r.HoneyMax},
          int64_t{r.CoinMax}, int64_t{r.RoyalJellyMax}, int64_t{r.HoneyCount()}})
        d.Int(v);

    // Every cell of the field, hidden ones too: which are revealed is part of the comb.
    d.Int(static_cast<int64_t>(map->AllHexes.size()));
    for (const HexTile* cell : map->AllHexes) {
        AddCell(d, cell);
        d.Int(static_cast<int64_t>(cell->CurrentState));
        d.Int(static_cast<int64_t>(cell->CurrentZonedState));
        const Permanent* zoned = cell->ZonedPermanent.Get();
        // Objects are named by creation index because their addresses can differ between runs; -1
        // stands for none.
        d.Int(zoned ? static_cast<int64_t>(zoned->CreationIndex()) : -1);
        if (const Scaffold* site = cell->Scaffold()) {
            d.Quantised(site->BuildTime);
            d.Quantised(site->BuildTimeMax);
            const InsideBee* bee = site->GetBuildingBee();
            d.Int(bee ? static_cast<int64_t>(bee->CreationIndex()) : -1);
        } else {
            d.Int(-1);
        }
    }

    engine::Scene& scene = m.GetScene();
    // Things by creation order, with their cell: one being dragged or merging counts too.
    for (const Permanent* thing : scene.All<Permanent>())
        if (!thing->IsDestroyed())
            stored::DigestPlaced(d, *thing);
    for (const InsideBee* bee : scene.All<InsideBee>())
        if (!bee->IsDestroyed())
            stored::DigestBee(d, *bee);
    for (const FastForward* timer : scene.All<FastForward>()) {
        if (timer->IsDestroyed())
            continue;
        d.Quantised(timer->TotalSeconds);
        d.Quantised(timer->TimeLeft);
        d.Bool(timer->TimerStarted);
    }

    const SharedUI* hud = m.SharedUI;
    const IGrabbable* selected = hud ? hud->Selected() : nullptr;
    // A cross-cast to reach the creation index; with nothing selected the null passes through and
    // gives -1.
    const auto* selectedObject = dynamic_cast<const engine::Object*>(selected);
    d.Int(selectedObject ? static_cast<int64_t>(selectedObject->CreationIndex()) : -1);
}

}  // namespace

uint64_t HashGameState(engine::Engine& engine) {
    StateDigest d;
    d.Int(engine.Time().FrameCount());
    d.Quantised(engine.Time().TimeScale());
    // The generator's state is read instead of drawing a number, since a draw would itself change
    // the play that follows.
    for (const uint64_t word : engine.Rng().State())
        d.Int(static_cast<int64_t>(word));
    const engine::Scene* active = engine.ActiveScene();
    d.Text(active ? active->Name() : "");
    for (const auto& scene : engine.LoadedScenes()) {
        d.Text(scene->Name());
        d.Int(static_cast<int64_t>(scene->ObjectCount()));
    }
    d.Text(GameLoader::GetGameDataAsString());
    GameManager* m = Game::Manager;
    // A destroyed manager counts as none, and the false fed then matches what AddHive feeds for a
    // hive without its map.
    if (m && !m->IsDestroyed())
        AddHive(d, *m);
    else
        d.Bool(false);
    return d.Value();
}

uint64_t HashHive(GameManager& manager) {
    StateDigest d;
    AddHive(d, manager);
    return d.Value();
}

std::string GameStateHash(engine::Engine& engine) {
    return FormatDigest(HashGameState(engine));
}

}  // namespace game
