// The eight bee castes. They share the work cycle of InsideBee and differ in their names, their
// actions and what they do at a cell they reach: the producers (worker, forager, baker) make a
// resource item there, the queen eats and then lays eggs, the harvester and military queens eat
// and count their meals, the nursery and gardener bees only visit.
#pragma once

#include <string>
#include <string_view>

#include "engine/saturating.h"
#include "hive/inside_bee.h"
#include "hive/templates.h"

namespace game {

class HiveItem;

class QueenBee : public InsideBee {
public:
    static constexpr std::string_view kKind = "QueenBee";
    static constexpr std::string_view ObjectiveDisplayName = "Queen Bees";
    // She lays once she has eaten this many meals.
    static constexpr int kFullNessMax = 3;
    static constexpr int kFullNessPerEat = 1;

    QueenBee();
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    // "Queen " and the level.
    [[nodiscard]] std::string SelectedName() const override;
    [[nodiscard]] std::string SelectedDescription() const override { return "Creates more Bees"; }
    // Eats until full; then lays an egg on an empty cell while the hive has room.
    bool Interact(HiveHex& cell) override;
    [[nodiscard]] bool CanTrash() override { return false; }
};

// The producers: each makes one item of its own level on an empty cell and works on it.
class ProducerBee : public InsideBee {
public:
    bool Interact(HiveHex& cell) override;

protected:
    // What this caste produces (its kind's product in the merge manager's templates).
    [[nodiscard]] const Template<HiveItem>* ProductTemplate() const;
};

class WorkerBee : public ProducerBee {
public:
    static constexpr std::string_view kKind = "WorkerBee";
    static constexpr std::string_view ObjectiveDisplayName = "Worker Bees";

    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    // "Worker " and the level.
    [[nodiscard]] std::string SelectedName() const override;
    [[nodiscard]] std::string SelectedDescription() const override { return "Cleans the hive"; }
};

class ConstructionBee : public ProducerBee {
public:
    static constexpr std::string_view kKind = "ConstructionBee";
    static constexpr std::string_view ObjectiveDisplayName = "Forager Bees";

    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedName() const override { return "Forager"; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Builds Buildings"; }
};

class BakerBee : public ProducerBee {
public:
    static constexpr std::string_view kKind = "BakerBee";
    static constexpr std::string_view ObjectiveDisplayName = "Baker Bees";

    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedName() const override { return "Baker"; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Creates Bee Bread"; }
};

class NurseryBee : public InsideBee {
public:
    static constexpr std::string_view kKind = "NurseryBee";
    static constexpr std::string_view ObjectiveDisplayName = "Nursery Bees";

    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedName() const override { return "Nursery"; }
    [[nodiscard]] std::string SelectedDescription() const override {
        return "Automatically hatches Larvae";
    }
    bool Interact(HiveHex&) override { return false; }
};

class GardenerBee : public InsideBee {
public:
    static constexpr std::string_view kKind = "GardenerBee";
    static constexpr std::string_view ObjectiveDisplayName = "Gardener Bees";

    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedName() const override { return "Gardener"; }
    [[nodiscard]] std::string SelectedDescription() const override { return {}; }
    bool Interact(HiveHex& cell) override;
};

// The harvester and military queens: a meal at each cell until Level + HoneyMax meals.
class MealQueen : public InsideBee {
public:
    static constexpr int kHoneyMax = 2;
    static constexpr int kFullNessMax = 5;
    static constexpr int kFullNessPerEat = 1;

    MealQueen();

protected:
    [[nodiscard]] bool WantsMeal() const {
        return HoneyCollected < engine::SaturatingAdd(Level, HoneyMax);
    }
    void Eat();
};

class HarvestQueen : public MealQueen {
public:
    static constexpr std::string_view kKind = "HarvestQueen";
    static constexpr std::string_view ObjectiveDisplayName = "Harvest Queens";

    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedName() const override { return "Harvester"; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Generates Seeds"; }
    // A meal, or the count starts over once it is complete.
    bool Interact(HiveHex& cell) override;
};

class MilitaryQueen : public MealQueen {
public:
    static constexpr std::string_view kKind = "MilitaryQueen";
    static constexpr std::string_view ObjectiveDisplayName = "Military Queens";
    // The tint of the larvae she lays.
    static constexpr engine::Color kLarvaTint{0.35f, 0.55f, 1.0f, 1.0f};

    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedName() const override { return "Military"; }
    [[nodiscard]] std::string SelectedDescription() const override {
        return "Creates more Attackers";
    }
    // A meal; once the meals are complete, a Military larva on the cell if it is empty.
    bool Interact(HiveHex& cell) override;
};

}  // namespace game
