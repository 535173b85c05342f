// The lab tab: opened once for a honey, then categories that open in a chain and one card per
// upgrade whose purchase takes the honey at once, one purchase a flash, with the price of the
// next level or "Complete" on its button.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/preference_store.h"
#include "menu/lab_tab.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "services/play_games_manager.h"
#include "ui/dialogs.h"
#include "ui/tips.h"
#include "upgrades/upgrade_configuration.h"
#include "upgrades/upgrade_helper.h"

#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"

using namespace game;

namespace {

// The position of the lab's button in MainTabs::Buttons. OpenLab taps the button at this index, so
// it must follow the order in which the main menu lays out its tabs.
constexpr int kLabTab = 2;

// Each test starts on a real main menu with the lab tab shown, a default save in a fresh directory
// and the small price table loaded in SetUp. The honey amounts in the tests are worked out from
// that table, so a changed price there means changed numbers here.
class LabTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        dir_ = testing_support::FreshTestDir("lab-tab");
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        GameLoader::SetStore(store_.get());
        // The tests read Stored() straight after a Tap, so a purchase has to reach the store
        // within the two frames that a Tap runs.
        GameLoader::WriteOnFramesOf(engine);
        SetWallClock(&engine.Wall());
        TipHelper::DEBUG_SHOWTIPS() = false;
        PlayGamesManager::Initialized() = true;
        GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
        Save().FeatureProgress.ShowLab = true;
        // The helper is given the address of the upgrade data inside the save made just above, so
        // the save has to exist first. Tests then set levels through Save() on that same object.
        UpgradeHelper::Create(&Save().CurrentRunData.UpgradeData);
        // An entry ending in LvN is the price of reaching level N. Wax stands at level 1 in a
        // default save, so its first purchase costs 8 and its second 20, and the entry of 5 is
        // never asked for. LoadConfig answers with an empty string when it took the whole text, so
        // a misspelt table stops the test here.
        ASSERT_EQ(ConfigurationLoader::LoadConfig(
                      "WaxMergeLevelUpgradeInfoLv1:5,WaxMergeLevelUpgradeInfoLv2:8,"
                      "WaxMergeLevelUpgradeInfoLv3:20,NectarMergeLevelUpgradeInfoLv1:5,"
                      "UnlockWorkerUpgradesUpgradeInfoLv1:15,RecipePointsUpgradeInfoLv1:3,"
                      "RecipePointsUpgradeInfoLv2:6"),
                  "");
        // The reward canvas is built into the same scene as the menu, because a purchase plays its
        // flash there and the tests wait for that flash to end.
        engine.RegisterScene(MainMenuScript::MainMenuSceneName, [](engine::Scene& scene) {
            BuildMainMenu(scene);
            CreateRewardCanvas(scene);
        });
        engine.LoadScene(MainMenuScript::MainMenuSceneName);
        engine.RunFrames(60);
        tabs = engine.ActiveScene()->FindFirst<MainTabs>();
        lab = engine.ActiveScene()->FindFirst<HoneyTabFunctions>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(lab, nullptr);
    }
    void TearDown() override {
        // The run is reset while the store's directory still exists; the files go last.
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }
    // Valid only once SetUp has made the save, since the pointer is dereferenced unchecked.
    static SaveData& Save() { return *GameLoader::GameSaveData(); }
    // The save game as the store holds it, read without loading it.
    SaveData Stored() const {
        const auto text = store_->GetString(GameLoader::SaveFileKey);
        // A missing save is reported as a failure and an empty SaveData is returned, so the
        // caller's own checks still run instead of reading through an empty optional.
        EXPECT_TRUE(text);
        return text ? GameLoader::SaveDataFromString(*text) : SaveData{};
    }
    // A reference, so tests can assign honey directly. That changes the save in memory and pays
    // for nothing.
    static int32_t& Honey() { return Save().CurrentRunData.CurrentHoney; }
    // Goes through the pointer input, not the button's callback, so a disabled button gets its
    // chance to refuse. Layout runs first because Row may just have scrolled the list, and the
    // rect has to be the one after that. Press and release each get a frame of their own.
    void Tap(engine::Button* b) {
        engine.UI().Layout();
        const engine::Rect r = b->ScreenRect();
        engine.Input().PressPointer({r.x + r.w / 2, r.y + r.h / 2});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // Also called when the lab is already open, to have the tab take up honey or levels that a
    // test has just changed in the save.
    void OpenLab() {
        Tap(tabs->Buttons[kLabTab]);
        ASSERT_TRUE(lab->ActiveInHierarchy());
    }
    // Past the reward flash.
    void FinishFlash() { engine.RunFrames(static_cast<int>(RewardCanvas::kFlashSeconds * 60) + 5); }
    // The card of an upgrade, scrolled into view.
    Upgrade* Row(std::string_view title) {
        // Sums the heights of the cards above the one wanted, which puts that card at the top of
        // the list. With cards 200 high, the third would get an offset of 400. Cards without an
        // UpgradeInfo are passed over by the title check but still add their height.
        float offset = 0;
        for (Upgrade* row : lab->Rows()) {
            if (row->UpgradeInfo && row->UpgradeInfo->Title() == title) {
                lab->UpgradesList->SetScrollOffset(offset);
                return row;
            }
            offset += row->sizeDelta.y;
        }
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and null handed back.
        ADD_FAILURE() << "no card " << title;
        return nullptr;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::NullPlatform platform;
    // Built from platform, so it must be declared after it. Members are destroyed in reverse
    // order, which also ends the engine before the store.
    engine::Engine engine{platform};
    // Both pointers belong to the loaded scene and are looked up in SetUp; the fixture does not
    // own them.
    MainTabs* tabs = nullptr;
    HoneyTabFunctions* lab = nullptr;
};

TEST_F(LabTabTest, OpeningTheLabCostsAHoneyTakenAtOnceAndOpensWhenItsFlashEnds) {
    Honey() = 0;
    OpenLab();
    EXPECT_TRUE(lab->UnlockLabObject->ActiveSelf());
    EXPECT_FALSE(lab->UpgradesObject->ActiveSelf());
    EXPECT_FALSE(lab->UnlockButton->interactable);
    EXPECT_EQ(lab->UnlockButton->Label(), "Unlock Lab");

    Honey() = 1;
    OpenLab();
    ASSERT_TRUE(lab->UnlockButton->interactable);
    // Two honey, though the price is one: a second payment would then show as 0 instead of being
    // hidden by an empty purse.
    Honey() = 2;
    Tap(lab->UnlockButton);
    // Paid and stored at once; the button rests through the flash so the lab cannot be paid
    // for twice, and the lab proper shows when the flash ends.
    EXPECT_EQ(Honey(), 1);
    EXPECT_EQ(Stored().CurrentRunData.CurrentHoney, 1);
    EXPECT_TRUE(Save().CurrentRunData.UpgradeData.LabStarted);
    EXPECT_FALSE(lab->UnlockButton->interactable);
    EXPECT_TRUE(lab->UnlockLabObject->ActiveSelf());
    // Called directly, past the resting button, to show that the function itself refuses a second
    // payment during the flash: the honey is still 1 afterwards.
    lab->UnlockLab();
    FinishFlash();
    EXPECT_EQ(Honey(), 1);
    EXPECT_TRUE(Save().CurrentRunData.UpgradeData.LabStarted);
    EXPECT_FALSE(lab->UnlockLabObject->ActiveSelf());
    EXPECT_TRUE(lab->UpgradesObject->ActiveSelf());
    EXPECT_EQ(lab->TitleText->text, "Resources");
    // Six cards although the table prices just three of them, so kinds without a price are listed
    // too.
    EXPECT_EQ(lab->Rows().size(), 6u);
}

TEST_F(LabTabTest, ABuyTakesThePriceAndShowsTheNextLevelAtOnceWithAPulse) {
    Save().CurrentRunData.UpgradeData.LabStarted = true;
    Honey() = 10;
    OpenLab();
    Upgrade* wax = Row("Wax Merge Level");
    Upgrade* nectar = Row("Nectar Merge Level");
    ASSERT_TRUE(wax && nectar);
    EXPECT_EQ(wax->UpgradeTitleText->text, "Wax Merge Level lv.1");
    EXPECT_EQ(wax->UpgradeButtonText->text, "8");
    EXPECT_EQ(wax->UpgradeButton->Label(), "Wax Merge Level");
    EXPECT_TRUE(wax->UpgradeButton->interactable);
    EXPECT_TRUE(nectar->UpgradeButton->interactable);

    // 13 less the price of 8 leaves 5, exactly what the nectar costs. The tap on the nectar below
    // would therefore succeed and leave 0 if the flash did not block it.
    Honey() = 13;
    // Size and colour are noted before the purchase, so the end of the pulse can be compared with
    // the card's resting look.
    const float titleSize = wax->UpgradeTitleText->fontSize;
    const engine::Color cardColor = wax->Card->color;
    Tap(Row("Wax Merge Level")->UpgradeButton);
    // Paid, raised and stored at once, so a quit during the flash keeps it.
    EXPECT_EQ(Honey(), 5);
    EXPECT_EQ(Save().CurrentRunData.UpgradeData.ResourceUpgrades.WaxMergeLevelMax.Level, 2);
    EXPECT_EQ(Stored().CurrentRunData.CurrentHoney, 5);
    // The card shows the next level and its price at once; until the flash ends no other
    // purchase starts, although the honey left would pay the nectar's.
    EXPECT_EQ(wax->UpgradeTitleText->text, "Wax Merge Level lv.2");
    EXPECT_EQ(wax->UpgradeButtonText->text, "20");
    EXPECT_FALSE(wax->UpgradeButton->interactable);
    EXPECT_FALSE(nectar->UpgradeButton->interactable);
    Tap(Row("Nectar Merge Level")->UpgradeButton);
    EXPECT_EQ(Honey(), 5);
    EXPECT_FALSE(wax->Pulsing()) << "under the flash, a pulse would not be seen";
    FinishFlash();
    // As the flash goes, the card lights up and its title swells for a moment, then is as it was.
    EXPECT_TRUE(wax->Pulsing());
    engine.RunFrames(3);
    EXPECT_GT(wax->UpgradeTitleText->fontSize, titleSize);
    EXPECT_NE(wax->Card->color, cardColor);
    engine.RunFrames(static_cast<int>(Upgrade::kPulseSeconds * 60) + 2);
    EXPECT_FALSE(wax->Pulsing());
    EXPECT_EQ(wax->UpgradeTitleText->fontSize, titleSize);
    EXPECT_EQ(wax->Card->color, cardColor);
    EXPECT_EQ(Honey(), 5);
    EXPECT_EQ(Save().CurrentRunData.UpgradeData.ResourceUpgrades.WaxMergeLevelMax.Level, 2);
    EXPECT_EQ(Save().CurrentRunData.UpgradeData.ResourceUpgrades.NectarMergeLevelMax.Level, 0);
    EXPECT_EQ(wax->UpgradeTitleText->text, "Wax Merge Level lv.2");
    EXPECT_EQ(wax->UpgradeButtonText->text, "20");
    // Wax stays off because 20 is more than the 5 left, while the nectar comes on with honey
    // exactly equal to its price.
    EXPECT_FALSE(wax->UpgradeButton->interactable);
    EXPECT_TRUE(nectar->UpgradeButton->interactable);

    const nlohmann::ordered_json described = lab->Describe();
    EXPECT_EQ(described["category"], "Resources");
    EXPECT_EQ(described["rows"][0]["title"], "Wax Merge Level");
    EXPECT_EQ(described["rows"][0]["level"], 2);
    EXPECT_EQ(described["rows"][0]["maxLevel"], 3);
    EXPECT_EQ(described["rows"][0]["price"], "20");
    EXPECT_EQ(described["rows"][0]["usable"], false);
}

TEST_F(LabTabTest, ABoughtOutUpgradeSaysCompleteAndCannotBeBought) {
    Save().CurrentRunData.UpgradeData.LabStarted = true;
    // Far more than any price in the table, so a button that is off here is off because of the
    // level and not for want of honey.
    Honey() = 1000;
    // At the table's highest level, and above it (a table shortened since).
    for (const int level : {3, 7}) {
        Save().CurrentRunData.UpgradeData.ResourceUpgrades.WaxMergeLevelMax.Level = level;
        OpenLab();
        Upgrade* wax = Row("Wax Merge Level");
        ASSERT_NE(wax, nullptr);
        EXPECT_EQ(wax->UpgradeButtonText->text, "Complete") << level;
        EXPECT_FALSE(wax->UpgradeButton->interactable) << level;
        EXPECT_TRUE(wax->CompleteMark->ActiveSelf()) << level;
        // The title keeps the stored level, 7 included; it is not cut down to the table's 3.
        EXPECT_EQ(wax->UpgradeTitleText->text, fmt::format("Wax Merge Level lv.{}", level));
    }
}

TEST_F(LabTabTest, BuyingBeeUpgradesOpensTheWorkerBeeCategoryAndTheLabKeepsItsPlace) {
    Save().CurrentRunData.UpgradeData.LabStarted = true;
    // Exactly the one price of the bee upgrades, so the purchase leaves 0.
    Honey() = 15;
    OpenLab();
    // Fetched before the purchase and used again after it: the category button is expected to be
    // switched on in place, not replaced.
    engine::Button* workers = lab->UpgradeButtons[1].Button;
    EXPECT_EQ(workers->Label(), "Worker Bees");
    EXPECT_FALSE(workers->interactable);
    Tap(Row("Bee Upgrades")->UpgradeButton);
    FinishFlash();
    EXPECT_EQ(Honey(), 0);
    EXPECT_TRUE(workers->interactable);
    EXPECT_EQ(Row("Bee Upgrades")->UpgradeButtonText->text, "Complete");

    Tap(workers);
    EXPECT_EQ(lab->TitleText->text, "Worker Bees");
    EXPECT_EQ(lab->Rows().size(), 5u);
    // Leaves for another tab and comes back, to show that the chosen category outlasts the visit.
    Tap(tabs->Buttons[0]);
    OpenLab();
    EXPECT_EQ(HoneyTabFunctions::SelectedIndex(), 1);
    EXPECT_EQ(lab->TitleText->text, "Worker Bees");
}

TEST_F(LabTabTest, TwoFlowerSeedsBoughtGiveTwoSeedsAndOpenTheItemsTab) {
    Save().CurrentRunData.UpgradeData.LabStarted = true;
    // The category's unlocking level is set by hand, which spares the test the chain of purchases
    // leading to it.
    Save().CurrentRunData.UpgradeData.WorkerBeeUpgrades.UnlockBeekeeperUpgrades.Level = 1;
    // The first seed costs 3 and the second 6, so 9 pays for both and leaves 0.
    Honey() = 9;
    OpenLab();
    Tap(lab->UpgradeButtons[3].Button);
    ASSERT_EQ(lab->TitleText->text, "Beekeeper");
    EXPECT_FALSE(kMainMenuTabs[4].Open(GameLoader::GameSaveData().get()));
    for (int i = 0; i < 2; ++i) {
        // The card is looked up afresh each round, and the flash is waited out because no second
        // purchase starts under it.
        Tap(Row("A new Flower Seed")->UpgradeButton);
        FinishFlash();
    }
    EXPECT_EQ(Honey(), 0);
    EXPECT_EQ(Save().SeedCount, 2);
    EXPECT_TRUE(Save().FeatureProgress.ShowItem);
    EXPECT_TRUE(kMainMenuTabs[4].Open(GameLoader::GameSaveData().get()));
}

TEST_F(LabTabTest, TheBeekeeperIntroducesTheLabOnTheFirstVisitAndOnceItIsOpen) {
    // SetUp turns tips off for the other tests. Here their scene has to be registered before tips
    // are turned on and the lab is opened.
    RegisterTipScene(engine);
    TipHelper::DEBUG_SHOWTIPS() = true;
    Honey() = 1;
    OpenLab();
    engine.RunFrames(90);
    EXPECT_EQ(TipHelper::ShownLine(), TipDialogue::UpgradeSelect.front());
    EXPECT_TRUE(Save().TutorialProgress.UpgradeSelect);
    // One visit can bring several tips in a row, so they are closed until none is current. Each
    // gets 90 frames to go and let the next one appear, and only then is the unlock button tapped.
    while (TipObject* tip = TipObject::Current()) {
        tip->CloseTipsClicked();
        engine.RunFrames(90);
    }
    Tap(lab->UnlockButton);
    FinishFlash();
    engine.RunFrames(90);
    EXPECT_EQ(TipHelper::ShownLine(), TipDialogue::LabUnlocked.front());
    EXPECT_TRUE(Save().TutorialProgress.LabUnlocked);
}

TEST_F(LabTabTest, ProgressIsTheShareOfTheCategorysLevelsAndEmptyWithoutLevels) {
    Save().CurrentRunData.UpgradeData.LabStarted = true;
    OpenLab();
    // Resources: wax 1 of 3, nectar 0 of 1, bee upgrades 0 of 1, the unpriced three 0 of 0.
    EXPECT_FLOAT_EQ(lab->ProgressSlider->value, 1.0f / 5.0f);
    EXPECT_EQ(lab->ProgressText->text, "1 / 5 levels");
    // The queen's category has no kinds at all.
    lab->UpgradeButtonClicked(4);
    EXPECT_TRUE(lab->Rows().empty());
    // Zero levels out of zero must give an empty bar, where a plain division would give
    // not-a-number.
    EXPECT_EQ(lab->ProgressSlider->value, 0.0f);
    EXPECT_EQ(lab->ProgressText->text, "No levels yet");
}

}  // namespace
