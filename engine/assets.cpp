/*
 * Reads a whole file below one root folder into a string. ReadText checks the path, then the root,
 * then opens the file, and the first step that fails returns nullopt with its own message. Nothing
 * is cached, so each call reads the disk again.
 */
#include "engine/assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

bool AssetLoader::StaysInside(std::string_view relative) {
    const std::filesystem::path path(relative);
    // The test looks at the path's text only, so it needs no root and no existing file.
    if (path.empty() || path.has_root_path())
        return false;
    // Any "..", even one that comes back in, is refused: no asset needs it.
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

std::string AssetLoader::PathOf(std::string_view relative) const {
    if (root_.empty())
        return std::string(relative);
    return root_ + "/" + std::string(relative);
}

std::optional<std::string> AssetLoader::ReadText(std::string_view relative,
                                                 std::string* error) const {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (!StaysInside(relative))
        return fail("asset path " + std::string(relative) + " is refused: it must stay inside " +
                    "the asset folder");
    if (root_.empty())
        return fail("asset " + std::string(relative) + ": no asset folder is set");
    const std::string path = PathOf(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("asset " + path + ": cannot be opened");
    std::ostringstream text;
    // An empty file inserts nothing and comes back as an empty string, not as nullopt.
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
