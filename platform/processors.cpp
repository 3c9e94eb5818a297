#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace brio::platform {

namespace {

std::mutex g_Mutex;
bool g_Known = false;
cpu_set_t g_Given;  // the processors before the pin

/// The process's processors as the calling thread sees them while nothing pinned it yet.
bool Given(cpu_set_t& out) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!g_Known) {
        CPU_ZERO(&g_Given);
        if (sched_getaffinity(0, sizeof(g_Given), &g_Given) != 0) return false;
        g_Known = true;
    }
    out = g_Given;
    return true;
}

}  // namespace

struct CAllProcessors::Mask {
    cpu_set_t set;
};

void PinToLowestProcessor() {
    cpu_set_t mask;
    if (!Given(mask)) return;
    for (int cpu = 0; cpu < 32; ++cpu) {
        if (!CPU_ISSET(cpu, &mask)) continue;
        cpu_set_t single;
        CPU_ZERO(&single);
        CPU_SET(cpu, &single);
        sched_setaffinity(0, sizeof(single), &single);
        return;
    }
}

int GetProcessorCount() {
    cpu_set_t mask;
    if (!Given(mask)) return 1;
    const int count = CPU_COUNT(&mask);
    return count > 0 ? count : 1;
}

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work, std::size_t limit) {
    // Threads in all, the calling one included.
    const std::size_t total =
        std::min({count, limit, static_cast<std::size_t>(std::max(GetProcessorCount() - 1, 1))});
    if (total <= 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    threads.reserve(total - 1);
    auto take = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    for (std::size_t t = 1; t < total; ++t) {
        try {
            threads.emplace_back([&] {
                const CAllProcessors processors;
                take();
            });
        } catch (const std::system_error&) {
            break;  // no more threads: those made and the calling thread do the rest
        }
    }
    take();
    for (std::thread& thread : threads) thread.join();
}

CAllProcessors::CAllProcessors() {
    cpu_set_t given;
    auto saved = std::make_unique<Mask>();
    CPU_ZERO(&saved->set);
    if (!Given(given) || sched_getaffinity(0, sizeof(saved->set), &saved->set) != 0 ||
        sched_setaffinity(0, sizeof(given), &given) != 0)
        return;
    m_Saved = std::move(saved);
}

CAllProcessors::~CAllProcessors() {
    if (m_Saved) sched_setaffinity(0, sizeof(m_Saved->set), &m_Saved->set);
}

}  // namespace brio::platform
