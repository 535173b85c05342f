// The online games component of Common: sign-in, loading the save game at start-up (cloud first,
// the local store as fallback) and storing it. Until the online service is wired in, the sign-in
// answers "not signed in" one frame after it was asked, so the game works from the local store.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/engine.h"

namespace game {

class PlayGamesManager : public engine::Object {
public:
    static constexpr const char* CloudSaveName = "com.bramblewick.combwright.CloudSave";
    // Set when the first sign-in attempt has answered, successfully or not.
    static inline bool LoginAttempted = false;
    // Set when a load of the save game has completed.
    static inline bool Initialized = false;
    static PlayGamesManager* Instance() { return instance_; }
    // Clears the static flags (tests, a new run of the program in the same process).
    static void Reset();

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // Signs in; `action` runs once the answer came.
    static void SignIn(std::function<void()> action);
    static void Signout();
    [[nodiscard]] static bool SignedIn();
    // Posts `score` to `leaderboard`. Without a signed-in player the report is dropped, which
    // the game accepts as it accepts any failed report.
    static void AddScoreToLeaderboard(std::string_view leaderboard, int64_t score);
    // The last report that was attempted, for the debug panels and tests.
    static inline int64_t LastReportedScore = -1;
    // Loads the save game into GameLoader::GameSaveData and sets Initialized.
    void LoadCloudData();
    // Stores the save game: to the cloud and then locally when signed in, else locally.
    void SaveData();

private:
    static engine::Routine AnswerSignIn(PlayGamesManager* self);
    void FallBackToLocal();

    std::function<void()> signInAction_;
    static inline PlayGamesManager* instance_ = nullptr;
    static inline bool signedIn_ = false;
};

}  // namespace game
