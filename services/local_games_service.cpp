/*
 * Queued requests become closures stamped with the frame they were made in: Update runs those of
 * earlier frames, while FinishPending runs what waits at once when the game pauses or quits. A
 * saved-game request checks Refusal as it runs, not as it is queued, records its status and then
 * calls back. An open settles conflicts and leaves the version that stands in opened_, from which
 * later reads and commits work, so the open must come first. lineage_ then tells whether a commit
 * builds on progress the game has read. TopScores, ReplacedVersions and ShowLeaderboardUI bypass
 * the queue.
 */
#include "services/local_games_service.h"

#include <iostream>
#include <utility>

#include "engine/engine.h"
#include "engine/preference_store.h"
#include "services/leaderboard_panel.h"

namespace game {

// The views returned point at string literals, so they stay valid however long a caller keeps
// them. The return after the switch covers a value that matches no enumerator.
std::string_view StatusName(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success:
            return "Success";
        case SavedGameRequestStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameRequestStatus::NetworkError:
            return "NetworkError";
        case SavedGameRequestStatus::InternalError:
            return "InternalError";
        case SavedGameRequestStatus::BadInputError:
            return "BadInputError";
        case SavedGameRequestStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameRequestStatus::TooManyRequests:
            return "TooManyRequests";
    }
    return "InternalError";
}

namespace {

// The chosen version of a conflict, as the resolver is told it.
class Choice final : public ConflictResolver {
public:
    // Only the Unmerged flag is read, which Open sets on the unmerged side, so a callback should
    // hand back one of the two metadata it was given. A second call overrides the first.
    void ChooseMetadata(const SavedGameMetadata& chosen) override {
        made = true;
        takeUnmerged = chosen.Unmerged;
    }
    // Stays false when the callback returns without choosing. The object lives for one pass of
    // Open's loop, so a choice must be made before the callback returns.
    bool made = false;
    bool takeUnmerged = false;
};

// `open` becomes IsOpen, which reads and commits demand: metadata of a failed open or of a
// conflict's side carries false and is refused there with BadInputError.
SavedGameMetadata Describe(std::string_view name, const CloudStore::Version& v, bool open) {
    SavedGameMetadata m;
    m.Filename = std::string(name);
    m.IsOpen = open;
    m.Version = v.version;
    m.Description = v.metadata;
    m.Device = v.device;
    return m;
}

}  // namespace

// Opens nothing itself: dropping the store makes the next Store() call open the database in the
// new folder.
void LocalGamesService::Configure(std::string cloudDir, std::string device) {
    cloudDir_ = std::move(cloudDir);
    device_ = std::move(device);
    store_.reset();
    storeProblem_.clear();
}

// A failure is not final: store_ stays null, so the next call tries again, and a folder that
// becomes usable later is picked up without another Configure.
CloudStore* LocalGamesService::Store() {
    if (store_)
        return store_.get();
    std::string reason;
    // Without this check the path below would be "/" plus the file name, at the root of the file
    // system.
    if (cloudDir_.empty()) {
        storeProblem_ = "no cloud folder is set";
        return nullptr;
    }
    if (!engine::CreateDirectories(cloudDir_, &reason)) {
        storeProblem_ = "the cloud folder " + cloudDir_ + " cannot be made: " + reason;
        return nullptr;
    }
    store_ = CloudStore::Open(cloudDir_ + "/" + CloudStore::kFileName, reason);
    storeProblem_ = store_ ? std::string() : reason;
    return store_.get();
}

// While paused or quitting, the callback may run before Post returns. From inside an answer that
// FinishPending is running, the nested call returns at once and the outer loop takes the new entry
// in its next round.
void LocalGamesService::Post(std::function<void()> run) {
    pending_.push_back({GetEngine().Time().FrameCount(), std::move(run)});
    if (quitting_ || paused_)
        FinishPending();
}

void LocalGamesService::OnApplicationQuit() {
    quitting_ = true;
    FinishPending();
}

void LocalGamesService::OnApplicationPause(bool paused) {
    // Set before the flush, so that requests made after it are answered at once too, until a
    // resume clears the flag.
    paused_ = paused;
    if (paused)
        FinishPending();
}

void LocalGamesService::Update() {
    const int64_t frame = GetEngine().Time().FrameCount();
    // Answers queued in this frame wait for the next; what they queue waits too.
    size_t due = 0;
    // Entries are appended as frames pass, so the due ones form a prefix. With stamps 7, 7, 8 at
    // frame 8, due is 2 and the third entry waits for frame 9.
    while (due < pending_.size() && pending_[due].frame < frame)
        ++due;
    if (due == 0)
        return;
    // Moved out before any runs: an answer may Post, which can reallocate pending_, or call
    // FinishPending, which empties it. Neither then disturbs the loop over running_.
    running_.assign(std::make_move_iterator(pending_.begin()),
                    std::make_move_iterator(pending_.begin() + static_cast<std::ptrdiff_t>(due)));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
    for (Pending& p : running_)
        p.run();
    running_.clear();
}

void LocalGamesService::FinishPending() {
    if (finishing_)
        return;  // an answer that asks again is answered by the loop below
    finishing_ = true;
    // Each round answers what the one before it queued: an open whose callback commits takes two
    // rounds. The cap ends a chain of answers that keep asking; what is left stays in pending_.
    for (int round = 0; round < 64 && !pending_.empty(); ++round) {
        std::vector<Pending> now = std::move(pending_);
        // A moved-from vector has no guaranteed content, so it is emptied before the answers
        // append to it.
        pending_.clear();
        for (Pending& p : now)
            p.run();
    }
    finishing_ = false;
}

// Called ahead of the request's own callback, so that LastStatus already holds this answer when
// the callback asks for it.
void LocalGamesService::Answer(SavedGameRequestStatus status) {
    lastStatus_ = std::string(StatusName(status));
}

// Besides checking, this opens the database through Store(). After an empty result store_ is not
// null, and callers use it without a check of their own.
std::optional<SavedGameRequestStatus> LocalGamesService::Refusal() {
    if (!signedIn_)
        return SavedGameRequestStatus::AuthenticationError;
    if (failures.unreachable || !Store())
        return SavedGameRequestStatus::NetworkError;
    return std::nullopt;
}

void LocalGamesService::Authenticate(std::function<void(bool success)> callback) {
    Post([this, callback = std::move(callback)] {
        // Refusal cannot serve here, since it refuses whoever is not signed in yet. With
        // `unreachable` set the database is not even tried.
        const bool ok = !failures.unreachable && Store() != nullptr;
        if (!ok && !storeProblem_.empty())
            std::cerr << "combwright: the online games service cannot be reached: " << storeProblem_
                      << "\n";
        // A failed attempt also ends an earlier sign-in. The flag is set before the callback,
        // which may ask IsAuthenticated or queue further requests.
        signedIn_ = ok;
        Answer(ok ? SavedGameRequestStatus::Success : SavedGameRequestStatus::AuthenticationError);
        if (callback)
            callback(ok);
    });
}

// Runs inside a queued request. A null or empty `onConflict` leaves conflicts to `strategy`;
// otherwise the callback decides and `strategy` is not consulted.
void LocalGamesService::Open(const std::string& name, const ConflictCallback* onConflict,
                             ConflictResolutionStrategy strategy, const OpenCallback& completed) {
    // Captures by reference, which holds because it is called only before Open returns. The order
    // is fixed: last status, then onOpened, then the request's callback.
    const auto finish = [&](SavedGameRequestStatus status, const SavedGameMetadata& meta) {
        Answer(status);
        if (onOpened)
            onOpened(status);
        if (completed)
            completed(status, meta);
    };
    if (const auto refused = Refusal()) {
        finish(*refused, Describe(name, {}, false));
        return;
    }
    CloudStore& store = *store_;
    std::string error;
    // One conflict at a time, until the version that stands has none waiting.
    int64_t failedConflict = 0;
    // Each pass reads afresh, since settling one conflict may bring up another. The bound keeps an
    // endless supply of conflicts from hanging the frame.
    for (int guard = 0; guard < 1000; ++guard) {
        CloudStore::Version current;
        std::optional<CloudStore::Conflict> conflict;
        if (!store.Read(name, current, conflict, error)) {
            std::cerr << "combwright: cloud read of " << name << " failed: " << error << "\n";
            finish(SavedGameRequestStatus::InternalError, Describe(name, {}, false));
            return;
        }
        if (!conflict) {
            // This snapshot, data included, is what ReadBinaryData hands out, with no second read
            // of the database. A later open of the same name replaces it.
            opened_[name] = current;
            finish(SavedGameRequestStatus::Success, Describe(name, current, true));
            return;
        }
        Choice choice;
        const SavedGameMetadata original = Describe(name, conflict->original, false);
        SavedGameMetadata unmerged;
        unmerged.Filename = name;
        unmerged.Version = conflict->unmergedBase;
        unmerged.Unmerged = true;
        unmerged.Device = conflict->unmergedDevice;
        if (onConflict && *onConflict) {
            // Null tells the callback that there is no original to compare with;
            // PlayGamesManager::ResolveConflict then takes the unmerged side.
            const std::string* originalData =
                conflict->original.version > 0 ? &conflict->original.data : nullptr;
            (*onConflict)(choice, original, originalData, unmerged, &conflict->unmerged);
        } else {
            choice.made = true;
            // Any strategy but UseUnmerged keeps the original: UseLongestPlaytime, which
            // DeleteCloudSavedGame passes, compares no playtimes here.
            choice.takeUnmerged = strategy == ConflictResolutionStrategy::UseUnmerged;
        }
        // The conflict stays unsettled in the store when the callback makes no choice, so the open
        // cannot name a version that stands.
        if (!choice.made) {
            finish(SavedGameRequestStatus::BadInputError, Describe(name, {}, false));
            return;
        }
        // Either side may lose, so both texts are counted ahead. They belong to `conflict`, which
        // lives until the end of this pass.
        const CloudStore::SetAside aside = Aside({&conflict->original.data, &conflict->unmerged});
        if (!store.Resolve(name, conflict->id, choice.takeUnmerged, aside, current, error)) {
            // Another device may have settled it first: then the next read shows what stands.
            if (conflict->id == failedConflict) {
                std::cerr << "combwright: cloud conflict of " << name << " not settled: " << error
                          << "\n";
                finish(SavedGameRequestStatus::InternalError, Describe(name, {}, false));
                return;
            }
            // One failure leads to a fresh read; a second in a row on the same conflict ends the
            // open. If conflict 7 fails and the next read shows 8, the loop goes on; if it shows 7
            // and that fails again, the answer is InternalError.
            failedConflict = conflict->id;
            continue;
        }
        ++conflictsSettled_;
    }
    // Reached only when the passes run out before a read comes back without a conflict.
    finish(SavedGameRequestStatus::InternalError, Describe(name, {}, false));
}

CloudStore::SetAside LocalGamesService::Aside(std::vector<const std::string*> known) const {
    CloudStore::SetAside aside;
    aside.time = engine::FormatIsoDateTime(GetEngine().Wall().UtcNow());
    // With no counter set, `aside` carries only the time and its summarize stays unset.
    if (!summarize)
        return aside;
    // The keys are views into the `known` texts, not copies, which is why those texts must stay
    // alive and unchanged while the result is in use.
    std::vector<std::pair<std::string_view, CloudStore::Summary>> counted;
    for (const std::string* text : known)
        if (text && !text->empty())
            counted.emplace_back(*text, summarize(*text));
    // Texts are matched by content rather than address, so the store may pass its own copy of one.
    // A text that was not counted ahead is counted on the spot, and `count` is a copy, so a later
    // change of summarize does not reach it.
    aside.summarize = [counted = std::move(counted), count = summarize](std::string_view data) {
        for (const auto& [text, summary] : counted)
            if (text == data)
                return summary;
        return count(data);
    };
    return aside;
}

std::vector<CloudStore::Replaced> LocalGamesService::TakeOwnReplaced(const std::string& name) {
    std::vector<CloudStore::Replaced> kept;
    std::string error;
    // With no store open `error` stays empty, so nothing is logged; only a failed query is.
    if (!store_ || !store_->ReplacedVersions(name, false, kept, error)) {
        if (!error.empty())
            std::cerr << "combwright: replaced versions of " << name << " cannot be read: " << error
                      << "\n";
        return {};
    }
    std::vector<CloudStore::Replaced> own;
    std::vector<int64_t> ids;
    for (CloudStore::Replaced& r : kept) {
        // If version 1 is from another device, 2 is this device's but told and 3 is this device's
        // and untold, only 3 is returned and marked.
        if (r.device != device_ || r.told)
            continue;
        ids.push_back(r.id);
        own.push_back(std::move(r));
    }
    // Told once: should the mark fail, the player hears of it again rather than never.
    if (!ids.empty() && !store_->MarkTold(name, ids, error))
        std::cerr << "combwright: replaced versions of " << name
                  << " cannot be marked told: " << error << "\n";
    return own;
}

void LocalGamesService::OpenWithManualConflictResolution(std::string name,
                                                         ConflictCallback onConflict,
                                                         OpenCallback completed) {
    // The closure owns the callbacks, so the pointer and reference given to Open stay valid for
    // the whole run. UseOriginal matters only when `onConflict` is empty.
    Post([this, name = std::move(name), onConflict = std::move(onConflict),
          completed = std::move(completed)] {
        Open(name, &onConflict, ConflictResolutionStrategy::UseOriginal, completed);
    });
}

void LocalGamesService::OpenWithAutomaticConflictResolution(std::string name,
                                                            ConflictResolutionStrategy strategy,
                                                            OpenCallback completed) {
    Post([this, name = std::move(name), strategy, completed = std::move(completed)] {
        Open(name, nullptr, strategy, completed);
    });
}

// Only the name and the open flag are taken from `game`; its Version is not looked at. The bytes
// are those of the latest open by the time this runs.
void LocalGamesService::ReadBinaryData(const SavedGameMetadata& game, ReadCallback completed) {
    Post([this, name = game.Filename, open = game.IsOpen, completed = std::move(completed)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        std::string data;
        const auto it = opened_.find(name);
        if (const auto refused = Refusal()) {
            status = *refused;
        } else if (failures.readFailure) {
            status = SavedGameRequestStatus::InternalError;
        } else if (!open || it == opened_.end()) {
            status = SavedGameRequestStatus::BadInputError;
        } else {
            data = it->second.data;
            // The game takes this version: what this device lost to another is now told.
            lineage_[name] = it->second.version;
            // With no listener TakeOwnReplaced is not called, so nothing is marked told and the
            // versions wait for a later read. The listener runs before `completed`.
            if (onOwnReplaced) {
                const std::vector<CloudStore::Replaced> own = TakeOwnReplaced(name);
                if (!own.empty())
                    onOwnReplaced(own);
            }
        }
        Answer(status);
        if (completed)
            completed(status, data);
    });
}

void LocalGamesService::CommitUpdate(const SavedGameMetadata& game, SavedGameMetadataUpdate update,
                                     std::string data, OpenCallback completed) {
    // `game` is captured by copy, because the caller's metadata may be gone by the time the
    // request runs.
    Post([this, game, update = std::move(update), data = std::move(data),
          completed = std::move(completed)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        // What the callback gets on a failure, or when the commit is not stored outright: the
        // caller's own metadata, unchanged.
        SavedGameMetadata meta = game;
        const auto it = opened_.find(game.Filename);
        if (const auto refused = Refusal()) {
            status = *refused;
        } else if (failures.commitFailure) {
            status = SavedGameRequestStatus::InternalError;
        } else if (failures.tooManyRequests) {
            status = SavedGameRequestStatus::TooManyRequests;
        } else if (!game.IsOpen || it == opened_.end()) {
            status = SavedGameRequestStatus::BadInputError;
        } else {
            // An update that does not change the description carries on that of the opened
            // version.
            const std::string description =
                update.changeDescription ? update.description : it->second.metadata;
            CloudStore::CommitOutcome outcome{};
            std::string error;
            int64_t stored = 0;
            // A game whose progress does not come from the version it commits on overwrites
            // another device's progress: that version is kept, not dropped.
            const auto from = lineage_.find(game.Filename);
            // Say the game read version 4 and a later open found 6, which it did not read: a
            // commit on 6 is blind, as 4 differs from 6. A name never read or committed is blind
            // too.
            const bool blind = from == lineage_.end() || from->second != game.Version;
            // Stored, it replaces the version it was opened at, whose data is at hand.
            const bool another = it->second.device != device_;
            // When the opened version is this device's own, nothing is counted ahead, but a blind
            // commit still passes `aside` and the store can count through it.
            const CloudStore::SetAside aside =
                Aside({blind && another ? &it->second.data : nullptr});
            if (!store_->Commit(game.Filename, data, description, device_, game.Version, outcome,
                                error, &stored, blind ? &aside : nullptr)) {
                std::cerr << "combwright: cloud commit of " << game.Filename << " failed: " << error
                          << "\n";
                status = SavedGameRequestStatus::InternalError;
            } else if (outcome == CloudStore::CommitOutcome::Stored) {
                // A commit that raced another device's waits as a conflict for the next open.
                it->second = {stored, data, description, device_};
                lineage_[game.Filename] = stored;
                // The new metadata is open and names the stored version, matching opened_ and
                // lineage_, so the callback may commit on it again without another open and
                // without counting as blind.
                meta = Describe(game.Filename, it->second, true);
            }
        }
        Answer(status);
        if (completed)
            completed(status, meta);
    });
}

void LocalGamesService::Delete(const SavedGameMetadata& game,
                               std::function<void(SavedGameRequestStatus)> completed) {
    // Needs no earlier open: neither IsOpen nor opened_ is checked.
    Post([this, name = game.Filename, completed = std::move(completed)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        std::string error;
        if (const auto refused = Refusal()) {
            status = *refused;
        } else if (!store_->Delete(name, error)) {
            std::cerr << "combwright: cloud delete of " << name << " failed: " << error << "\n";
            status = SavedGameRequestStatus::InternalError;
        } else {
            // Reads and commits of the name now get BadInputError until it is opened again, and a
            // commit after that without a read counts as blind.
            opened_.erase(name);
            lineage_.erase(name);
        }
        Answer(status);
        if (completed)
            completed(status);
    });
}

void LocalGamesService::ReportScore(int64_t score, std::string leaderboardId,
                                    std::function<void(bool success)> completed) {
    Post([this, score, id = std::move(leaderboardId), completed = std::move(completed)] {
        // Refusal comes first, since it also opens the store used below.
        bool ok = !Refusal() && !failures.leaderboardFailure;
        if (ok) {
            std::string error;
            const std::string now = engine::FormatIsoDateTime(GetEngine().Wall().UtcNow());
            ok = store_->ReportScore(id, player, score, now, error);
            if (!ok)
                std::cerr << "combwright: score report failed: " << error << "\n";
        }
        // The status does not tell causes apart: not signed in, a forced failure and a store error
        // are all recorded as NetworkError.
        Answer(ok ? SavedGameRequestStatus::Success : SavedGameRequestStatus::NetworkError);
        if (completed)
            completed(ok);
    });
}

// Answers directly and leaves LastStatus untouched. `leaderboardFailure` is not consulted here;
// ShowLeaderboardUI checks it itself.
std::vector<CloudStore::ScoreEntry> LocalGamesService::TopScores(std::string_view leaderboardId,
                                                                 int limit) {
    std::vector<CloudStore::ScoreEntry> entries;
    if (Refusal())
        return entries;
    std::string error;
    // A failed query may have filled part of the list, so the caller gets an empty one instead.
    if (!store_->TopScores(leaderboardId, limit, entries, error))
        entries.clear();
    return entries;
}

// Unlike TakeOwnReplaced, this lists versions of all devices, told or not, and marks nothing, so
// asking does not use up a notice.
std::vector<CloudStore::Replaced> LocalGamesService::ReplacedVersions(std::string_view name) {
    std::vector<CloudStore::Replaced> kept;
    if (Refusal())
        return kept;
    std::string error;
    if (!store_->ReplacedVersions(name, false, kept, error))
        kept.clear();
    return kept;
}

void LocalGamesService::ShowLeaderboardUI(std::string leaderboardId) {
    engine::Scene* scene = GetEngine().ActiveScene();
    if (!scene)
        return;
    // Doubles as the flag for failure: scores are fetched only while it is empty. Sign-in is
    // tested first, so a signed-out player is asked to log in even when the service is also
    // unreachable.
    std::string message;
    if (!signedIn_)
        message = "Log in to see the leaderboard";
    else if (failures.unreachable || failures.leaderboardFailure || !Store())
        message = "The leaderboard cannot be reached";
    const auto entries = message.empty() ? TopScores(leaderboardId, LeaderboardPanel::kRows)
                                         : std::vector<CloudStore::ScoreEntry>{};
    LeaderboardPanel::Show(*scene, entries, player, message);
}

}  // namespace game
