#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "engine/core/log_client.h"
#include "engine/base/text_conversion.h"

namespace brio::core {

namespace {

// Wide formatted texts longer than this are cut; a record holds far less anyway.
constexpr std::size_t MaxWideFormatChars = std::size_t(1) << 20;
constexpr std::size_t FirstWideFormatChars = 1024;

bool CanWrite(CLogClient* client) {
    return client && client->IsConnected();
}

thread_local IRecordGate* g_RecordGate = nullptr;

/// Whether the running thread's gate, if any, takes a record of that length.
bool Admitted(std::size_t length) {
    return !g_RecordGate || g_RecordGate->AdmitRecord(length);
}

}  // namespace

CRecordGateScope::CRecordGateScope(IRecordGate* gate) : m_Previous(g_RecordGate) {
    g_RecordGate = gate;
}

CRecordGateScope::~CRecordGateScope() {
    g_RecordGate = m_Previous;
}

CSubSystemLogClient::CSubSystemLogClient(CLogClient* client, const std::wstring& name)
    : m_Name(name), m_Client(client) {}

bool CSubSystemLogClient::LogString(int level, const wchar_t* text) {
    if (!text || !Admitted(std::wcslen(text)) || !CanWrite(m_Client)) return false;
    return m_Client->WriteRecord(m_Name.c_str(), level, text);
}

bool CSubSystemLogClient::LogString(int level, const char* text) {
    if (!text || !Admitted(std::strlen(text)) || !CanWrite(m_Client)) return false;
    return m_Client->WriteRecord(m_Name.c_str(), level, misc::ToWideString(text).c_str());
}

bool CSubSystemLogClient::LogString(int level, const std::wstring& text) {
    return LogString(level, text.c_str());
}

bool CSubSystemLogClient::LogString(int level, const std::string& text) {
    return LogString(level, text.c_str());
}

bool CSubSystemLogClient::LogFormat(int level, const char* format, ...) {
    if (!CanWrite(m_Client) || !format) return false;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(args);
        return false;
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    return LogString(level, text.data());
}

bool CSubSystemLogClient::LogFormat(int level, const wchar_t* format, ...) {
    if (!CanWrite(m_Client) || !format) return false;
    // The wide formatter cannot measure: grow the buffer until the text fits.
    std::vector<wchar_t> text(FirstWideFormatChars);
    for (;;) {
        va_list args;
        va_start(args, format);
        int length = std::vswprintf(text.data(), text.size(), format, args);
        va_end(args);
        if (length >= 0) break;
        if (text.size() >= MaxWideFormatChars) {
            text.back() = L'\0';
            break;
        }
        text.assign(text.size() * 4, L'\0');
    }
    return LogString(level, text.data());
}

CSubSystemLogClient& GetLog() {
    static CSubSystemLogClient channel(&GetLogProject(), L"core");
    return channel;
}

}  // namespace brio::core

namespace brio::graphics {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(&core::GetLogProject(), L"graphics");
    return channel;
}
}  // namespace brio::graphics
namespace brio::gui {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(&core::GetLogProject(), L"gui");
    return channel;
}
}  // namespace brio::gui
namespace brio::lua {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(&core::GetLogProject(), L"lua");
    return channel;
}
}  // namespace brio::lua
namespace brio::misc {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(&core::GetLogProject(), L"misc");
    return channel;
}
}  // namespace brio::misc
namespace brio::sound {
core::CSubSystemLogClient& GetLog() {
    static core::CSubSystemLogClient channel(&core::GetLogProject(), L"sound");
    return channel;
}
}  // namespace brio::sound
