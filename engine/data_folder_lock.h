// DataFolderLock: one running program per data folder. Two programs storing into one folder
// would each write their own state over the other's, so the program takes an advisory lock on a
// file in the folder at start and keeps it until it ends. The lock is flock(2)'s: it belongs to
// the open file, and the system drops it when the process ends however it ends, so a lock left
// by a killed program never blocks the next start. The file itself stays behind; it holds the
// pid of the holder for a person to read, and nothing trusts that number.
//
// Owned by whoever runs the program (the application), for as long as the run lasts.
#pragma once

#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class State {
        Held,         // this object holds the lock
        InUse,        // another open of the file holds it: another program runs on the folder
        Unavailable,  // the folder cannot be made, or the file neither made nor opened
        Unsupported,  // the file is open but its file system does not lock
    };

    // Creates `directory` (with its parents) if needed, and tries, without waiting, to lock the
    // file `fileName` in it, creating the file when it is absent. When the lock is held by
    // another, nothing in the folder is changed.
    DataFolderLock(const std::string& directory, const std::string& fileName);
    // Releases the lock; the file stays.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool Held() const { return state_ == State::Held; }
    [[nodiscard]] bool InUse() const { return state_ == State::InUse; }
    // The lock file's path.
    [[nodiscard]] const std::string& Path() const { return path_; }
    // Unavailable, Unsupported: why, in the system's words ("Permission denied"). Nothing is
    // known then of other programs on the folder.
    [[nodiscard]] const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
    State state_ = State::Unavailable;
    int fd_ = -1;
};

}  // namespace engine
