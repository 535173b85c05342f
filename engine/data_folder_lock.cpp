#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/preference_store.h"

namespace engine {

namespace {

int OpenRetrying(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Replaces the file's text with the holder's pid. Only informative, so a failure is ignored.
void WritePid(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0)
        return;
    ssize_t n;
    do {
        n = ::pwrite(fd, text.data(), text.size(), 0);
    } while (n < 0 && errno == EINTR);
}

}  // namespace

DataFolderLock::DataFolderLock(const std::string& directory, const std::string& fileName) {
    path_ =
        directory.empty() ? fileName : directory + (directory.back() == '/' ? "" : "/") + fileName;
    if (!CreateDirectories(directory, &reason_))
        return;
    bool writable = true;
    fd_ = OpenRetrying(path_, O_RDWR | O_CREAT | O_CLOEXEC);
    if (fd_ < 0) {
        // A folder that cannot be written may still hold the file from an earlier start, and a
        // file open for reading locks as well.
        const int err = errno;
        writable = false;
        fd_ = OpenRetrying(path_, O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            reason_ = std::strerror(err);
            return;
        }
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK) {
            state_ = State::InUse;
        } else {
            state_ = State::Unsupported;
            reason_ = std::strerror(err);
        }
        return;
    }
    state_ = State::Held;
    if (writable)
        WritePid(fd_);
}

DataFolderLock::~DataFolderLock() {
    // Closing the only descriptor of the open file drops the lock.
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace engine
