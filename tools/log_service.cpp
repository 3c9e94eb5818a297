// Development logging service: takes the registrations of running programs and prints their records.
//   log_service [socket path]
// The path defaults to the one programs send to ($BRIO_LOG_SERVICE_SOCKET, else the derived path).
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_client.h"
#include "engine/base/text_conversion.h"
#include "platform/log_transport.h"

namespace {

using brio::platform::CNamedEvent;

volatile std::sig_atomic_t g_Stop = 0;

void OnSignal(int) {
    g_Stop = 1;
}

struct Client {
    brio::core::LogRegistrationData registration;
    brio::platform::CSharedBlock block;
    CNamedEvent readEvent;
    CNamedEvent writeEvent;
    bool greeted = false;
};

const char* LevelName(int level) {
    switch (level) {
        case brio::core::Trace:
            return "trace";
        case brio::core::Info:
            return "info";
        case brio::core::Warning:
            return "warning";
        case brio::core::Error:
            return "error";
        case brio::core::Critical:
            return "critical";
        case brio::core::Fatal:
            return "fatal";
        default:
            return nullptr;
    }
}

std::unique_ptr<Client> Register(const std::uint8_t* data, std::size_t size) {
    auto client = std::make_unique<Client>();
    if (!brio::core::ParseLogRegistration(data, size, client->registration)) {
        std::fprintf(stderr, "ignored a malformed registration of %zu bytes\n", size);
        return nullptr;
    }
    const auto& r = client->registration;
    if (!brio::platform::IsValidObjectName(r.memoryName) ||
        !brio::platform::IsValidObjectName(r.readEventName) ||
        !brio::platform::IsValidObjectName(r.writeEventName)) {
        std::fprintf(stderr, "ignored a registration with unusable names (process %u)\n", r.processId);
        return nullptr;
    }
    if (!client->block.Open(r.memoryName) || !client->readEvent.Open(r.readEventName) ||
        !client->writeEvent.Open(r.writeEventName)) {
        std::fprintf(stderr, "cannot open the block or events of process %u\n", r.processId);
        return nullptr;
    }
    client->block.Unlink();
    client->readEvent.Unlink();
    client->writeEvent.Unlink();
    std::string recipients;
    for (const std::string& name : r.recipients) recipients += (recipients.empty() ? "" : ", ") + name;
    std::printf("process %u registered (recipients: %s)\n", r.processId, recipients.c_str());
    return client;
}

// Takes one payload when there is one; false when the block was empty.
bool Drain(Client& client) {
    if (client.readEvent.Wait(0) != CNamedEvent::Signaled) return false;
    const std::uint8_t* block = client.block.GetData();
    std::uint32_t length =
        static_cast<std::uint32_t>(block[0]) | (static_cast<std::uint32_t>(block[1]) << 8) |
        (static_cast<std::uint32_t>(block[2]) << 16) | (static_cast<std::uint32_t>(block[3]) << 24);
    std::size_t size =
        length < brio::core::CLogClient::MaxPayloadSize ? length : brio::core::CLogClient::MaxPayloadSize;
    std::vector<std::uint8_t> payload(block + 4, block + 4 + size);
    client.writeEvent.Set();

    const std::uint32_t pid = client.registration.processId;
    if (!client.greeted) {
        client.greeted = true;
        std::vector<std::wstring> strings;
        if (brio::core::ParseLogGreeting(payload.data(), payload.size(), strings)) {
            std::printf("process %u: computer %s, project %s\n", pid,
                        brio::misc::WideToUtf8(strings[1]).c_str(),
                        brio::misc::WideToUtf8(strings[2]).c_str());
            return true;
        }
    }
    brio::core::LogRecordData record;
    if (!brio::core::ParseLogRecord(payload.data(), payload.size(), record)) {
        std::printf("process %u: malformed payload of %u bytes\n", pid, length);
        return true;
    }
    const auto& t = record.time;
    const char* level = LevelName(record.level);
    std::string levelText = level ? level : std::to_string(record.level);
    std::printf("%04u-%02u-%02u %02u:%02u:%02u.%03u %u [%s] %s: %s\n", t[0], t[1], t[3], t[4], t[5], t[6],
                t[7], pid, brio::misc::WideToUtf8(record.channel).c_str(), levelText.c_str(),
                brio::misc::WideToUtf8(record.text).c_str());
    return true;
}

bool ProcessAlive(std::uint32_t pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : brio::platform::LogServiceSocketPath();
    brio::platform::CDatagramReceiver receiver;
    if (!receiver.Bind(path)) {
        std::fprintf(stderr, "cannot listen on %s\n", path.c_str());
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::printf("listening on %s\n", path.c_str());
    std::fflush(stdout);

    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::uint8_t> message(4096);
    auto lastCheck = std::chrono::steady_clock::now();
    while (!g_Stop) {
        bool busy = false;
        for (auto& client : clients) {
            while (Drain(*client)) busy = true;
        }
        long got = receiver.Receive(message.data(), message.size(), busy ? 0 : 5);
        if (got > 0) {
            if (auto client = Register(message.data(), static_cast<std::size_t>(got)))
                clients.push_back(std::move(client));
        }
        if (std::chrono::steady_clock::now() - lastCheck > std::chrono::seconds(1)) {
            lastCheck = std::chrono::steady_clock::now();
            for (auto it = clients.begin(); it != clients.end();) {
                if (ProcessAlive((*it)->registration.processId)) {
                    ++it;
                    continue;
                }
                while (Drain(**it)) {
                }
                std::printf("process %u ended\n", (*it)->registration.processId);
                it = clients.erase(it);
            }
        }
        std::fflush(stdout);
    }
    return 0;
}
