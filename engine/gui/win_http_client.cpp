#include "engine/gui/win_http_client.h"

#include "platform/net/http_library.h"

namespace brio::gui {

void CWinHTTPClient::HTTPSend() {
    SetState(StateConnecting);
    const HttpUrl& url = GetUrl();
    platform::HttpRequest request;
    request.url = url.scheme + "://" + url.host + ":" + std::to_string(url.port) + url.path;
    request.body = GetBody();
    std::string proxyHost;
    int proxyPort = 0;
    if (GetProxy(proxyHost, proxyPort)) request.proxy = proxyHost + ":" + std::to_string(proxyPort);

    // The library's calls in terms of the client: only a 2xx answer goes to the file.
    class CReceiver : public platform::IHttpReceiver {
    public:
        explicit CReceiver(CWinHTTPClient& client) : m_Client(client) {}
        void OnConnected() override {
            m_Client.SetState(StateConnectingSuccessful);
            m_Client.SetState(StateTransferring);
        }
        bool OnResponse(int status, long long length) override {
            return status / 100 == 2 && m_Client.BeginBody(length);
        }
        bool OnBody(const char* data, std::size_t size) override { return m_Client.AppendBody(data, size); }
        bool IsAborted() const override { return m_Client.IsAborted(); }

    private:
        CWinHTTPClient& m_Client;
    } receiver(*this);

    switch (platform::GetHttpLibrary().Perform(request, receiver)) {
        case platform::HttpOutcome::NotConnected:
            SetState(StateConnectingFailed);
            break;
        case platform::HttpOutcome::Aborted:
            SetState(StateCancelled);
            break;
        case platform::HttpOutcome::Broken:
            SetState(StateTransferringFailed);
            break;
        case platform::HttpOutcome::Complete:
            FinishBody();
            break;
    }
}

}  // namespace brio::gui
