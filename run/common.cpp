#include "run/common.h"

#include <cmath>
#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "collectibles/selectable_skin.h"
#include "menu/main_menu.h"
#include "menu/settings_panel.h"
#include "menu/smoke_prompt.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "run/game_run.h"
#include "run/kind_tables.h"
#include "run/startup_scenes.h"
#include "services/ad_manager.h"
#include "services/play_games_manager.h"
#include "ui/dialogs.h"
#include "ui/skin_pictures.h"
#include "ui/sound.h"
#include "ui/tips.h"
#include "ui/toast.h"
#include "upgrades/common_upgrades.h"
#include "upgrades/upgrade_configuration.h"
#include "upgrades/upgrade_helper.h"

namespace game {

namespace {}  // namespace

Common* Common::Instance() {
    GameRun* run = GameRun::Current();
    return run ? run->StartScene : nullptr;
}

void Common::Awake() {
    if (GameRun* run = GameRun::Current())
        run->StartScene = this;
    UiRun().Shared = this;
    engine::Engine& engine = GetEngine();
    engine.KeepAlive(this);
    // Everything Common holds lives as long as it does.
    engine::Scene& scene = engine.Persistent();

    // The start-up log panel, hidden unless something is shown on it.
    ErrorCanvasObject = scene.Create<engine::Canvas>();
    ErrorCanvasObject->SetName("ErrorCanvas");
    ErrorCanvasObject->SetParent(this);
    ErrorCanvasObject->sortOrder = 990;
    auto* back = scene.Create<engine::Panel>();
    back->SetParent(ErrorCanvasObject);
    back->SetRect(40, 200, 1000, 1300);
    back->color = engine::Color::Rgb(0x2B2118, 0.95f);
    ErrorText = engine::Text::Create(scene, ErrorCanvasObject, "", {70, 230, 940, 1100}, 32,
                                     engine::Color::Rgb(0xFFF3C4));
    ErrorText->wrap = true;
    ErrorText->halign = engine::HAlign::Left;
    ErrorText->valign = engine::VAlign::Top;
    auto* close = engine::Button::Create(scene, ErrorCanvasObject, "Close", {340, 1360, 400, 120});
    close->Keep(close->onClick.Subscribe([this] { HideErrorCanvas(); }));
    engine::PressOnBack(*ErrorCanvasObject, *close);
    ErrorCanvasObject->SetActive(false);

    // The save notice: a strip across the top, above everything, that never takes the pointer
    // away from what is under it.
    SaveProblemCanvas = scene.Create<engine::Canvas>();
    SaveProblemCanvas->SetName("SaveProblemCanvas");
    SaveProblemCanvas->SetParent(this);
    // Above the tip overlay too: a player reading tips must still see that nothing is saved.
    SaveProblemCanvas->sortOrder = 2100;
    SaveProblemCanvas->blocksRaycasts = false;
    auto* strip = scene.Create<engine::Panel>();
    strip->SetParent(SaveProblemCanvas);
    strip->SetRect(0, 0, 1080, 130);
    strip->color = engine::Color::Rgb(0x8E1B12, 0.92f);
    SaveProblemText = engine::Text::Create(scene, SaveProblemCanvas, "", {30, 10, 1020, 110}, 30,
                                           engine::Color::Rgb(0xFFF3C4));
    SaveProblemText->wrap = true;
    SaveProblemCanvas->SetActive(false);

    // Sound: two mixers, the effect banks and the music.
    BGMMixer = &engine.Audio().Mixer("BGM");
    SFXMixer = &engine.Audio().Mixer("SFX");
    MainAudioManager = scene.Create<SoundBank>();
    MainAudioManager->SetParent(this);
    MainAudioManager->mixer = SFXMixer;
    SoundBank::FillMainMenuBank(*MainAudioManager);
    GameAudioManager = scene.Create<SoundBank>();
    GameAudioManager->SetParent(this);
    GameAudioManager->mixer = SFXMixer;
    SoundBank::FillHiveBank(*GameAudioManager);
    MusicManager = scene.Create<game::MusicManager>();
    MusicManager->SetParent(this);
    MusicManager->mixer = BGMMixer;

    // The skins container, and the outfits' pictures the hives and the dressing room show.
    RegisterSkinPictures(GetEngine().Pictures());
    AvailibleSkins = scene.Create<engine::Object>();
    AvailibleSkins->SetName("AvailibleSkins");
    AvailibleSkins->SetParent(this);
    SelectableSkin::CreateDefaultSkins(scene, AvailibleSkins);

    // Shared dialogs.
    YesNoConfirmCanvas = CreateYesNoConfirmCanvas(scene);
    YesNoConfirmCanvas->SetParent(this);
    RewardCanvas = CreateRewardCanvas(scene);
    RewardCanvas->SetParent(this);
    MessageCanvas = CreateMessageCanvas(scene);
    MessageCanvas->SetParent(this);
    PromptCanvas = CreatePromptCanvas(scene);
    PromptCanvas->SetParent(this);
    Toast = Toast::Create(scene);
    Toast->SetParent(this);
    // Back cancels the smoke purchase, as it says "No" to the other prompts.
    engine::PressOnBack(*PromptCanvas, *PromptCanvas->CancelButton);

    playGamesManager = scene.Create<PlayGamesManager>();
    playGamesManager->SetParent(this);
    AdManager = scene.Create<game::AdManager>();
    AdManager->SetParent(this);
    // Before the boot below: it follows the save game once start-up has loaded it.
    auto* upgrades = scene.Create<CommonUpgrades>();
    upgrades->SetParent(this);
    upgrades->Follow(DataChanged, [this](std::string_view line) { AppendLog(line); });

    // A kind missing a piece of any table stops the game here, told and named, rather than as a
    // thing that silently cannot merge once a hive is open.
    StopOnKindProblems(KindTableProblems(), [this](std::string_view line) { AppendLog(line); });

    // What draws the frames, for whoever reads the log of a slow machine.
    AppendLog("Renderer " + GetEngine().GetPlatform().RendererName());
    // Boot: settings, then the save game.
    GameLoader::LoadAppSettings();
    if (GameLoader::AppSettings() && GameLoader::AppSettings()->AutoLogin) {
        AppendLog("AutoLogin");
        StartRoutine(WaitForLoad(this));
        return;
    }
    AppendLog("No AutoLogin");
    GameLoader::Load();
    AfterLoad();
}

void Common::Update() {
    const std::string& problem = GameLoader::SaveProblem();
    if (problem == SaveProblemText->text && SaveProblemCanvas->ActiveSelf() == !problem.empty())
        return;
    SaveProblemText->text = problem;
    SaveProblemCanvas->SetActive(!problem.empty());
}

void Common::OnDestroy() {
    if (GameRun* run = GameRun::Current(); run && run->StartScene == this)
        run->StartScene = nullptr;
    if (UiRun().Shared == this)
        UiRun().Shared = nullptr;
}

engine::Routine Common::WaitForLoad(Common* self) {
    self->AppendLog("Waiting for login attempt");
    co_await engine::NextFrame{};
    while (!PlayGamesManager::LoginAttempted())
        co_await engine::NextFrame{};
    GameLoader::Load();
    self->AppendLog("Waiting for Initialize");
    while (!PlayGamesManager::Initialized())
        co_await engine::NextFrame{};
    self->AfterLoad();
}

// The lab's price table, read once a run. A table that is missing or broken is told, on standard
// error, in the start-up log and on the main menu: the research it does not price would
// otherwise be "Complete" in the lab without a word.
void Common::LoadUpgradePrices() {
    constexpr const char* kFile = "upgradeconfig.txt";
    const engine::AssetLoader& assets = GetEngine().Assets();
    const std::optional<std::string> text = assets.ReadText(kFile);
    const std::string problem = ConfigurationLoader::LoadConfig(text.value_or(""));
    // A level without a price does not exist: what the table lacks cannot be researched.
    std::string line;
    if (!text)
        line = "Upgrade prices " + assets.PathOf(kFile) +
               ": missing (no research can be bought in the lab)";
    else if (!problem.empty())
        line = "Upgrade prices " + assets.PathOf(kFile) + ": " + problem +
               " (the research levels priced after it cannot be bought)";
    pricesProblem_ = line;
    if (line.empty())
        return;
    std::cerr << line << '\n';
    AppendLog(line);
}

void Common::AfterLoad() {
    AppendLog("AfterLoad");
    LoadUpgradePrices();
    // Whatever the copy it came from, the run's counters are read as values play can have.
    for (const std::string& note : SanitizeRunCounters(*GameLoader::GameSaveData()))
        AppendLog(note);
    // Hives are stored at the moment they were played to, never earlier; a clock behind that
    // (set back, or another device's ahead) gives them no time away until it catches up.
    if (const auto latest = LatestHiveSaveTime(*GameLoader::GameSaveData()); latest) {
        if (const engine::WallTime now = UtcNow(); *latest > now)
            AppendLog(
                fmt::format("Clock behind the save game by {}", FormatDuration(*latest - now)));
    }
    LoadCurrentSkin();
    RestoreAudio();
    UpgradeHelper::Create(&GameLoader::GameSaveData()->CurrentRunData.UpgradeData);
    GetEngine().LoadScene(FirstSceneName());
    if (CommonUpgrades* upgrades = CommonUpgrades::Instance())
        upgrades->AfterLoad();
    CommonInitialized.Invoke();
    StartRoutine(OpenMainMenu(this));
}

engine::Routine Common::OpenMainMenu(Common* self) {
    while (!MainMenuScript::Instance)
        co_await engine::NextFrame{};
    MainMenuScript* menu = MainMenuScript::Instance;
    menu->ShowLoadingScreen("LoadStart");
    co_await engine::WaitSeconds{1.0};
    if (MainMenuScript::Instance == menu)
        menu->ShowLoadingScreen("LoadingFadeOut");
    co_await engine::WaitSeconds{1.0};
    if (MainMenuScript::Instance == menu)
        menu->HideLoadingScreen();
    self->GetEngine().Time().SetTimeScale(1.0f);
    // A save game that could not be read was kept aside: say so once the menu is up.
    std::string problem = GameLoader::LoadProblem();
    // And what the cloud has to say: out of reach, or progress another device replaced.
    std::string cloud;
    if (PlayGamesManager* games = PlayGamesManager::Instance())
        cloud = games->TakeMainMenuNotice();
    for (const std::string* more : {&GameLoader::SettingsProblem(), &self->pricesProblem_, &cloud})
        if (!more->empty())
            problem += (problem.empty() ? "" : "\n") + *more;
    if (!problem.empty() && self->MessageCanvas)
        self->MessageCanvas->ShowHint(problem);
    if (MainMenuScript::Instance == menu && GameLoader::GameSaveData()) {
        TipHelper::LoadTips(menu, TipDialogue::GameStart,
                            GameLoader::GameSaveData()->TutorialProgress.GameStart, nullptr);
    }
}

void Common::InvokeDataChanged() {
    if (DataChanged.HasSubscribers())
        DataChanged.Invoke();
}

void Common::AppendLog(std::string_view line) {
    ErrorText->text.append(line);
    ErrorText->text.append("\n");
}

void Common::ShowError(std::string_view text) {
    ErrorCanvasObject->SetActive(true);
    ErrorText->text.append(text);
}

void Common::ClearErrors() {
    ErrorText->text.clear();
}

void Common::HideErrorCanvas() {
    ErrorCanvasObject->SetActive(false);
}

const std::string& Common::LogText() const {
    return ErrorText->text;
}

void Common::LoadCurrentSkin() {
    Common* self = Instance();
    if (!self || !GameLoader::GameSaveData())
        return;
    self->CurrentLoadedSkin =
        SelectableSkin::FindById(self->AvailibleSkins, GameLoader::GameSaveData()->CurrentSkinID);
}

void Common::SetGlobalSkin(int id) {
    CurrentLoadedSkin = SelectableSkin::FindById(AvailibleSkins, id);
    DataChanged.Invoke();
}

void Common::RestoreAudio() {
    if (MusicManager)
        MusicManager->StartSong();
    if (!GameLoader::GameSaveData())
        return;
    BGMMixer->SetFloat("MusicVol", VolumeToDecibels(GameLoader::GameSaveData()->MusicVolume));
    SFXMixer->SetFloat("MusicVol", VolumeToDecibels(GameLoader::GameSaveData()->SFXVolume));
}

void Common::PlaySound(std::string_view name) {
    if (MainAudioManager)
        MainAudioManager->Play(name);
}

}  // namespace game
