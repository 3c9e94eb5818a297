// Named log channels. Code logs through the channel of its area: brio::core::GetLog() is "core",
// brio::graphics::GetLog() "graphics", and so on. Entries go to the external logging service through
// the process's one CLogClient (log_client.h); without a service every call returns false at once.
#pragma once

#include <cstddef>
#include <string>

namespace brio::core {

/// Levels carried in every record.
enum LogLevel : int { Trace = 0, Info = 10, Warning = 20, Error = 30, Critical = 40, Fatal = 50 };

class CLogClient;

class CSubSystemLogClient {
public:
    CSubSystemLogClient(CLogClient* client, const std::wstring& name);

    /// Each returns false when there is no client, it is not connected, or the hand-over timed out
    /// (and for a null text or format). A text too long for one record is shortened. Any thread.
    /// Pass outside text as an argument ("%s"), never as the format. Wide formats follow the C
    /// library: %ls for wide strings, %s for 8-bit ones.
    bool LogString(int level, const wchar_t* text);
    bool LogString(int level, const char* text);  // ANSI code page
    bool LogString(int level, const std::wstring& text);
    bool LogString(int level, const std::string& text);
    bool LogFormat(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    bool LogFormat(int level, const wchar_t* format, ...);

    const std::wstring& GetName() const { return m_Name; }

private:
    std::wstring m_Name;
    CLogClient* m_Client;
};

/// The "core" channel.
CSubSystemLogClient& GetLog();

/// Prices the records a thread writes through any channel while it is set: each record's text
/// length is offered before the record is built, and a record refused is dropped (LogString answers
/// false). A state of scripts from anyone sets one while its scripts run, so that what their bound
/// calls log is counted as their work.
class IRecordGate {
public:
    virtual bool AdmitRecord(std::size_t length) = 0;

protected:
    ~IRecordGate() = default;
};

/// Makes gate (null for none) the running thread's for its lifetime, then restores the one before.
class CRecordGateScope {
public:
    explicit CRecordGateScope(IRecordGate* gate);
    ~CRecordGateScope();
    CRecordGateScope(const CRecordGateScope&) = delete;
    CRecordGateScope& operator=(const CRecordGateScope&) = delete;

private:
    IRecordGate* m_Previous;
};

}  // namespace brio::core

namespace brio::graphics {
core::CSubSystemLogClient& GetLog();  // "graphics"
}
namespace brio::gui {
core::CSubSystemLogClient& GetLog();  // "gui"
}
namespace brio::lua {
core::CSubSystemLogClient& GetLog();  // "lua"
}
namespace brio::misc {
core::CSubSystemLogClient& GetLog();  // "misc"
}
namespace brio::sound {
core::CSubSystemLogClient& GetLog();  // "sound"
}
