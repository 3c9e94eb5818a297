#include "support/log_service.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log_client.h"
#include "engine/base/text_conversion.h"

namespace brio::test {

namespace {

constexpr int PollMilliseconds = 10;
constexpr std::size_t MaxRegistrationSize = 4096;

std::uint32_t ReadUint32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

std::string UniquePath() {
    static std::atomic<unsigned> counter{0};
    return platform::LogServiceDirectory() + "/brio_log_test_" + std::to_string(::getpid()) + "_" +
           std::to_string(counter++);
}

std::string g_InstancePath;

void RemoveInstanceSocket() {
    ::unlink(g_InstancePath.c_str());
}

}  // namespace

struct LogService::Session {
    LogRegistration registration;
    platform::CSharedBlock block;
    platform::CNamedEvent readEvent;
    platform::CNamedEvent writeEvent;
    bool greeted = false;
    bool held = false;  // a payload was taken and the block is kept
    std::thread thread;
};

LogService& LogService::Instance() {
    static LogService* service = [] {
        auto* created = new LogService();
        g_InstancePath = created->GetSocketPath();
        ::setenv(platform::LogServiceSocketVariable, g_InstancePath.c_str(), 1);
        std::atexit(RemoveInstanceSocket);
        if (!core::GetLogProject().IsConnected() || !created->WaitForRegistrations(1, 60000)) {
            std::fprintf(stderr,
                         "test log service: the logging client was made before the service started\n");
        }
        return created;
    }();
    return *service;
}

LogService::LogService() : LogService(UniquePath()) {}

LogService::LogService(const std::string& socketPath) : m_SocketPath(socketPath) {
    m_Listening = m_Receiver.Bind(socketPath);
    if (m_Listening) m_Listener = std::thread([this] { ListenLoop(); });
}

LogService::~LogService() {
    m_Stop = true;
    if (m_Listener.joinable()) m_Listener.join();
    for (auto& session : m_Sessions) {
        if (session->thread.joinable()) session->thread.join();
    }
    m_Receiver.Close();
}

void LogService::ListenLoop() {
    std::vector<std::uint8_t> buffer(MaxRegistrationSize);
    while (!m_Stop) {
        // Wait without the lock, take the datagram with it, so Sync never misses one in between.
        if (!m_Receiver.WaitReadable(PollMilliseconds)) continue;
        std::lock_guard<std::mutex> lock(m_Mutex);
        long got = m_Receiver.Receive(buffer.data(), buffer.size(), 0);
        if (got > 0) TakeRegistration(buffer.data(), static_cast<std::size_t>(got));
    }
}

void LogService::TakeRegistration(const std::uint8_t* data, std::size_t size) {
    LogRegistration registration;
    bool whole = core::ParseLogRegistration(data, size, registration);
    registration.raw.assign(data, data + size);
    m_Registrations.push_back(registration);
    if (!whole) return;
    if (!platform::IsValidObjectName(registration.memoryName) ||
        !platform::IsValidObjectName(registration.readEventName) ||
        !platform::IsValidObjectName(registration.writeEventName)) {
        return;
    }
    auto session = std::make_unique<Session>();
    session->registration = registration;
    if (!session->block.Open(registration.memoryName) ||
        !session->readEvent.Open(registration.readEventName) ||
        !session->writeEvent.Open(registration.writeEventName)) {
        return;
    }
    // Opened: the names are no longer needed.
    session->block.Unlink();
    session->readEvent.Unlink();
    session->writeEvent.Unlink();
    Session* raw = session.get();
    m_Sessions.push_back(std::move(session));
    raw->thread = std::thread([this, raw] { DrainLoop(raw); });
}

void LogService::DrainLoop(Session* session) {
    while (!m_Stop) {
        if (session->readEvent.Wait(PollMilliseconds) != platform::CNamedEvent::Signaled) continue;
        const std::uint8_t* block = session->block.GetData();
        std::uint32_t length = ReadUint32(block);
        std::size_t taken =
            length < brio::core::CLogClient::MaxPayloadSize ? length : brio::core::CLogClient::MaxPayloadSize;
        std::vector<std::uint8_t> transfer(block, block + 4 + taken);

        std::lock_guard<std::mutex> lock(m_Mutex);
        const std::uint8_t* payload = transfer.data() + 4;
        if (!session->greeted) {
            session->greeted = true;
            std::vector<std::wstring> strings;
            if (!core::ParseLogGreeting(payload, taken, strings) || taken != length) ++m_Malformed;
            m_Greetings.push_back(strings);
        } else {
            LogRecord record;
            if (taken == length && core::ParseLogRecord(payload, taken, record)) {
                m_Records.push_back(record);
            } else {
                ++m_Malformed;
            }
        }
        m_Transfers.push_back(std::move(transfer));
        if (m_Hold) {
            session->held = true;
        } else {
            session->writeEvent.Set();
        }
    }
}

bool LogService::IsSyncedLocked() {
    if (m_Receiver.WaitReadable(0)) return false;
    for (auto& session : m_Sessions) {
        if (!session->held && !session->writeEvent.IsSet()) return false;
    }
    return true;
}

bool LogService::Sync(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (IsSyncedLocked()) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<LogRecord> LogService::GetRecords() {
    Sync();
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Records;
}

std::vector<LogRecord> LogService::FindRecords(const std::wstring& channel, const std::wstring& textPart) {
    std::vector<LogRecord> found;
    for (LogRecord& record : GetRecords()) {
        if (record.channel == channel && record.text.find(textPart) != std::wstring::npos)
            found.push_back(record);
    }
    return found;
}

bool LogService::HasRecord(const std::wstring& channel, const std::wstring& textPart) {
    return !FindRecords(channel, textPart).empty();
}

bool LogService::HasRecord(const std::wstring& channel, int level, const std::wstring& textPart) {
    for (const LogRecord& record : FindRecords(channel, textPart)) {
        if (record.level == level) return true;
    }
    return false;
}

void LogService::Clear() {
    Sync();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Records.clear();
    m_Transfers.clear();
    m_Malformed = 0;
}

bool LogService::WaitForRegistrations(std::size_t count, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Registrations.size() >= count) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<LogRegistration> LogService::GetRegistrations() {
    Sync();
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Registrations;
}

std::vector<std::vector<std::uint8_t>> LogService::GetTransfers() {
    Sync();
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Transfers;
}

std::vector<std::vector<std::wstring>> LogService::GetGreetings() {
    Sync();
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Greetings;
}

std::size_t LogService::GetMalformedCount() {
    Sync();
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Malformed;
}

void LogService::SetHoldBlock(bool hold) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Hold = hold;
    if (hold) return;
    for (auto& session : m_Sessions) {
        if (session->held) {
            session->held = false;
            session->writeEvent.Set();
        }
    }
}

}  // namespace brio::test
