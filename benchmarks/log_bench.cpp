// Logging costs: records handed over to a service that drains the block on a thread, and log calls
// when there is no service (which must cost next to nothing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_client.h"
#include "platform/log_transport.h"

namespace {

using brio::platform::CNamedEvent;

// Takes one registration and frees the block after every payload, as a service does.
class DrainingService {
public:
    DrainingService() {
        m_Path = brio::platform::LogServiceDirectory() + "/brio_log_bench_" + std::to_string(::getpid());
        if (m_Receiver.Bind(m_Path)) m_Thread = std::thread([this] { Run(); });
    }
    ~DrainingService() {
        m_Stop = true;
        if (m_Thread.joinable()) m_Thread.join();
    }
    const std::string& GetPath() const { return m_Path; }

private:
    void Run() {
        std::vector<std::uint8_t> message(4096);
        long got = 0;
        while (!m_Stop && got <= 0) got = m_Receiver.Receive(message.data(), message.size(), 10);
        brio::core::LogRegistrationData registration;
        if (m_Stop ||
            !brio::core::ParseLogRegistration(message.data(), static_cast<std::size_t>(got), registration))
            return;
        CNamedEvent readEvent;
        CNamedEvent writeEvent;
        if (!readEvent.Open(registration.readEventName) || !writeEvent.Open(registration.writeEventName))
            return;
        readEvent.Unlink();
        writeEvent.Unlink();
        while (!m_Stop) {
            if (readEvent.Wait(10) == CNamedEvent::Signaled) writeEvent.Set();
        }
    }

    std::string m_Path;
    brio::platform::CDatagramReceiver m_Receiver;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

brio::core::LogClientSettings SettingsFor(const std::string& path) {
    brio::core::LogClientSettings settings;
    settings.socketPath = path;
    return settings;
}

void BM_LogRecordHandOver(benchmark::State& state) {
    DrainingService service;
    brio::core::CLogClient client(L"untitled_project", true, SettingsFor(service.GetPath()));
    brio::core::CSubSystemLogClient channel(&client, L"core");
    const std::wstring text(static_cast<std::size_t>(state.range(0)), L't');
    for (auto _ : state) {
        if (!channel.LogString(brio::core::Info, text)) {
            state.SkipWithError("the service did not take the record");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogRecordHandOver)->Arg(16)->Arg(256)->Arg(16384);

void BM_LogWithoutService(benchmark::State& state) {
    brio::core::CLogClient client(L"untitled_project", true, SettingsFor("/nonexistent/brio_log_bench"));
    brio::core::CSubSystemLogClient channel(&client, L"core");
    for (auto _ : state) {
        benchmark::DoNotOptimize(channel.LogString(brio::core::Info, L"Initing..."));
        benchmark::DoNotOptimize(channel.LogFormat(brio::core::Info, "%s %d", "loaded", 42));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LogWithoutService);

}  // namespace
