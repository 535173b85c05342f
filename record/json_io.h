// Reading and writing the records of the save game as JSON. A record is any type with a static
// Visit(self, visitor) listing its fields; the writer walks that list straight into text (keys in
// order, two-space indents, floats in their shortest round-trip form), the reader walks it over
// a parsed document, so a field added to a record needs no code here.
#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// A stored text that cannot be read: not JSON, or a value of the wrong type. The message names
// the key path ("CurrentRunData.SmokeCount: expected a whole number").
class SaveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document whose numbers are 32-bit floats: strtof reads them, so a float field gets the
// float nearest the text, without a detour through double.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

namespace json_io {

struct FieldProbe {
    template <class T>
    void operator()(const char*, T&) const {}
};

template <class T>
concept Record = requires(T& t) {
    T::Visit(t, FieldProbe{});
};

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

// The shortest text that reads back to `f`, always with a point or exponent so it reads back
// as a float (also -0). Non-finite values, which JSON cannot hold, are written as 0.
void AppendFloat(std::string& out, float f);
// A JSON string; bytes that are not UTF-8 become U+FFFD, so the text always parses again.
void AppendString(std::string& out, std::string_view s);

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    template <class T>
    void Value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            out_ += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int>) {
            char buf[16];
            const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
            out_.append(buf, static_cast<size_t>(end - buf));
        } else if constexpr (std::is_same_v<T, float>) {
            AppendFloat(out_, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            AppendString(out_, v);
        } else if constexpr (IsVector<T>::value) {
            if (v.empty()) {
                out_ += "[]";
                return;
            }
            out_ += '[';
            ++depth_;
            bool first = true;
            for (const auto& e : v) {
                if (!first)
                    out_ += ',';
                first = false;
                Newline();
                Value(e);
            }
            --depth_;
            Newline();
            out_ += ']';
        } else {
            static_assert(Record<T>, "a field type the save game cannot store");
            out_ += '{';
            ++depth_;
            bool first = true;
            T::Visit(v, [&](const char* key, const auto& field) {
                if (!first)
                    out_ += ',';
                first = false;
                Newline();
                AppendString(out_, key);
                out_ += ": ";
                Value(field);
            });
            --depth_;
            if (!first)
                Newline();
            out_ += '}';
        }
    }

private:
    void Newline() {
        out_ += '\n';
        out_.append(static_cast<size_t>(depth_) * 2, ' ');
    }

    std::string& out_;
    int depth_ = 0;
};

// Where a value sits in the document, kept on the stack while reading; turned into text only
// for an error.
struct Path {
    const Path* parent = nullptr;
    const char* key = nullptr;  // nullptr: an array element at `index`
    size_t index = 0;
    [[nodiscard]] std::string Text() const;
};

[[noreturn]] void Fail(const Path* path, const char* what);
void ReadInt(const Json& j, int& out, const Path* path);
void ReadFloat(const Json& j, float& out, const Path* path);
// The object member `key`, searched from `hint` on (fields are usually stored in order).
const Json* Member(const Json::object_t& object, const char* key, size_t& hint);

template <class T>
void Read(const Json* j, T& out, const Path* path) {
    if constexpr (Record<T>) {
        if constexpr (requires { T::ReadDefault(); })
            out = T::ReadDefault();
        else
            out = T{};
        const Json::object_t* object = nullptr;
        if (j && !j->is_null()) {
            if (!j->is_object())
                Fail(path, "expected an object");
            object = &j->template get_ref<const Json::object_t&>();
        }
        size_t hint = 0;
        T::Visit(out, [&](const char* key, auto& field) {
            using F = std::remove_cvref_t<decltype(field)>;
            const Json* child = object ? Member(*object, key, hint) : nullptr;
            // An absent nested record is still read, from nothing, so it gets its read default.
            if (child || Record<F>) {
                const Path here{path, key, 0};
                Read(child, field, &here);
            }
        });
    } else if constexpr (IsVector<T>::value) {
        out.clear();
        if (!j || j->is_null())
            return;
        if (!j->is_array())
            Fail(path, "expected a list");
        out.resize(j->size());
        for (size_t k = 0; k < out.size(); ++k) {
            const Path here{path, nullptr, k};
            Read(&(*j)[k], out[k], &here);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j || j->is_null()) {
            out.clear();
            return;
        }
        if (!j->is_string())
            Fail(path, "expected a text");
        out = j->template get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j || !j->is_boolean())
            Fail(path, "expected true or false");
        out = j->template get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (!j)
            Fail(path, "expected a whole number");
        ReadInt(*j, out, path);
    } else {
        static_assert(std::is_same_v<T, float>, "a field type the save game cannot read");
        if (!j)
            Fail(path, "expected a number");
        ReadFloat(*j, out, path);
    }
}

// Stored texts past these limits are refused before nlohmann sees them: its parser is fine at any
// depth, but copying a deep document recurses once per level, and a huge text would be held in
// memory several times over. Our deepest record nests under 10 levels; a large real save game
// is a few MiB.
inline constexpr int kMaxDepth = 64;
inline constexpr size_t kMaxTextBytes = size_t{64} << 20;

// Parses `text`; nullopt when it is empty (or blank) or JSON null. Throws SaveDataError when it
// is not valid JSON, nests deeper than kMaxDepth or is longer than kMaxTextBytes.
std::optional<Json> Parse(std::string_view text);

}  // namespace json_io

// The pretty-printed JSON of a record.
template <class T>
[[nodiscard]] std::string ToJsonText(const T& record) {
    std::string out;
    json_io::Writer(out).Value(record);
    return out;
}

// The record a JSON text holds, or nullopt when the text is empty or null. Throws SaveDataError
// when the text is not JSON or a value has the wrong type; keys it does not know are ignored,
// absent ones keep their defaults.
template <class T>
[[nodiscard]] std::optional<T> FromJsonText(std::string_view text) {
    const std::optional<Json> doc = json_io::Parse(text);
    if (!doc)
        return std::nullopt;
    T record;
    json_io::Read(&*doc, record, nullptr);
    return record;
}

}  // namespace game
