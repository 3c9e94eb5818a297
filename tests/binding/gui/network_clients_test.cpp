// brio.gui: the HTTP and mail clients from scripts against the loopback servers, and the record Time.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/gui/base_http_client.h"
#include "engine/gui/smtp_client.h"
#include "tests/binding/gui/gui_fixture.h"
#include "tests/support/loopback_servers.h"
#include "tests/support/temp_dir.h"

namespace brio::gui::test {
namespace {

using brio::test::HttpReply;
using brio::test::WaitUntil;

std::string ReadFile(const std::wstring& path) {
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsFinal(int state) {
    return state == CBaseHTTPClient::StateConnectingFailed ||
           state == CBaseHTTPClient::StateTransferringFailed ||
           state == CBaseHTTPClient::StateTransferringSuccessful || state == CBaseHTTPClient::StateCancelled;
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

class NetworkClientsTest : public GuiBindingTest, public ::testing::WithParamInterface<const char*> {
protected:
    NetworkClientsTest() {
        EXPECT_EQ(Run("parent = ProbeWidget('parent')"), "");
        EXPECT_EQ(Run("url = '" + Narrow(m_Http.Url("/data.xml")) + "' file = '" +
                      Narrow(m_Folder.File("data.xml")) + "' transport = brio.gui." + GetParam()),
                  "");
        m_Http.SetReply("/data.xml", {200, "<data/>"});
    }
    /// Updates the parent until the script global's client ends its transfer.
    template <class Client>
    bool WaitForEnd(const char* global) {
        auto* client = Native<Client>(global);
        ProbeWidget* parent = Native<ProbeWidget>("parent");
        return WaitUntil([&] {
            parent->UpdateTree();
            return IsFinal(client->GetState());
        });
    }

    brio::test::TempDir m_Folder{"gui_network"};
    brio::test::LoopbackHttpServer m_Http;
};

TEST_P(NetworkClientsTest, PostWithAnEmptyBodySendsTheRequestOfGet) {
    ASSERT_EQ(Run("c = transport('client', false) c.Get(url, file, false) c.Post(url, '', file, false)"), "");
    EXPECT_EQ(Eval("c.GetState() == brio.gui.CBaseHTTPClient.StateTransferringSuccessful"), "true");
    EXPECT_EQ(Eval("c.GetProgress()"), "1");
    EXPECT_EQ(ReadFile(m_Folder.File("data.xml")), "<data/>");
    const auto requests = m_Http.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, requests[0].method);
    EXPECT_EQ(requests[1].target, requests[0].target);
    EXPECT_EQ(requests[1].headers, requests[0].headers);
    EXPECT_EQ(requests[1].body, "");
}

TEST_P(NetworkClientsTest, AbortOnAnIdleClientReturnsAtOnce) {
    ASSERT_EQ(Run("c = transport('client', false) c.Abort()"), "");
    EXPECT_EQ(Eval("c.GetState()"), "0");
    EXPECT_EQ(Eval("c.StateConnecting .. c.StateCancelled"), "06");
}

TEST_P(NetworkClientsTest, PausedBackgroundGetDeliversAndAnnouncesAfterResuming) {
    ASSERT_EQ(Run("c = transport('client', false) parent.AddWidget(c) c.Get(url, file, true) c.Pause(true)"),
              "");
    ASSERT_TRUE(WaitForEnd<CBaseHTTPClient>("c"));
    ASSERT_EQ(Run("c.Abort()"), "");
    Native<ProbeWidget>("parent")->UpdateTree();
    EXPECT_EQ(ReadFile(m_Folder.File("data.xml")), "<data/>");
    EXPECT_EQ(Native<ProbeWidget>("parent")->events, L"");
    ASSERT_EQ(Run("c.Pause(false)"), "");
    Native<ProbeWidget>("parent")->UpdateTree();
    EXPECT_EQ(Native<ProbeWidget>("parent")->events, L"changed;");
}

INSTANTIATE_TEST_SUITE_P(Transports, NetworkClientsTest,
                         ::testing::Values("CSocketHTTPClient", "CWinHTTPClient"));

TEST_F(GuiBindingTest, CreatedHttpClientDiesWithItsParent) {
    ASSERT_EQ(Run("parent = ProbeWidget('parent') c = brio.gui.CreateHTTPClient('client', false) "
                  "parent.AddWidget(c)"),
              "");
    misc::CLifetimeToken* token = Native<CBaseHTTPClient>("c")->AcquireToken();
    ASSERT_EQ(Run("c = nil"), "");
    Collect();
    EXPECT_TRUE(token->IsAlive());
    ASSERT_EQ(Run("parent = nil"), "");
    Collect();
    EXPECT_FALSE(token->IsAlive());
    token->Release();
}

TEST_F(GuiBindingTest, CreatedHttpClientWithoutAParentDiesWithTheScriptsHandle) {
    ASSERT_EQ(Run("c = brio.gui.CreateHTTPClient('client', false)"), "");
    misc::CLifetimeToken* token = Native<CBaseHTTPClient>("c")->AcquireToken();
    ASSERT_EQ(Run("c = nil"), "");
    Collect();
    EXPECT_FALSE(token->IsAlive());
    token->Release();
}

TEST_F(GuiBindingTest, MailClientSendsFromScripts) {
    brio::test::LoopbackSmtpServer smtp;
    ASSERT_EQ(Run("parent = ProbeWidget('parent') m = brio.gui.CSMTPClient('mail') parent.AddWidget(m)"), "");
    ASSERT_EQ(Run("m.Send('" + Narrow(smtp.Address()) +
                  "', 'to@example.com', 'from@example.com', 'Report', 'Hello', '')"),
              "");
    auto* mail = Native<CSMTPClient>("m");
    ASSERT_TRUE(WaitUntil([&] {
        Native<ProbeWidget>("parent")->UpdateTree();
        return IsFinal(mail->GetState());
    }));
    EXPECT_EQ(Eval("m.GetState() == m.StateTransferringSuccessful"), "true");
    const auto sessions = smtp.GetSessions();
    ASSERT_EQ(sessions.size(), 1u);
    ASSERT_GE(sessions[0].commands.size(), 3u);
    EXPECT_EQ(sessions[0].commands[1], "MAIL FROM:<from@example.com>");
    EXPECT_EQ(sessions[0].commands[2], "RCPT TO:<to@example.com>");
}

TEST_F(GuiBindingTest, TimeFieldsStoreUnsignedShorts) {
    ASSERT_EQ(Run("t = brio.gui.Time()"), "");
    EXPECT_EQ(
        Eval(
            "t.wYear + t.wMonth + t.wDayOfWeek + t.wDay + t.wHour + t.wMinute + t.wSecond + t.wMilliseconds"),
        "0");
    struct Case {
        const char* value;
        const char* stored;
    };
    const Case cases[] = {{"70000", "4464"}, {"-1", "65535"}, {"3.9", "3"}, {"true", "1"}};
    for (const char* field : {"wYear", "wDayOfWeek", "wMilliseconds"})
        for (const Case& c : cases) {
            EXPECT_EQ(Run(std::string("t.") + field + " = " + c.value), "") << field << " = " << c.value;
            EXPECT_EQ(Eval(std::string("t.") + field), c.stored) << field << " = " << c.value;
        }
    ASSERT_EQ(Run("t.wHour = 7"), "");
    EXPECT_NE(Run("t.wHour = 'noon'"), "");
    EXPECT_EQ(Eval("t.wHour"), "7");
}

}  // namespace
}  // namespace brio::gui::test
