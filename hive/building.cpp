/*
 * Follows a building from construction to the capacity it gives. Work done on it raises BuildTime;
 * Update turns that into its size and, once the maximum is reached, switches the state to
 * Complete. The power methods give 0 before that and afterwards a value taken from Level by table
 * or by formula. A tree does its own work in a routine, and the throne's action refills the wax.
 */
#include "hive/building.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/engine.h"
#include "hive/hex_tile.h"
#include "hive/hive_context.h"
#include "hive/kinds.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hive/thing_actions.h"

namespace game {

namespace {

constexpr engine::Color kFloatYellow{1.0f, 0.92f, 0.0f, 1.0f};
constexpr float kFloatSeconds = 3.0f;

// Bank and flower capacities by level; every level above the table keeps its last value.
constexpr std::array<int, 9> kStoragePowers = {0, 5, 20, 75, 250, 800, 2500, 10000, 50000};
constexpr std::array<int, 6> kHoneyPowers = {1, 1, 3, 12, 45, 150};

// A table value by level: the first entry below the table, the last above it.
template <size_t N>
int TableValue(const std::array<int, N>& table, int level) {
    // Tested before the cast, since a negative level cast to size_t would become huge and pick the
    // last entry.
    if (level < 0)
        return table.front();
    if (static_cast<size_t>(level) >= N)
        return table.back();
    return table[static_cast<size_t>(level)];
}

// base^(level-1) in double precision, truncated; levels far beyond any merge keep the largest
// amount that fits.
int PowerOf(double base, int level) {
    const double power = std::pow(base, static_cast<double>(level) - 1.0);
    // Base 4 at level 3 gives 16, and level 0 gives 0.25, cut to 0. At level 17 it would be 4^16,
    // more than an int holds, and converting that unclamped is undefined.
    return static_cast<int>(std::min(power, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

// --- Building ---

BuildingPower Building::PowerGoesTo() const {
    // A kind without a row is remembered as None, so its lookup is not repeated either.
    if (!powerGoesTo_) {
        const BuildingKind* row = FindBuildingKind(KindText());
        powerGoesTo_ = row ? row->Power : BuildingPower::None;
    }
    return *powerGoesTo_;
}

void Building::StartConstruction(InsideBee* bee) {
    BuildingBee = bee;
    PlayHiveSound(*this, "BuildStart");
}

// Covers the bee, the size, the effects and the sound. The state is not changed here; Update or
// ForceComplete does that.
void Building::FinishConstruction() {
    BuildingBee = nullptr;
    // The last growth frame may have fallen just short of full size.
    localScale = {1.0f, 1.0f};
    if (LevelManager* levels = LevelsOf(*this)) {
        levels->DoTextFloat("Complete", Position(), kFloatYellow, kFloatSeconds);
        levels->DoBuildComplete(Position());
    }
    PlayHiveSound(*this, "BuildEnd");
}

void Building::Update() {
    Permanent::Update();
    if (BuildingState != BuildingState::UnderConstruction)
        return;
    // At 3 of 12 units the building stands at a quarter of its size. A maximum of zero means full
    // size and completion in this same call.
    const float progress = BuildTimeMax > 0.0f ? BuildTime / BuildTimeMax : 1.0f;
    localScale = {progress, progress};
    if (BuildTime >= BuildTimeMax) {
        if (LevelManager* levels = LevelsOf(*this))
            levels->DoFireWorks(Position());
        // Has to precede UpdatePopulation, because a house gives its power only in the Complete
        // state. It also keeps this branch from running again in the next frame.
        BuildingState = BuildingState::Complete;
        if (ResourceManager* resources = ResourcesOf(*this))
            resources->UpdatePopulation();
    }
}

// Skips the fireworks and does not refresh the population, so a caller that needs new totals must
// ask for them.
void Building::ForceComplete() {
    BuildingState = BuildingState::Complete;
    BuildTime = BuildTimeMax;
    localScale = {1.0f, 1.0f};
}

bool Building::ConstructingTick(float tick) {
    BuildTime += tick;
    // Update already completes the building at equality: at exactly 12 of 12 this still returns
    // false.
    return BuildTime > BuildTimeMax;
}

ActionList Building::Actions() {
    return ActionsOf(*this);
}

// --- the kinds ---

int House::HousePower() const {
    return Counts() ? PowerOf(4.0, Level) : 0;
}

int Bank::BankPower() const {
    return Counts() ? CalculateBankPower(Level) : 0;
}

int Bank::CalculateBankPower(int level) {
    return TableValue(kStoragePowers, level);
}

int Bakery::BakeryPower() const {
    return Counts() ? PowerOf(10.0, Level) : 0;
}

int Flower::FlowerPower() const {
    return Counts() ? CalculateFlowerPower(Level) : 0;
}

int Flower::CalculateFlowerPower(int level) {
    return TableValue(kStoragePowers, level);
}

int HoneyJar::HoneyJarPower() const {
    const bool counts = BuildingState == BuildingState::Complete && !Trashed;
    return counts ? CalculateHoneyPower(Level) : 0;
}

int HoneyJar::CalculateHoneyPower(int level) {
    return TableValue(kHoneyPowers, level);
}

bool Throne::AddWaxAction::DoAction() {
    ResourceManager* resources = HiveResources();
    if (!resources)
        return false;
    // Sets the amount instead of adding to it: with a capacity of 75, both 40 and 75 end at 75.
    resources->RawResources.BeesWax = resources->WaxMax;
    return true;
}

std::vector<ActionRequirement> Throne::AddWaxAction::Requirements() {
    return {ActionCost().HaveEnoughResourceRequiremnt()};
}

engine::PictureId Throne::AddWaxAction::ActionSprite() const {
    const ResourceManager* resources = HiveResources();
    return resources ? resources->WaxSprite : engine::kNoPicture;
}

// --- Tree ---

void Tree::Start() {
    StartRoutine(Grow(this));
}

engine::Routine Tree::Grow(Tree* self) {
    // The loop ends when Update changes the state, not by the tick's result. With a maximum of 10,
    // the tenth tick falls about 4.5 seconds after the first. A tree that is already complete at
    // its start skips the loop and counts its lakes at once.
    while (self->BuildingState == BuildingState::UnderConstruction) {
        self->ConstructingTick(1.0f);
        co_await engine::WaitSeconds{kGrowInterval};
    }
    self->CountLakes();
}

void Tree::CountLakes() {
    // Starting from zero makes a recount replace the old number, and a tree without a cell ends
    // with 0.
    AdjacentLakes = 0;
    const HexTile* home = LivingHex.Get();
    if (!home)
        return;
    for (const HexTile* n : home->GetNeighbors()) {
        if (!n || n->CurrentZonedState != ZonedState::Zoned)
            continue;
        const Permanent* on = n->ZonedPermanent.Get();
        if (on && on->KindText() == "Lake")
            ++AdjacentLakes;
    }
}

void Tree::UnGrabbed() {
    Permanent::UnGrabbed();
    // Counted after the base class has handled the release, so that the cell the tree then has is
    // the one used.
    CountLakes();
}

}  // namespace game
