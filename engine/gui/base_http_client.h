// The HTTP client widget: Get and Post fetch a URL into a file, on a worker thread of their own or on
// the calling thread. The state and progress are polled with GetState and GetProgress; while the
// client has a parent and is not paused, its widget update raises "changed" to the parent after every
// change. The transports are CSocketHTTPClient and CWinHTTPClient; CreateHTTPClient picks one.
#pragma once

#include <memory>
#include <string>

#include "engine/gui/transfer_worker.h"
#include "engine/gui/widget.h"
#include "platform/atomic_file.h"

namespace brio::gui {

/// A URL as the clients read it: [scheme "://"] host [":" port] [path].
struct HttpUrl {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // letters, digits, '-' and '.'
    int port = 80;       // 443 for "https" without a port
    std::string path;    // "/" when empty; a space as "%20", a backslash as "/", other bytes above
                         // 127 of its UTF-8 form %-encoded
};

/// False for an empty host, a bad port, a path that does not start with '/' or '?', a control
/// character in the path, or a scheme other than http and https.
bool ParseHttpUrl(const std::wstring& url, HttpUrl& out);

class CBaseHTTPClient : public CWidget {
public:
    enum State {
        StateConnecting = 0,
        StateConnectingFailed = 1,
        StateConnectingSuccessful = 2,
        StateTransferring = 3,
        StateTransferringFailed = 4,
        StateTransferringSuccessful = 5,
        StateCancelled = 6,
    };

    /// A client without a transport: its requests end in StateConnectingFailed. Touches nothing of
    /// the main thread, so it may be made and used on any thread.
    CBaseHTTPClient(const std::wstring& id, bool useSystemProxy);
    /// Aborts a running transfer and waits for it.
    ~CBaseHTTPClient() override;

    /// Requests the URL and, on a 2xx answer received whole, writes its body to the file (created
    /// or replaced at once, never left half-written). With background false the request runs on the
    /// calling thread and the call returns when it has ended. Refused with a log line while busy.
    void Get(const std::wstring& url, const std::wstring& file, bool background);
    /// As Get, with a non-empty body sent as form data; an empty body makes it a Get.
    void Post(const std::wstring& url, const std::wstring& body, const std::wstring& file, bool background);
    /// Stops the running transfer (StateCancelled) and returns once its worker has ended.
    void Abort() { m_Worker.Abort(); }
    /// True holds back the "changed" announcements; the transfer goes on.
    void Pause(bool pause) { m_Worker.Pause(pause); }
    int GetState() const { return m_Worker.GetState(); }
    /// Share of the body received, 0..1.
    float GetProgress() const { return m_Worker.GetProgress(); }

    /// Announces a change to the parent.
    void DoUpdate() override { m_Worker.Announce(*this); }

protected:
    /// The transfer, on the worker thread or the caller's; the base has no transport.
    virtual void HTTPSend();

    // For the transports, while HTTPSend runs.
    const HttpUrl& GetUrl() const { return m_Url; }
    /// The request body in UTF-8; empty for a GET.
    const std::string& GetBody() const { return m_Body; }
    /// The proxy to go through: false for none (not asked for, or none set).
    bool GetProxy(std::string& host, int& port) const;
    void SetState(int state) { m_Worker.SetState(state); }
    /// Limited to 0..1.
    void SetProgress(float progress) { m_Worker.SetProgress(progress); }
    bool IsAborted() const { return m_Worker.IsAborted(); }
    const std::atomic<bool>& GetAbortFlag() const { return m_Worker.GetAbortFlag(); }

    /// The answer's body goes to a temporary file beside the target: false (logged) when it cannot
    /// be made. length -1 when unknown: the progress then stays 0 until the end.
    bool BeginBody(long long length);
    /// False when the file cannot take it.
    bool AppendBody(const char* data, std::size_t size);
    /// Puts the received body in place of the target: StateTransferringSuccessful with progress 1, or
    /// StateTransferringFailed when the body is short of its length or the file fails.
    void FinishBody();

private:
    void Request(const char* caller, const std::wstring& url, const std::wstring& body,
                 const std::wstring& file, bool background);

    CTransferWorker m_Worker;
    bool m_UseSystemProxy;
    HttpUrl m_Url;
    std::string m_Body;
    std::wstring m_File;
    // The answer's body on its way to the file; dropped (its temporary file removed) after each request.
    std::unique_ptr<platform::CAtomicFile> m_Target;
    long long m_Length = -1;
    long long m_Received = 0;
};

/// A new client on the system HTTP library when it initialised, else on sockets; nobody owns it
/// (hand it to a counted pointer or a parent).
CBaseHTTPClient* CreateHTTPClient(const std::wstring& id, bool useSystemProxy);

}  // namespace brio::gui
