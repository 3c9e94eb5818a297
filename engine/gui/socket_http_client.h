// The HTTP client over plain TCP sockets: one HTTP/1.0 request per transfer, straight to the host or
// through the proxy from the system settings. No TLS: "https" URLs end in StateConnectingFailed.
#pragma once

#include "engine/gui/base_http_client.h"

namespace brio::gui {

class CSocketHTTPClient : public CBaseHTTPClient {
public:
    /// With useSystemProxy the request goes through the proxy of the settings when one is set.
    CSocketHTTPClient(const std::wstring& id, bool useSystemProxy) : CBaseHTTPClient(id, useSystemProxy) {}
    ~CSocketHTTPClient() override { Abort(); }

protected:
    void HTTPSend() override;
};

}  // namespace brio::gui
