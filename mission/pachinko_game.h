// The swarm mission's controller and screens. One swarm buys a timed run: bees are launched
// into the pin field on their own, the player aims and boosts, killed pins and animals score,
// and when time is up the player pays a swarm to go on or takes the results, where points turn
// into crystals at 100 a crystal.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/ui.h"
#include "mission/mission_tuning.h"
#include "mission/pachinko_field.h"

namespace game {

enum class PachinkoGameState { StartPrompt = 0, Playing = 1, GameOver = 2, CoolingDown = 3 };

// The tallies of one run.
struct PachinkoStats {
    int Flowers = 0;
    int Birds = 0;  // hornets killed
    int Bears = 0;
    int Score = 0;
    int Crystals = 0;
};

// What a run's tallies pay: a crystal for every 100 points, each flower killed a point more; the
// rest is lost.
[[nodiscard]] int RunCrystals(const PachinkoStats& stats);

// The scene's sounds, synthesized when it is built and played over one another.
class PachinkoSoundsManager : public engine::AudioSource {
public:
    engine::ClipPtr BeeLaunch, BeeHit, FlowerDie, BearDie, GameStart, OutOfTime, Continue, Results,
        ScoreBlip, ScoreHoney;

    void Awake() override;
    void PlaySound(const engine::ClipPtr& sound) {
        if (sound)
            PlayOneShot(sound);
    }
};

// The start panel: one run costs one swarm.
class StartPrompt : public engine::Object {
public:
    engine::Widget* Panel = nullptr;
    engine::Button* StartButton = nullptr;
    engine::Text* SwarmText = nullptr;
    int StartSwarmCost = 1;

    // Shows the panel; the start button is usable with StartSwarmCost swarms or more.
    void PromptStart();
    // Takes the run's swarm.
    void Started();
};

// The results: the tallies count up into crystals. The run's stats are counted down as they
// are paid (flowers into the score, the score into crystals), while the panel keeps the run's
// figures readable: its flowers, hornets and bears stay, the score takes in the flowers' points
// and keeps the total, and the crystals count up.
class CheckoutScreen : public engine::Object {
public:
    engine::Widget* Panel = nullptr;
    engine::Text *FlowersText = nullptr, *BirdText = nullptr, *BearText = nullptr,
                 *ScoreText = nullptr, *HoneyText = nullptr;
    // Fills with the points counted towards the next crystal while the score is counted.
    engine::Slider* CrystalFill = nullptr;
    engine::Button* ResultsOKButton = nullptr;
    bool SkipBlip = false;
    PachinkoSoundsManager* sounds = nullptr;

    void Update() override;
    // Counts `stats` up step by step into the crystals already paid (a tap skips the waits of
    // the step it falls in), then lets OK flash them and go back through `promptToStart`.
    void CheckoutRoutine(PachinkoStats* stats, std::function<void()> promptToStart);
    // Shows figures `s` on the panel's lines.
    void UpdateUI(const PachinkoStats& s);
    void CheckoutOK(std::function<void()> promptToStart, PachinkoStats* stats);
    [[nodiscard]] bool Counting() const { return counting_; }

private:
    static engine::Routine Tally(CheckoutScreen* self, PachinkoStats* stats);
    void ShowFill(float share);
    // What the panel shows: the run's figures as counted so far.
    PachinkoStats shown_;
    engine::Subscription okClick_;
    std::function<void()> promptToStart_;
    bool counting_ = false;
};

// The running score at the top, and the points that float up where a thing died.
class PachinkoUI : public engine::Object {
public:
    engine::Canvas* FloatCanvas = nullptr;
    engine::Text* ScoreText = nullptr;
    PachinkoGame* game = nullptr;

    void Listen();
    void UpdateUI();
    // "+{0}" and the like, rising from a world point of the field.
    void TextFloat(std::string message, engine::Vec2 worldPosition);
};

// A stepper from 1 to CurrentMaxBet that nothing else reads yet.
class BetPanel : public engine::Object {
public:
    int CurrentBet = 1;
    int CurrentMaxBet = 1;
    engine::Text* CurrentBetText = nullptr;

    void Start() override { UpdateText(); }
    void AddBet();
    void RemoveBet();
    void UpdateText();
};

class PachinkoGame : public engine::Object {
public:
    PachinkoGameState State = PachinkoGameState::StartPrompt;
    game::StartPrompt* StartPrompt = nullptr;
    engine::Widget* ContinuePrompt = nullptr;
    engine::Button* ContinueButton = nullptr;
    engine::Text* ContinueButtonText = nullptr;
    engine::Text* ContinueScoreText = nullptr;
    CheckoutScreen* Results = nullptr;
    std::optional<PachinkoStats> stats;
    float TimeLeft = 0;
    float StartTime = 45;
    engine::Button* BoostingButton = nullptr;
    engine::Slider* AimSlider = nullptr;
    PachinkoPinchZoom* pinchZoom = nullptr;
    PachinkoSpawner* spawner = nullptr;
    PinSpawnerScript* pinSpanwer = nullptr;
    engine::Button* StartButton = nullptr;
    engine::Text* TimeLeftText = nullptr;
    engine::Object* BearContainer = nullptr;
    FieldArea BearSpawnArea;
    engine::Event<> PachinkoScoreUpdate;
    engine::Event<Hittable&> PachinkoUnitDied;
    bool boosting = false;
    float BoostCooldownTime = 0;
    float BoostCooldownTimeMax = 8;
    engine::Text* BoostCountDownText = nullptr;
    engine::Slider* BoostCooldownFill = nullptr;
    int continueSwarmCost = 1;

    PachinkoSoundsManager* sounds = nullptr;
    PachinkoUI* ui = nullptr;
    MissionTuning tuning;
    engine::PictureId HornetPicture = engine::kNoPicture;
    engine::PictureId BearPicture = engine::kNoPicture;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void BoostClick();
    void ContinueClick();
    void QuitClick();
    void BackToMenu();
    void PromptToStart();
    void PromptEndGame();
    void UpdateUI();
    void SpawnEnemy();
    AnimalEnemyScript* SpawnBear();
    AnimalEnemyScript* SpawnHornet();
    void InitializeAnimal(AnimalEnemyScript& animal, const AnimalTuning& kind);
    void ClearBear();
    void InvokePachinkoUnitDied(Hittable& hittable);
    [[nodiscard]] int AnimalCount() const;

    // The mission's part of the automation's dump: state, time, tallies, what is in the field
    // and a digest of every body's place.
    [[nodiscard]] nlohmann::ordered_json Describe() const;
    [[nodiscard]] uint64_t BodyDigest() const;

    // The physics contacts of the field, after the step.
    void OnContact(const engine::ContactEvent& e);

private:
    void OnUnitDied(Hittable& hittable);
    static engine::Routine BoostRoutine(PachinkoGame* self);
    static engine::Routine CoolDownRoutine(PachinkoGame* self);
    engine::RoutineId boostRoutine_ = 0;
    bool leaving_ = false;
};

}  // namespace game
