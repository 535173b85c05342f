// Reading and writing the records of the save game as JSON. A record is any type with a static
// Visit(self, visitor) listing its fields; the writer walks that list straight into text (keys in
// order, two-space indents, floats in their shortest round-trip form), the reader fills the
// fields from the parser's events as they come, so a field added to a record needs no code here.
#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <map>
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
// float nearest the text, without a detour through double. The reader takes its numbers in these
// types, and builds the document only to judge a text with a wrong value in it.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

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
                Newline(!first);
                first = false;
                Value(e);
            }
            --depth_;
            Newline(false);
            out_ += ']';
        } else {
            static_assert(Record<T>, "a field type the save game cannot store");
            out_ += '{';
            ++depth_;
            bool first = true;
            T::Visit(v, [&](const char* key, const auto& field) {
                Newline(!first);
                first = false;
                AppendString(out_, key);
                out_ += ": ";
                Value(field);
            });
            --depth_;
            if (!first)
                Newline(false);
            out_ += '}';
        }
    }

private:
    // A line break and the indent, after a comma when `comma`: one append at the depths of
    // any record we store.
    void Newline(bool comma) {
        static constexpr std::string_view kBreak =
            ",\n                                                              ";
        const size_t indent = static_cast<size_t>(depth_) * 2;
        if (indent + 2 <= kBreak.size()) {
            out_.append(kBreak.data() + (comma ? 0 : 1), indent + (comma ? 2 : 1));
        } else {
            if (comma)
                out_ += ',';
            out_ += '\n';
            out_.append(indent, ' ');
        }
    }

    std::string& out_;
    int depth_ = 0;
};

// How a value of one C++ type is read; built once per type from its Visit list, so the reader
// can fill the records straight from the parser's events without a document in between.
struct Kind;

struct Field {
    std::string_view key;
    size_t offset = 0;  // from the start of the record
    const Kind* kind = nullptr;
};

struct Kind {
    enum class Tag : unsigned char { Bool, Int, Float, Text, List, Record };
    Tag tag = Tag::Bool;
    // Record: the fields in stored order, and what an absent record reads as.
    std::vector<Field> fields;
    void (*readAbsent)(void* record) = nullptr;
    // List.
    const Kind* element = nullptr;
    void* (*append)(void* list) = nullptr;
    void (*clear)(void* list) = nullptr;
};

// What reading a record from nothing gives: its read default, nested records read the same way.
template <class T>
void ReadAbsent(T& out) {
    if constexpr (requires { T::ReadDefault(); })
        out = T::ReadDefault();
    else
        out = T{};
    T::Visit(out, [](const char*, auto& field) {
        if constexpr (Record<std::remove_cvref_t<decltype(field)>>)
            ReadAbsent(field);
    });
}

template <class T>
const Kind& KindOf();

template <class T>
Kind MakeKind() {
    Kind kind;
    if constexpr (std::is_same_v<T, bool>) {
        kind.tag = Kind::Tag::Bool;
    } else if constexpr (std::is_same_v<T, int>) {
        kind.tag = Kind::Tag::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        kind.tag = Kind::Tag::Float;
    } else if constexpr (std::is_same_v<T, std::string>) {
        kind.tag = Kind::Tag::Text;
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        kind.tag = Kind::Tag::List;
        kind.element = &KindOf<E>();
        kind.append = [](void* list) -> void* { return &static_cast<T*>(list)->emplace_back(); };
        kind.clear = [](void* list) { static_cast<T*>(list)->clear(); };
    } else {
        static_assert(Record<T>, "a field type the save game cannot read");
        kind.tag = Kind::Tag::Record;
        kind.readAbsent = [](void* record) { ReadAbsent(*static_cast<T*>(record)); };
        T probe{};
        const char* const base = reinterpret_cast<const char*>(&probe);
        T::Visit(probe, [&](const char* key, auto& field) {
            using F = std::remove_cvref_t<decltype(field)>;
            const auto offset = reinterpret_cast<const char*>(&field) - base;
            kind.fields.push_back({key, static_cast<size_t>(offset), &KindOf<F>()});
        });
    }
    return kind;
}

// A constant table of the type, the same for every run; no state of the game lives here.
template <class T>
const Kind& KindOf() {
    static const Kind kind = MakeKind<T>();
    return kind;
}

// Stored texts past these limits are refused: a huge text would be held in memory several
// times over, and nothing the game stores nests near this deep (our deepest record nests under
// 10 levels; a large real save game is a few MiB).
inline constexpr int kMaxDepth = 64;
inline constexpr size_t kMaxTextBytes = size_t{64} << 20;

// Reads `text` into `root`, a value of `kind`; false when the text is empty (or blank) or JSON
// null. Throws SaveDataError when it is not valid JSON, nests deeper than kMaxDepth, is longer
// than kMaxTextBytes or holds a value of the wrong type. With `filled`, bit k of it tells
// whether the root record's field k (in Visit order, the first 64) held an object with at
// least one key: reading alone cannot tell `{}` or an absent record from one that was stored.
bool ReadText(std::string_view text, void* root, const Kind& kind, uint64_t* filled = nullptr);

// The bit of ReadText's `filled` for the field `key` of a record kind; 0 when it has none.
[[nodiscard]] uint64_t FilledBit(const Kind& kind, std::string_view key);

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
    T record;
    if (!json_io::ReadText(text, &record, json_io::KindOf<T>()))
        return std::nullopt;
    return record;
}

}  // namespace game
