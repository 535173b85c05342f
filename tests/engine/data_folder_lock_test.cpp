// One running game per data folder: a second lock on a folder is refused while the first is held,
// by this process or another, without changing the folder; a released lock, or one whose holder
// was killed, lets the next one in.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/data_folder_lock.h"
#include "tests/support/test_dir.h"

using engine::DataFolderLock;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "game.lock";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below `dir` with what it holds (directories hold "/").
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        contents[fs::relative(entry.path(), dir).string()] =
            entry.is_directory() ? "/" : ReadFile(entry.path());
    return contents;
}

// A child process that takes the lock on `dir`, tells whether it holds it, and then waits to be
// killed.
class LockingChild {
public:
    explicit LockingChild(const std::string& dir) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const DataFolderLock lock(dir, kFile);
            const char held = lock.Held() ? 'y' : 'n';
            (void)!::write(fds[1], &held, 1);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        char answer = 0;
        if (pid_ > 0 && ::read(fds[0], &answer, 1) == 1)
            held_ = answer == 'y';
        ::close(fds[0]);
    }
    ~LockingChild() { Kill(); }
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    [[nodiscard]] bool Held() const { return held_; }
    [[nodiscard]] pid_t Pid() const { return pid_; }
    // SIGKILL: the child gets no chance to release anything itself.
    void Kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(DataFolderLockTest, ASecondLockInThisProcessIsRefusedAndChangesNothing) {
    const fs::path dir = testing_support::FreshTestDir("folder-lock");
    const DataFolderLock first(dir.string(), kFile);
    ASSERT_TRUE(first.Held()) << first.Reason();
    EXPECT_EQ(first.Path(), (dir / kFile).string());
    EXPECT_EQ(ReadFile(dir / kFile), std::to_string(::getpid()) + "\n");
    std::ofstream(dir / "save.txt") << "the first game's";
    const auto before = Contents(dir);

    const DataFolderLock second(dir.string(), kFile);
    EXPECT_EQ(second.GetState(), DataFolderLock::State::InUse);
    EXPECT_EQ(Contents(dir), before);
}

TEST(DataFolderLockTest, AReleasedLockLetsTheNextIn) {
    const fs::path dir = testing_support::FreshTestDir("folder-lock");
    {
        const DataFolderLock first(dir.string(), kFile);
        ASSERT_TRUE(first.Held()) << first.Reason();
    }
    for (int start = 0; start < 3; ++start) {
        const DataFolderLock next(dir.string(), kFile);
        EXPECT_TRUE(next.Held()) << "start " << start << ": " << next.Reason();
    }
}

TEST(DataFolderLockTest, ALockHeldByAnotherProcessIsRefusedUntilThatProcessIsKilled) {
    const fs::path dir = testing_support::FreshTestDir("folder-lock");
    LockingChild child(dir.string());
    ASSERT_GT(child.Pid(), 0);
    ASSERT_TRUE(child.Held());
    const auto before = Contents(dir);
    EXPECT_EQ(before.at(kFile), std::to_string(child.Pid()) + "\n");
    {
        const DataFolderLock refused(dir.string(), kFile);
        EXPECT_TRUE(refused.InUse());
        EXPECT_EQ(Contents(dir), before);
    }

    // The killed game's file stays, naming it; its lock does not.
    child.Kill();
    ASSERT_TRUE(fs::exists(dir / kFile));
    const DataFolderLock after(dir.string(), kFile);
    EXPECT_TRUE(after.Held()) << after.Reason();
    EXPECT_EQ(ReadFile(dir / kFile), std::to_string(::getpid()) + "\n");
}

TEST(DataFolderLockTest, AMissingFolderIsMadeAndAFolderThatCannotBeIsNoLock) {
    const fs::path dir = testing_support::FreshTestDir("folder-lock");
    {
        const DataFolderLock nested((dir / "a" / "b").string(), kFile);
        EXPECT_TRUE(nested.Held()) << nested.Reason();
        EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / kFile));
    }
    std::ofstream(dir / "file") << "not a folder";
    const DataFolderLock underFile((dir / "file" / "data").string(), kFile);
    EXPECT_EQ(underFile.GetState(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(underFile.Reason().empty());
}

TEST(DataFolderLockTest, AFolderThatCannotBeWrittenStillLocksTheFileItHolds) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path dir = testing_support::FreshTestDir("folder-lock");
    {
        const DataFolderLock earlier(dir.string(), kFile);
        ASSERT_TRUE(earlier.Held()) << earlier.Reason();
    }
    // Neither the folder nor the file can be written now.
    ::chmod((dir / kFile).c_str(), 0400);
    ::chmod(dir.c_str(), 0500);
    {
        const DataFolderLock first(dir.string(), kFile);
        EXPECT_TRUE(first.Held()) << first.Reason();
        const DataFolderLock second(dir.string(), kFile);
        EXPECT_TRUE(second.InUse());
    }
    ::chmod(dir.c_str(), 0700);
    // With no file to open, a folder that cannot be written gives no lock, and no refusal.
    fs::remove(dir / kFile);
    ::chmod(dir.c_str(), 0500);
    const DataFolderLock none(dir.string(), kFile);
    EXPECT_EQ(none.GetState(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(none.Reason().empty());
    ::chmod(dir.c_str(), 0700);
}

}  // namespace
