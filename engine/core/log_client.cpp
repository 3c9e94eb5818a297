#include "engine/core/log_client.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/base/text_conversion.h"
#include "platform/ini_file.h"
#include "platform/log_transport.h"

namespace brio::core {

namespace {

constexpr const char* LoopbackHostName = "localhost";
constexpr const wchar_t* DefaultProject = L"untitled_project";
constexpr const char16_t* GreetingTag = u"briolog1";
constexpr std::size_t MaxRecordUnits = (CLogClient::MaxPayloadSize - CLogClient::RecordHeaderSize) / 2;

void PutUint32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

// Writes the units and a terminating zero at `at`; returns the position after them.
std::uint8_t* PutUtf16(std::uint8_t* at, const std::u16string& units) {
    for (char16_t unit : units) {
        *at++ = static_cast<std::uint8_t>(unit);
        *at++ = static_cast<std::uint8_t>(unit >> 8);
    }
    *at++ = 0;
    *at++ = 0;
    return at;
}

void AppendUtf16(std::vector<std::uint8_t>& out, const std::u16string& units) {
    std::size_t at = out.size();
    out.resize(at + 2 * units.size() + 2);
    PutUtf16(out.data() + at, units);
}

// Cuts to at most `limit` units without leaving the first half of a surrogate pair at the end.
void Shorten(std::u16string& units, std::size_t limit) {
    if (units.size() <= limit) return;
    units.resize(limit);
    if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
}

std::string CurrentDirectory() {
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::uint32_t GetUint32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// Reads a zero-terminated UTF-16 string at `pos`; false when no terminator is left.
bool GetUtf16(const std::uint8_t* data, std::size_t size, std::size_t& pos, std::wstring& text) {
    std::u16string units;
    while (pos + 1 < size) {
        auto unit = static_cast<char16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        if (unit == 0) {
            text = misc::FromUtf16(units);
            return true;
        }
        units.push_back(unit);
    }
    return false;
}

}  // namespace

bool ParseLogRegistration(const std::uint8_t* data, std::size_t size, LogRegistrationData& registration) {
    registration = LogRegistrationData();
    if (size < 4) return false;
    registration.processId = GetUint32(data);
    std::vector<std::string> strings;
    std::size_t pos = 4;
    while (pos < size) {
        const void* end = std::memchr(data + pos, 0, size - pos);
        if (!end) break;
        auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - (data + pos));
        if (length == 0 && strings.size() >= 3) break;  // the empty string ending the recipients
        strings.emplace_back(reinterpret_cast<const char*>(data + pos), length);
        pos += length + 1;
    }
    if (strings.size() < 3) return false;
    registration.memoryName = strings[0];
    registration.readEventName = strings[1];
    registration.writeEventName = strings[2];
    registration.recipients.assign(strings.begin() + 3, strings.end());
    return true;
}

bool ParseLogGreeting(const std::uint8_t* payload, std::size_t size, std::vector<std::wstring>& strings) {
    strings.clear();
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        std::wstring text;
        if (!GetUtf16(payload, size, pos, text)) return false;
        if (i < 3) strings.push_back(text);
        if (i == 3 && !text.empty()) return false;
    }
    return pos == size && strings[0] == misc::FromUtf16(GreetingTag);
}

bool ParseLogRecord(const std::uint8_t* payload, std::size_t size, LogRecordData& record) {
    record = LogRecordData();
    if (size < CLogClient::RecordHeaderSize || size > CLogClient::MaxPayloadSize ||
        GetUint32(payload) != size) {
        return false;
    }
    for (std::size_t i = 0; i < record.time.size(); ++i) {
        record.time[i] = static_cast<std::uint16_t>(payload[4 + 2 * i] | (payload[5 + 2 * i] << 8));
    }
    std::size_t pos = 20;
    if (!GetUtf16(payload, size, pos, record.channel) || pos + 4 > size) return false;
    record.level = static_cast<int>(GetUint32(payload + pos));
    pos += 4;
    return GetUtf16(payload, size, pos, record.text) && pos == size;
}

std::vector<std::uint8_t> BuildLogRecord(const std::wstring& channelName, int level,
                                         const std::wstring& text) {
    std::u16string name = misc::ToUtf16(channelName);
    std::u16string body = misc::ToUtf16(text);
    Shorten(name, MaxRecordUnits);
    Shorten(body, MaxRecordUnits - name.size());

    const std::size_t size = CLogClient::RecordHeaderSize + 2 * name.size() + 2 * body.size();
    std::vector<std::uint8_t> record(size);
    std::uint8_t* at = record.data();
    PutUint32(at, static_cast<std::uint32_t>(size));
    at += 4;
    for (std::uint16_t field : platform::GetLocalTime()) {
        *at++ = static_cast<std::uint8_t>(field);
        *at++ = static_cast<std::uint8_t>(field >> 8);
    }
    at = PutUtf16(at, name);
    PutUint32(at, static_cast<std::uint32_t>(level));
    PutUtf16(at + 4, body);
    return record;
}

CLogClient::CLogClient(const std::wstring& projectName, bool connect)
    : CLogClient(projectName, connect, LogClientSettings()) {}

CLogClient::CLogClient(const std::wstring& projectName, bool connect, const LogClientSettings& settings)
    : m_Recipients{LoopbackHostName},
      m_Project(projectName),
      m_Computer(platform::GetComputerName()),
      m_Block(std::make_unique<platform::CSharedBlock>()),
      m_ReadEvent(std::make_unique<platform::CNamedEvent>()),
      m_WriteEvent(std::make_unique<platform::CNamedEvent>()),
      m_Settings(settings) {
    if (m_Settings.socketPath.empty()) m_Settings.socketPath = platform::LogServiceSocketPath();
    ReadIni();
    if (connect) Connect();
}

CLogClient::~CLogClient() {
    UnlinkNames();
}

void CLogClient::ReadIni() {
    std::string directory = CurrentDirectory();
    if (directory.empty()) return;
    platform::CIniFile ini;
    ini.Load(misc::Utf8ToWide(directory + "/log.ini"));

    std::wstring project = ini.GetString(L"general", L"project", L"", IniValueSize);
    if (!project.empty()) m_Project = project;

    std::wstring recipients = ini.GetString(L"general", L"recepient", L"", IniValueSize);
    if (recipients.empty()) return;
    std::string list = misc::WideToMultiByte(recipients, misc::CodePageAnsi);
    if (list.size() > IniValueSize - 1) list.resize(IniValueSize - 1);
    // A token's first character never ends it, so ",a" stays one token and "a,,b" gives a and ",b".
    std::size_t start = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (i > start && list[i] == ',') {
            m_Recipients.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    // An empty rest would end the registration's list early; it is not added.
    if (start < list.size()) m_Recipients.push_back(list.substr(start));
}

bool CLogClient::Connect() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_ConnectTried) return IsConnected();
    m_ConnectTried = true;

    std::string uuid;
    if (!platform::CreateUuidString(uuid)) {
        std::printf("the logging client cannot make an id for its names\n");
        return false;
    }
    m_MemoryName = uuid + "_file";
    m_ReadEventName = uuid + "_readevent";
    m_WriteEventName = uuid + "_writeevent";

    if (!m_Block->Create(m_MemoryName)) return false;
    if (!m_WriteEvent->Create(m_WriteEventName, true) || !m_ReadEvent->Create(m_ReadEventName, false)) {
        std::printf("failed on CreateEvent()\n");
        UnlinkNames();
        return false;
    }

    platform::CDatagramSender mailslot;
    if (!mailslot.Open(m_Settings.socketPath)) {
        UnlinkNames();
        return false;
    }
    std::vector<std::uint8_t> message(4);
    PutUint32(message.data(), platform::GetCurrentProcessId());
    auto append = [&message](const std::string& text) {
        message.insert(message.end(), text.begin(), text.end());
        message.push_back(0);
    };
    append(m_MemoryName);
    append(m_ReadEventName);
    append(m_WriteEventName);
    for (const std::string& recipient : m_Recipients) append(recipient);
    message.push_back(0);
    long written =
        message.size() <= RegistrationBufferSize ? mailslot.Write(message.data(), message.size()) : -1;
    mailslot.Close();
    if (written <= 0) {
        std::printf("failed on WriteFile()\n");
        UnlinkNames();
        return false;
    }
    m_Connected.store(true, std::memory_order_release);

    std::u16string computer = misc::ToUtf16(m_Computer);
    std::u16string project = misc::ToUtf16(m_Project);
    Shorten(computer, 1023);
    Shorten(project, MaxPayloadSize / 2 - 16 - computer.size());
    std::vector<std::uint8_t> greeting;
    AppendUtf16(greeting, GreetingTag);
    AppendUtf16(greeting, computer);
    AppendUtf16(greeting, project);
    greeting.push_back(0);
    greeting.push_back(0);
    // Still under the lock, so no record can overtake the greeting.
    return HandOverLocked(greeting.data(), static_cast<std::uint32_t>(greeting.size()));
}

bool CLogClient::WriteRecord(const wchar_t* channelName, int level, const wchar_t* text) {
    if (!IsConnected()) return false;
    std::vector<std::uint8_t> record =
        BuildLogRecord(channelName ? channelName : L"", level, text ? text : L"");
    return HandOver(record.data(), static_cast<std::uint32_t>(record.size()));
}

bool CLogClient::HandOver(const std::uint8_t* payload, std::uint32_t size) {
    if (!IsConnected()) return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    return HandOverLocked(payload, size);
}

bool CLogClient::HandOverLocked(const std::uint8_t* payload, std::uint32_t size) {
    if (!IsConnected() || size > MaxPayloadSize) return false;
    if (m_WriteEvent->Wait(m_Settings.waitMilliseconds) != platform::CNamedEvent::Signaled) {
        m_Connected.store(false, std::memory_order_release);
        UnlinkNames();
        return false;
    }
    // The block is free again after the greeting: the service has opened every name by now.
    if (m_GreetingTaken) UnlinkNames();
    m_GreetingTaken = true;

    std::uint8_t* block = m_Block->GetData();
    PutUint32(block, size);
    std::memcpy(block + 4, payload, size);
    m_ReadEvent->Set();
    return true;
}

void CLogClient::UnlinkNames() {
    if (m_NamesUnlinked || m_MemoryName.empty()) return;
    m_NamesUnlinked = true;
    m_Block->Unlink();
    m_ReadEvent->Unlink();
    m_WriteEvent->Unlink();
}

CLogClient& GetLogProject() {
    // Never destroyed: channels keep a pointer to it until the process ends.
    static CLogClient* client = new CLogClient(DefaultProject, true);
    return *client;
}

}  // namespace brio::core
