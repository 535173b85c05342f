#include "record/game_loader.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "record/online_services.h"

#include <fmt/format.h>

namespace game {

namespace {

using Stored = engine::PreferenceStore::Stored;

// Gives the part after the last slash, so "a/b.json" becomes "b.json"; a path without a slash
// comes back whole.
std::string FileName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Both loads call this before they read a key again; otherwise a second load would queue the same
// unreadable copy twice.
void ForgetUnkept(std::string_view key) {
    std::erase_if(Records().Unkept, [&](const UnkeptCopy& u) { return u.key == key; });
}

// Keeps aside every copy of `key` that waits for it, oldest first. False with `error` at the
// first one that cannot be kept; it and the rest wait for the next call.
bool KeepUnkept(std::string_view key, std::string& error, std::vector<std::string>* keptAs) {
    std::vector<UnkeptCopy>& unkept = Records().Unkept;
    engine::PreferenceStore* store = Records().Store;
    for (auto it = unkept.begin(); it != unkept.end();) {
        if (it->key != key) {
            ++it;
            continue;
        }
        // No text means the store itself could not read the copy at load time. It is read again
        // now, and a text obtained this way stays in the entry, so a failing KeepAside does not
        // cost another read.
        if (!it->text) {
            const Stored now = it->backup ? store->ReadBackup(key) : store->Read(key);
            if (now.state == Stored::State::Unreadable) {
                error = now.error;
                return false;
            }
            if (now.state == Stored::State::Absent) {
                it = unkept.erase(it);  // gone: nothing left that a write could destroy
                continue;
            }
            it->text = now.text;
        }
        const std::string path = store->KeepAside(key, *it->text, &error);
        if (path.empty()) {
            if (error.empty())
                error = "unknown error";
            return false;
        }
        // Only the loads pass a list, because they name the files to the player; the saves pass
        // null.
        if (keptAs)
            keptAs->push_back(FileName(path));
        it = unkept.erase(it);
    }
    return true;
}

// One stored copy, read.
template <class T>
struct Copy {
    enum class Kind { Absent, Empty, Record, Unreadable } kind = Kind::Absent;
    std::optional<T> record;
};

// The record of a stored text; nullopt when there is nothing to read, which for the save game
// is a text of no bytes only: any other text that is not a save game is unreadable, and kept.
template <class T>
std::optional<T> ReadStored(const std::string& text) {
    if constexpr (std::is_same_v<T, SaveData>) {
        if (text.empty())
            return std::nullopt;
        return GameLoader::SaveGameFromString(text);
    } else {
        return FromJsonText<T>(text);
    }
}

template <class T>
Copy<T> ReadCopy(std::string_view key, const Stored& stored, bool backup) {
    Copy<T> copy;
    if (stored.state == Stored::State::Absent)
        return copy;
    if (stored.state == Stored::State::Text) {
        try {
            copy.record = ReadStored<T>(stored.text);
            copy.kind = copy.record ? Copy<T>::Kind::Record : Copy<T>::Kind::Empty;
            return copy;
        } catch (const SaveDataError&) {
            // Unreadable, below.
        }
    }
    copy.kind = Copy<T>::Kind::Unreadable;
    Records().Unkept.push_back(
        {std::string(key), backup,
         stored.state == Stored::State::Text ? std::optional(stored.text) : std::nullopt});
    return copy;
}

// The end of a sentence about the unreadable copies just kept aside (or that could not be).
std::string KeptSentence(bool kept, const std::vector<std::string>& keptAs,
                         const std::string& keepError) {
    if (!kept)
        return fmt::format(" The unreadable copy could not be kept: {}.", keepError);
    if (keptAs.size() == 1)
        return fmt::format(" The unreadable copy was kept as {}.", keptAs[0]);
    if (keptAs.size() == 2)
        return fmt::format(" The unreadable copies were kept as {} and {}.", keptAs[0], keptAs[1]);
    // Nothing was set aside although nothing failed: the copy was gone from the store when
    // KeepUnkept read it again.
    return "";
}

std::string SaveNotice(std::string_view why) {
    return fmt::format("Your progress could not be saved: {}", why);
}

// A new game as its stored text reads back: every upgrade trait present.
SaveData NewGame() {
    // Default() is written out and read back, so a new game in memory matches what the next start
    // will load.
    std::optional<SaveData> save = FromJsonText<SaveData>(ToJsonText(SaveData::Default()));
    return save ? std::move(*save) : SaveData::Default();
}

}  // namespace

void GameLoader::SetStore(engine::PreferenceStore* s) {
    Records().Store = s;
    // Waiting entries describe copies in the previous store; kept, they would be looked up in or
    // written to the new one.
    Records().Unkept.clear();
}

engine::PreferenceStore* GameLoader::Store() {
    return Records().Store;
}

void GameLoader::Load() {
    if (OnlineGamesService* games = Online().Games) {
        games->LoadCloudData();
        return;
    }
    // With a store, LoadLocal has already set GameSaveData and returns a copy of it; without one
    // it only returns the default, and this assignment is what sets the record. Either way the
    // SaveData object is replaced, so addresses into the earlier one do not survive a load.
    GameSaveData() = std::make_unique<SaveData>(LoadLocal());
    Online().Initialized = true;
}

void GameLoader::Save() {
    if (OnlineGamesService* games = Online().Games) {
        games->SaveData();
        return;
    }
    SaveLocal();
}

void GameLoader::WriteIfChanged() {
    RunRecords& records = Records();
    if (!records.Changed)
        return;
    // Cleared first: what the store's answers change is written at the next frame's end.
    records.Changed = false;
    ++records.Writes;
    Save();
}

void GameLoader::WriteOnFramesOf(engine::Engine& engine) {
    RunRecords& records = Records();
    if (records.WritingEngine == &engine && records.FrameEndHook.Active())
        return;
    records.WritingEngine = &engine;
    records.FrameEndHook = engine.FrameEnded.Subscribe([] { WriteIfChanged(); });
    // The pause and quit handlers have marked what they took (the open hive's snapshot); no
    // frame may come after them.
    records.LifecycleHook = engine.AppEventDelivered.Subscribe([](engine::AppEvent event) {
        if (event != engine::AppEvent::Resume)
            WriteIfChanged();
    });
}

bool GameLoader::SaveLocal() {
    engine::PreferenceStore* store = Records().Store;
    if (!GameSaveData() || !store)
        return false;
    std::string error;
    // The order matters: the write replaces the current text and makes it the backup, so it is
    // reached only once KeepUnkept has returned true.
    if (!KeepUnkept(SaveFileKey, error, nullptr) ||
        !store->SetString(SaveFileKey, GetGameDataAsString(), &error)) {
        SaveProblem() = SaveNotice(error.empty() ? "unknown error" : error);
        return false;
    }
    SaveProblem().clear();
    return true;
}

std::string GameLoader::GetGameDataAsString() {
    return GameSaveData() ? ToJsonText(*GameSaveData()) : std::string();
}

SaveData GameLoader::SaveDataFromString(std::string_view text) {
    std::optional<SaveData> save = FromJsonText<SaveData>(text);
    return save ? std::move(*save) : SaveData::Default();
}

SaveData GameLoader::SaveGameFromString(std::string_view text) {
    const json_io::Kind& kind = json_io::KindOf<SaveData>();
    SaveData save;
    uint64_t filled = 0;
    if (!json_io::ReadText(text, &save, kind, &filled))
        throw SaveDataError("not a save game: the text is empty or null");
    for (const char* record : {"PlayerData", "CurrentRunData"}) {
        if (!(filled & json_io::FilledBit(kind, record)))
            throw SaveDataError(fmt::format("not a save game: {} is missing or empty", record));
    }
    return save;
}

bool GameLoader::SaveDataExists() {
    // Asks only whether the key is there; the text may still turn out to be empty or unreadable.
    engine::PreferenceStore* store = Records().Store;
    return store && store->HasKey(SaveFileKey);
}

SaveData GameLoader::LoadLocal() {
    engine::PreferenceStore* store = Records().Store;
    LoadProblem().clear();
    SaveProblem().clear();
    if (!store)
        return SaveData::Default();
    ForgetUnkept(SaveFileKey);
    store->RemoveStaleTemporaries(SaveFileKey);
    std::string folderReason;
    const bool writable = store->CheckWritable(&folderReason);
    std::string folderProblem;
    if (!writable) {
        folderProblem = fmt::format(
            "Your data folder {} cannot be written: {}. Your progress will not be saved.",
            store->Directory(), folderReason);
        // Set here as well because a load that finds a good record returns without trying to save.
        // On the paths that do call SaveLocal, its outcome replaces this notice.
        SaveProblem() = SaveNotice(fmt::format("the data folder {} cannot be written: {}",
                                               store->Directory(), folderReason));
    }
    // Puts the folder problem first and the save game's problem on a new line after it. With a
    // writable folder, tell("") leaves LoadProblem empty.
    const auto tell = [&](std::string problem) {
        LoadProblem() = folderProblem;
        if (!problem.empty())
            LoadProblem() += (LoadProblem().empty() ? "" : "\n") + problem;
    };

    using Kind = Copy<SaveData>::Kind;
    Copy<SaveData> current = ReadCopy<SaveData>(SaveFileKey, store->Read(SaveFileKey), false);
    if (current.kind == Kind::Record) {
        GameSaveData() = std::make_unique<SaveData>(std::move(*current.record));
        // The next save turns the current text into the backup: an unreadable backup is kept
        // aside first. The player lost nothing, so nothing is said.
        (void)ReadCopy<SaveData>(SaveFileKey, store->ReadBackup(SaveFileKey), true);
        tell("");
        return *GameSaveData();
    }
    // Missing, empty (no bytes) or unreadable: the previous version decides.
    Copy<SaveData> backup = ReadCopy<SaveData>(SaveFileKey, store->ReadBackup(SaveFileKey), true);
    const bool fromBackup = backup.kind == Kind::Record;
    // Nothing stored under either copy is a new installation, and so is a missing text with an
    // empty backup. An unreadable backup rules out both this and the quiet new game, because the
    // player then has something to be told.
    const bool newInstallation =
        current.kind == Kind::Absent && !fromBackup && backup.kind != Kind::Unreadable;
    const bool quietNewGame =
        current.kind == Kind::Empty && !fromBackup && backup.kind != Kind::Unreadable;
    GameSaveData() = std::make_unique<SaveData>(fromBackup ? std::move(*backup.record) : NewGame());
    if (quietNewGame) {
        // No bytes: nothing to lose, and nothing older is there.
        tell("");
        return *GameSaveData();
    }

    std::vector<std::string> keptAs;
    std::string keepError;
    // Called here and not left to SaveLocal, because the message needs the file names. If it
    // succeeds, SaveLocal finds nothing waiting; if it fails, SaveLocal tries once more.
    const bool kept = KeepUnkept(SaveFileKey, keepError, &keptAs);
    // Store what is used now, so the next start reads it; SaveLocal does not write while an
    // unreadable copy is not safe elsewhere.
    SaveLocal();
    if (newInstallation) {
        tell("");
        return *GameSaveData();
    }
    std::string problem;
    // An unreadable backup counts as well: with the current text missing and the backup
    // unreadable, the player reads that the save could not be read and a new game was started. The
    // other branch is left with a missing or empty text and a good backup.
    if (current.kind == Kind::Unreadable || !fromBackup) {
        problem =
            fmt::format("Your save game could not be read; {}.",
                        fromBackup ? "the previous version was loaded" : "a new game was started");
    } else {
        problem = fmt::format("Your save game was {}; the previous version was loaded.",
                              current.kind == Kind::Absent ? "missing" : "empty");
    }
    if (current.kind == Kind::Unreadable || backup.kind == Kind::Unreadable)
        problem += KeptSentence(kept, keptAs, keepError);
    tell(std::move(problem));
    return *GameSaveData();
}

void GameLoader::DeleteSaveFile() {
    engine::PreferenceStore* store = Records().Store;
    if (store) {
        // The player asked for everything to go, unreadable copies included.
        ForgetUnkept(SaveFileKey);
        ForgetUnkept(AppSettingsFileKey);
        store->DeleteKey(SaveFileKey);
        store->DeleteKey(AppSettingsFileKey);
    }
    // In place: whatever reads the save game where it is (the run's upgrade numbers) reads the
    // new one.
    if (GameSaveData())
        *GameSaveData() = SaveData::Default();
    else
        GameSaveData() = std::make_unique<SaveData>(SaveData::Default());
    SaveLocal();
}

void GameLoader::LoadAppSettings() {
    engine::PreferenceStore* store = Records().Store;
    SettingsProblem().clear();
    // Set before the first return, so AppSettings holds a value on every path, also without a
    // store.
    AppSettings() = game::AppSettings::NewSettings();
    if (!store)
        return;
    ForgetUnkept(AppSettingsFileKey);
    store->RemoveStaleTemporaries(AppSettingsFileKey);
    using Kind = Copy<game::AppSettings>::Kind;
    // Missing or empty settings are simply the defaults: they hold two switches.
    Copy<game::AppSettings> current =
        ReadCopy<game::AppSettings>(AppSettingsFileKey, store->Read(AppSettingsFileKey), false);
    if (current.kind != Kind::Unreadable) {
        if (current.record)
            AppSettings() = *current.record;
        return;
    }
    Copy<game::AppSettings> backup = ReadCopy<game::AppSettings>(
        AppSettingsFileKey, store->ReadBackup(AppSettingsFileKey), true);
    const bool fromBackup = backup.kind == Kind::Record;
    if (fromBackup)
        AppSettings() = *backup.record;
    std::vector<std::string> keptAs;
    std::string keepError;
    const bool kept = KeepUnkept(AppSettingsFileKey, keepError, &keptAs);
    // While a copy still waits, the settings in use stay in memory only, and the next
    // SaveAppSettings tries again.
    if (kept)
        SaveAppSettings();
    SettingsProblem() = fmt::format(
        "Your settings could not be read; {}.{}",
        fromBackup ? "the previous settings were loaded" : "the default settings were restored",
        KeptSentence(kept, keptAs, keepError));
}

bool GameLoader::SaveAppSettings() {
    engine::PreferenceStore* store = Records().Store;
    if (!AppSettings() || !store)
        return false;
    std::string error;
    // The && keeps SetString from running while an unreadable copy still waits.
    return KeepUnkept(AppSettingsFileKey, error, nullptr) &&
           store->SetString(AppSettingsFileKey, ToJsonText(*AppSettings()));
}

}  // namespace game
