#include "engine/preference_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <tuple>
#include <utility>

namespace engine {

namespace {

// Names longer than this are shortened with a hash, so every file (with its longest suffix)
// stays under the usual 255-byte limit of a file name.
constexpr std::size_t kMaxEscapedName = 160;
constexpr std::string_view kCurrentSuffix = ".txt";
constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kTemporarySuffix = ".tmp";
// The backup is staged under its own suffix: "<name>.bak.tmp" would be the temporary of the key
// "<key>.bak".
constexpr std::string_view kBackupStagingSuffix = ".bak-new";
constexpr std::string_view kKeptAsideInfix = ".unreadable-";
constexpr std::size_t kTimestampLength = 16;  // 20240131T235959Z

bool IsPlainByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

uint64_t Fnv1a64(std::string_view bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

void SetError(std::string* error, std::string_view what, const std::string& path, int err) {
    if (error != nullptr)
        *error = std::string(what) + " " + path + ": " + ErrnoText(err);
}

std::string Join(const std::string& directory, std::string_view name) {
    if (directory.empty())
        return std::string(name);
    std::string path = directory;
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string PathFor(const std::string& directory, std::string_view key, std::string_view suffix) {
    return Join(directory, PreferenceStore::FileNameFor(key) + std::string(suffix));
}

// Creates `directory` and its parents. 0 or an errno value.
int MakeDirectories(const std::string& directory) {
    if (directory.empty())
        return 0;
    struct stat st {};
    if (::stat(directory.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    for (std::size_t pos = 1; pos <= directory.size(); ++pos) {
        if (pos != directory.size() && directory[pos] != '/')
            continue;
        const std::string prefix = directory.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    if (::stat(directory.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// 0 or an errno value.
int WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int CloseFd(int fd) {
    // Linux closes the descriptor even when close() reports EINTR; retrying could close another.
    if (::close(fd) != 0 && errno != EINTR)
        return errno;
    return 0;
}

int SyncDirectory(const std::string& directory) {
    const std::string path = directory.empty() ? std::string(".") : directory;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = SyncFd(fd);
    // Some file systems cannot flush a directory; the renames are then as durable as they get.
    if (err == EINVAL || err == EROFS)
        err = 0;
    ::close(fd);
    return err;
}

// Creates (or truncates, unless `exclusive`) `path` holding exactly `bytes`, flushed to disk.
// 0 or an errno value; a failed file is removed.
int WriteDurableFile(const std::string& path, std::string_view bytes, bool exclusive) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    int err = WriteAll(fd, bytes);
    if (err == 0)
        err = SyncFd(fd);
    const int closeErr = CloseFd(fd);
    if (err == 0)
        err = closeErr;
    if (err != 0)
        ::unlink(path.c_str());
    return err;
}

// The whole file at `path`; nullopt with `err` (ENOENT when it is absent, EISDIR when it is not a
// regular file).
std::optional<std::string> ReadWholeFile(const std::string& path, int* err = nullptr) {
    int ignored = 0;
    int& e = err ? *err : ignored;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        e = errno;
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            e = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

PreferenceStore::Stored ReadStored(const std::string& path) {
    PreferenceStore::Stored stored;
    int err = 0;
    if (std::optional<std::string> text = ReadWholeFile(path, &err)) {
        stored.state = PreferenceStore::Stored::State::Text;
        stored.text = std::move(*text);
    } else if (err != ENOENT && err != ENOTDIR) {
        // ENOTDIR: the directory is not one, so nothing is stored in it.
        stored.state = PreferenceStore::Stored::State::Unreadable;
        SetError(&stored.error, "could not read", path, err);
    }
    return stored;
}

// Puts a copy of `current` at `staging` without touching `current`. A hard link costs nothing;
// file systems without links (some Android storage) get a flushed copy. 0, ENOENT when there is
// no current text, or an errno value.
int StageBackup(const std::string& current, const std::string& staging) {
    if (::unlink(staging.c_str()) != 0 && errno != ENOENT)
        return errno;
    if (::link(current.c_str(), staging.c_str()) == 0)
        return 0;
    if (errno == ENOENT)
        return ENOENT;
    const std::optional<std::string> text = ReadWholeFile(current);
    if (!text) {
        struct stat st {};
        return ::stat(current.c_str(), &st) != 0 && errno == ENOENT ? ENOENT : EIO;
    }
    return WriteDurableFile(staging, *text, /*exclusive=*/true);
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) == nullptr)
        return "00000000T000000Z";
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsTimestamp(std::string_view s) {
    return s.size() == kTimestampLength && s[8] == 'T' && s[15] == 'Z' &&
           AllDigits(s.substr(0, 8)) && AllDigits(s.substr(9, 6));
}

}  // namespace

PreferenceStore::PreferenceStore(std::string directory) : directory_(std::move(directory)) {
}

std::string PreferenceStore::FileNameFor(std::string_view key) {
    // Escaping never puts '_' after '%', so the empty key cannot meet another.
    if (key.empty())
        return "%_empty";
    std::string name;
    name.reserve(key.size());
    bool previousDot = false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        const bool dot = c == '.';
        // A dot stays unless it would start or end the name or follow another dot, so no name
        // is "." or "..", hidden, or holds "..".
        if (IsPlainByte(c) || (dot && i > 0 && i + 1 < key.size() && !previousDot))
            name += static_cast<char>(c);
        else
            AppendEscaped(name, c);
        previousDot = dot && name.back() == '.';
    }
    if (name.size() <= kMaxEscapedName)
        return name;
    // '~' is escaped everywhere else, so shortened names stay apart from plain ones. The cut
    // must not split an escape.
    std::size_t cut = kMaxEscapedName - 17;
    if (name[cut - 1] == '%')
        cut -= 1;
    else if (name[cut - 2] == '%')
        cut -= 2;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shortened = name.substr(0, cut);
    shortened += '~';
    uint64_t h = Fnv1a64(key);
    for (int shift = 60; shift >= 0; shift -= 4)
        shortened += kHex[(h >> shift) & 0xF];
    return shortened;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    struct stat st {};
    return ::stat(PathFor(directory_, key, kCurrentSuffix).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    // A backup without a current text means damage; the caller decides, we do not guess.
    return ReadWholeFile(PathFor(directory_, key, kCurrentSuffix));
}

std::optional<std::string> PreferenceStore::GetBackup(std::string_view key) const {
    return ReadWholeFile(PathFor(directory_, key, kBackupSuffix));
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value, std::string* error) {
    if (const int err = MakeDirectories(directory_); err != 0) {
        SetError(error, "could not create the directory", directory_, err);
        return false;
    }
    const std::string current = PathFor(directory_, key, kCurrentSuffix);
    const std::string backup = PathFor(directory_, key, kBackupSuffix);
    const std::string temporary = PathFor(directory_, key, kTemporarySuffix);
    const std::string staging = PathFor(directory_, key, kBackupStagingSuffix);

    if (const int err = WriteDurableFile(temporary, value, /*exclusive=*/false); err != 0) {
        SetError(error, "could not write", temporary, err);
        return false;
    }
    // The backup is in place before the current text moves, so at every instant one of them
    // holds the old text whole.
    const int staged = StageBackup(current, staging);
    if (staged != 0 && staged != ENOENT) {
        SetError(error, "could not keep a backup as", staging, staged);
        ::unlink(staging.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    if (staged == 0 && ::rename(staging.c_str(), backup.c_str()) != 0) {
        SetError(error, "could not keep a backup as", backup, errno);
        ::unlink(staging.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    // rename() does nothing when the backup already is the current file (a save cut short
    // between its two renames), which would leave the staged link behind.
    if (staged == 0)
        ::unlink(staging.c_str());
    if (::rename(temporary.c_str(), current.c_str()) != 0) {
        SetError(error, "could not replace", current, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (const int err = SyncDirectory(directory_); err != 0) {
        // The new text is in place, but a power cut could still undo the rename.
        SetError(error, "saved, but could not flush the directory", directory_, err);
        return false;
    }
    return true;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    // Current text first: a delete cut short leaves at most a backup, which reads as absent.
    bool removed = true;
    bool touched = false;
    for (const std::string_view suffix :
         {kCurrentSuffix, kBackupSuffix, kTemporarySuffix, kBackupStagingSuffix}) {
        const std::string path = PathFor(directory_, key, suffix);
        if (::unlink(path.c_str()) == 0)
            touched = true;
        else if (errno != ENOENT && errno != ENOTDIR)
            removed = false;
    }
    if (touched && SyncDirectory(directory_) != 0)
        removed = false;
    return removed;
}

std::string PreferenceStore::KeepAside(std::string_view key, std::string_view text,
                                       std::string* error) {
    if (const int err = MakeDirectories(directory_); err != 0) {
        SetError(error, "could not create the directory", directory_, err);
        return "";
    }
    const std::string prefix =
        FileNameFor(key) + std::string(kKeptAsideInfix) + UtcTimestamp() + "-";
    for (int n = 1; n < 100000; ++n) {
        const std::string path = Join(directory_, prefix + std::to_string(n));
        // Exclusive creation: an earlier copy under this name is never overwritten.
        const int err = WriteDurableFile(path, text, /*exclusive=*/true);
        if (err == EEXIST)
            continue;
        if (err != 0) {
            SetError(error, "could not write", path, err);
            return "";
        }
        if (const int dirErr = SyncDirectory(directory_); dirErr != 0) {
            SetError(error, "could not flush the directory", directory_, dirErr);
            return "";
        }
        return path;
    }
    SetError(error, "could not find a free name for", Join(directory_, prefix), EEXIST);
    return "";
}

PreferenceStore::Stored PreferenceStore::Read(std::string_view key) const {
    return ReadStored(PathFor(directory_, key, kCurrentSuffix));
}

PreferenceStore::Stored PreferenceStore::ReadBackup(std::string_view key) const {
    return ReadStored(PathFor(directory_, key, kBackupSuffix));
}

bool PreferenceStore::CheckWritable(std::string* reason) {
    int err = MakeDirectories(directory_);
    if (err == 0) {
        // A leading dot is escaped in every key's file name, so no key can meet this one.
        const std::string probe = Join(directory_, ".write-check-" + std::to_string(::getpid()));
        int fd;
        do {
            fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            err = errno;
        } else {
            err = WriteAll(fd, "x");
            if (const int closeErr = CloseFd(fd); err == 0)
                err = closeErr;
            ::unlink(probe.c_str());
        }
    }
    if (err != 0 && reason != nullptr)
        *reason = ErrnoText(err);
    return err == 0;
}

void PreferenceStore::RemoveStaleTemporaries(std::string_view key) {
    for (const std::string_view suffix : {kTemporarySuffix, kBackupStagingSuffix})
        ::unlink(PathFor(directory_, key, suffix).c_str());
}

std::vector<std::string> PreferenceStore::KeptAside(std::string_view key) const {
    const std::string prefix = FileNameFor(key) + std::string(kKeptAsideInfix);
    DIR* dir = ::opendir(directory_.empty() ? "." : directory_.c_str());
    if (dir == nullptr)
        return {};
    // (timestamp, n, name): timestamps sort as text, counters as numbers.
    std::vector<std::tuple<std::string, unsigned long long, std::string>> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
            continue;
        // Only "<timestamp>-<n>" after the prefix: a longer key can share the prefix.
        const std::string_view rest = name.substr(prefix.size());
        if (rest.size() < kTimestampLength + 2 || !IsTimestamp(rest.substr(0, kTimestampLength)) ||
            rest[kTimestampLength] != '-')
            continue;
        const std::string_view counter = rest.substr(kTimestampLength + 1);
        if (!AllDigits(counter) || counter.size() > 9)
            continue;
        found.emplace_back(std::string(rest.substr(0, kTimestampLength)),
                           std::stoull(std::string(counter)), std::string(name));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (const auto& [timestamp, n, name] : found)
        paths.push_back(Join(directory_, name));
    return paths;
}

std::string PreferenceStore::FindKeptAside(std::string_view key, std::string_view text) const {
    for (const std::string& path : KeptAside(key)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            static_cast<uint64_t>(st.st_size) != text.size())
            continue;
        if (const std::optional<std::string> kept = ReadWholeFile(path); kept && *kept == text)
            return path;
    }
    return "";
}

bool CreateDirectories(const std::string& directory, std::string* reason) {
    const int err = MakeDirectories(directory);
    if (err != 0 && reason)
        *reason = std::strerror(err);
    return err == 0;
}

}  // namespace engine
