// Every test program runs headless and with the project's leak and race suppressions, however it is
// started (CTest, the test script, or by hand), and has its log service before the first test logs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/log_service.h"

extern "C" const char* __lsan_default_options() {
    return "suppressions=" TARN_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __tsan_default_options() {
    return "suppressions=" TARN_TSAN_SUPPRESSIONS ":second_deadlock_stack=1";
}

namespace {

// Runs before main: SDL reads these when a test first opens video or audio.
const bool g_Headless = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

// The process's logging client connects once, when first used: started here, the service takes
// the records of every test of a whole run, not only of those after the first test that asks for it.
class LogServiceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { brio::test::LogService::Instance(); }
};

::testing::Environment* const g_LogService = ::testing::AddGlobalTestEnvironment(new LogServiceEnvironment);

}  // namespace
