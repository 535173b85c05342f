// What the main menu's screens use of the run: its save game and the shared services. The
// scene a menu screen lives in holds one (a scene service, set when the scene is built), and
// the screens reach it through their own scene (MenuOf) rather than from anywhere.
#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

struct SaveData;
class SharedServices;

class MenuContext {
public:
    virtual ~MenuContext() = default;
    // The run's save game; null until the first load completed.
    [[nodiscard]] virtual SaveData* Save() = 0;
    // The start scene's shared dialogs, sounds and skins; null before start-up made them.
    [[nodiscard]] virtual SharedServices* Services() = 0;
};

// The menu context of `object`'s scene (or of `scene`); null in a scene built without one.
[[nodiscard]] MenuContext* MenuOf(const engine::Object& object);
[[nodiscard]] MenuContext* MenuOf(const engine::Scene& scene);
// Short ways into it; each reads as null outside a scene with a menu context.
[[nodiscard]] SaveData* MenuSaveOf(const engine::Object& object);
[[nodiscard]] SharedServices* MenuServicesOf(const engine::Object& object);

// Hands `scene` the menu context of the installed run, unless it already holds one: for the
// builders of the scenes the menu's screens live in.
void UseRunMenu(engine::Scene& scene);

}  // namespace game
