#include "support/loopback_servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>

namespace brio::test {

namespace {

constexpr int MaxConnections = 32;
constexpr int ReceiveTimeoutSeconds = 10;
constexpr auto ReleaseTimeout = std::chrono::seconds(20);

// A socket bound to 127.0.0.1 on a free port; -1 on failure.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

LoopbackServer::LoopbackServer() {
    m_Listener = BindLoopback(m_Port);
    if (m_Listener >= 0 && ::listen(m_Listener, 16) != 0) {
        ::close(m_Listener);
        m_Listener = -1;
    }
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

int LoopbackServer::GetClosedPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

void LoopbackServer::Release() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Released = true;
    m_ReleaseSignal.notify_all();
}

void LoopbackServer::Start() {
    if (m_Listener >= 0) m_Acceptor = std::thread([this] { AcceptLoop(); });
}

void LoopbackServer::Stop() {
    if (m_Stopping.exchange(true)) return;
    Release();
    if (m_Acceptor.joinable()) m_Acceptor.join();
    for (std::thread& worker : m_Workers) worker.join();
    if (m_Listener >= 0) ::close(m_Listener);
}

void LoopbackServer::AcceptLoop() {
    while (!m_Stopping && m_Connections < MaxConnections) {
        pollfd entry{m_Listener, POLLIN, 0};
        if (::poll(&entry, 1, 10) <= 0) continue;
        const int socket = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        timeval timeout{ReceiveTimeoutSeconds, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ++m_Connections;
        m_Workers.emplace_back([this, socket] {
            Serve(socket);
            ::close(socket);
        });
    }
}

bool LoopbackServer::ReadUntil(int socket, std::string& buffer, const std::string& marker) {
    while (buffer.find(marker) == std::string::npos) {
        char piece[1024];
        const ssize_t n = ::recv(socket, piece, sizeof(piece), 0);
        if (n <= 0) return false;
        buffer.append(piece, static_cast<std::size_t>(n));
    }
    return true;
}

bool LoopbackServer::SendAll(int socket, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void LoopbackServer::WaitForRelease() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_ReleaseSignal.wait_for(lock, ReleaseTimeout, [this] { return m_Released; });
}

std::string HttpRequestRecord::Header(const std::string& name) const {
    for (const std::string& line : headers) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(line.substr(0, colon)) == Lower(name)) {
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return std::string();
}

LoopbackHttpServer::LoopbackHttpServer() {
    Start();
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

void LoopbackHttpServer::SetReply(const std::string& target, const HttpReply& reply) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Replies[target] = reply;
}

std::vector<HttpRequestRecord> LoopbackHttpServer::GetRequests() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

std::wstring LoopbackHttpServer::Url(const std::string& path) const {
    const std::string url = "http://127.0.0.1:" + std::to_string(GetPort()) + path;
    return std::wstring(url.begin(), url.end());
}

void LoopbackHttpServer::Serve(int socket) {
    std::string received;
    if (!ReadUntil(socket, received, "\r\n\r\n")) return;
    const std::size_t headEnd = received.find("\r\n\r\n");
    HttpRequestRecord request;
    std::size_t lineEnd = received.find("\r\n");
    const std::string line = received.substr(0, lineEnd);
    const std::size_t space = line.find(' ');
    request.method = line.substr(0, space);
    request.target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
    while (lineEnd < headEnd) {
        const std::size_t next = received.find("\r\n", lineEnd + 2);
        request.headers.push_back(received.substr(lineEnd + 2, next - lineEnd - 2));
        lineEnd = next;
    }
    const std::string length = request.Header("Content-Length");
    const std::size_t bodyLength = length.empty() ? 0 : std::stoul(length);
    request.body = received.substr(headEnd + 4);
    while (request.body.size() < bodyLength) {
        char piece[1024];
        const ssize_t n = ::recv(socket, piece, sizeof(piece), 0);
        if (n <= 0) break;
        request.body.append(piece, static_cast<std::size_t>(n));
    }

    HttpReply reply;
    reply.status = 404;
    reply.body = "not here";
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
        const auto found = m_Replies.find(request.target);
        if (found != m_Replies.end()) reply = found->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\nConnection: close\r\n";
    if (reply.withLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
    if (!SendAll(socket, head + "\r\n")) return;
    const std::size_t stop = std::min(reply.stallAfter, reply.closeAfter);
    if (!SendAll(socket, reply.body.substr(0, stop))) return;
    if (reply.stallAfter != std::string::npos && reply.stallAfter == stop) WaitForRelease();
}

LoopbackSmtpServer::LoopbackSmtpServer() {
    Start();
}

LoopbackSmtpServer::~LoopbackSmtpServer() {
    Stop();
}

void LoopbackSmtpServer::SetReply(const std::string& step, int code) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Replies[step] = code;
}

std::vector<SmtpSession> LoopbackSmtpServer::GetSessions() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Sessions;
}

std::wstring LoopbackSmtpServer::Address() const {
    const std::string address = "127.0.0.1:" + std::to_string(GetPort());
    return std::wstring(address.begin(), address.end());
}

int LoopbackSmtpServer::ReplyTo(const std::string& step, int standard) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Replies.find(step);
    return found == m_Replies.end() ? standard : found->second;
}

void LoopbackSmtpServer::Serve(int socket) {
    std::size_t index = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        index = m_Sessions.size();
        m_Sessions.emplace_back();
    }
    // Sends the reply; false when the server is to wait and close instead.
    const auto reply = [&](const std::string& step, int standard) {
        const int code = ReplyTo(step, standard);
        if (code == 0) {
            WaitForRelease();
            return false;
        }
        std::string text = std::to_string(code) + " loopback\r\n";
        if (step == "EHLO" && code == 250) text = "250-loopback\r\n250 8BITMIME\r\n";
        return SendAll(socket, text);
    };
    if (!reply("GREETING", 220)) return;
    std::string buffer;
    while (ReadUntil(socket, buffer, "\r\n")) {
        const std::size_t end = buffer.find("\r\n");
        const std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Sessions[index].commands.push_back(line);
        }
        const std::string verb = Upper(line.substr(0, line.find_first_of(" :")));
        const int standard = verb == "DATA" ? 354 : verb == "QUIT" ? 221 : 250;
        const int code = ReplyTo(verb, standard);
        if (!reply(verb, standard)) return;
        if (verb == "QUIT") return;
        if (verb != "DATA" || code != 354) continue;
        buffer.insert(0, "\r\n");  // the message's first line follows the command's line end
        if (!ReadUntil(socket, buffer, "\r\n.\r\n")) return;
        const std::size_t dot = buffer.find("\r\n.\r\n");
        std::string message = buffer.substr(2, dot);  // with its last line end
        buffer.erase(0, dot + 5);
        for (std::size_t at = message.find("\r\n.."); at != std::string::npos;
             at = message.find("\r\n..", at + 3))
            message.erase(at + 2, 1);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Sessions[index].message = message;
        }
        if (!reply("MESSAGE", 250)) return;
    }
}

}  // namespace brio::test
