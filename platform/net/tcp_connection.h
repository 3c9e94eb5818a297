// A client TCP connection over POSIX sockets for the engine's socket HTTP client and its SMTP client.
// Every wait polls in short slices so that an abort flag set by another thread ends it quickly, and
// each wait has a time limit (timeouts.h), so a silent peer never holds a worker for ever.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/net/timeouts.h"

namespace brio::platform {

class CTcpConnection {
public:
    enum Result { Ok, Closed, Failed, Aborted };

    /// abort (may be null) is polled during every wait; it must outlive the connection.
    explicit CTcpConnection(const std::atomic<bool>* abort = nullptr) : m_Abort(abort) {}
    CTcpConnection(const CTcpConnection&) = delete;
    CTcpConnection& operator=(const CTcpConnection&) = delete;
    ~CTcpConnection() { Close(); }

    /// Resolves the host (a name or a numeric address) and connects to the first address that
    /// accepts. Failed when none does; Aborted when the flag was raised first.
    Result Connect(const std::string& host, int port);
    /// Sends every byte; Failed when the peer stops taking them.
    Result Send(const char* data, std::size_t size);
    Result Send(const std::string& text) { return Send(text.data(), text.size()); }
    /// Receives at most capacity bytes (at least one on Ok); Closed when the peer ended the stream.
    Result Receive(char* buffer, std::size_t capacity, std::size_t& received);
    void Close();

    /// The local end as an address literal for a greeting: "[127.0.0.1]" or "[IPv6:::1]".
    std::string GetLocalAddressLiteral() const;

private:
    /// Waits until the socket is ready for the events; Failed on time-out.
    Result Wait(short events, int timeoutMs);
    bool IsAborted() const { return m_Abort && m_Abort->load(); }

    const std::atomic<bool>* m_Abort;
    int m_Socket = -1;
};

}  // namespace brio::platform
