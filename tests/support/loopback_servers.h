// Tiny HTTP and SMTP servers for the network client tests. Each listens on a port of its own on
// 127.0.0.1 only, serves a bounded number of connections, and gives up on a silent client after a
// few seconds, so no test can reach another address or hang on a server.
//
//     LoopbackHttpServer http;
//     http.SetReply("/versions.xml", {200, "<versions/>"});
//     client->Get(http.Url("/versions.xml"), file, false);
//     EXPECT_EQ(http.GetRequests()[0].method, "GET");
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace brio::test {

/// Polls the condition until it holds; false after timeoutMs (a guard against hangs, not a bound).
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 120000);

/// The listening part: accepts on 127.0.0.1 and serves each connection on a thread of its own.
class LoopbackServer {
public:
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    virtual ~LoopbackServer();

    int GetPort() const { return m_Port; }
    /// Connections accepted so far.
    int GetConnectionCount() const { return m_Connections; }
    /// A port of 127.0.0.1 that nothing listens on.
    static int GetClosedPort();
    /// Ends every wait a reply was told to make (see the servers).
    void Release();

protected:
    LoopbackServer();
    /// Starts accepting; the last step of a server's constructor.
    void Start();
    /// Stops accepting and joins every connection; the first step of a server's destructor.
    void Stop();
    /// Serves one accepted connection (a blocking socket with a receive time-out).
    virtual void Serve(int socket) = 0;

    /// Reads until the buffer holds the marker; false when the client went away or stayed silent.
    static bool ReadUntil(int socket, std::string& buffer, const std::string& marker);
    static bool SendAll(int socket, const std::string& text);
    /// Waits until Release or Stop.
    void WaitForRelease();

    std::mutex m_Mutex;

private:
    void AcceptLoop();

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    std::atomic<int> m_Connections{0};
    bool m_Released = false;
    std::condition_variable m_ReleaseSignal;
    std::thread m_Acceptor;
    std::vector<std::thread> m_Workers;
};

struct HttpReply {
    HttpReply(int status = 200, std::string body = std::string()) : status(status), body(std::move(body)) {}

    int status;
    std::string body;
    /// Sends a Content-Length header.
    bool withLength = true;
    /// Body bytes sent before the server waits for Release and then closes (npos: all of them).
    std::size_t stallAfter = std::string::npos;
    /// Body bytes sent before the server closes (npos: all of them).
    std::size_t closeAfter = std::string::npos;
    /// Sent as a Location header when not empty.
    std::string location;
};

struct HttpRequestRecord {
    std::string method;
    std::string target;
    /// Header lines after the request line, as they came ("Name: value"), in order.
    std::vector<std::string> headers;
    std::string body;

    /// The value of the first header of that name (case ignored); empty when none.
    std::string Header(const std::string& name) const;
};

class LoopbackHttpServer : public LoopbackServer {
public:
    /// Answers 404 to every target without a reply.
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    /// The reply to a request target as it stands in the request line ("/a", or a proxy's full URL).
    void SetReply(const std::string& target, const HttpReply& reply);
    std::vector<HttpRequestRecord> GetRequests();
    /// "http://127.0.0.1:<port>" followed by the path, as a wide string for the clients.
    std::wstring Url(const std::string& path) const;

protected:
    void Serve(int socket) override;

private:
    std::map<std::string, HttpReply> m_Replies;
    std::vector<HttpRequestRecord> m_Requests;
};

struct SmtpSession {
    /// Command lines as they came, the message excluded.
    std::vector<std::string> commands;
    /// The message between DATA and the final dot, dot-stuffing undone.
    std::string message;
};

class LoopbackSmtpServer : public LoopbackServer {
public:
    /// Accepts every command: greeting 220, EHLO/HELO/MAIL/RCPT 250, DATA 354, the message 250, QUIT 221.
    LoopbackSmtpServer();
    ~LoopbackSmtpServer() override;

    /// The reply code to a step: "GREETING", a command verb ("EHLO", "RCPT", ...) or "MESSAGE" (after
    /// the final dot). Code 0 makes the server wait for Release and then close instead of replying.
    void SetReply(const std::string& step, int code);
    std::vector<SmtpSession> GetSessions();
    /// "127.0.0.1:<port>".
    std::wstring Address() const;

protected:
    void Serve(int socket) override;

private:
    int ReplyTo(const std::string& step, int standard);

    std::map<std::string, int> m_Replies;
    std::vector<SmtpSession> m_Sessions;
};

}  // namespace brio::test
