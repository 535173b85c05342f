#include "services/play_games_manager.h"

#include "record/game_loader.h"
#include "run/common.h"

namespace game {

namespace {
void Log(const char* line) {
    if (Common* c = Common::Instance())
        c->AppendLog(line);
}
}  // namespace

void PlayGamesManager::Reset() {
    LoginAttempted = false;
    Initialized = false;
    signedIn_ = false;
    LastReportedScore = -1;
}

void PlayGamesManager::Awake() {
    instance_ = this;
}

void PlayGamesManager::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

void PlayGamesManager::Start() {
    SignIn(nullptr);
}

void PlayGamesManager::SignIn(std::function<void()> action) {
    Log("Sign In");
    PlayGamesManager* self = instance_;
    if (!self)
        return;
    self->signInAction_ = std::move(action);
    self->StartRoutine(AnswerSignIn(self));
}

engine::Routine PlayGamesManager::AnswerSignIn(PlayGamesManager* self) {
    // No online games service on this platform: the answer is "not signed in".
    co_await engine::NextFrame{};
    signedIn_ = false;
    Log(signedIn_ ? "Load Cloud Data" : "Sign in failed");
    LoginAttempted = true;
    std::function<void()> action = std::move(self->signInAction_);
    self->signInAction_ = nullptr;
    if (action)
        action();
}

void PlayGamesManager::Signout() {
    signedIn_ = false;
}

bool PlayGamesManager::SignedIn() {
    return signedIn_;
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
    GameLoader::GameSaveData = std::make_unique<game::SaveData>(GameLoader::LoadLocal());
    Initialized = true;
}

void PlayGamesManager::SaveData() {
    Log("SaveData");
    GameLoader::SaveLocal();
}

// GameLoader's load and store go through the cloud component.
void GameLoader::Load() {
    if (PlayGamesManager* p = PlayGamesManager::Instance()) {
        p->LoadCloudData();
        return;
    }
    GameSaveData = std::make_unique<SaveData>(LoadLocal());
    PlayGamesManager::Initialized = true;
}

void GameLoader::Save() {
    if (PlayGamesManager* p = PlayGamesManager::Instance()) {
        p->SaveData();
        return;
    }
    SaveLocal();
}

void PlayGamesManager::AddScoreToLeaderboard(std::string_view leaderboard, int64_t score) {
    (void)leaderboard;
    LastReportedScore = score;
    // The online service is not wired in: nobody is signed in, so nothing is posted.
}

}  // namespace game
