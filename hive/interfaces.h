// The small interfaces through which the input layer and the HUD reach every selectable thing in
// a hive: placed things, bees and the command panels alike. Each is an abstract class; a thing
// implements the ones that fit it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/action_framework.h"
#include "engine/draw.h"

namespace engine {
class Object;
}

namespace game {

class InsideBee;

enum class BuildingState : int { UnderConstruction = 0, Complete = 1 };

// The HUD owns the actions it is handed and reads them while it shows the buttons.
using ActionList = std::vector<std::unique_ptr<ISelectedAction>>;

// A thing that can be touched, dragged and dropped.
class IGrabbable {
public:
    virtual ~IGrabbable() = default;
    // The title shown for the thing.
    [[nodiscard]] virtual std::string SelectedName() const = 0;
    // Whether it follows the finger while held; one that does not stays where it is.
    [[nodiscard]] virtual bool Draggable() = 0;
    // Whether a touch may take it at all.
    [[nodiscard]] virtual bool CanGrab() = 0;
    // The touch went down on it.
    virtual void Grabbed() = 0;
    // The touch was released: the drop.
    virtual void UnGrabbed() = 0;
    // The scene object whose position follows the finger; null once it is gone.
    [[nodiscard]] virtual engine::Object* Object() = 0;
    // On touch-down after Grabbed, and again on a release within the click time.
    virtual void Clicked() = 0;
    // A second touch on the same thing within the double-click time.
    virtual void DoubleClicked() = 0;
    // The drawn object whose sorting order the HUD raises while the thing is selected; null for
    // a thing that has none.
    [[nodiscard]] virtual engine::Object* ImgaeCanvas() = 0;
    // Puts the drawn object back to the thing's own draw order.
    virtual void UpdateSortOrder() = 0;
};

// A thing whose details and actions the HUD shows.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    [[nodiscard]] virtual std::string SelectedName() const = 0;
    [[nodiscard]] virtual std::string SelectedDescription() const = 0;
    // Built fresh on each read; one button per entry, in list order.
    [[nodiscard]] virtual ActionList Actions() = 0;
};

class ITrashable {
public:
    virtual ~ITrashable() = default;
    // Whether the trash button is offered.
    [[nodiscard]] virtual bool CanTrash() = 0;
    // Removes the thing, after the hold time.
    virtual void Trash() = 0;
    // How long the player must hold the trash button, in seconds.
    [[nodiscard]] virtual float TrashTime() const = 0;
};

// Something a bee builds: a building under construction or a scaffold.
class IBuildable {
public:
    virtual ~IBuildable() = default;
    [[nodiscard]] virtual game::BuildingState GetBuildingState() const = 0;
    virtual void SetBuildingState(game::BuildingState state) = 0;
    // The bee flies to this object's position.
    [[nodiscard]] virtual engine::Object* Object() = 0;
    // Adds `tick` of work; true once the work is done.
    virtual bool BuildTick(float tick) = 0;
    // The site is abandoned.
    virtual void Trash() = 0;
    [[nodiscard]] virtual InsideBee* GetBuildingBee() const = 0;
    virtual void SetBuildingBee(InsideBee* bee) = 0;
    [[nodiscard]] virtual float GetConstructionProgess() const = 0;
    virtual void SetConstructionProgess(float progress) = 0;
    [[nodiscard]] virtual float GetConstructionMax() const = 0;
    virtual void SetConstructionMax(float max) = 0;
    virtual void StartConstruction(InsideBee* bee) = 0;
    // The bee stops before the end.
    virtual void CancelConstruction() = 0;
    virtual void FinishConstruction() = 0;
};

// A thing that uses population room. A trashed or merging thing reports 0.
class ISupply {
public:
    virtual ~ISupply() = default;
    [[nodiscard]] virtual int GetSupplyCost() = 0;
};

// A thing with a progress bar; the HUD shows it only when GetMax() > 0.
class IProgressable {
public:
    virtual ~IProgressable() = default;
    [[nodiscard]] virtual int GetMax() = 0;
    [[nodiscard]] virtual int GetProgress() = 0;
};

// A selectable thing that is neither placed nor a bee (a garden flower) and gives the HUD its
// picture and tint itself.
class IPictured {
public:
    virtual ~IPictured() = default;
    [[nodiscard]] virtual engine::PictureId SelectedPicture(engine::Color& tint) const = 0;
};

// A placed thing that reacts when a bee is dropped on its cell. No kind implements it yet, so a
// bee dropped on a thing is only moved.
class IDropZone {
public:
    virtual ~IDropZone() = default;
    virtual void DroppedOn(IGrabbable* grabbable) = 0;
};

}  // namespace game
