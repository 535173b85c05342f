#include "record/json_io.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace game::json_io {

void AppendFloat(std::string& out, float f) {
    if (!std::isfinite(f))
        f = 0.0f;
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, f);
    std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;  // no overlong forms
        if (c == 0xED)
            hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    if (b(i + 1) < lo || b(i + 1) > hi)
        return 0;
    for (size_t k = 2; k < n; ++k) {
        if (b(i + k) < 0x80 || b(i + k) > 0xBF)
            return 0;
    }
    return n;
}

}  // namespace

void AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t n = Utf8Length(s, i);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(s.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20)
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

std::string Path::Text() const {
    std::string parentText = parent ? parent->Text() : "";
    if (!key)
        return fmt::format("{}[{}]", parentText, index);
    return parentText.empty() ? key : parentText + "." + key;
}

void Fail(const Path* path, const char* what) {
    throw SaveDataError(fmt::format("{}: {}", path ? path->Text() : "top level", what));
}

void ReadInt(const Json& j, int& out, const Path* path) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi))
            Fail(path, "whole number out of the 32-bit range");
        out = static_cast<int>(u);
    } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < lo || v > hi)
            Fail(path, "whole number out of the 32-bit range");
        out = static_cast<int>(v);
    } else {
        Fail(path, "expected a whole number");
    }
}

void ReadFloat(const Json& j, float& out, const Path* path) {
    if (j.is_number_float()) {
        const float f = j.get<float>();
        if (!std::isfinite(f))
            Fail(path, "number out of range");
        out = f;
    } else if (j.is_number_unsigned()) {
        out = static_cast<float>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        out = static_cast<float>(j.get<int64_t>());
    } else {
        Fail(path, "expected a number");
    }
}

const Json* Member(const Json::object_t& object, const char* key, size_t& hint) {
    const size_t n = object.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t at = (hint + k) % n;
        const auto& member = object.begin()[static_cast<std::ptrdiff_t>(at)];
        if (member.first == key) {
            hint = at + 1;
            return &member.second;
        }
    }
    return nullptr;
}

namespace {

// Brackets inside strings do not count; unbalanced ones are left for the parser to report.
void CheckNesting(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > kMaxDepth)
                    throw SaveDataError(
                        fmt::format("not read: nested deeper than {} levels", kMaxDepth));
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
}

}  // namespace

std::optional<Json> Parse(std::string_view text) {
    if (text.size() > kMaxTextBytes) {
        throw SaveDataError(fmt::format("not read: {} bytes, more than the {} MiB limit",
                                        text.size(), kMaxTextBytes >> 20));
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return std::nullopt;
    CheckNesting(text);
    try {
        Json doc = Json::parse(text);
        if (doc.is_null())
            return std::nullopt;
        return doc;
    } catch (const Json::exception& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 1, ..."; the part
        // after the bracket is what a person can use.
        std::string_view why = e.what();
        if (const size_t close = why.find("] "); close != std::string_view::npos)
            why.remove_prefix(close + 2);
        throw SaveDataError(fmt::format("not valid JSON: {}", why));
    }
}

}  // namespace game::json_io
