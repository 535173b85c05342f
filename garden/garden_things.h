// The garden's inhabitants: the beekeeper, the gardener and the lakes. Each stands on a garden
// cell as a placed thing that can be selected (the HUD shows its name and what it does) but
// offers no actions and cannot be trashed. The two people can be dragged to another cell and
// walk, one cell at a time, to a cell they are sent to; lakes stay where they were laid out.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hive/permanent.h"

namespace game {

class HexTile;

// A person of the garden, walking a route of garden cells.
class GardenWalker : public Permanent {
public:
    GardenWalker();
    // World units per second on foot; a glide onto a dropped cell stays quick.
    static constexpr float kWalkSpeed = 3.0f;

    [[nodiscard]] ActionList Actions() override { return {}; }
    void Clicked() override {}
    void DoubleClicked() override {}
    [[nodiscard]] bool Draggable() override { return true; }
    [[nodiscard]] bool CanGrab() override { return true; }
    [[nodiscard]] engine::Object* Object() override { return this; }
    [[nodiscard]] bool CanTrash() override { return false; }
    // Nothing of its own happens; a walk stops, since the finger has the walker now.
    void Grabbed() override;
    [[nodiscard]] float GlideSpeed() const override;
    // The step along the route once the last one has been walked.
    void Update() override;

    // Walks to `target` along the garden's route around lakes, trees, flowers and people:
    // every cell on the way, the target included, must be free. False, and no walk, when there
    // is no such route; walking to its own cell is no walk and true.
    bool WalkTo(HexTile& target);
    void StopWalking();
    [[nodiscard]] bool Walking() const { return !route_.empty(); }
    // Where the walk ends; null when not walking.
    [[nodiscard]] HexTile* Destination() const;
    // The cells still to be stepped onto, the next first.
    [[nodiscard]] std::span<HexTile* const> RouteAhead() const;
    // Whether a cell can be walked over: a free garden cell.
    [[nodiscard]] static bool Walkable(const HexTile& cell);

private:
    // The route, its first cell the one the walk began on; cells live as long as their map.
    std::vector<HexTile*> route_;
    size_t next_ = 0;
};

class BeeKeeper : public GardenWalker {
public:
    static constexpr std::string_view kKind = "BeeKeeper";
    static constexpr std::string_view kName = "Bee Keeper";

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Tends to the bees"; }
    // Her smoker is for show.
    void CreateSmoke() {}
};

class HumanGardener : public GardenWalker {
public:
    static constexpr std::string_view kKind = "HumanGardener";
    static constexpr std::string_view kName = "Gardener";

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override {
        return "Plants Flowers and Trees";
    }
};

// One cell of water; neighbouring lake cells make a pond, drawn with a shore along its edge.
class Lake : public Permanent {
public:
    static constexpr std::string_view kKind = "Lake";
    static constexpr std::string_view kName = "Lake";

    Lake();

    [[nodiscard]] std::string PermanentName() const override { return std::string(kName); }
    [[nodiscard]] std::string_view KindText() const override { return kKind; }
    [[nodiscard]] std::string SelectedDescription() const override { return "Lake"; }
    [[nodiscard]] ActionList Actions() override { return {}; }
    void Clicked() override {}
    void DoubleClicked() override {}
    void Grabbed() override {}
    [[nodiscard]] bool Draggable() override { return false; }
    [[nodiscard]] bool CanGrab() override { return true; }
    // None once the lake has left play.
    [[nodiscard]] engine::Object* Object() override;
    [[nodiscard]] bool CanTrash() override { return false; }
    // Frees its cell, unless something else stands there by now.
    void OnDestroy() override;
    // The water fills the cell; a shore line runs where the next cell is no lake.
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
};

}  // namespace game
