// A logging service for tests: it listens on its own socket, takes registrations, opens each client's
// block and events and drains the records on threads, keeping what arrived for the test to check.
//
// Checking what code logs (any test binary): every test program starts the process's service before
// its first test (support/test_environment.cpp); take brio::test::LogService::Instance(), then
// HasRecord / FindRecords:
//
//     auto& log = brio::test::LogService::Instance();
//     log.Clear();
//     LoadBrokenThing();
//     EXPECT_TRUE(log.HasRecord(L"core", brio::core::Error, L"cannot open"));
//
// Instance() starts the service once per process, points BRIO_LOG_SERVICE_SOCKET at it and connects
// the process's client at once; it warns on standard error when something logged before it (the client
// never reconnects). The records of earlier tests of the process stay until Clear.
// Tests of the logging client itself make their own LogService and point their own CLogClient at it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log_client.h"
#include "platform/log_transport.h"

namespace brio::test {

/// A record as it arrived: channel, level, text, time.
using LogRecord = core::LogRecordData;

/// A registration message as it arrived (a malformed one has only `raw`).
struct LogRegistration : core::LogRegistrationData {
    std::vector<std::uint8_t> raw;
};

class LogService {
public:
    /// The process's service; the first call starts it and connects brio::core::GetLogProject().
    static LogService& Instance();

    /// Listens on a fresh path of its own; the environment is not touched.
    LogService();
    explicit LogService(const std::string& socketPath);
    LogService(const LogService&) = delete;
    LogService& operator=(const LogService&) = delete;
    ~LogService();  // stops the threads and removes the socket

    const std::string& GetSocketPath() const { return m_SocketPath; }
    bool IsListening() const { return m_Listening; }

    /// Waits until every registration and payload handed over so far has been taken; false on time-out.
    bool Sync(int timeoutMs = 60000);
    /// Records of every client in arrival order (greetings are not records). Each call syncs first.
    std::vector<LogRecord> GetRecords();
    /// Records of the channel whose text contains textPart (an empty part matches every text).
    std::vector<LogRecord> FindRecords(const std::wstring& channel, const std::wstring& textPart);
    bool HasRecord(const std::wstring& channel, const std::wstring& textPart);
    bool HasRecord(const std::wstring& channel, int level, const std::wstring& textPart);
    /// Forgets the records and transfers taken so far (registrations and greetings stay).
    void Clear();

    // Protocol level, for the logging client's own tests.
    bool WaitForRegistrations(std::size_t count, int timeoutMs);
    std::vector<LogRegistration> GetRegistrations();
    /// The block's bytes of every hand-over, the 4-byte length first, greetings included.
    std::vector<std::vector<std::uint8_t>> GetTransfers();
    /// Each greeting's strings: tag, computer, project.
    std::vector<std::vector<std::wstring>> GetGreetings();
    /// Payloads that were not a whole greeting or record.
    std::size_t GetMalformedCount();
    /// While set, taken payloads are kept but the block is not freed, so the next writer times out.
    void SetHoldBlock(bool hold);

private:
    struct Session;

    void ListenLoop();
    void DrainLoop(Session* session);
    void TakeRegistration(const std::uint8_t* data, std::size_t size);
    bool IsSyncedLocked();

    std::string m_SocketPath;
    bool m_Listening = false;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Hold{false};
    std::mutex m_Mutex;
    platform::CDatagramReceiver m_Receiver;
    std::vector<std::unique_ptr<Session>> m_Sessions;
    std::vector<LogRegistration> m_Registrations;
    std::vector<std::vector<std::uint8_t>> m_Transfers;
    std::vector<std::vector<std::wstring>> m_Greetings;
    std::vector<LogRecord> m_Records;
    std::size_t m_Malformed = 0;
    std::thread m_Listener;
};

}  // namespace brio::test
