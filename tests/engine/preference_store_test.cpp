// The durable preference store: exact round trips, keys that stay inside the directory, failures
// that leave the old text, and a writer killed at random moments that never tears a text.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "engine/preference_store.h"
#include "engine/random.h"

using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// Gives a test its own new directory under root_, so the listings below can be compared as whole
// sets with no leftovers from another test mixed in.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the six X's in place, so the path has to sit in a
        // writable string and is read back from that same string.
        std::string pattern = fs::path(::testing::TempDir()) / "prefstore-XXXXXX";
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an unset
        // root_.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        root_ = pattern;
    }
    void TearDown() override {
        // With an error_code remove_all reports a failed cleanup instead of throwing, so it cannot
        // fail a test that has already passed.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Every entry below `dir`, relative to it, with a trailing '/' on directories.
    static std::set<std::string> Listing(const fs::path& dir) {
        // The order of directory iteration is unspecified; a sorted set makes two listings
        // comparable with ==.
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            names.insert(fs::relative(entry.path(), dir).string() +
                         (entry.is_directory() ? "/" : ""));
        return names;
    }

    // Reads raw bytes, zeros and line ends included. A file that cannot be opened reads as "", so
    // comparing it with a non-empty text fails the check.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Replaces whatever the file held. The temporary stream closes at the end of the statement, so
    // the bytes are written out before the function returns.
    static void WriteFile(const fs::path& path, std::string_view text) {
        std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }

    fs::path root_;
};

TEST_F(PreferenceStoreTest, SetGetDeleteKeepsThePreviousTextAsBackup) {
    // Parents are created at the first write, not before.
    PreferenceStore store((root_ / "data" / "combwright").string());
    EXPECT_FALSE(fs::exists(root_ / "data"));
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), std::nullopt);
    EXPECT_EQ(store.GetBackup("save"), std::nullopt);
    // Deleting a key that was never set counts as success, even while the directory itself does
    // not exist.
    EXPECT_TRUE(store.DeleteKey("save"));

    std::string error;
    ASSERT_TRUE(store.SetString("save", "one", &error)) << error;
    EXPECT_TRUE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), "one");
    // The first write had nothing to replace, so there is no backup yet.
    EXPECT_EQ(store.GetBackup("save"), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(store.Directory().c_str(), &st), 0);
    // The mask drops the file type bits. The directory is for its owner alone, and so is the text
    // file checked below.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((fs::path(store.Directory()) / "save.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(store.SetString("save", "two", &error)) << error;
    ASSERT_TRUE(store.SetString("save", "three", &error)) << error;
    EXPECT_EQ(store.GetString("save"), "three");
    // One step of history is kept: after "one", "two", "three" the backup is "two" and "one" is
    // gone.
    EXPECT_EQ(store.GetBackup("save"), "two");
    // Another key shares nothing with it.
    ASSERT_TRUE(store.SetString("settings", "volume=3", &error)) << error;
    EXPECT_EQ(store.GetBackup("settings"), std::nullopt);

    EXPECT_TRUE(store.DeleteKey("save"));
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), std::nullopt);
    EXPECT_EQ(store.GetBackup("save"), std::nullopt);
    // Deleting takes the backup along with the text; a leftover save.bak would show up in this
    // set.
    EXPECT_EQ(Listing(store.Directory()), std::set<std::string>{"settings.txt"});
}

// Writes the texts one after another under the same key, so a step checks both the new text and,
// as the backup, the one before it.
TEST_F(PreferenceStoreTest, TextsRoundTripExactly) {
    // Holds the 256 byte values once each, so that handling by C string or in text mode would show
    // as a lost or changed byte.
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    // 2097159 bytes, an odd size, so it does not end on a block boundary. The fixed seed gives the
    // same bytes in each run.
    std::string large(2 * 1024 * 1024 + 7, '\0');
    engine::Random random(7);
    for (char& c : large)
        c = static_cast<char>(random.Range(0, 256));
    // The explicit length 13 counts both zeros (6 + 1 + 5 + 1); without it the string would end at
    // "before". The short last text follows the 2 MB one, so bytes left over from a longer text
    // would be noticed.
    const std::vector<std::string> texts = {
        "",
        std::string("before\0after\0", 13),
        "line one\nline two\r\n\n",
        allBytes,
        large,
        "{\"hives\":[]}",
    };
    PreferenceStore store(root_.string());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        std::string error;
        ASSERT_TRUE(store.SetString("CombwrightSaveData", texts[i], &error)) << error;
        EXPECT_TRUE(store.HasKey("CombwrightSaveData"));
        EXPECT_EQ(store.GetString("CombwrightSaveData"), texts[i]);
        // The first text has no predecessor. At i = 1 the expected backup is the empty text, which
        // must come back as "" and not as nullopt.
        if (i > 0) {
            EXPECT_EQ(store.GetBackup("CombwrightSaveData"), texts[i - 1]);
        }
    }
}

TEST_F(PreferenceStoreTest, KeysStayInsideTheDirectoryAndApart) {
    // Plain letters pass through unchanged, so these keys can be recognised by their file names.
    EXPECT_EQ(PreferenceStore::FileNameFor("CombwrightSaveData"), "CombwrightSaveData");
    EXPECT_EQ(PreferenceStore::FileNameFor("CombwrightAppData"), "CombwrightAppData");
    // Many keys come in pairs that a careless mapping would merge. "a/b" and "a%2Fb" meet if '/'
    // is escaped but '%' is not, and the 400 and 401 letter keys meet if long names are simply
    // cut. "a.bak", "a.txt" and "a.tmp" look like the files of the key "a".
    const std::vector<std::string> keys = {
        "CombwrightSaveData",
        "../x",
        "..%2Fx",
        "a/b",
        "a%2Fb",
        "/etc/passwd",
        ".",
        "..",
        "...",
        ".hidden",
        "a.",
        "a..b",
        "",
        "%",
        "%25",
        "%_empty",
        "\xD0\x9F\xD1\x87\xD0\xB5\xD0\xBB\xD0\xB0 \xF0\x9F\x90\x9D",  // "Пчела 🐝"
        std::string("nul\0byte", 8),
        "nul",
        "a",
        "a.bak",
        "a.txt",
        "a.tmp",
        "back\\slash",
        std::string(300, '/'),
        std::string(299, '/') + "x",
        std::string(400, 'k'),
        std::string(400, 'k') + "k",
    };
    const fs::path dir = root_ / "store";
    PreferenceStore store(dir.string());
    std::set<std::string> names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string name = PreferenceStore::FileNameFor(keys[i]);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
        EXPECT_NE(name.front(), '.') << name;
        // File systems commonly limit a name to 255 bytes; the bound leaves room for what the
        // store appends, such as ".bak-new".
        EXPECT_LT(name.size(), 200u);
        // insert reports false in second when the name is already in the set, which would mean
        // that an earlier key maps to the same file.
        EXPECT_TRUE(names.insert(name).second) << "two keys share " << name;
        std::string error;
        // Two writes give the key both a text and a backup. The texts carry the index, so a
        // mixed-up file names the key it came from.
        ASSERT_TRUE(store.SetString(keys[i], "first " + std::to_string(i), &error)) << error;
        ASSERT_TRUE(store.SetString(keys[i], "second " + std::to_string(i), &error)) << error;
    }
    // Reads back in a second pass, after the last write, so that a key overwriting the files of an
    // earlier one is caught.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.GetString(keys[i]), "second " + std::to_string(i));
        EXPECT_EQ(store.GetBackup(keys[i]), "first " + std::to_string(i));
    }
    // Nothing outside the directory, nothing but plain files inside it.
    for (const auto& entry : Listing(root_))
        EXPECT_EQ(entry.rfind("store/", 0), 0u) << entry;
    const auto inside = Listing(dir);
    // A text and a backup for each of the 28 keys make 56 entries. Fewer would mean shared files,
    // more would mean temporaries left behind.
    EXPECT_EQ(inside.size(), 2 * keys.size());
    for (const auto& entry : inside)
        EXPECT_TRUE(fs::is_regular_file(dir / entry)) << entry;
}

// A lost text is reported as absent even though its backup is still readable.
TEST_F(PreferenceStoreTest, BackupWithoutCurrentTextReadsAsAbsent) {
    PreferenceStore store(root_.string());
    ASSERT_TRUE(store.SetString("save", "old"));
    ASSERT_TRUE(store.SetString("save", "new"));
    ASSERT_TRUE(fs::remove(root_ / "save.txt"));
    // No guessing: the caller sees the damage and can offer the backup.
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), std::nullopt);
    EXPECT_EQ(store.GetBackup("save"), "old");
    // Saving must work with no current text there to turn into a backup.
    ASSERT_TRUE(store.SetString("save", "newer"));
    EXPECT_EQ(store.GetString("save"), "newer");
}

// Keeps several broken texts for one key and checks that they get separate files, stay apart from
// a similar key, and outlive later saves and a delete.
TEST_F(PreferenceStoreTest, KeepAsideNeverOverwrites) {
    PreferenceStore store(root_.string());
    // 15 bytes: "broken", a zero byte and "save one". The zero shows that the copy is not cut
    // short like a C string.
    const std::string first("broken\0save one", 15);
    const std::string second = "broken save two";
    // A longer key whose kept-aside names start like ours must not show up among ours.
    const std::string lookalike = "save.unreadable-20240101T000000Z-1";
    ASSERT_TRUE(store.SetString("save", "current"));
    ASSERT_TRUE(store.SetString(lookalike, "other"));
    // Puts a file in the directory whose name begins like those of "save", so a search by prefix
    // alone would count one too many below.
    ASSERT_NE(store.KeepAside(lookalike, "other broken"), "");

    std::string error;
    const std::string p1 = store.KeepAside("save", first, &error);
    ASSERT_NE(p1, "") << error;
    const std::string p2 = store.KeepAside("save", second, &error);
    ASSERT_NE(p2, "") << error;
    // The two calls can fall within the same second, so the time in the name is not enough to tell
    // the files apart.
    EXPECT_NE(p1, p2);
    EXPECT_EQ(fs::path(p1).parent_path(), root_);
    EXPECT_EQ(fs::path(p2).parent_path(), root_);
    // The vector comparison checks the order too: full paths, the older copy first.
    EXPECT_EQ(store.KeptAside("save"), (std::vector<std::string>{p1, p2}));

    // Take the name that follows p2 before the next call can.
    const std::size_t dash = p2.rfind('-');
    // Adds one to the number after the last dash: a p2 that ends in "-2" gives a taken name that
    // ends in "-3".
    const std::string taken =
        p2.substr(0, dash + 1) + std::to_string(std::stoi(p2.substr(dash + 1)) + 1);
    WriteFile(taken, "occupied");
    const std::string p3 = store.KeepAside("save", "third", &error);
    ASSERT_NE(p3, "") << error;
    EXPECT_NE(p3, taken);
    // The file that was in the way keeps its bytes; the third text went to another name.
    EXPECT_EQ(ReadFile(taken), "occupied");

    // Neither saving nor deleting the key touches what was kept aside.
    ASSERT_TRUE(store.SetString("save", "fresh"));
    ASSERT_TRUE(store.DeleteKey("save"));
    // Reads the copies by path and not through the store, so the check does not depend on how the
    // store finds them.
    EXPECT_EQ(ReadFile(p1), first);
    EXPECT_EQ(ReadFile(p2), second);
    EXPECT_EQ(ReadFile(p3), "third");
    // p1, p2, p3 and the file put in the way make four; the copy of the longer key is not among
    // them.
    EXPECT_EQ(store.KeptAside("save").size(), 4u);  // with the squatter, whose name fits
    EXPECT_EQ(store.KeptAside(lookalike).size(), 1u);
    EXPECT_EQ(store.GetString(lookalike), "other");
}

TEST_F(PreferenceStoreTest, AKeptTextIsFoundByItsBytes) {
    PreferenceStore store(root_.string());
    // 8 bytes with a zero after "kept", so a comparison that stops at the zero would take "kept"
    // for the whole text.
    const std::string zeroInside("kept\0one", 8);
    const std::string p1 = store.KeepAside("save", zeroInside);
    // An empty text can be kept like another one; an empty return value, not an empty text, is
    // what stands for failure.
    const std::string p2 = store.KeepAside("save", "");
    const std::string p3 = store.KeepAside("save", zeroInside);
    ASSERT_NE(p1, "");
    ASSERT_NE(p2, "");
    ASSERT_NE(p3, "");
    ASSERT_NE(store.KeepAside("other", "elsewhere"), "");
    // p1 and p3 hold the same bytes, so the answer depends on the order in which they were kept.
    EXPECT_EQ(store.FindKeptAside("save", zeroInside), p1) << "the oldest";
    EXPECT_EQ(store.FindKeptAside("save", ""), p2);
    EXPECT_EQ(store.FindKeptAside("save", "kept"), "") << "a part is not the text";
    // Same length and same start, different in the last byte: neither the size nor the part before
    // the zero is enough for a match.
    EXPECT_EQ(store.FindKeptAside("save", std::string("kept\0onf", 8)), "");
    EXPECT_EQ(store.FindKeptAside("save", "elsewhere"), "") << "another key's copy";
    fs::remove(p1);
    // With the older copy gone, the search goes on to the later one with the same bytes.
    EXPECT_EQ(store.FindKeptAside("save", zeroInside), p3);
}

TEST_F(PreferenceStoreTest, FailedWritesLeaveTheOldText) {
    // The sabotage runs on a directory that already holds one good save; the message of
    // expectedErrno must turn up in the reported error.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> sabotage;
        int expectedErrno;
    };
    // Directories take the places of files the store needs, so the write fails whichever user runs
    // the test. The file inside save.bak keeps that directory from being empty, so it cannot be
    // removed or replaced as an empty one could.
    const std::vector<Case> cases = {
        {"temporary file blocked", [](const fs::path& d) { fs::create_directory(d / "save.tmp"); },
         EISDIR},
        {"backup blocked",
         [](const fs::path& d) {
             fs::create_directory(d / "save.bak");
             WriteFile(d / "save.bak" / "keep", "x");
         },
         EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        PreferenceStore store(dir.string());
        ASSERT_TRUE(store.SetString("save", "the player's hive"));
        c.sabotage(dir);
        // Taken after the sabotage, so the later comparison also shows that the failed write
        // removed its own temporary files.
        const auto before = Listing(dir);
        std::string error;
        EXPECT_FALSE(store.SetString("save", "never stored", &error));
        // Looks for the system's message inside the error, since the store may put more around it.
        EXPECT_NE(error.find(std::strerror(c.expectedErrno)), std::string::npos) << error;
        EXPECT_EQ(store.GetString("save"), "the player's hive");
        EXPECT_EQ(Listing(dir), before);
    }

    // A data directory that cannot exist: its parent is a file.
    WriteFile(root_ / "file", "not a directory");
    PreferenceStore store((root_ / "file" / "data").string());
    std::string error;
    EXPECT_FALSE(store.SetString("save", "text", &error));
    EXPECT_NE(error.find(std::strerror(ENOTDIR)), std::string::npos) << error;
    // Emptied so that the message checked next must come from KeepAside and not from the failed
    // save.
    error.clear();
    EXPECT_EQ(store.KeepAside("save", "text", &error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(store.GetString("save"), std::nullopt);
    EXPECT_EQ(ReadFile(root_ / "file"), "not a directory");
}

TEST_F(PreferenceStoreTest, ReadTellsAnAbsentKeyFromOneThatCannotBeRead) {
    using State = PreferenceStore::Stored::State;
    PreferenceStore store(root_.string());
    EXPECT_EQ(store.Read("save").state, State::Absent);
    EXPECT_EQ(store.ReadBackup("save").state, State::Absent);

    // The empty text is written first so that the second save turns it into the backup.
    ASSERT_TRUE(store.SetString("save", ""));
    ASSERT_TRUE(store.SetString("save", "now"));
    const PreferenceStore::Stored current = store.Read("save");
    EXPECT_EQ(current.state, State::Text);
    EXPECT_EQ(current.text, "now");
    // An empty text is there, and empty: not the same as none.
    const PreferenceStore::Stored backup = store.ReadBackup("save");
    EXPECT_EQ(backup.state, State::Text);
    EXPECT_EQ(backup.text, "");

    // A folder where the text belongs is there but unreadable, and says which file and why.
    fs::create_directory(root_ / "other.txt");
    // The folder bears the name that the text file of "other" would have, so the key is neither
    // absent nor readable.
    const PreferenceStore::Stored folder = store.Read("other");
    EXPECT_EQ(folder.state, State::Unreadable);
    EXPECT_NE(folder.error.find((root_ / "other.txt").string()), std::string::npos) << folder.error;
    EXPECT_NE(folder.error.find(std::strerror(EISDIR)), std::string::npos) << folder.error;

    // A directory that is a file holds no keys.
    WriteFile(root_ / "file", "x");
    // Unlike the folder above, a store whose own path is a file counts as having no such key, not
    // as a read error.
    EXPECT_EQ(PreferenceStore((root_ / "file").string()).Read("save").state, State::Absent);
}

TEST_F(PreferenceStoreTest, CheckWritableCreatesTheDirectoryAndLeavesNothingBehind) {
    PreferenceStore fresh((root_ / "a" / "b").string());
    std::string reason;
    EXPECT_TRUE(fresh.CheckWritable(&reason)) << reason;
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
    // Whatever was written to try the directory is gone again.
    EXPECT_TRUE(Listing(root_ / "a" / "b").empty());

    WriteFile(root_ / "file", "not a directory");
    PreferenceStore underFile((root_ / "file" / "data").string());
    EXPECT_FALSE(underFile.CheckWritable(&reason));
    // The reason is the bare system message, compared whole, while the errors of SetString are
    // only searched for it.
    EXPECT_EQ(reason, std::strerror(ENOTDIR));
    EXPECT_EQ(ReadFile(root_ / "file"), "not a directory");
}

TEST_F(PreferenceStoreTest, StaleTemporariesGoAndEverythingElseStays) {
    PreferenceStore store(root_.string());
    ASSERT_TRUE(store.SetString("save", "old"));
    ASSERT_TRUE(store.SetString("save", "new"));
    ASSERT_NE(store.KeepAside("save", "broken"), "");
    // What a kill in the middle of a write leaves; "save.bak" as a key has its own temporary.
    WriteFile(root_ / "save.tmp", "half a text");
    WriteFile(root_ / "save.bak-new", "old");
    WriteFile(root_ / "save.bak.tmp", "another key's");
    const std::set<std::string> before = Listing(root_);

    store.RemoveStaleTemporaries("save");
    std::set<std::string> want = before;
    // Apart from the two temporaries the listing must stay the same: text, backup, kept-aside copy
    // and the temporary of the key "save.bak".
    want.erase("save.tmp");
    want.erase("save.bak-new");
    EXPECT_EQ(Listing(root_), want);
    EXPECT_EQ(store.GetString("save"), "new");
    EXPECT_EQ(store.GetBackup("save"), "old");
}

// A save game of about 200 KB whose every byte follows from its number, so a torn or mixed
// text cannot pass for a whole one.
std::string VersionText(long n) {
    std::string text = "version " + std::to_string(n) + "\n";
    // The length depends on the version too: version 1 has 204800 + 997 = 205797 bytes and version
    // 13 has 204800. Neighbouring versions thus differ in size as well as in content.
    const std::size_t size = 200 * 1024 + static_cast<std::size_t>(n % 13) * 997;
    // The multiplier moves neighbouring versions to distant seeds. The + 1 gives version 0 a
    // usable start, as the shifts and xors below would keep a zero at zero.
    uint32_t x = static_cast<uint32_t>(n) * 2654435761u + 1;
    while (text.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        text += static_cast<char>(x & 0xFF);
    }
    return text;
}

// The number of a whole version text, or -1.
long WholeVersion(const std::optional<std::string>& text) {
    if (!text || text->rfind("version ", 0) != 0)
        return -1;
    const std::size_t end = text->find('\n');
    // Digits start at offset 8, so a line end at 8 means there is no number. A line end at 20 at
    // most allows 12 digits, which a 64-bit long can hold.
    if (end == std::string::npos || end == 8 || end > 20)
        return -1;
    const long n = std::strtol(text->c_str() + 8, nullptr, 10);
    return n > 0 && *text == VersionText(n) ? n : -1;
}

// Lives in memory shared by the test and the forked writer, and is the writer's way to tell how
// far it came before the kill.
struct WriterProgress {
    std::atomic<int> started;
    std::atomic<long> completed;  // the last version whose SetString returned
};

// Runs in the child and saves version after version until it is killed. _exit leaves without
// running the exit handlers and buffers copied from the test process; its status 3 tells a failed
// save from a kill.
[[noreturn]] void RunWriter(const std::string& dir, WriterProgress* progress) {
    PreferenceStore store(dir);
    progress->started.store(1);
    for (long n = 1;; ++n) {
        if (!store.SetString("CombwrightSaveData", VersionText(n)))
            _exit(3);
        // Stored after SetString has returned, so the count can lag behind the disk by one save
        // but cannot run ahead of it.
        progress->completed.store(n);
    }
}

TEST_F(PreferenceStoreTest, KilledWriterNeverTearsTheSaveGame) {
    // A shared mapping stays common to both processes after fork; an ordinary variable would be
    // copied and the parent would not see the child's progress.
    void* shared = ::mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) WriterProgress{};
    // An atomic that uses a lock would not work between processes, and a killed writer could leave
    // that lock taken.
    static_assert(std::atomic<long>::is_always_lock_free);

    engine::Random random(20240611);
    constexpr int kRuns = 300;
    int killedBeforeFirstSave = 0;
    int killedWithBackup = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        // A fresh directory in each run, so that the first save can be interrupted again and
        // again.
        const std::string dir = (root_ / ("run" + std::to_string(run))).string();
        // Wait for 0..3 finished saves, then a little longer, so kills fall in every step of
        // a save, including the first one.
        const long savesFirst = random.Range(0, 4);
        // About one run in eight may wait up to 20 ms, the others less than 2 ms, so most kills
        // land close to a chosen number of saves.
        const int delayMicros =
            random.Range(0, 8) == 0 ? random.Range(0, 20000) : random.Range(0, 2000);
        // Reset before the fork; values left from the run before would end the wait below before
        // the new writer has started.
        progress->started.store(0);
        progress->completed.store(0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0) << std::strerror(errno);
        if (pid == 0)
            RunWriter(dir, progress);

        int status = 0;
        bool exited = false;
        // Polls the child as well as the counters, so a writer that stops by itself ends the wait
        // instead of leaving the test hanging.
        while (!exited &&
               (progress->started.load() == 0 || progress->completed.load() < savesFirst))
            exited = ::waitpid(pid, &status, WNOHANG) == pid;
        // A child that has already been reaped must not be signalled, as its process id may have
        // been given to another process.
        if (!exited) {
            ::usleep(static_cast<useconds_t>(delayMicros));
            ::kill(pid, SIGKILL);
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        // Read after waitpid has confirmed the end of the child, so the count can no longer
        // change.
        const long completed = progress->completed.load();
        PreferenceStore store(dir);
        const std::optional<std::string> current = store.GetString("CombwrightSaveData");
        const std::optional<std::string> backup = store.GetBackup("CombwrightSaveData");
        EXPECT_EQ(store.HasKey("CombwrightSaveData"), current.has_value());
        if (!current) {
            // Only before the first save finished; then no backup either.
            EXPECT_EQ(completed, 0);
            EXPECT_EQ(backup, std::nullopt);
            ++killedBeforeFirstSave;
        } else {
            const long n = WholeVersion(current);
            ASSERT_NE(n, -1) << "torn current text of " << current->size() << " bytes";
            // The save under way may have landed before the writer could note it.
            EXPECT_TRUE(n == completed || n == completed + 1) << n << " after " << completed;
            if (n == 1 && !backup)
                ++killedBeforeFirstSave;
            if (backup) {
                const long b = WholeVersion(backup);
                // The backup is the version before, or already the current one when the kill
                // came between the two renames.
                EXPECT_TRUE(b == n - 1 || b == n) << "backup " << b << " of " << n;
                ++killedWithBackup;
            } else {
                EXPECT_EQ(n, 1) << "version " << n << " lost its backup";
            }
        }

        // Whatever the kill left behind, the next save works and tidies up.
        std::string error;
        ASSERT_TRUE(store.SetString("CombwrightSaveData", "after the crash", &error)) << error;
        EXPECT_EQ(store.GetString("CombwrightSaveData"), "after the crash");
        // The text that survived the kill becomes the backup. If nothing had been saved, both
        // sides are nullopt.
        EXPECT_EQ(store.GetBackup("CombwrightSaveData"), current);
        std::set<std::string> expected{"CombwrightSaveData.txt"};
        if (current)
            expected.insert("CombwrightSaveData.bak");
        // The exact set shows that temporaries of the killed writer are gone after one further
        // save.
        EXPECT_EQ(Listing(dir), expected);
        std::error_code ec;
        fs::remove_all(dir, ec);
        // Stops at the first failing run, so one fault is not reported hundreds of times.
        if (HasFatalFailure() || HasNonfatalFailure())
            break;
    }
    // Goes into the test report, where it shows how the kills were spread over the early and later
    // saves.
    RecordProperty("killed_before_first_save", killedBeforeFirstSave);
    RecordProperty("killed_with_backup", killedWithBackup);
    ::munmap(shared, sizeof(WriterProgress));
}

}  // namespace
