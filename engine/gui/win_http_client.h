// The HTTP client on the system HTTP library (platform/net/http_library.h, libcurl): http and https,
// redirects followed, the proxy from the system settings when asked and no proxy otherwise.
#pragma once

#include "engine/gui/base_http_client.h"

namespace brio::gui {

class CWinHTTPClient : public CBaseHTTPClient {
public:
    CWinHTTPClient(const std::wstring& id, bool useSystemProxy) : CBaseHTTPClient(id, useSystemProxy) {}
    ~CWinHTTPClient() override { Abort(); }

protected:
    void HTTPSend() override;
};

}  // namespace brio::gui
