#include "platform/net/tcp_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace brio::platform {

namespace {

// How often a wait looks at the abort flag.
constexpr int PollSliceMs = 20;

}  // namespace

CTcpConnection::Result CTcpConnection::Connect(const std::string& host, int port) {
    Close();
    if (host.empty() || port <= 0 || port > 65535) return Failed;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return Failed;
    Result result = Failed;
    for (addrinfo* address = found; address && result != Ok && result != Aborted;
         address = address->ai_next) {
        m_Socket = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                            address->ai_protocol);
        if (m_Socket < 0) continue;
        result = Ok;
        if (::connect(m_Socket, address->ai_addr, address->ai_addrlen) != 0) {
            result = errno == EINPROGRESS ? Wait(POLLOUT, NetConnectTimeoutMs) : Failed;
            int error = 0;
            socklen_t length = sizeof(error);
            if (result == Ok &&
                (::getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0))
                result = Failed;
        }
        if (result != Ok) Close();
    }
    ::freeaddrinfo(found);
    return result;
}

CTcpConnection::Result CTcpConnection::Send(const char* data, std::size_t size) {
    while (size > 0) {
        if (m_Socket < 0) return Failed;
        const Result ready = Wait(POLLOUT, NetIdleTimeoutMs);
        if (ready != Ok) return ready;
        const ssize_t sent = ::send(m_Socket, data, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return Failed;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return Ok;
}

CTcpConnection::Result CTcpConnection::Receive(char* buffer, std::size_t capacity, std::size_t& received) {
    received = 0;
    if (m_Socket < 0 || capacity == 0) return Failed;
    for (;;) {
        const Result ready = Wait(POLLIN, NetIdleTimeoutMs);
        if (ready != Ok) return ready;
        const ssize_t n = ::recv(m_Socket, buffer, capacity, 0);
        if (n > 0) {
            received = static_cast<std::size_t>(n);
            return Ok;
        }
        if (n == 0) return Closed;
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return Failed;
    }
}

void CTcpConnection::Close() {
    if (m_Socket >= 0) ::close(m_Socket);
    m_Socket = -1;
}

std::string CTcpConnection::GetLocalAddressLiteral() const {
    sockaddr_storage local{};
    socklen_t length = sizeof(local);
    char text[INET6_ADDRSTRLEN] = {};
    if (m_Socket >= 0 && ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
        if (local.ss_family == AF_INET &&
            ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&local)->sin_addr, text, sizeof(text)))
            return std::string("[") + text + "]";
        if (local.ss_family == AF_INET6 &&
            ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&local)->sin6_addr, text, sizeof(text)))
            return std::string("[IPv6:") + text + "]";
    }
    return "[127.0.0.1]";
}

CTcpConnection::Result CTcpConnection::Wait(short events, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (IsAborted()) return Aborted;
        pollfd entry{m_Socket, events, 0};
        const int n = ::poll(&entry, 1, PollSliceMs);
        if (n > 0) {
            // An error or hang-up still lets the following call report what happened.
            return Ok;
        }
        if (n < 0 && errno != EINTR) return Failed;
        if (std::chrono::steady_clock::now() >= deadline) return Failed;
    }
}

}  // namespace brio::platform
