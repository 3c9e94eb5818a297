// Placeholder channels until the logging client lands: every call reports "not logged".
#include "engine/core/log.h"

namespace brio::core {

CSubSystemLogClient::CSubSystemLogClient(CLogClient* client, const std::wstring& name)
    : m_Name(name), m_Client(client) {}

bool CSubSystemLogClient::LogString(int, const wchar_t*) { return false; }
bool CSubSystemLogClient::LogString(int, const char*) { return false; }
bool CSubSystemLogClient::LogString(int, const std::wstring&) { return false; }
bool CSubSystemLogClient::LogString(int, const std::string&) { return false; }
bool CSubSystemLogClient::LogFormat(int, const char*, ...) { return false; }
bool CSubSystemLogClient::LogFormat(int, const wchar_t*, ...) { return false; }

CSubSystemLogClient& GetLog() {
    static CSubSystemLogClient channel(nullptr, L"core");
    return channel;
}

}  // namespace brio::core

namespace brio::graphics {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(nullptr, L"graphics");
    return channel;
}
}  // namespace brio::graphics
namespace brio::gui {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(nullptr, L"gui");
    return channel;
}
}  // namespace brio::gui
namespace brio::lua {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(nullptr, L"lua");
    return channel;
}
}  // namespace brio::lua
namespace brio::misc {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(nullptr, L"misc");
    return channel;
}
}  // namespace brio::misc
