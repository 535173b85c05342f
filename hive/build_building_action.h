// BuildBuildingAction: the factory of one building kind. The merge manager keeps one per kind
// and makes every building through it (construction, merges, the rebuild of a saved hive). It is
// also an action in its own right, though no selectable thing offers it.
#pragma once

#include <string>

#include "economy/action_framework.h"
#include "engine/object.h"
#include "hive/templates.h"

namespace engine {
class Scene;
}

namespace game {

class Building;
class HexTile;

class BuildBuildingAction : public CostedAction {
public:
    // `hive` is the scene of the hive the buildings are made in.
    BuildBuildingAction(Template<Building> building, engine::Handle<engine::Object> container,
                        const engine::Scene& hive)
        : template_(std::move(building)), buildingContainer_(container), hive_(&hive) {}

    // A building of `level` on `cell`, or on a random free revealed cell when `cell` is null;
    // null when there is no free cell. Its construction state is the caller's business.
    Building* DoActionLevel(int level, HexTile* cell) const;

    [[nodiscard]] std::string ActionName() const override;
    [[nodiscard]] ResourceCost ActionCost() override { return {CostType::Wax, 10}; }
    bool DoAction() override;
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override;

    [[nodiscard]] const Template<Building>& BuildingTemplate() const { return template_; }

private:
    Template<Building> template_;
    engine::Handle<engine::Object> buildingContainer_;
    const engine::Scene* hive_;
};

}  // namespace game
