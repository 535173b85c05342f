/*
 * Reads single values out of a parsed JSON tree and gathers every complaint in one shared list
 * instead of stopping at the first. A caller runs Parse once, walks down with Section, and passes
 * each object it gets, with the dotted path so far, to Number or Whole. Those two write to the
 * caller's variable only after the checks have passed, so whatever it held before is the fallback.
 */
#include "record/tuning_reader.h"

#include <fmt/format.h>

namespace game {

bool TuningReader::Parse(std::string_view text, Json& doc) {
    try {
        // The fourth argument makes a syntax error throw, which is what brings its position and
        // reason into the problem text.
        doc = Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        problems_.push_back(std::string("not readable: ") + e.what());
        return false;
    }
    // Valid JSON such as [1, 2] or 7 gets this far but has no members to look up.
    if (!doc.is_object()) {
        problems_.push_back("not readable: the file must hold one object");
        return false;
    }
    return true;
}

const TuningReader::Json* TuningReader::Section(const Json& object, const std::string& path,
                                                const char* key) {
    const std::string at = Join(path, key);
    const auto it = object.find(key);
    if (it == object.end()) {
        problems_.push_back(at + ": missing");
        return nullptr;
    }
    if (!it->is_object()) {
        problems_.push_back(at + ": must be an object");
        return nullptr;
    }
    // Points into `object`, so it is good only while that tree lives and is not changed.
    return &*it;
}

void TuningReader::Number(const Json& object, const std::string& path, const char* key,
                          float& value, float min, bool strict) {
    const std::string at = Join(path, key);
    const auto it = object.find(key);
    if (it == object.end()) {
        problems_.push_back(at + ": missing");
        return;
    }
    // The type test must come first, because get<double>() throws on a string. With min 0, a value
    // of 0 passes unless `strict` is set.
    const bool inRange =
        it->is_number() && (strict ? it->get<double>() > min : it->get<double>() >= min);
    if (!inRange) {
        problems_.push_back(
            fmt::format("{}: must be a number {} {}", at, strict ? "above" : "of", min) +
            (strict ? "" : " or more"));
        return;
    }
    value = it->get<float>();
}

void TuningReader::Whole(const Json& object, const std::string& path, const char* key, int& value,
                         int64_t min, int64_t max) {
    const std::string at = Join(path, key);
    const auto it = object.find(key);
    if (it == object.end()) {
        problems_.push_back(at + ": missing");
        return;
    }
    // 5.0 is refused because it is stored as a float. The range is compared in 64 bits before
    // narrowing, so 5000000000 is refused under the default maximum, not cut down to an int.
    if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max) {
        problems_.push_back(fmt::format("{}: must be a whole number from {} to {}", at, min, max));
        return;
    }
    value = it->get<int>();
}

std::string TuningReader::Join(const std::string& path, const char* key) {
    // "bees" and "QueenBee" give "bees.QueenBee"; at the top level the key stands alone.
    return path.empty() ? std::string(key) : path + "." + key;
}

}  // namespace game
