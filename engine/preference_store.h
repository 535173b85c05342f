// The preference store: key -> text, kept as files under one directory (the data directory).
// Writes are durable: the new text goes to a temporary file that is flushed to disk and renamed
// over the old one, and the directory is flushed too, so a crash or power cut leaves either the
// old or the new text, never a torn one. The version before the current one is kept as a
// backup. A key never becomes a path unescaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    // What is stored under a key, telling a key that is absent from one whose file is there but
    // cannot be read (a folder in its place, a read error).
    struct Stored {
        enum class State { Absent, Text, Unreadable };
        State state = State::Absent;
        std::string text;   // State::Text
        std::string error;  // State::Unreadable: why, with the path
    };

    // The directory is created (with its parents) at the first write.
    explicit PreferenceStore(std::string directory);
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    [[nodiscard]] const std::string& Directory() const { return directory_; }
    [[nodiscard]] bool HasKey(std::string_view key) const;
    // The text under `key`, or nullopt when the key is absent or cannot be read.
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const;
    // Stores `value` under `key` durably; the text it replaces becomes the backup. False with
    // `error` when it could not be written (the old text then stays in place).
    virtual bool SetString(std::string_view key, std::string_view value,
                           std::string* error = nullptr);
    // Removes the key and its backup. True when nothing of it is left.
    bool DeleteKey(std::string_view key);
    // The text the current one replaced, if any.
    [[nodiscard]] std::optional<std::string> GetBackup(std::string_view key) const;
    // Keeps `text` aside under a new name derived from `key` that no later call reuses (for a
    // stored text that could not be read, so nothing overwrites the player's data). Returns the
    // file's path, or "" with `error` when it could not be written.
    virtual std::string KeepAside(std::string_view key, std::string_view text,
                                  std::string* error = nullptr);
    [[nodiscard]] Stored Read(std::string_view key) const;
    [[nodiscard]] Stored ReadBackup(std::string_view key) const;
    // Creates the directory if needed and writes and removes a small file in it. False with the
    // reason ("Read-only file system") when the directory cannot be created or written.
    virtual bool CheckWritable(std::string* reason = nullptr);
    // Removes what a write cut short by a kill leaves of `key` (its temporary and staged backup;
    // neither is ever the only copy of a text).
    void RemoveStaleTemporaries(std::string_view key);
    // Paths of the texts kept aside for `key`, oldest first.
    [[nodiscard]] std::vector<std::string> KeptAside(std::string_view key) const;
    // The path of a text kept aside for `key` whose bytes are `text` (the oldest), or "" when
    // there is none: a text that comes back need not be kept twice.
    [[nodiscard]] std::string FindKeptAside(std::string_view key, std::string_view text) const;

    // The file name used for `key` ("CombwrightSaveData" stays as it is; other bytes are
    // escaped, so "../x" cannot leave the directory).
    [[nodiscard]] static std::string FileNameFor(std::string_view key);

private:
    std::string directory_;
};

// Creates `directory` and its parents (0700). False, with the system's reason, when it cannot.
bool CreateDirectories(const std::string& directory, std::string* reason = nullptr);

}  // namespace engine
