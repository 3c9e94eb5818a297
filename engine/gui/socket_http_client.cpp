#include "engine/gui/socket_http_client.h"

#include <cctype>

#include "engine/core/log.h"
#include "platform/net/tcp_connection.h"

namespace brio::gui {

namespace {

using platform::CTcpConnection;

// The answer is read in pieces of this size at most.
constexpr std::size_t PieceSize = 255;
// An answer whose head is longer is refused.
constexpr std::size_t MaxHeadSize = 65536;
constexpr int DefaultPort = 80;

bool EqualsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Status and Content-Length (-1 without one) of an answer's head; false when it is not HTTP.
bool ParseHead(const std::string& head, int& status, long long& length) {
    length = -1;
    std::size_t end = head.find("\r\n");
    const std::string line = head.substr(0, end);
    if (line.compare(0, 5, "HTTP/") != 0) return false;
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || line.size() < space + 4) return false;
    status = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
        status = status * 10 + (line[i] - '0');
    }
    while (end != std::string::npos) {
        const std::size_t start = end + 2;
        end = head.find("\r\n", start);
        const std::string field = head.substr(start, end == std::string::npos ? end : end - start);
        const std::size_t colon = field.find(':');
        if (colon == std::string::npos || !EqualsNoCase(Trim(field.substr(0, colon)), "content-length"))
            continue;
        const std::string value = Trim(field.substr(colon + 1));
        if (value.empty() || value.size() > 18) return false;
        length = 0;
        for (char c : value) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            length = length * 10 + (c - '0');
        }
    }
    return true;
}

}  // namespace

void CSocketHTTPClient::HTTPSend() {
    SetState(StateConnecting);
    const HttpUrl& url = GetUrl();
    if (url.scheme != "http") {
        GetLog().LogFormat(core::Warning, "CSocketHTTPClient: \"%s\" URLs are not served over sockets",
                           url.scheme.c_str());
        SetState(StateConnectingFailed);
        return;
    }
    const std::string hostPort =
        url.port == DefaultPort ? url.host : url.host + ":" + std::to_string(url.port);
    std::string peer = url.host;
    int peerPort = url.port;
    std::string target = url.path;
    if (GetProxy(peer, peerPort)) target = "http://" + hostPort + url.path;

    CTcpConnection connection(&GetAbortFlag());
    const auto failed = [this](CTcpConnection::Result result, int state) {
        SetState(result == CTcpConnection::Aborted ? StateCancelled : state);
    };
    CTcpConnection::Result result = connection.Connect(peer, peerPort);
    if (result != CTcpConnection::Ok) return failed(result, StateConnectingFailed);
    SetState(StateConnectingSuccessful);
    SetState(StateTransferring);

    const std::string& body = GetBody();
    std::string request =
        (body.empty() ? "GET " : "POST ") + target + " HTTP/1.0\r\nHost: " + hostPort + "\r\n";
    if (!body.empty())
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n";
    request += "Connection: close\r\n\r\n" + body;
    result = connection.Send(request);
    if (result != CTcpConnection::Ok) return failed(result, StateTransferringFailed);

    // The head, then whatever of the body came with it.
    std::string received;
    std::size_t headEnd = std::string::npos;
    char piece[PieceSize];
    while (headEnd == std::string::npos) {
        std::size_t count = 0;
        result = connection.Receive(piece, sizeof(piece), count);
        if (result != CTcpConnection::Ok || received.size() > MaxHeadSize)
            return failed(result, StateTransferringFailed);
        received.append(piece, count);
        headEnd = received.find("\r\n\r\n");
    }
    int status = 0;
    long long length = -1;
    if (!ParseHead(received.substr(0, headEnd), status, length) || status / 100 != 2 || !BeginBody(length))
        return SetState(StateTransferringFailed);

    long long remaining = length;
    std::string first = received.substr(headEnd + 4);
    if (length >= 0 && static_cast<long long>(first.size()) > length)
        first.resize(static_cast<std::size_t>(length));
    if (!AppendBody(first.data(), first.size())) return SetState(StateTransferringFailed);
    remaining -= static_cast<long long>(first.size());
    while (length < 0 || remaining > 0) {
        std::size_t wanted = sizeof(piece);
        if (length >= 0 && remaining < static_cast<long long>(wanted))
            wanted = static_cast<std::size_t>(remaining);
        std::size_t count = 0;
        result = connection.Receive(piece, wanted, count);
        if (result == CTcpConnection::Closed) break;  // FinishBody tells a short body
        if (result != CTcpConnection::Ok) return failed(result, StateTransferringFailed);
        if (!AppendBody(piece, count)) return SetState(StateTransferringFailed);
        remaining -= static_cast<long long>(count);
    }
    FinishBody();
}

}  // namespace brio::gui
