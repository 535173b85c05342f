/*
 * Runs the swarm mission as a state machine: a start prompt, a timed run, a cool-down until the
 * last bee is gone, then a paid continuation or the results, which lead back to the prompt.
 * Physics contacts arrive at the controller, which passes each bee hit to the pin or animal; a
 * death comes back as an event and is added to the run's tallies. Score display, dump and results
 * screen all read those same tallies, and the results screen counts them down in place, so the
 * payout has to be taken from them before the counting starts.
 */
#include "mission/pachinko_game.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/saturating.h"
#include "hivescene/state_hash.h"
#include "menu/main_menu.h"
#include "menu/menu_feedback.h"
#include "operations/mission.h"
#include "record/game_loader.h"
#include "ui/dialogs.h"
#include "ui/shared_services.h"
#include "ui/transition_panel.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

// Points into the loaded save, so it is fetched anew at each use rather than kept; null while no
// save is loaded.
RunData* Run() {
    auto& save = GameLoader::GameSaveData();
    return save ? &save->CurrentRunData : nullptr;
}

// Without a save the count is 0, so any cost of 1 or more is refused.
int Swarms() {
    const RunData* run = Run();
    return run ? run->SwarmCount : 0;
}

// Accepts null, so panels a scene leaves out need no check at the call.
void Show(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

}  // namespace

// --- sounds ---

void PachinkoSoundsManager::Awake() {
    AudioSource::Awake();
    using engine::AudioClip;
    using engine::Waveform;
    BeeLaunch =
        AudioClip::Sweep("BeeLaunch", 520, 880, 0.08f, Waveform::Triangle, 0.003f, 0.03f, 0.18f);
    BeeHit = AudioClip::Tone("BeeHit", 1320, 0.04f, Waveform::Sine, 0.002f, 0.03f, 0.2f);
    FlowerDie =
        AudioClip::Sweep("FlowerDie", 700, 1500, 0.12f, Waveform::Sine, 0.002f, 0.06f, 0.3f);
    BearDie = AudioClip::Sequence("BearDie", {{196, 0.12f}, {147, 0.22f}}, Waveform::Square, 0.2f);
    GameStart =
        AudioClip::Sequence("GameStart", {{523, 0.09f}, {659, 0.09f}, {784, 0.09f}, {1047, 0.2f}});
    OutOfTime =
        AudioClip::Sequence("OutOfTime", {{784, 0.12f}, {659, 0.12f}, {523, 0.12f}, {392, 0.3f}});
    Continue = AudioClip::Sweep("Continue", 392, 784, 0.25f, Waveform::Triangle);
    Results = AudioClip::Sequence(
        "Results", {{523, 0.1f}, {659, 0.1f}, {784, 0.1f}, {659, 0.1f}, {1047, 0.3f}});
    ScoreBlip = AudioClip::Tone("ScoreBlip", 1500, 0.02f, Waveform::Square, 0.001f, 0.01f, 0.08f);
    ScoreHoney =
        AudioClip::Sequence("ScoreHoney", {{1047, 0.05f}, {1568, 0.12f}}, Waveform::Sine, 0.3f);
}

// --- the start panel ---

void StartPrompt::PromptStart() {
    Show(Panel, true);
    // Set only when the panel opens; StartGame checks the count again before it takes anything.
    if (StartButton)
        StartButton->interactable = Swarms() >= StartSwarmCost;
    if (SwarmText)
        SwarmText->text = fmt::format("Swarms: {0}", Swarms());
}

void StartPrompt::Started() {
    // Stored with this frame: a run left by a quit or a kill has cost its swarm all the same.
    if (auto& save = GameLoader::GameSaveData())
        (void)StartMission(*save);
    InvokeDataChanged();
}

// --- the results ---

int RunCrystals(const PachinkoStats& stats) {
    // The payout rule stays in one function; Tally must arrive at the same figure by counting.
    // With 250 points and 60 flowers that is 310 points, so 3 crystals.
    return MissionCrystals(stats.Score, stats.Flowers);
}

// A press anywhere counts while the panel is visible. The flag stays up until Tally clears it, so
// a press during the opening wait also rushes the flower count, while one during the pause after
// it is forgotten.
void CheckoutScreen::Update() {
    if (Panel && Panel->ActiveInHierarchy() && GetEngine().Input().PointerDown())
        SkipBlip = true;
}

// The five texts are used without a null check, so they must be set before the first count; only
// the crystal bar may be missing.
void CheckoutScreen::UpdateUI(const PachinkoStats& s) {
    FlowersText->text = fmt::format("Flowers: {0}", s.Flowers);
    BirdText->text = fmt::format("Hornets: {0}", s.Birds);
    BearText->text = fmt::format("Bears: {0}", s.Bears);
    ScoreText->text = fmt::format("Score: {0}", s.Score);
    HoneyText->text = fmt::format("Crystals Gained: {0}", s.Crystals);
}

// A share of 0 to 1 shows the bar; below 0 hides it.
void CheckoutScreen::ShowFill(float share) {
    if (!CrystalFill)
        return;
    CrystalFill->SetActive(share >= 0.0f);
    if (share >= 0.0f)
        CrystalFill->SetValueWithoutNotify(share);
}

// The callback is stored because OK is clicked long after this returns. `stats` is not copied: it
// must stay in place until the OK click has been handled.
void CheckoutScreen::CheckoutRoutine(PachinkoStats* stats, std::function<void()> promptToStart) {
    promptToStart_ = std::move(promptToStart);
    counting_ = true;
    StartRoutine(Tally(this, stats));
}

// Replays the payout for show, changing `stats` but not the save. 250 points and 60 flowers become
// 310 points; the tick is then 1, so 310 steps fill the bar three times for 3 crystals, and the
// last 10 points are dropped.
engine::Routine CheckoutScreen::Tally(CheckoutScreen* self, PachinkoStats* stats) {
    PachinkoSoundsManager* sounds = self->sounds;
    auto play = [sounds](const engine::ClipPtr& clip) {
        if (sounds)
            sounds->PlaySound(clip);
    };
    self->SkipBlip = false;
    self->ResultsOKButton->interactable = false;
    PachinkoStats& shown = self->shown_;
    // A separate copy for the panel: `stats` loses its flowers and score below, while the lines
    // must go on showing the run's figures.
    shown = *stats;
    self->ShowFill(-1.0f);
    self->UpdateUI(shown);
    const engine::WaitRealSeconds opening{1.5};
    co_await opening;

    // Each flower killed is one point more.
    play(sounds ? sounds->BeeLaunch : nullptr);
    // Taken before the loop, because the body lowers stats->Flowers and a bound read live would
    // stop halfway.
    const int flowers = stats->Flowers;
    for (int k = 0; k < flowers; ++k) {
        stats->Flowers -= 1;
        stats->Score = engine::SaturatingAdd(stats->Score, 1);
        shown.Score = engine::SaturatingAdd(shown.Score, 1);
        self->UpdateUI(shown);
        play(sounds ? sounds->ScoreBlip : nullptr);
        if (!self->SkipBlip) {
            const engine::WaitRealSeconds blip{0.02};
            co_await blip;
        }
    }
    play(sounds ? sounds->BeeLaunch : nullptr);
    const engine::WaitRealSeconds pause{0.5};
    co_await pause;

    // The score runs down into crystals, 100 points each, in at most about 600 steps.
    self->SkipBlip = false;
    // Whole-number division keeps long counts short. 599 points give a tick of 1 and 599 steps,
    // the longest case below 600; 45000 points give a tick of 150 and 300 steps.
    const int tick = std::max(stats->Score / 300, 1);
    int accumulated = 0;
    while (stats->Score > 0) {
        // The last step takes only what is left, so the score ends at exactly 0.
        const int t = std::min(tick, stats->Score);
        stats->Score -= t;
        accumulated += t;
        // A loop, not a single test, since one step can earn several crystals: with a tick of 150
        // the first step pays one and leaves 50, the second reaches 200 and pays two. Afterwards
        // the remainder is below 100, which keeps the bar's share under 1.
        while (accumulated >= 100) {
            accumulated -= 100;
            play(sounds ? sounds->ScoreHoney : nullptr);
            stats->Crystals += 1;
        }
        shown.Crystals = stats->Crystals;
        self->ShowFill(static_cast<float>(accumulated) / 100.0f);
        self->UpdateUI(shown);
        play(sounds ? sounds->ScoreBlip : nullptr);
        if (!self->SkipBlip) {
            const engine::WaitRealSeconds blip{0.01};
            co_await blip;
        }
    }
    // What is left short of a crystal is lost; the bar goes rather than show it pending.
    self->ShowFill(-1.0f);
    play(sounds ? sounds->BeeLaunch : nullptr);
    const engine::WaitRealSeconds end{0.5};
    co_await end;

    self->ResultsOKButton->interactable = true;
    self->counting_ = false;
    // Subscribed only once the count is over, so OK can never act on half-counted stats.
    self->okClick_ = self->ResultsOKButton->onClick.Subscribe(
        [self, stats] { self->CheckoutOK(self->promptToStart_, stats); });
}

// Letting go of the subscription first makes each count answer to one OK. The callback comes by
// value, so it does not depend on the members while it runs. With no crystals there is nothing to
// flash and the prompt returns at once; PromptToStart hides the panel itself.
void CheckoutScreen::CheckoutOK(std::function<void()> promptToStart, PachinkoStats* stats) {
    okClick_ = {};
    if (stats->Crystals <= 0) {
        if (promptToStart)
            promptToStart();
        return;
    }
    PlayMenuSound("Harvest");
    if (engine::Selectable* selected = GetEngine().UI().CurrentSelected().Get())
        selected->interactable = false;
    ResultsOKButton->interactable = false;
    // The crystals were paid when the results came up; the flash shows them.
    engine::Widget* panel = Panel;
    // The closure holds its own copies of the panel pointer and the callback, because it runs
    // after this function has returned.
    FlashReward(GetEngine(), fmt::format("+ {0} Crystals", stats->Crystals),
                [panel, promptToStart] {
                    Show(panel, false);
                    if (promptToStart)
                        promptToStart();
                });
}

// --- score display ---

void PachinkoUI::Listen() {
    Keep(game->PachinkoScoreUpdate.Subscribe([this] { UpdateUI(); }));
}

void PachinkoUI::UpdateUI() {
    // There are no tallies before the first run, hence the plain "0". After a run the prompt shows
    // 0 as well, because Tally has counted the score down.
    if (ScoreText)
        ScoreText->text = game->stats ? fmt::format("{0}", game->stats->Score) : "0";
}

void PachinkoUI::TextFloat(std::string message, engine::Vec2 worldPosition) {
    if (!FloatCanvas)
        return;
    const engine::Camera& camera = GetEngine().MainCamera();
    // Starts half a unit above the point, so the text does not cover the spot where the thing
    // died.
    const engine::Vec2 at = camera.WorldToScreen(worldPosition + engine::Vec2{0.0f, 0.5f});
    SpawnTextFloat(GetScene(), FloatCanvas, at, std::move(message), kHoneyColor, 56.0f);
}

// --- the bet stepper ---

void BetPanel::AddBet() {
    // Stops at the maximum; with CurrentMaxBet at 1 the bet cannot move.
    CurrentBet = std::min(CurrentMaxBet, CurrentBet + 1);
    UpdateText();
}

void BetPanel::RemoveBet() {
    CurrentBet = std::max(1, CurrentBet - 1);
    UpdateText();
}

void BetPanel::UpdateText() {
    if (CurrentBetText)
        CurrentBetText->text = fmt::format("{0}/{1}", CurrentBet, CurrentMaxBet);
}

// --- the controller ---

void PachinkoGame::Awake() {
    // The listener captures this object, so OnDestroy has to take it off the physics world again.
    GetEngine().Physics().SetContactListener(
        [this](const engine::ContactEvent& e) { OnContact(e); });
    Keep(GetEngine().DumpRequested.Subscribe(
        [this](nlohmann::ordered_json& j) { j["mission"] = Describe(); }));
}

namespace {

const char* StateName(PachinkoGameState state) {
    switch (state) {
        case PachinkoGameState::StartPrompt:
            return "StartPrompt";
        case PachinkoGameState::Playing:
            return "Playing";
        case PachinkoGameState::GameOver:
            return "GameOver";
        case PachinkoGameState::CoolingDown:
            return "CoolingDown";
    }
    return "";
}

}  // namespace

// The order of mixing is part of the result: bees, then pins, then animals, each in child order.
// Destroyed objects are left out even though they remain children until the frame ends. Pins and
// animals add their hit points, so a hit that moves nothing still changes the digest.
uint64_t PachinkoGame::BodyDigest() const {
    StateDigest digest;
    const engine::PhysicsWorld& physics = GetEngine().Physics();
    auto body = [&](engine::BodyId id) {
        const engine::Vec2 at = physics.Position(id);
        digest.Quantised(at.x);
        digest.Quantised(at.y);
    };
    ForEachLive(spawner->Container, [&](engine::Object& o) {
        if (auto* bee = dynamic_cast<PachinkoBee*>(&o))
            body(bee->Body());
    });
    for (const engine::Object* container : {pinSpanwer->Container, BearContainer})
        ForEachLive(container, [&](engine::Object& o) {
            if (auto* thing = dynamic_cast<Hittable*>(&o)) {
                body(thing->Body());
                digest.Int(thing->HitPoints);
            }
        });
    return digest.Value();
}

// Reads the live tallies, so during the results the score and flowers fall towards 0 while the
// crystals rise. Before the first run `stats` is null and the score 0. timeLeft can be slightly
// below 0 once time is up.
nlohmann::ordered_json PachinkoGame::Describe() const {
    nlohmann::ordered_json j;
    j["state"] = StateName(State);
    j["timeLeft"] = TimeLeft;
    j["score"] = stats ? stats->Score : 0;
    if (stats) {
        j["stats"] = {{"Flowers", stats->Flowers},
                      {"Birds", stats->Birds},
                      {"Bears", stats->Bears},
                      {"Score", stats->Score},
                      {"Crystals", stats->Crystals}};
    } else {
        j["stats"] = nullptr;
    }
    j["bees"] = spawner->BeesInFlight();
    j["pins"] = CountLive(pinSpanwer->Container);
    j["animals"] = AnimalCount();
    j["boosting"] = boosting;
    j["boostCooldown"] = BoostCooldownTime;
    j["aim"] = AimSlider->value;
    j["counting"] = Results->Counting();
    j["bodyHash"] = FormatDigest(BodyDigest());
    return j;
}

void PachinkoGame::OnDestroy() {
    GetEngine().Physics().SetContactListener(nullptr);
}

// The death handler is in place before the first prompt, and so before any run can kill something.
// The shared services may be absent; the labels are then refreshed by Update alone.
void PachinkoGame::Start() {
    Keep(PachinkoUnitDied.Subscribe([this](Hittable& h) { OnUnitDied(h); }));
    if (SharedServices* shared = Shared())
        Keep(shared->DataChanged.Subscribe([this] { UpdateUI(); }));
    if (auto* curtain = GetScene().FindFirst<TransitionPanel>())
        curtain->ShowScreen();
    PromptToStart();
}

void PachinkoGame::OnContact(const engine::ContactEvent& e) {
    // Only the start of a solid touch counts, so a bee resting on a pin does not drain it step
    // after step.
    if (e.kind != engine::ContactEvent::Kind::Begin || e.isTrigger)
        return;
    // The bodies carry raw handles, not pointers. An object that has gone resolves to null, both
    // casts then fail and the contact is ignored.
    engine::Object* a = engine::Handle<engine::Object>::FromRawUnchecked(e.userA).Get();
    engine::Object* b = engine::Handle<engine::Object>::FromRawUnchecked(e.userB).Get();
    auto* bee = dynamic_cast<PachinkoBee*>(a);
    auto* thing = dynamic_cast<Hittable*>(b);
    // Physics may report the pair either way round, so the swapped order is tried too.
    if (!bee || !thing) {
        bee = dynamic_cast<PachinkoBee*>(b);
        thing = dynamic_cast<Hittable*>(a);
    }
    // A destroyed bee exists until the end of the frame but may no longer take hit points.
    if (bee && thing && !bee->IsDestroyed())
        thing->OnBeeContact(*bee);
}

// Serves both the scene's start and the return from the results, so it resets everything a run
// leaves behind on screen: panels, aim, camera, launcher and cooldown. Setting the state here is
// what lets StartGame and Escape work again.
void PachinkoGame::PromptToStart() {
    Show(Results ? Results->Panel : nullptr, false);
    Show(ContinuePrompt, false);
    StartPrompt->StartSwarmCost = tuning.StartSwarmCost;
    StartPrompt->PromptStart();
    AimSlider->interactable = false;
    AimSlider->SetValue(0.5f);
    PachinkoScoreUpdate.Invoke();
    pinchZoom->ResetCamPos();
    spawner->Shooting = false;
    Show(StartButton, true);
    State = PachinkoGameState::StartPrompt;
    BoostCooldownTime = 0;
}

// The state test makes a second click harmless: the first one leaves StartPrompt, so only one
// swarm is spent per run.
void PachinkoGame::StartGame() {
    if (State != PachinkoGameState::StartPrompt || Swarms() < StartPrompt->StartSwarmCost)
        return;
    Show(StartPrompt->Panel, false);
    StartPrompt->Started();
    AimSlider->interactable = true;
    Show(StartButton, false);
    TimeLeft = StartTime;
    // Replaces the tallies the results screen pointed to. That is sound here because StartPrompt
    // is reached only at scene start or after checkout has finished with them.
    stats = PachinkoStats{};
    spawner->Shooting = true;
    spawner->SpawnTimer = -2;
    pinSpanwer->ResetPins();
    SpawnEnemy();
    State = PachinkoGameState::Playing;
    sounds->PlaySound(sounds->GameStart);
}

void PachinkoGame::Update() {
    if (GetEngine().Input().KeyDown(engine::Key::Escape) &&
        State == PachinkoGameState::StartPrompt) {
        BackToMenu();
    }
    if (State == PachinkoGameState::Playing) {
        const float dt = GetEngine().Time().DeltaTime();
        TimeLeft -= dt;
        // PromptEndGame does not set the state itself; CoolDownRoutine does so before its first
        // wait, and that change keeps this test from ending the run again.
        if (TimeLeft < 0)
            PromptEndGame();
        // Runs only during play, so a continued run picks the cooldown up where it stood. Clamping
        // gives an exact 0, which UpdateUI compares against.
        BoostCooldownTime = std::max(0.0f, BoostCooldownTime - dt);
    }
    UpdateUI();
}

void PachinkoGame::UpdateUI() {
    // Time can dip below 0 on the last frame and is clamped so that no negative clock shows. 39.7
    // seconds read "00:39"; minutes wrap at 60.
    const int whole = static_cast<int>(std::floor(std::max(0.0f, TimeLeft)));
    TimeLeftText->text = fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
    BoostingButton->interactable =
        State == PachinkoGameState::Playing && !boosting && BoostCooldownTime <= 0;
    // The fraction is cut off: 7.9 shows as 7, and the last second shows as 0 before "Ready"
    // appears.
    BoostCountDownText->text = BoostCooldownTime == 0
                                   ? std::string("Ready")
                                   : fmt::format("{0}", static_cast<int>(BoostCooldownTime));
    // The bar fills as the wait runs out: 2 seconds left of 8 give 0.75. A maximum of 0 would
    // divide by zero, so it counts as full.
    if (BoostCooldownFill)
        BoostCooldownFill->SetValueWithoutNotify(
            BoostCooldownTimeMax > 0 ? 1.0f - BoostCooldownTime / BoostCooldownTimeMax : 1.0f);
    if (State == PachinkoGameState::StartPrompt && StartPrompt->SwarmText)
        StartPrompt->SwarmText->text = fmt::format("Swarms: {0}", Swarms());
}

void PachinkoGame::BoostClick() {
    // The same conditions as the button's in UpdateUI, tested again because the button is only
    // brought up to date once a frame or on a data change.
    if (State != PachinkoGameState::Playing || boosting || BoostCooldownTime > 0)
        return;
    State = PachinkoGameState::Playing;
    GameLoader::MarkChanged();
    InvokeDataChanged();
    boosting = true;
    boostRoutine_ = StartRoutine(BoostRoutine(this));
}

// The cooldown starts together with the boost, not after it: with 8 and 2 seconds the button
// returns 6 seconds after the boost ends. At intervals of 0.1 instead of 0.5, two seconds throw
// about 20 bees rather than 4.
engine::Routine PachinkoGame::BoostRoutine(PachinkoGame* self) {
    self->BoostCooldownTime = self->BoostCooldownTimeMax;
    self->spawner->Shooting = true;
    self->AimSlider->interactable = true;
    self->spawner->SpawnInterval = self->tuning.BoostSpawnInterval;
    const engine::WaitSeconds boost{self->tuning.BoostSeconds};
    co_await boost;
    // Interval and flag are restored together; without the first the launcher would stay fast,
    // without the second no further boost could start.
    self->spawner->SpawnInterval = self->tuning.SpawnInterval;
    self->boosting = false;
}

void PachinkoGame::PromptEndGame() {
    sounds->PlaySound(sounds->OutOfTime);
    AimSlider->interactable = false;
    AimSlider->SetValue(0.5f);
    PachinkoScoreUpdate.Invoke();
    spawner->Shooting = false;
    StartRoutine(CoolDownRoutine(this));
}

engine::Routine PachinkoGame::CoolDownRoutine(PachinkoGame* self) {
    self->State = PachinkoGameState::CoolingDown;
    // Bees still in the air keep scoring until the last one is gone.
    PachinkoSpawner* spawner = self->spawner;
    // The wait comes to an end because the launcher is already off and each bee leaves below the
    // field or when its life runs out.
    const engine::WaitUntil lastBee{[spawner] { return spawner->BeesInFlight() == 0; }};
    co_await lastBee;
    self->ContinueButton->interactable = Swarms() >= self->continueSwarmCost;
    self->ContinueButtonText->text = fmt::format("{0} Swarm", self->continueSwarmCost);
    if (self->ContinueScoreText)
        self->ContinueScoreText->text =
            fmt::format("Score: {0}", self->stats ? self->stats->Score : 0);
    Show(self->ContinuePrompt, true);
}

// Goes on with the same run: tallies, pins and animals stay as they are, and only the clock
// returns to the full StartTime. StartGame, by contrast, clears the tallies and refills the field.
void PachinkoGame::ContinueClick() {
    if (State != PachinkoGameState::CoolingDown || Swarms() < continueSwarmCost)
        return;
    if (auto& save = GameLoader::GameSaveData())
        (void)ContinueMission(*save, continueSwarmCost);
    InvokeDataChanged();
    sounds->PlaySound(sounds->Continue);
    Show(ContinuePrompt, false);
    Show(StartPrompt->Panel, false);
    AimSlider->interactable = true;
    Show(StartButton, false);
    TimeLeft = StartTime;
    spawner->Shooting = true;
    State = PachinkoGameState::Playing;
}

void PachinkoGame::QuitClick() {
    // The state stays CoolingDown while the results are up, so the visible panel is what shows
    // that this run has been settled. Without this test a second call would pay it again.
    const bool resultsShown = Results->Panel && Results->Panel->ActiveSelf();
    if (State != PachinkoGameState::CoolingDown || !stats || resultsShown)
        return;
    // Must come before CheckoutRoutine, which counts score and flowers down to 0; paying
    // afterwards would pay nothing.
    if (auto& save = GameLoader::GameSaveData())
        (void)EndMission(*save, stats->Score, stats->Flowers);
    InvokeDataChanged();
    Show(ContinuePrompt, false);
    spawner->ClearBees();
    ClearBear();
    sounds->PlaySound(sounds->Results);
    Show(Results->Panel, true);
    // Passes a pointer into the optional itself. It holds until the next StartGame, which cannot
    // happen before the callback has brought the prompt back.
    Results->CheckoutRoutine(&*stats, [this] { PromptToStart(); });
}

void PachinkoGame::BackToMenu() {
    // The scene lives on while the curtain closes, so Escape could come again; the flag lets only
    // the first call load the menu.
    if (leaving_)
        return;
    leaving_ = true;
    PlayMenuSound("BackClick");
    GameLoader::MarkChanged();
    engine::Engine* engine = &GetEngine();
    // Captures the engine rather than this object, since the callback replaces the scene this
    // object belongs to.
    TransitionPanel::HideAnimation(*engine, [engine] {
        engine->LoadScene(MainMenuScript::MainMenuSceneName, engine::LoadMode::Single);
    });
}

void PachinkoGame::SpawnEnemy() {
    // Only a draw of 0 brings a bear, which makes bears the rare case.
    const int r = GetEngine().Rng().Range(0, 10);
    if (r == 0) {
        SpawnBear();
    } else {
        SpawnHornet();
    }
}

AnimalEnemyScript* PachinkoGame::SpawnBear() {
    auto* bear = GetScene().Create<BearScript>();
    bear->SetName("Bear");
    bear->MainSprite = BearPicture;
    InitializeAnimal(*bear, tuning.Bear);
    return bear;
}

AnimalEnemyScript* PachinkoGame::SpawnHornet() {
    auto* hornet = GetScene().Create<HornetScript>();
    hornet->SetName("Hornet");
    hornet->MainSprite = HornetPicture;
    InitializeAnimal(*hornet, tuning.Hornet);
    return hornet;
}

// Hornets share the bears' container and spawn area, so ClearBear and AnimalCount cover both
// kinds. Initialze comes last: it picks the patrol points and puts the animal, by then fully set
// up, at the first of them.
void PachinkoGame::InitializeAnimal(AnimalEnemyScript& animal, const AnimalTuning& kind) {
    animal.SetParent(BearContainer);
    animal.sortingOrder = 3;
    animal.HittableType = HittableType::Animal;
    animal.Setup(kind.hit, this, engine::BodyType::Kinematic, kAnimalCategory);
    animal.Speed = kind.Speed;
    animal.threshold = kind.threshold;
    animal.HitSound = sounds->BeeHit;
    animal.DieSound = sounds->BearDie;
    animal.Initialze(BearSpawnArea);
}

void PachinkoGame::ClearBear() {
    DestroyChildren(BearContainer);
}

int PachinkoGame::AnimalCount() const {
    return CountLive(BearContainer);
}

void PachinkoGame::InvokePachinkoUnitDied(Hittable& hittable) {
    PachinkoUnitDied.Invoke(hittable);
}

// Scores a death in any state once a run has begun, which is how bees still falling in the
// cool-down count. Deaths without tallies are ignored.
void PachinkoGame::OnUnitDied(Hittable& hittable) {
    if (!stats)
        return;
    if (hittable.HittableType == HittableType::Flower) {
        stats->Flowers += 1;
        // Every 50th flower, at 50, 100 and so on, brings another animal. The count carries over a
        // continued run and starts from 0 with a new one.
        if (stats->Flowers % 50 == 0)
            SpawnEnemy();
    } else if (dynamic_cast<BearScript*>(&hittable)) {
        stats->Bears += 1;
    } else {
        stats->Birds += 1;
    }
    // Saturating, so a huge score stays at the largest int instead of wrapping to a negative one,
    // which would skip the crystal count.
    stats->Score = engine::SaturatingAdd(stats->Score, hittable.DiePoints);
    PachinkoScoreUpdate.Invoke();
}

}  // namespace game
