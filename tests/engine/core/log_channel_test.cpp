#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_client.h"
#include "support/log_service.h"

namespace {

using brio::core::CLogClient;
using brio::core::CSubSystemLogClient;
using brio::test::LogRecord;
using brio::test::LogService;

brio::core::LogClientSettings SettingsFor(const std::string& socketPath) {
    brio::core::LogClientSettings settings;
    settings.socketPath = socketPath;
    return settings;
}

// Every form at once; true only when all of them report a written entry.
std::vector<bool> LogEveryForm(CSubSystemLogClient& channel) {
    return {channel.LogString(brio::core::Info, L"wide"),
            channel.LogString(brio::core::Info, "narrow"),
            channel.LogString(brio::core::Info, std::wstring(L"wide string")),
            channel.LogString(brio::core::Info, std::string("narrow string")),
            channel.LogFormat(brio::core::Info, "%s %d", "format", 1),
            channel.LogFormat(brio::core::Info, L"%ls %d", L"wide format", 2)};
}

TEST(LogChannelTest, WithoutClientOrServiceEveryFormFails) {
    CSubSystemLogClient orphan(nullptr, L"core");
    EXPECT_EQ(LogEveryForm(orphan), std::vector<bool>(6, false));

    testing::internal::CaptureStdout();
    CLogClient client(L"untitled_project", true, SettingsFor("/tmp/brio_log_channel_no_service"));
    CSubSystemLogClient channel(&client, L"core");
    EXPECT_EQ(LogEveryForm(channel), std::vector<bool>(6, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(LogChannelTest, EveryFormWritesTheChannelLevelAndText) {
    LogService service;
    CLogClient client(L"untitled_project", true, SettingsFor(service.GetSocketPath()));
    CSubSystemLogClient channel(&client, L"graphics");
    EXPECT_EQ(LogEveryForm(channel), std::vector<bool>(6, true));
    // A message given as an argument is never read as a format.
    EXPECT_TRUE(channel.LogFormat(brio::core::Error, "%s", "100% %s %n"));

    std::vector<LogRecord> records = service.GetRecords();
    std::vector<std::wstring> texts;
    for (const LogRecord& record : records) {
        EXPECT_EQ(record.channel, L"graphics");
        texts.push_back(record.text);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"wide", L"narrow", L"wide string", L"narrow string",
                                                L"format 1", L"wide format 2", L"100% %s %n"}));
    EXPECT_EQ(records.back().level, brio::core::Error);
}

TEST(LogChannelTest, NarrowTextGivesTheSameRecordAsItsWideForm) {
    LogService service;
    CLogClient client(L"untitled_project", true, SettingsFor(service.GetSocketPath()));
    CSubSystemLogClient channel(&client, L"core");
    ASSERT_TRUE(channel.LogString(brio::core::Warning, "Caf\xC3\xA9 \xE2\x82\xAC"));
    ASSERT_TRUE(channel.LogString(brio::core::Warning, L"Caf\u00E9 \u20AC"));

    std::vector<std::vector<std::uint8_t>> transfers = service.GetTransfers();
    ASSERT_EQ(transfers.size(), 3u);  // greeting and two records
    // Equal apart from the time stamp at payload offset 4..20.
    auto withoutTime = [](std::vector<std::uint8_t> bytes) {
        bytes.erase(bytes.begin() + 8, bytes.begin() + 24);
        return bytes;
    };
    EXPECT_EQ(withoutTime(transfers[1]), withoutTime(transfers[2]));
    EXPECT_EQ(service.GetRecords().at(0).level, brio::core::Warning);
}

TEST(LogChannelTest, LongFormattedTextsAreShortenedNotOverrun) {
    LogService service;
    CLogClient client(L"untitled_project", true, SettingsFor(service.GetSocketPath()));
    CSubSystemLogClient channel(&client, L"core");
    const std::string narrow(100000, 'n');
    const std::wstring wide(70000, L'w');
    EXPECT_TRUE(channel.LogFormat(brio::core::Info, "%s!", narrow.c_str()));
    EXPECT_TRUE(channel.LogFormat(brio::core::Info, L"%ls!", wide.c_str()));
    EXPECT_TRUE(channel.LogString(brio::core::Info, narrow));

    std::vector<LogRecord> records = service.GetRecords();
    ASSERT_EQ(records.size(), 3u);
    const std::size_t room = (CLogClient::MaxPayloadSize - CLogClient::RecordHeaderSize) / 2 - 4;
    EXPECT_EQ(records[0].text, std::wstring(room, L'n'));
    EXPECT_EQ(records[1].text, std::wstring(room, L'w'));
    EXPECT_EQ(records[2].text, std::wstring(room, L'n'));
}

TEST(LogChannelTest, ChannelFunctionsGiveOneNamedChannelEachOnTheProcessClient) {
    LogService& service = LogService::Instance();  // before the first channel makes the client
    ASSERT_TRUE(brio::core::GetLogProject().IsConnected());
    service.Clear();

    struct Case {
        CSubSystemLogClient& (*get)();
        const wchar_t* name;
    };
    const Case cases[] = {{&brio::core::GetLog, L"core"},
                          {&brio::graphics::GetLog, L"graphics"},
                          {&brio::gui::GetLog, L"gui"},
                          {&brio::lua::GetLog, L"lua"},
                          {&brio::misc::GetLog, L"misc"}};
    for (const Case& c : cases) {
        CSubSystemLogClient& channel = c.get();
        EXPECT_EQ(&channel, &c.get());
        EXPECT_EQ(channel.GetName(), c.name);
        EXPECT_TRUE(channel.LogFormat(brio::core::Info, "hello from %ls", c.name));
        EXPECT_TRUE(service.HasRecord(c.name, brio::core::Info, std::wstring(L"hello from ") + c.name));
        EXPECT_FALSE(service.HasRecord(c.name, brio::core::Error, L"hello from"));
    }
    EXPECT_EQ(service.GetRecords().size(), 5u);
}

}  // namespace
