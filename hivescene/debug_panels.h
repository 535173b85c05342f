// Debug tools for trying the game out: the main menu's cheat panel, which changes the save game
// at once, and the hive's debug panel, which fills resources and spawns bees and brood. Both are
// there only when the game was started with --debug.
#pragma once

#include <chrono>

#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

class GameManager;

struct DebugTools {
    // Set by the --debug command-line option (the run's, RunHive).
    [[nodiscard]] static bool& Enabled();
};

// The cheats. Each changes the loaded save game (nothing without one), stores it and announces
// the change.
struct Cheats {
    static constexpr int kHoney = 200;
    static constexpr int kUpgradeLevel = 5;
    static constexpr std::chrono::minutes kTimeBack{30};

    // A new game in place of the stored one; the picked hive is forgotten with it.
    static void DeleteSaveGame();
    static void ShowAllTips();
    static void OpenEveryFeature();
    static void AddHoney();
    // Past the swarm limit too.
    static void AddSwarm();
    static void AddSeed();
    static void UpgradesToFive();
    // Every hive's save time moves into the past, so the time away grows.
    static void TimeBack();
};

// The cheat panel: one button per cheat and "Close"; built hidden under `parent`.
engine::Widget* BuildCheatPanel(engine::Scene& scene, engine::Widget* parent);

// A small "Debug" button on its own canvas in a hive scene that opens the debug hive panel.
void AddDebugHivePanel(engine::Scene& scene, GameManager& manager);

// What the debug hive panel's buttons do, on the hive of `manager`.
struct DebugHive {
    // Fills wax, bee bread or nectar to capacity.
    static void FillWax(GameManager& manager);
    static void FillBread(GameManager& manager);
    static void FillNectar(GameManager& manager);
    // One level-1 bee of every caste, each on a random revealed cell.
    static void SpawnBees(GameManager& manager);
    // A worker larva on a random free cell; false when no cell is free.
    static bool SpawnLarva(GameManager& manager);
    // Every larva hatches through its own Hatch.
    static void HatchAll(GameManager& manager);
};

}  // namespace game
