// Reads the tuning files of assets/tuning (JSON with // comments): each value is read over a
// built-in one, and a value that is missing, of the wrong type or out of range keeps the
// built-in value and adds one line to the problems naming it by its dotted path
// ("bees.QueenBee.WaitTime: must be a number of 0 or more").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class TuningReader {
public:
    using Json = nlohmann::json;

    explicit TuningReader(std::vector<std::string>& problems) : problems_(problems) {}

    // Parses a whole tuning text; false (with a problem) when it is not one JSON object.
    bool Parse(std::string_view text, Json& doc);
    // The member `key` of `object` when it is an object; null (with a problem) otherwise.
    const Json* Section(const Json& object, const std::string& path, const char* key);
    // Reads a number into `value` unless it is missing or below `min` (or not above it when
    // `strict`).
    void Number(const Json& object, const std::string& path, const char* key, float& value,
                float min = 0.0f, bool strict = false);
    // Reads a whole number from `min` to `max` into `value`.
    void Whole(const Json& object, const std::string& path, const char* key, int& value,
               int64_t min = 0, int64_t max = 1000000);

private:
    static std::string Join(const std::string& path, const char* key);
    std::vector<std::string>& problems_;
};

}  // namespace game
