/*
 * Builds the pin-field mission in one pass and hands back its controller. Numbers come from
 * MissionTuning, which is read once into the controller; the walls, camera, launcher and pin
 * spawner then copy values from it or keep a pointer to it. The widgets made here are stored in
 * the fields of the objects that drive them, and button clicks go back to the controller through
 * subscriptions. Order matters: the controller exists before any physics body, the sounds before
 * the objects that borrow them, and the pin spawner gets its settings before it plants the first
 * field.
 */
#include "mission/pachinko_scene.h"

#include <string>

#include <fmt/format.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "mission/mission_pictures.h"
#include "mission/pachinko_game.h"
#include "ui/dialogs.h"
#include "ui/transition_panel.h"
#include "ui/widget_helpers.h"

namespace game {

namespace {

constexpr engine::Color kFieldTop = engine::Color::Rgb(0x5E9E4A);
constexpr engine::Color kFieldBottom = engine::Color::Rgb(0x2F6B3A);
constexpr engine::Color kRail = engine::Color::Rgb(0x8A5A2B);
constexpr engine::Color kRailLight = engine::Color::Rgb(0xC08A4E);
// The second argument is the opacity: at 0.86 the meadow still shows faintly through the bars.
constexpr engine::Color kBar = engine::Color::Rgb(0x2B2118, 0.86f);
constexpr engine::Color kPanelRim = engine::Color::Rgb(0x8A5A2B);
constexpr engine::Color kPanelFace = engine::Color::Rgb(0xFFF3C4);
constexpr engine::Color kInk = engine::Color::Rgb(0x2B2118);
constexpr engine::Color kGreen = engine::Color::Rgb(0x6FBF4A);
constexpr engine::Color kGrey = engine::Color::Rgb(0xB8AC98);

// The meadow the pins stand in, and the two rails that keep the bees in: drawn behind
// everything, and the rails are the field's walls for the physics.
class PachinkoBackdrop : public engine::Object {
public:
    // Distance from the centre line to the inner face of each rail, so the gap between the rails
    // is twice this. Build replaces the default with the tuned value.
    float wallX = 4.5f;
    // Ends of the physics walls in world units. They don't limit the drawing, where the rails run
    // the full height of the screen.
    float top = 9.0f, bottom = -11.0f;

    // Call once for each backdrop: a second call would overwrite body_, and OnDestroy could then
    // no longer reach the first body.
    void Build(float x) {
        wallX = x;
        engine::PhysicsWorld& physics = GetEngine().Physics();
        engine::BodyDef def;
        def.type = engine::BodyType::Static;
        body_ = physics.CreateBody(def);
        for (float side : {-1.0f, 1.0f}) {
            engine::ColliderDef wall;
            wall.shape = engine::ColliderDef::Shape::Edge;
            // One vertical segment on each side, at x = -wallX and x = +wallX. With the defaults
            // it runs from 9 down to -11, 20 units long.
            wall.points = {{side * wallX, top}, {side * wallX, bottom}};
            wall.restitution = 0.4f;
            wall.friction = 0.05f;
            wall.categoryBits = kWallCategory;
            // The mask names only bees, so the rails take no part in contacts with anything else
            // on the field.
            wall.maskBits = kBeeCategory;
            physics.AddCollider(body_, wall);
        }
        EnableWorldDrawing();
        sortingOrder = -10;
    }

    // Works in screen pixels. The fade fills the whole screen whatever the camera shows, while the
    // rails are projected from the world and so follow its pan and zoom.
    void Draw(engine::DrawList& list, const engine::Camera& camera) override {
        const float w = camera.screenSize.x, h = camera.screenSize.y;
        // A soft vertical fade in bands: light meadow at the top, deep grass below.
        constexpr int kBands = 12;
        for (int k = 0; k < kBands; ++k) {
            // Dividing by kBands - 1 makes the fade reach both ends: band 0 gives t = 0, the pure
            // top colour, and band 11 gives t = 1, the pure bottom colour.
            const float t = static_cast<float>(k) / (kBands - 1);
            const engine::Color c{kFieldTop.r + (kFieldBottom.r - kFieldTop.r) * t,
                                  kFieldTop.g + (kFieldBottom.g - kFieldTop.g) * t,
                                  kFieldTop.b + (kFieldBottom.b - kFieldTop.b) * t, 1.0f};
            // The extra pixel closes seams from fractional band heights. On a 1920 pixel screen
            // each band starts 160 below the last and is 161 tall, and the next one paints over
            // the overlap.
            list.FillRect({0, h * k / kBands, w, h / kBands + 1}, c);
        }
        const float ppu = camera.PixelsPerUnit();
        for (float side : {-1.0f, 1.0f}) {
            const engine::Vec2 a = camera.WorldToScreen({side * wallX, top});
            const float railW = 0.22f * ppu;
            // Both rails grow outwards from the wall line, so a bee bounces at the painted inner
            // edge. At 100 pixels per unit a rail is 22 wide: the left one covers a.x - 22 to a.x,
            // the right one a.x to a.x + 22.
            const float x = side < 0 ? a.x - railW : a.x;
            list.FillRect({x, 0, railW, h}, kRail);
            // A lighter stripe from 30% to 55% of the rail's width, measured from the left on both
            // sides.
            list.FillRect({x + railW * 0.3f, 0, railW * 0.25f, h}, kRailLight);
        }
    }

    // The physics world belongs to the engine, not to this object, so the wall body has to be
    // given back by hand.
    void OnDestroy() override { GetEngine().Physics().DestroyBody(body_); }

private:
    // The single static body that carries both wall segments.
    engine::BodyId body_;
};

// A panel in the mission's own rim and face colours; the start, continue and results boxes all use
// it.
engine::Widget* AddBox(engine::Scene& scene, engine::Widget* parent, engine::Rect rect) {
    return AddRimmedBox(scene, parent, rect, kPanelRim, kPanelFace);
}

engine::Text* AddCentred(engine::Scene& scene, engine::Widget* parent, std::string text,
                         engine::Rect rect, float size, engine::Color color, bool bold = false) {
    return AddAlignedText(scene, parent, std::move(text), rect, size, color, engine::HAlign::Center,
                          bold);
}

}  // namespace

PachinkoGame* BuildPachinkoScene(engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();
    // The same green as the bottom of the backdrop's fade.
    engine.clearColor = kFieldBottom;
    const MissionPictures pictures = RegisterMissionPictures(engine.Pictures());

    // The controller first: it listens to the physics before any body exists.
    auto* game = scene.Create<PachinkoGame>();
    game->SetName("PachinkoGame");
    // Read before anything else is configured, since the walls, panels, camera and spawners below
    // all take values from it.
    game->tuning = MissionTuning::Read(engine.Assets());
    // A reference into the controller, not a copy. The launcher and the pin spawner are later
    // given the address of the same member, so all of them see one set of numbers.
    const MissionTuning& tuning = game->tuning;
    game->StartTime = tuning.StartTime;
    game->BoostCooldownTimeMax = tuning.BoostCooldownTimeMax;
    game->BearSpawnArea = tuning.BearSpawnArea;
    game->HornetPicture = pictures.Hornet;
    game->BearPicture = pictures.Bear;

    // Created early because the results screen and the launcher take their sounds from it further
    // down.
    game->sounds = scene.Create<PachinkoSoundsManager>();
    game->sounds->SetName("PachinkoSoundsManager");
    game->sounds->SetMixer("SFX");

    auto* backdrop = scene.Create<PachinkoBackdrop>();
    backdrop->Build(tuning.wallX);

    // Plain objects that serve as containers, so that bees, pins and bears are each kept apart.
    auto* bees = scene.Create<engine::Object>();
    bees->SetName("Bees");
    auto* pins = scene.Create<engine::Object>();
    pins->SetName("Pins");
    game->BearContainer = scene.Create<engine::Object>();
    game->BearContainer->SetName("BearContainer");

    // --- the HUD ---
    auto* canvas = scene.Create<engine::Canvas>();
    canvas->SetName("PachinkoCanvas");
    canvas->sortOrder = 10;
    auto* floats = scene.Create<engine::Canvas>();
    floats->SetName("PachinkoFloats");
    // Below the HUD canvas's 10, so what is shown on this canvas passes under the bars and panels.
    floats->sortOrder = 5;

    auto* topBar = AddPanel(scene, canvas, {0, 0, 1080, 190}, kBar, true);
    AddAlignedText(scene, topBar, "Time", {50, 14, 400, 50}, 36, kWaxColor);
    game->TimeLeftText = AddAlignedText(scene, topBar, "00:00", {50, 56, 420, 120}, 100, kWaxColor,
                                        engine::HAlign::Left, true);
    AddAlignedText(scene, topBar, "Score", {630, 14, 400, 50}, 36, kHoneyColor,
                   engine::HAlign::Right);

    auto* ui = scene.Create<PachinkoUI>();
    ui->game = game;
    ui->FloatCanvas = floats;
    ui->ScoreText = AddAlignedText(scene, topBar, "0", {530, 56, 500, 120}, 100, kHoneyColor,
                                   engine::HAlign::Right, true);
    // Called only after the controller, the float canvas and the score text are set, so that
    // nothing it hears of finds them missing.
    ui->Listen();
    game->ui = ui;

    // 1650 + 270 = 1920: the layout is written for a canvas 1080 wide and 1920 high, and this bar
    // ends at its lower edge.
    auto* bottomBar = AddPanel(scene, canvas, {0, 1650, 1080, 270}, kBar, true);
    AddAlignedText(scene, bottomBar, "Aim", {60, 18, 600, 50}, 36, kWaxColor);
    AddAlignedText(scene, bottomBar, "left", {60, 170, 300, 50}, 30, kGrey);
    AddAlignedText(scene, bottomBar, "right", {400, 170, 290, 50}, 30, kGrey,
                   engine::HAlign::Right);
    auto* aim = AddWidget<engine::Slider>(scene, bottomBar, {40, 66, 670, 110});
    aim->automationLabel = "Aim";
    // Halfway along the slider, between "left" and "right". The launcher is given this same slider
    // below, so it aims from what the player sees.
    aim->value = 0.5f;
    game->AimSlider = aim;

    auto* boost =
        AddTextButton(scene, bottomBar, "Boost", {750, 26, 290, 210}, kHoneyColor, kInk, 58);
    // Moves the button's own caption up to make room for the countdown and the bar. It runs before
    // the countdown text is added, while the caption is the only text made for this button here.
    if (auto* label = boost->FindInChildren<engine::Text>())
        label->SetRect(0, 14, 290, 100);
    game->BoostCountDownText = AddCentred(scene, boost, "Ready", {0, 108, 290, 60}, 40, kInk, true);
    game->BoostCooldownFill =
        AddProgressBar(scene, boost, {30, 160, 230, 34}, kPanelFace, engine::Color::Rgb(0x8E5B1A));
    game->BoostingButton = boost;
    // The handler captures the controller as a raw pointer; handing the subscription to that same
    // controller keeps the two together.
    game->Keep(boost->onClick.Subscribe([game] { game->BoostClick(); }));

    // --- the start panel ---
    auto* startPrompt = scene.Create<StartPrompt>();
    game->StartPrompt = startPrompt;
    startPrompt->StartSwarmCost = tuning.StartSwarmCost;
    auto* startBox = AddBox(scene, canvas, {90, 520, 900, 900});
    startPrompt->Panel = startBox;
    AddCentred(scene, startBox, "Swarm Mission", {0, 50, 900, 120}, 84, kInk, true);
    // The cast drops any fraction of a second: a StartTime of 60.5 reads as 60.
    auto* explain = AddCentred(
        scene, startBox,
        fmt::format("Send a swarm through the meadow for {0} seconds. Bees knock down flowers, "
                    "hornets and bears for points; every 100 points is a crystal.",
                    static_cast<int>(tuning.StartTime)),
        {70, 180, 760, 260}, 42, kInk);
    // The sentence is far too long for one line of the 760 wide box.
    explain->wrap = true;
    startPrompt->SwarmText = AddCentred(scene, startBox, "Swarms: 0", {0, 450, 900, 80}, 52,
                                        engine::Color::Rgb(0x8E5B1A), true);
    auto* start = AddTextButton(scene, startBox, "Start", {210, 560, 480, 150}, kGreen, kInk, 64);
    AddCentred(scene, start, "1 swarm", {0, 104, 480, 40}, 30, kInk);
    // The button holds two texts by now. This counts on the search giving the caption, which was
    // created before "1 swarm".
    if (auto* label = start->FindInChildren<engine::Text>())
        label->SetRect(0, 10, 480, 100);
    // The prompt and the controller both hold this one button; a replacement has to be given to
    // both.
    startPrompt->StartButton = start;
    game->StartButton = start;
    game->Keep(start->onClick.Subscribe([game] { game->StartGame(); }));
    auto* back = AddTextButton(scene, startBox, "Back", {300, 750, 300, 110}, kGrey, kInk, 48);
    game->Keep(back->onClick.Subscribe([game] { game->BackToMenu(); }));

    // --- time is up ---
    auto* continueBox = AddBox(scene, canvas, {140, 620, 800, 700});
    game->ContinuePrompt = continueBox;
    AddCentred(scene, continueBox, "Time is up!", {0, 50, 800, 110}, 76, kInk, true);
    game->ContinueScoreText =
        AddCentred(scene, continueBox, "Score: 0", {0, 170, 800, 80}, 56, kInk);
    AddCentred(scene, continueBox, "Keep the bees flying for another swarm?", {0, 260, 800, 60}, 36,
               kInk);
    auto* cont =
        AddTextButton(scene, continueBox, "1 Swarm", {110, 350, 580, 140}, kGreen, kInk, 56);
    cont->automationLabel = "Continue";
    AddCentred(scene, cont, "Continue", {0, 92, 580, 40}, 30, kInk);
    if (auto* label = cont->FindInChildren<engine::Text>())
        label->SetRect(0, 8, 580, 90);
    game->ContinueButton = cont;
    // This is the large "1 Swarm" caption, not the small "Continue" line under it, and it relies
    // on the same search order as the start button.
    game->ContinueButtonText = cont->FindInChildren<engine::Text>();
    game->Keep(cont->onClick.Subscribe([game] { game->ContinueClick(); }));
    auto* quit =
        AddTextButton(scene, continueBox, "Quit", {220, 530, 360, 120}, kHoneyColor, kInk, 52);
    game->Keep(quit->onClick.Subscribe([game] { game->QuitClick(); }));
    // Built hidden, like the results box below. The start box is left active, so it is the panel
    // on show when the scene opens.
    continueBox->SetActive(false);

    // --- the results ---
    auto* results = scene.Create<CheckoutScreen>();
    results->sounds = game->sounds;
    auto* resultsBox = AddBox(scene, canvas, {140, 480, 800, 960});
    results->Panel = resultsBox;
    AddCentred(scene, resultsBox, "Results", {0, 40, 800, 110}, 80, kInk, true);
    float y = 180;
    // Goes through the addresses of the screen's text fields, so each new widget is stored
    // straight into its field. The rows start at 180, 290, 400, 510 and 620; the last ends at 710,
    // just above the crystal bar at 712. A sixth row would run into that bar.
    for (engine::Text** text : {&results->FlowersText, &results->BirdText, &results->BearText,
                                &results->ScoreText, &results->HoneyText}) {
        *text = AddCentred(scene, resultsBox, "", {0, y, 800, 90}, 56, kInk);
        y += 110;
    }
    results->HoneyText->bold = true;
    // The same blue as the crystal bar's fill, which ties the honey line to the bar under it.
    results->HoneyText->color = engine::Color::Rgb(0x2F6FA8);
    results->CrystalFill =
        AddProgressBar(scene, resultsBox, {200, 712, 400, 26}, engine::Color::Rgb(0xE3D2A2),
                       engine::Color::Rgb(0x2F6FA8));
    results->CrystalFill->SetActive(false);
    results->ResultsOKButton =
        AddTextButton(scene, resultsBox, "OK", {250, 780, 300, 130}, kGreen, kInk, 60);
    resultsBox->SetActive(false);
    game->Results = results;

    // --- the field ---
    auto* camera = scene.Create<PachinkoPinchZoom>();
    camera->HiveCamera = &engine.MainCamera();
    camera->CameraBounds = tuning.CameraBounds;
    camera->HiveCamStartPosObject = {0.0f, 0.0f};
    // Set on the camera directly as well, so the view is already right before the zoom object
    // first acts.
    engine.MainCamera().orthographicSize = camera->startSize;
    engine.MainCamera().position = camera->HiveCamStartPosObject;
    game->pinchZoom = camera;

    auto* launcher = scene.Create<PachinkoSpawner>();
    launcher->SetName("PachinkoSpawner");
    launcher->localPosition = {tuning.launcherPosition.x, tuning.launcherPosition.y, 0.0f};
    launcher->Container = bees;
    launcher->SpawnInterval = tuning.SpawnInterval;
    launcher->AimSlider = aim;
    launcher->VerticalForce = tuning.VerticalForce;
    launcher->MinH = tuning.MinH;
    launcher->MaxH = tuning.MaxH;
    launcher->beeLaunch = game->sounds->BeeLaunch;
    launcher->game = game;
    // Points into the controller, so the controller must live as long as the launcher uses it.
    launcher->tuning = &game->tuning;
    launcher->BeePicture = pictures.Bee;
    launcher->LauncherPicture = pictures.Launcher;
    launcher->EnableWorldDrawing();
    // Above the backdrop's -10, so the meadow never covers the launcher.
    launcher->sortingOrder = 4;
    game->spawner = launcher;

    auto* field = scene.Create<PinSpawnerScript>();
    field->SetName("PinSpawnerScript");
    field->Container = pins;
    field->PinArea = tuning.PinArea;
    field->PinCount = tuning.PinCount;
    field->game = game;
    // Shared with the launcher: the same member of the controller, under the same lifetime rule.
    field->tuning = &game->tuning;
    field->NormalPicture = pictures.Pin;
    field->BluePicture = pictures.BluePin;
    field->RedPicture = pictures.RedPin;
    field->Listen();
    // Every field of the spawner has to be set by this point, because the next call already plants
    // pins with them.
    game->pinSpanwer = field;
    // The meadow is in bloom behind the start panel; a run starts on a fresh field.
    field->SpawnPins();

    TransitionPanel::Create(scene);
    return game;
}

}  // namespace game
