// The garden tab: a seed held on "Discover" becomes a random flower at once, shown when its flash
// ends; cards count their flower's growth down on the wall clock, a grown flower is harvested
// once per growth, and digging a flower up gives its seed back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/preference_store.h"
#include "menu/items_tab.h"
#include "menu/main_menu.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/text_formats.h"
#include "services/play_games_manager.h"
#include "ui/dialogs.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

// The tests open the garden tab of the full main menu over a save with chosen flowers, seeds and
// crystals, then compare the tab's rows with what the save holds. Plant and direct writes to
// Save() change only the save; Open makes the tab read it again. Holds are finished by invoking a
// button's onFinish, so no real press is simulated. What a hold does at once is checked before
// FinishFlash, and what it pays or plants is checked after it. The wall clock stands still
// throughout, so a flower's age comes from its planting time alone.
constexpr int kItemsTab = 4;

class ItemsTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        dir_ = testing_support::FreshTestDir("items-tab");
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        GameLoader::SetStore(store_.get());
        GameLoader::WriteOnFramesOf(engine);
        engine.SetWallClock(std::make_unique<engine::ManualWallClock>(
            engine::WallTime{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1}}));
        SetWallClock(&engine.Wall());
        TipHelper::DEBUG_SHOWTIPS() = false;
        PlayGamesManager::Initialized() = true;
        GameLoader::GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
        Save().FeatureProgress.ShowItem = true;
        UpgradeHelper::Create(&Save().CurrentRunData.UpgradeData);
        engine.RegisterScene(MainMenuScript::MainMenuSceneName, [](engine::Scene& scene) {
            BuildMainMenu(scene);
            CreateRewardCanvas(scene);
        });
        engine.LoadScene(MainMenuScript::MainMenuSceneName);
        engine.RunFrames(60);
        tabs = engine.ActiveScene()->FindFirst<MainTabs>();
        items = engine.ActiveScene()->FindFirst<ItemsTab>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(items, nullptr);
    }
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }
    static SaveData& Save() { return *GameLoader::GameSaveData(); }
    // The save game as the store holds it, read without loading it.
    SaveData Stored() const {
        const auto text = store_->GetString(GameLoader::SaveFileKey);
        EXPECT_TRUE(text);
        return text ? GameLoader::SaveDataFromString(*text) : SaveData{};
    }
    // A flower of `kind` planted `ago` before now.
    void Plant(const char* kind, engine::Ticks ago, std::string id = "") {
        if (id.empty())
            id = FormatIdentity(NewIdentity(engine.Rng()));
        Save().Items.push_back(
            {kind, id, FormatSaveTime(engine::LocalDateTime{UtcNow() - ago, {}})});
    }
    // Opens the tab without running a frame.
    void Open() { tabs->TabClick(kItemsTab); }
    void FinishFlash() { engine.RunFrames(static_cast<int>(RewardCanvas::kFlashSeconds * 60) + 5); }
    std::vector<std::string> SavedIds() const {
        std::vector<std::string> ids;
        for (const ItemData& item : Save().Items)
            ids.push_back(item.ID);
        return ids;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    // Members are built in this order and destroyed in reverse, so the platform and the store
    // outlive the engine.
    engine::NullPlatform platform;
    engine::Engine engine{platform};
    MainTabs* tabs = nullptr;
    ItemsTab* items = nullptr;
};

TEST_F(ItemsTabTest, ADiscoverySpendsTheSeedAndPlantsAFlowerAtOnceShownWhenItsFlashEnds) {
    Save().SeedCount = 0;
    Open();
    EXPECT_EQ(items->SeedCountText->text, "Seeds: 0");
    EXPECT_EQ(items->SeedCostText->text, "1");
    EXPECT_EQ(items->DiscoverButton->Label(), "Discover");
    EXPECT_FALSE(items->DiscoverButton->interactable);

    Save().SeedCount = 1;
    Open();
    ASSERT_TRUE(items->DiscoverButton->interactable);
    items->DiscoverButton->onFinish.Invoke();
    const engine::WallTime discovered = UtcNow();
    engine.Frame();  // the end of the frame the hold ended in
    // The seed and the flower are stored with that frame, so the hold cannot fire twice and a
    // quit keeps the flower; its card comes with the flash's end.
    EXPECT_EQ(Save().SeedCount, 0);
    EXPECT_FALSE(items->DiscoverButton->interactable);
    EXPECT_TRUE(items->Rows().empty());
    ASSERT_EQ(Save().Items.size(), 1u);
    EXPECT_EQ(Stored().Items, Save().Items);
    // The tab opened again meanwhile shows the card already, and only once at the end.
    Open();
    EXPECT_EQ(items->Rows().size(), 1u);
    FinishFlash();

    ASSERT_EQ(items->Rows().size(), 1u);
    ASSERT_EQ(Save().Items.size(), 1u);
    const ItemData& item = Save().Items[0];
    const CollectibleItem* row = items->Rows()[0];
    EXPECT_EQ(item.ID, row->ID);
    EXPECT_TRUE(ParseIdentity(item.ID)) << item.ID;
    EXPECT_EQ(item.TemplateID, row->ItemDefinition->TemplateID());
    EXPECT_EQ(row->Title->text, row->ItemDefinition->ItemName());
    const auto planted = ParseSaveTime(item.StartPrepareTime);
    ASSERT_TRUE(planted);
    EXPECT_EQ(planted->utc, discovered);
    EXPECT_EQ(row->StartTime, discovered);
    EXPECT_EQ(Save().SeedCount, 0);
    EXPECT_FALSE(items->DiscoverButton->interactable);
    EXPECT_EQ(items->SeedCountText->text, "Seeds: 0");
}

TEST_F(ItemsTabTest, TheCountdownReadsHoursMinutesAndSecondsUntilReady) {
    struct Case {
        engine::Ticks ago;
        const char* text;
        bool harvest;
    };
    // Lily grows for 600 minutes.
    for (const Case& c : {Case{1s, "9:59:59", false}, Case{600min - 1s, "0:00:01", false},
                          Case{600min, "Ready", true}, Case{601min, "Ready", true}}) {
        // With the old flower cleared, each round has exactly one row. The rounds sit on both
        // sides of the boundary: at 600 minutes minus one second it still counts, at exactly 600
        // it is ready.
        Save().Items.clear();
        Plant("Lily", c.ago);
        Open();
        ASSERT_EQ(items->Rows().size(), 1u);
        const CollectibleItem* row = items->Rows()[0];
        EXPECT_EQ(row->TimeLeftText->text, c.text);
        EXPECT_EQ(row->HarvestButton->interactable, c.harvest) << c.text;
    }
    // Hours run on past a day and are not split into days.
    EXPECT_EQ(FormatCountdown(25h + 3min + 7s), "25:03:07");
}

TEST_F(ItemsTabTest, AFlowerGrownWhileClosedIsReadyInTheFirstFrame) {
    Plant("Lavender", 3h);
    // No frame runs between opening and the checks, so the row has to work out its state while it
    // is opened.
    Open();
    ASSERT_EQ(items->Rows().size(), 1u);
    const CollectibleItem* row = items->Rows()[0];
    EXPECT_EQ(row->TimeLeftText->text, "Ready");
    EXPECT_TRUE(row->HarvestButton->interactable);
    EXPECT_FLOAT_EQ(row->ProgressSlider->value, 1.0f);
}

TEST_F(ItemsTabTest, AHarvestStartsANewGrowthAndPaysWhenItsFlashEnds) {
    Plant("Lily", 700min);
    Save().PremiumCurrency = 0;
    Open();
    CollectibleItem* row = items->Rows()[0];
    ASSERT_TRUE(row->HarvestButton->interactable);
    row->HarvestButton->onFinish.Invoke();
    EXPECT_FALSE(row->HarvestButton->interactable);
    // The new start is saved at once, before the payment. This closes the harvest while the flash
    // is still playing.
    EXPECT_EQ(ParseSaveTime(Save().Items[0].StartPrepareTime)->utc, UtcNow());
    engine.Frame();
    EXPECT_EQ(row->TimeLeftText->text, "10:00:00");
    EXPECT_FALSE(row->HarvestButton->interactable);
    FinishFlash();
    EXPECT_EQ(Save().PremiumCurrency, 5);
    // Only the next growth's end opens the harvest again.
    row->HarvestButton->onFinish.Invoke();
    FinishFlash();
    EXPECT_EQ(Save().PremiumCurrency, 5);
}

TEST_F(ItemsTabTest, DiggingUpGivesOneSeedBackAndKeepsTheOtherFlowersInOrder) {
    Plant("Iris", 1min, "a");
    Plant("Lily", 1min, "b");
    Plant("Violet", 1min, "c");
    Save().SeedCount = 0;
    Open();
    ASSERT_EQ(items->Rows().size(), 3u);
    // The middle flower is dug up so that a neighbour on each side shows whether the order is
    // kept.
    CollectibleItem* middle = items->Rows()[1];
    EXPECT_EQ(middle->Trash->Label(), "Dig Up");
    // A hold that finishes twice digs once.
    middle->Trash->onFinish.Invoke();
    // The row is still there until the next frame, so the second call reaches it. After that frame
    // `middle` must not be used.
    middle->Trash->onFinish.Invoke();
    engine.Frame();
    ASSERT_EQ(items->Rows().size(), 2u);
    EXPECT_EQ(items->Rows()[0]->ID, "a");
    EXPECT_EQ(items->Rows()[1]->ID, "c");
    FinishFlash();
    EXPECT_EQ(SavedIds(), (std::vector<std::string>{"a", "c"}));
    // One seed for two calls: the repeated hold is ignored.
    EXPECT_EQ(Save().SeedCount, 1);
    EXPECT_EQ(items->SeedCountText->text, "Seeds: 1");
    EXPECT_TRUE(items->DiscoverButton->interactable);
}

}  // namespace
