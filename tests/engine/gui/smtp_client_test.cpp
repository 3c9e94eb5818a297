#include "engine/gui/smtp_client.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/log_service.h"
#include "support/loopback_servers.h"
#include "support/temp_dir.h"

namespace brio::gui {
namespace {

using boost::intrusive_ptr;
using test::LoopbackSmtpServer;
using test::WaitUntil;

std::string DecodeBase64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned int bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t value = alphabet.find(c);
        if (value == std::string::npos) continue;  // line ends, padding
        bits = (bits << 6) | static_cast<unsigned int>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// A part or a whole message: unfolded headers by lower-case name, and the body.
struct Entity {
    std::map<std::string, std::string> headers;
    std::string body;
};

Entity ParseEntity(const std::string& text) {
    Entity entity;
    const std::size_t end = text.find("\r\n\r\n");
    std::string head = text.substr(0, end);
    entity.body = end == std::string::npos ? std::string() : text.substr(end + 4);
    for (std::size_t at = head.find("\r\n "); at != std::string::npos; at = head.find("\r\n "))
        head.erase(at, 2);
    std::size_t start = 0;
    while (start < head.size()) {
        std::size_t next = head.find("\r\n", start);
        if (next == std::string::npos) next = head.size();
        const std::string line = head.substr(start, next - start);
        const std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        entity.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        start = next + 2;
    }
    return entity;
}

std::vector<Entity> ParseParts(const Entity& message) {
    const std::string type = message.headers.at("content-type");
    const std::size_t quote = type.find("boundary=\"") + 10;
    const std::string delimiter = "--" + type.substr(quote, type.find('"', quote) - quote);
    std::vector<Entity> parts;
    std::size_t at = message.body.find(delimiter);
    while (at != std::string::npos && message.body.compare(at + delimiter.size(), 2, "--") != 0) {
        const std::size_t start = at + delimiter.size() + 2;
        at = message.body.find("\r\n" + delimiter, start);
        if (at == std::string::npos) break;
        parts.push_back(ParseEntity(message.body.substr(start, at - start)));
        at += 2;
    }
    return parts;
}

// "=?UTF-8?B?...?=" words, joined.
std::string DecodeSubject(const std::string& header) {
    std::string out;
    for (std::size_t at = header.find("=?UTF-8?B?"); at != std::string::npos;
         at = header.find("=?UTF-8?B?", at)) {
        const std::size_t end = header.find("?=", at + 10);
        out += DecodeBase64(header.substr(at + 10, end - at - 10));
        at = end;
    }
    return out;
}

bool IsFinal(int state) {
    return state == CSMTPClient::StateConnectingFailed || state == CSMTPClient::StateTransferringFailed ||
           state == CSMTPClient::StateTransferringSuccessful || state == CSMTPClient::StateCancelled;
}

class SmtpClientTest : public ::testing::Test {
protected:
    // Sends and waits for the end of the message.
    void SendAndWait(const std::wstring& attachment = std::wstring(),
                     const std::wstring& subject = L"Report") {
        m_Client->Send(m_Server.Address(), L"support@example.test", L"player@example.test", subject,
                       L"Hallo Welt\nzweite Zeile \u20ac", attachment);
        ASSERT_TRUE(WaitUntil([&] { return IsFinal(m_Client->GetState()); }));
        m_Client->Abort();  // returns once the worker ended
    }

    test::LogService& m_Log = test::LogService::Instance();  // before anything logs
    test::TempDir m_Folder{"smtp_client"};
    LoopbackSmtpServer m_Server;
    intrusive_ptr<CSMTPClient> m_Client{new CSMTPClient(L"mail")};
};

TEST_F(SmtpClientTest, DeliversTheTextAndTheXmlAttachment) {
    const std::wstring path = m_Folder.File("report.xml");
    const std::string xml = "<?xml version=\"1.0\"?>\n<report level=\"3\">\xC3\xA4</report>\n";
    std::ofstream(std::filesystem::path(path), std::ios::binary) << xml;
    SendAndWait(path,
                L"Ergebnis \u00fc\u00e4\u00f6 with a subject long enough for more than one encoded word");
    EXPECT_EQ(m_Client->GetState(), CSMTPClient::StateTransferringSuccessful);
    EXPECT_EQ(m_Client->GetProgress(), 1.0f);

    const auto sessions = m_Server.GetSessions();
    ASSERT_EQ(sessions.size(), 1u);
    const auto& commands = sessions[0].commands;
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].rfind("EHLO [127.0.0.1]", 0), 0u);
    EXPECT_EQ(commands[1], "MAIL FROM:<player@example.test>");
    EXPECT_EQ(commands[2], "RCPT TO:<support@example.test>");
    EXPECT_EQ(commands[3], "DATA");
    EXPECT_EQ(commands[4], "QUIT");

    const Entity message = ParseEntity(sessions[0].message);
    EXPECT_EQ(message.headers.at("from"), "player@example.test");
    EXPECT_EQ(message.headers.at("to"), "support@example.test");
    EXPECT_EQ(message.headers.at("mime-version"), "1.0");
    EXPECT_EQ(message.headers.count("date"), 1u);
    EXPECT_EQ(DecodeSubject(message.headers.at("subject")),
              "Ergebnis \xC3\xBC\xC3\xA4\xC3\xB6 with a subject long enough for more than one encoded word");
    EXPECT_EQ(message.headers.at("content-type").rfind("multipart/mixed;", 0), 0u);
    const auto parts = ParseParts(message);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].headers.at("content-type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(parts[0].headers.at("content-transfer-encoding"), "base64");
    EXPECT_EQ(DecodeBase64(parts[0].body), "Hallo Welt\nzweite Zeile \xE2\x82\xAC");
    EXPECT_EQ(parts[1].headers.at("content-type"), "text/xml; name=\"report.xml\"");
    EXPECT_EQ(parts[1].headers.at("content-transfer-encoding"), "base64");
    EXPECT_EQ(parts[1].headers.at("content-disposition"), "attachment; filename=\"report.xml\"");
    EXPECT_EQ(DecodeBase64(parts[1].body), xml);
    for (const Entity& part : parts)
        for (std::size_t at = 0, end; (end = part.body.find("\r\n", at)) != std::string::npos; at = end + 2)
            EXPECT_LE(end - at, 76u) << "base64 lines keep the MIME length";
}

TEST_F(SmtpClientTest, PlainSubjectAndNoAttachmentGiveOneTextPart) {
    SendAndWait();
    EXPECT_EQ(m_Client->GetState(), CSMTPClient::StateTransferringSuccessful);
    const auto sessions = m_Server.GetSessions();
    ASSERT_EQ(sessions.size(), 1u);
    const Entity message = ParseEntity(sessions[0].message);
    EXPECT_EQ(message.headers.at("subject"), "Report");
    const auto parts = ParseParts(message);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].headers.at("content-type"), "text/plain; charset=UTF-8");
}

TEST_F(SmtpClientTest, RefusedEhloFallsBackToHelo) {
    m_Server.SetReply("EHLO", 502);
    SendAndWait();
    EXPECT_EQ(m_Client->GetState(), CSMTPClient::StateTransferringSuccessful);
    const auto sessions = m_Server.GetSessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].commands[1].rfind("HELO ", 0), 0u);
}

TEST(SmtpClient, RefusingRepliesFailTheMessage) {
    const char* steps[] = {"GREETING", "MAIL", "RCPT", "DATA", "MESSAGE"};
    test::LogService::Instance();
    for (const char* step : steps) {
        LoopbackSmtpServer server;
        server.SetReply(step, step == std::string("GREETING") ? 554 : 550);
        intrusive_ptr<CSMTPClient> client(new CSMTPClient(L"mail"));
        client->Send(server.Address(), L"nobody@example.test", L"player@example.test", L"Report", L"text",
                     L"");
        ASSERT_TRUE(WaitUntil([&] { return IsFinal(client->GetState()); })) << step;
        client->Abort();
        EXPECT_EQ(client->GetState(), CSMTPClient::StateTransferringFailed) << step;
        EXPECT_LT(client->GetProgress(), 1.0f) << step;
    }
}

TEST_F(SmtpClientTest, LineBreaksInTheEnvelopeRefuseBeforeConnecting) {
    struct Case {
        const wchar_t* server;
        const wchar_t* recipient;
        const wchar_t* sender;
        const wchar_t* subject;
    };
    const std::wstring address = m_Server.Address();
    const Case cases[] = {
        {L"127.0.0.1\r\nRSET", L"to@example.test", L"from@example.test", L"Report"},
        {address.c_str(), L"to@example.test>\r\nRCPT TO:<other@example.test", L"from@example.test",
         L"Report"},
        {address.c_str(), L"to@example.test", L"from@example.test\n", L"Report"},
        {address.c_str(), L"to@example.test", L"from@example.test", L"Report\r\nBcc: other@example.test"},
        {L"127.0.0.1:99999", L"to@example.test", L"from@example.test", L"Report"},
        {L"mail_server", L"to@example.test", L"from@example.test", L"Report"},
    };
    for (const Case& c : cases) {
        m_Log.Clear();
        m_Client->Send(c.server, c.recipient, c.sender, c.subject, L"text", L"");
        EXPECT_EQ(m_Client->GetState(), CSMTPClient::StateConnectingFailed) << &c - cases;
        EXPECT_EQ(m_Log.FindRecords(L"gui", L"nothing is sent").size(), 1u) << &c - cases;
    }
    m_Client->Abort();
    EXPECT_EQ(m_Server.GetConnectionCount(), 0);
}

TEST_F(SmtpClientTest, UnreadableAttachmentFailsBeforeAnythingIsSent) {
    SendAndWait(m_Folder.File("missing.xml"));
    EXPECT_EQ(m_Client->GetState(), CSMTPClient::StateTransferringFailed);
    EXPECT_TRUE(m_Log.HasRecord(L"gui", L"missing.xml"));
    EXPECT_EQ(m_Server.GetConnectionCount(), 0);
}

TEST_F(SmtpClientTest, ClosedPortFailsToConnect) {
    m_Client->Send(L"127.0.0.1:" + std::to_wstring(LoopbackSmtpServer::GetClosedPort()), L"to@example.test",
                   L"from@example.test", L"Report", L"text", L"");
    ASSERT_TRUE(WaitUntil([&] { return IsFinal(m_Client->GetState()); }));
    EXPECT_EQ(m_Client->GetState(), CSMTPClient::StateConnectingFailed);
}

TEST_F(SmtpClientTest, AbortWhileTheServerIsSilentCancels) {
    m_Server.SetReply("DATA", 0);  // no answer until released
    m_Client->Send(m_Server.Address(), L"to@example.test", L"from@example.test", L"Report", L"text", L"");
    ASSERT_TRUE(WaitUntil([&] {
        const auto sessions = m_Server.GetSessions();
        return !sessions.empty() && sessions[0].commands.size() == 4;
    }));
    m_Log.Clear();
    m_Client->Send(m_Server.Address(), L"to@example.test", L"from@example.test", L"Again", L"text", L"");
    EXPECT_TRUE(m_Log.HasRecord(L"gui", core::Warning, L"refused"));
    EXPECT_EQ(m_Client->GetState(), CSMTPClient::StateTransferring);
    m_Client->Abort();
    EXPECT_EQ(m_Client->GetState(), CSMTPClient::StateCancelled);
    m_Server.Release();
    EXPECT_EQ(m_Server.GetConnectionCount(), 1);
}

TEST_F(SmtpClientTest, AnnouncesChangesToItsParent) {
    class Parent : public CWidget {
    public:
        void OnChildAction(const std::wstring& event, CWidget*) override { events.push_back(event); }
        std::vector<std::wstring> events;
    };
    intrusive_ptr<Parent> parent(new Parent);
    parent->AddWidget(m_Client);
    SendAndWait();
    parent->UpdateTree();
    parent->UpdateTree();
    EXPECT_EQ(parent->events, std::vector<std::wstring>{L"changed"});
}

}  // namespace
}  // namespace brio::gui
