#include "hivescene/game_manager.h"
#include "hive/pinch_zoom.h"
#include "ui/sound.h"

#include <algorithm>
#include <iostream>

#include <fmt/format.h>

#include "collectibles/selectable_skin.h"
#include "garden/garden_ground.h"
#include "garden/garden_layout.h"
#include "hive/bee_castes.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/hive_script.h"
#include "hive/input_manager.h"
#include "hive/level_manager.h"
#include "hive/resource_manager.h"
#include "hivescene/away_panel.h"
#include "hivescene/comb_view.h"
#include "hivescene/debug_panels.h"
#include "hivescene/hive_scene.h"
#include "hivescene/hive_snapshot.h"
#include "hivescene/run_hive.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "ui/dialogs.h"
#include "ui/scenes.h"
#include "ui/shared_services.h"
#include "ui/shared_ui.h"
#include "ui/tips.h"
#include "ui/transition_panel.h"
#include "upgrades/upgrade_helper.h"

namespace game {

// Formats the local wall time as hours, minutes and seconds, each padded to two digits, such as
// 09:05:07. A fraction is added only when it is not zero, padded to seven digits, so a count of 50
// reads 09:05:07.0000050.
std::string PauseTimeOfDay(const engine::LocalDateTime& t) {
    const auto time = engine::SplitWallTime(t.LocalWallTime()).time;
    std::string text = fmt::format("{:02}:{:02}:{:02}", time.hours().count(),
                                   time.minutes().count(), time.seconds().count());
    if (time.subseconds().count() != 0)
        text += fmt::format(".{:07}", time.subseconds().count());
    return text;
}

void PauseObject::SetPauseTime(const engine::LocalDateTime& pauseTime) {
    if (PauseTimeText)
        PauseTimeText->text = PauseTimeOfDay(pauseTime);
}

// The sort order of 800 puts the notice above the account of the time away, which sits at 780.
// GameManager::Start hides it, and OnApplicationPause shows it again.
PauseObject* PauseObject::Create(engine::Scene& scene) {
    auto* pause = scene.Create<PauseObject>();
    pause->SetName("PauseNotification");
    pause->sortOrder = 800;
    auto* backdrop = scene.Create<engine::Panel>();
    backdrop->SetParent(pause);
    backdrop->Stretch();
    backdrop->color = engine::Color::Rgb(0x1A140E, 0.85f);
    engine::Text::Create(scene, pause, "Paused", {0, 760, 1080, 140}, 96,
                         engine::Color::Rgb(0xF6C343));
    pause->PauseTimeText = engine::Text::Create(scene, pause, "", {0, 920, 1080, 90}, 56,
                                                engine::Color::Rgb(0xFFF3C4));
    return pause;
}

// A reference into the run's state, which outlives a single scene; that is how the hive picked
// elsewhere reaches GameManager::Start.
HiveRef& CurrentHive::ActiveHive() {
    return HiveRun().ActiveHive;
}

bool& SaveManager::objectsLoaded() {
    return HiveRun().ObjectsLoaded;
}

IdleReplay& SaveManager::Replay() {
    return HiveRun().Replay;
}

void SaveManager::UpdateSaveData(HiveData* hive) {
    if (!objectsLoaded() || !hive)
        return;
    GameManager* manager = Game::Manager;
    if (!manager || manager->IsStandIn(hive) || manager->ActiveHive() != hive)
        return;  // the test hive stores nothing; a hive that is not open has nothing live
    CaptureHive(*manager, hive->HiveProgress, manager->SimulatedUntil());
}

std::optional<std::string> SaveManager::ReloadObjects(const HiveData& hive) {
    GameManager* manager = Game::Manager;
    if (!manager || !manager->LevelManager || !manager->LevelManager->InsideHexMap ||
        !manager->MergeManager || !manager->ResourceManager)
        return "the hive scene is not ready";
    if (!manager->SaveData())
        return "the hive scene has no save game";
    if (auto broken = CheckHive(hive, manager->SaveData()->CurrentRunData,
                                *manager->LevelManager->InsideHexMap, *manager->MergeManager))
        return broken;
    manager->Away = RestoreHive(*manager, hive.HiveProgress, UtcNow(), Replay());
    return std::nullopt;
}

Wallet* GameManager::PayingWallet() {
    return ResourceManager;
}

void GameManager::PlaySound(std::string_view name) {
    if (SharedServices* shared = Shared(); shared && shared->GameAudioManager)
        shared->GameAudioManager->Play(name);
}

// True while a tip object exists anywhere in the engine, not just in this scene.
bool GameManager::Talking() {
    return GetEngine().FindFirst<TipObject>() != nullptr;
}

void GameManager::Leave() {
    SaveManager::UpdateSaveData(ActiveHive());
    GameLoader::MarkChanged();
    // A second press while the curtain closes stores again but loads the menu once.
    if (leaving_)
        return;
    leaving_ = true;
    engine::Engine* engine = &GetEngine();
    TransitionPanel::HideAnimation(
        *engine, [engine] { engine->LoadScene(kMainMenuScene, engine::LoadMode::Single); });
}

// Forgets the input only if it is the one currently held; word from an older input leaves a newer
// one in place.
void GameManager::InputGone(const InputManager& input) {
    if (Input == &input)
        Input = nullptr;
}

// Gives back the existing input when there is one, so a second call creates nothing. The camera
// receives the comb here, so the level manager and its map must be set before the first call.
InputManager* AddHiveInput(engine::Scene& scene, GameManager& manager) {
    if (manager.Input)
        return manager.Input;
    auto* pinch = scene.Create<PinchZoom>();
    pinch->SetName("PinchZoom");
    pinch->hiveHexes = manager.LevelManager ? manager.LevelManager->InsideHexMap : nullptr;
    auto* input = scene.Create<InputManager>();
    input->SetName("InputManager");
    input->PinchZoom = pinch;
    manager.Input = input;
    return input;
}

void AddGarden(engine::Scene& scene, GameManager& manager) {
    HexMapScript* comb = manager.LevelManager ? manager.LevelManager->InsideHexMap : nullptr;
    if (manager.Garden || !comb)
        return;
    const engine::Vec2 centre =
        comb->Position().XY() + comb->LocalCentre(comb->Cols / 2, comb->Rows / 2);
    const game::Garden garden = BuildGarden(scene, centre);
    manager.Garden = garden.Script;
    garden.Ground->Comb = comb;
    // The camera may look round the whole garden, and zooms out as far as shows it.
    if (PinchZoom* camera = manager.Input ? manager.Input->PinchZoom : nullptr) {
        camera->Surroundings = garden.Bounds;
        camera->FitToSurroundings();
    }
}

void GameManager::Awake() {
    Game::Manager = this;
    SetOpenHive(this);
    GetScene().SetService<HiveContext>(this);
    GetEngine().GetPlatform().SetScreenSleep(true);
    SaveManager::objectsLoaded() = false;
}

void GameManager::OnDestroy() {
    if (Game::Manager == this)
        Game::Manager = nullptr;
    if (OpenHive() == this)
        SetOpenHive(nullptr);
    if (HiveOf(GetScene()) == this)
        GetScene().SetService<HiveContext>(nullptr);
    GetEngine().GetPlatform().SetScreenSleep(false);
}

void GameManager::Start() {
    if (PauseNotification)
        PauseNotification->SetActive(false);
    activeHive_ = CurrentHive::ActiveHive();
    standIn_ = !activeHive_.IsSet();
    if (standIn_) {
        testHive_ = HiveData{};
        testHive_.Name = "Test";
        testHive_.Initialized = false;
    } else if (!activeHive_.Get()) {
        // Picked, then gone from the run (a harvest that ended it) before the scene started.
        LeaveBrokenHive("it is no longer in the save game");
        return;
    }
    HiveData* hive = ActiveHive();
    // A hive stored at a time still ahead of this clock goes on from there.
    lead_ = engine::Ticks{0};
    if (const auto stored = ParseSaveTime(hive->HiveProgress.SaveTime); stored && hive->Initialized)
        lead_ = std::max(lead_, stored->utc - UtcNow());
    if (SharedServices* shared = Shared())
        CurrentSkin = shared->CurrentLoadedSkin;
    if (GameLoader::GameSaveData()) {
        saveData_ = GameLoader::GameSaveData().get();
    } else if (!saveData_) {
        // Started on its own: an in-memory save game that is never stored.
        memorySave_ = std::make_unique<game::SaveData>();
        memorySave_->TutorialProgress = game::TutorialProgress{};
        memorySave_->PremiumCurrency = 100;
        memorySave_->CurrentRunData = RunData{};
        memorySave_->CurrentRunData.UpgradeData = UpgradeData::DebugUpgrades();
        saveData_ = memorySave_.get();
    }
    if (!UpgradeHelper::Instance()) {
        UpgradeHelper::Create(&saveData_->CurrentRunData.UpgradeData);
    }
    if (hive->Initialized) {
        if (auto broken = SaveManager::ReloadObjects(*hive)) {
            LeaveBrokenHive(*broken);
            return;
        }
        if (Input && Input->PinchZoom)
            FrameCombUnderHud(*Input->PinchZoom, SharedUI);
        // The account of the time away comes first; Bea's welcome back once it is closed.
        auto welcomeBack = [this] {
            TipHelper::LoadTips(this, TipDialogue::WelcomeBack,
                                saveData_->TutorialProgress.WelcomeBack, nullptr);
        };
        if (Away && Away->WorthTelling()) {
            AwayPanel::Open(GetScene(), *Away, welcomeBack);
        } else {
            afterCurtain_ = welcomeBack;
        }
    } else {
        InitializeHive(hive, LevelManager ? LevelManager->InsideHexMap : nullptr,
                       &saveData_->CurrentRunData.UpgradeData);
        // Its first record is taken when the hive start stores the save game.
        hive->Initialized = true;
        if (LevelManager)
            LevelManager->InvokeResourceCollected(CostType::NoType, 0);
        if (ResourceManager)
            ResourceManager->UpdatePopulation();
        afterCurtain_ = [this] {
            TipHelper::LoadTips(this, TipDialogue::HiveWelcome,
                                saveData_->TutorialProgress.HiveWelcome, nullptr);
        };
    }
    if (ResourceManager)
        ResourceManager->UpdateBuildingEffect();
    ApplySkin();
    if (SharedUI)
        SharedUI->Setup();
    built_ = true;
    StartRoutine(HiveStart(this));
}

engine::LocalDateTime GameManager::SimulatedUntil() const {
    engine::WallTime until = (paused_ ? pausedAt_ : UtcNow()) + lead_;
    if (const HiveData* hive = ActiveHive()) {
        if (const auto stored = ParseSaveTime(hive->HiveProgress.SaveTime))
            until = std::max(until, stored->utc);
    }
    return {until, std::chrono::minutes{0}};
}

// Reports the reason on the error stream, and as a hint when the shared message canvas exists,
// then goes back to the main menu.
void GameManager::LeaveBrokenHive(const std::string& why) {
    // Nothing of the hive was built and its record stays as it was stored: snapshots are
    // ignored until the hive has started, which it never does.
    const std::string message = "This hive could not be opened: " + why + ".";
    std::cerr << "combwright: " << message << "\n";
    if (SharedServices* shared = Shared(); shared && shared->MessageCanvas)
        shared->MessageCanvas->ShowHint(message);
    engine::Engine* engine = &GetEngine();
    engine->LoadScene(kMainMenuScene, engine::LoadMode::Single);
}

engine::Routine GameManager::HiveStart(GameManager* self) {
    co_await engine::NextFrame{};
    SaveManager::objectsLoaded() = true;
    // The stored record is the hive as it now stands: a new hive has its start ring and queen,
    // and a restored one has had its time away replayed, which must not be replayed again if
    // the game is killed before the hive is left.
    SaveManager::UpdateSaveData(self->ActiveHive());
    GameLoader::MarkChanged();
    if (auto* curtain = self->GetScene().FindFirst<TransitionPanel>()) {
        curtain->ShowScreen();
        // The beekeeper speaks once the hive can be seen: her tips stop the hive's time, and the
        // curtain's fade with it.
        co_await engine::WaitRealSeconds{TransitionPanel::kFadeSeconds};
        co_await engine::NextFrame{};  // the fade's last frame
    }
    if (std::function<void()> welcome = std::move(self->afterCurtain_))
        welcome();
}

// Sets up a hive opened for the first time: its first cells, throne, queen and resources. Missing
// upgrades count as level 0, and a missing part skips only the steps that need it.
void GameManager::InitializeHive(HiveData*, HexMapScript* insideHexMap,
                                 const UpgradeData* upgrades) {
    const int startingHexes = upgrades ? upgrades->HiveUpgrades.StartingHexes.Level : 0;
    HexTile* centre = nullptr;
    if (insideHexMap) {
        // One cell is revealed even without upgrades; level 2 asks for 3. The camera is framed
        // afterwards, because it frames the cells revealed so far.
        centre = insideHexMap->EnableStartHexes(1 + startingHexes);
        if (centre && Input && Input->PinchZoom)
            FrameCombUnderHud(*Input->PinchZoom, SharedUI);
    }
    if (centre && InsideHive) {
        InsideHive->AddThrone(*centre);
        InsideHive->AddBee<QueenBee>(1);
    }
    if (ResourceManager) {
        const int wax = upgrades ? upgrades->HiveUpgrades.StartingResourcesWax.Level : 0;
        // Sets the stock outright instead of adding to it. Each wax level is worth 10 more, so
        // level 3 starts with 10 + 30 = 40 wax, while the other two amounts do not depend on
        // upgrades.
        ResourceManager->RawResources = BeeResources{10 + 10 * wax, 3, 0};
    }
}

void GameManager::ApplySkin() {
    if (!CurrentSkin)
        return;
    const engine::PictureId picture = GetEngine().Pictures().Find(CurrentSkin->SkinImage);
    if (picture == engine::kNoPicture)
        return;  // a skin without a picture of its own keeps the queen's
    for (QueenBee* queen : GetScene().All<QueenBee>())
        queen->BeeImage = picture;
}

// Compares addresses, so only this manager's own test hive matches, and only while it is in use.
bool GameManager::IsStandIn(const HiveData* hive) const {
    return standIn_ && hive == &testHive_;
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) {
        if (PauseNotification)
            PauseNotification->SetActive(false);
        if (!paused_)
            return;
        paused_ = false;
        // The hive stood still while paused: it opens again from the record stored at the
        // pause, which replays the time since as any time away is replayed. A hive on its way
        // back to the menu, or the stand-in that stores nothing, goes on as it was.
        HiveData* hive = ActiveHive();
        if (built_ && !leaving_ && hive && !IsStandIn(hive) && GameLoader::GameSaveData()) {
            CurrentHive::ActiveHive() = activeHive_;
            GetEngine().LoadScene(kHiveScene, engine::LoadMode::Single);
        }
        return;
    }
    if (!paused_) {
        pausedAt_ = UtcNow();
        paused_ = true;
    }
    if (GameLoader::GameSaveData()) {
        SaveManager::UpdateSaveData(ActiveHive());
        GameLoader::MarkChanged();
    }
    PauseTime = LocalNow();
    if (PauseNotification) {
        PauseNotification->SetActive(true);
        PauseNotification->SetPauseTime(*PauseTime);
    }
}

void GameManager::OnApplicationQuit() {
    if (!GameLoader::GameSaveData())
        return;
    // The snapshot's time is the moment the hive was played to: the pause moment when the game
    // is closed while paused, for the time since is time away.
    SaveManager::UpdateSaveData(ActiveHive());
    PauseTime.reset();
    GameLoader::MarkChanged();
}

// The new state is in place before subscribers are told, so one that reads CurrentGameState
// already sees it. They receive the new state first, then the old, even when the two are equal.
void GameManager::ChangeStateTo(GameState newState) {
    const GameState old = CurrentGameState;
    CurrentGameState = newState;
    if (GameStateChanged.HasSubscribers())
        GameStateChanged.Invoke(newState, old);
}

// The order matters: the map is attached before the input, which hands it to the camera, and the
// input comes before the garden, which widens that camera's range. The transition panel made at
// the end is the curtain HiveStart looks for.
void BuildGameScene(engine::Scene& scene) {
    auto* manager = scene.Create<GameManager>();
    manager->SetName("GameManager");
    manager->LevelManager = scene.Create<LevelManager>();
    manager->ResourceManager = scene.Create<ResourceManager>();
    manager->LevelManager->InsideHexMap = scene.Create<HexMapScript>();
    manager->LevelManager->InsideHexMap->SetName("InsideHexMap");
    manager->InsideHive = scene.Create<HiveScript>();
    manager->InsideHive->SetName("InsideHive");
    manager->InsideHive->HiveHexMap = manager->LevelManager->InsideHexMap;
    SetUpHiveFactory(scene, *manager);
    scene.GetEngine().clearColor = engine::Color::Rgb(0x3A2C1E);
    AddHiveInput(scene, *manager);
    AddGarden(scene, *manager);
    manager->SharedUI = CreateSharedUI(scene, *manager);
    if (DebugTools::Enabled())
        AddDebugHivePanel(scene, *manager);
    manager->PauseNotification = PauseObject::Create(scene);
    TransitionPanel::Create(scene);
}

}  // namespace game
