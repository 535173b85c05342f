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
    // The directory is created (with its parents) at the first write.
    explicit PreferenceStore(std::string directory);

    [[nodiscard]] const std::string& Directory() const { return directory_; }
    [[nodiscard]] bool HasKey(std::string_view key) const;
    // The text under `key`, or nullopt when the key is absent or cannot be read.
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const;
    // Stores `value` under `key` durably; the text it replaces becomes the backup. False with
    // `error` when it could not be written (the old text then stays in place).
    bool SetString(std::string_view key, std::string_view value, std::string* error = nullptr);
    // Removes the key and its backup. True when nothing of it is left.
    bool DeleteKey(std::string_view key);
    // The text the current one replaced, if any.
    [[nodiscard]] std::optional<std::string> GetBackup(std::string_view key) const;
    // Keeps `text` aside under a new name derived from `key` that no later call reuses (for a
    // stored text that could not be read, so nothing overwrites the player's data). Returns the
    // file's path, or "" with `error` when it could not be written.
    std::string KeepAside(std::string_view key, std::string_view text,
                          std::string* error = nullptr);
    // Paths of the texts kept aside for `key`, oldest first.
    [[nodiscard]] std::vector<std::string> KeptAside(std::string_view key) const;

    // The file name used for `key` ("CombwrightSaveData" stays as it is; other bytes are
    // escaped, so "../x" cannot leave the directory).
    [[nodiscard]] static std::string FileNameFor(std::string_view key);

private:
    std::string directory_;
};

}  // namespace engine
