// The swarm mission played through its controller and its buttons: what a run costs and pays,
// when enemies come, the boost, hit points, the refill of the field, continuing, the checkout's
// skipping, and the same game from the same seed.
#include "mission/pachinko_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/preference_store.h"
#include "engine/ui.h"
#include "mission/pachinko_scene.h"
#include "record/game_loader.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"
#include "ui/dialogs.h"

namespace game {
namespace {

using engine::Button;
using engine::Engine;
using engine::NullPlatform;

// Each test plays the real mission scene on its own engine and store, opened with three swarms and
// seed 1. Tests that need other values, or a fresh run for each case of a table, call Open again.
class MissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::FreshTestDir("mission");
        Open(3, 1);
    }
    void TearDown() override {
        // Reset first, while the store's directory is still there; Open keeps the same order when
        // it replaces a run.
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }

    // A fresh run on the mission with `swarms` swarms, stored in a fresh store.
    void Open(int swarms, uint64_t seed) {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        GameLoader::SetStore(store_.get());
        // The seed decides the engine's random numbers, so a test repeats exactly. Replacing the
        // engine also ends the scene of the last Open, and pointers to its pins, animals or
        // buttons must not be kept across the call.
        engine = std::make_unique<Engine>(platform, seed);
        GameLoader::WriteOnFramesOf(*engine);
        engine->Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        // The save and its swarms are set before the scene is loaded, because the start panel
        // decides from them whether Start can be pressed.
        GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
        Run().SwarmCount = swarms;
        // An empty scene under the name the mission leaves for, so that leaving has somewhere to
        // arrive.
        engine->RegisterScene("Main", [](engine::Scene&) {});
        // The builder stores the new controller and reward canvas in the fixture, so game and
        // reward point into the scene loaded last.
        engine->RegisterScene("Pachinko", [this](engine::Scene& s) {
            game = BuildPachinkoScene(s);
            reward = CreateRewardCanvas(s);
        });
        engine->LoadScene("Pachinko");
        RunSeconds(1.2);  // the curtain opens
    }
    RunData& Run() { return GameLoader::GameSaveData()->CurrentRunData; }
    void RunSeconds(double seconds) {
        // Sixty frames make a second, so 1.2 s is 72 frames. Rounding to the nearest frame keeps a
        // product that lands just under a whole number from losing one.
        engine->RunFrames(static_cast<int>(std::lround(seconds * 60)));
    }
    Button* Find(const char* label) { return engine->UI().FindVisibleButton(label); }
    // Costs two frames of game time, one with the pointer down and one after its release. Tests
    // with tight timings have to allow for them.
    void Tap(engine::Vec2 at) {
        engine->Input().PressPointer(at);
        engine->Frame();
        engine->Input().ReleasePointer();
        engine->Frame();
    }
    // Fails when no such button is visible, but presses a disabled one all the same; the test
    // without swarms relies on that.
    void Tap(const char* label) {
        Button* b = Find(label);
        ASSERT_NE(b, nullptr) << label;
        Tap(b->ScreenRect().Center());
    }
    // A run with no bees launched, so that only the test kills things.
    void StartQuietRun() {
        Tap("Start");
        ASSERT_EQ(game->State, PachinkoGameState::Playing);
        // Soon enough after the tap, since the first bee of a run leaves only after about 2.5 s.
        // The run's clock goes on as usual.
        game->spawner->Shooting = false;
    }
    // The living pins in the container's order. Destroyed ones may still be listed there and are
    // left out. The pointers are good only until a pin dies, so tests ask again after each kill.
    std::vector<FlowerPin*> Pins() {
        std::vector<FlowerPin*> pins;
        for (const auto& h : game->pinSpanwer->Container->Children())
            if (auto* pin = dynamic_cast<FlowerPin*>(h.Get()); pin && !pin->IsDestroyed())
                pins.push_back(pin);
        return pins;
    }
    // Bears and hornets alike, under the same rule as Pins: destroyed ones are left out and the
    // result is not to be kept past a death.
    std::vector<AnimalEnemyScript*> Animals() {
        std::vector<AnimalEnemyScript*> animals;
        for (const auto& h : game->BearContainer->Children())
            if (auto* a = dynamic_cast<AnimalEnemyScript*>(h.Get()); a && !a->IsDestroyed())
                animals.push_back(a);
        return animals;
    }
    FlowerPin* PlacePin(engine::Vec2 at, const HittableTuning& values) {
        auto* pin = engine->ActiveScene()->Create<FlowerPin>();
        // Put into the field's own container, so Pins() finds it like a pin the spawner made.
        // Position comes before Setup, which is told the body type and collision category.
        pin->SetParent(game->pinSpanwer->Container);
        pin->SetPosition({at.x, at.y, 0});
        pin->Setup(values, game, engine::BodyType::Static, kPinCategory);
        return pin;
    }
    // Runs the results until OK can be pressed (or gives up after a minute).
    void WaitForCheckout() {
        for (int i = 0; i < 3600 && game->Results->Counting(); ++i)
            engine->Frame();
        ASSERT_FALSE(game->Results->Counting());
    }

    // The save game as the store holds it now: what a player killed now would find.
    SaveData Stored() {
        const auto text = store_->GetString(GameLoader::SaveFileKey);
        EXPECT_TRUE(text);
        return text ? GameLoader::SaveDataFromString(*text) : SaveData{};
    }
    // Lets a quiet run's time run out.
    void EndRun() {
        // Less than one frame of 1/60 s, so the clock runs out on the next frame. With no bees in
        // the air, the half second after it is enough for the panel with Quit and Continue to come
        // up.
        game->TimeLeft = 0.01f;
        RunSeconds(0.5);
        ASSERT_EQ(game->State, PachinkoGameState::CoolingDown);
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    NullPlatform platform;
    // Built on platform, which is declared before it and so outlives it, as does the store.
    std::unique_ptr<Engine> engine;
    PachinkoGame* game = nullptr;
    RewardCanvas* reward = nullptr;
};

TEST_F(MissionTest, TheCheckoutPaysAHundredPointsACrystalAndFlashesOnlyAPayment) {
    struct Case {
        int score, flowers, crystals;
    };
    // A flower is worth one more point in the count, and only whole hundreds pay: 299 + 1 = 300
    // gives 3 crystals, 650 + 50 = 700 gives 7, and 99 gives none.
    const Case cases[] = {{299, 1, 3}, {99, 0, 0}, {0, 0, 0}, {100, 0, 1}, {650, 50, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Open(3, 1);
        // Starting from 5 instead of 0 shows that the pay is added to what the player had: 3
        // crystals make 8.
        GameLoader::GameSaveData()->PremiumCurrency = 5;
        StartQuietRun();
        game->stats->Score = c.score;
        game->stats->Flowers = c.flowers;
        game->TimeLeft = 0.01f;
        RunSeconds(0.5);
        ASSERT_EQ(game->State, PachinkoGameState::CoolingDown);
        Tap("Quit");
        WaitForCheckout();
        EXPECT_EQ(game->stats->Crystals, c.crystals);
        EXPECT_EQ(game->Results->HoneyText->text, "Crystals Gained: " + std::to_string(c.crystals));
        Tap("OK");
        EXPECT_EQ(reward->IsFlashing(), c.crystals > 0);
        // Long enough for a flash to end and the start panel to return, and harmless when there
        // was no flash.
        RunSeconds(4);
        EXPECT_EQ(GameLoader::GameSaveData()->PremiumCurrency, 5 + c.crystals);
        EXPECT_EQ(game->State, PachinkoGameState::StartPrompt);
        EXPECT_NE(Find("Start"), nullptr);
    }
}

// The count pays the run out (the stats run down to nothing, as the dump shows), while the panel
// keeps the run's figures: its flowers, hornets and bears, the score with the flowers' points in
// it, and the crystals it paid.
TEST_F(MissionTest, TheResultsStillShowTheRunsFiguresAfterTheCount) {
    struct Case {
        int score, flowers, hornets, bears, crystals;
    };
    // The third case ends at 40 + 12 = 52 points, short of a hundred: it pays nothing, and the
    // half-filled crystal must not stay on show.
    const Case cases[] = {
        {299, 1, 2, 1, 3}, {650, 50, 7, 0, 7}, {40, 12, 0, 0, 0}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Open(3, 1);
        StartQuietRun();
        *game->stats = {c.flowers, c.hornets, c.bears, c.score, 0};
        EndRun();
        Tap("Quit");
        CheckoutScreen& results = *game->Results;
        // Read before the count has begun, so the flowers' points are not in it yet. For the first
        // case the text goes from 299 here to 300 after the count.
        EXPECT_EQ(results.ScoreText->text, "Score: " + std::to_string(c.score)) << "at the start";
        WaitForCheckout();
        EXPECT_EQ(results.FlowersText->text, "Flowers: " + std::to_string(c.flowers));
        EXPECT_EQ(results.BirdText->text, "Hornets: " + std::to_string(c.hornets));
        EXPECT_EQ(results.BearText->text, "Bears: " + std::to_string(c.bears));
        EXPECT_EQ(results.ScoreText->text, "Score: " + std::to_string(c.score + c.flowers));
        EXPECT_EQ(results.HoneyText->text, "Crystals Gained: " + std::to_string(c.crystals));
        EXPECT_FALSE(results.CrystalFill->ActiveSelf()) << "no part-crystal left pending";
        EXPECT_EQ(game->stats->Flowers, 0);
        EXPECT_EQ(game->stats->Score, 0);
        EXPECT_EQ(game->stats->Crystals, c.crystals);
        // Only flowers and score are run down by the count; the kills stay in the stats.
        EXPECT_EQ(game->stats->Birds, c.hornets);
        EXPECT_EQ(game->stats->Bears, c.bears);
    }
}

// What the field shows as a hornet is counted and shown as one; a bear as a bear.
TEST_F(MissionTest, KilledHornetsAndBearsAreCountedAsSuch) {
    StartQuietRun();
    // Takes away the enemy that a run starts with. Destroy, unlike Die, adds neither a kill nor
    // points, so the counts below come from the three animals spawned here.
    for (AnimalEnemyScript* animal : Animals())
        animal->Destroy();
    AnimalEnemyScript* hornets[] = {game->SpawnHornet(), game->SpawnHornet()};
    AnimalEnemyScript* bear = game->SpawnBear();
    engine->Frame();
    int points = 0;
    for (AnimalEnemyScript* animal : {hornets[0], hornets[1], bear}) {
        // Read before Die, since the animal may be gone once the frame has run.
        points += animal->DiePoints;
        animal->Die();
        engine->Frame();
    }
    EXPECT_EQ(game->stats->Birds, 2);
    EXPECT_EQ(game->stats->Bears, 1);
    EndRun();
    Tap("Quit");
    WaitForCheckout();
    EXPECT_EQ(game->Results->BirdText->text, "Hornets: 2");
    EXPECT_EQ(game->Results->BearText->text, "Bears: 1");
    // No flower died in this run, so the score is just the sum of the animals' points.
    EXPECT_EQ(game->Results->ScoreText->text, "Score: " + std::to_string(points));
}

// A run's swarms and its crystals are stored in the frame they are taken or earned, so leaving
// the game in the middle of a run (or of its results) neither makes the run free nor loses its
// pay.
TEST_F(MissionTest, WhatARunCostsAndPaysIsStoredTheMomentItIsTakenOrEarned) {
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int crystals;
        // The actions capture the fixture and not the controller: Open makes a new game for each
        // case, and they must reach the current one.
        std::function<void()> act;
        int swarmsStored, crystalsStored;
    };
    // Each run opens with 3 swarms. The start takes one and leaves 2, a continuation takes another
    // and leaves 1. The third case pays 650 + 50 = 700 points, 7 crystals on top of 5, so 12. In
    // the last, 5 crystals on top of two below the largest int would overflow, and the sum stops
    // at that largest value.
    const Case cases[] = {
        {"the start", 5, [this] { Tap("Start"); }, 2, 5},
        {"a continuation", 5,
         [this] {
             StartQuietRun();
             EndRun();
             Tap("Continue");
             EXPECT_EQ(game->State, PachinkoGameState::Playing);
         },
         1, 5},
        {"the results", 5,
         [this] {
             StartQuietRun();
             game->stats->Score = 650;
             game->stats->Flowers = 50;
             EndRun();
             Tap("Quit");
             EXPECT_TRUE(game->Results->Counting());
         },
         2, 12},
        {"the results at the most crystals", kMost - 2,
         [this] {
             StartQuietRun();
             game->stats->Score = 500;
             EndRun();
             Tap("Quit");
         },
         2, kMost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(3, 1);
        GameLoader::GameSaveData()->PremiumCurrency = c.crystals;
        c.act();
        // Read right after the action. For the results this is while the count still runs, so the
        // pay must have been stored when Quit was pressed and not when OK is.
        const SaveData stored = Stored();
        EXPECT_EQ(stored.CurrentRunData.SwarmCount, c.swarmsStored);
        EXPECT_EQ(stored.PremiumCurrency, c.crystalsStored);
        // Counting up and taking them with OK changes nothing more.
        if (game->Results->Panel->ActiveSelf()) {
            WaitForCheckout();
            Tap("OK");
            RunSeconds(4);
            EXPECT_EQ(GameLoader::GameSaveData()->PremiumCurrency, c.crystalsStored);
            EXPECT_EQ(Stored().PremiumCurrency, c.crystalsStored);
        }
    }
}

TEST_F(MissionTest, EveryFiftiethFlowerBringsAnEnemyAndAnimalsDoNotCount) {
    StartQuietRun();
    ASSERT_EQ(Animals().size(), 1u) << "a run starts with one enemy";
    int points = 0;
    // Asks for the pins again for every kill, because the pointer from the last round is dead. The
    // field is refilled as things die, so a hundred kills do not run it dry. Points are added up
    // before each death, to be compared with the score at the end.
    auto killFlowers = [&](int n) {
        for (int k = 0; k < n; ++k) {
            points += Pins().front()->DiePoints;
            Pins().front()->Die();
            engine->Frame();
        }
    };
    killFlowers(49);
    EXPECT_EQ(Animals().size(), 1u);
    // The 50th death of the run, but an animal's. If animals counted, a new enemy would appear
    // here instead of with the next flower.
    points += Animals().front()->DiePoints;
    Animals().front()->Die();
    engine->Frame();
    EXPECT_EQ(Animals().size(), 0u);
    EXPECT_EQ(game->stats->Flowers, 49);
    killFlowers(1);
    EXPECT_EQ(Animals().size(), 1u) << "the 50th flower";
    killFlowers(49);
    EXPECT_EQ(Animals().size(), 1u);
    killFlowers(1);
    EXPECT_EQ(Animals().size(), 2u) << "the 100th flower";
    EXPECT_EQ(game->stats->Flowers, 100);
    EXPECT_EQ(game->stats->Score, points) << "pins and animals score alike";
}

TEST_F(MissionTest, ABoostFiresFastForTwoSecondsAndCoolsDownFromItsStart) {
    Tap("Start");
    std::vector<double> launches;
    uint64_t last = 0;
    // Runs frame by frame and notes the time at which each bee is first seen. Creation indices
    // grow, so a bee above the highest one seen so far is new, and no bee is noted twice.
    auto watch = [&](double seconds) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) {
            engine->Frame();
            for (PachinkoBee* bee : engine->ActiveScene()->All<PachinkoBee>())
                if (bee->CreationIndex() > last) {
                    last = bee->CreationIndex();
                    launches.push_back(engine->Time().Time());
                }
        }
    };
    // The launcher counts the frame of the press too: it runs after the press in that frame.
    const double started = engine->Time().Time() - engine->Time().DeltaTime();
    watch(2.6);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_GT(launches[0] - started, 2.5) << "the first bee leaves after just over 2.5 s";
    EXPECT_LT(launches[0] - started, 2.52);

    launches.clear();
    Tap("Boost");
    // Taken after the tap's two frames, so a little later than the true start of the boost. The
    // margins of 0.2 s and 0.3 s further down cover the difference.
    const double boosted = engine->Time().Time();
    EXPECT_FALSE(Find("Boost")->interactable);
    // Stays inside the two seconds of the boost, where bees leave every 0.1 s.
    watch(1.9);
    ASSERT_GE(launches.size(), 10u);
    for (size_t k = 1; k < launches.size(); ++k)
        EXPECT_NEAR(launches[k] - launches[k - 1], 0.1, 0.02);
    launches.clear();
    watch(2.0);
    ASSERT_GE(launches.size(), 3u);
    // Starts at the second gap: the first may reach from the boost's last bee to the first at
    // normal pace, and so fits neither interval.
    for (size_t k = 2; k < launches.size(); ++k)
        EXPECT_NEAR(launches[k] - launches[k - 1], 0.5, 0.02);
    // Waits until about 0.2 s before the cooldown ends, counted from the press and not from the
    // end of the boost. The 0.3 s that follow then carry it past the end.
    RunSeconds(game->BoostCooldownTimeMax - (engine->Time().Time() - boosted) - 0.2);
    EXPECT_FALSE(Find("Boost")->interactable);
    EXPECT_NE(game->BoostCountDownText->text, "Ready");
    RunSeconds(0.3);
    EXPECT_TRUE(Find("Boost")->interactable);
    EXPECT_EQ(game->BoostCountDownText->text, "Ready");
}

TEST_F(MissionTest, BeesHitOnlyBelowTheirCollisionHeightAndAPinWithoutHitPointsDiesAtOnce) {
    StartQuietRun();
    // Empties the field so that the falling bee can meet only the two pins placed below. The
    // bodies go at once, ahead of the destruction, and PinCount is set by hand to match.
    for (FlowerPin* pin : Pins()) {
        pin->RemoveBody();
        pin->Destroy();
    }
    engine->Frame();
    game->pinSpanwer->PinCount = 0;
    const float launchY = game->spawner->Position().y;
    // Halfway between the two pins: one hangs 1.5 under the launcher, above this height, and the
    // other 5 under it, below this height.
    game->tuning.CollisionStartYThreshold = launchY - 3.0f;
    game->spawner->MinH = game->spawner->MaxH = 0;  // straight down
    // The first value is the hit points. With 0, a single hit takes the pin below zero, which is
    // what kills it.
    HittableTuning tough{5, 1, 0.3f, 0.3f}, frail{0, 1, 0.3f, 0.3f};
    FlowerPin* above = PlacePin({0, launchY - 1.5f}, tough);
    // A handle and not a pointer, because this pin is expected to die: the handle then gives null,
    // where a pointer would dangle.
    const engine::Handle<FlowerPin> below = PlacePin({0, launchY - 5.0f}, frail);
    // Launched by hand, as the quiet run has the launcher's own shooting switched off.
    game->spawner->Shoot();
    RunSeconds(3);
    EXPECT_EQ(above->HitPoints, 5) << "passed through while above the collision height";
    EXPECT_FALSE(below.Get()) << "died at the first touch and left play";
    EXPECT_EQ(game->stats->Flowers, 1);
}

TEST_F(MissionTest, AHitTintsForASecondAndTheThresholdIsBelowZero) {
    StartQuietRun();
    // Two hit points against a damage of 1: the contacts bring it to 1, then 0, and the pin stands
    // until a third takes it to -1.
    FlowerPin* pin = PlacePin({0, 0}, HittableTuning{2, 1, 0.3f, 0.3f});
    // The contacts are called directly with a bee outside the scene, so no physics step can add a
    // hit between them.
    PachinkoBee bee;
    bee.Damage = 1;
    pin->OnBeeContact(bee);
    pin->OnBeeContact(bee);
    EXPECT_EQ(pin->HitPoints, 0);
    EXPECT_FALSE(pin->IsDestroyed()) << "at zero it still stands";
    const engine::Color tint = pin->MainSpriteColor, end = pin->HitColorEnd;
    EXPECT_NEAR(tint.g, end.g, 1e-5f) << "fully hurt: the end colour";
    EXPECT_NEAR(tint.b, end.b, 1e-5f);
    RunSeconds(1.1);
    EXPECT_EQ(pin->MainSpriteColor, engine::Color::White());
    pin->OnBeeContact(bee);
    EXPECT_TRUE(pin->IsDestroyed());
    pin->OnBeeContact(bee);  // a second contact in the same step scores nothing more
    engine->Frame();
    EXPECT_EQ(game->stats->Flowers, 1);
}

TEST_F(MissionTest, AKilledPinIsReplacedAtTheNextDeathAnAnimalsToo) {
    StartQuietRun();
    // PinCount goes down a moment after the death itself, so the refill made at a death still
    // counts the dying pin and finds nothing missing. The gap is filled at the next death,
    // whichever kind it is.
    const int full = game->pinSpanwer->PinCount;
    ASSERT_EQ(static_cast<int>(Pins().size()), full);
    Pins().front()->Die();
    engine->Frame();
    EXPECT_EQ(static_cast<int>(Pins().size()), full - 1) << "counted while it died";
    Animals().front()->Die();
    engine->Frame();
    EXPECT_EQ(static_cast<int>(Pins().size()), full);
}

TEST_F(MissionTest, TheAimSliderSetsTheSidewaysPush) {
    PachinkoSpawner& s = *game->spawner;
    // A straight line from MinH to MaxH. The last case holds only because the two are opposite:
    // 0.75 MinH + 0.25 MaxH is half of MinH when MaxH is -MinH.
    const std::pair<float, float> cases[] = {
        {0.0f, s.MinH}, {0.5f, (s.MinH + s.MaxH) / 2}, {1.0f, s.MaxH}, {0.25f, s.MinH * 0.5f}};
    for (const auto& [aim, force] : cases) {
        game->AimSlider->SetValue(aim);
        EXPECT_FLOAT_EQ(s.HorizontalForce(), force) << aim;
    }
}

TEST_F(MissionTest, ContinuingKeepsScorePinsAndAnimalsAndGivesTheTimeAgain) {
    Tap("Start");
    // A real run this time, with its bees, so that there is a score to keep.
    RunSeconds(8);
    game->TimeLeft = 0.01f;
    RunSeconds(0.1);
    ASSERT_EQ(game->State, PachinkoGameState::CoolingDown);
    // Bees still in the air play on after the time is up, and the prompt waits for the last of
    // them. Up to 20 s are allowed for that.
    for (int i = 0; i < 1200 && !game->ContinuePrompt->ActiveSelf(); ++i)
        engine->Frame();
    ASSERT_TRUE(game->ContinuePrompt->ActiveSelf()) << "once the last bee is gone";
    const int score = game->stats->Score;
    const std::vector<FlowerPin*> pins = Pins();
    const std::vector<AnimalEnemyScript*> animals = Animals();
    EXPECT_GT(score, 0);
    // Two swarms are left at this point, so the label states the price and not the stock.
    EXPECT_EQ(game->ContinueButtonText->text, "1 Swarm");
    Tap("Continue");
    EXPECT_EQ(game->State, PachinkoGameState::Playing);
    EXPECT_EQ(Run().SwarmCount, 1);
    // The tap's frames have already used a little of the new time, at most two sixtieths of a
    // second, which the tolerance allows for.
    EXPECT_NEAR(game->TimeLeft, game->StartTime, 0.05f);
    EXPECT_EQ(game->stats->Score, score);
    // Pointers are compared, not numbers: the same pins and animals must still be there, not an
    // equal set built anew.
    EXPECT_EQ(Pins(), pins);
    EXPECT_EQ(Animals(), animals);
}

TEST_F(MissionTest, WithoutSwarmsNeitherStartNorContinueCanBePressed) {
    Open(0, 1);
    ASSERT_NE(Find("Start"), nullptr);
    EXPECT_FALSE(Find("Start")->interactable);
    Tap("Start");
    EXPECT_EQ(game->State, PachinkoGameState::StartPrompt);

    // The only swarm is spent on the start, so none is left to continue with, while Quit has to
    // stay open as the way out.
    Open(1, 1);
    Tap("Start");
    EXPECT_EQ(Run().SwarmCount, 0);
    game->spawner->Shooting = false;
    game->TimeLeft = 0.01f;
    RunSeconds(0.5);
    ASSERT_NE(Find("Continue"), nullptr);
    EXPECT_FALSE(Find("Continue")->interactable);
    EXPECT_TRUE(Find("Quit")->interactable);
}

TEST_F(MissionTest, EscapeLeavesOnlyFromTheStartPanel) {
    auto escape = [&] {
        engine->Input().PressKey(engine::Key::Escape);
        engine->Frame();
        engine->Input().ReleaseKey(engine::Key::Escape);
        // Time enough for a change of scene to finish, so a name that is still Pachinko means that
        // no change was begun.
        RunSeconds(1.5);
    };
    StartQuietRun();
    escape();
    EXPECT_EQ(engine->ActiveScene()->Name(), "Pachinko") << "during play";
    game->TimeLeft = 0.01f;
    RunSeconds(0.5);
    Tap("Quit");
    escape();
    EXPECT_EQ(engine->ActiveScene()->Name(), "Pachinko") << "at the results";
    WaitForCheckout();
    Tap("OK");
    ASSERT_EQ(game->State, PachinkoGameState::StartPrompt);
    escape();
    EXPECT_EQ(engine->ActiveScene()->Name(), "Main");
}

TEST_F(MissionTest, ATapSkipsTheWaitsOfTheCurrentTallyStepOnly) {
    StartQuietRun();
    // 100 flowers on top of 1000 points make 1100, which is 11 crystals at the end.
    game->stats->Flowers = 100;
    game->stats->Score = 1000;
    game->TimeLeft = 0.01f;
    RunSeconds(0.5);
    Tap("Quit");
    RunSeconds(1.7);  // into the flower tally
    // These two checks make sure the tap lands in the middle of the flower tally. If the pace of
    // the count changes, they fail here and not in some misleading place later.
    ASSERT_GT(game->stats->Flowers, 0);
    ASSERT_LT(game->stats->Flowers, 100);
    Tap({540, 300});
    EXPECT_EQ(game->stats->Flowers, 0) << "the rest of the flowers at once";
    EXPECT_EQ(game->stats->Score, 1100);
    RunSeconds(0.6);  // the pause, then the score tally begins with its waits again
    // Two readings 0.2 s apart have to fall without reaching zero, which shows the score still
    // being counted at its own pace until the second tap.
    const int counting = game->stats->Score;
    EXPECT_GT(counting, 0);
    RunSeconds(0.2);
    EXPECT_LT(game->stats->Score, counting);
    EXPECT_GT(game->stats->Score, 0) << "still counting: the first tap did not skip it";
    Tap({540, 300});
    EXPECT_EQ(game->stats->Score, 0);
    EXPECT_EQ(game->stats->Crystals, 11);
}

TEST_F(MissionTest, TheCameraPansByDragsOnTheFieldOnlyAndKeepsItsZoomAndBounds) {
    StartQuietRun();
    engine::Camera& camera = engine->MainCamera();
    // The pointer is moved to its start before it is pressed, so the drag begins there and not
    // where the last one ended. Ten steps of one frame each imitate a finger, as the camera
    // follows the movement between frames.
    auto drag = [&](engine::Vec2 from, engine::Vec2 to) {
        engine->Input().MovePointer(from);
        engine->Input().PressPointer(from);
        engine->Frame();
        for (int k = 1; k <= 10; ++k) {
            engine->Input().MovePointer(from + (to - from) * (k / 10.0f));
            engine->Frame();
        }
        engine->Input().ReleasePointer();
        engine->Frame();
    };
    const engine::Vec2 start = camera.position;
    const engine::Rect aim = game->AimSlider->ScreenRect();
    drag(aim.Center(), aim.Center() + engine::Vec2{0, -600});
    EXPECT_EQ(camera.position, start) << "a drag that starts on the aim slider moves the aim";
    drag({540, 900}, {540, 1000});
    // Dragging 100 pixels down the screen moves the camera up by the same length in world units.
    EXPECT_NEAR(camera.position.y - start.y, 100 / camera.PixelsPerUnit(), 1e-3f)
        << "the grabbed point stays under the finger";
    // 1100 pixels, more than the bounds leave room for. The camera's centre may pass maxY by a
    // quarter of the height in view and stops exactly there.
    drag({540, 400}, {540, 1500});
    const engine::Rect view = camera.WorldView();
    EXPECT_FLOAT_EQ(camera.position.y, game->tuning.CameraBounds.maxY + view.h / 4)
        << "held at the bounds";

    // Q runs to one end of the zoom range and E then all the way back to the other. Each is held
    // for 120 frames, and the size must equal the limit exactly, without overshooting.
    for (auto [key, limit] : {std::pair{engine::Key::Q, game->pinchZoom->zoomOutMx},
                              std::pair{engine::Key::E, game->pinchZoom->zoomOutMin}}) {
        engine->Input().PressKey(key);
        engine->RunFrames(120);
        engine->Input().ReleaseKey(key);
        engine->Frame();
        EXPECT_EQ(camera.orthographicSize, limit);
    }
}

// The same seed and the same presses give the same game, body for body.
TEST_F(MissionTest, TheSameSeedAndInputGiveTheSameField) {
    // Opens a whole new run each time, so nothing but the seed and the presses is shared. Score
    // and digest are taken as values before the next Open replaces the game.
    auto play = [&] {
        Open(3, 7);
        Tap("Start");
        RunSeconds(4);
        game->AimSlider->SetValue(0.2f);
        Tap("Boost");
        RunSeconds(6);
        return std::make_pair(game->stats->Score, game->BodyDigest());
    };
    const auto first = play();
    const auto second = play();
    // Guards against an empty comparison: two runs in which nothing was hit would be equal as
    // well.
    EXPECT_GT(first.first, 0);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace game
