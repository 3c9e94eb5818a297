#include "engine/misc/file_watcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace brio::misc {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class FileWatcherTest : public ::testing::Test {
protected:
    void SetUp() override { CFileWatcher::SetDisabled(false); }
    void TearDown() override { CFileWatcher::SetDisabled(true); }

    std::wstring Write(const std::string& name, const std::string& text) {
        const fs::path path = m_Dir / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path.wstring();
    }
    // Rewrites the file with a write time clearly apart from the one it had, in one step.
    void Rewrite(const std::wstring& path, const std::string& text) {
        brio::test::ReplaceFile(path, text, fs::last_write_time(path) + 2s);
    }
    // Asks until the condition holds; the limit is only for a hang.
    static void WaitFor(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!condition() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    }
    // Until a threaded watcher reports a change.
    static void WaitForChange(CFileWatcher& watcher) {
        WaitFor([&] { return watcher.IsFilesChanged(); });
    }

    brio::test::TempDir m_Temp{"file_watcher"};
    const fs::path& m_Dir = m_Temp.Path();
};

TEST_F(FileWatcherTest, DisabledWatchingRefusesFiles) {
    const std::wstring file = Write("a.txt", "a");
    CFileWatcher::SetDisabled(true);
    for (bool threaded : {false, true}) {
        CFileWatcher watcher(threaded, 0);
        EXPECT_FALSE(watcher.WatchFile(file, true));
        EXPECT_FALSE(watcher.IsFilesChanged());
        EXPECT_TRUE(watcher.GetChangedFiles().empty());
    }
}

TEST_F(FileWatcherTest, InitialFlagAndDuplicatePathsKeepOneEntry) {
    const std::wstring a = Write("a.txt", "a");
    const std::wstring b = Write("b.txt", "b");
    for (bool threaded : {false, true}) {
        CFileWatcher watcher(threaded, 60000);
        EXPECT_TRUE(watcher.WatchFile(a, true));
        EXPECT_TRUE(watcher.WatchFile(b, false));
        EXPECT_TRUE(watcher.WatchFile(a, true));
        EXPECT_TRUE(watcher.IsFilesChanged());
        EXPECT_EQ(watcher.GetChangedFiles(), std::vector<std::wstring>{a});
        watcher.ResetChanges();
        EXPECT_FALSE(watcher.IsFilesChanged());
        // An existing entry is left as it is, even when asked to be marked.
        EXPECT_TRUE(watcher.WatchFile(a, true));
        EXPECT_FALSE(watcher.IsFilesChanged());
    }
}

TEST_F(FileWatcherTest, PollingReadsTimesOnlyAfterTheInterval) {
    const std::wstring a = Write("a.txt", "a");
    const std::wstring b = Write("b.txt", "b");
    CFileWatcher watcher(false, 300);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(watcher.WatchFile(a, false));
    ASSERT_TRUE(watcher.WatchFile(b, false));
    Rewrite(b, "bb");
    if (std::chrono::steady_clock::now() - start < 250ms) {
        EXPECT_FALSE(watcher.IsFilesChanged());
    }

    std::this_thread::sleep_until(start + 350ms);
    EXPECT_TRUE(watcher.IsFilesChanged());
    EXPECT_EQ(watcher.GetChangedFiles(), std::vector<std::wstring>{b});
    watcher.ResetChanges();
    EXPECT_FALSE(watcher.IsFilesChanged());

    // Once the interval has passed every check reads the times again.
    Rewrite(a, "aa");
    EXPECT_TRUE(watcher.IsFilesChanged());
    EXPECT_EQ(watcher.GetChangedFiles(), std::vector<std::wstring>{a});
}

TEST_F(FileWatcherTest, PollingSeesAFileReplacedByRename) {
    const std::wstring a = Write("a.txt", "a");
    CFileWatcher watcher(false, 0);
    ASSERT_TRUE(watcher.WatchFile(a, false));
    const std::wstring temp = Write("a.tmp", "new");
    fs::last_write_time(temp, fs::last_write_time(a) + 2s);
    fs::rename(temp, a);
    EXPECT_TRUE(watcher.IsFilesChanged());
}

TEST_F(FileWatcherTest, MissingFileInPollingModeStaysListedButUnread) {
    const std::wstring missing = (m_Dir / "missing.txt").wstring();
    CFileWatcher watcher(false, 0);
    EXPECT_FALSE(watcher.WatchFile(missing, false));
    Write("missing.txt", "now here");
    EXPECT_TRUE(watcher.WatchFile(missing, false));
    EXPECT_FALSE(watcher.IsFilesChanged());
}

TEST_F(FileWatcherTest, ThreadedModeReportsARewrite) {
    const std::wstring a = Write("a.txt", "a");
    const std::wstring b = Write("b.txt", "b");
    const std::wstring missing = (m_Dir / "missing.txt").wstring();
    CFileWatcher watcher(true, 0);
    ASSERT_TRUE(watcher.WatchFile(a, false));
    ASSERT_TRUE(watcher.WatchFile(b, false));
    EXPECT_TRUE(watcher.WatchFile(missing, false));
    Rewrite(a, "aa");
    WaitForChange(watcher);
    EXPECT_EQ(watcher.GetChangedFiles(), std::vector<std::wstring>{a});
    watcher.ResetChanges();
    EXPECT_FALSE(watcher.IsFilesChanged());
    EXPECT_TRUE(watcher.GetChangedFiles().empty());
}

// An owner reloads what GetChangedFiles listed, then resets: a change a watch thread finds meanwhile,
// in that file or another, is still reported afterwards.
TEST_F(FileWatcherTest, ThreadedModeKeepsAChangeFoundBeforeTheReset) {
    const std::wstring a = Write("a.txt", "a");
    const std::wstring b = Write("b.txt", "b");
    CFileWatcher watcher(true, 0);
    ASSERT_TRUE(watcher.WatchFile(a, false));
    ASSERT_TRUE(watcher.WatchFile(b, false));
    Rewrite(a, "aa");
    WaitForChange(watcher);
    ASSERT_EQ(watcher.GetChangedFiles(), std::vector<std::wstring>{a});
    // Both threads find their change while the owner still reloads, before its reset.
    Rewrite(a, "aaa");
    Rewrite(b, "bb");
    WaitFor([&] { return watcher.GetChangeCount(a) >= 2 && watcher.GetChangeCount(b) >= 1; });
    watcher.ResetChanges();
    WaitForChange(watcher);
    EXPECT_EQ(watcher.GetChangedFiles(), (std::vector<std::wstring>{a, b}));
    watcher.ResetChanges();
    EXPECT_FALSE(watcher.IsFilesChanged());
}

TEST_F(FileWatcherTest, ClearWatchesWithoutRemovalKeepsStoppedEntries) {
    const std::wstring a = Write("a.txt", "a");
    CFileWatcher watcher(true, 0);
    ASSERT_TRUE(watcher.WatchFile(a, false));
    watcher.ClearWatches(false);
    EXPECT_TRUE(watcher.WatchFile(a, false));
    Rewrite(a, "aa");
    std::this_thread::sleep_for(1200ms);
    EXPECT_FALSE(watcher.IsFilesChanged());

    watcher.ClearWatches(true);
    EXPECT_TRUE(watcher.WatchFile(a, true));
    EXPECT_EQ(watcher.GetChangedFiles(), std::vector<std::wstring>{a});
}

TEST_F(FileWatcherTest, DestroyingAThreadedWatcherEndsItsThreads) {
    const std::wstring a = Write("a.txt", "a");
    const std::wstring b = Write("b.txt", "b");
    {
        CFileWatcher watcher(true, 0);
        ASSERT_TRUE(watcher.WatchFile(a, false));
        ASSERT_TRUE(watcher.WatchFile(b, false));
        watcher.ClearWatches(false);
    }
    // Reaching here is the check: the destructor joined every thread (a hang meets the test's timeout).
}

}  // namespace
}  // namespace brio::misc
