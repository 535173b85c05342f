// The online games component of Common: sign-in, loading the save game at start-up (cloud first,
// the local store as fallback) and storing it. Until the online service is wired in, the sign-in
// answers "not signed in" one frame after it was asked, so the game works from the local store.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "record/online_services.h"

namespace game {

class PlayGamesManager : public engine::Object, public OnlineGamesService {
public:
    static constexpr const char* CloudSaveName = "com.bramblewick.combwright.CloudSave";
    // The run's sign-in flags (Online()).
    // Set when the first sign-in attempt has answered, successfully or not.
    [[nodiscard]] static bool& LoginAttempted() { return Online().LoginAttempted; }
    // Set when a load of the save game has completed.
    [[nodiscard]] static bool& Initialized() { return Online().Initialized; }
    // The last report that was attempted, for the debug panels and tests.
    [[nodiscard]] static int64_t& LastReportedScore() { return Online().LastReportedScore; }
    // The live instance, or nullptr when none exists.
    static PlayGamesManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // Signs in; `action` runs once the answer came.
    static void SignIn(std::function<void()> action);
    static void Signout();
    [[nodiscard]] static bool SignedIn();
    // Without a signed-in player the report is dropped, which the game accepts as it accepts
    // any failed report (ReportScore records the attempt).
    void AddScoreToLeaderboard(std::string_view leaderboard, int64_t score) override;
    // Loads the save game into GameLoader::GameSaveData() and sets Initialized.
    void LoadCloudData() override;
    // Stores the save game: to the cloud and then locally when signed in, else locally.
    void SaveData() override;

private:
    static engine::Routine AnswerSignIn(PlayGamesManager* self);
    void FallBackToLocal();

    std::function<void()> signInAction_;
};

}  // namespace game
