// The hive around the things of the comb: its save game and record, its managers, its sounds,
// the actions its things offer and the feedback the player sees. Bees, brood, buildings, items
// and the actions on them reach the open hive only through this interface, which the hive
// scene's manager implements and registers while its scene runs; nothing here knows the scene,
// the HUD or the menus above it.
#pragma once

#include <string>
#include <string_view>

#include "economy/action_framework.h"
#include "engine/draw.h"
#include "engine/math.h"

namespace engine {
class Object;
class Scene;
class Widget;
}  // namespace engine

namespace game {

struct HiveData;
struct SaveData;
class HexMapScript;
class InputManager;
class LevelManager;
class MergeManager;
class ResourceManager;
class SelectableSkin;
class ThingActions;

// What the player is shown over the comb: the floating texts of "Complete", "+3 Wax", "Sleep".
// The UI layer implements it.
class HiveFeedback {
public:
    virtual ~HiveFeedback() = default;
    // A text of `fontSize` centred on `screenPoint` of `canvas`, rising and fading; one that
    // does not remove itself is the caller's to destroy.
    virtual engine::Object* FloatText(engine::Widget& canvas, engine::Vec2 screenPoint,
                                      std::string text, engine::Color color, float fontSize,
                                      bool removesItself) = 0;
};

class HiveContext : public Payer {
public:
    // The save game of the hive's run (an in-memory one when the scene runs on its own).
    [[nodiscard]] virtual SaveData* Save() = 0;
    // The open hive's record; null once it has left the run.
    [[nodiscard]] virtual HiveData* Record() = 0;
    [[nodiscard]] virtual engine::Scene& HiveScene() = 0;
    [[nodiscard]] virtual LevelManager* Levels() = 0;
    [[nodiscard]] virtual ResourceManager* Resources() = 0;
    [[nodiscard]] virtual MergeManager* Merges() = 0;
    [[nodiscard]] virtual InputManager* PointerInput() = 0;
    // The queen's skin picked in the dressing room; null for the plain queen.
    [[nodiscard]] virtual const SelectableSkin* Skin() = 0;
    // Which actions each thing offers.
    [[nodiscard]] virtual ThingActions& Actions() = 0;
    [[nodiscard]] virtual HiveFeedback& Feedback() = 0;
    // Plays one of the hive's sound effects by name; silent without the audio service.
    virtual void PlaySound(std::string_view name) = 0;
    // Whether the beekeeper is talking: Escape is hers then, not the hive's.
    [[nodiscard]] virtual bool Talking() = 0;
    // Stores the hive and goes back to the main menu; a second call stores again but leaves
    // only once.
    virtual void Leave() = 0;
    // Called by the input when an input manager goes away.
    virtual void InputGone(const InputManager& input) = 0;
};

// The hive whose scene holds `object` (or the hive `scene` runs): its manager hands itself to
// its scene when the scene is built. Null in a scene that runs no hive.
[[nodiscard]] HiveContext* HiveOf(const engine::Object& object);
[[nodiscard]] HiveContext* HiveOf(const engine::Scene& scene);
// Short ways into the hive of `object`'s scene; each reads as null (or does nothing) outside one.
[[nodiscard]] LevelManager* LevelsOf(const engine::Object& object);
[[nodiscard]] ResourceManager* ResourcesOf(const engine::Object& object);
[[nodiscard]] MergeManager* MergesOf(const engine::Object& object);
[[nodiscard]] InputManager* InputOf(const engine::Object& object);
[[nodiscard]] HexMapScript* CombOf(const engine::Object& object);
[[nodiscard]] SaveData* SaveOf(const engine::Object& object);
[[nodiscard]] HiveData* RecordOf(const engine::Object& object);
void PlayHiveSound(const engine::Object& object, std::string_view name);

// The hive that is open; null while no hive scene runs. For the application's edge and tests;
// a thing of the hive asks its own scene (HiveOf).
[[nodiscard]] HiveContext* OpenHive();
// The hive scene's manager registers itself while its scene runs (null to leave); it is then
// the payer of every price too.
void SetOpenHive(HiveContext* hive);

// Short ways into the open hive; each reads as null (or does nothing) while none is open.
[[nodiscard]] LevelManager* HiveLevels();
[[nodiscard]] ResourceManager* HiveResources();
[[nodiscard]] MergeManager* HiveMerges();
[[nodiscard]] InputManager* HiveInput();
[[nodiscard]] HexMapScript* HiveMap();
[[nodiscard]] SaveData* HiveSave();
[[nodiscard]] HiveData* HiveRecord();
void PlayHiveSound(std::string_view name);

}  // namespace game
