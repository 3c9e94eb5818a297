#include "engine/gui/base_http_client.h"

#include <cwctype>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/gui/socket_http_client.h"
#include "engine/gui/win_http_client.h"
#include "engine/misc/system_utils.h"
#include "platform/net/http_library.h"

namespace brio::gui {

namespace {

constexpr int DefaultHttpPort = 80;
constexpr int DefaultHttpsPort = 443;
constexpr int MaxPort = 65535;

bool IsHostChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'.';
}

void AppendEscaped(std::string& out, unsigned char byte) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

// The path as it goes on the wire; false for a control character.
bool EncodePath(const std::wstring& path, std::string& out) {
    out.clear();
    for (wchar_t c : path) {
        if (c < 0x20 || c == 0x7F) return false;
        if (c == L' ') {
            out += "%20";
        } else if (c == L'\\') {
            out += '/';
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            for (unsigned char byte : misc::WideToUtf8(std::wstring(1, c))) AppendEscaped(out, byte);
        }
    }
    return true;
}

}  // namespace

bool ParseHttpUrl(const std::wstring& url, HttpUrl& out) {
    std::size_t at = 0;
    out = HttpUrl();
    const std::size_t scheme = url.find(L"://");
    if (scheme != std::wstring::npos) {
        for (wchar_t c : url.substr(0, scheme)) out.scheme += static_cast<char>(std::towlower(c));
        at = scheme + 3;
    }
    if (out.scheme.empty()) out.scheme = "http";
    if (out.scheme != "http" && out.scheme != "https") return false;
    out.port = out.scheme == "https" ? DefaultHttpsPort : DefaultHttpPort;

    while (at < url.size() && IsHostChar(url[at])) out.host += static_cast<char>(url[at++]);
    if (out.host.empty()) return false;

    if (at < url.size() && url[at] == L':') {
        ++at;
        long port = 0;
        std::size_t digits = 0;
        for (; at < url.size() && url[at] >= L'0' && url[at] <= L'9' && port <= MaxPort; ++at, ++digits)
            port = port * 10 + (url[at] - L'0');
        if (digits == 0 || port < 1 || port > MaxPort) return false;
        out.port = static_cast<int>(port);
    }

    std::wstring path = url.substr(at);
    const std::size_t fragment = path.find(L'#');  // never sent
    if (fragment != std::wstring::npos) path.erase(fragment);
    if (path.empty() || path[0] == L'?') path.insert(0, 1, L'/');
    if (path[0] != L'/' && path[0] != L'\\') return false;
    return EncodePath(path, out.path);
}

CBaseHTTPClient::CBaseHTTPClient(const std::wstring& id, bool useSystemProxy)
    : CWidget(id, LayerTop, 0), m_UseSystemProxy(useSystemProxy) {}

CBaseHTTPClient::~CBaseHTTPClient() {
    m_Worker.Abort();
}

void CBaseHTTPClient::Get(const std::wstring& url, const std::wstring& file, bool background) {
    Request("CBaseHTTPClient::Get", url, std::wstring(), file, background);
}

void CBaseHTTPClient::Post(const std::wstring& url, const std::wstring& body, const std::wstring& file,
                           bool background) {
    Request("CBaseHTTPClient::Post", url, body, file, background);
}

void CBaseHTTPClient::Request(const char* caller, const std::wstring& url, const std::wstring& body,
                              const std::wstring& file, bool background) {
    if (!m_Worker.Begin(caller)) return;
    m_Body = misc::WideToUtf8(body);
    m_File = file;
    if (!ParseHttpUrl(url, m_Url)) {
        GetLog().LogFormat(core::Warning, L"%s: \"%ls\" is not a URL that can be requested", caller,
                           url.c_str());
        m_Worker.Refuse(StateConnectingFailed);
        return;
    }
    m_Worker.Run(
        [this] {
            HTTPSend();
            m_Target.reset();
        },
        background);
}

void CBaseHTTPClient::HTTPSend() {
    GetLog().LogString(core::Warning, L"CBaseHTTPClient: the client has no transport; nothing is sent");
    SetState(StateConnectingFailed);
}

bool CBaseHTTPClient::GetProxy(std::string& host, int& port) const {
    misc::ProxySettings proxy;
    if (!m_UseSystemProxy || !misc::GetProxySettings(proxy) || !proxy.Enable) return false;
    host = misc::WideToUtf8(proxy.Host);
    port = proxy.Port > 0 ? proxy.Port : DefaultHttpPort;
    return true;
}

bool CBaseHTTPClient::BeginBody(long long length) {
    m_Target = std::make_unique<platform::CAtomicFile>();
    if (!m_Target->Open(m_File)) {
        GetLog().LogFormat(core::Warning, L"CBaseHTTPClient: cannot write \"%ls\"", m_File.c_str());
        m_Target.reset();
        return false;
    }
    m_Length = length;
    m_Received = 0;
    return true;
}

bool CBaseHTTPClient::AppendBody(const char* data, std::size_t size) {
    if (!m_Target || !m_Target->Write(data, size)) return false;
    m_Received += static_cast<long long>(size);
    if (m_Length > 0) SetProgress(static_cast<float>(static_cast<double>(m_Received) / m_Length));
    return true;
}

void CBaseHTTPClient::FinishBody() {
    const bool whole = m_Target && (m_Length < 0 || m_Received == m_Length);
    if (whole && m_Target->Commit()) {
        SetProgress(1.0f);
        SetState(StateTransferringSuccessful);
    } else {
        if (whole)
            GetLog().LogFormat(core::Warning, L"CBaseHTTPClient: cannot write \"%ls\"", m_File.c_str());
        SetState(StateTransferringFailed);
    }
    m_Target.reset();
}

CBaseHTTPClient* CreateHTTPClient(const std::wstring& id, bool useSystemProxy) {
    if (misc::GetOSVersion().first >= misc::OSVersionWin2000 && platform::GetHttpLibrary().IsAvailable())
        return new CWinHTTPClient(id, useSystemProxy);
    return new CSocketHTTPClient(id, useSystemProxy);
}

}  // namespace brio::gui
