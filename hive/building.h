// Buildings: the placed things bees construct on the comb. They give the hive its capacities
// (houses the population room, banks wax, bakeries bee bread, flowers nectar, honey jars the
// honey), crystals are built to be collected, and the throne offers the hive-wide commands.
// A building grows while it is built and counts only once it is complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "economy/building_power.h"
#include "engine/routine.h"
#include "hive/permanent.h"

namespace game {

class Building : public Permanent, public IPoweredBuilding {
public:
    [[nodiscard]] virtual bool IsMergable() = 0;
    // The key of the kind's construction action in the merge manager.
    [[nodiscard]] virtual std::string BuildingType() = 0;

    [[nodiscard]] std::string SelectedDescription() const override { return {}; }
    [[nodiscard]] ActionList Actions() override;
    void Clicked() override {}
    void DoubleClicked() override {}
    // A building under construction cannot be touched.
    [[nodiscard]] bool Draggable() override { return BuildingState == BuildingState::Complete; }
    [[nodiscard]] bool CanGrab() override { return BuildingState == BuildingState::Complete; }
    [[nodiscard]] engine::Object* Object() override { return IsDestroyed() ? nullptr : this; }
    void StartConstruction(InsideBee* bee) override;
    void FinishConstruction() override;
    void Update() override;

    // As its kind's row says (looked up once: the HUD sums the powers every frame).
    [[nodiscard]] BuildingPower PowerGoesTo() const override;
    [[nodiscard]] int32_t Power() const override { return 0; }

    // For buildings that appear finished (the throne, merge results, restores).
    void ForceComplete();
    // Self-construction: true once the work is strictly past BuildTimeMax.
    bool ConstructingTick(float tick);

private:
    mutable std::optional<BuildingPower> powerGoesTo_;

protected:
    // Complete, not merging, not trashed: the state in which a building counts.
    [[nodiscard]] bool Counts() const {
        return BuildingState == BuildingState::Complete && !IsMerging && !Trashed;
    }
};

class House : public Building {
public:
    static constexpr std::string_view kKind = "House";
    static constexpr std::string_view kName = "House";
    static constexpr std::string_view ObjectiveDisplayName = "Houses";
    static constexpr float kBuildTime = 10.0f;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] bool IsMergable() override { return true; }
    [[nodiscard]] std::string BuildingType() override { return std::string(kKind); }
    // 4^(Level-1) while it counts, else 0.
    [[nodiscard]] int HousePower() const;
    [[nodiscard]] int32_t Power() const override { return HousePower(); }
};

class Bank : public Building {
public:
    static constexpr std::string_view kKind = "Bank";
    static constexpr std::string_view kName = "Bank";
    static constexpr std::string_view ObjectiveDisplayName = "Banks";
    static constexpr float kBuildTime = 12.0f;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] bool IsMergable() override { return true; }
    [[nodiscard]] std::string BuildingType() override { return std::string(kKind); }
    // The wax capacity of the bank's level while it counts, else 0.
    [[nodiscard]] int BankPower() const;
    [[nodiscard]] int32_t Power() const override { return BankPower(); }
    // Levels 0..8 by table; 50000 above.
    [[nodiscard]] static int CalculateBankPower(int level);
};

class Bakery : public Building {
public:
    static constexpr std::string_view kKind = "Bakery";
    static constexpr std::string_view kName = "Bakery";
    static constexpr std::string_view ObjectiveDisplayName = "Bakeries";
    static constexpr float kBuildTime = 12.0f;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] bool IsMergable() override { return true; }
    [[nodiscard]] std::string BuildingType() override { return std::string(kKind); }
    // 10^(Level-1) while it counts, else 0.
    [[nodiscard]] int BakeryPower() const;
    [[nodiscard]] int32_t Power() const override { return BakeryPower(); }
};

class Flower : public Building {
public:
    static constexpr std::string_view kKind = "Flower";
    static constexpr std::string_view kName = "Fruit";
    static constexpr std::string_view ObjectiveDisplayName = "Flowers";
    static constexpr float kBuildTime = 12.0f;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Description"; }
    [[nodiscard]] bool IsMergable() override { return false; }
    [[nodiscard]] std::string BuildingType() override { return std::string(kKind); }
    // The nectar capacity of the flower's level while it counts, else 0.
    [[nodiscard]] int FlowerPower() const;
    [[nodiscard]] int32_t Power() const override { return FlowerPower(); }
    // The bank's table.
    [[nodiscard]] static int CalculateFlowerPower(int level);
};

class HoneyJar : public Building {
public:
    static constexpr std::string_view kKind = "HoneyJar";
    static constexpr std::string_view kName = "Honey Jar";
    static constexpr std::string_view ObjectiveDisplayName = "Honey Jars";
    static constexpr float kBuildTime = 15.0f;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] bool IsMergable() override { return true; }
    [[nodiscard]] std::string BuildingType() override { return std::string(kKind); }
    // The honey of the jar's level while complete and not trashed; a jar flying into a merge
    // still counts, so the honey does not dip during the merge.
    [[nodiscard]] int HoneyJarPower() const;
    [[nodiscard]] int32_t Power() const override { return HoneyJarPower(); }
    // Levels 0..5 by table; 150 above.
    [[nodiscard]] static int CalculateHoneyPower(int level);
};

class Crystal : public Building {
public:
    static constexpr std::string_view kKind = "Crystal";
    static constexpr std::string_view kName = "Crystal";
    static constexpr std::string_view ObjectiveDisplayName = "Crystals";
    static constexpr float kBuildTime = 20.0f;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    // Collecting gives one crystal and removes the building.
    [[nodiscard]] bool IsMergable() override { return true; }
    [[nodiscard]] std::string BuildingType() override { return std::string(kKind); }
};

class Throne : public Building {
public:
    static constexpr std::string_view kKind = "Throne";
    static constexpr std::string_view kName = "Throne";
    static constexpr std::string_view ObjectiveDisplayName = "Thrones";
    static constexpr float kBuildTime = 1.0f;

    // Fills the hive's wax to capacity for one crystal, even when it is already full.
    class AddWaxAction : public CostedAction, public IFlashAction {
    public:
        [[nodiscard]] std::string ActionName() const override { return "Add Wax"; }
        [[nodiscard]] ResourceCost ActionCost() override { return {CostType::Premium, 1}; }
        bool DoAction() override;
        [[nodiscard]] std::vector<ActionRequirement> Requirements() override;
        [[nodiscard]] bool Busy() const override { return busy_; }
        void SetBusy(bool busy) override { busy_ = busy; }
        [[nodiscard]] engine::PictureId ActionSprite() const override;
        [[nodiscard]] std::string ActionText() const override { return "Refill Wax"; }

    private:
        bool busy_ = false;
    };

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] bool IsMergable() override { return false; }
    [[nodiscard]] std::string BuildingType() override { return std::string(kKind); }
    [[nodiscard]] bool Draggable() override { return false; }
    // The hive's centre stays.
    [[nodiscard]] bool CanTrash() override { return false; }
};

class HiveSwarm : public Building {
public:
    static constexpr std::string_view kKind = "HiveSwarm";
    static constexpr std::string_view kName = "Swarm";
    static constexpr float kBuildTime = 1.0f;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Swarm"; }
    [[nodiscard]] bool IsMergable() override { return false; }
    [[nodiscard]] std::string BuildingType() override { return std::string(kKind); }
    [[nodiscard]] bool Draggable() override { return false; }
};

class BeeHiveBuilding : public Building {
public:
    static constexpr std::string_view kKind = "BeeHiveBuilding";
    static constexpr std::string_view kName = "Bee Hive";
    static constexpr float kBuildTime = 10.0f;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] bool IsMergable() override { return false; }
    [[nodiscard]] std::string BuildingType() override { return "BeeHive"; }
    [[nodiscard]] bool Draggable() override { return false; }
};

// A garden tree: it grows by itself, a unit of work every half second, and then counts the
// lakes around it.
class Tree : public Building {
public:
    static constexpr std::string_view kKind = "Tree";
    static constexpr std::string_view kName = "Tree";
    static constexpr float kBuildTime = 10.0f;
    // Scaled seconds between two units of self-construction.
    static constexpr float kGrowInterval = 0.5f;

    int AdjacentLakes = 0;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] bool IsMergable() override { return false; }
    [[nodiscard]] std::string BuildingType() override { return "Tree"; }
    [[nodiscard]] bool Draggable() override { return false; }
    void UnGrabbed() override;
    // Growth starts at the first frame, once whoever placed the tree has set it under
    // construction.
    void Start() override;

    // The neighbours of its cell that a lake stands on.
    void CountLakes();

private:
    static engine::Routine Grow(Tree* self);
};

}  // namespace game
