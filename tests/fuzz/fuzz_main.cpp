// The entry points of the fuzz programs; the unit tests compile this file empty.
//
// COMBWRIGHT_FUZZ_TARGET (save_text, hive_record, cloud_copy) makes a libFuzzer program of that
// target.
// COMBWRIGHT_FUZZ_DRIVER makes the mutation driver: it runs a target over its corpus and over
// inputs mutated from it, without coverage feedback, so it builds with any compiler and runs in
// the sanitizer build; every run is repeatable from its seed.

#if defined(COMBWRIGHT_FUZZ_TARGET)

#include "tests/fuzz/fuzz_targets.h"

// The # operator quotes its argument without expanding it. COMBWRIGHT_TEXT_OF is therefore the one
// to call: it expands the macro first and then passes the result here. Built with save_text as the
// target, it gives "save_text", where a direct call would give "COMBWRIGHT_FUZZ_TARGET".
#define COMBWRIGHT_NAME_OF(x) #x
#define COMBWRIGHT_TEXT_OF(x) COMBWRIGHT_NAME_OF(x)

// libFuzzer finds its entry point by this exact name with C linkage, and calls it over and over in
// one process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the lookup by name happens on the first input and not on each one.
    static const fuzzing::Target target =
        fuzzing::FindTarget(COMBWRIGHT_TEXT_OF(COMBWRIGHT_FUZZ_TARGET));
    return target(data, size);
}

#elif defined(COMBWRIGHT_FUZZ_DRIVER)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/fuzz/fuzz_targets.h"

// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The input being run, kept where a dying process can still write it out.
std::string gCurrent;
// A plain array, so a dying process can pass the path to open() without touching the heap. --crash
// overwrites it.
char gCrashPath[4096] = "fuzz-crash.txt";

// Reached in three ways: from OnFatalSignal, from the sanitizer's death callback and from the
// catch in RunOne. It keeps to open, write and close because streams may need the heap or a lock
// that the fault left in a bad state.
void WriteCurrentInput() {
    // O_TRUNC matters when an older, longer crash file exists; its tail would otherwise stay
    // behind the new bytes.
    const int fd = ::open(gCrashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    size_t done = 0;
    // write() may accept only part of the buffer. With 10000 bytes and a first write of 4096, the
    // next one starts at 4096 and asks for the remaining 5904.
    while (done < gCurrent.size()) {
        const ssize_t n = ::write(fd, gCurrent.data() + done, gCurrent.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Declared as an array and not a pointer, so sizeof gives its length; the 1 taken off is the
    // closing NUL.
    const char note[] = "fuzz driver: the failing input is in ";
    [[maybe_unused]] ssize_t ignored = ::write(2, note, sizeof note - 1);
    ignored = ::write(2, gCrashPath, std::strlen(gCrashPath));
    ignored = ::write(2, "\n", 1);
}

// The default action is put back before the signal is raised again, so the process still dies of
// the original signal and its parent sees that. Without the reset, raise would lead back into this
// handler.
void OnFatalSignal(int sig) {
    WriteCurrentInput();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Runs one input; a broken promise or an exception out of the game ends the run.
void RunOne(fuzzing::Target target) {
    try {
        // The target reads straight from gCurrent, so callers must fill it first; what a crash
        // saves is then what was being run. An exception not derived from std::exception is not
        // caught here: it ends in terminate and abort, and so in the SIGABRT handler.
        target(reinterpret_cast<const uint8_t*>(gCurrent.data()), gCurrent.size());
    } catch (const std::exception& e) {
        std::cerr << "fuzz driver: " << e.what() << "\n";
        WriteCurrentInput();
        // Status 1 means a failing input; status 2 is kept for bad arguments and missing paths.
        std::exit(1);
    }
}

// Binary mode keeps the bytes as they are on disk, line ends included.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A libFuzzer dictionary: lines `name="text"` or `"text"`, with \\, \" and \xNN escapes.
std::vector<std::string> ReadDictionary(const std::filesystem::path& path) {
    std::vector<std::string> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The word lies between the first and the last quote, so escaped quotes inside it do not
        // end it, and an optional name before it is ignored.
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        // A line with a single quote has close equal to open and is skipped, as are blank lines
        // and # comments.
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open)
            continue;
        std::string word;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                // Both hex digits must come before the closing quote; otherwise the branch below
                // takes the x as an ordinary character.
                if (line[i + 1] == 'x' && i + 3 < close) {
                    word += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                    // Together with the loop's own step this passes the four characters of \xNN.
                    // For k="\x41b" the escape gives A, the loop goes on at b, and the word is Ab.
                    i += 3;
                } else {
                    word += line[++i];
                }
            } else {
                word += line[i];
            }
        }
        words.push_back(word);
    }
    return words;
}

// Mutations that keep much of a JSON text's shape, so most inputs get past the parser and into
// the game, and a few that do not.
class Mutator {
public:
    // All random choices of a run come from rng_, so the same seed, corpus order and dictionary
    // give the same mutants.
    Mutator(uint64_t seed, std::vector<std::string> dictionary)
        : rng_(seed), dictionary_(std::move(dictionary)) {}

    // Changes s in place. Four times in five it tries the tree, but text that does not parse, or
    // that holds a bare scalar, falls through to the byte changes.
    void Mutate(std::string& s, const std::vector<std::string>& corpus) {
        // Mostly changes inside the JSON tree, which keep the text readable and reach the game;
        // now and then changes to the bytes, which test the reader.
        if (Below(5) != 0) {
            // The false turns exceptions off: unreadable text comes back as a discarded value,
            // which is normal here since earlier byte changes may have broken it. The ordered type
            // keeps the keys in their original order.
            nlohmann::ordered_json doc = nlohmann::ordered_json::parse(s, nullptr, false);
            if (!doc.is_discarded() && doc.is_structured()) {
                // One to three changes. MutateTree collects the nodes anew for each, because a
                // change can invalidate pointers into the tree.
                const int count = 1 + static_cast<int>(Below(3));
                for (int k = 0; k < count; ++k)
                    MutateTree(doc);
                s = doc.dump(2);
                return;
            }
        }
        const int count = 1 + static_cast<int>(Below(3));
        for (int k = 0; k < count; ++k)
            MutateOnce(s, corpus);
    }
    // Gives a number from 0 to n - 1. For n of 0 it returns 0, as n - 1 would wrap round to the
    // largest size_t, so callers must check for an empty container before they index with the
    // result. main uses it too, which keeps its choices on the same random stream.
    size_t Below(size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
    }

private:
    // Where a number starts and ends, near `from`; false when the text holds none after it.
    bool FindNumber(const std::string& s, size_t from, size_t& begin, size_t& end) {
        // Searches from `from` and, if nothing follows, again from the start. In {"a": 12, "b":
        // 7}, from 6 finds 12 as the range 6 to 8, from 7 finds only its last digit, and from 16
        // wraps round to 12.
        begin = s.find_first_of("-0123456789", from);
        if (begin == std::string::npos)
            begin = s.find_first_of("-0123456789");
        if (begin == std::string::npos)
            return false;
        // Signs, points and exponents count as part of the number, so 1e-45 is replaced whole.
        end = s.find_first_not_of("-+.eE0123456789", begin + 1);
        if (end == std::string::npos)
            end = s.size();
        return true;
    }
    // The inside of a string literal at or after `from`.
    bool FindString(const std::string& s, size_t from, size_t& begin, size_t& end) {
        begin = s.find('"', from);
        if (begin == std::string::npos)
            begin = s.find('"');
        if (begin == std::string::npos)
            return false;
        // Stepping past the quote leaves both quotes outside the range, so a replacement keeps
        // them. An empty literal gives begin equal to end, which turns the replacement into an
        // insertion.
        ++begin;
        end = s.find('"', begin);
        return end != std::string::npos;
    }
    // A value after a key's colon.
    bool FindValue(const std::string& s, size_t from, size_t& begin, size_t& end) {
        begin = s.find(':', from);
        if (begin == std::string::npos)
            begin = s.find(':');
        if (begin == std::string::npos)
            return false;
        begin = s.find_first_not_of(" \n", begin + 1);
        if (begin == std::string::npos)
            return false;
        // Unlike FindString, the range takes in both quotes, since the replacement is a whole JSON
        // value. In {"a": "b"} it runs from 6 to 9.
        if (s[begin] == '"') {
            end = s.find('"', begin + 1);
            end = end == std::string::npos ? s.size() : end + 1;
        } else {
            // A scalar is taken whole, but an array or object only up to its first separator: for
            // [1, 2] the range is "[1". The result need not be valid JSON.
            end = s.find_first_of(",\n}]", begin);
            if (end == std::string::npos)
                end = s.size();
        }
        return true;
    }

    // Lists j and everything below it, parents first, so the root is always out[0]. Objects
    // contribute their values, not their keys. The pointers hold only until the tree changes.
    static void Nodes(nlohmann::ordered_json& j, std::vector<nlohmann::ordered_json*>& out) {
        out.push_back(&j);
        if (j.is_structured())
            for (auto& child : j)
                Nodes(child, out);
    }

    // Picks one node, each equally likely, and changes it to suit its type. A null or an empty
    // container is left alone unless the rare swap of type below hits it.
    void MutateTree(nlohmann::ordered_json& doc) {
        // Includes the ends of the 32-bit signed range and 2 to the power 32. The lowest value is
        // written as a subtraction because 2147483648 alone does not fit an int.
        static const int64_t kInts[] = {-1,         0,      1,    2,          3,
                                        10,         21,     22,   23,         43,
                                        44,         100,    1000, 2147483647, -2147483647 - 1,
                                        4294967296, -100000};
        // The extremes lie near or beyond what a 32-bit float holds: 3.4e38 is close to its
        // maximum, 1e-45 close to its smallest positive value, and 1e300 is far out of range.
        static const double kFloats[] = {0.0,    -1.0, 0.5,  1.0,    59.0,  60.0,
                                         3600.0, 1e9,  -1e9, 3.4e38, 1e-45, 1e300};
        std::vector<nlohmann::ordered_json*> nodes;
        Nodes(doc, nodes);
        std::vector<std::string> texts;
        // Copies, taken before anything changes. They include the chosen node's own text, so the
        // list is not empty when a string is picked.
        for (auto* n : nodes)
            if (n->is_string())
                texts.push_back(n->get<std::string>());
        nlohmann::ordered_json& n = *nodes[Below(nodes.size())];
        // One time in twenty the node gets a value that is often of another type. The root is left
        // out, so the document stays an array or object.
        if (Below(20) == 0 && &n != &doc) {
            static const char* const kOthers[] = {"null", "[]", "{}", "\"x\"", "0", "true", "[0]"};
            n = nlohmann::ordered_json::parse(kOthers[Below(std::size(kOthers))]);
            return;
        }
        // Must come before is_number, which is true for floats as well.
        if (n.is_number_float()) {
            // The factor is -1, 0, 1, 2 or 3, so 2.5 can become -2.5, 0, 2.5, 5 or 7.5.
            n = Below(2) ? kFloats[Below(std::size(kFloats))]
                         : n.get<double>() * (static_cast<double>(Below(5)) - 1.0);
        } else if (n.is_number()) {
            // The other half of the time the value moves by -3 to 3, to land just around limits:
            // 10 becomes 7 to 13.
            n = Below(2) ? kInts[Below(std::size(kInts))]
                         : n.get<int64_t>() + static_cast<int64_t>(Below(7)) - 3;
        } else if (n.is_string()) {
            switch (Below(4)) {
                case 0:
                    n = texts[Below(texts.size())];
                    break;
                case 1:
                    if (!dictionary_.empty()) {
                        n = dictionary_[Below(dictionary_.size())];
                        break;
                    }
                    // Without a dictionary this case joins the next, so the empty string then
                    // comes up two times in four.
                    [[fallthrough]];
                case 2:
                    n = "";
                    break;
                default: {
                    std::string t = n.get<std::string>();
                    if (!t.empty())
                        t[Below(t.size())] = "09-+: /Zx"[Below(9)];
                    n = t;
                }
            }
        } else if (n.is_boolean()) {
            n = !n.get<bool>();
        } else if (n.is_array() && !n.empty()) {
            const size_t at = Below(n.size());
            // One in four removes an element, two in four append a copy of one, and one in four
            // swap two, which changes nothing when both picks are the same.
            switch (Below(4)) {
                case 0:
                    n.erase(at);
                    break;
                case 1:
                case 2:
                    n.push_back(n[at]);
                    break;
                default:
                    std::swap(n[at], n[Below(n.size())]);
            }
        } else if (n.is_object() && !n.empty()) {
            auto it = n.begin();
            std::advance(it, static_cast<long>(Below(n.size())));
            // Tries both a missing key and a key that is present but null, which a reader may
            // treat differently.
            if (Below(2))
                n.erase(it);
            else
                it.value() = nullptr;
        }
    }

    // Works on raw bytes and knows nothing of the JSON structure, so the text may stop parsing. A
    // case that finds nothing to work on leaves s as it was.
    void MutateOnce(std::string& s, const std::vector<std::string>& corpus) {
        // Kept as text, so they can go beyond what the tree's number types hold:
        // 99999999999999999999 does not fit 64 bits.
        static const char* const kNumbers[] = {"-1",
                                               "0",
                                               "1",
                                               "2",
                                               "3",
                                               "7",
                                               "43",
                                               "44",
                                               "1000",
                                               "-0",
                                               "0.5",
                                               "-1e9",
                                               "1e9",
                                               "2147483647",
                                               "-2147483648",
                                               "2147483648",
                                               "1e39",
                                               "-1e39",
                                               "3.4e38",
                                               "1e-45",
                                               "4294967296",
                                               "1e308",
                                               "99999999999999999999",
                                               "-9223372036854775808"};
        static const char* const kValues[] = {"null", "[]",    "{}",  "\"\"", "true", "false",
                                              "0",    "\"x\"", "[0]", "[{}]", "-1"};
        // May equal s.size(), the place after the last byte. That suits inserting and splicing;
        // erasing has to move it back by one.
        const size_t at = Below(s.size() + 1);
        size_t begin = 0, end = 0;
        switch (Below(10)) {
            case 0:
                // Flips one bit of one byte: with bit 5, an a (0x61) becomes A (0x41).
                if (!s.empty())
                    s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
                break;
            case 1: {
                static const char kBytes[] = "{}[]\":,-.0123456789eE \\\n";
                // The NUL that ends kBytes is left out by the - 1 in the index.
                if (!s.empty())
                    s[Below(s.size())] = kBytes[Below(sizeof kBytes - 1)];
                break;
            }
            case 2:
                // Removes 1 to 16 bytes, or fewer near the end, where erase stops by itself.
                if (!s.empty())
                    s.erase(at < s.size() ? at : s.size() - 1, 1 + Below(16));
                break;
            case 3:
                if (!s.empty()) {
                    const size_t from = Below(s.size());
                    // Copied out first, so the insertion works on a separate string. The piece is
                    // 1 to 64 bytes, cut short at the end of the text.
                    const std::string piece = s.substr(from, 1 + Below(64));
                    s.insert(Below(s.size() + 1), piece);
                }
                break;
            case 4:
                if (!dictionary_.empty())
                    s.insert(at, dictionary_[Below(dictionary_.size())]);
                break;
            case 5:
            case 6:
                // Two of the ten cases lead here, so numbers are changed twice as often as the
                // other kinds.
                if (FindNumber(s, at, begin, end))
                    s.replace(begin, end - begin, kNumbers[Below(std::size(kNumbers))]);
                break;
            case 7:
                if (FindString(s, at, begin, end))
                    s.replace(begin, end - begin,
                              dictionary_.empty() || Below(4) == 0
                                  ? std::string()
                                  : dictionary_[Below(dictionary_.size())]);
                break;
            case 8:
                if (FindValue(s, at, begin, end))
                    s.replace(begin, end - begin, kValues[Below(std::size(kValues))]);
                break;
            case 9:
                if (!corpus.empty()) {
                    // Joins the head of s to the tail of a corpus input. With s "abcdef" cut at 3
                    // and "uvwxyz" from 4, the result is "abcyz". Either part may be empty.
                    const std::string& other = corpus[Below(corpus.size())];
                    const size_t from = Below(other.size() + 1);
                    s = s.substr(0, at) + other.substr(from);
                }
                break;
        }
        if (s.size() > kMaxLength)
            s.resize(kMaxLength);
    }

    // 1048576 bytes, the cut-off for byte changes; repeated pieces and splices add up when a
    // mutant is mutated again.
    static constexpr size_t kMaxLength = 1 << 20;
    std::mt19937_64 rng_;
    std::vector<std::string> dictionary_;
};

int Usage() {
    std::cerr << "Usage: combwright_fuzz_driver TARGET [--runs N] [--max-seconds S] [--seed N]\n"
                 "           [--dict FILE] [--crash FILE] PATH...\n"
                 "Runs TARGET (save_text, hive_record, cloud_copy) on every file of the PATHs\n"
                 "(files or folders), then on N inputs mutated from them (none by default: a\n"
                 "replay).\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const std::string name = argv[1];
    const fuzzing::Target target = fuzzing::FindTarget(name);
    if (!target) {
        std::cerr << "combwright_fuzz_driver: no target '" << name << "'\n";
        return Usage();
    }
    long runs = 0;
    double maxSeconds = 0;
    // Random unless --seed is given. It is printed with the results, so a run can be repeated.
    uint64_t seed = std::random_device{}();
    std::vector<std::string> dictionary;
    std::vector<std::filesystem::path> paths;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            runs = std::stol(argv[++i]);
        } else if (arg == "--max-seconds" && hasValue) {
            maxSeconds = std::stod(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            seed = std::stoull(argv[++i]);
        } else if (arg == "--dict" && hasValue) {
            dictionary = ReadDictionary(argv[++i]);
        } else if (arg == "--crash" && hasValue) {
            std::snprintf(gCrashPath, sizeof gCrashPath, "%s", argv[++i]);
        } else if (arg.starts_with("--")) {
            // Also catches a known option in last place, where no value follows it.
            return Usage();
        } else {
            paths.emplace_back(arg);
        }
    }

    std::vector<std::string> corpus;
    for (const auto& path : paths) {
        // Takes the regular files directly in the folder and does not go into its subfolders.
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            // The order of a directory listing is unspecified. Without sorting, a corpus index
            // could mean another file on the next run and the seed would no longer repeat it.
            std::sort(files.begin(), files.end());
            for (const auto& f : files)
                corpus.push_back(ReadFile(f));
        } else if (std::filesystem::exists(path)) {
            corpus.push_back(ReadFile(path));
        } else {
            std::cerr << "combwright_fuzz_driver: no file " << path << "\n";
            return 2;
        }
    }

    // A sanitizer reports its own faults (and then calls back); a broken promise aborts.
    std::signal(SIGABRT, OnFatalSignal);
    // The symbol is weak, so its address is null when no sanitizer is linked. When one is, the
    // handlers below are not installed, as they would take the place of its own and lose its
    // report.
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(WriteCurrentInput);
    } else {
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            std::signal(sig, OnFatalSignal);
    }

    // Started before the corpus replay, so --max-seconds covers that time too.
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (const std::string& input : corpus) {
        // Must be set before RunOne, which takes no input argument and runs whatever gCurrent
        // holds.
        gCurrent = input;
        RunOne(target);
    }
    // Reached only if every corpus input passed, since a failure ends the process inside RunOne.
    std::cerr << fmt::format("fuzz driver: {} seed {}: {} corpus inputs passed\n", name, seed,
                             corpus.size());

    Mutator mutator(seed, dictionary);
    long done = 0;
    std::string last;
    // A limit of 0 seconds or less means no time limit. The run count still rules: with the
    // default of 0 runs, nothing is mutated even if a time is given.
    for (; done < runs && (maxSeconds <= 0 || elapsed() < maxSeconds); ++done) {
        // Half the time the last mutant is mutated further, to reach deeper.
        if (last.empty() || mutator.Below(2) == 0)
            last = corpus.empty() ? std::string() : corpus[mutator.Below(corpus.size())];
        // Changes last in place, so the next round can build on this mutant. With an empty corpus
        // it starts from an empty string, which only a dictionary word can make grow.
        mutator.Mutate(last, corpus);
        gCurrent = last;
        RunOne(target);
    }
    // The totals printed as "of all" include the replay: 3 corpus files and 100 mutants are shown
    // as 103.
    const fuzzing::Tally& tally = fuzzing::Counts();
    std::cerr << fmt::format(
        "fuzz driver: {} seed {}: {} mutated inputs passed in {:.1f} s (of all {}: {} unreadable, "
        "{} refused, {} taken)\n",
        name, seed, done, elapsed(), done + static_cast<long>(corpus.size()), tally.unreadable,
        tally.refused, tally.taken);
    return 0;
}

#endif
