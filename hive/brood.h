// Brood: how the hive grows. The queen lays an egg on an empty cell; the egg grows for a fixed
// time and turns into a worker larva on the same cell. A larva waits on its cell until the
// player hatches it into a bee of its caste or evolves larvae of one kind into one of the next.
// Eggs and larvae use population room, which is what limits the brood.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "hive/permanent.h"

namespace game {

class Egg : public Permanent, public ISupply {
public:
    static constexpr std::string_view kKind = "Egg";
    static constexpr std::string_view kName = "Egg";
    // Seconds of scaled time from laying to the worker larva.
    static constexpr float kGestationTime = 10.0f;
    // The egg grows from this share of its size to full size.
    static constexpr float kStartScale = 0.1f;

    // Seconds grown (scaled time).
    float GestationTime = 0.0f;
    float GestationTimeMax = kGestationTime;
    // Population room; 1 when laid.
    int supply = 1;

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Hatches into larvae"; }
    [[nodiscard]] ActionList Actions() override { return {}; }
    // An egg cannot be touched, selected, moved or trashed.
    void Clicked() override {}
    void DoubleClicked() override {}
    [[nodiscard]] bool Draggable() override { return false; }
    [[nodiscard]] bool CanGrab() override { return false; }
    [[nodiscard]] bool CanTrash() override { return false; }
    void Grabbed() override {}
    void UnGrabbed() override {}
    [[nodiscard]] engine::Object* Object() override { return IsDestroyed() ? nullptr : this; }
    // Grows, and once grown becomes a worker larva on its cell.
    void Update() override;

    [[nodiscard]] int GetSupplyCost() override { return IsMerging ? 0 : supply; }
    void SetSupplyCost(int cost) { supply = cost; }
};

class LarvaeScript : public Permanent, public ISupply {
public:
    // Population room; also what the hatched bee takes over.
    int supply = 1;
    // Run when the larva hatches through its own Hatch.
    std::function<void()> PostHatchAction;
    // Set by the hatch action once the bee exists.
    bool Hatched = false;

    [[nodiscard]] std::string SelectedDescription() const override { return {}; }
    [[nodiscard]] ActionList Actions() override;
    // Larvae stay on their cell.
    [[nodiscard]] bool Draggable() override { return false; }
    [[nodiscard]] bool CanGrab() override { return !IsMerging; }
    void Clicked() override {}
    // A double tap pays for and runs the first hatch action; a larva without one ignores it.
    void DoubleClicked() override;
    [[nodiscard]] engine::Object* Object() override { return IsDestroyed() ? nullptr : this; }
    void Trash() override;

    [[nodiscard]] int GetSupplyCost() override { return Hatched || IsMerging ? 0 : supply; }
    void SetSupplyCost(int cost) { supply = cost; }
    // The larva's own hatch (the debug tools'): frees the cell, runs PostHatchAction, leaves.
    // The game hatches through HatchAction instead.
    virtual void Hatch();
    // Restore calls it on every placed thing; a larva has nothing to finish.
    void ForceComplete() {}
};

class WorkerBeeLarvae : public LarvaeScript {
public:
    static constexpr std::string_view kKind = "WorkerBeeLarvae";
    static constexpr std::string_view kName = "Worker Larvae";
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
};

class ConstructionBeeLarvae : public LarvaeScript {
public:
    static constexpr std::string_view kKind = "ConstructionBeeLarvae";
    static constexpr std::string_view kName = "Forager Larvae";
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
};

class BakerBeeLarvae : public LarvaeScript {
public:
    static constexpr std::string_view kKind = "BakerBeeLarvae";
    static constexpr std::string_view kName = "Baker Larvae";
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
};

class NurseryBeeLarvae : public LarvaeScript {
public:
    static constexpr std::string_view kKind = "NurseryBeeLarvae";
    static constexpr std::string_view kName = "Nursery Larvae";
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Nursery"; }
};

class GardenerBeeLarvae : public LarvaeScript {
public:
    static constexpr std::string_view kKind = "GardenerBeeLarvae";
    static constexpr std::string_view kName = "Gardener Larvae";
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
};

// Stands for a swarm the player harvests from the main menu; it never hatches.
class QueenLarvae : public LarvaeScript {
public:
    static constexpr std::string_view kKind = "QueenLarvae";
    static constexpr std::string_view kName = "Queen Larvae";
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] ActionList Actions() override { return {}; }
    void DoubleClicked() override {}
    void Hatch() override {}
};

class HarvestQueenLarvae : public LarvaeScript {
public:
    static constexpr std::string_view kKind = "HarvestQueenLarvae";
    static constexpr std::string_view kName = "Harvester Larvae";
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] ActionList Actions() override { return {}; }
    // Hatches a level-1 HarvestQueen where it stood.
    void Hatch() override;
};

class MilitaryQueenLarvae : public LarvaeScript {
public:
    static constexpr std::string_view kKind = "MilitaryQueenLarvae";
    static constexpr std::string_view kName = "MilitaryQueen";
    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] ActionList Actions() override { return {}; }
    // Hatches a level-1 MilitaryQueen where it stood.
    void Hatch() override;
};

}  // namespace game
