// The HTTP library over libcurl: one easy handle per request, redirects followed within http and
// https, the proxy exactly as the request names it.
#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include "platform/net/http_library.h"
#include "platform/net/timeouts.h"

namespace brio::platform {

namespace {

constexpr long MaxRedirects = 10;

struct Transfer {
    IHttpReceiver* receiver = nullptr;
    CURL* handle = nullptr;
    bool connected = false;
    bool responded = false;
    bool stopped = false;  // a receiver call returned false
};

bool IsRedirect(CURL* handle, long status) {
    char* location = nullptr;
    return status >= 300 && status < 400 &&
           curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location;
}

bool Respond(Transfer& transfer) {
    if (transfer.responded) return true;
    transfer.responded = true;
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (transfer.receiver->OnResponse(static_cast<int>(status), length)) return true;
    transfer.stopped = true;
    return false;
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    if (!transfer.responded && IsRedirect(transfer.handle, status)) return bytes;  // followed, not kept
    if (!Respond(transfer)) return 0;
    if (bytes > 0 && !transfer.receiver->OnBody(data, bytes)) {
        transfer.stopped = true;
        return 0;
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->receiver->IsAborted() ? 1 : 0;
}

int OnPrerequest(void* user, char*, char*, int, int) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    if (!transfer.connected) {
        transfer.connected = true;
        transfer.receiver->OnConnected();
    }
    return CURL_PREREQFUNC_OK;
}

class CCurlHttpLibrary : public CHttpLibrary {
public:
    bool IsAvailable() override {
        std::call_once(m_Once, [this] { m_Available = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
        return m_Available;
    }

    HttpOutcome Perform(const HttpRequest& request, IHttpReceiver& receiver) override {
        if (!IsAvailable()) return HttpOutcome::NotConnected;
        Transfer transfer;
        transfer.receiver = &receiver;
        transfer.handle = curl_easy_init();
        if (!transfer.handle) return HttpOutcome::NotConnected;
        CURL* handle = transfer.handle;
        curl_slist* headers = nullptr;
        curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MaxRedirects);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // An empty proxy text switches off the proxy variables libcurl would otherwise read itself.
        curl_easy_setopt(handle, CURLOPT_PROXY, request.proxy.c_str());
        curl_easy_setopt(handle, CURLOPT_NOPROXY, "");
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(NetConnectTimeoutMs));
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(NetIdleTimeoutMs / 1000));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnWrite);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, OnPrerequest);
        curl_easy_setopt(handle, CURLOPT_PREREQDATA, &transfer);
        if (request.body.empty()) {
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        } else {
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
            headers = curl_slist_append(headers, "Expect:");
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        }
        const CURLcode code = curl_easy_perform(handle);
        HttpOutcome outcome = HttpOutcome::Broken;
        if (receiver.IsAborted())
            outcome = HttpOutcome::Aborted;
        else if (!transfer.connected)
            outcome = HttpOutcome::NotConnected;
        else if (code == CURLE_OK && !transfer.stopped && Respond(transfer))
            outcome = HttpOutcome::Complete;
        curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
        return outcome;
    }

private:
    std::once_flag m_Once;
    bool m_Available = false;
};

std::atomic<CHttpLibrary*> g_Installed{nullptr};

}  // namespace

CHttpLibrary& GetHttpLibrary() {
    if (CHttpLibrary* installed = g_Installed.load()) return *installed;
    static CCurlHttpLibrary curl;
    return curl;
}

CHttpLibrary* SetHttpLibrary(CHttpLibrary* library) {
    return g_Installed.exchange(library);
}

}  // namespace brio::platform
