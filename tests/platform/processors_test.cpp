#include "platform/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

namespace brio::platform {
namespace {

int ThreadProcessors() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    return sched_getaffinity(0, sizeof(mask), &mask) == 0 ? CPU_COUNT(&mask) : -1;
}

// The pin holds the main thread and what it starts; the helpers' scope gives every processor back to
// the calling thread and to the threads it starts, and the pin returns with its end.
TEST(Processors, HelpersGetEveryProcessorWhileThePinnedThreadKeepsOne) {
    const int given = GetProcessorCount();
    PinToLowestProcessor();
    EXPECT_EQ(ThreadProcessors(), 1);
    EXPECT_EQ(GetProcessorCount(), given) << "the count is the processors from before the pin";
    int helper = 0;
    {
        const CAllProcessors processors;
        EXPECT_EQ(ThreadProcessors(), given);
        std::thread([&] { helper = ThreadProcessors(); }).join();
    }
    EXPECT_EQ(helper, given);
    EXPECT_EQ(ThreadProcessors(), 1);
    int pinned = 0;
    std::thread([&] { pinned = ThreadProcessors(); }).join();
    EXPECT_EQ(pinned, 1);
}

TEST(Processors, ParallelWorkRunsEveryItemOnce) {
    for (const std::size_t count : {0u, 1u, 2u, 100u}) {
        std::vector<std::atomic<int>> runs(count);
        RunInParallel(count, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << i << " of " << count;
    }
}

}  // namespace
}  // namespace brio::platform
