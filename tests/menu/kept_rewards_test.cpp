// What a player does on the main menu is stored in the frame it is done: a program killed (or
// quit) while the reward flash still shows finds every gain and every price in the store, and a
// flower dug up takes its bonus with it at once. Counters already at the largest int stay there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/preference_store.h"
#include "hive/brood.h"
#include "menu/hive_list.h"
#include "menu/items_tab.h"
#include "menu/lab_tab.h"
#include "menu/main_menu.h"
#include "menu/smoke_prompt.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/json_io.h"
#include "record/text_formats.h"
#include "run/startup_scenes.h"
#include "services/cloud_store.h"
#include "services/play_games_manager.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"
#include "ui/dialogs.h"
#include "ui/shared_services.h"
#include "ui/tips.h"
#include "upgrades/upgrade_helper.h"

using namespace game;

namespace {

constexpr int kMost = std::numeric_limits<int>::max();
constexpr const char* kStartTime = "2026-12-22T10:00:00Z";
// Frames the games service takes to store a save game; a flash lasts 120.
constexpr int kServiceFrames = 4;

class KeptRewardsTest;

// Counts the writes of the save game.
class CountingStore : public engine::PreferenceStore {
public:
    using PreferenceStore::PreferenceStore;
    int saves = 0;
    bool SetString(std::string_view key, std::string_view value,
                   std::string* error = nullptr) override {
        if (key == GameLoader::SaveFileKey)
            ++saves;
        return PreferenceStore::SetString(key, value, error);
    }
};

// One thing a player does, the save game it is done on, and what the store must hold right
// after its frame, with the flash still showing.
struct KeptCase {
    const char* name;
    std::function<void(SaveData&)> prepare;
    std::function<void(KeptRewardsTest&)> act;
    std::function<void(const SaveData& stored)> check;
};

// Test names and failures tell the case by its name.
void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptRewardsTest : public ::testing::TestWithParam<KeptCase> {
public:
    void SetUp() override {
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        dir_ = testing_support::FreshTestDir("kept-rewards");
        store_ = std::make_unique<CountingStore>(dir_.string());
        auto wall =
            std::make_unique<engine::ManualWallClock>(*engine::ParseIsoDateTime(kStartTime), false);
        wall->SetLocalOffset(std::chrono::minutes{0});
        engine.SetWallClock(std::move(wall));
        testing_support::ResetRun();
        GameLoader::SetStore(store_.get());
        SetWallClock(&engine.Wall());
        TipHelper::DEBUG_SHOWTIPS() = false;
    }
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }

    // Starts the game on a stored save game made by `prepare` from a new one.
    void StartOn(const std::function<void(SaveData&)>& prepare) {
        SaveData save = SaveData::Default();
        save.FeatureProgress.ShowHives = true;
        prepare(save);
        ASSERT_TRUE(store_->SetString(GameLoader::SaveFileKey, ToJsonText(save)));
        RegisterScenes(engine, {});
        engine.LoadScene(kStartScene);
        engine.RunFrames(200);
        ASSERT_TRUE(GameLoader::GameSaveData());
        ASSERT_NE(engine.FindFirst<MainTabs>(), nullptr);
    }
    // The save game as the store holds it now.
    SaveData Stored() {
        const auto text = store_->GetString(GameLoader::SaveFileKey);
        EXPECT_TRUE(text);
        return text ? GameLoader::SaveDataFromString(*text) : SaveData{};
    }
    // The writes of the save game so far.
    int Writes() const { return store_->saves; }
    // The version of the cloud's saved game (each commit stored is one more).
    int64_t CloudVersion() const {
        std::string error;
        const auto cloud =
            CloudStore::Open((dir_ / "cloud" / CloudStore::kFileName).string(), error);
        CloudStore::Version v;
        std::optional<CloudStore::Conflict> conflict;
        EXPECT_TRUE(cloud && cloud->Read(PlayGamesManager::CloudSaveName, v, conflict, error))
            << error;
        return v.version;
    }
    bool Flashing() {
        const SharedServices* shared = Shared();
        return shared && shared->RewardCanvas && shared->RewardCanvas->IsFlashing();
    }

    void OpenTab(std::string_view label) {
        for (size_t i = 0; i < kMainMenuTabs.size(); ++i)
            if (kMainMenuTabs[i].label == label)
                engine.FindFirst<MainTabs>()->TabClick(static_cast<int>(i));
        engine.RunFrames(2);
    }
    // Presses and lets go of the visible button with `label` where it is on the screen.
    void Click(const char* label) {
        engine.UI().Layout();
        engine::Button* button = engine.UI().FindVisibleButton(label);
        ASSERT_NE(button, nullptr) << label;
        ASSERT_TRUE(button->interactable) << label;
        const engine::Rect r = button->ScreenRect();
        engine.Input().PressPointer({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    // The first flower's card on the items tab.
    CollectibleItem* FirstFlower() {
        OpenTab("Items");
        auto* items = engine.FindFirst<ItemsTab>();
        return items && !items->Rows().empty() ? items->Rows()[0] : nullptr;
    }
    // The first hive's entry on the hive tab.
    HivePickerItem* FirstHive() {
        OpenTab("Hives");
        for (HivePickerItem* entry : engine.FindFirst<HiveSelect>()->HiveList->Entries())
            if (entry->hiveData())
                return entry;
        return nullptr;
    }

    engine::NullPlatform platform;
    engine::Engine engine{platform};

private:
    std::filesystem::path dir_;
    std::unique_ptr<CountingStore> store_;
};

TEST_P(KeptRewardsTest, IsStoredInTheFrameItIsDone) {
    const KeptCase& c = GetParam();
    StartOn(c.prepare);
    c.act(*this);
    // The signed-in games service answers a frame after each request, and the store is written
    // with its last answer.
    engine.RunFrames(kServiceFrames);
    EXPECT_TRUE(Flashing()) << "the flash is still on: this is a quit in the middle of it";
    c.check(Stored());
}

// A flower of `kind` planted `ago` before the start.
ItemData Planted(const char* kind, std::chrono::minutes ago, const char* id) {
    const engine::WallTime start = *engine::ParseIsoDateTime(kStartTime);
    return {kind, id, FormatSaveTime(engine::LocalDateTime{start - ago, {}})};
}

// A hive that was opened and left with `honey` in a jar and a queen larva.
void AddHiveWithHoney(SaveData& save, int honey, int harvests) {
    HiveData hive = HiveData::NewHiveData(save);
    hive.Initialized = true;
    hive.HarvestsLeft = harvests;
    // As many harvests as the run's research gives a hive, no more.
    int& level = save.CurrentRunData.UpgradeData.BeeKeeperUpgrades.HarvestsPerHive.Level;
    level = std::max(level, harvests / 2);
    hive.HiveProgress.HoneyCount = honey;
    hive.HiveProgress.Buildings.push_back({22, 22, "HoneyJar", 1, 15.0f, ""});
    hive.HiveProgress.Larvae.push_back({0, 23, 22, std::string(QueenLarvae::kKind)});
    save.CurrentRunData.PruchasedHives.push_back(std::move(hive));
    save.PlayerData.HivesCount = 1;
}

void WithLab(SaveData& save, int honey) {
    save.FeatureProgress.ShowLab = true;
    save.CurrentRunData.UpgradeData.LabStarted = true;
    save.CurrentRunData.CurrentHoney = honey;
}

// One purchase is one write of the save game and one commit to the cloud, however many parts of
// the menu hear of it; its flash and the frames after it write nothing more.
TEST_F(KeptRewardsTest, OneLabPurchaseIsOneWriteAndOneCommit) {
    StartOn([](SaveData& s) { WithLab(s, 100); });
    OpenTab("Lab");
    engine.RunFrames(120);
    const int writes = Writes();
    const int64_t version = CloudVersion();
    Click("Wax Merge Level");
    engine.RunFrames(static_cast<int>(RewardCanvas::kFlashSeconds * 60) + 120);
    EXPECT_EQ(Stored().CurrentRunData.CurrentHoney, 96);
    EXPECT_EQ(Writes() - writes, 1);
    EXPECT_EQ(CloudVersion() - version, 1);
}

const KeptCase kCases[] = {
    {"AHarvestedLilysCrystals",
     [](SaveData& s) {
         s.FeatureProgress.ShowItem = true;
         s.PremiumCurrency = 3;
         s.Items = {
             Planted("Lily", std::chrono::minutes{700}, "0b000000-0000-4000-8000-000000000001")};
     },
     [](KeptRewardsTest& t) {
         CollectibleItem* lily = t.FirstFlower();
         ASSERT_NE(lily, nullptr);
         lily->HarvestButton->onFinish.Invoke();
     },
     [](const SaveData& stored) {
         EXPECT_EQ(stored.PremiumCurrency, 8);
         ASSERT_EQ(stored.Items.size(), 1u);
         EXPECT_EQ(ParseSaveTime(stored.Items[0].StartPrepareTime)->utc, UtcNow());
     }},
    {"ASunflowersHoneyAtTheMostHoney",
     [](SaveData& s) {
         s.FeatureProgress.ShowItem = true;
         s.CurrentRunData.CurrentHoney = kMost - 3;
         s.Items = {Planted("Sunflower", std::chrono::minutes{200},
                            "0b000000-0000-4000-8000-000000000002")};
     },
     [](KeptRewardsTest& t) {
         CollectibleItem* sunflower = t.FirstFlower();
         ASSERT_NE(sunflower, nullptr);
         sunflower->HarvestButton->onFinish.Invoke();
     },
     [](const SaveData& stored) { EXPECT_EQ(stored.CurrentRunData.CurrentHoney, kMost); }},
    {"ADiscoveredFlowerAndItsSeed",
     [](SaveData& s) {
         s.FeatureProgress.ShowItem = true;
         s.SeedCount = 2;
     },
     [](KeptRewardsTest& t) {
         t.OpenTab("Items");
         t.engine.FindFirst<ItemsTab>()->DiscoverButton->onFinish.Invoke();
     },
     [](const SaveData& stored) {
         EXPECT_EQ(stored.SeedCount, 1);
         ASSERT_EQ(stored.Items.size(), 1u);
         EXPECT_EQ(ParseSaveTime(stored.Items[0].StartPrepareTime)->utc, UtcNow());
     }},
    {"ADugUpFlowersSeedAtTheMostSeedsAndItsBonusGone",
     [](SaveData& s) {
         s.FeatureProgress.ShowItem = true;
         s.SeedCount = kMost;
         s.Items = {
             Planted("Violet", std::chrono::minutes{5}, "0b000000-0000-4000-8000-000000000003")};
     },
     [](KeptRewardsTest& t) {
         CollectibleItem* violet = t.FirstFlower();
         ASSERT_NE(violet, nullptr);
         ASSERT_EQ(UpgradeHelper::Instance()->Bonus.FastForwardTimeBonusMinutes, 1);
         violet->Trash->onFinish.Invoke();
         EXPECT_EQ(UpgradeHelper::Instance()->Bonus.FastForwardTimeBonusMinutes, 0);
     },
     [](const SaveData& stored) {
         EXPECT_TRUE(stored.Items.empty());
         EXPECT_EQ(stored.SeedCount, kMost);
     }},
    {"TheLabsOpeningHoney",
     [](SaveData& s) {
         s.FeatureProgress.ShowLab = true;
         s.CurrentRunData.CurrentHoney = 1;
     },
     [](KeptRewardsTest& t) {
         t.OpenTab("Lab");
         t.Click("Unlock Lab");
     },
     [](const SaveData& stored) {
         EXPECT_TRUE(stored.CurrentRunData.UpgradeData.LabStarted);
         EXPECT_EQ(stored.CurrentRunData.CurrentHoney, 0);
     }},
    {"AnUpgradesHoneyAndLevel", [](SaveData& s) { WithLab(s, 100); },
     [](KeptRewardsTest& t) {
         t.OpenTab("Lab");
         t.Click("Wax Merge Level");
     },
     [](const SaveData& stored) {
         EXPECT_EQ(stored.CurrentRunData.UpgradeData.ResourceUpgrades.WaxMergeLevelMax.Level, 2);
         EXPECT_EQ(stored.CurrentRunData.CurrentHoney, 96);
     }},
    {"ABoughtSeedAtTheMostSeeds",
     [](SaveData& s) {
         WithLab(s, 100);
         s.CurrentRunData.UpgradeData.WorkerBeeUpgrades.UnlockBeekeeperUpgrades.Level = 1;
         s.SeedCount = kMost;
     },
     [](KeptRewardsTest& t) {
         t.OpenTab("Lab");
         t.Click("Beekeeper");
         t.Click("A new Flower Seed");
     },
     [](const SaveData& stored) {
         EXPECT_EQ(stored.SeedCount, kMost);
         EXPECT_EQ(stored.CurrentRunData.UpgradeData.FlowerUpgrades.SeedCountUpgradeInfo.Level, 1);
         EXPECT_EQ(stored.CurrentRunData.CurrentHoney, 97);
     }},
    {"ASwarmsCrystals",
     [](SaveData& s) {
         s.FeatureProgress.ShowShop = true;
         s.PremiumCurrency = 12;
         s.CurrentRunData.SwarmCount = 0;
     },
     [](KeptRewardsTest& t) {
         t.OpenTab("Shop");
         t.Click("Buy Swarm");
     },
     [](const SaveData& stored) {
         EXPECT_EQ(stored.PremiumCurrency, 2);
         EXPECT_EQ(stored.CurrentRunData.SwarmCount, 1);
     }},
    {"BoughtSmoke",
     [](SaveData& s) {
         s.PremiumCurrency = 25;
         s.CurrentRunData.SmokeCount = 0;
         s.CurrentRunData.RegenStartString = "2026-12-22T09:50:00.0000000+00:00";
     },
     [](KeptRewardsTest& t) {
         t.OpenTab("Hives");  // a tab with the counters
         t.Click("Buy Smoke");
         auto* prompt = t.engine.FindFirst<PromptCanvas>();
         ASSERT_TRUE(prompt && prompt->IsShown());
         prompt->AmountSlider->SetValue(2.0f);
         t.Click("Buy");
     },
     [](const SaveData& stored) {
         EXPECT_EQ(stored.PremiumCurrency, 5);
         EXPECT_EQ(stored.CurrentRunData.SmokeCount, 2);
     }},
    {"AHivesHoneyHarvest",
     [](SaveData& s) {
         s.CurrentRunData.SmokeCount = 2;
         s.CurrentRunData.SwarmCount = 0;
         AddHiveWithHoney(s, 40, 2);
     },
     [](KeptRewardsTest& t) {
         HivePickerItem* hive = t.FirstHive();
         ASSERT_NE(hive, nullptr);
         hive->HarvestClick();
     },
     [](const SaveData& stored) {
         EXPECT_EQ(stored.CurrentRunData.CurrentHoney, 40);
         EXPECT_EQ(stored.CurrentRunData.SmokeCount, 1);
         EXPECT_EQ(stored.CurrentRunData.SwarmCount, 1);
         EXPECT_EQ(stored.PlayerData.TotalHarvests, 1);
         ASSERT_EQ(stored.CurrentRunData.PruchasedHives.size(), 1u);
         const HiveData& hive = stored.CurrentRunData.PruchasedHives[0];
         EXPECT_EQ(hive.HarvestsLeft, 1);
         EXPECT_EQ(hive.HiveProgress.HoneyCount, 0);
         EXPECT_TRUE(hive.HiveProgress.Buildings.empty());
     }},
    {"AHivesLastHarvest", [](SaveData& s) { AddHiveWithHoney(s, 5, 1); },
     [](KeptRewardsTest& t) {
         HivePickerItem* hive = t.FirstHive();
         ASSERT_NE(hive, nullptr);
         hive->HarvestSwarmClick();
     },
     [](const SaveData& stored) {
         EXPECT_TRUE(stored.CurrentRunData.PruchasedHives.empty());
         EXPECT_EQ(stored.PlayerData.TotalHarvests, 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Actions, KeptRewardsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeptCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
