/*
 * Reads and writes the save game and the settings as JSON text in one preference store, each under
 * its own key. Text that cannot be parsed is set aside, then the store's backup is tried, then
 * defaults are used, and LoadProblem or SettingsProblem receives a sentence for the player.
 * SetStore has to come first: without a store, loading gives defaults and saving returns false.
 */
#include "core/game_loader.h"

#include "upgrades/upgrade_helper.h"

#include <fmt/format.h>

namespace game {

namespace {

// Borrowed: Reset drops the pointer without deleting the store.
engine::PreferenceStore* store = nullptr;

// "saves/a.json" gives "a.json"; a path without a slash is returned whole, so an empty path stays
// empty.
std::string FileName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

template <class T>
struct Recovery {
    std::optional<T> record;  // from the previous version, when it could be read
    std::string keptAs;       // file name of the kept copy, "" when it could not be kept
    std::string keepError;
};

// The stored text under `key` could not be read: keep it, and try the version before it.
template <class T>
Recovery<T> Recover(std::string_view key, const std::optional<std::string>& text) {
    Recovery<T> r;
    if (text) {
        const std::string path = store->KeepAside(key, *text, &r.keepError);
        r.keptAs = FileName(path);
        // An empty path means no copy was kept; the fallback reason stops the player's message
        // from ending in nothing.
        if (path.empty() && r.keepError.empty())
            r.keepError = "unknown error";
    }
    // The backup is tried whether or not the copy was kept. If it is missing, throws or parses to
    // no record, `record` stays empty and the caller falls back to defaults.
    if (const std::optional<std::string> backup = store->GetBackup(key)) {
        try {
            r.record = FromJsonText<T>(*backup);
        } catch (const SaveDataError&) {
            // Unreadable too: a new record follows.
        }
    }
    return r;
}

// Without text there was nothing to keep, so neither sentence applies and the message ends after
// its first part.
std::string KeptSentence(const std::string& keptAs, const std::string& keepError, bool hadText) {
    if (!keptAs.empty())
        return fmt::format(" The unreadable copy was kept as {}.", keptAs);
    if (hadText)
        return fmt::format(" The unreadable copy could not be kept: {}.", keepError);
    return "";
}

}  // namespace

void GameLoader::SetStore(engine::PreferenceStore* s) {
    store = s;
}

engine::PreferenceStore* GameLoader::Store() {
    return store;
}

void GameLoader::Reset() {
    GameSaveData.reset();
    AppSettings.reset();
    LoadProblem.clear();
    SettingsProblem.clear();
    store = nullptr;
}

bool GameLoader::SaveLocal() {
    if (!GameSaveData || !store)
        return false;
    return store->SetString(SaveFileKey, GetGameDataAsString());
}

std::string GameLoader::GetGameDataAsString() {
    return GameSaveData ? ToJsonText(*GameSaveData) : std::string();
}

// Only a parse that yields no record becomes the default here; a SaveDataError goes on to the
// caller.
SaveData GameLoader::SaveDataFromString(std::string_view text) {
    std::optional<SaveData> save = FromJsonText<SaveData>(text);
    return save ? std::move(*save) : SaveData::Default();
}

bool GameLoader::SaveDataExists() {
    return store && store->HasKey(SaveFileKey);
}

SaveData GameLoader::LoadLocal() {
    LoadProblem.clear();
    if (!store)
        return SaveData::Default();
    // On a first start the default is written at once, so the read below can take the same path as
    // on later starts.
    if (!store->HasKey(SaveFileKey)) {
        GameSaveData = std::make_unique<SaveData>(SaveData::Default());
        SaveLocal();
    }
    // The text can be missing although the key exists. Recovery then has nothing to set aside and
    // goes straight to the backup.
    const std::optional<std::string> text = store->GetString(SaveFileKey);
    if (text) {
        try {
            if (std::optional<SaveData> save = FromJsonText<SaveData>(*text)) {
                GameSaveData = std::make_unique<SaveData>(std::move(*save));
                // The caller gets a copy; changes have to be made in GameSaveData to be stored by
                // SaveLocal.
                return *GameSaveData;
            }
            return SaveData::Default();
        } catch (const SaveDataError&) {
            // Handled below, the same as a file that cannot be opened.
        }
    }

    Recovery<SaveData> r = Recover<SaveData>(SaveFileKey, text);
    const bool fromBackup = r.record.has_value();
    GameSaveData =
        std::make_unique<SaveData>(fromBackup ? std::move(*r.record) : SaveData::Default());
    // Store what is used now, so the next start reads it, but only once the unreadable text is
    // safe elsewhere.
    if (!r.keptAs.empty())
        SaveLocal();
    LoadProblem =
        fmt::format("Your save game could not be read; {}.{}",
                    fromBackup ? "the previous version was loaded" : "a new game was started",
                    KeptSentence(r.keptAs, r.keepError, text.has_value()));
    return *GameSaveData;
}

void GameLoader::DeleteSaveFile() {
    if (store) {
        store->DeleteKey(SaveFileKey);
        store->DeleteKey(AppSettingsFileKey);
    }
    // This assignment destroys the old record, so pointers into it must be renewed before they are
    // used again. AppSettings in memory is left as it is, though its stored key has been deleted.
    GameSaveData = std::make_unique<SaveData>(SaveData::Default());
    // The run's upgrade numbers read the save game in place: follow it to the new one.
    if (UpgradeHelper::Instance)
        UpgradeHelper::Instance->UpgradeData = &GameSaveData->CurrentRunData.UpgradeData;
    SaveLocal();
}

void GameLoader::LoadAppSettings() {
    SettingsProblem.clear();
    // Defaults go in first, so the early returns below leave usable settings behind.
    AppSettings = game::AppSettings::NewSettings();
    if (!store || !store->HasKey(AppSettingsFileKey))
        return;
    const std::optional<std::string> text = store->GetString(AppSettingsFileKey);
    if (text) {
        try {
            if (std::optional<game::AppSettings> s = FromJsonText<game::AppSettings>(*text))
                AppSettings = *s;
            return;
        } catch (const SaveDataError&) {
            // Handled below.
        }
    }
    Recovery<game::AppSettings> r = Recover<game::AppSettings>(AppSettingsFileKey, text);
    const bool fromBackup = r.record.has_value();
    if (fromBackup)
        AppSettings = *r.record;
    // As in LoadLocal, the stored text is replaced only after a copy of it was kept.
    if (!r.keptAs.empty())
        SaveAppSettings();
    SettingsProblem = fmt::format(
        "Your settings could not be read; {}.{}",
        fromBackup ? "the previous settings were loaded" : "the default settings were restored",
        KeptSentence(r.keptAs, r.keepError, text.has_value()));
}

bool GameLoader::SaveAppSettings() {
    if (!AppSettings || !store)
        return false;
    return store->SetString(AppSettingsFileKey, ToJsonText(*AppSettings));
}

}  // namespace game
