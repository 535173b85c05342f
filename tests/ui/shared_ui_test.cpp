// The hive HUD in a live hive scene: buttons pressed for real, actions paid the way the player
// pays them, reward flashes, requirement lines, the first-time tips of a selection, trashing and
// the drawing order of the selected thing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/ui.h"
#include "hive/building.h"
#include "hive/hive_context.h"
#include "hive/input_manager.h"
#include "tests/hive/inhabited_hive.h"
#include "tests/support/fresh_run.h"
#include "ui/dialogs.h"
#include "ui/shared_ui.h"
#include "ui/tips.h"

using namespace game;

namespace {

// An action with a wax price that grows by one each time it runs.
struct PriceState {
    int uses = 0;
    bool succeeds = true;
};

// The count lives in a PriceState owned by the test, because Offering makes new action objects
// each time it is asked and a count kept in here would start again with them.
class GrowingPriceAction : public CostedAction {
public:
    explicit GrowingPriceAction(PriceState* state) : state_(state) {}
    [[nodiscard]] std::string ActionName() const override { return "Grow"; }
    // The price moves while the action runs: 5 before the first use, 6 after it. Reading it too
    // late therefore gives a different amount.
    [[nodiscard]] ResourceCost ActionCost() override { return {CostType::Wax, 5 + state_->uses}; }
    bool DoAction() override {
        // Counted even when the action is about to fail, so the price on the button rises although
        // nothing is paid.
        ++state_->uses;
        return state_->succeeds;
    }
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override { return {}; }

private:
    PriceState* state_;
};

// An action that is only as usable as its fixed requirement lines.
class LinedAction : public CostedAction {
public:
    LinedAction(std::string name, std::vector<ActionRequirement> lines)
        : name_(std::move(name)), lines_(std::move(lines)) {}
    [[nodiscard]] std::string ActionName() const override { return name_; }
    [[nodiscard]] ResourceCost ActionCost() override { return ResourceCost::Free(); }
    bool DoAction() override { return true; }
    [[nodiscard]] std::vector<ActionRequirement> Requirements() override { return lines_; }

private:
    std::string name_;
    std::vector<ActionRequirement> lines_;
};

// A named array, because a string literal cannot be used directly as a template argument.
inline constexpr char kOfferingName[] = "Offering";

// A placed thing that offers whatever actions a test gives it.
class Offering : public game::testing::PlacedKind<kOfferingName> {
public:
    // Called anew for every Actions() call, so whatever it captures by reference must outlive the
    // thing. While it is unset the thing offers no actions.
    std::function<ActionList()> make;
    [[nodiscard]] ActionList Actions() override { return make ? make() : ActionList{}; }
};

class SharedUITest : public testing_support::InhabitedHiveTest {
protected:
    void SetUp() override {
        InhabitedHiveTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would go on with a hive that was not set up.
        if (HasFatalFailure())
            return;
        // The HUD and the reward canvas are created only where the hive scene has none yet, so the
        // tests work on the ones the scene already uses.
        if (!manager->SharedUI)
            manager->SharedUI = CreateSharedUI(*scene, *manager);
        hud = manager->SharedUI;
        reward = scene->FindFirst<RewardCanvas>();
        if (!reward)
            reward = CreateRewardCanvas(*scene);
        engine::Picture thing;
        thing.path = "Test/Thing";
        picture = engine.Pictures().Add(thing);
        engine.RunFrames(1);
        hud->Setup();
        resources->UpdateBuildingEffect();
    }
    void TearDown() override {
        testing_support::ResetRun();
        InhabitedHiveTest::TearDown();
    }

    // Goes through the input manager's event when somebody listens to it, so that all its
    // subscribers hear of the selection. With no subscribers the event would reach nobody, and the
    // HUD is told directly. Null clears the selection.
    void Select(IGrabbable* thing) {
        if (InputManager* input = HiveInput(); input && input->OnItemSelected.HasSubscribers()) {
            input->InvokeSelect(thing);
        } else {
            hud->OnItemSelected(thing);
        }
    }
    // Works for types with a PermanentImage, which is set before the thing is put into the cell.
    template <class T>
    T* Place(HexTile& cell) {
        auto* thing = scene->Create<T>();
        thing->PermanentImage = picture;
        cell.ZonedBy(thing, true);
        return thing;
    }
    // The thing is already in its cell when make is set, and has no actions until then, so select
    // it only after this returns.
    Offering* Offer(HexTile& cell, std::function<ActionList()> make) {
        Offering* thing = Place<Offering>(cell);
        thing->make = std::move(make);
        return thing;
    }
    // Searches the buttons now showing by the text drawn on them. The result is null when the
    // selection offers no such action, so check it before use.
    ActionButton* ButtonNamed(const std::string& name) const {
        for (ActionButton* b : hud->ShowingActionButtons)
            if (b->Name->text == name)
                return b;
        return nullptr;
    }
    ResourceLabel* LabelNamed(const std::string& name) const {
        for (ResourceLabel* l : hud->ResourceLabels)
            if (l->ResourceName == name)
                return l;
        return nullptr;
    }
    // The pointer stays down on return, which lets a test look at what shows only during a press.
    // Pair it with Release, or use Tap.
    void Press(engine::Widget* w) {
        // Widgets made by this frame's selection have no place on screen until a layout.
        engine.UI().Layout();
        const engine::Rect r = w->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
    }
    void Release() {
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    void Tap(engine::Widget* w) {
        Press(w);
        Release();
    }

    SharedUI* hud = nullptr;
    RewardCanvas* reward = nullptr;
    engine::PictureId picture = engine::kNoPicture;
};

TEST_F(SharedUITest, PaysThePriceReadBeforeTheActionAndOnlyWhenItSucceeds) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        PriceState state{0, succeeds};
        // The action keeps a pointer to this round's state, so the thing must not outlive the
        // round.
        Offering* thing = Offer(*Centre(), [&state] {
            ActionList list;
            list.push_back(std::make_unique<GrowingPriceAction>(&state));
            return list;
        });
        resources->RawResources.BeesWax = 20;
        // The wax was set directly on the resources, so the labels are brought up to 20 before the
        // payment is watched.
        hud->UpdateResourceLabels();
        Select(thing);
        ActionButton* grow = ButtonNamed("Grow");
        ASSERT_NE(grow, nullptr);
        EXPECT_EQ(grow->CostAmount->text, "5");
        Tap(grow->ActionButtonObject);
        EXPECT_EQ(state.uses, 1);
        // 20 less the 5 shown before the tap leaves 15; a price read after the action would be 6
        // and leave 14. The failing round keeps all 20.
        EXPECT_EQ(resources->RawResources.BeesWax, succeeds ? 15 : 20);
        // The buttons follow the price the action has now.
        EXPECT_EQ(grow->CostAmount->text, "6");
        // The label knows what was paid at once, and its drawn figure counts there.
        const std::string paid =
            fmt::format("{}/{}", resources->RawResources.BeesWax, resources->WaxMax);
        EXPECT_EQ(LabelNamed("Wax")->FinalText(), paid);
        RunSeconds(TickingNumber::kSeconds + 0.05);
        EXPECT_EQ(LabelNamed("Wax")->Text->text, paid);
        // Frees the cell for the next round and removes the thing while the state its action
        // points to still exists.
        Centre()->UnZone();
        thing->Destroy();
        engine.Frame();
    }
}

TEST_F(SharedUITest, FlashDisablesEveryButtonUntilItEndsThenRunsAndPays) {
    auto* throne = Place<Throne>(*Centre());
    throne->ForceComplete();
    // Starting from no wax makes it plain when the action runs: the amount stays 0 until then and
    // jumps to the maximum.
    resources->RawResources.BeesWax = 0;
    const int crystals = manager->SaveData()->PremiumCurrency;
    Select(throne);
    ASSERT_EQ(hud->ShowingActionButtons.size(), 3u);
    ActionButton* addWax = ButtonNamed("Add Wax");
    ASSERT_NE(addWax, nullptr);
    ASSERT_TRUE(addWax->ActionButtonObject->interactable);

    Tap(addWax->ActionButtonObject);
    EXPECT_TRUE(reward->IsFlashing());
    // A refresh from the hive meanwhile must not wake the buttons.
    levels->InvokeObjectiveTick();
    // Still inside the flash. The buttons are greyed and the wax is still 0, so the tap has only
    // started the flash and the action has not run yet.
    RunSeconds(1.0);
    for (ActionButton* b : hud->ShowingActionButtons)
        EXPECT_FALSE(b->ActionButtonObject->interactable) << b->Name->text;
    EXPECT_EQ(resources->RawResources.BeesWax, 0);

    // About 2.2 s after the tap the flash is over: the action has run once and its single crystal
    // has been paid.
    RunSeconds(1.2);
    EXPECT_EQ(resources->RawResources.BeesWax, resources->WaxMax);
    EXPECT_EQ(manager->SaveData()->PremiumCurrency, crystals - 1);
    EXPECT_FALSE(hud->FlashBusy());
    // Compared with CanUse instead of true, since waking the buttons must not enable one whose own
    // requirements are unmet.
    for (ActionButton* b : hud->ShowingActionButtons)
        EXPECT_EQ(b->ActionButtonObject->interactable, b->Action->CanUse()) << b->Name->text;
    EXPECT_TRUE(addWax->ActionButtonObject->interactable);
}

TEST_F(SharedUITest, PressingAGreyedButtonListsItsRequirementsInGreenAndRed) {
    Offering* thing = Offer(*Centre(), [] {
        ActionList list;
        // A single unmet line is enough to grey the button. It stands between two met ones, so the
        // colours have to follow each line and not the state of the whole action.
        list.push_back(std::make_unique<LinedAction>(
            "Blocked",
            std::vector<ActionRequirement>{
                {true, "Bee is Ready"}, {false, "Have at least 12 Wax"}, {true, "No Cost"}}));
        list.push_back(std::make_unique<LinedAction>(
            "Open", std::vector<ActionRequirement>{{true, "No Cost"}}));
        return list;
    });
    Select(thing);
    ActionButton* blocked = ButtonNamed("Blocked");
    ActionButton* open = ButtonNamed("Open");
    ASSERT_NE(blocked, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(blocked->ActionButtonObject->interactable);
    EXPECT_TRUE(open->ActionButtonObject->interactable);

    // The button is not interactable, yet a press on it still has to reach the HUD, which shows
    // the panel for as long as the pointer is down.
    Press(blocked->ActionButtonObject);
    AbilityDetailsPanel* details = hud->AbilityDetailsPanel;
    ASSERT_TRUE(details->ActiveSelf());
    EXPECT_EQ(details->ActionNameText->text, "Blocked");
    const auto lines = details->Lines();
    // Fatal, because the loop below indexes three lines.
    ASSERT_EQ(lines.size(), 3u);
    const std::string messages[] = {"Bee is Ready", "Have at least 12 Wax", "No Cost"};
    const engine::Color colours[] = {kRequirementMetColor, kRequirementUnmetColor,
                                     kRequirementMetColor};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->text, messages[i]);
        EXPECT_EQ(lines[i]->color, colours[i]) << i;
    }
    Release();
    EXPECT_FALSE(details->ActiveSelf());

    // A usable button has nothing to explain, so the same press opens no panel.
    Press(open->ActionButtonObject);
    EXPECT_FALSE(details->ActiveSelf());
    Release();
}

TEST_F(SharedUITest, SelectionTipsGoByKindInTableOrder) {
    auto* worker = NewBee<WorkerBee>(*Centre());
    auto* forager = NewBee<ConstructionBee>(*Centre());
    auto* jar = Place<HoneyJar>(*Neighbor(*Centre(), 0));
    auto* throne = Place<Throne>(*Neighbor(*Centre(), 1));
    auto* larva = NewLarva<WorkerBeeLarvae>(*Neighbor(*Centre(), 2));
    TutorialProgress seen;
    seen.BeeSelected = true;
    TutorialProgress seenBoth = seen;
    seenBoth.ConstructionBeeSelected = true;
    TutorialProgress harvested;
    // The jar's tip is silenced by the first harvest, not by having selected a jar before.
    harvested.FirstHoneyHarvest = true;
    struct Case {
        IGrabbable* thing;
        TutorialProgress progress;
        int population;
        const std::vector<std::string>* lines;  // null: no tip
    };
    // The first matching tip wins: a worker with nothing seen gets BeeSelected although 9 bees
    // would be enough for EjectBees. Once that is seen, 4 bees give nothing and 5 give EjectBees.
    // With ConstructionBeeSelected set as well, even 9 give a worker no tip.
    const Case cases[] = {
        {worker, {}, 9, &TipDialogue::BeeSelected},
        {worker, seen, 4, nullptr},
        {worker, seen, 5, &TipDialogue::EjectBees},
        {worker, seenBoth, 9, nullptr},
        {forager, {}, 9, &TipDialogue::ConstructionBeeSelected},
        {larva, {}, 0, &TipDialogue::FirstLarvaeSelect},
        {jar, {}, 0, &TipDialogue::HoneySelected},
        {jar, harvested, 0, nullptr},
        {throne, {}, 0, &TipDialogue::ThroneSelected},
    };
    for (const Case& c : cases) {
        // The choice depends only on the arguments, so no case has to select anything or touch the
        // saved progress.
        const auto tip = SharedUI::SelectionTipFor(*c.thing, c.progress, c.population);
        SCOPED_TRACE(c.thing->SelectedName() + " population " + std::to_string(c.population));
        ASSERT_EQ(tip.has_value(), c.lines != nullptr);
        if (tip) {
            // Compares addresses: the tip must refer to the very list in TipDialogue, not to an
            // equal copy.
            EXPECT_EQ(tip->Lines, c.lines);
            EXPECT_EQ(tip->FastForwardAfter, c.thing == throne);
        }
    }
}

TEST_F(SharedUITest, WorkerShowsBeeSelectedFirstThenEjectBeesOnceThePopulationIsFive) {
    TipHelper::DEBUG_SHOWTIPS() = true;
    engine::Clock& clock = engine.Time();
    // A reference into the save data, so the checks below see the flags that the HUD sets when it
    // shows a tip.
    TutorialProgress& progress = manager->SaveData()->TutorialProgress;
    progress = TutorialProgress{};
    auto* worker = NewBee<WorkerBee>(*Centre());
    worker->BeeImage = picture;
    resources->UpdatePopulation();
    // A tip that shows stops the hive's clock.
    auto selectShowsTip = [&] {
        // Set running before each selection, so that a stopped clock afterwards comes from this
        // selection and not from an earlier tip.
        clock.SetTimeScale(1.0f);
        Select(worker);
        return clock.TimeScale() == 0.0f;
    };

    EXPECT_TRUE(selectShowsTip());
    EXPECT_TRUE(progress.BeeSelected);
    EXPECT_FALSE(progress.EjectBees);
    // BeeSelected is used up and one bee is too few for EjectBees, so the second selection is
    // silent.
    EXPECT_FALSE(selectShowsTip());

    // Four more with the first worker make five, the smallest population that brings up EjectBees.
    for (int i = 0; i < 4; ++i)
        NewBee<WorkerBee>(*Centre());
    resources->UpdatePopulation();
    ASSERT_EQ(resources->Population, 5);
    EXPECT_TRUE(selectShowsTip());
    EXPECT_TRUE(progress.EjectBees);
    EXPECT_FALSE(selectShowsTip());
    clock.SetTimeScale(1.0f);
}

TEST_F(SharedUITest, TrashingRefreshesThePopulationInTheSameFrame) {
    auto* doomed = NewBee<WorkerBee>(*Centre());
    auto* other = NewBee<WorkerBee>(*Centre());
    doomed->BeeImage = other->BeeImage = picture;
    resources->UpdatePopulation();
    engine.Frame();
    Select(doomed);
    ResourceLabel* population = LabelNamed("Population");
    ASSERT_NE(population, nullptr);
    EXPECT_EQ(population->Text->text, fmt::format("2/{}", resources->PopulationMax));
    ASSERT_TRUE(hud->TrashButton->ActiveInHierarchy());

    Press(hud->TrashButton);
    EXPECT_TRUE(hud->Trashing);
    // The hold length comes from the selected thing, so the button must have taken it over by the
    // time it is pressed.
    EXPECT_FLOAT_EQ(hud->TrashButton->TimeMax(), doomed->TrashTime());
    // The bee may leave play in the frame it is trashed.
    const engine::Handle<InsideBee> bee = doomed;
    auto trashed = [&bee] { return !bee || bee->Trashed; };
    // Stops in the very frame that trashes the bee; the limit keeps a hold that never finishes
    // from looping for ever.
    for (int frame = 0; frame < 200 && !trashed(); ++frame)
        engine.Frame();
    ASSERT_TRUE(trashed());
    // No frame may be run between the loop and this check, or a label refreshed one frame late
    // would pass too.
    EXPECT_EQ(population->Text->text, fmt::format("1/{}", resources->PopulationMax));
    EXPECT_FALSE(hud->Trashing);
    // The pointer has been down since the press on the trash button.
    engine.Input().ReleasePointer();
    engine.Frame();
    // The trashed bee has left: the selection is gone with it.
    EXPECT_EQ(hud->Selected(), nullptr);
    EXPECT_FALSE(hud->SelectionPanel->ActiveSelf());
}

TEST_F(SharedUITest, SelectingTheSameThingTwiceKeepsItRaisedAndTheNextSelectionLowersIt) {
    HiveHex* firstCell = Centre();
    HiveHex* secondCell = Neighbor(*Centre(), 0);
    auto* first = Place<House>(*firstCell);
    auto* second = Place<House>(*secondCell);
    first->ForceComplete();
    second->ForceComplete();
    // If the cell's normal order equalled the raised one, the checks below could not tell a
    // lowered thing from a raised one.
    ASSERT_NE(SharedUI::GetSortOrderFor(*firstCell), hud->SelectedItemSortOrder);

    // A tap selects twice.
    Select(first);
    // If this second call took the raised order for the one to go back to, the first house would
    // stay raised after the next selection.
    Select(first);
    EXPECT_EQ(first->sortingOrder, hud->SelectedItemSortOrder);
    EXPECT_EQ(hud->Selected(), first);

    Select(second);
    // The order to return to is worked out from the cell the thing stands in.
    EXPECT_EQ(first->sortingOrder, SharedUI::GetSortOrderFor(*firstCell));
    EXPECT_EQ(second->sortingOrder, hud->SelectedItemSortOrder);
}

}  // namespace

namespace {

TEST_F(SharedUITest, AMergeableSelectionLightsItsGroupUntilAnotherIsSelected) {
    HiveHex* home = Centre();
    HiveHex* second = Neighbor(*home, 0);
    HiveHex* third = Neighbor(*second, 0);
    // This cell touches home just as the second one does, so the house stays dark because it is
    // another kind of thing, not because it is far away.
    HiveHex* apart = Neighbor(*home, 3);
    // Makes sure the two steps did not lead back to the start, which would leave only two cells of
    // wax.
    ASSERT_NE(third, home);
    HiveItem* first = PlaceWax(*home);
    PlaceWax(*second);
    PlaceWax(*third);
    auto* house = Place<House>(*apart);
    house->ForceComplete();
    // Gives the state of the cells in the order home, second, third, apart, so one comparison also
    // catches a cell that stayed lit by mistake.
    auto lit = [&] {
        std::vector<bool> shown;
        for (HiveHex* cell : {home, second, third, apart})
            shown.push_back(cell->ConnectedImageShown());
        return shown;
    };

    Select(first);
    // The parentheses around the vector keep the commas in its braces from being read as further
    // macro arguments.
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false}));
    // A lone house has a merge button too, and nothing to light but its own cell.
    Select(house);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false, true}));
    // Clearing the selection has to put out the last group as well, with no new one to take its
    // place.
    Select(nullptr);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
