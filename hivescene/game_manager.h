// The manager of a hive scene and the two static access points of the program: Game::Manager
// (the manager of the open hive) and CurrentHive::ActiveHive() (the hive picked on the main menu,
// the run's).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "actions/action_table.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "hive/hive_context.h"
#include "hive/idle_replay.h"
#include "hivescene/hive_snapshot.h"
#include "record/hive_ref.h"
#include "record/save_data.h"
#include "ui/dialogs.h"

namespace game {

class GameManager;
class SelectableSkin;
class LevelManager;
class ResourceManager;
class HexMapScript;
class HiveScript;
class MergeManager;
class InputManager;
class OutsideMapScript;
class SharedUI;

struct Game {
    // The manager of the hive scene that is open; stale while another scene is open.
    static inline GameManager* Manager = nullptr;
};

struct CurrentHive {
    // The hive the player opened from the hive list; survives scene changes.
    [[nodiscard]] static HiveRef& ActiveHive();
};

enum class GameState { MainGame = 0, Paused = 1, Cutscene = 2 };

// The pause panel: shows the time of day at which the game went to the background.
class PauseObject : public engine::Canvas {
public:
    engine::Text* PauseTimeText = nullptr;
    void SetPauseTime(const engine::LocalDateTime& pauseTime);
    static PauseObject* Create(engine::Scene& scene);
};

// "HH:mm:ss", with a point and seven fraction digits when the second has a fraction.
[[nodiscard]] std::string PauseTimeOfDay(const engine::LocalDateTime& t);

// Snapshot and restore of a hive. For now the snapshot records when it was taken; the hive's
// contents join it when the comb exists.
struct SaveManager {
    // False from the moment a hive scene's manager is created until one frame after it started;
    // while false, taking a snapshot does nothing.
    [[nodiscard]] static bool& objectsLoaded();
    // Takes a snapshot of the open hive into its record (ignored before objectsLoaded, for the
    // stand-in hive and for a hive that is not the open one).
    static void UpdateSaveData(HiveData* hive);
    // Rebuilds the open hive from its record and replays the time away. A record that is not
    // consistent (the hive's own fields included) builds nothing: the reason is returned.
    static std::optional<std::string> ReloadObjects(const HiveData& hive);
    // The idle replay restores run; empty: the game's own. Tests set the round-by-round one.
    [[nodiscard]] static IdleReplay& Replay();
};

// The manager of a hive scene: it owns the hive's managers and is the context every thing on
// the comb reaches the hive through.
class GameManager : public engine::Object, public HiveContext {
public:
    game::LevelManager* LevelManager = nullptr;
    HiveScript* InsideHive = nullptr;
    game::ResourceManager* ResourceManager = nullptr;
    game::MergeManager* MergeManager = nullptr;
    // The hive's pointer input and its HUD; null until the scene has them.
    InputManager* Input = nullptr;
    game::SharedUI* SharedUI = nullptr;
    // The garden round the hive; null in a scene built without it.
    OutsideMapScript* Garden = nullptr;
    GameState CurrentGameState = GameState::MainGame;
    engine::Event<GameState, GameState> GameStateChanged;
    SelectableSkin* CurrentSkin = nullptr;
    std::optional<engine::LocalDateTime> PauseTime;
    PauseObject* PauseNotification = nullptr;
    // What the time away gave when this hive was restored; none for a new hive.
    std::optional<AwaySummary> Away;

    game::SaveData* SaveData() const { return saveData_; }
    // The open hive, looked up anew (the stand-in when the scene was started on its own); null
    // once the open hive has left the run.
    HiveData* ActiveHive() const { return standIn_ ? &testHive_ : activeHive_.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Paused, the hive is stored as it stands and runs no more (the engine holds every frame);
    // resumed, it opens again from that record, which replays the time paused as time away.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The hive context.
    [[nodiscard]] game::SaveData* Save() override { return saveData_; }
    [[nodiscard]] HiveData* Record() override { return ActiveHive(); }
    [[nodiscard]] engine::Scene& HiveScene() override { return GetScene(); }
    [[nodiscard]] game::LevelManager* Levels() override { return LevelManager; }
    [[nodiscard]] game::ResourceManager* Resources() override { return ResourceManager; }
    [[nodiscard]] game::MergeManager* Merges() override { return MergeManager; }
    [[nodiscard]] InputManager* PointerInput() override { return Input; }
    [[nodiscard]] const SelectableSkin* Skin() override { return CurrentSkin; }
    [[nodiscard]] ThingActions& Actions() override { return actions_; }
    [[nodiscard]] HiveFeedback& Feedback() override { return feedback_; }
    [[nodiscard]] Wallet* PayingWallet() override;
    void PlaySound(std::string_view name) override;
    [[nodiscard]] bool Talking() override;
    void InputGone(const InputManager& input) override;
    void Leave() override;

    void ChangeStateTo(GameState newState);
    // Fills a new hive: its start ring of cells and its starting resources. Only `upgrades` is
    // used; the map is the scene's.
    void InitializeHive(HiveData* hiveData, HexMapScript* insideHexMap,
                        const UpgradeData* upgrades);
    // Puts the current skin's picture on every queen; a skin without one changes nothing.
    void ApplySkin();
    // Behaves exactly as a pause notification.
    void TestLostFocus() { OnApplicationPause(true); }
    // A saved hive that cannot be rebuilt: back to the main menu, which says why.
    void LeaveBrokenHive(const std::string& why);
    // Whether `hive` is the stand-in of a scene started without a picked hive (it has no
    // snapshot, so nothing is written for it).
    [[nodiscard]] bool IsStandIn(const HiveData* hive) const;
    // The moment up to which this hive has been replayed and played, which a snapshot stores
    // as its save time so that no second is credited twice: now while it runs (or later, when
    // the clock is behind the time it was replayed to), the pause moment while it is paused,
    // and never before the save time already stored.
    [[nodiscard]] engine::LocalDateTime SimulatedUntil() const;

private:
    static engine::Routine HiveStart(GameManager* self);

    game::SaveData* saveData_ = nullptr;
    HiveRef activeHive_;
    bool standIn_ = false;
    // Stand-ins when the scene was started on its own (no hive picked, no save game loaded).
    mutable HiveData testHive_;
    std::unique_ptr<game::SaveData> memorySave_;
    ActionTable actions_;
    bool leaving_ = false;
    // Set once the hive was built (new or restored); a paused hive that was is opened anew on
    // resume.
    bool built_ = false;
    bool paused_ = false;
    // How far the hive's own time runs ahead of this clock: it was replayed to a save time
    // still ahead of now (another device's clock, or this one's before it was set back).
    engine::Ticks lead_{0};
    engine::WallTime pausedAt_{};
    // The tips that greet the player, once the curtain has opened on the hive.
    std::function<void()> afterCurtain_;
    FloatingTextFeedback feedback_;
};

// The hive's pointer input and its pinch zoom, once per scene.
InputManager* AddHiveInput(engine::Scene& scene, GameManager& manager);
// The garden round the comb, once per scene; the camera may then look at all of it.
void AddGarden(engine::Scene& scene, GameManager& manager);

// Builds the hive scene "GameScene".
void BuildGameScene(engine::Scene& scene);

}  // namespace game
