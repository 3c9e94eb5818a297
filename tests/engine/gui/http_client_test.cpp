#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/socket_http_client.h"
#include "engine/gui/win_http_client.h"
#include "platform/fake/http_library.h"
#include "support/log_service.h"
#include "support/loopback_servers.h"
#include "support/temp_dir.h"

namespace brio::gui {
namespace {

using boost::intrusive_ptr;
using test::HttpReply;
using test::LoopbackHttpServer;
using test::WaitUntil;

TEST(HttpUrl, ParsesAsTheClientsRequestIt) {
    struct Case {
        const wchar_t* url;
        bool ok;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {L"http://updates.example.com/tarn/versions.xml", true, "http", "updates.example.com", 80,
         "/tarn/versions.xml"},
        {L"updates.example.com", true, "http", "updates.example.com", 80, "/"},
        {L"HTTP://My-Host.example:8080", true, "http", "My-Host.example", 8080, "/"},
        {L"https://secure.example/x", true, "https", "secure.example", 443, "/x"},
        {L"https://secure.example:8443/x", true, "https", "secure.example", 8443, "/x"},
        {L"http://host/dir\\a file.xml", true, "http", "host", 80, "/dir/a%20file.xml"},
        {L"http://host?q=1#part", true, "http", "host", 80, "/?q=1"},
        {L"http://host/\u00e4", true, "http", "host", 80, "/%C3%A4"},
        {L"http://host:65535/", true, "http", "host", 65535, "/"},
        {L"http:///path", false, "", "", 0, ""},
        {L"http://ho_st/", false, "", "", 0, ""},
        {L"http://user@host/", false, "", "", 0, ""},
        {L"http://host:/", false, "", "", 0, ""},
        {L"http://host:0/", false, "", "", 0, ""},
        {L"http://host:65536/", false, "", "", 0, ""},
        {L"http://host:80x/", false, "", "", 0, ""},
        {L"ftp://host/file", false, "", "", 0, ""},
        {L"http://host/a\r\nX-Injected: 1", false, "", "", 0, ""},
        {L"http://host/a\tb", false, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        HttpUrl url;
        const std::string name(c.url, c.url + std::wcslen(c.url));
        ASSERT_EQ(ParseHttpUrl(c.url, url), c.ok) << name;
        if (!c.ok) continue;
        EXPECT_EQ(url.scheme, c.scheme) << name;
        EXPECT_EQ(url.host, c.host) << name;
        EXPECT_EQ(url.port, c.port) << name;
        EXPECT_EQ(url.path, c.path) << name;
    }
}

// Records the child actions it receives.
class Parent : public CWidget {
public:
    Parent() : CWidget(L"parent") {}
    void OnChildAction(const std::wstring& event, CWidget* sender) override {
        events.push_back(event);
        senders.push_back(sender);
    }
    std::vector<std::wstring> events;
    std::vector<CWidget*> senders;
};

std::string ReadFile(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

bool IsFinal(int state) {
    return state == CBaseHTTPClient::StateConnectingFailed ||
           state == CBaseHTTPClient::StateTransferringFailed ||
           state == CBaseHTTPClient::StateTransferringSuccessful || state == CBaseHTTPClient::StateCancelled;
}

std::string Pattern(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>('a' + i % 26);
    return bytes;
}

// Takes the proxy variables away for a test and puts them back afterwards.
class ScopedProxyVariables {
public:
    ScopedProxyVariables() {
        for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
            const char* value = std::getenv(name);
            m_Saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~ScopedProxyVariables() {
        const char* names[] = {"http_proxy", "HTTP_PROXY"};
        for (int i = 0; i < 2; ++i)
            if (m_Saved[i])
                ::setenv(names[i], m_Saved[i]->c_str(), 1);
            else
                ::unsetenv(names[i]);
    }

private:
    std::vector<std::optional<std::string>> m_Saved;
};

struct Transport {
    const char* name;
    std::function<CBaseHTTPClient*(bool useSystemProxy)> make;
};

void PrintTo(const Transport& transport, std::ostream* out) {
    *out << transport.name;
}

class HttpClientTest : public ::testing::TestWithParam<Transport> {
protected:
    intrusive_ptr<CBaseHTTPClient> Make(bool useSystemProxy = false) {
        return GetParam().make(useSystemProxy);
    }
    std::wstring Target() const { return m_Folder.File("versions.xml"); }
    // A background Get whose answer stops after a tenth of its body until the server is released.
    void StartStalledGet(CBaseHTTPClient& client) {
        HttpReply slow{200, Pattern(1000)};
        slow.stallAfter = 100;
        m_Server.SetReply("/slow", slow);
        client.Get(m_Server.Url("/slow"), Target(), true);
        ASSERT_TRUE(WaitUntil([&] { return client.GetProgress() > 0.0f; }));
    }

    test::LogService& m_Log = test::LogService::Instance();  // before anything logs
    ScopedProxyVariables m_Proxy;
    test::TempDir m_Folder{"http_client"};
    LoopbackHttpServer m_Server;
};

TEST_P(HttpClientTest, BackgroundGetWritesTheBodyAndAnnouncesToTheParent) {
    const std::string body = Pattern(1000);  // several pieces
    m_Server.SetReply("/versions.xml", {200, body});
    intrusive_ptr<Parent> parent(new Parent);
    intrusive_ptr<CBaseHTTPClient> client = Make();
    parent->AddWidget(client);
    client->Get(m_Server.Url("/versions.xml"), Target(), true);
    ASSERT_TRUE(WaitUntil([&] {
        parent->UpdateTree();
        return IsFinal(client->GetState());
    }));
    client->Abort();  // returns once the worker ended
    parent->UpdateTree();

    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateTransferringSuccessful);
    EXPECT_EQ(client->GetProgress(), 1.0f);
    EXPECT_EQ(ReadFile(Target()), body);
    EXPECT_EQ(FilesIn(m_Folder.Path()), std::vector<std::string>{"versions.xml"});
    ASSERT_FALSE(parent->events.empty());
    EXPECT_EQ(parent->events.back(), L"changed");
    EXPECT_EQ(parent->senders.back(), client.get());
    const std::size_t announced = parent->events.size();
    parent->UpdateTree();
    EXPECT_EQ(parent->events.size(), announced) << "one announcement per change";

    const auto requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/versions.xml");
    EXPECT_EQ(requests[0].Header("Content-Type"), "");
}

TEST_P(HttpClientTest, PausedClientAnnouncesOnlyAfterResuming) {
    m_Server.SetReply("/versions.xml", {200, "<versions/>"});
    intrusive_ptr<Parent> parent(new Parent);
    intrusive_ptr<CBaseHTTPClient> client = Make();
    parent->AddWidget(client);
    client->Get(m_Server.Url("/versions.xml"), Target(), true);
    client->Pause(true);
    ASSERT_TRUE(WaitUntil([&] {
        parent->UpdateTree();
        return IsFinal(client->GetState());
    }));
    client->Abort();
    parent->UpdateTree();
    EXPECT_TRUE(parent->events.empty());
    EXPECT_EQ(ReadFile(Target()), "<versions/>");

    client->Pause(false);
    parent->UpdateTree();
    parent->UpdateTree();
    EXPECT_EQ(parent->events, std::vector<std::wstring>{L"changed"});
}

TEST_P(HttpClientTest, OnlyAWhole2xxAnswerReplacesTheTarget) {
    const std::string body = Pattern(600);
    HttpReply withoutLength{200, body};
    withoutLength.withLength = false;
    HttpReply empty{204, ""};
    empty.withLength = false;
    HttpReply shortBody{200, body};
    shortBody.closeAfter = 300;
    struct Case {
        const char* name;
        HttpReply reply;
        int state;
    };
    const Case cases[] = {
        {"200 with length", {200, body}, CBaseHTTPClient::StateTransferringSuccessful},
        {"200 read to the end", withoutLength, CBaseHTTPClient::StateTransferringSuccessful},
        {"204 without body", empty, CBaseHTTPClient::StateTransferringSuccessful},
        {"404", {404, "missing"}, CBaseHTTPClient::StateTransferringFailed},
        {"500", {500, "broken"}, CBaseHTTPClient::StateTransferringFailed},
        {"body shorter than its length", shortBody, CBaseHTTPClient::StateTransferringFailed},
    };
    intrusive_ptr<CBaseHTTPClient> client = Make();
    for (const Case& c : cases) {
        WriteFile(Target(), "old");
        const std::string path = std::string("/") + std::to_string(&c - cases);
        m_Server.SetReply(path, c.reply);
        client->Get(m_Server.Url(path), Target(), false);
        EXPECT_EQ(client->GetState(), c.state) << c.name;
        const bool ok = c.state == CBaseHTTPClient::StateTransferringSuccessful;
        EXPECT_EQ(ReadFile(Target()), ok ? c.reply.body : "old") << c.name;
        EXPECT_EQ(client->GetProgress() == 1.0f, ok) << c.name;
        EXPECT_EQ(FilesIn(m_Folder.Path()).size(), 1u) << c.name << ": no temporary file stays";
    }
}

TEST_P(HttpClientTest, ClosedPortFailsToConnect) {
    intrusive_ptr<CBaseHTTPClient> client = Make();
    const int port = LoopbackHttpServer::GetClosedPort();
    client->Get(L"http://127.0.0.1:" + std::to_wstring(port) + L"/versions.xml", Target(), false);
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateConnectingFailed);
    EXPECT_FALSE(std::filesystem::exists(Target()));
}

TEST_P(HttpClientTest, AbortDuringASlowAnswerCancelsAndWaitsForTheWorker) {
    intrusive_ptr<CBaseHTTPClient> client = Make();
    ASSERT_NO_FATAL_FAILURE(StartStalledGet(*client));
    client->Abort();
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateCancelled);
    EXPECT_LT(client->GetProgress(), 1.0f);
    EXPECT_TRUE(FilesIn(m_Folder.Path()).empty());
    m_Server.Release();
}

TEST_P(HttpClientTest, SecondRequestWhileBusyIsRefused) {
    m_Server.SetReply("/other", {200, "other"});
    intrusive_ptr<CBaseHTTPClient> client = Make();
    ASSERT_NO_FATAL_FAILURE(StartStalledGet(*client));
    m_Log.Clear();
    client->Post(m_Server.Url("/other"), L"a=1", m_Folder.File("other.xml"), true);
    EXPECT_TRUE(m_Log.HasRecord(L"gui", core::Warning, L"refused"));
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateTransferring);
    m_Server.Release();  // the server closes after its stall: the first body ends short
    client->Abort();
    EXPECT_EQ(m_Server.GetRequests().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_Folder.File("other.xml")));
}

TEST_P(HttpClientTest, DestroyingARunningClientStopsItsWorker) {
    intrusive_ptr<CBaseHTTPClient> client = Make();
    ASSERT_NO_FATAL_FAILURE(StartStalledGet(*client));
    client.reset();
    EXPECT_TRUE(FilesIn(m_Folder.Path()).empty());
}

TEST_P(HttpClientTest, PostSendsFormDataAndAnEmptyPostIsAGet) {
    m_Server.SetReply("/form", {200, "ok"});
    intrusive_ptr<CBaseHTTPClient> client = Make();
    client->Post(m_Server.Url("/form"), L"name=Tarn&score=12", Target(), false);
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateTransferringSuccessful);
    client->Post(m_Server.Url("/form"), L"", Target(), false);
    client->Get(m_Server.Url("/form"), Target(), false);

    const auto requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, "name=Tarn&score=12");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, requests[2].target);
    EXPECT_EQ(requests[1].headers, requests[2].headers);
    EXPECT_EQ(requests[1].body, "");
}

TEST_P(HttpClientTest, PathReachesTheServerEncoded) {
    m_Server.SetReply("/dir/a%20file.xml", {200, "found"});
    intrusive_ptr<CBaseHTTPClient> client = Make();
    client->Get(m_Server.Url("/dir\\a file.xml"), Target(), false);
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateTransferringSuccessful);
    EXPECT_EQ(ReadFile(Target()), "found");
}

TEST_P(HttpClientTest, ControlCharacterInThePathRefusesTheRequest) {
    intrusive_ptr<CBaseHTTPClient> client = Make();
    m_Log.Clear();
    client->Get(m_Server.Url("/a\r\nX-Injected: 1"), Target(), true);
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateConnectingFailed);
    EXPECT_EQ(m_Log.FindRecords(L"gui", L"is not a URL").size(), 1u);
    client->Abort();
    EXPECT_EQ(m_Server.GetConnectionCount(), 0);
}

TEST_P(HttpClientTest, SystemProxyIsUsedOnlyWhenAsked) {
    LoopbackHttpServer proxy;
    const std::string direct = "/versions.xml";
    const std::string absolute = "http://127.0.0.1:" + std::to_string(m_Server.GetPort()) + direct;
    m_Server.SetReply(direct, {200, "direct"});
    proxy.SetReply(absolute, {200, "proxied"});
    ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.GetPort()) + "/").c_str(), 1);

    intrusive_ptr<CBaseHTTPClient> client = Make(true);
    client->Get(m_Server.Url(direct), Target(), false);
    EXPECT_EQ(ReadFile(Target()), "proxied");
    client = Make(false);
    client->Get(m_Server.Url(direct), Target(), false);
    EXPECT_EQ(ReadFile(Target()), "direct");
    EXPECT_EQ(proxy.GetRequests().size(), 1u);
    EXPECT_EQ(m_Server.GetRequests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Transports, HttpClientTest,
    ::testing::Values(
        Transport{"Socket", [](bool proxy) { return new CSocketHTTPClient(L"http_client", proxy); }},
        Transport{"Curl", [](bool proxy) { return new CWinHTTPClient(L"http_client", proxy); }}),
    [](const ::testing::TestParamInfo<Transport>& info) { return std::string(info.param.name); });

TEST(SocketHttpClient, RefusesHttps) {
    test::LogService& log = test::LogService::Instance();
    log.Clear();
    intrusive_ptr<CBaseHTTPClient> client(new CSocketHTTPClient(L"http_client", false));
    client->Get(L"https://127.0.0.1:1/versions.xml", L"unused.xml", false);
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateConnectingFailed);
    EXPECT_TRUE(log.HasRecord(L"gui", L"https"));
}

TEST(CurlHttpClient, FollowsRedirects) {
    ScopedProxyVariables proxy;
    test::TempDir folder("http_client");
    LoopbackHttpServer server;
    HttpReply moved{302, "moved"};
    moved.location = "/final.xml";
    server.SetReply("/versions.xml", moved);
    server.SetReply("/final.xml", {200, "<versions/>"});
    intrusive_ptr<CBaseHTTPClient> client(new CWinHTTPClient(L"http_client", false));
    client->Get(server.Url("/versions.xml"), folder.File("v.xml"), false);
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateTransferringSuccessful);
    EXPECT_EQ(ReadFile(folder.File("v.xml")), "<versions/>");
}

TEST(BaseHttpClient, WithoutTransportFailsAndStaysUsable) {
    intrusive_ptr<CBaseHTTPClient> client(new CBaseHTTPClient(L"http_client", false));
    client->Abort();  // never started: returns at once
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateConnecting);
    client->Get(L"http://127.0.0.1:1/versions.xml", L"unused.xml", true);
    client->Abort();
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateConnectingFailed);
    client->Get(L"http://127.0.0.1:1/versions.xml", L"unused.xml", false);
    EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateConnectingFailed);
}

TEST(CreateHttpClient, PicksTheSystemLibraryWhenItInitialised) {
    platform::CFakeHttpLibrary library;
    platform::ScopedHttpLibrary installed(library);
    for (bool available : {true, false}) {
        library.available = available;
        intrusive_ptr<CBaseHTTPClient> client(CreateHTTPClient(L"http_client", true));
        EXPECT_EQ(client->GetId(), L"http_client");
        EXPECT_EQ(dynamic_cast<CWinHTTPClient*>(client.get()) != nullptr, available);
        EXPECT_EQ(dynamic_cast<CSocketHTTPClient*>(client.get()) != nullptr, !available);
    }
}

TEST(CreateHttpClient, ClientMadeAndUsedOnAnotherThreadFetchesInTheForeground) {
    ScopedProxyVariables variables;
    test::TempDir folder("http_client");
    LoopbackHttpServer server;
    server.SetReply("/versions.xml", {200, "<versions/>"});
    int state = -1;
    bool system = false;
    std::thread checker([&] {
        intrusive_ptr<CBaseHTTPClient> client(CreateHTTPClient(L"http_client", true));
        system = dynamic_cast<CWinHTTPClient*>(client.get()) != nullptr;
        client->Get(server.Url("/versions.xml"), folder.File("versions.xml.tmp"), false);
        state = client->GetState();
    });
    checker.join();
    EXPECT_TRUE(system) << "libcurl initialised";
    EXPECT_EQ(state, CBaseHTTPClient::StateTransferringSuccessful);
    EXPECT_EQ(ReadFile(folder.File("versions.xml.tmp")), "<versions/>");
}

TEST(CreateHttpClient, SystemLibraryGetsTheRequestAndNoProxyUnlessAsked) {
    ScopedProxyVariables variables;
    ::setenv("http_proxy", "proxy.example:3128", 1);
    platform::CFakeHttpLibrary library;
    platform::ScopedHttpLibrary installed(library);
    library.outcome = platform::HttpOutcome::NotConnected;
    for (bool useSystemProxy : {true, false}) {
        intrusive_ptr<CBaseHTTPClient> client(CreateHTTPClient(L"http_client", useSystemProxy));
        client->Post(L"http://updates.example.com/check", L"v=1.4", L"unused.xml", false);
        EXPECT_EQ(client->GetState(), CBaseHTTPClient::StateConnectingFailed);
    }
    const auto requests = library.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "http://updates.example.com:80/check");
    EXPECT_EQ(requests[0].body, "v=1.4");
    EXPECT_EQ(requests[0].proxy, "proxy.example:3128");
    EXPECT_EQ(requests[1].proxy, "");
}

}  // namespace
}  // namespace brio::gui
