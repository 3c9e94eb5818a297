// The system HTTP library as the engine's HTTP client needs it: one request at a time per calling
// thread, the answer's body handed to a receiver piece by piece. GetHttpLibrary() is libcurl unless a
// test installed a fake (platform/fake/http_library.h).
#pragma once

#include <cstddef>
#include <string>

namespace brio::platform {

struct HttpRequest {
    /// Absolute "http://" or "https://" address, already encoded.
    std::string url;
    /// Non-empty: sent as a POST of form data; empty: a GET.
    std::string body;
    /// "host:port" of the proxy; empty: no proxy at all (the environment is not consulted).
    std::string proxy;
};

class IHttpReceiver {
public:
    virtual ~IHttpReceiver() = default;
    /// The connection stands; called once per request, before anything is sent.
    virtual void OnConnected() = 0;
    /// The final answer's status and body length (-1 when unknown), before any of its body.
    /// False stops the transfer.
    virtual bool OnResponse(int status, long long length) = 0;
    /// A piece of the final answer's body; false stops the transfer.
    virtual bool OnBody(const char* data, std::size_t size) = 0;
    /// Polled while the request runs; true stops it.
    virtual bool IsAborted() const = 0;
};

enum class HttpOutcome {
    NotConnected,  // no connection was made
    Broken,        // the exchange broke off, timed out or a receiver call returned false
    Aborted,       // the receiver asked to stop
    Complete,      // an answer arrived whole; OnResponse has been called
};

class CHttpLibrary {
public:
    virtual ~CHttpLibrary() = default;
    /// True when the library initialised for this process.
    virtual bool IsAvailable() = 0;
    /// Runs one request on the calling thread; any thread, several at a time.
    virtual HttpOutcome Perform(const HttpRequest& request, IHttpReceiver& receiver) = 0;
};

/// The process's library: libcurl, initialised on first use, unless a test installed another.
CHttpLibrary& GetHttpLibrary();
/// Installs a library (a test's fake) and returns the previous one; null goes back to libcurl.
/// Not while requests run.
CHttpLibrary* SetHttpLibrary(CHttpLibrary* library);

}  // namespace brio::platform
