#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace brio::platform {

int GetProcessorCount() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof(mask), &mask) != 0) return 1;
    const int count = CPU_COUNT(&mask);
    return count > 0 ? count : 1;
}

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work, std::size_t limit) {
    // Threads in all, the calling one included.
    const std::size_t total = std::min({count, limit, static_cast<std::size_t>(GetProcessorCount())});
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
            threads.emplace_back(take);
        } catch (const std::system_error&) {
            break;  // no more threads: those made and the calling thread do the rest
        }
    }
    take();
    for (std::thread& thread : threads) thread.join();
}

}  // namespace brio::platform
