// Hive items: the resources producer bees make on empty cells (wax, nectar, bee bread, coins).
// An item grows while its bee works on it; once finished it can be collected into the hive's
// stock or merged with two touching alike items into one of the next level, worth more.
#pragma once

#include <string>
#include <string_view>

#include "hive/permanent.h"

namespace game {

class HiveItem : public Permanent {
public:
    HiveItem() {
        resourceItemKind_ = true;
        // Items grow by a tenth per level: drawn smaller, so that the top levels still fit a cell.
        drawRadius_ = 0.27f;
    }

    // What collecting an item of `level` yields.
    [[nodiscard]] virtual ResourceCost CollectResource(int level) const = 0;
    // What an item of that kind text and level is worth, without making one (its kind's row).
    [[nodiscard]] static ResourceCost WorthOf(std::string_view kind, int level);

    [[nodiscard]] ActionList Actions() override;
    // Grabbing and dragging wait for the item to be finished.
    [[nodiscard]] bool CanGrab() override { return BuildingState == BuildingState::Complete; }
    [[nodiscard]] bool Draggable() override { return BuildingState == BuildingState::Complete; }
    void Clicked() override {}
    // A double tap collects: the first collect action among Actions, paid and run.
    void DoubleClicked() override;
    [[nodiscard]] engine::Object* Object() override;
    void Update() override;

    // Sets Level and tints from StartColor (level 1) to MaxColor (level 6 and above).
    void SetLevel(int level);
    // Scale = progress x (1 + 0.1 x Level): grows while produced, higher levels are larger.
    void UpdateSize();
    void ForceComplete();
    // Kinds whose yield has no stock (coins) offer no actions.
    [[nodiscard]] virtual bool Collectable() const { return true; }
};

class HiveBeesWax : public HiveItem {
public:
    static constexpr std::string_view kKind = "HiveBeesWax";
    static constexpr std::string_view kName = "BeesWax";
    static constexpr float kProductionTime = 6.0f;

    HiveBeesWax();
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Increase BeesWax"; }
    [[nodiscard]] ResourceCost CollectResource(int level) const override;
    [[nodiscard]] static ResourceCost Worth(int level);
    // Levels 0..9 by table; -1 for any other level.
    [[nodiscard]] static int WaxPower(int level);
};

class HiveNectar : public HiveItem {
public:
    static constexpr std::string_view kKind = "HiveNectar";
    static constexpr std::string_view kName = "Nectar";
    static constexpr float kProductionTime = 8.0f;

    HiveNectar();
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Increase Nectar"; }
    [[nodiscard]] ResourceCost CollectResource(int level) const override;
    [[nodiscard]] static ResourceCost Worth(int level);
    // Levels 0..9 by table; -1 for any other level.
    [[nodiscard]] static int NectarPower(int level);
};

class HiveBeeBread : public HiveItem {
public:
    static constexpr std::string_view kKind = "HiveBeeBread";
    static constexpr std::string_view kName = "Bee Bread";
    static constexpr float kProductionTime = 10.0f;

    HiveBeeBread();
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Increase Bee Bread"; }
    // 10^(level-1), truncated.
    [[nodiscard]] ResourceCost CollectResource(int level) const override;
    [[nodiscard]] static ResourceCost Worth(int level);
};

class HiveCoin : public HiveItem {
public:
    static constexpr std::string_view kKind = "HiveCoin";
    static constexpr std::string_view kName = "Coin";
    static constexpr float kProductionTime = 8.0f;

    HiveCoin();
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Increase Coin"; }
    [[nodiscard]] ResourceCost CollectResource(int level) const override;
    [[nodiscard]] bool Collectable() const override { return false; }
};

}  // namespace game
