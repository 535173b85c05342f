// The queen's skins through the whole game: the dressing room over the main menu (browsing by
// buttons, keys and drag, buying with crystals, putting a skin on), the shop tab's queen and its
// swarm, and the skin worn on the queen and the eggs of a hive opened afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "collectibles/selectable_skin.h"
#include "collectibles/skin_catalogue.h"
#include "engine/preference_store.h"
#include "hive/bee_castes.h"
#include "hive/brood.h"
#include "hive/hex_map_script.h"
#include "hive/hex_tile.h"
#include "hive/level_manager.h"
#include "hive/merge_manager.h"
#include "hivescene/game_manager.h"
#include "menu/dressing_room.h"
#include "menu/main_menu.h"
#include "menu/shop_tab.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "run/common.h"
#include "run/startup_scenes.h"
#include "services/play_games_manager.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"
#include "ui/dialogs.h"
#include "ui/tips.h"

using namespace game;

namespace {

// A position on the tab bar, handed to MainTabs::TabClick, so it must change if the shop's place
// in the tab order changes.
constexpr int kShopTab = 3;

// Runs the game from its start scene on an engine without a real platform, stepping frames by
// hand. Tests act through pointer and keys where a player could, call a click handler directly
// where the button would refuse, and read results from the save, the widgets and the state dump.
class DressingRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Assets().SetRoot(COMBWRIGHT_ASSETS_DIR);
        dir_ = testing_support::FreshTestDir("dressing-room");
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        engine.SetWallClock(std::make_unique<engine::ManualWallClock>(
            *engine::ParseIsoDateTime("2026-12-17T16:01:04Z"), true));
        // The save, the store and the tips flag are reached through statics that all tests of the
        // process share, so the run is reset before this test's store is attached, and again in
        // TearDown.
        testing_support::ResetRun();
        GameLoader::SetStore(store_.get());
        // The game is given a pointer to the engine's clock, so this has to follow
        // engine.SetWallClock, which puts the manual clock in place.
        SetWallClock(&engine.Wall());
        TipHelper::DEBUG_SHOWTIPS() = false;
        RegisterScenes(engine, {});
        // A new game, its loading screen gone.
        engine.LoadScene(kStartScene);
        engine.RunFrames(200);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use Save() and
        // tabs without checking them again.
        ASSERT_TRUE(GameLoader::GameSaveData());
        Save().FeatureProgress.ShowShop = true;
        tabs = engine.FindFirst<MainTabs>();
        ASSERT_NE(tabs, nullptr);
    }
    void TearDown() override {
        // Members are destroyed after TearDown returns, so the engine and the store still exist
        // while the run is reset.
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }
    static SaveData& Save() { return *GameLoader::GameSaveData(); }

    ShopTab* OpenShop() {
        tabs->TabClick(kShopTab);
        engine.RunFrames(2);
        return engine.FindFirst<ShopTab>();
    }
    // The room opened from the shop tab, as a player would.
    SkinPicker* OpenRoom() {
        OpenShop();
        // A failed ASSERT inside Click leaves Click alone and this function goes on. Picker() then
        // yields null, which is why callers assert on the returned picker.
        Click("Dressing Room");
        engine.RunFrames(3);
        return Picker();
    }
    // The room is a scene of its own, looked up by name. Null means it is not loaded, and the
    // tests use that as the sign that it has closed.
    SkinPicker* Picker() {
        engine::Scene* room = engine.FindScene(SkinPickerHelper::DressingRoomSceneName);
        return room ? room->FindFirst<SkinPicker>() : nullptr;
    }
    // Lays the UI out first so that the button's place is current. A greyed-out button is still
    // found; null means no visible button has this label, so tests can also check for absence.
    engine::Button* Visible(const char* label) {
        engine.UI().Layout();
        return engine.UI().FindVisibleButton(label);
    }
    // Presses and lets go of the visible button with `label` where it is on the screen.
    void Click(const char* label) {
        engine::Button* button = Visible(label);
        ASSERT_NE(button, nullptr) << label;
        ASSERT_TRUE(button->interactable) << label;
        const engine::Rect r = button->ScreenRect();
        // Aims at the middle of the button: a rectangle at x 100, y 40, 80 wide and 20 high is
        // pressed at (140, 50). Press and release each get a frame of their own.
        engine.Input().PressPointer({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        engine.Frame();
        engine.Input().ReleasePointer();
        engine.Frame();
    }
    void Key(engine::Key key) {
        engine.Input().PressKey(key);
        engine.Frame();
        engine.Input().ReleaseKey(key);
        engine.Frame();
    }
    // Raises the engine's dump event, lets its listeners fill in the state and returns the part
    // about skins: the worn one, the owned ones and the one centred in the room.
    nlohmann::ordered_json Skins() {
        nlohmann::ordered_json state;
        engine.DumpRequested.Invoke(state);
        return state["skins"];
    }
    // Needs an open room: without one "centred" is null, and get<int> throws on a JSON null.
    int Centred() { return Skins()["centred"].get<int>(); }
    // Counts 60 frames to a second, so 0.4 becomes 24 frames. Rounding keeps a product just under
    // a whole number from losing a frame.
    void RunRealSeconds(double seconds) {
        engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0)));
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::NullPlatform platform;
    // Built from platform, so it must be declared after it. Destruction runs in reverse, so the
    // engine goes before the platform and the store it was used with.
    engine::Engine engine{platform};
    // Not owned: it belongs to the main menu's scene and must not be used once another scene has
    // replaced that.
    MainTabs* tabs = nullptr;
};

TEST_F(DressingRoomTest, ANewGameOwnsTheClassicSkinAndTheRoomOpensOnItShownWorn) {
    OpenShop();
    EXPECT_EQ(Skins(),
              (nlohmann::ordered_json{{"current", 0}, {"owned", {0}}, {"centred", nullptr}}));
    SkinPicker* picker = OpenRoom();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->Entries().size(), SkinCatalogue().size());
    EXPECT_EQ(Centred(), 0);
    EXPECT_EQ(picker->Name->text, "Classic");
    EXPECT_EQ(Visible("Use"), nullptr) << "she wears it already";
    EXPECT_TRUE(picker->WornLabel->ActiveInHierarchy());
    EXPECT_EQ(Visible("Buy"), nullptr);
    // The row is laid out so that the centred entry's middle falls on the picker's Center.
    EXPECT_FLOAT_EQ(picker->EntryCentreX(0), picker->Center.x);
    // Only skin 0 is shown as owned.
    for (const SkinEntry* entry : picker->Entries())
        EXPECT_EQ(entry->Picture->color,
                  entry->Skin->Id == 0 ? picker->UnlockedColor : picker->LockedColor)
            << entry->Skin->DisplayName;
}

// The centred skin offers what can be done with it: the one she wears nothing ("Worn"), another
// owned one "Use", one not owned its price.
TEST_F(DressingRoomTest, TheWornSkinOffersNoUseAnotherOwnedOneDoesAndOneNotOwnedIsForSale) {
    // These are skin ids and, in this catalogue, also places in the row, so their difference is
    // the number of steps to click.
    struct Case {
        int worn, centred;
        const char* details;
        bool use, buy, wornLabel;
    };
    const Case cases[] = {
        {0, 0, "She is wearing it", false, false, true},
        {0, 1, "In your wardrobe", true, false, false},
        {1, 1, "She is wearing it", false, false, true},
        {1, 0, "In your wardrobe", true, false, false},
        {1, 2, "", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "worn " << c.worn << ", centred " << c.centred);
        Save().UnlockedSkinIds = {0, 1};
        Save().PremiumCurrency = 1000;
        // The worn skin is kept both in the save and as the loaded skin, so both are set, and
        // before the room opens, because it opens centred on the worn skin.
        Save().CurrentSkinID = c.worn;
        Shared()->SetGlobalSkin(c.worn);
        SkinPicker* picker = OpenRoom();
        ASSERT_NE(picker, nullptr);
        // At most one of the two loops runs: worn 1 and centred 2 gives one Next and no Previous,
        // worn 1 and centred 0 the reverse.
        for (int i = 0; i < c.centred - c.worn; ++i)
            Click("Next");
        for (int i = 0; i < c.worn - c.centred; ++i)
            Click("Previous");
        ASSERT_EQ(Centred(), c.centred);
        // An empty string in the table means the text is not checked, not that it must be empty.
        if (*c.details) {
            EXPECT_EQ(picker->UseDetailsText->text, c.details);
        }
        EXPECT_EQ(Visible("Use") != nullptr, c.use);
        EXPECT_EQ(Visible("Buy") != nullptr, c.buy);
        EXPECT_EQ(picker->WornLabel->ActiveInHierarchy(), c.wornLabel);
        // Nothing done with the worn skin: the room stays open and nothing changes.
        if (c.wornLabel) {
            // Called directly because a worn skin shows neither Use nor Buy, so there is no button
            // to click.
            picker->BuyUseClick();
            EXPECT_FALSE(picker->Closing());
            EXPECT_EQ(Save().CurrentSkinID, c.worn);
        }
        Click("Close");
        engine.RunFrames(60);
        ASSERT_EQ(Picker(), nullptr);
    }
}

TEST_F(DressingRoomTest, ASkinIsBoughtWithExactlyItsPriceAndNotWithOneCrystalLess) {
    const SkinRow& royal = SkinCatalogue()[1];
    struct Case {
        int crystals;
        bool bought;
    };
    // Both amounts come from the catalogue's price, so the test survives a new price. The owned
    // list is set again in each pass, because the first one buys the skin.
    for (const Case c : {Case{royal.PremiumCost, true}, Case{royal.PremiumCost - 1, false}}) {
        SCOPED_TRACE(c.crystals);
        Save().PremiumCurrency = c.crystals;
        Save().UnlockedSkinIds = {0};
        SkinPicker* picker = OpenRoom();
        ASSERT_NE(picker, nullptr);
        Click("Next");
        ASSERT_EQ(Centred(), royal.Id);
        engine::Button* buy = Visible("Buy");
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(picker->BuyDetailsText->text, std::to_string(royal.PremiumCost));
        EXPECT_EQ(buy->interactable, c.bought);
        // Whatever the button shows, a click that cannot be paid buys nothing.
        picker->BuyUseClick();
        engine.RunFrames(60);
        EXPECT_EQ(Save().PremiumCurrency, c.bought ? 0 : c.crystals);
        // Braces build a JSON array even around a single number, so the second form is the list
        // [0], not the number 0.
        const nlohmann::ordered_json owned =
            c.bought ? nlohmann::ordered_json{0, royal.Id} : nlohmann::ordered_json{0};
        EXPECT_EQ(Skins()["owned"], owned);
        // Bought, it is offered to wear, not worn; the room stays open.
        EXPECT_EQ(Picker(), picker);
        EXPECT_EQ(Visible("Use") != nullptr, c.bought);
        EXPECT_EQ(Skins()["current"], 0);
        EXPECT_EQ(Save().CurrentSkinID, 0);
        if (c.bought) {
            // Reads the raw stored text instead of the live save, which shows that the purchase
            // itself wrote the save game.
            const auto stored = store_->GetString(GameLoader::SaveFileKey);
            ASSERT_TRUE(stored);
            auto json = nlohmann::json::parse(*stored);
            EXPECT_EQ(json["UnlockedSkinIds"], (nlohmann::json{0, royal.Id}));
            EXPECT_EQ(json["PremiumCurrency"], 0);
        }
        Click("Close");
        engine.RunFrames(60);
        ASSERT_EQ(Picker(), nullptr);
    }
}

TEST_F(DressingRoomTest, UseClosesTheRoomAfterHalfARealSecondAndTheShopShowsTheSkin) {
    Save().PremiumCurrency = 100;
    Save().UnlockedSkinIds = {0, 3};
    SkinPicker* picker = OpenRoom();
    ASSERT_NE(picker, nullptr);
    for (int i = 0; i < 3; ++i)
        Click("Next");
    ASSERT_EQ(Centred(), 3);
    // Game time stands still: the room closes on real time.
    engine.Time().SetTimeScale(0.0f);
    Click("Use");
    EXPECT_TRUE(picker->Closing());
    EXPECT_FALSE(Visible("Close")->interactable);
    EXPECT_EQ(Save().CurrentSkinID, 3);
    EXPECT_EQ(Shared()->CurrentLoadedSkin->Id, 3);
    // Click has already run two frames since Use, so this makes 26, about 0.43 seconds and short
    // of the 30 frames in half a second. The next 12 bring it to 38, about 0.63 seconds, and the
    // room is gone.
    RunRealSeconds(0.4);
    EXPECT_NE(Picker(), nullptr);
    RunRealSeconds(0.2);
    EXPECT_EQ(Picker(), nullptr);
    auto* shop = engine.FindFirst<ShopTab>();
    EXPECT_EQ(shop->QueenDressImage->picture, engine.Pictures().Find("Skins/Pirate"));
    EXPECT_EQ(shop->SkinNameText->text, "Pirate");
    EXPECT_EQ(Skins()["current"], 3);
    EXPECT_EQ(Skins()["centred"], nullptr);
    // Wearing an owned skin costs nothing.
    EXPECT_EQ(Save().PremiumCurrency, 100);
}

TEST_F(DressingRoomTest, ButtonsKeysAndADragStepThroughTheRow) {
    SkinPicker* picker = OpenRoom();
    ASSERT_NE(picker, nullptr);
    std::vector<int> seen;
    Click("Next");
    seen.push_back(Centred());
    Click("Next");
    seen.push_back(Centred());
    Click("Previous");
    seen.push_back(Centred());
    Key(engine::Key::Right);
    seen.push_back(Centred());
    Key(engine::Key::Left);
    seen.push_back(Centred());
    Key(engine::Key::Left);
    seen.push_back(Centred());
    Click("Previous");  // at the start of the row it stays
    seen.push_back(Centred());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2, 1, 0, 0}));

    // Drag the row to the left across three entries, a little each frame.
    seen.clear();
    engine::Vec2 at{picker->Center.x, picker->Center.y};
    engine.Input().PressPointer(at);
    engine.Frame();
    // Stops as soon as entry 3 is centred; the limit of 150 frames, 1200 units of travel, ends the
    // loop if the row never gets there. Only changes are recorded, so 0, 1, 2, 3 means that no
    // entry was skipped.
    for (int i = 0; i < 150 && (seen.empty() || seen.back() != 3); ++i) {
        at.x -= 8.0f;
        engine.Input().MovePointer(at);
        engine.Frame();
        if (seen.empty() || seen.back() != Centred())
            seen.push_back(Centred());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    // While the pointer is held the row follows it, so the chosen entry need not sit on the centre
    // until the release.
    EXPECT_NE(picker->EntryCentreX(3), picker->Center.x);
    engine.Input().ReleasePointer();
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(Centred(), 3);
    // Released, the last one chosen sits on the centre, as laid out on the screen.
    EXPECT_FLOAT_EQ(picker->EntryCentreX(3), picker->Center.x);
    const engine::Rect r = picker->Entries()[3]->ScreenRect();
    EXPECT_NEAR(r.x + r.w * 0.5f, picker->Center.x, 0.5f);
    EXPECT_FLOAT_EQ(r.w, SkinPicker::kSelectedSize);
    EXPECT_FLOAT_EQ(picker->Entries()[2]->ScreenRect().w, SkinPicker::kEntrySize);
}

TEST_F(DressingRoomTest, TheSwarmCostsTenCrystalsTakenAtOnceAndOneSwarmAFlash) {
    // One crystal short of the price, so the button shows but is greyed out.
    Save().PremiumCurrency = 9;
    ShopTab* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(Visible("Buy Swarm"), nullptr);
    EXPECT_FALSE(Visible("Buy Swarm")->interactable);

    Save().PremiumCurrency = 20;
    // The save was changed behind the menu's back; this notification makes the button look at the
    // crystals again.
    Shared()->InvokeDataChanged();
    const int swarms = Save().CurrentRunData.SwarmCount;
    Click("Buy Swarm");
    // Paid and stored at once; while the flash is on no second swarm can be bought.
    EXPECT_EQ(Save().PremiumCurrency, 10);
    EXPECT_EQ(Save().CurrentRunData.SwarmCount, swarms + 1);
    const auto stored = store_->GetString(GameLoader::SaveFileKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(nlohmann::json::parse(*stored)["PremiumCurrency"], 10);
    EXPECT_FALSE(Visible("Buy Swarm")->interactable);
    // Goes past the greyed-out button: the handler itself must refuse while the flash runs.
    shop->Buy1SwarmClick();
    EXPECT_EQ(Save().PremiumCurrency, 10);
    // The flash's length in frames, with ten more to be surely past its end, which must not charge
    // or pay out a second time.
    engine.RunFrames(static_cast<int>(RewardCanvas::kFlashSeconds * 60) + 10);
    EXPECT_EQ(Save().PremiumCurrency, 10);
    EXPECT_EQ(Save().CurrentRunData.SwarmCount, swarms + 1);
    EXPECT_TRUE(Visible("Buy Swarm")->interactable);
    Click("Buy Swarm");
    EXPECT_EQ(Save().PremiumCurrency, 0);
    EXPECT_FALSE(Visible("Buy Swarm")->interactable);
    engine.RunFrames(static_cast<int>(RewardCanvas::kFlashSeconds * 60) + 10);
    // The flash is over, so what keeps the button grey now is the empty purse.
    EXPECT_FALSE(Visible("Buy Swarm")->interactable);
}

TEST_F(DressingRoomTest, AHiveOpenedAfterwardsDressesItsQueenAndItsNewEggs) {
    Save().UnlockedSkinIds = {0, 5};
    SkinPicker* picker = OpenRoom();
    ASSERT_NE(picker, nullptr);
    for (int i = 0; i < 5; ++i)
        Click("Next");
    Click("Use");
    // A second, well past the half second the room takes to close after Use.
    engine.RunFrames(60);

    auto& hives = Save().CurrentRunData.PruchasedHives;
    hives.push_back(HiveData::NewHiveData(Save()));
    // The address is taken after push_back, which may move the records, and before the scene is
    // loaded, which opens the hive set here.
    CurrentHive::ActiveHive() = &hives.back();
    engine.LoadScene("GameScene");
    engine.RunFrames(3);
    ASSERT_NE(Game::Manager, nullptr);
    engine::Scene& hive = *engine.ActiveScene();
    int queens = 0;
    for (const QueenBee* queen : hive.All<QueenBee>()) {
        ++queens;
        EXPECT_EQ(queen->BeeImage, engine.Pictures().Find("Skins/Wizard"));
    }
    // Without this count the loop above would pass on a hive with no queen at all.
    EXPECT_GT(queens, 0);

    // The loop does not stop at a match, so the last cell with nothing permanent on it is used;
    // any free one would do.
    HexTile* free = nullptr;
    for (HexTile* cell : Game::Manager->LevelManager->InsideHexMap->ActiveHexes)
        if (!cell->ZonedPermanent.Get())
            free = cell;
    ASSERT_NE(free, nullptr);
    Egg* egg = Game::Manager->MergeManager->PlantEgg(*free);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->PermanentImage, engine.Pictures().Find("Skins/Wizard/Egg"));
    engine.RunFrames(2);
    // Planting an egg and running on must leave the queen in her skin.
    for (const QueenBee* queen : hive.All<QueenBee>())
        EXPECT_EQ(queen->BeeImage, engine.Pictures().Find("Skins/Wizard"));
}

}  // namespace
