#include "engine/core/log_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/base/text_conversion.h"
#include "platform/log_transport.h"
#include "support/log_service.h"

namespace {

using brio::core::CLogClient;
using brio::core::LogClientSettings;
using brio::test::LogRecord;
using brio::test::LogService;
std::vector<std::uint8_t> Utf16Bytes(const std::wstring& text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : brio::misc::ToUtf16(text)) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Each test runs in a fresh empty current directory, where "log.ini" is looked for.
class LogClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brio_log_client_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_OldDir = cwd;
        ASSERT_EQ(chdir(m_Dir.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(m_OldDir.c_str()), 0);
        std::remove((m_Dir + "/log.ini").c_str());
        rmdir(m_Dir.c_str());
    }
    void WriteIni(const std::string& text) { std::ofstream(m_Dir + "/log.ini", std::ios::binary) << text; }
    LogClientSettings SettingsFor(const LogService& service, int waitMilliseconds = 5000) {
        LogClientSettings settings;
        settings.socketPath = service.GetSocketPath();
        settings.waitMilliseconds = waitMilliseconds;
        return settings;
    }

    std::string m_Dir;
    std::string m_OldDir;
};

TEST_F(LogClientTest, RegistersGreetsAndHandsOverTheFirstRecord) {
    LogService service;
    ASSERT_TRUE(service.IsListening());
    CLogClient client(L"untitled_project", true, SettingsFor(service));
    ASSERT_TRUE(client.IsConnected());
    ASSERT_TRUE(client.WriteRecord(L"core", 10, L"Initing..."));

    // Registration: pid, the three names of one UUID, the recipients, the closing empty string.
    std::vector<brio::test::LogRegistration> registrations = service.GetRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    const auto& registration = registrations[0];
    EXPECT_EQ(registration.processId, static_cast<std::uint32_t>(getpid()));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(
        registration.memoryName, match,
        std::regex("([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})_file")));
    const std::string uuid = match[1];
    EXPECT_EQ(registration.readEventName, uuid + "_readevent");
    EXPECT_EQ(registration.writeEventName, uuid + "_writeevent");
    EXPECT_EQ(registration.recipients, std::vector<std::string>{"localhost"});
    std::string expected = uuid + "_file" + '\0' + uuid + "_readevent" + '\0' + uuid + "_writeevent" + '\0' +
                           "localhost" + '\0' + '\0';
    ASSERT_EQ(registration.raw.size(), 4 + expected.size());
    EXPECT_EQ(std::string(registration.raw.begin() + 4, registration.raw.end()), expected);

    std::vector<std::vector<std::uint8_t>> transfers = service.GetTransfers();
    ASSERT_EQ(transfers.size(), 2u);

    // The greeting comes first.
    std::vector<std::uint8_t> greeting;
    for (const std::wstring& part : {std::wstring(L"briolog1"), brio::platform::GetComputerName(),
                                     std::wstring(L"untitled_project"), std::wstring()}) {
        std::vector<std::uint8_t> bytes = Utf16Bytes(part);
        greeting.insert(greeting.end(), bytes.begin(), bytes.end());
    }
    ASSERT_EQ(transfers[0].size(), 4 + greeting.size());
    EXPECT_EQ(transfers[0][0], greeting.size());
    EXPECT_EQ(std::vector<std::uint8_t>(transfers[0].begin() + 4, transfers[0].end()), greeting);
    EXPECT_EQ(service.GetGreetings().at(0).at(1), brio::platform::GetComputerName());

    // 28 + 2 * 4 + 2 * 10 = 56 bytes, the block starting with 56, 56.
    const std::vector<std::uint8_t>& record = transfers[1];
    ASSERT_EQ(record.size(), 4u + 56u);
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.begin() + 8),
              (std::vector<std::uint8_t>{56, 0, 0, 0, 56, 0, 0, 0}));
    std::vector<std::uint8_t> tail = Utf16Bytes(L"core");
    for (std::uint8_t b : {10, 0, 0, 0}) tail.push_back(b);
    std::vector<std::uint8_t> text = Utf16Bytes(L"Initing...");
    tail.insert(tail.end(), text.begin(), text.end());
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 24, record.end()), tail);

    std::vector<LogRecord> records = service.GetRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_GE(records[0].time[0], 2020);
    EXPECT_GE(records[0].time[1], 1);
    EXPECT_LE(records[0].time[1], 12);
    EXPECT_LE(records[0].time[2], 6);
    EXPECT_LE(records[0].time[7], 999);
    EXPECT_EQ(service.GetMalformedCount(), 0u);
}

TEST_F(LogClientTest, WithoutLogIniTheProjectIsUntitledAndOnlyTheLocalComputerReceives) {
    CLogClient client(L"untitled_project", false);
    EXPECT_EQ(client.GetProject(), L"untitled_project");
    EXPECT_EQ(client.GetRecipients(), std::vector<std::string>{"localhost"});
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(LogClientTest, LogIniNamesTheProjectAndTheRecipients) {
    struct Case {
        const char* ini;
        std::wstring project;
        std::vector<std::string> recipients;  // after the local computer
    };
    const Case cases[] = {
        {"[general]\nrecepient=alpha,beta\n", L"untitled_project", {"alpha", "beta"}},
        {"[general]\nrecepient=,alpha\n", L"untitled_project", {",alpha"}},
        {"[general]\nrecepient=a,,b\n", L"untitled_project", {"a", ",b"}},
        {"[general]\nrecepient=a,\n", L"untitled_project", {"a"}},
        {"[general]\nrecepient= x , y \n", L"untitled_project", {"x ", " y"}},
        {"[general]\nproject=\nrecepient=\n", L"untitled_project", {}},
        {"[other]\nproject=wrong\n[General]\r\nProject = arcade\r\nRECEPIENT=\"host1\"\r\n",
         L"arcade",
         {"host1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        CLogClient client(L"untitled_project", false);
        std::vector<std::string> expected{"localhost"};
        expected.insert(expected.end(), c.recipients.begin(), c.recipients.end());
        EXPECT_EQ(client.GetRecipients(), expected);
        EXPECT_EQ(client.GetProject(), c.project);
    }
}

TEST_F(LogClientTest, RegistrationAndGreetingCarryLogIni) {
    WriteIni("[general]\nproject=arcade\nrecepient=a,,b\n");
    LogService service;
    CLogClient client(L"untitled_project", true, SettingsFor(service));
    ASSERT_TRUE(client.IsConnected());
    std::vector<brio::test::LogRegistration> registrations = service.GetRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].recipients, (std::vector<std::string>{"localhost", "a", ",b"}));
    std::vector<std::vector<std::wstring>> greetings = service.GetGreetings();
    ASSERT_EQ(greetings.size(), 1u);
    EXPECT_EQ(greetings[0].at(2), L"arcade");
}

TEST_F(LogClientTest, WithoutServiceEveryCallFailsSilently) {
    LogClientSettings settings;
    settings.socketPath = m_Dir + "/no_service";
    testing::internal::CaptureStdout();
    CLogClient client(L"untitled_project", true, settings);
    bool written = client.WriteRecord(L"core", 10, L"Initing...");
    bool reconnected = client.Connect();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(written);
    EXPECT_FALSE(reconnected);
    // The block and events made for the failed registration do not outlive it.
    ASSERT_FALSE(client.GetMemoryName().empty());
    EXPECT_NE(access(("/dev/shm/" + client.GetMemoryName()).c_str(), F_OK), 0);
    EXPECT_NE(access(("/dev/shm/sem." + client.GetWriteEventName()).c_str(), F_OK), 0);
}

TEST_F(LogClientTest, AfterOneTimeOutEveryLaterCallFailsWithoutTryingAgain) {
    LogService service;
    service.SetHoldBlock(true);  // takes the greeting, never frees the block
    CLogClient client(L"untitled_project", true, SettingsFor(service, 300));
    ASSERT_TRUE(client.IsConnected());

    EXPECT_FALSE(client.WriteRecord(L"core", 10, L"lost"));
    EXPECT_FALSE(client.IsConnected());

    // The service would take them now: the client does not try.
    service.SetHoldBlock(false);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(client.WriteRecord(L"core", 10, L"later"));
    EXPECT_FALSE(client.Connect());
    EXPECT_EQ(service.GetTransfers().size(), 1u);
    EXPECT_TRUE(service.GetRecords().empty());
}

TEST_F(LogClientTest, RecordsFromManyThreadsArriveWhole) {
    LogService service;
    CLogClient client(L"untitled_project", true, SettingsFor(service));
    ASSERT_TRUE(client.IsConnected());
    constexpr int Threads = 8;
    constexpr int PerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&client, t] {
            for (int i = 0; i < PerThread; ++i) {
                std::wstring text = L"thread " + std::to_wstring(t) + L" record " + std::to_wstring(i) +
                                    L" " + std::wstring(static_cast<std::size_t>((i * 37 + t) % 300), L'x');
                EXPECT_TRUE(client.WriteRecord(L"multi", t, text.c_str()));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::vector<LogRecord> records = service.GetRecords();
    EXPECT_EQ(service.GetMalformedCount(), 0u);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(Threads * PerThread));
    std::vector<int> next(Threads, 0);
    for (const LogRecord& record : records) {
        ASSERT_EQ(record.channel, L"multi");
        ASSERT_GE(record.level, 0);
        ASSERT_LT(record.level, Threads);
        int i = next[record.level]++;
        std::wstring expected = L"thread " + std::to_wstring(record.level) + L" record " +
                                std::to_wstring(i) + L" " +
                                std::wstring(static_cast<std::size_t>((i * 37 + record.level) % 300), L'x');
        ASSERT_EQ(record.text, expected);
    }
}

TEST_F(LogClientTest, RecordsTooLongForTheBlockAreShortenedToFit) {
    const std::size_t units = (CLogClient::MaxPayloadSize - CLogClient::RecordHeaderSize) / 2;  // 32752
    const std::wstring pair(1, static_cast<wchar_t>(0x1F600));  // two UTF-16 units
    struct Case {
        const char* what;
        std::wstring channel;
        std::wstring text;
        std::size_t channelUnits;
        std::size_t textUnits;
    };
    std::wstring pairs;
    for (int i = 0; i < 20000; ++i) pairs += pair;
    const Case cases[] = {
        {"exact fit", L"core", std::wstring(units - 4, L'a'), 4, units - 4},
        {"long text", L"core", std::wstring(40000, L'b'), 4, units - 4},
        {"long channel", std::wstring(40000, L'c'), L"text", units, 0},
        {"pair at the cut", L"cor", pairs, 3, units - 3 - 1},
    };
    LogService service;
    CLogClient client(L"untitled_project", true, SettingsFor(service));
    ASSERT_TRUE(client.IsConnected());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.Clear();
        ASSERT_TRUE(client.WriteRecord(c.channel.c_str(), 20, c.text.c_str()));
        std::vector<std::vector<std::uint8_t>> transfers = service.GetTransfers();
        ASSERT_EQ(transfers.size(), 1u);
        EXPECT_EQ(transfers[0].size(), 4 + CLogClient::RecordHeaderSize + 2 * (c.channelUnits + c.textUnits));
        EXPECT_LE(transfers[0].size(), brio::platform::LogBlockSize);
        std::vector<LogRecord> records = service.GetRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(brio::misc::ToUtf16(records[0].channel).size(), c.channelUnits);
        EXPECT_EQ(brio::misc::ToUtf16(records[0].text).size(), c.textUnits);
        EXPECT_EQ(c.channel.compare(0, records[0].channel.size(), records[0].channel), 0);
        EXPECT_EQ(c.text.compare(0, records[0].text.size(), records[0].text), 0);
        EXPECT_EQ(records[0].level, 20);
    }
}

TEST(LogRecordTest, ParsesWhatItBuildsAndRejectsEveryCutOrBentPayload) {
    std::vector<std::uint8_t> payload =
        brio::core::BuildLogRecord(L"lua", brio::core::Critical, L"r\u00E9cord");
    brio::core::LogRecordData record;
    ASSERT_TRUE(brio::core::ParseLogRecord(payload.data(), payload.size(), record));
    EXPECT_EQ(record.channel, L"lua");
    EXPECT_EQ(record.level, brio::core::Critical);
    EXPECT_EQ(record.text, L"r\u00E9cord");
    for (std::size_t size = 0; size < payload.size(); ++size) {
        EXPECT_FALSE(brio::core::ParseLogRecord(payload.data(), size, record)) << size;
    }
    std::vector<std::uint8_t> bent = payload;
    bent[0] = static_cast<std::uint8_t>(bent[0] + 2);
    bent.push_back(0);
    bent.push_back(0);
    EXPECT_FALSE(brio::core::ParseLogRecord(bent.data(), bent.size(), record));
}

}  // namespace
