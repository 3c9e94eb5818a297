#include "game/gui/file_checker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "support/log_service.h"
#include "support/loopback_servers.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using brio::test::WaitUntil;

// Records each "changed" with the checker's state and progress at that moment.
class Recorder : public brio::gui::CWidget {
public:
    Recorder() : CWidget(L"window") {}
    void OnChildAction(const std::wstring& event, CWidget* sender) override {
        auto* checker = static_cast<CFileChecker*>(sender);
        if (event == L"changed") seen.push_back({checker->GetState(), checker->GetProgress()});
    }
    struct Seen {
        int state;
        float progress;
    };
    std::vector<Seen> seen;
};

// CRCs computed only when the test lets each entry through, and an entry that waits for the abort.
class SteppedChecker : public CFileChecker {
public:
    SteppedChecker() : CFileChecker(L"checker") {}
    ~SteppedChecker() override {
        allowed = 1000;
        Abort();
    }

    mutable std::atomic<int> entered{0};
    std::atomic<int> allowed{1000};
    std::wstring waitForAbort;

protected:
    long CalcFileCRC(const std::wstring& name) const override {
        const int n = ++entered;
        while (allowed < n) std::this_thread::yield();
        if (name == waitForAbort)
            while (!IsAbortRequested()) std::this_thread::yield();
        return CFileChecker::CalcFileCRC(name);
    }
};

class FileCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { m_Log.Clear(); }

    std::wstring Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_Dir.Path() / name, std::ios::binary) << bytes;
        return m_Dir.File(name);
    }
    static std::string Utf8(const std::wstring& text) { return std::string(text.begin(), text.end()); }
    /// A list file of the entries' attribute texts.
    std::wstring WriteList(const std::vector<std::string>& entries) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<files>\n";
        for (const std::string& entry : entries) xml += "  <file " + entry + "/>\n";
        return Write("list.xml", xml + "</files>\n");
    }
    std::string Name(const std::string& file) { return "name=\"" + Utf8(m_Dir.File(file)) + "\" "; }
    void RunToEnd(CFileChecker& checker, const std::wstring& list) {
        checker.Run(list);
        ASSERT_TRUE(WaitUntil([&] { return checker.GetState() != CFileChecker::StateChecking; }));
    }
    static std::vector<CFileChecker::FileInfo> Changed(CFileChecker& checker) {
        std::vector<CFileChecker::FileInfo> out;
        for (auto it = checker.GetChangedFiles(); !it.IsEnd(); it.Next()) out.push_back(it.Get());
        return out;
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"file_checker"};
};

TEST_F(FileCheckerTest, ReportsMissingAndDifferingFiles) {
    Write("abc", "abc");
    Write("empty", "");
    struct Case {
        std::string entry;
        bool changed;
    };
    const Case cases[] = {
        {Name("missing") + "crc=\"0\"", true},
        {Name("missing"), true},
        {Name("empty") + "crc=\"\"", false},
        {Name("empty") + "crc=\"0\"", false},
        {Name("empty"), false},
        {Name("abc") + "crc=\"-899311408\"", false},
        {Name("abc") + "crc=\"-899311407\"", true},
        {Name("abc") + "crc=\"3395655888\"", true},  // beyond the signed range
        {Name("abc") + "crc=\"abc\"", true},
        {Name("empty") + "crc=\"zero\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        CFileChecker checker(L"checker");
        RunToEnd(checker, WriteList({c.entry}));
        EXPECT_EQ(checker.GetState(), CFileChecker::StateCheckingEnded);
        EXPECT_EQ(checker.GetProgress(), 1.0f);
        EXPECT_EQ(checker.EnumChangedFiles(), c.changed ? 1u : 0u);
    }
}

TEST_F(FileCheckerTest, ChangedEntriesCarryTheirValues) {
    Write("abc", "abc");
    CFileChecker checker(L"checker");
    RunToEnd(checker,
             WriteList({
                 "location=\"http://a/one.zip\" " + Name("abc") + "crc=\"7\" size=\"123\" zip=\"true\"",
                 "location=\"two\" " + Name("gone") + "size=\"4294967295\" zip=\"True\"",
                 Name("gone2") + "size=\"big\" zip=\"1\"",
             }));
    const std::vector<CFileChecker::FileInfo> changed = Changed(checker);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0].Location, L"http://a/one.zip");
    EXPECT_EQ(changed[0].Name, m_Dir.File("abc"));
    EXPECT_EQ(changed[0].Size, 123u);
    EXPECT_TRUE(changed[0].Zip);
    EXPECT_EQ(changed[1].Location, L"two");
    EXPECT_EQ(changed[1].Size, 4294967295u);
    EXPECT_FALSE(changed[1].Zip);
    EXPECT_EQ(changed[2].Size, 0u);
    EXPECT_FALSE(changed[2].Zip);
    EXPECT_EQ(checker.EnumChangedFiles(), 3u);
}

TEST_F(FileCheckerTest, ABadListEndsAtOnceWithOneChanged) {
    const std::wstring lists[] = {
        m_Dir.File("no_such_list.xml"),
        Write("other.xml", "<?xml version=\"1.0\"?>\n<entries><file name=\"x\"/></entries>\n"),
        Write("broken.xml", "files: name=x"),
    };
    for (const std::wstring& list : lists) {
        Recorder window;
        boost::intrusive_ptr<CFileChecker> checker(new CFileChecker(L"checker"));
        window.AddWidget(checker);
        RunToEnd(*checker, list);
        ASSERT_TRUE(WaitUntil([&] { return checker->GetProgress() == 1.0f; }));
        window.UpdateTree();
        window.UpdateTree();
        ASSERT_EQ(window.seen.size(), 1u);
        EXPECT_EQ(window.seen[0].state, CFileChecker::StateCheckingEnded);
        EXPECT_EQ(window.seen[0].progress, 1.0f);
        EXPECT_EQ(checker->EnumChangedFiles(), 0u);
    }
}

TEST_F(FileCheckerTest, ProgressRisesByEntry) {
    Recorder window;
    boost::intrusive_ptr<SteppedChecker> checker(new SteppedChecker);
    window.AddWidget(checker);
    for (const char* f : {"a", "b", "c", "d"}) Write(f, "");
    checker->allowed = 0;
    checker->Run(WriteList({Name("a"), Name("b"), Name("c"), Name("d")}));
    for (int entry = 1; entry <= 4; ++entry) {
        ASSERT_TRUE(WaitUntil([&] { return checker->entered == entry; }));
        window.UpdateTree();
        checker->allowed = entry;
    }
    ASSERT_TRUE(WaitUntil([&] { return checker->GetState() == CFileChecker::StateCheckingEnded; }));
    window.UpdateTree();
    window.UpdateTree();
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_EQ(window.seen.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(window.seen[i].progress, expected[i]) << i;
        EXPECT_EQ(window.seen[i].state,
                  i < 4 ? CFileChecker::StateChecking : CFileChecker::StateCheckingEnded);
    }
}

TEST_F(FileCheckerTest, AbortReturnsOnceTheWorkerHasLeftAndKeepsWhatItFound) {
    Write("waits", "");
    boost::intrusive_ptr<SteppedChecker> checker(new SteppedChecker);
    checker->waitForAbort = m_Dir.File("waits");
    checker->Run(WriteList(
        {Name("gone1") + "location=\"1\"", Name("waits") + "crc=\"5\"", Name("gone3"), Name("gone4")}));
    ASSERT_TRUE(WaitUntil([&] { return checker->entered == 1; }));
    checker->Abort();
    EXPECT_EQ(checker->GetState(), CFileChecker::StateAborted);
    EXPECT_EQ(checker->GetProgress(), 0.5f);
    const std::vector<CFileChecker::FileInfo> changed = Changed(*checker);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].Location, L"1");
    EXPECT_EQ(changed[1].Name, m_Dir.File("waits"));
    // A new check starts afresh.
    checker->waitForAbort.clear();
    RunToEnd(*checker, WriteList({Name("waits")}));
    EXPECT_EQ(checker->GetState(), CFileChecker::StateCheckingEnded);
    EXPECT_EQ(checker->EnumChangedFiles(), 0u);
}

TEST_F(FileCheckerTest, PauseHoldsTheEventUntilItEnds) {
    Recorder window;
    boost::intrusive_ptr<CFileChecker> checker(new CFileChecker(L"checker"));
    window.AddWidget(checker);
    checker->Pause(true);
    Write("a", "");
    RunToEnd(*checker, WriteList({Name("a"), Name("a")}));
    ASSERT_TRUE(WaitUntil([&] { return checker->GetProgress() == 1.0f; }));
    window.UpdateTree();
    window.UpdateTree();
    EXPECT_TRUE(window.seen.empty());
    checker->Pause(false);
    window.UpdateTree();
    window.UpdateTree();
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].state, CFileChecker::StateCheckingEnded);
}

TEST_F(FileCheckerTest, RunWhileCheckingIsRefusedAndReleaseWaits) {
    Write("a", "");
    boost::intrusive_ptr<SteppedChecker> checker(new SteppedChecker);
    checker->allowed = 0;
    checker->Run(WriteList({Name("a"), Name("a")}));
    ASSERT_TRUE(WaitUntil([&] { return checker->entered == 1; }));
    checker->Run(m_Dir.File("other.xml"));
    EXPECT_TRUE(
        WaitUntil([&] { return m_Log.HasRecord(L"lua", brio::core::Warning, L"a check is running"); }));
    EXPECT_EQ(checker->GetState(), CFileChecker::StateChecking);
    EXPECT_EQ(checker->EnumChangedFiles(), 0u);
    checker.reset();  // aborts, lets the entry through and waits for the worker
}

}  // namespace
}  // namespace tarn
