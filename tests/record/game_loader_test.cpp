// GameLoader against a real store in a temporary directory: a new installation, reading back,
// and what happens to a stored text that cannot be read (kept aside byte for byte, previous
// version or a new game, the player told), for the save game and the app settings.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/engine.h"
#include "engine/preference_store.h"
#include "record/game_loader.h"
#include "record/game_time.h"
#include "record/json_io.h"
#include "tests/support/fresh_run.h"
#include "tests/support/test_dir.h"
#include "upgrades/upgrade_helper.h"

namespace {

using game::GameLoader;

// Reads in binary mode so the comparison is byte for byte. A file that cannot be opened gives the
// same empty string as an empty file, so a test that must tell the two apart has to check that the
// file exists, as the keys of OnDisk() do.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Problem messages name a kept copy by its bare file name, while KeptAside() returns full paths,
// so the expected texts are built through this.
std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A store whose writes can be made to fail as on a full disk.
class FailingStore : public engine::PreferenceStore {
public:
    using PreferenceStore::PreferenceStore;
    // While set, SetString refuses before the real store is reached, so the files on disk stay
    // exactly as they were.
    bool failWrites = false;
    bool failKeepAside = false;
    bool readOnly = false;  // the folder's file system is mounted read-only
    // Counts calls of SetString, not successes: a refused write counts too. An expected 0
    // therefore means that the loader did not even try to write.
    int writes = 0;

    // Only readOnly shows here. A full disk (failWrites) passes this check and is first noticed by
    // the write itself, which is why the two conditions lead to different messages at load.
    bool CheckWritable(std::string* reason) override {
        if (!readOnly)
            return PreferenceStore::CheckWritable(reason);
        if (reason)
            *reason = std::strerror(EROFS);
        return false;
    }

    bool SetString(std::string_view key, std::string_view value, std::string* error) override {
        ++writes;
        if (failWrites || readOnly) {
            // With both flags set the read-only text wins. Both texts name the ".tmp" file, and
            // the tests compare the whole message, so a changed wording here must be changed in
            // their expectations too.
            if (error)
                *error = readOnly ? "could not write " + Directory() + "/" + FileNameFor(key) +
                                        ".tmp: " + std::strerror(EROFS)
                                  : Full(FileNameFor(key) + ".tmp");
            return false;
        }
        return PreferenceStore::SetString(key, value, error);
    }
    // Failure is an empty path with the reason in *error. The simulated reason names copy number 1
    // whatever copies exist already, so it fits a test that starts with none.
    std::string KeepAside(std::string_view key, std::string_view text,
                          std::string* error) override {
        if (failKeepAside) {
            if (error)
                *error = Full(FileNameFor(key) + ".unreadable-1");
            return "";
        }
        return PreferenceStore::KeepAside(key, text, error);
    }
    // Builds the full-disk message for a file of this store. Tests call it as well for their
    // expected texts, so the directory and the system's error wording need not be spelled out
    // there.
    [[nodiscard]] std::string Full(const std::string& name) const {
        return "could not write " + Directory() + "/" + name + ": " + std::strerror(ENOSPC);
    }
};

// GameLoader is used through static calls, so its store, its records and its problem texts outlive
// a single test. Each test therefore starts from a reset run, a fresh directory and a store of its
// own.
class GameLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::FreshTestDir("loader");
        store_ = std::make_unique<FailingStore>(dir_.string());
        testing_support::ResetRun();
        GameLoader::SetStore(store_.get());
        // The clock stands still unless a test advances it. A new game carries its start time, so
        // two calls of SaveData::Default() compare equal, and give the same JSON text, only
        // because of this.
        game::SetWallClock(&wall_);
    }
    // The loader was given plain pointers to store_ and wall_, which die with the fixture after
    // this. The next test has to set its own before it loads or saves, which SetUp does.
    void TearDown() override {
        testing_support::ResetRun();
        std::filesystem::remove_all(dir_);
    }
    // Writes through the store, so the text that was current before becomes the backup and the
    // write counter goes up. The ASSERT leaves only this helper on failure, and the calling test
    // runs on.
    void Store(std::string_view key, std::string_view text) {
        std::string error;
        ASSERT_TRUE(store_->SetString(key, text, &error)) << error;
    }
    // The marker keeps a missing key apart from a key that holds an empty text; the loader treats
    // the two differently.
    std::string Stored(std::string_view key) { return store_->GetString(key).value_or("<none>"); }
    // Writes the file directly, past the store: no backup is made, nothing is counted and the
    // failure flags have no effect. This allows any pair of current text and backup to be set up.
    // Only dir_ itself is created, so a subfolder in the name must exist already.
    void Put(const std::string& name, std::string_view text) {
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / name, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Every file of the data folder with its bytes; kept-aside copies as "kept 1", "kept 2", …
    // in the order they were kept.
    std::map<std::string, std::string> OnDisk() {
        // A snapshot for comparing the whole folder at once, so an unexpected extra file fails a
        // test just as a missing one does. Only copies of the save game are renamed; a kept copy
        // of the settings would appear under its real name.
        std::map<std::string, std::string> files;
        if (!std::filesystem::exists(dir_))
            return files;
        const std::vector<std::string> kept = store_->KeptAside(GameLoader::SaveFileKey);
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            const auto at = std::find(kept.begin(), kept.end(), entry.path().string());
            // The position in the list is counted from 1, so the copy at index 0 becomes "kept 1".
            // This keeps the expectations free of the real file names of the copies.
            if (at != kept.end())
                name = "kept " + std::to_string(at - kept.begin() + 1);
            // A folder is marked but not entered; what lies inside has to be checked separately.
            files[name] = entry.is_directory() ? "<folder>" : ReadFile(entry.path().string());
        }
        return files;
    }

    std::filesystem::path dir_;
    std::unique_ptr<FailingStore> store_;
    engine::ManualWallClock wall_{*engine::ParseIsoDateTime("2026-12-17T16:01:04Z")};
};

TEST_F(GameLoaderTest, ANewInstallationStoresANewGameAndReadsItBack) {
    EXPECT_FALSE(GameLoader::SaveDataExists());
    const game::SaveData loaded = GameLoader::LoadLocal();
    EXPECT_TRUE(GameLoader::SaveDataExists());
    EXPECT_EQ(GameLoader::LoadProblem(), "");

    const std::string stored = Stored(GameLoader::SaveFileKey);
    EXPECT_EQ(stored, game::ToJsonText(game::SaveData::Default()));
    // The comparison above would still hold if the writer's format changed, because both sides
    // come from it. These fragments fix the key names, the indentation and some values of a new
    // game as literal text.
    EXPECT_NE(stored.find("\"UnlockedSkinIds\": [\n    0\n  ],"), std::string::npos);
    EXPECT_NE(stored.find("\"PremiumCurrency\": 30,"), std::string::npos);
    EXPECT_NE(stored.find("\"SmokeCount\": 2,\n    \"SmokeMax\": 2,"), std::string::npos);
    EXPECT_NE(stored.find("\"RegenTimeString\": \"01:00:00\""), std::string::npos);
    EXPECT_NE(stored.find("\"WaxMergeLevelMax\": {\n          \"Level\": 1\n        },"),
              std::string::npos);
    EXPECT_NE(stored.find("\"WorkerMaxMergeLevel\": {\n          \"Level\": 1\n        },"),
              std::string::npos);

    ASSERT_TRUE(GameLoader::GameSaveData());
    EXPECT_EQ(*GameLoader::GameSaveData(), game::SaveData::Default());
    EXPECT_EQ(loaded, *GameLoader::GameSaveData());
    EXPECT_EQ(GameLoader::GetGameDataAsString(), stored);

    // A later start reads what was stored, not a new game of its own time.
    wall_.Advance(std::chrono::hours{5});
    GameLoader::GameSaveData()->PremiumCurrency = 12;
    GameLoader::SaveLocal();
    // Dropping the record in memory leaves the store as the source of the 12; a new game would
    // have 30.
    GameLoader::GameSaveData().reset();
    EXPECT_EQ(GameLoader::LoadLocal().PremiumCurrency, 12);
    EXPECT_EQ(GameLoader::GameSaveData()->CurrentRunData.RegenStartString,
              "2026-12-17T16:01:04.0000000+00:00");
}

TEST_F(GameLoaderTest, AnEmptyStoredTextGivesANewGameQuietlyWithoutStoringIt) {
    // This is the first write to a fresh store, so there is no backup. With a readable backup
    // beside it, an empty text loads that backup and reports a problem instead.
    Store(GameLoader::SaveFileKey, "");
    GameLoader::GameSaveData().reset();
    EXPECT_EQ(GameLoader::LoadLocal(), game::SaveData::Default());
    EXPECT_EQ(GameLoader::LoadProblem(), "");
    EXPECT_EQ(Stored(GameLoader::SaveFileKey), "");
    EXPECT_TRUE(store_->KeptAside(GameLoader::SaveFileKey).empty());
}

TEST_F(GameLoaderTest, AnUnreadableSaveGameIsKeptAsideAndThePreviousVersionOrANewGameUsed) {
    struct Case {
        const char* name;
        // A C string, so a case cannot contain a zero byte: the text would end there both when
        // stored and when compared.
        const char* corrupt;
        bool withBackup;
    };
    // The expected outcome follows from the flag: with a readable backup the game with 77
    // crystals, otherwise a new one. In the garbage case the escape \xFE ends before the letter g,
    // which is not a hex digit, so the text starts with exactly two odd bytes.
    const Case cases[] = {
        {"not JSON, with backup", "{\"PremiumCurrency\": 3\x01", true},
        {"wrong type, with backup", R"({"CurrentRunData": {"SmokeCount": "two"}})", true},
        {"not JSON, no backup", "\xFF\xFEgarbage", false},
        {"wrong type, no backup", R"({"PlayerData": [1]})", false},
        {"backup unreadable too", "[", true},
        // Texts that read as nothing or as a new game are not the player's game either.
        {"blank, with backup", " \n\t\r\n", true},
        {"null, with backup", "null", true},
        {"null in blanks, with backup", "\n null \n", true},
        {"empty object, with backup", "{}", true},
        {"no run, with backup", R"({"PlayerData":{}})", true},
        {"empty run, with backup", R"({"PlayerData":{"x":1},"CurrentRunData":{}})", true},
        {"no records, with backup", R"({"PremiumCurrency": 3, "SeedCount": 2})", true},
        {"null records, with backup", R"({"PlayerData":null,"CurrentRunData":{"SmokeCount":1}})",
         true},
        {"null, no backup", "null", false},
        {"empty object, no backup", "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DeleteKey removes the current text and the backup but leaves the kept copies, which have
        // to be removed one by one. Otherwise a case without a backup would find one from the case
        // before, and the count of copies would be wrong.
        store_->DeleteKey(GameLoader::SaveFileKey);
        for (const std::string& kept : store_->KeptAside(GameLoader::SaveFileKey))
            std::filesystem::remove(kept);
        game::SaveData previous = game::SaveData::Default();
        previous.PremiumCurrency = 77;
        // The name of the row selects this behaviour, so the string here and the one in the table
        // have to stay the same.
        const bool backupReadable = std::string(c.name) != "backup unreadable too";
        // The order of the two Store calls makes the backup: this text is current first, and
        // storing the corrupt text pushes it into the backup. Without this step the corrupt text
        // has nothing behind it.
        if (c.withBackup)
            Store(GameLoader::SaveFileKey, backupReadable ? game::ToJsonText(previous) : "{,");
        Store(GameLoader::SaveFileKey, c.corrupt);
        GameLoader::GameSaveData().reset();

        const game::SaveData loaded = GameLoader::LoadLocal();
        const bool fromBackup = c.withBackup && backupReadable;
        EXPECT_EQ(loaded, fromBackup ? previous : game::SaveData::Default());
        ASSERT_TRUE(GameLoader::GameSaveData());
        EXPECT_EQ(*GameLoader::GameSaveData(), loaded);

        // A damaged backup is kept aside too, after the current text.
        const bool backupKept = c.withBackup && !backupReadable;
        // The copies come back oldest first, so index 0 is the damaged current text and index 1,
        // if present, the damaged backup.
        const std::vector<std::string> kept = store_->KeptAside(GameLoader::SaveFileKey);
        ASSERT_EQ(kept.size(), backupKept ? 2u : 1u);
        EXPECT_EQ(ReadFile(kept[0]), c.corrupt);
        if (backupKept) {
            EXPECT_EQ(ReadFile(kept[1]), "{,");
        }
        EXPECT_EQ(
            GameLoader::LoadProblem(),
            std::string("Your save game could not be read; ") +
                (fromBackup ? "the previous version was loaded." : "a new game was started.") +
                (backupKept ? " The unreadable copies were kept as " + FileName(kept[0]) + " and " +
                                  FileName(kept[1]) + "."
                            : " The unreadable copy was kept as " + FileName(kept[0]) + "."));

        // What is used now was stored, so the next start reads it without a problem.
        EXPECT_EQ(Stored(GameLoader::SaveFileKey), game::ToJsonText(loaded));
        // With the record in memory gone, the second load has to rely on the store. It must give
        // the same game, and the problem text of the first load must be cleared, not repeated.
        GameLoader::GameSaveData().reset();
        EXPECT_EQ(GameLoader::LoadLocal(), loaded);
        EXPECT_EQ(GameLoader::LoadProblem(), "");
    }
}

// The player's game, as the game itself wrote it.
std::string GoodSave(int crystals) {
    // Everything but the crystals is that of a new game at the fixed clock time. The result
    // therefore equals, byte for byte, what SaveLocal writes for such a game and can serve as the
    // expected content of a whole file.
    game::SaveData save = game::SaveData::Default();
    save.PremiumCurrency = crystals;
    return game::ToJsonText(save);
}

TEST_F(GameLoaderTest, AnEmptyOrMissingSaveBesideAReadableBackupLoadsTheBackupAndKeepsIt) {
    const std::string good = GoodSave(4242);
    struct Case {
        const char* name;
        std::optional<std::string> current;  // nullopt: no file
        const char* problem;
    };
    // A blank or null text is not empty: it is kept aside as unreadable (above).
    const Case cases[] = {
        {"empty", "", "Your save game was empty; the previous version was loaded."},
        {"missing", std::nullopt, "Your save game was missing; the previous version was loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder itself goes too, and Put creates it again, so no case inherits files from the
        // one before.
        std::filesystem::remove_all(dir_);
        Put("CombwrightSaveData.bak", good);
        if (c.current)
            Put("CombwrightSaveData.txt", *c.current);
        GameLoader::GameSaveData().reset();

        EXPECT_EQ(GameLoader::LoadLocal().PremiumCurrency, 4242);
        EXPECT_EQ(GameLoader::LoadProblem(), c.problem);
        EXPECT_EQ(GameLoader::SaveProblem(), "");
        // The good version is the current text now; what it replaced is the backup.
        std::map<std::string, std::string> want = {{"CombwrightSaveData.txt", good}};
        // Storing the recovered text moves the current file into the backup. With an empty current
        // file the backup becomes "", and with no file there is nothing to move, so the good text
        // ends up in both places.
        if (c.current)
            want["CombwrightSaveData.bak"] = *c.current;
        else
            want["CombwrightSaveData.bak"] = good;
        EXPECT_EQ(OnDisk(), want);

        // The first save of the session leaves the good version as the backup.
        GameLoader::GameSaveData()->PremiumCurrency = 1;
        // From either starting point this save moves the good text from current to backup, so 4242
        // stays recoverable while 1 is current. After an empty file this also replaces the empty
        // backup.
        ASSERT_TRUE(GameLoader::SaveLocal());
        EXPECT_EQ(OnDisk(),
                  (std::map<std::string, std::string>{{"CombwrightSaveData.txt", GoodSave(1)},
                                                      {"CombwrightSaveData.bak", good}}));
    }
}

TEST_F(GameLoaderTest, BothCopiesDamagedAreBothKeptAsideBeforeANewGameIsStored) {
    struct Case {
        const char* name;
        // nullopt means that the file is not there, while an empty string means a file without
        // content. They leave different backups behind.
        std::optional<std::string> current;
        const char* backup;
    };
    const Case cases[] = {
        {"both unreadable", std::string("{\"PremiumCurrency\": 3"), "[\"damaged backup\""},
        {"empty beside a damaged backup", std::string(""), "{\"PlayerData\": 7}"},
        {"missing beside a damaged backup", std::nullopt, "\x01\x02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        Put("CombwrightSaveData.bak", c.backup);
        if (c.current)
            Put("CombwrightSaveData.txt", *c.current);
        GameLoader::GameSaveData().reset();

        EXPECT_EQ(GameLoader::LoadLocal(), game::SaveData::Default());
        const std::string fresh = game::ToJsonText(game::SaveData::Default());
        std::map<std::string, std::string> want = {{"CombwrightSaveData.txt", fresh}};
        // An empty text holds nothing worth keeping, so it gets no copy and the damaged backup
        // takes number 1 instead of 2. For the row with the empty file the folder ends as the new
        // game, an empty backup and one kept copy.
        const bool currentKept = c.current && !c.current->empty();
        if (currentKept) {
            want["kept 1"] = *c.current;
            want["kept 2"] = c.backup;
        } else {
            want["kept 1"] = c.backup;
        }
        // The text the new game replaced is the backup; with none, the old backup stays.
        want["CombwrightSaveData.bak"] = c.current ? *c.current : c.backup;
        EXPECT_EQ(OnDisk(), want);
        const std::vector<std::string> kept = store_->KeptAside(GameLoader::SaveFileKey);
        ASSERT_EQ(kept.size(), currentKept ? 2u : 1u);
        EXPECT_EQ(
            GameLoader::LoadProblem(),
            "Your save game could not be read; a new game was started." +
                (currentKept ? " The unreadable copies were kept as " + FileName(kept[0]) +
                                   " and " + FileName(kept[1]) + "."
                             : " The unreadable copy was kept as " + FileName(kept[0]) + "."));
    }
}

// The load succeeds from the current file, so the player is told nothing about the backup. The
// damaged bytes must still survive, because the next save replaces the backup file.
TEST_F(GameLoaderTest, AnUnreadableBackupBesideAGoodSaveIsKeptAsideBeforeTheNextSave) {
    game::SaveData good = game::SaveData::Default();
    good.PremiumCurrency = 41;
    const std::string goodText = game::ToJsonText(good);
    Put("CombwrightSaveData.txt", goodText);
    Put("CombwrightSaveData.bak", "{\"damaged");
    EXPECT_EQ(GameLoader::LoadLocal().PremiumCurrency, 41);
    EXPECT_EQ(GameLoader::LoadProblem(), "");
    // Nothing was changed since the load, so the save writes the same text again and moves the old
    // one into the backup. That is why both files hold goodText afterwards.
    ASSERT_TRUE(GameLoader::SaveLocal());
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"CombwrightSaveData.txt", goodText},
                                                            {"CombwrightSaveData.bak", goodText},
                                                            {"kept 1", "{\"damaged"}}));
}

TEST_F(GameLoaderTest, AnUnreadableSaveThatCannotBeKeptAsideIsNeverOverwritten) {
    const std::string damaged = "{\"PremiumCurrency\": 55, \"Items\": [";
    const std::string good = GoodSave(77);
    Put("CombwrightSaveData.bak", good);
    Put("CombwrightSaveData.txt", damaged);
    store_->failKeepAside = true;  // the disk is full

    EXPECT_EQ(GameLoader::LoadLocal().PremiumCurrency, 77);
    const std::string why = store_->Full("CombwrightSaveData.unreadable-1");
    EXPECT_EQ(GameLoader::LoadProblem(),
              "Your save game could not be read; the previous version was loaded. The unreadable "
              "copy could not be kept: " +
                  why + ".");
    // The loader reports this already after the load, before the test has saved anything: the
    // recovered game could not be stored because the damaged text would have been replaced.
    EXPECT_EQ(GameLoader::SaveProblem(), "Your progress could not be saved: " + why);
    const std::map<std::string, std::string> untouched = {{"CombwrightSaveData.txt", damaged},
                                                          {"CombwrightSaveData.bak", good}};
    EXPECT_EQ(OnDisk(), untouched);
    // Put does not go through SetString, so 0 shows that the loader attempted no write at all, not
    // merely that a write failed.
    EXPECT_EQ(store_->writes, 0);

    // Every save tries again and writes nothing while the copy cannot be kept.
    GameLoader::GameSaveData()->PremiumCurrency = 78;
    for (int save = 0; save < 3; ++save) {
        EXPECT_FALSE(GameLoader::SaveLocal());
        EXPECT_EQ(GameLoader::SaveProblem(), "Your progress could not be saved: " + why);
    }
    EXPECT_EQ(OnDisk(), untouched);
    EXPECT_EQ(store_->writes, 0);

    // Space was freed: the copy goes aside, then the save is written.
    store_->failKeepAside = false;
    // The save has to keep the copy first and write second. The write then moves the damaged text
    // into the backup, where it replaces the version with 77 crystals; the damaged text therefore
    // appears twice in the folder.
    EXPECT_TRUE(GameLoader::SaveLocal());
    EXPECT_EQ(GameLoader::SaveProblem(), "");
    EXPECT_EQ(OnDisk(),
              (std::map<std::string, std::string>{{"CombwrightSaveData.txt", GoodSave(78)},
                                                  {"CombwrightSaveData.bak", damaged},
                                                  {"kept 1", damaged}}));
    // Once the copy is kept the save game is no longer pending, so a further save must not keep
    // another copy.
    EXPECT_TRUE(GameLoader::SaveLocal());
    EXPECT_EQ(store_->KeptAside(GameLoader::SaveFileKey).size(), 1u);
}

TEST_F(GameLoaderTest, AFailedSaveIsToldUntilASaveWorks) {
    (void)GameLoader::LoadLocal();
    ASSERT_EQ(GameLoader::SaveProblem(), "");
    GameLoader::GameSaveData()->PremiumCurrency = 5;
    store_->failWrites = true;
    EXPECT_FALSE(GameLoader::SaveLocal());
    EXPECT_EQ(GameLoader::SaveProblem(),
              "Your progress could not be saved: " + store_->Full("CombwrightSaveData.tmp"));
    // The failed write leaves the earlier text in place. The changed value lives on in memory
    // only, and the save that works at the end writes it.
    EXPECT_EQ(Stored(GameLoader::SaveFileKey), game::ToJsonText(game::SaveData::Default()));
    EXPECT_FALSE(GameLoader::SaveLocal());
    // Reading the problem does not clear it, and neither does another failure; a successful save
    // does.
    EXPECT_NE(GameLoader::SaveProblem(), "");
    store_->failWrites = false;
    EXPECT_TRUE(GameLoader::SaveLocal());
    EXPECT_EQ(GameLoader::SaveProblem(), "");
    EXPECT_EQ(Stored(GameLoader::SaveFileKey), GoodSave(5));
}

TEST_F(GameLoaderTest, ADataFolderThatCannotBeWrittenIsToldAsSuchNotAsAnUnreadableSave) {
    // A regular file stands where a folder is needed, so creating anything below it fails with
    // ENOTDIR.
    Put("file", "a file, not a folder");
    const std::string dir = (dir_ / "file" / "data").string();
    // No flag is set on this store: the errors come from the file system itself, and the expected
    // texts use the system's own wording.
    FailingStore store(dir);
    GameLoader::SetStore(&store);

    EXPECT_EQ(GameLoader::LoadLocal(), game::SaveData::Default());
    EXPECT_EQ(GameLoader::LoadProblem(), "Your data folder " + dir +
                                             " cannot be written: " + std::strerror(ENOTDIR) +
                                             ". Your progress will not be saved.");
    EXPECT_EQ(GameLoader::SaveProblem(),
              "Your progress could not be saved: could not create the "
              "directory " +
                  dir + ": " + std::strerror(ENOTDIR));
    EXPECT_FALSE(GameLoader::SaveLocal());
    EXPECT_NE(GameLoader::SaveProblem(), "");
    // The file that is in the way must come out unchanged; it must not be replaced by a folder.
    EXPECT_EQ(ReadFile((dir_ / "file").string()), "a file, not a folder");
}

TEST_F(GameLoaderTest, AReadOnlyDataFolderLoadsTheSaveGameAndSaysProgressWillNotBeSaved) {
    const std::string good = GoodSave(12);
    Put("CombwrightSaveData.txt", good);
    // Set after Put, although Put writes past the store and would work either way. Reading is not
    // affected by the flag, so the save game still loads.
    store_->readOnly = true;
    EXPECT_EQ(GameLoader::LoadLocal().PremiumCurrency, 12);
    EXPECT_EQ(GameLoader::LoadProblem(), "Your data folder " + dir_.string() +
                                             " cannot be written: " + std::strerror(EROFS) +
                                             ". Your progress will not be saved.");
    // After the load the reason comes from CheckWritable and names the folder. After an attempted
    // save it comes from SetString and names the temporary file, so the text below differs.
    EXPECT_EQ(GameLoader::SaveProblem(), "Your progress could not be saved: the data folder " +
                                             dir_.string() +
                                             " cannot be written: " + std::strerror(EROFS));
    EXPECT_FALSE(GameLoader::SaveLocal());
    EXPECT_EQ(GameLoader::SaveProblem(), "Your progress could not be saved: could not write " +
                                             dir_.string() +
                                             "/CombwrightSaveData.tmp: " + std::strerror(EROFS));
    EXPECT_EQ(Stored(GameLoader::SaveFileKey), good);
    // Writable again (remounted): the next save works and the notice goes.
    store_->readOnly = false;
    EXPECT_TRUE(GameLoader::SaveLocal());
    EXPECT_EQ(GameLoader::SaveProblem(), "");
}

TEST_F(GameLoaderTest, ASaveGameThatIsAFolderLoadsTheBackupAndEverySaveSaysWhyItFails) {
    const std::string good = GoodSave(31);
    Put("CombwrightSaveData.bak", good);
    // A folder under the name of the save file exists but cannot be read as a file, which gives
    // EISDIR. Its content cannot be copied aside, so the loader must not write over it.
    std::filesystem::create_directory(dir_ / "CombwrightSaveData.txt");
    // The file inside shows whether the folder was touched. OnDisk() only marks the folder, so
    // this content is read separately at the end.
    Put("CombwrightSaveData.txt/inside", "someone's file");

    EXPECT_EQ(GameLoader::LoadLocal().PremiumCurrency, 31);
    const std::string why = "could not read " + (dir_ / "CombwrightSaveData.txt").string() + ": " +
                            std::strerror(EISDIR);
    EXPECT_EQ(GameLoader::LoadProblem(),
              "Your save game could not be read; the previous version was loaded. The unreadable "
              "copy could not be kept: " +
                  why + ".");
    EXPECT_EQ(GameLoader::SaveProblem(), "Your progress could not be saved: " + why);
    // No failure flag is set. The save is refused because the unreadable current text still cannot
    // be kept, and the reason stays the one given at load.
    EXPECT_FALSE(GameLoader::SaveLocal());
    EXPECT_EQ(GameLoader::SaveProblem(), "Your progress could not be saved: " + why);
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"CombwrightSaveData.txt", "<folder>"},
                                                            {"CombwrightSaveData.bak", good}}));
    EXPECT_EQ(ReadFile((dir_ / "CombwrightSaveData.txt" / "inside").string()), "someone's file");

    // The folder was moved away: saving works again.
    std::filesystem::rename(dir_ / "CombwrightSaveData.txt", dir_ / "moved");
    // The record in memory is still the one loaded from the backup, unchanged, so the stored text
    // equals the good one exactly.
    EXPECT_TRUE(GameLoader::SaveLocal());
    EXPECT_EQ(GameLoader::SaveProblem(), "");
    EXPECT_EQ(Stored(GameLoader::SaveFileKey), good);
}

TEST_F(GameLoaderTest, StaleTemporariesOfAKilledSaveAreRemovedAtStart) {
    const std::string good = GoodSave(9);
    Put("CombwrightSaveData.txt", good);
    // A text cut off in the middle of a write. The load must give 9 from the real file, not the 1
    // begun here.
    Put("CombwrightSaveData.tmp", "{\"PremiumCurrency\": 1");
    Put("CombwrightSaveData.bak-new", good);
    Put("CombwrightAppData.tmp", "{");
    EXPECT_EQ(GameLoader::LoadLocal().PremiumCurrency, 9);
    // Both loads run before the folder is checked, since temporaries of both keys are expected to
    // be gone. No settings file appears either, because loading absent settings stores nothing.
    GameLoader::LoadAppSettings();
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"CombwrightSaveData.txt", good}}));
}

TEST_F(GameLoaderTest, TextsNestedTooDeepOrTooLongAreUnreadable) {
    // Depth 2 gives "[[]]": balanced brackets, so only the depth can be the reason for a refusal,
    // or at the limit the wrong type.
    const auto nested = [](int depth) {
        return std::string(static_cast<size_t>(depth), '[') +
               std::string(static_cast<size_t>(depth), ']');
    };
    // Returns the message of the refusal, or an empty string if the text was read. Any other
    // exception type is not caught here and fails the test.
    const auto refused = [](const std::string& text) -> std::string {
        try {
            (void)game::FromJsonText<game::AppSettings>(text);
            return "";
        } catch (const game::SaveDataError& e) {
            return e.what();
        }
    };
    // The limit itself still goes to the reader, which wants an object.
    EXPECT_EQ(refused(nested(game::json_io::kMaxDepth)), "top level: expected an object");
    // With the limit of 64, depth 64 reaches the reader and fails for its type, while depth 65 is
    // refused for its depth.
    EXPECT_EQ(refused(nested(game::json_io::kMaxDepth + 1)),
              "not read: nested deeper than 64 levels");
    EXPECT_EQ(refused(nested(100000)), "not read: nested deeper than 64 levels");
    // These braces are not valid JSON and are never closed, yet the depth is what gets reported.
    // The depth check must therefore come before the syntax is judged.
    EXPECT_EQ(refused(std::string(100000, '{')), "not read: nested deeper than 64 levels");
    // Brackets inside texts, escaped quotes included, are not nesting.
    const std::string inText = "{\"Volume\": 0.5, \"x\": \"\\\"" + std::string(500, '[') + "\"}";
    EXPECT_EQ(refused(inText), "");
    EXPECT_EQ(game::FromJsonText<game::AppSettings>(inText)->Volume, 0.5f);
    // Too long, even when it is only blanks.
    EXPECT_EQ(refused(std::string(game::json_io::kMaxTextBytes + 1, ' ')),
              "not read: 67108865 bytes, more than the 64 MiB limit");
    EXPECT_EQ(refused(std::string(game::json_io::kMaxTextBytes, ' ')), "");
}

TEST_F(GameLoaderTest, ADeeplyNestedSaveOrSettingsTextIsKeptAsideAndTheGameGoesOn) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The same depth made of objects under a key that the save game really has. With one level it
    // would be {"PlayerData":1}, so the nesting follows a path the reader knows.
    const std::string deepObject = [] {
        std::string s;
        for (int k = 0; k < 100000; ++k)
            s += "{\"PlayerData\":";
        return s + "1" + std::string(100000, '}');
    }();
    // The same text goes under both keys. Neither has a backup, so each must fall back to its
    // defaults and keep a copy of its own.
    for (const std::string& text : {deep, deepObject}) {
        std::filesystem::remove_all(dir_);
        Put("CombwrightSaveData.txt", text);
        Put("CombwrightAppData.txt", text);
        GameLoader::GameSaveData().reset();
        EXPECT_EQ(GameLoader::LoadLocal(), game::SaveData::Default());
        GameLoader::LoadAppSettings();
        EXPECT_EQ(GameLoader::AppSettings(), game::AppSettings::NewSettings());
        const std::vector<std::string> kept = store_->KeptAside(GameLoader::SaveFileKey);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), text);
        const std::vector<std::string> keptSettings =
            store_->KeptAside(GameLoader::AppSettingsFileKey);
        ASSERT_EQ(keptSettings.size(), 1u);
        EXPECT_EQ(ReadFile(keptSettings[0]), text);
        EXPECT_EQ(GameLoader::LoadProblem(),
                  "Your save game could not be read; a new game was started. The unreadable copy "
                  "was kept as " +
                      FileName(kept[0]) + ".");
        EXPECT_EQ(Stored(GameLoader::SaveFileKey), game::ToJsonText(game::SaveData::Default()));
    }
}

TEST_F(GameLoaderTest, ASecondCorruptStartKeepsASecondSeparateCopy) {
    Store(GameLoader::SaveFileKey, "first damage {");
    (void)GameLoader::LoadLocal();
    Store(GameLoader::SaveFileKey, "second damage [");
    (void)GameLoader::LoadLocal();
    const std::vector<std::string> kept = store_->KeptAside(GameLoader::SaveFileKey);
    ASSERT_EQ(kept.size(), 2u);
    // The second copy must get a new name and leave the first intact, or the earlier damaged save
    // would be lost.
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(ReadFile(kept[0]), "first damage {");
    EXPECT_EQ(ReadFile(kept[1]), "second damage [");
    // The backup of the second start was the new game the first one stored.
    EXPECT_NE(GameLoader::LoadProblem().find("the previous version was loaded"), std::string::npos)
        << GameLoader::LoadProblem();
    EXPECT_NE(GameLoader::LoadProblem().find(FileName(kept[1])), std::string::npos);
}

TEST_F(GameLoaderTest, AppSettingsDefaultReadBackAndRecoverLikeTheSaveGame) {
    GameLoader::LoadAppSettings();
    ASSERT_TRUE(GameLoader::AppSettings());
    EXPECT_EQ(*GameLoader::AppSettings(), game::AppSettings::NewSettings());
    EXPECT_TRUE(GameLoader::AppSettings()->AutoLogin);
    // Unlike a new save game, default settings are used without being stored.
    EXPECT_FALSE(store_->HasKey(GameLoader::AppSettingsFileKey));

    GameLoader::AppSettings()->AutoLogin = false;
    GameLoader::AppSettings()->Volume = 0.5f;
    ASSERT_TRUE(GameLoader::SaveAppSettings());
    EXPECT_EQ(Stored(GameLoader::AppSettingsFileKey),
              "{\n  \"Volume\": 0.5,\n  \"AutoLogin\": false\n}");
    const game::AppSettings saved = *GameLoader::AppSettings();
    // Clears the settings in memory, so the comparison with the saved values proves that they were
    // read back.
    GameLoader::AppSettings().reset();
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings(), saved);
    EXPECT_EQ(GameLoader::SettingsProblem(), "");

    // Unreadable, with the saved settings as the previous version.
    Store(GameLoader::AppSettingsFileKey, R"({"AutoLogin": "yes"})");
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings(), saved);
    std::vector<std::string> kept = store_->KeptAside(GameLoader::AppSettingsFileKey);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), R"({"AutoLogin": "yes"})");
    EXPECT_EQ(GameLoader::SettingsProblem(),
              "Your settings could not be read; the previous settings were loaded. The "
              "unreadable copy was kept as " +
                  FileName(kept[0]) + ".");

    // Unreadable with no usable previous version: the defaults.
    store_->DeleteKey(GameLoader::AppSettingsFileKey);
    Store(GameLoader::AppSettingsFileKey, "{{");
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings(), game::AppSettings::NewSettings());
    kept = store_->KeptAside(GameLoader::AppSettingsFileKey);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(ReadFile(kept[1]), "{{");
    EXPECT_EQ(GameLoader::SettingsProblem(),
              "Your settings could not be read; the default settings were restored. The "
              "unreadable copy was kept as " +
                  FileName(kept[1]) + ".");
    // The recovery above replaced the unreadable text, so loading again finds no problem and
    // clears the message.
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::SettingsProblem(), "");

    // An empty text is not a problem.
    Store(GameLoader::AppSettingsFileKey, "");
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings(), game::AppSettings::NewSettings());
    EXPECT_EQ(GameLoader::SettingsProblem(), "");
}

TEST_F(GameLoaderTest, DeleteSaveFileRemovesBothKeysAndStoresANewGame) {
    (void)GameLoader::LoadLocal();
    // The load stored a new game, and saving 999 moves that one into the backup. The deletion thus
    // has both a current text and a backup to remove.
    GameLoader::GameSaveData()->PremiumCurrency = 999;
    GameLoader::SaveLocal();
    // The helper holds the address of data inside the current record. Deleting replaces that
    // record, so the helper must be pointed at the new one or it would refer to freed memory.
    game::UpgradeHelper::Create(&GameLoader::GameSaveData()->CurrentRunData.UpgradeData);
    GameLoader::LoadAppSettings();
    GameLoader::SaveAppSettings();
    ASSERT_TRUE(store_->HasKey(GameLoader::AppSettingsFileKey));

    GameLoader::DeleteSaveFile();
    EXPECT_FALSE(store_->HasKey(GameLoader::AppSettingsFileKey));
    EXPECT_EQ(*GameLoader::GameSaveData(), game::SaveData::Default());
    EXPECT_EQ(Stored(GameLoader::SaveFileKey), game::ToJsonText(game::SaveData::Default()));
    // The old game is gone from the backup too.
    EXPECT_FALSE(store_->GetBackup(GameLoader::SaveFileKey));
    // The run's upgrade numbers follow the new save game instead of the freed one.
    EXPECT_EQ(game::UpgradeHelper::Instance()->UpgradeData,
              &GameLoader::GameSaveData()->CurrentRunData.UpgradeData);
}

TEST_F(GameLoaderTest, WithoutAStoreNothingIsStoredAndLoadsGiveNewRecords) {
    GameLoader::SetStore(nullptr);
    EXPECT_FALSE(GameLoader::SaveDataExists());
    EXPECT_EQ(GameLoader::LoadLocal(), game::SaveData::Default());
    GameLoader::LoadAppSettings();
    EXPECT_EQ(GameLoader::AppSettings(), game::AppSettings::NewSettings());
    // The text is empty although LoadLocal has just given a game: without a store there is no
    // stored text to return.
    EXPECT_EQ(GameLoader::GetGameDataAsString(), "");
}

// What writes the save game: the end of a frame in which something marked it changed, and the
// pause and quit notifications once every object has had them.
class SaveAtFrameEndTest : public GameLoaderTest {
protected:
    void SetUp() override {
        GameLoaderTest::SetUp();
        // Puts the record in memory directly instead of loading it, so no loading notices or
        // recovery play a part. Marking and saving need a record to work on.
        GameLoader::GameSaveData() = std::make_unique<game::SaveData>(game::SaveData::Default());
        GameLoader::WriteOnFramesOf(engine);
        engine.RegisterScene("Screen", [](engine::Scene&) {});
        engine.LoadScene("Screen");
        // Runs one frame so that the requested scene is active before a test starts. Whatever was
        // written up to here is then taken out of the count.
        engine.Frame();
        store_->writes = 0;
    }
    // Refers into the current record, so the reference should be used at once and not held across
    // a load or a deletion, which replace the record.
    int& Crystals() { return GameLoader::GameSaveData()->PremiumCurrency; }
    // Reads what is on disk, not the record in memory. -1 means that nothing is stored, a value no
    // test here uses as an amount.
    int StoredCrystals() {
        const auto text = store_->GetString(GameLoader::SaveFileKey);
        return text ? GameLoader::SaveDataFromString(*text).PremiumCurrency : -1;
    }

    // Must be declared before the engine, which is constructed with it and, as the later member,
    // is destroyed first.
    engine::NullPlatform platform;
    // The member has the name of the namespace. Names such as engine::Scene still work in this
    // class because lookup before "::" ignores variables.
    engine::Engine engine{platform};
};

TEST_F(SaveAtFrameEndTest, ManyChangesInOneFrameAreOneWriteAtItsEnd) {
    engine.RunFrames(3);
    EXPECT_EQ(store_->writes, 0) << "nothing changed, nothing written";
    // Three marks within one frame: only the last value, 33, may reach the disk, and with a single
    // write.
    for (int crystals : {31, 32, 33}) {
        Crystals() = crystals;
        GameLoader::MarkChanged();
    }
    EXPECT_EQ(store_->writes, 0) << "not before the frame's end";
    engine.Frame();
    EXPECT_EQ(store_->writes, 1);
    EXPECT_EQ(StoredCrystals(), 33);
    EXPECT_FALSE(GameLoader::Changed());
    // The write cleared the mark, so further frames must not write again.
    engine.RunFrames(3);
    EXPECT_EQ(store_->writes, 1);
    // The same engine hooked again still writes once.
    GameLoader::WriteOnFramesOf(engine);
    GameLoader::MarkChanged();
    engine.Frame();
    EXPECT_EQ(store_->writes, 2);
}

// Marks what it changes in the handler of a notification, as the open hive marks its snapshot.
class MarksOnNotification : public engine::Object {
public:
    // A resume arrives here with paused false and must neither change nor mark anything.
    void OnApplicationPause(bool paused) override {
        if (paused)
            Change();
    }
    void OnApplicationQuit() override { Change(); }
    void Change() {
        // Adding instead of setting shows the order: the test sets 40, so a stored 140 means that
        // the handler ran exactly once and before the write.
        GameLoader::GameSaveData()->PremiumCurrency += 100;
        GameLoader::MarkChanged();
    }
};

TEST_F(SaveAtFrameEndTest, AChangeMarkedThenAPauseOrAQuitIsWrittenWithNoFrameAfter) {
    for (engine::AppEvent event : {engine::AppEvent::Pause, engine::AppEvent::Quit}) {
        SCOPED_TRACE(event == engine::AppEvent::Pause ? "pause" : "quit");
        // A new object in each round, because loading the scene at the end of the round discards
        // the old one. If it survived, the second round would add 200 and store 240.
        engine.ActiveScene()->Create<MarksOnNotification>();
        // Lets the object join the running scene and leaves no earlier change waiting before the
        // writes are counted.
        engine.Frame();
        const int before = store_->writes;
        Crystals() = 40;
        GameLoader::MarkChanged();
        // No frame follows, so the notification itself has to cause the write. One write must
        // cover both the value marked before and the handler's addition, so it can only come after
        // the handlers.
        engine.Notify(event);
        EXPECT_EQ(store_->writes, before + 1) << "what was marked and what the handler took";
        EXPECT_EQ(StoredCrystals(), 140);
        engine.Notify(engine::AppEvent::Resume);
        EXPECT_EQ(store_->writes, before + 1) << "a resume changes nothing";
        engine.LoadScene("Screen");
        engine.Frame();
    }
}

}  // namespace
