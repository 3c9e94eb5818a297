#include "game/gui/new_version_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "game/common/game_utils.h"
#include "game/player/game_options.h"
#include "support/log_service.h"
#include "support/loopback_servers.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using brio::misc::Vector;
using brio::test::HttpReply;
using brio::test::LoopbackHttpServer;
using brio::test::WaitUntil;

class NewVersionCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_OldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        Options() = GameUpdateOptions();
        CGameOptions::Instance().SetUseIESettings(false);
    }
    void TearDown() override { std::filesystem::current_path(m_OldCwd); }

    static GameUpdateOptions& Options() { return CGameOptions::Instance().GetUpdateOptions(); }

    /// Runs one check of the list at url to its end inside a parent widget.
    boost::intrusive_ptr<CNewVersionChecker> Check(const std::wstring& url, Vector<int> running) {
        boost::intrusive_ptr<CNewVersionChecker> checker(new CNewVersionChecker(L"update", url, running));
        m_Parent.AddWidget(checker);
        EXPECT_TRUE(WaitUntil([&] { return checker->IsDone(); }));
        m_Parent.UpdateTree();
        EXPECT_EQ(checker->GetFlags(), brio::gui::FlagDead);
        m_Parent.UpdateTree();
        return checker;
    }
    boost::intrusive_ptr<CNewVersionChecker> CheckList(const std::string& body, Vector<int> running) {
        // Text that is no document goes as it is.
        const std::string text = body[0] == '<' ? "<?xml version=\"1.0\"?>\n" + body : body;
        m_Server.SetReply("/versions.xml", HttpReply(200, text));
        return Check(m_Server.Url("/versions.xml"), running);
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"version_check"};
    std::filesystem::path m_OldCwd;
    LoopbackHttpServer m_Server;
    brio::gui::CWidget m_Parent{L"app_widget"};
};

TEST_F(NewVersionCheckerTest, RecordsTheNewestVersionAndCriticalChanges) {
    struct Case {
        const char* list;
        Vector<int> running;
        bool recorded;
        Vector<int> newest;
        bool critical;
    };
    const Case cases[] = {
        {"<versions><version x=\"1\" y=\"5\" changes=\"critical\"/><version x=\"1\" y=\"6\"/></versions>",
         {1, 4},
         true,
         {1, 6},
         true},
        {"<versions><version x=\"1\" y=\"5\" changes=\"critical\"/></versions>",
         {1, 6},
         false,
         {1, 6},
         false},
        {"<versions><version x=\"1\" y=\"10\"/></versions>", {1, 9}, true, {1, 10}, false},
        {"<versions><version x=\"2\"/><version x=\"1\" y=\"7\" changes=\"Critical\"/></versions>",
         {1, 4},
         true,
         {2, 0},
         false},
        // Only the first version element's siblings count.
        {"<versions><version x=\"1\" y=\"5\"/><old><version x=\"3\" y=\"0\" changes=\"critical\"/></old>"
         "<note x=\"9\"/></versions>",
         {1, 4},
         true,
         {1, 5},
         false},
        {"<versions><release><version x=\"1\" y=\"8\"/></release></versions>", {1, 4}, true, {1, 8}, false},
        {"<versions><version x=\"one\" y=\"9\"/><version x=\"1\" y=\"9b\"/></versions>",
         {1, 4},
         false,
         {1, 4},
         false},
        {"version x=1 y=5", {1, 4}, false, {1, 4}, false},
        {"<versions/>", {1, 4}, false, {1, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Options() = GameUpdateOptions();
        auto checker = CheckList(c.list, c.running);
        EXPECT_EQ(checker->GetNewestVersion(), c.newest);
        EXPECT_EQ(checker->HasCriticalChanges(), c.critical);
        EXPECT_EQ(Options().AvailableNewVersion, c.recorded);
        if (c.recorded) {
            EXPECT_EQ(Options().VersionInfo.Version, c.newest);
            EXPECT_EQ(Options().VersionInfo.CriticalChanges, c.critical);
        } else {
            EXPECT_EQ(Options().VersionInfo.Version, Vector<int>(-1, -1));
        }
        EXPECT_FALSE(std::filesystem::exists("versions.xml.tmp"));
    }
}

TEST_F(NewVersionCheckerTest, ADenialHoldsOnlyForItsVersion) {
    Options().VersionInfo.Version = {1, 5};
    Options().LastAttemptResult = GameUpdateOptions::Denied;
    CheckList("<versions><version x=\"1\" y=\"5\"/></versions>", {1, 4});
    EXPECT_EQ(Options().LastAttemptResult, GameUpdateOptions::Denied);
    EXPECT_TRUE(Options().AvailableNewVersion);

    CheckList("<versions><version x=\"1\" y=\"6\"/></versions>", {1, 4});
    EXPECT_EQ(Options().LastAttemptResult, GameUpdateOptions::Allowed);
    EXPECT_EQ(Options().VersionInfo.Version, Vector<int>(1, 6));

    Options().LastAttemptResult = GameUpdateOptions::RemindLater;
    CheckList("<versions><version x=\"1\" y=\"7\"/></versions>", {1, 4});
    EXPECT_EQ(Options().LastAttemptResult, GameUpdateOptions::RemindLater);
}

TEST_F(NewVersionCheckerTest, AFailedDownloadStillStampsTheAttempt) {
    const std::wstring urls[] = {
        L"http://127.0.0.1:" + std::to_wstring(LoopbackHttpServer::GetClosedPort()) + L"/versions.xml",
        m_Server.Url("/missing.xml"),  // 404
    };
    for (const std::wstring& url : urls) {
        Options() = GameUpdateOptions();
        Options().LastAttemptTime = SYSTEMTIME();
        const SYSTEMTIME before = GetCurrTime();
        boost::intrusive_ptr<CNewVersionChecker> checker(new CNewVersionChecker(L"update", url, {1, 4}));
        EXPECT_EQ(Options().LastAttemptTime.wYear, 0);
        m_Parent.AddWidget(checker);
        EXPECT_GE(Options().LastAttemptTime.wYear, before.wYear);
        ASSERT_TRUE(WaitUntil([&] { return checker->IsDone(); }));
        m_Parent.UpdateTree();
        m_Parent.UpdateTree();
        EXPECT_FALSE(Options().AvailableNewVersion);
        EXPECT_EQ(checker->GetNewestVersion(), Vector<int>(1, 4));
    }
}

TEST_F(NewVersionCheckerTest, ReleasingBeforeTheAnswerWaitsForTheRequest) {
    HttpReply stalled(200, "<versions><version x=\"9\" y=\"9\"/></versions>");
    stalled.stallAfter = 10;
    m_Server.SetReply("/versions.xml", stalled);
    boost::intrusive_ptr<CNewVersionChecker> checker(
        new CNewVersionChecker(L"update", m_Server.Url("/versions.xml"), {1, 4}));
    m_Parent.AddWidget(checker);
    ASSERT_TRUE(WaitUntil([&] { return m_Server.GetConnectionCount() == 1; }));
    m_Parent.RemoveAllWidgets();
    std::thread release([&] { m_Server.Release(); });
    checker.reset();  // the worker's request ends when the server lets go
    release.join();
    EXPECT_FALSE(Options().AvailableNewVersion);
}

}  // namespace
}  // namespace tarn
