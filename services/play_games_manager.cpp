#include "services/play_games_manager.h"

#include "record/game_loader.h"
#include "ui/shared_services.h"

namespace game {

namespace {
void Log(const char* line) {
    if (SharedServices* shared = Shared())
        shared->AppendLog(line);
}
}  // namespace

PlayGamesManager* PlayGamesManager::Instance() {
    // The run's online games service is a PlayGamesManager whenever there is one.
    return static_cast<PlayGamesManager*>(Online().Games);
}

void PlayGamesManager::Awake() {
    Online().Games = this;
}

void PlayGamesManager::OnDestroy() {
    if (Online().Games == this)
        Online().Games = nullptr;
}

void PlayGamesManager::Start() {
    SignIn(nullptr);
}

void PlayGamesManager::SignIn(std::function<void()> action) {
    Log("Sign In");
    PlayGamesManager* self = Instance();
    if (!self)
        return;
    self->signInAction_ = std::move(action);
    self->StartRoutine(AnswerSignIn(self));
}

engine::Routine PlayGamesManager::AnswerSignIn(PlayGamesManager* self) {
    // No online games service on this platform: the answer is "not signed in".
    co_await engine::NextFrame{};
    Online().SignedIn = false;
    Log(Online().SignedIn ? "Load Cloud Data" : "Sign in failed");
    LoginAttempted() = true;
    std::function<void()> action = std::move(self->signInAction_);
    self->signInAction_ = nullptr;
    if (action)
        action();
}

void PlayGamesManager::Signout() {
    Online().SignedIn = false;
}

bool PlayGamesManager::SignedIn() {
    return Online().SignedIn;
}

void PlayGamesManager::LoadCloudData() {
    if (!SignedIn()) {
        Log("LoadCloudData user unauth");
        FallBackToLocal();
        return;
    }
    // Signed in: the cloud copy would be opened here; with no service, use the local store.
    FallBackToLocal();
}

void PlayGamesManager::FallBackToLocal() {
    Log("Fallback to local");
    GameLoader::GameSaveData() = std::make_unique<game::SaveData>(GameLoader::LoadLocal());
    Initialized() = true;
}

void PlayGamesManager::SaveData() {
    Log("SaveData");
    GameLoader::SaveLocal();
}

void PlayGamesManager::AddScoreToLeaderboard(std::string_view leaderboard, int64_t score) {
    (void)leaderboard;
    (void)score;
    // The online service is not wired in: nobody is signed in, so nothing is posted.
}

}  // namespace game
