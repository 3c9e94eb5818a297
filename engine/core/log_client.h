// The process's logging client: it registers with the external logging service once, then hands each
// record over through a shared block guarded by two events. Without a service, or after the service
// once failed to free the block in time, every record is dropped at once (no system call).
// Channels (log.h) write through GetLogProject(); tests may make their own clients.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace brio::platform {
class CSharedBlock;
class CNamedEvent;
}  // namespace brio::platform

namespace brio::core {

/// Where and how a client reaches the service; the defaults are the process's own.
struct LogClientSettings {
    /// Empty: platform::LogServiceSocketPath() ($BRIO_LOG_SERVICE_SOCKET or the derived path).
    std::string socketPath;
    /// How long a writer waits for the service to free the block; tests shorten it.
    int waitMilliseconds = 5000;
};

class CLogClient {
public:
    static constexpr std::size_t RecordHeaderSize = 28;
    /// Payload bytes the block carries after its 4-byte length.
    static constexpr std::size_t MaxPayloadSize = 65532;
    static constexpr std::size_t RegistrationBufferSize = 4092;
    static constexpr std::size_t IniValueSize = 256;

    /// Reads "log.ini" of the current directory; connects at once when `connect` is set.
    CLogClient(const std::wstring& projectName, bool connect);
    CLogClient(const std::wstring& projectName, bool connect, const LogClientSettings& settings);
    CLogClient(const CLogClient&) = delete;
    CLogClient& operator=(const CLogClient&) = delete;
    ~CLogClient();

    /// Registers with the service and sends the greeting; once only. True when connected.
    bool Connect();
    /// Builds a record stamped with the local time and hands it over; false when not connected or on
    /// a time-out. Channel name and text together are shortened to fit the block. Any thread.
    bool WriteRecord(const wchar_t* channelName, int level, const wchar_t* text);

    bool IsConnected() const { return m_Connected.load(std::memory_order_acquire); }
    const std::vector<std::string>& GetRecipients() const { return m_Recipients; }
    const std::wstring& GetProject() const { return m_Project; }
    const std::wstring& GetComputer() const { return m_Computer; }
    const std::string& GetMemoryName() const { return m_MemoryName; }
    const std::string& GetReadEventName() const { return m_ReadEventName; }
    const std::string& GetWriteEventName() const { return m_WriteEventName; }

private:
    void ReadIni();
    bool HandOver(const std::uint8_t* payload, std::uint32_t size);
    bool HandOverLocked(const std::uint8_t* payload, std::uint32_t size);  // m_Lock held
    void UnlinkNames();

    std::vector<std::string> m_Recipients;
    std::wstring m_Project;
    std::wstring m_Computer;
    std::string m_MemoryName;
    std::string m_ReadEventName;
    std::string m_WriteEventName;
    std::atomic<bool> m_Connected{false};
    std::unique_ptr<platform::CSharedBlock> m_Block;
    std::unique_ptr<platform::CNamedEvent> m_ReadEvent;
    std::unique_ptr<platform::CNamedEvent> m_WriteEvent;
    std::mutex m_Lock;

    LogClientSettings m_Settings;
    bool m_ConnectTried = false;
    bool m_NamesUnlinked = false;
    bool m_GreetingTaken = false;
};

/// The process's one client, made on first use with the project "untitled_project" and connected at
/// once. It lives to the very end of the process so that late destructors may still log.
CLogClient& GetLogProject();

/// Builds the record payload of one entry (it starts with its own length); channel name and
/// text are shortened, never split inside a UTF-16 pair, so that the payload fits the block.
std::vector<std::uint8_t> BuildLogRecord(const std::wstring& channelName, int level,
                                         const std::wstring& text);

// The service's side of the protocol, for programs that play the service and for tests.

struct LogRegistrationData {
    std::uint32_t processId = 0;
    std::string memoryName;
    std::string readEventName;
    std::string writeEventName;
    std::vector<std::string> recipients;
};

struct LogRecordData {
    std::wstring channel;
    int level = 0;
    std::wstring text;
    /// Year, month, day of week, day, hour, minute, second, milliseconds.
    std::array<std::uint16_t, 8> time{};
};

/// False when the message lacks the process id or one of the three names.
bool ParseLogRegistration(const std::uint8_t* data, std::size_t size, LogRegistrationData& registration);
/// A greeting's strings: "briolog1", computer, project. False when it is not a whole greeting.
bool ParseLogGreeting(const std::uint8_t* payload, std::size_t size, std::vector<std::wstring>& strings);
/// A record payload (starting with its own length); false when it is not a whole record.
bool ParseLogRecord(const std::uint8_t* payload, std::size_t size, LogRecordData& record);

}  // namespace brio::core
