#include "platform/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/application.h"

namespace brio::platform {
namespace {

cpu_set_t ThreadMask() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    EXPECT_EQ(sched_getaffinity(0, sizeof(mask), &mask), 0);
    return mask;
}

// The application leaves its thread, and the threads started from it, on the processors the process
// was given.
TEST(Processors, AnApplicationKeepsTheProcessorsItWasGiven) {
    const cpu_set_t given = ThreadMask();
    if (CPU_COUNT(&given) < 2) GTEST_SKIP() << "one processor: nothing to narrow";
    {
        const core::CApplication app;
        const cpu_set_t mine = ThreadMask();
        EXPECT_TRUE(CPU_EQUAL(&mine, &given)) << CPU_COUNT(&mine) << " of " << CPU_COUNT(&given);
        cpu_set_t started;
        std::thread([&] { started = ThreadMask(); }).join();
        EXPECT_TRUE(CPU_EQUAL(&started, &given)) << CPU_COUNT(&started) << " of " << CPU_COUNT(&given);
        EXPECT_EQ(GetProcessorCount(), CPU_COUNT(&given));
    }
    sched_setaffinity(0, sizeof(given), &given);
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
