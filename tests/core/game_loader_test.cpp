// GameLoader against a real store in a temporary directory: a new installation, reading back,
// and what happens to a stored text that cannot be read (kept aside byte for byte, previous
// version or a new game, the player told), for the save game and the app settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/game_loader.h"
#include "core/game_time.h"
#include "core/json_io.h"
#include "engine/preference_store.h"
#include "upgrades/upgrade_helper.h"

namespace {

using game::GameLoader;

// Binary mode keeps every byte as stored, so texts with bytes such as 0x01 or 0xFF can be compared
// exactly. A file that cannot be opened gives an empty string, which then fails the caller's
// comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The player's messages name a kept copy by its file name without the directory, so the expected
// texts are built from this.
std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// GameLoader keeps its state in static members, so each test starts and ends with a Reset and
// works on a store in a directory of its own.
class GameLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's directories. A directory left by an earlier process with the same id is removed
        // before the store opens it.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("loader-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        store_ = std::make_unique<engine::PreferenceStore>(dir_.string());
        GameLoader::Reset();
        GameLoader::SetStore(store_.get());
        game::SetWallClock(&wall_);
    }
    void TearDown() override {
        GameLoader::Reset();
        // The game clock was handed the address of wall_, a member that dies with the fixture, so
        // that address is taken back here.
        game::SetWallClock(nullptr);
        std::filesystem::remove_all(dir_);
    }
    // Writing goes through the store, not straight to a file, so a text already under the key
    // becomes its backup. The ASSERT leaves only this helper when it fails, and the calling test
    // runs on.
    void Store(std::string_view key, std::string_view text) {
        std::string error;
        ASSERT_TRUE(store_->SetString(key, text, &error)) << error;
    }
    std::string Stored(std::string_view key) { return store_->GetString(key).value_or("<none>"); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    // A new game writes the current time into RegenStartString. With a clock that stands still, a
    // loaded new game and a later SaveData::Default() compare equal.
    engine::ManualWallClock wall_{*engine::ParseIsoDateTime("2026-12-17T16:01:04Z")};
};

TEST_F(GameLoaderTest, ANewInstallationStoresANewGameAndReadsItBack) {
    EXPECT_FALSE(GameLoader::SaveDataExists());
    // With no text under the key, loading also writes: SaveDataExists turns from false to true
    // across this one call.
    const game::SaveData loaded = GameLoader::LoadLocal();
    EXPECT_TRUE(GameLoader::SaveDataExists());
    EXPECT_EQ(GameLoader::LoadProblem, "");

    const std::string stored = Stored(GameLoader::SaveFileKey);
    EXPECT_EQ(stored, game::ToJsonText(game::SaveData::Default()));
    // The comparison above would still pass if the defaults or the JSON layout changed on both
    // sides at once. These fragments pin the starting values, the member names and their order,
    // and the two-space indentation.
    EXPECT_NE(stored.find("\"UnlockedSkinIds\": [\n    0\n  ],"), std::string::npos);
    EXPECT_NE(stored.find("\"PremiumCurrency\": 30,"), std::string::npos);
    EXPECT_NE(stored.find("\"SmokeCount\": 2,\n    \"SmokeMax\": 2,"), std::string::npos);
    EXPECT_NE(stored.find("\"RegenTimeString\": \"01:00:00\""), std::string::npos);
    EXPECT_NE(stored.find("\"WaxMergeLevelMax\": {\n          \"Level\": 1\n        },"),
              std::string::npos);
    EXPECT_NE(stored.find("\"WorkerMaxMergeLevel\": {\n          \"Level\": 1\n        },"),
              std::string::npos);

    ASSERT_TRUE(GameLoader::GameSaveData);
    EXPECT_EQ(*GameLoader::GameSaveData, game::SaveData::Default());
    EXPECT_EQ(loaded, *GameLoader::GameSaveData);
    EXPECT_EQ(GameLoader::GetGameDataAsString(), stored);

    // A later start reads what was stored, not a new game of its own time.
    wall_.Advance(std::chrono::hours{5});
    // A new game has 30, so reading 12 back proves that the value came from the store.
    GameLoader::GameSaveData->PremiumCurrency = 12;
    GameLoader::SaveLocal();
    // Dropping the record in memory imitates a new start: the next load has only the stored text
    // to go by.
    GameLoader::GameSaveData.reset();
    EXPECT_EQ(GameLoader::LoadLocal().PremiumCurrency, 12);
    // The clock now stands at 21:01:04, so a new game made by this load would carry that time
    // instead of 16:01:04.
    EXPECT_EQ(GameLoader::GameSaveData->CurrentRunData.RegenStartString,
              "2026-12-17T16:01:04.0000000+00:00");
}

// Both texts count as "nothing saved" and not as damage: no message, no kept copy. Unlike a
// missing key, though, the text under the key is left as it was.
TEST_F(GameLoaderTest, AnEmptyOrNullStoredTextGivesANewGameQuietlyWithoutStoringIt) {
    for (const char* text : {"", "null"}) {
        SCOPED_TRACE(text);
        Store(GameLoader::SaveFileKey, text);
        GameLoader::GameSaveData.reset();
        EXPECT_EQ(GameLoader::LoadLocal(), game::SaveData::Default());
        EXPECT_EQ(GameLoader::LoadProblem, "");
        EXPECT_EQ(Stored(GameLoader::SaveFileKey), text);
        EXPECT_TRUE(store_->KeptAside(GameLoader::SaveFileKey).empty());
    }
}

// Each case prepares a current text and perhaps a backup, loads once, and then checks the record,
// the kept files, the message and what is stored afterwards. A second load shows that the recovery
// lasts.
TEST_F(GameLoaderTest, AnUnreadableSaveGameIsKeptAsideAndThePreviousVersionOrANewGameUsed) {
    struct Case {
        const char* name;
        const char* corrupt;
        bool withBackup;
    };
    const Case cases[] = {
        {"not JSON, with backup", "{\"PremiumCurrency\": 3\x01", true},
        {"wrong type, with backup", R"({"CurrentRunData": {"SmokeCount": "two"}})", true},
        {"not JSON, no backup", "\xFF\xFEgarbage", false},
        {"wrong type, no backup", R"({"PlayerData": [1]})", false},
        {"backup unreadable too", "[", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store. Deleting the key must drop its backup as well, or a "no
        // backup" case would recover the previous case's game. Kept copies outlive the key, so
        // they are removed one by one to keep the count below right.
        store_->DeleteKey(GameLoader::SaveFileKey);
        for (const std::string& kept : store_->KeptAside(GameLoader::SaveFileKey))
            std::filesystem::remove(kept);
        game::SaveData previous = game::SaveData::Default();
        // 77 differs from the 30 of a new game, so the two ways of recovering cannot be mistaken
        // for each other.
        previous.PremiumCurrency = 77;
        const bool backupReadable = std::string(c.name) != "backup unreadable too";
        // The order of the two Store calls makes the backup: the second call pushes the first text
        // into it. In the last case "{," becomes the backup and "[" the current text, so neither
        // can be read.
        if (c.withBackup)
            Store(GameLoader::SaveFileKey, backupReadable ? game::ToJsonText(previous) : "{,");
        Store(GameLoader::SaveFileKey, c.corrupt);
        GameLoader::GameSaveData.reset();

        const game::SaveData loaded = GameLoader::LoadLocal();
        const bool fromBackup = c.withBackup && backupReadable;
        EXPECT_EQ(loaded, fromBackup ? previous : game::SaveData::Default());
        ASSERT_TRUE(GameLoader::GameSaveData);
        EXPECT_EQ(*GameLoader::GameSaveData, loaded);

        // A damaged backup is kept aside too, after the current text.
        const bool backupKept = c.withBackup && !backupReadable;
        const std::vector<std::string> kept = store_->KeptAside(GameLoader::SaveFileKey);
        // This has to be an ASSERT, since kept[0] and kept[1] are read below.
        ASSERT_EQ(kept.size(), backupKept ? 2u : 1u);
        EXPECT_EQ(ReadFile(kept[0]), c.corrupt);
        if (backupKept) {
            EXPECT_EQ(ReadFile(kept[1]), "{,");
        }
        // For the last case the whole text is "Your save game could not be read; a new game was
        // started. The unreadable copies were kept as A and B.", with A and B the two file names.
        EXPECT_EQ(
            GameLoader::LoadProblem,
            std::string("Your save game could not be read; ") +
                (fromBackup ? "the previous version was loaded." : "a new game was started.") +
                (backupKept ? " The unreadable copies were kept as " + FileName(kept[0]) + " and " +
                                  FileName(kept[1]) + "."
                            : " The unreadable copy was kept as " + FileName(kept[0]) + "."));

        // What is used now was stored, so the next start reads it without a problem.
        EXPECT_EQ(Stored(GameLoader::SaveFileKey), game::ToJsonText(loaded));
        GameLoader::GameSaveData.reset();
        EXPECT_EQ(GameLoader::LoadLocal(), loaded);
        EXPECT_EQ(GameLoader::LoadProblem, "");
    }
}

// Copies are listed oldest first and a later one must not overwrite an earlier one. wall_ stands
// still between the two loads, so the names cannot owe their difference to the game clock.
TEST_F(GameLoaderTest, ASecondCorruptStartKeepsASecondSeparateCopy) {
    Store(GameLoader::SaveFileKey, "first damage {");
    (void)GameLoader::LoadLocal();
    Store(GameLoader::SaveFileKey, "second damage [");
    (void)GameLoader::LoadLocal();
    const std::vector<std::string> kept = store_->KeptAside(GameLoader::SaveFileKey);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(ReadFile(kept[0]), "first damage {");
    EXPECT_EQ(ReadFile(kept[1]), "second damage [");
    // The backup of the second start was the new game the first one stored.
    EXPECT_NE(GameLoader::LoadProblem.find("the previous version was loaded"), std::string::npos)
        << GameLoader::LoadProblem;
    EXPECT_NE(GameLoader::LoadProblem.find(FileName(kept[1])), std::string::npos);
}

// One store goes through the whole life of the settings, so each step relies on the texts, backups
// and kept copies that the steps before it left.
TEST_F(GameLoaderTest, AppSettingsDefaultReadBackAndRecoverLikeTheSaveGame) {
    GameLoader::LoadAppSettings();
    ASSERT_TRUE(GameLoader::AppSettings);
    EXPECT_EQ(*GameLoader::AppSettings, game::AppSettings::NewSettings());
    EXPECT_TRUE(GameLoader::AppSettings->AutoLogin);
    // Unlike a new save game, default settings are not written by the first load. The key appears
    // only after SaveAppSettings.
    EXPECT_FALSE(store_->HasKey(GameLoader::AppSettingsFileKey));

    GameLoader::AppSettings->AutoLogin = false;
    // 0.5 has an exact binary form, so the stored text is "0.5" without rounding digits.
    GameLoader::AppSettings->Volume = 0.5f;
    ASSERT_TRUE(GameLoader::SaveAppSettings());
    EXPECT_EQ(Stored(GameLoader::AppSettingsFileKey),
              "{\n  \"Volume\": 0.5,\n  \"AutoLogin\": false\n}");
    const game::AppSettings saved = *GameLoader::AppSettings;
    GameLoader::AppSettings.reset();
    GameLoader::LoadAppSettings();
    // An empty AppSettings would compare unequal to saved, so this also checks that the load
    // filled it.
    EXPECT_EQ(GameLoader::AppSettings, saved);
    EXPECT_EQ(GameLoader::SettingsProblem, "");

    // Unreadable, with the saved settings as the previous version.
    Store(GameLoader::AppSettingsFileKey, R"({"AutoLogin": "yes"})");
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings, saved);
    std::vector<std::string> kept = store_->KeptAside(GameLoader::AppSettingsFileKey);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), R"({"AutoLogin": "yes"})");
    EXPECT_EQ(GameLoader::SettingsProblem,
              "Your settings could not be read; the previous settings were loaded. The "
              "unreadable copy was kept as " +
                  FileName(kept[0]) + ".");

    // Unreadable with no usable previous version: the defaults.
    store_->DeleteKey(GameLoader::AppSettingsFileKey);
    Store(GameLoader::AppSettingsFileKey, "{{");
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings, game::AppSettings::NewSettings());
    kept = store_->KeptAside(GameLoader::AppSettingsFileKey);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(ReadFile(kept[1]), "{{");
    EXPECT_EQ(GameLoader::SettingsProblem,
              "Your settings could not be read; the default settings were restored. The "
              "unreadable copy was kept as " +
                  FileName(kept[1]) + ".");
    // Loading once more reports nothing, so the damaged text is no longer what the key holds, and
    // the old message has been cleared.
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::SettingsProblem, "");

    // An empty text is not a problem.
    Store(GameLoader::AppSettingsFileKey, "");
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings, game::AppSettings::NewSettings());
    EXPECT_EQ(GameLoader::SettingsProblem, "");
}

// Deleting covers both keys, but only the save game is created anew; the settings key stays
// absent.
TEST_F(GameLoaderTest, DeleteSaveFileRemovesBothKeysAndStoresANewGame) {
    (void)GameLoader::LoadLocal();
    // Storing 999 over the first new game leaves a current text and a backup. If deletion merely
    // wrote a new game on top, the game with 999 would move into the backup and could come back in
    // a later recovery.
    GameLoader::GameSaveData->PremiumCurrency = 999;
    GameLoader::SaveLocal();
    // The helper keeps the address it is given, and that address lies inside the current save
    // game. Replacing the save game must therefore give the helper a new address.
    game::UpgradeHelper::Create(&GameLoader::GameSaveData->CurrentRunData.UpgradeData);
    GameLoader::LoadAppSettings();
    GameLoader::SaveAppSettings();
    ASSERT_TRUE(store_->HasKey(GameLoader::AppSettingsFileKey));

    GameLoader::DeleteSaveFile();
    EXPECT_FALSE(store_->HasKey(GameLoader::AppSettingsFileKey));
    EXPECT_EQ(*GameLoader::GameSaveData, game::SaveData::Default());
    EXPECT_EQ(Stored(GameLoader::SaveFileKey), game::ToJsonText(game::SaveData::Default()));
    // The old game is gone from the backup too.
    EXPECT_FALSE(store_->GetBackup(GameLoader::SaveFileKey));
    // The run's upgrade numbers follow the new save game instead of the freed one.
    EXPECT_EQ(game::UpgradeHelper::Instance->UpgradeData,
              &GameLoader::GameSaveData->CurrentRunData.UpgradeData);
    // The helper is global and points into the loader's save game, so it is dropped before
    // TearDown resets the loader.
    game::UpgradeHelper::Reset();
}

// The game stays playable in memory when there is nowhere to store it: loads return defaults, and
// the text of the save game is empty because none was stored.
TEST_F(GameLoaderTest, WithoutAStoreNothingIsStoredAndLoadsGiveNewRecords) {
    GameLoader::SetStore(nullptr);
    EXPECT_FALSE(GameLoader::SaveDataExists());
    EXPECT_EQ(GameLoader::LoadLocal(), game::SaveData::Default());
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings, game::AppSettings::NewSettings());
    EXPECT_EQ(GameLoader::GetGameDataAsString(), "");
}

}  // namespace
