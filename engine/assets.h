// The files that ship with the program (tuning, texts), read by a path relative to one root
// folder that the application sets. A path cannot leave the root: an absolute path, or one with
// a ".." in it, is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class AssetLoader {
public:
    // Until a root is set every read fails.
    void SetRoot(std::string root) { root_ = std::move(root); }
    [[nodiscard]] const std::string& Root() const { return root_; }

    // Where `relative` is on disk, for messages; the path itself while there is no root.
    [[nodiscard]] std::string PathOf(std::string_view relative) const;
    // The whole text of the file, or nullopt with `error` (when given) saying why, with the
    // path: there is no root, the path is refused, or the file cannot be opened.
    [[nodiscard]] std::optional<std::string> ReadText(std::string_view relative,
                                                      std::string* error = nullptr) const;
    // Whether `relative` names a place inside the root.
    [[nodiscard]] static bool StaysInside(std::string_view relative);

private:
    std::string root_;
};

}  // namespace engine
