#include "record/json_io.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace game::json_io {

void AppendFloat(std::string& out, float f) {
    // JSON has no notation for infinity or NaN, so both are written as 0.0.
    if (!std::isfinite(f))
        f = 0.0f;
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float,
    // which fits easily in the buffer.
    const auto result = std::to_chars(buf, buf + sizeof buf, f);
    std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
    out += text;
    // Keeps the value a float in the text: 5 becomes "5.0", while "0.5" and "1e+20" already show
    // it and stay as they are.
    if (text.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // Only the second byte has a range that depends on the first, so lo and hi apply to it alone.
    // For example, ED A0 80 would encode the surrogate U+D800; with hi at 0x9F, the A0 is refused.
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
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
    // Must come before the continuation bytes are looked at: a sequence cut off by the end of the
    // text would be read past its end.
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

namespace {

// Characters written as they are: printable ASCII but the quote and the backslash. Bytes from
// 0x80 on are checked as UTF-8 sequences.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

}  // namespace

void AppendString(std::string& out, std::string_view s) {
    out += '"';
    const size_t n = s.size();
    // Characters that need no change are gathered and appended in one go. For a, newline, b: at i
    // = 1 the "a" is flushed, the escape is written and run becomes 2; the "b" is flushed after
    // the loop.
    size_t run = 0;  // start of the characters not yet appended
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (kPlain[c]) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const size_t len = Utf8Length(s, i); len != 0) {
                i += len;
                continue;
            }
        }
        out.append(s.data() + run, i - run);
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
                if (c < 0x20) {
                    const char hex[] = "0123456789abcdef";
                    const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                    out.append(escape, sizeof escape);
                } else {
                    // Replaces this one byte with U+FFFD and goes on at the next, so a sequence
                    // cut short after two bytes gives two replacement characters. The output is
                    // valid UTF-8 whatever came in.
                    out += "\xEF\xBF\xBD";  // not UTF-8
                }
        }
        ++i;
        run = i;
    }
    out.append(s.data() + run, n - run);
    out += '"';
}

namespace {

[[noreturn]] void ThrowTooDeep() {
    throw SaveDataError(fmt::format("not read: nested deeper than {} levels", kMaxDepth));
}

// Brackets inside strings do not count; unbalanced ones are left for the parser to report.
void CheckNesting(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash shields exactly the next character, so an escaped quote does not end the
            // string and the second of two backslashes does not shield what follows.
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
                    ThrowTooDeep();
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

const char* Expected(Kind::Tag tag) {
    switch (tag) {
        case Kind::Tag::Bool:
            return "expected true or false";
        case Kind::Tag::Int:
            return "expected a whole number";
        case Kind::Tag::Float:
            return "expected a number";
        case Kind::Tag::Text:
            return "expected a text";
        case Kind::Tag::List:
            return "expected a list";
        case Kind::Tag::Record:
            // Record shares the return after the switch, which also covers a tag outside the
            // enumeration.
            break;
    }
    return "expected an object";
}

// The verdict on a text the event reader found a wrong value in, given as reading the whole
// document field by field gives it: the first wrong value in stored field order, and nothing
// wrong when it sits under a key the text repeats later (the later one is what counts).
struct Path {
    // Each Path lives on the stack of one ReadDocument call and points to its caller's, so the
    // text is put together only when an error is reported. Key A, then index 2, then key B gives
    // "A[2].B".
    const Path* parent = nullptr;
    const char* key = nullptr;  // nullptr: a list element at `index`
    size_t index = 0;

    [[nodiscard]] std::string Text() const {
        std::string parentText = parent ? parent->Text() : "";
        if (!key)
            return fmt::format("{}[{}]", parentText, index);
        return parentText.empty() ? key : parentText + "." + key;
    }
};

[[noreturn]] void Fail(const Path* path, const char* what) {
    throw SaveDataError(fmt::format("{}: {}", path ? path->Text() : "top level", what));
}

// Fills the value at `at` from a parsed document and throws at the first wrong value, leaving
// earlier fields already written. Records, lists and texts accept null as their absent or empty
// state; bool, int and float do not.
void ReadDocument(const Json& j, void* at, const Kind& kind, const Path* path) {
    switch (kind.tag) {
        case Kind::Tag::Record: {
            if (!j.is_null() && !j.is_object())
                Fail(path, Expected(kind.tag));
            // Resets the record first, so fields missing from the object get their absent values
            // and not what the Reader left behind.
            kind.readAbsent(at);
            if (j.is_null())
                return;
            const Json::object_t& object = j.get_ref<const Json::object_t&>();
            // Goes by the stored fields, not by the document's members: this fixes which wrong
            // value is reported first, and unknown keys are passed over.
            for (const Field& field : kind.fields) {
                // The keys are our own field names: no zero bytes in them.
                const auto member = object.find(std::string(field.key));
                if (member == object.end())
                    continue;
                // Path::Text reads the key as a C string, so a field's key must be
                // zero-terminated.
                const Path here{path, field.key.data(), 0};
                ReadDocument(member->second, static_cast<char*>(at) + field.offset, *field.kind,
                             &here);
            }
            return;
        }
        case Kind::Tag::List:
            kind.clear(at);
            if (j.is_null())
                return;
            if (!j.is_array())
                Fail(path, Expected(kind.tag));
            for (size_t k = 0; k < j.size(); ++k) {
                const Path here{path, nullptr, k};
                ReadDocument(j[k], kind.append(at), *kind.element, &here);
            }
            return;
        case Kind::Tag::Text:
            if (j.is_null())
                static_cast<std::string*>(at)->clear();
            else if (j.is_string())
                *static_cast<std::string*>(at) = j.get_ref<const std::string&>();
            else
                Fail(path, Expected(kind.tag));
            return;
        case Kind::Tag::Bool:
            if (!j.is_boolean())
                Fail(path, Expected(kind.tag));
            *static_cast<bool*>(at) = j.get<bool>();
            return;
        case Kind::Tag::Int: {
            constexpr int64_t lo = std::numeric_limits<int>::min();
            constexpr int64_t hi = std::numeric_limits<int>::max();
            int& out = *static_cast<int*>(at);
            // Unsigned has to be tested first, because is_number_integer is also true for unsigned
            // values. Read as int64_t, 18446744073709551615 would become -1 and pass the range
            // check.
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
                Fail(path, Expected(kind.tag));
            }
            return;
        }
        case Kind::Tag::Float: {
            float& out = *static_cast<float*>(at);
            if (j.is_number_float()) {
                const float f = j.get<float>();
                if (!std::isfinite(f))
                    Fail(path, "number out of range");
                out = f;
            } else if (j.is_number_unsigned()) {
                // Unsigned comes first here too, so values above the int64_t range keep their sign
                // and size.
                out = static_cast<float>(j.get<uint64_t>());
            } else if (j.is_number_integer()) {
                out = static_cast<float>(j.get<int64_t>());
            } else {
                Fail(path, Expected(kind.tag));
            }
            return;
        }
    }
}

// Fills the records from the parser's events. After the first wrong value it only follows the
// nesting: a text that is also not JSON is told as such, and ReadDocument gives the verdict on
// the rest.
class Reader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Reader(void* root, const Kind& kind) : root_(root), rootKind_(&kind) {}

    bool null() {
        // A null as the whole text is noted and leaves the root untouched; ReadText then returns
        // false, as it does for an empty text.
        if (top_ < 0 && skip_ == 0 && !failed_) {
            isNull_ = true;
            return true;
        }
        Slot slot;
        if (!Target(slot))
            return true;
        switch (slot.kind->tag) {
            case Kind::Tag::Record:
                slot.kind->readAbsent(slot.at);
                break;
            case Kind::Tag::List:
                slot.kind->clear(slot.at);
                break;
            case Kind::Tag::Text:
                static_cast<std::string*>(slot.at)->clear();
                break;
            // Bool, int and float have no absent state that null could stand for.
            default:
                Wrong();
        }
        return true;
    }

    bool boolean(bool value) {
        Slot slot;
        if (!Target(slot))
            return true;
        if (slot.kind->tag == Kind::Tag::Bool)
            *static_cast<bool*>(slot.at) = value;
        else
            Wrong();
        return true;
    }

    bool number_integer(number_integer_t value) {
        Slot slot;
        if (!Target(slot))
            return true;
        if (slot.kind->tag == Kind::Tag::Int) {
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                Wrong();
            else
                *static_cast<int*>(slot.at) = static_cast<int>(value);
        } else if (slot.kind->tag == Kind::Tag::Float) {
            *static_cast<float*>(slot.at) = static_cast<float>(value);
        } else {
            Wrong();
        }
        return true;
    }

    bool number_unsigned(number_unsigned_t value) {
        Slot slot;
        if (!Target(slot))
            return true;
        if (slot.kind->tag == Kind::Tag::Int) {
            if (value > static_cast<number_unsigned_t>(std::numeric_limits<int>::max()))
                Wrong();
            else
                *static_cast<int*>(slot.at) = static_cast<int>(value);
        } else if (slot.kind->tag == Kind::Tag::Float) {
            *static_cast<float*>(slot.at) = static_cast<float>(value);
        } else {
            Wrong();
        }
        return true;
    }

    bool number_float(number_float_t value, const string_t&) {
        Slot slot;
        if (!Target(slot))
            return true;
        if (slot.kind->tag == Kind::Tag::Float) {
            if (!std::isfinite(value))
                Wrong();
            else
                *static_cast<float*>(slot.at) = value;
        } else {
            Wrong();
        }
        return true;
    }

    bool string(string_t& value) {
        Slot slot;
        if (!Target(slot))
            return true;
        if (slot.kind->tag == Kind::Tag::Text)
            *static_cast<std::string*>(slot.at) = value;
        else
            Wrong();
        return true;
    }

    // Required by the parser's event interface; JSON text has no binary values.
    bool binary(binary_t&) { return true; }

    bool start_object(std::size_t) { return Open(Kind::Tag::Record); }

    bool key(string_t& key) {
        if (skip_ > 0 || failed_)
            return true;
        Frame& frame = frames_[static_cast<size_t>(top_)];
        // A key inside the object a root field holds: that record was stored with something in it.
        if (top_ == 1 && rootField_ >= 0)
            filled_ |= uint64_t{1} << rootField_;
        // Stored fields come in order: the one after the last is tried first.
        const std::vector<Field>& fields = frame.kind->fields;
        const size_t n = fields.size();
        for (size_t k = 0; k < n; ++k) {
            size_t at = frame.next + k;
            if (at >= n)
                at -= n;
            if (fields[at].key == key) {
                frame.field = &fields[at];
                frame.next = at + 1;
                return true;
            }
        }
        frame.field = nullptr;
        return true;
    }

    bool end_object() { return Close(); }

    bool start_array(std::size_t) { return Open(Kind::Tag::List); }

    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 1, ..."; the part
        // after the bracket is what a person can use.
        std::string_view why = e.what();
        if (const size_t close = why.find("] "); close != std::string_view::npos)
            why.remove_prefix(close + 2);
        parseError_ = fmt::format("not valid JSON: {}", why);
        return false;
    }

    [[nodiscard]] bool TooDeep() const { return tooDeep_; }
    [[nodiscard]] bool IsNull() const { return isNull_; }
    [[nodiscard]] const std::string& ParseError() const { return parseError_; }
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] uint64_t Filled() const { return filled_; }

private:
    // The kind stays null when Target refuses the value; Open relies on this to tell a skipped
    // value from one of the wrong type.
    struct Slot {
        void* at = nullptr;
        const Kind* kind = nullptr;
    };
    struct Frame {
        void* at = nullptr;  // the record or list being filled
        const Kind* kind = nullptr;
        size_t next = 0;               // record: the field expected next
        const Field* field = nullptr;  // record: the member being read, nullptr when unknown
    };

    // Where the value that starts now goes; false when it is not read (an unknown key, or
    // after a wrong value).
    bool Target(Slot& slot) {
        if (skip_ > 0 || failed_)
            return false;
        if (top_ < 0) {
            slot = {root_, rootKind_};
            return true;
        }
        Frame& frame = frames_[static_cast<size_t>(top_)];
        if (frame.kind->tag == Kind::Tag::Record) {
            if (top_ == 0)
                StartRootField(frame);
            if (!frame.field)
                return false;
            slot = {static_cast<char*>(frame.at) + frame.field->offset, frame.field->kind};
            return true;
        }
        slot = {frame.kind->append(frame.at), frame.kind->element};
        return true;
    }

    // A value of a root field starts: a repeated key counts from its last value on.
    void StartRootField(const Frame& root) {
        rootField_ = -1;
        if (!root.field)
            return;
        const auto at = root.field - root.kind->fields.data();
        if (at < 64) {
            rootField_ = static_cast<int>(at);
            filled_ &= ~(uint64_t{1} << at);
        }
    }

    bool Open(Kind::Tag tag) {
        // top_ + 1 + skip_ is the number of levels already open, so exactly kMaxDepth levels are
        // accepted. The check also keeps top_ inside frames_.
        if (top_ + 1 + skip_ >= kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        Slot slot;
        if (!Target(slot) || slot.kind->tag != tag) {
            // A kind without the right tag means a list or object where something else belongs.
            // The value is skipped either way, and skip_ has to grow so that its closing bracket
            // does not pop an enclosing frame.
            if (slot.kind)
                Wrong();
            ++skip_;
            return true;
        }
        // Clearing at the opening makes a repeated key count only with its last value: a list
        // given first as [1,2] and later as [3] ends up holding just 3.
        if (tag == Kind::Tag::Record)
            slot.kind->readAbsent(slot.at);
        else
            slot.kind->clear(slot.at);
        frames_[static_cast<size_t>(++top_)] = {slot.at, slot.kind, 0, nullptr};
        return true;
    }

    bool Close() {
        // Skipped levels always lie inside the innermost frame, so they close before it does.
        if (skip_ > 0)
            --skip_;
        else
            --top_;
        return true;
    }

    // The message is left to ReadDocument, which also knows whether the value counts.
    void Wrong() { failed_ = true; }

    void* root_;
    const Kind* rootKind_;
    std::array<Frame, kMaxDepth> frames_{};
    int top_ = -1;  // the innermost open record or list
    int skip_ = 0;  // levels open inside a value that is not read
    bool failed_ = false;
    bool tooDeep_ = false;
    bool isNull_ = false;
    int rootField_ = -1;  // the root's field whose value is being read, -1 when none
    uint64_t filled_ = 0;
    std::string parseError_;
};

// ReadText's `filled` for a document that was read field by field.
uint64_t FilledOf(const Json& j, const Kind& kind) {
    uint64_t filled = 0;
    if (!j.is_object())
        return filled;
    const Json::object_t& object = j.get_ref<const Json::object_t&>();
    for (size_t k = 0; k < kind.fields.size() && k < 64; ++k) {
        const auto member = object.find(std::string(kind.fields[k].key));
        if (member != object.end() && member->second.is_object() && !member->second.empty())
            filled |= uint64_t{1} << k;
    }
    return filled;
}

}  // namespace

uint64_t FilledBit(const Kind& kind, std::string_view key) {
    for (size_t k = 0; k < kind.fields.size() && k < 64; ++k)
        if (kind.fields[k].key == key)
            return uint64_t{1} << k;
    return 0;
}

bool ReadText(std::string_view text, void* root, const Kind& kind, uint64_t* filled) {
    if (filled)
        *filled = 0;
    if (text.size() > kMaxTextBytes) {
        throw SaveDataError(fmt::format("not read: {} bytes, more than the {} MiB limit",
                                        text.size(), kMaxTextBytes >> 20));
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return false;
    Reader reader(root, kind);
    const bool parsed = Json::sax_parse(text, &reader);
    if (reader.TooDeep())
        ThrowTooDeep();
    if (parsed && !reader.Failed()) {
        if (filled)
            *filled = reader.Filled();
        return !reader.IsNull();
    }
    // A text that is too deep anywhere is told as such first, even where the parser stopped
    // before it got there.
    CheckNesting(text);
    if (!reader.ParseError().empty())
        throw SaveDataError(reader.ParseError());
    const Json document = Json::parse(text);
    ReadDocument(document, root, kind, nullptr);
    if (filled)
        *filled = FilledOf(document, kind);
    return true;
}

}  // namespace game::json_io
