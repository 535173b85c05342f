// GameLoader: the loaded save game and app settings, and their local store. The records are the
// run's (RunRecords); GameLoader's static access points read them, as the rest of the game
// reaches them from everywhere.
//
// A stored text that cannot be read (not JSON, a value of the wrong type, nested too deep, too
// long; for the save game also a text that is not a save game, see SaveGameFromString) is never
// lost: it is kept aside in the store under a name no later copy reuses, the
// store's previous version is tried, and only then a new game (or new settings) starts.
// LoadProblem/SettingsProblem then say so, for the player. An unreadable previous version is
// kept aside too. Until every unreadable copy of a key is safe, nothing is written under that
// key: each save tries again to keep them, and fails (told in SaveProblem) while it cannot.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/preference_store.h"
#include "record/json_io.h"
#include "record/run_records.h"
#include "record/save_data.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class GameLoader {
public:
    // The loaded save game; empty until the first load completed.
    [[nodiscard]] static std::unique_ptr<SaveData>& GameSaveData() { return Records().SaveGame; }
    [[nodiscard]] static std::optional<game::AppSettings>& AppSettings() {
        return Records().Settings;
    }
    static constexpr std::string_view SaveFileKey = "CombwrightSaveData";
    static constexpr std::string_view AppSettingsFileKey = "CombwrightAppData";
    // What LoadLocal had to do about an unreadable save game, for the player; "" when all went
    // well.
    [[nodiscard]] static std::string& LoadProblem() { return Records().LoadProblem; }
    // The same for LoadAppSettings.
    [[nodiscard]] static std::string& SettingsProblem() { return Records().SettingsProblem; }
    // While saving the game fails, the notice for the player ("Your progress could not be
    // saved: <why>"); "" once a save worked.
    [[nodiscard]] static std::string& SaveProblem() { return Records().SaveProblem; }

    // The store is not owned. Without one nothing is stored and loads give new records.
    static void SetStore(engine::PreferenceStore* store);
    [[nodiscard]] static engine::PreferenceStore* Store();

    // Through the online games service when there is one (Online()), else the local store.
    static void Load();
    // Stores GameSaveData now. The game calls it from WriteIfChanged only: everything else
    // marks the run changed.
    static void Save();

    // The save game changed: it is written at the end of this frame (or at the pause or quit
    // that comes first). Marking twice writes once.
    static void MarkChanged() { Records().Changed = true; }
    [[nodiscard]] static bool Changed() { return Records().Changed; }
    // Writes the save game when something marked it changed since the last write; the one
    // place that stores it. WriteOnFramesOf calls it; the program calls it once more as it ends.
    static void WriteIfChanged();
    // The writes WriteIfChanged made in this run.
    [[nodiscard]] static int64_t Writes() { return Records().Writes; }
    // Makes `engine` write the save game at the end of each of its frames and once its pause
    // and quit notifications have been handled. Again for the same engine does nothing; the
    // hooks belong to the run and go with it.
    static void WriteOnFramesOf(engine::Engine& engine);

    // Writes GameSaveData, if set, under SaveFileKey, once the unreadable copies found by
    // LoadLocal are kept aside. False when it could not be written; SaveProblem tells why.
    static bool SaveLocal();
    // The pretty-printed JSON of GameSaveData; "" when there is none.
    [[nodiscard]] static std::string GetGameDataAsString();
    // Throws SaveDataError when `text` is not JSON or holds a value of the wrong type; an empty
    // or null text gives a new game. Reads any part of a record: stored copies are read with
    // SaveGameFromString.
    [[nodiscard]] static SaveData SaveDataFromString(std::string_view text);
    // A stored copy of the save game (local, previous version or cloud). Throws SaveDataError
    // where SaveDataFromString does, and also when the text is not a save game: blank, null, or
    // without a non-empty object under PlayerData and under CurrentRunData. The game never
    // stores such a text, and taking it would put a new game over the player's.
    [[nodiscard]] static SaveData SaveGameFromString(std::string_view text);
    [[nodiscard]] static bool SaveDataExists();
    // A new installation gets a new game, stored and read back. A stored text that is missing
    // or empty (no bytes) while the previous version can be read gives that version (stored,
    // and LoadProblem says so); without one, a new game (not stored, when the text is empty:
    // the caller assigns it). An unreadable one (one that is not a save game included) is kept
    // aside, then the previous version or else a new game (stored) is used, and LoadProblem
    // says which. A data folder that
    // cannot be written is told in LoadProblem and SaveProblem.
    static SaveData LoadLocal();
    // Removes both keys, then stores a new game as GameSaveData.
    static void DeleteSaveFile();
    // Sets AppSettings from the store, or new settings (AutoLogin on); unreadable settings are
    // handled as LoadLocal handles the save game, told in SettingsProblem.
    static void LoadAppSettings();
    // Writes AppSettings, if set, under AppSettingsFileKey.
    static bool SaveAppSettings();
};

}  // namespace game
