// The logging service's transport on this platform: the service's mailslot is a Unix datagram socket,
// the shared block is POSIX shared memory and the two events are named POSIX semaphores (an event is
// "set" while its semaphore holds 1). Used by the logging client and by programs that play the service.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace brio::platform {

/// Size of the shared block that carries one payload at a time.
constexpr std::size_t LogBlockSize = 65536;
/// The service's mailslot; its socket path is derived from the last component of this name.
constexpr const char* LogServiceMailslotName = "\\\\.\\mailslot\\brio_logging_service_mailslot";
/// When set, this environment variable names the service's socket path instead (one per process).
constexpr const char* LogServiceSocketVariable = "BRIO_LOG_SERVICE_SOCKET";

/// Folder of the service's socket: $XDG_RUNTIME_DIR when set, else /tmp.
std::string LogServiceDirectory();
/// Socket path of a mailslot name: its last component inside LogServiceDirectory().
std::string MailslotSocketPath(const std::string& mailslotName);
/// The path the client sends its registration to: $BRIO_LOG_SERVICE_SOCKET, else the mailslot's path.
std::string LogServiceSocketPath();

/// A sending end connected to a datagram socket.
class CDatagramSender {
public:
    CDatagramSender() = default;
    CDatagramSender(const CDatagramSender&) = delete;
    CDatagramSender& operator=(const CDatagramSender&) = delete;
    ~CDatagramSender();

    /// False when nobody listens at the path, or the socket there belongs to another user.
    bool Open(const std::string& path);
    /// Sends one datagram; the number of bytes sent, or -1.
    long Write(const void* data, std::size_t size);
    void Close();

private:
    int m_Socket = -1;
};

/// The receiving end: binds a datagram socket that only the current user may write to.
class CDatagramReceiver {
public:
    CDatagramReceiver() = default;
    CDatagramReceiver(const CDatagramReceiver&) = delete;
    CDatagramReceiver& operator=(const CDatagramReceiver&) = delete;
    ~CDatagramReceiver();  // closes and removes the socket file

    /// Replaces a stale socket file at the path. False when the path is too long or bind fails.
    bool Bind(const std::string& path);
    /// Whether a datagram is waiting, after at most timeoutMs.
    bool WaitReadable(int timeoutMs);
    /// Waits at most timeoutMs for one datagram; its size, 0 on time-out, -1 on failure.
    long Receive(void* buffer, std::size_t size, int timeoutMs);
    void Close();
    const std::string& GetPath() const { return m_Path; }

private:
    int m_Socket = -1;
    std::string m_Path;
};

/// A named block of shared memory of LogBlockSize bytes, mapped for reading and writing.
class CSharedBlock {
public:
    CSharedBlock() = default;
    CSharedBlock(const CSharedBlock&) = delete;
    CSharedBlock& operator=(const CSharedBlock&) = delete;
    ~CSharedBlock();  // unmaps; the name stays until Unlink

    /// Creates a new block (fails when the name exists); readable and writable by this user only.
    bool Create(const std::string& name);
    /// Maps an existing block made by Create.
    bool Open(const std::string& name);
    /// Removes the name; mappings stay valid.
    void Unlink();
    void Close();
    std::uint8_t* GetData() const { return m_Data; }

private:
    std::string m_Name;
    std::uint8_t* m_Data = nullptr;
};

/// A named event made of a POSIX semaphore: Set posts, a successful Wait takes it (clears it again).
class CNamedEvent {
public:
    enum WaitResult { Signaled, TimedOut, Failed };

    CNamedEvent() = default;
    CNamedEvent(const CNamedEvent&) = delete;
    CNamedEvent& operator=(const CNamedEvent&) = delete;
    ~CNamedEvent();  // closes; the name stays until Unlink

    /// Creates a new event (fails when the name exists); this user only.
    bool Create(const std::string& name, bool initiallySet);
    bool Open(const std::string& name);
    /// Sets the event unless it is set already.
    bool Set();
    /// Waits at most timeoutMs (0: only looks), spinning briefly before it sleeps.
    WaitResult Wait(int timeoutMs);
    /// Whether the event is set, without taking it.
    bool IsSet() const;
    void Unlink();
    void Close();

private:
    std::string m_Name;
    void* m_Semaphore = nullptr;
};

/// Whether a name from outside is fit to be a shared block or event name (letters, digits, '-', '_').
bool IsValidObjectName(const std::string& name);

/// A random version-4 UUID as 36 lower-case hexadecimal characters in groups of 8-4-4-4-12.
bool CreateUuidString(std::string& text);
/// The host name, at most 1023 characters.
std::wstring GetComputerName();
std::uint32_t GetCurrentProcessId();

/// Local time as year, month, day of week (0 is Sunday), day, hour, minute, second, milliseconds.
std::array<std::uint16_t, 8> GetLocalTime();

}  // namespace brio::platform
