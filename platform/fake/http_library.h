// An HTTP library without a network for unit tests: it records every request and answers each with
// the outcome, status and body a test set. Install it with ScopedHttpLibrary.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/net/http_library.h"

namespace brio::platform {

class CFakeHttpLibrary : public CHttpLibrary {
public:
    bool IsAvailable() override { return available; }

    HttpOutcome Perform(const HttpRequest& request, IHttpReceiver& receiver) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Requests.push_back(request);
        }
        if (outcome == HttpOutcome::NotConnected) return outcome;
        receiver.OnConnected();
        if (outcome != HttpOutcome::Complete) return outcome;
        if (!receiver.OnResponse(status, static_cast<long long>(body.size()))) return HttpOutcome::Broken;
        if (!body.empty() && !receiver.OnBody(body.data(), body.size())) return HttpOutcome::Broken;
        return HttpOutcome::Complete;
    }

    std::vector<HttpRequest> GetRequests() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }

    // What tests set (before a request starts).
    bool available = true;
    HttpOutcome outcome = HttpOutcome::Complete;
    int status = 200;
    std::string body;

private:
    std::mutex m_Mutex;
    std::vector<HttpRequest> m_Requests;
};

/// Installs an HTTP library for the lifetime of the guard and puts the previous one back.
class ScopedHttpLibrary {
public:
    explicit ScopedHttpLibrary(CHttpLibrary& library) : m_Previous(SetHttpLibrary(&library)) {}
    ~ScopedHttpLibrary() { SetHttpLibrary(m_Previous); }
    ScopedHttpLibrary(const ScopedHttpLibrary&) = delete;
    ScopedHttpLibrary& operator=(const ScopedHttpLibrary&) = delete;

private:
    CHttpLibrary* m_Previous;
};

}  // namespace brio::platform
