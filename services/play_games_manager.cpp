#include "services/play_games_manager.h"

#include <fmt/format.h>

#include "engine/preference_store.h"
#include "record/game_loader.h"
#include "record/json_io.h"
#include "record/text_formats.h"
#include "services/local_games_service.h"
#include "ui/dialogs.h"
#include "ui/shared_services.h"

namespace game {

namespace {

void Log(std::string_view line) {
    if (SharedServices* shared = Shared())
        shared->AppendLog(line);
}

void Tell(const std::string& message) {
    SharedServices* shared = Shared();
    UIMessageScript* messages = shared ? shared->MessageCanvas : nullptr;
    if (messages && messages->MessageCanvas && messages->messageText)
        messages->ShowHint(message);
}

// Keeps an unreadable cloud text beside the save game; the kept file's name, or "". The cloud
// keeps such a text until a store replaces it, so every start meets it again: a text already
// kept is not kept twice, and the name is that of the first copy.
std::string KeepAside(const std::string& text) {
    engine::PreferenceStore* store = GameLoader::Store();
    if (!store)
        return "";
    std::string path = store->FindKeptAside(PlayGamesManager::CloudCopyKey, text);
    if (path.empty())
        path = store->KeepAside(PlayGamesManager::CloudCopyKey, text);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The honey harvested of a cloud text, or nothing when it is not a save game.
std::optional<int> HoneyHarvested(const std::string& text) {
    try {
        return GameLoader::SaveGameFromString(text).PlayerData.TotalHoneyHarvested;
    } catch (const SaveDataError&) {
        return std::nullopt;
    }
}

}  // namespace

// The cast is unchecked, so another service must be put in through UsePlatform, not by setting
// Online().Games. Null stays null, and callers test for it.
PlayGamesManager* PlayGamesManager::Instance() {
    // The run's online games service is a PlayGamesManager whenever there is one.
    return static_cast<PlayGamesManager*>(Online().Games);
}

void PlayGamesManager::Awake() {
    Online().Games = this;
    local_ = GetScene().Create<LocalGamesService>();
    local_->SetName("LocalGamesService");
    local_->SetParent(this);
    platform_ = local_;
    local_->summarize = Summarize;
    local_->onOpened = [](SavedGameRequestStatus status) {
        if (PlayGamesManager* self = Instance())
            self->Opened(status);
    };
    local_->onOwnReplaced = [](const std::vector<CloudStore::Replaced>& own) {
        if (PlayGamesManager* self = Instance())
            self->Announce(ReplacedNotice(own));
    };
    Keep(GetEngine().DumpRequested.Subscribe(
        [this](nlohmann::ordered_json& j) { j["services"] = Describe(); }));
}

nlohmann::ordered_json PlayGamesManager::Describe() const {
    nlohmann::ordered_json j;
    j["signedIn"] = SignedIn();
    j["loginAttempted"] = Online().LoginAttempted;
    const bool local = local_ && platform_ == local_;
    j["lastStatus"] = local ? local_->LastStatus() : std::string();
    j["conflictsSettled"] = local ? local_->ConflictsSettled() : 0;
    const AdvertService* ads = Online().Adverts;
    j["AdReady"] = ads && ads->AdReady();
    auto top = nlohmann::ordered_json::array();
    if (local_ && platform_ == local_)
        for (const CloudStore::ScoreEntry& e :
             local_->TopScores(GPGSIds::leaderboard_honey_harvested, 5))
            top.push_back({{"player", e.player}, {"score", e.score}});
    j["leaderboard"] = top;
    auto replaced = nlohmann::ordered_json::array();
    if (local)
        for (const CloudStore::Replaced& r : local_->ReplacedVersions(CloudSaveName))
            replaced.push_back({{"device", r.device},
                                {"time", r.time},
                                {"hives", r.summary.hives},
                                {"honeyHarvested", r.summary.honeyHarvested}});
    j["replaced"] = replaced;
    return j;
}

CloudStore::Summary PlayGamesManager::Summarize(std::string_view text) {
    try {
        if (const std::optional<game::SaveData> save = FromJsonText<game::SaveData>(text))
            return {static_cast<int64_t>(save->CurrentRunData.PruchasedHives.size()),
                    save->PlayerData.TotalHoneyHarvested};
    } catch (const SaveDataError&) {
    }
    return {};
}

std::string PlayGamesManager::ReplacedNotice(const std::vector<CloudStore::Replaced>& replaced) {
    if (replaced.empty())
        return "";
    std::string kept;
    for (const CloudStore::Replaced& r : replaced) {
        if (!kept.empty())
            kept += "; ";
        kept += fmt::format("{} {}, {} honey harvested", r.summary.hives,
                            r.summary.hives == 1 ? "hive" : "hives", r.summary.honeyHarvested);
    }
    const std::string times =
        replaced.size() == 1 ? std::string() : fmt::format(" {} times", replaced.size());
    return fmt::format(
        "Your progress on this device was replaced by another device's{}: {} were kept aside.",
        times, kept);
}

std::string PlayGamesManager::TakeMainMenuNotice() {
    menuNoticeTaken_ = true;
    std::string text;
    // Only while this device keeps the progress: a data folder that cannot be written is told
    // on its own.
    if (unreachableAtStart_ && GameLoader::SaveProblem().empty())
        text = "The cloud could not be reached; your progress is kept on this device.";
    if (!menuNotice_.empty())
        text += (text.empty() ? "" : "\n") + menuNotice_;
    menuNotice_.clear();
    return text;
}

void PlayGamesManager::Announce(const std::string& text) {
    if (text.empty())
        return;
    if (menuNoticeTaken_) {
        Tell(text);
        return;
    }
    menuNotice_ += (menuNotice_.empty() ? "" : "\n") + text;
}

void PlayGamesManager::Opened(SavedGameRequestStatus status) {
    // Not signed in is the player's choice; anything else that stops an open before the main
    // menu shows is a cloud out of reach.
    if (!menuNoticeTaken_ && status != SavedGameRequestStatus::Success &&
        status != SavedGameRequestStatus::AuthenticationError)
        unreachableAtStart_ = true;
}

void PlayGamesManager::OnDestroy() {
    // Another manager may have registered itself in its Awake since; its entry must stay.
    if (Online().Games == this)
        Online().Games = nullptr;
}

void PlayGamesManager::UsePlatform(GamesPlatform* platform) {
    platform_ = platform;
}

// The name is stored so that later runs count as the same device. If it cannot be stored, this run
// uses it all the same and the next makes another.
std::string PlayGamesManager::DeviceName() {
    engine::PreferenceStore* store = GameLoader::Store();
    if (!store)
        return "device";
    if (std::optional<std::string> name = store->GetString(DeviceKey); name && !name->empty())
        return *name;
    const std::string made = NewIdentityText();
    (void)store->SetString(DeviceKey, made);
    return made;
}

void PlayGamesManager::Start() {
    // The service: saved games on, as the platform's social provider (here: the local one in
    // the cloud folder, by default beside the save game).
    if (local_ && platform_ == local_) {
        std::string folder = Online().CloudDir;
        if (folder.empty() && GameLoader::Store())
            folder = GameLoader::Store()->Directory() + "/cloud";
        local_->Configure(folder, DeviceName());
    }
    SignIn([] {
        // With automatic sign-in on, a sign-in that fails is a cloud out of reach.
        PlayGamesManager* self = Instance();
        const std::optional<AppSettings>& settings = GameLoader::AppSettings();
        if (self && !self->menuNoticeTaken_ && !SignedIn() && settings && settings->AutoLogin)
            self->unreachableAtStart_ = true;
    });
}

// The action runs after a failed sign-in as well, so it must check SignedIn itself. With no
// manager or platform it is not run, and LoginAttempted stays as it was.
void PlayGamesManager::SignIn(std::function<void()> action) {
    Log("Sign In");
    PlayGamesManager* self = Instance();
    if (!self || !self->platform_)
        return;
    self->platform_->Authenticate([action = std::move(action)](bool success) {
        Online().SignedIn = success;
        Log(success ? "Load Cloud Data" : "Sign in failed");
        LoginAttempted() = true;
        if (action)
            action();
    });
}

void PlayGamesManager::Signout() {
    if (PlayGamesManager* self = Instance(); self && self->platform_)
        self->platform_->SignOut();
    Online().SignedIn = false;
}

// Asks the platform itself, not the copy in Online().SignedIn, which changes only when SignIn is
// answered or Signout is called.
bool PlayGamesManager::SignedIn() {
    const PlayGamesManager* self = Instance();
    return self && self->platform_ && self->platform_->IsAuthenticated();
}

void PlayGamesManager::LoadCloudData() {
    if (!SignedIn()) {
        Log("LoadCloudData user unauth");
        FallBackToLocal();
        return;
    }
    platform_->OpenWithManualConflictResolution(
        CloudSaveName, ResolveConflict,
        [this](SavedGameRequestStatus status, const SavedGameMetadata& game) {
            if (status != SavedGameRequestStatus::Success) {
                Log(fmt::format("CloudDataFetched Fail with {}", StatusName(status)));
                FallBackToLocal();
                return;
            }
            Log("CloudDataFetched Success");
            // A saved game never committed holds nothing; one committed empty holds a copy that
            // is not a save game.
            const bool committed = game.Version > 0;
            platform_->ReadBinaryData(
                game, [this, committed](SavedGameRequestStatus read, const std::string& data) {
                    if (read != SavedGameRequestStatus::Success || (data.empty() && !committed)) {
                        FallBackToLocal();
                        return;
                    }
                    if (!data.empty())
                        Log("Load Cloud Data Success");
                    if (!TakeCloudText(data))
                        return;
                    Initialized() = true;
                });
        });
}

bool PlayGamesManager::TakeCloudText(const std::string& text) {
    try {
        GameLoader::GameSaveData() =
            std::make_unique<game::SaveData>(GameLoader::SaveGameFromString(text));
        return true;
    } catch (const SaveDataError&) {
        // Not a save game: kept aside like an unreadable local one, and this device's copy used.
        const std::string kept = KeepAside(text);
        FallBackToLocal();
        std::string& problem = GameLoader::LoadProblem();
        problem += (problem.empty() ? "" : "\n") +
                   std::string(
                       "The cloud copy of your save game could not be read; the copy on "
                       "this device was loaded.") +
                   (kept.empty() ? std::string(" The unreadable copy could not be kept.")
                                 : fmt::format(" The unreadable copy was kept as {}.", kept));
        return false;
    }
}

void PlayGamesManager::FallBackToLocal() {
    Log("Fallback to local");
    GameLoader::GameSaveData() = std::make_unique<game::SaveData>(GameLoader::LoadLocal());
    Initialized() = true;
}

void PlayGamesManager::SaveData() {
    Log("SaveData");
    if (!SignedIn()) {
        GameLoader::SaveLocal();
        return;
    }
    // Paused or quitting, no later frame may come to commit what is owed: at once.
    if (ending_ || (!committing_ && CommitDue())) {
        Commit(true);
        return;
    }
    // The cloud takes one commit a second: meanwhile the local store keeps the change, and the
    // cloud gets the save game as it then stands at the next commit.
    GameLoader::SaveLocal();
    localOwed_ = false;
    cloudOwed_ = true;
}

bool PlayGamesManager::CommitDue() {
    return !lastCommitAt_ || GetEngine().RealTime() - *lastCommitAt_ >= kCommitInterval;
}

void PlayGamesManager::Update() {
    if (!cloudOwed_ || committing_ || !CommitDue())
        return;
    if (!SignedIn()) {
        cloudOwed_ = false;  // signed out: the local store holds it all
        return;
    }
    Commit(false);
}

void PlayGamesManager::Commit(bool localAfter) {
    committing_ = true;
    cloudOwed_ = false;
    localOwed_ = localAfter;
    lastCommitAt_ = GetEngine().RealTime();
    platform_->OpenWithManualConflictResolution(
        CloudSaveName, ResolveConflict,
        [this](SavedGameRequestStatus status, const SavedGameMetadata& game) {
            if (status != SavedGameRequestStatus::Success || !SignedIn()) {
                Committed(status);
                return;
            }
            platform_->CommitUpdate(game, {}, GameLoader::GetGameDataAsString(),
                                    [this](SavedGameRequestStatus done, const SavedGameMetadata&) {
                                        Log("Saved Data to cloud");
                                        Committed(done);
                                    });
        });
}

void PlayGamesManager::Committed(SavedGameRequestStatus status) {
    committing_ = false;
    // A service that takes no more for now gets the commit again at the next coalesced moment.
    if (status == SavedGameRequestStatus::TooManyRequests)
        cloudOwed_ = true;
    if (localOwed_) {
        localOwed_ = false;
        GameLoader::SaveLocal();
    }
}

void PlayGamesManager::OnApplicationPause(bool paused) {
    ending_ = paused;
    // Answered at once now (the service finishes what waits): the cloud gets what it is owed.
    if (paused && cloudOwed_ && SignedIn())
        Commit(false);
}

void PlayGamesManager::OnApplicationQuit() {
    ending_ = true;
    if (cloudOwed_ && SignedIn())
        Commit(false);
}

void PlayGamesManager::ResolveConflict(ConflictResolver& resolver,
                                       const SavedGameMetadata& original,
                                       const std::string* originalData,
                                       const SavedGameMetadata& unmerged,
                                       const std::string* unmergedData) {
    if (!originalData) {
        resolver.ChooseMetadata(unmerged);
        return;
    }
    if (!unmergedData) {
        resolver.ChooseMetadata(original);
        return;
    }
    const std::optional<int> a = HoneyHarvested(*originalData);
    const std::optional<int> b = HoneyHarvested(*unmergedData);
    // A version that is not a save game loses to one that is, and is kept aside; when neither
    // is one, both are kept (the one that stands is met again, and not kept twice, at a load).
    if (!a)
        KeepAside(*originalData);
    if (!b)
        KeepAside(*unmergedData);
    if (!a && b) {
        resolver.ChooseMetadata(unmerged);
        return;
    }
    if (a && !b) {
        resolver.ChooseMetadata(original);
        return;
    }
    resolver.ChooseMetadata(a && b && *a > *b ? original : unmerged);
}

void PlayGamesManager::DeleteCloudSavedGame() {
    engine::Engine* engine = &GetEngine();
    if (!SignedIn()) {
        GameLoader::DeleteSaveFile();
        engine->Notify(engine::AppEvent::Quit);
        return;
    }
    // The cloud copy goes first, and the local file only once that has succeeded, so a failure at
    // either step leaves the local save in place. The open settles waiting conflicts before the
    // delete.
    platform_->OpenWithAutomaticConflictResolution(
        CloudSaveName, ConflictResolutionStrategy::UseLongestPlaytime,
        [this, engine](SavedGameRequestStatus status, const SavedGameMetadata& game) {
            if (status != SavedGameRequestStatus::Success) {
                // Nothing is deleted: the player keeps playing with everything intact.
                Tell("The cloud save cannot be reached, so nothing was deleted.");
                return;
            }
            platform_->Delete(game, [engine](SavedGameRequestStatus deleted) {
                if (deleted != SavedGameRequestStatus::Success) {
                    Tell("The cloud save could not be deleted, so nothing was deleted.");
                    return;
                }
                GameLoader::DeleteSaveFile();
                engine->Notify(engine::AppEvent::Quit);
            });
        });
}

void PlayGamesManager::AddScoreToLeaderboard(std::string leaderboardId, int64_t score) {
    PlayGamesManager* self = Instance();
    if (!SignedIn() || !self)
        return;
    self->platform_->ReportScore(score, std::move(leaderboardId), [score](bool success) {
        // A failed report changes nothing; the next harvest reports the new total.
        if (!success)
            return;
        if (auto& save = GameLoader::GameSaveData()) {
            save->PlayerData.TotalHoneyHarvestedReported = static_cast<int>(score);
            GameLoader::MarkChanged();
        }
    });
}

void PlayGamesManager::ShowLeaderboardsUI() {
    // Sign-in is not checked here; the local service shows a message instead of scores.
    if (PlayGamesManager* self = Instance(); self && self->platform_)
        self->platform_->ShowLeaderboardUI(GPGSIds::leaderboard_honey_harvested);
}

void PlayGamesManager::FinishPending() {
    if (!platform_)
        return;
    ending_ = true;
    if (cloudOwed_ && SignedIn())
        Commit(false);
    platform_->FinishPending();
}

}  // namespace game
