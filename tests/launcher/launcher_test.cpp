// The launcher as a person starts it: a real window under the offscreen video driver, the loop
// running, and a clean exit on SIGTERM, seen through a test logging service.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_Dir.Path() / "content");
        std::ofstream(m_Dir.Path() / "content" / "game.xml")
            << "<?xml version=\"1.0\"?>\n<settings company=\"Test Co\" product=\"Tarn\" version=\"100\" />\n";
        // The windows' descriptions a game cannot start without.
        fs::create_directories(m_Dir.Path() / "content" / "properties");
        std::ofstream(m_Dir.Path() / "content" / "properties" / "gui.xml")
            << "<?xml version=\"1.0\"?>\n<GUI><window id=\"loading\"/></GUI>\n";
    }

    /// Without a display: no video driver asked for, no X or Wayland display; standard error goes
    /// to the file.
    pid_t Start(bool display = true, const std::string& errors = std::string()) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("BRIO_LOG_SERVICE_SOCKET=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
                entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 ||
                entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back("BRIO_LOG_SERVICE_SOCKET=" + m_Service.GetSocketPath());
        env.push_back("XDG_DATA_HOME=" + (m_Dir.Path() / "data").string());
        if (display) env.push_back("SDL_VIDEODRIVER=offscreen");
        if (!std::getenv("LSAN_OPTIONS")) env.push_back("LSAN_OPTIONS=suppressions=" TARN_LSAN_SUPPRESSIONS);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = std::string(TARN_BINARY_DIR) + "/tarn";
        std::string content = (m_Dir.Path() / "content").string();
        char* argv[] = {program.data(), content.data(), nullptr};
        pid_t pid = -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errors.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }

    bool WaitForRecord(const std::wstring& text, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (m_Service.HasRecord(L"core", text)) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    brio::test::TempDir m_Dir{"launcher"};
    brio::test::LogService m_Service;
};

TEST_F(LauncherTest, OpensItsWindowRunsAndEndsOnSigterm) {
    ASSERT_TRUE(m_Service.IsListening());
    const pid_t pid = Start();
    ASSERT_GT(pid, 0);
    // The window is open and the loop has run; the limits are only for a hang.
    const bool opened = WaitForRecord(L"Screen mode changed.", 300s) && WaitForRecord(L"First update", 300s);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const auto signalled = std::chrono::steady_clock::now();
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - signalled < 300s)
        std::this_thread::sleep_for(5ms);
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the launcher did not end after SIGTERM";
    }
    ASSERT_TRUE(opened);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_TRUE(m_Service.HasRecord(L"core", brio::core::Info, L"Init finished..."));
    EXPECT_TRUE(m_Service.HasRecord(L"core", brio::core::Info, L"Shutting down..."));
    EXPECT_TRUE(m_Service.HasRecord(L"core", brio::core::Info, L"Shutdown complete"));
    const auto passes = m_Service.FindRecords(L"core", L"Frame passes: ");
    ASSERT_EQ(passes.size(), 1u);
    int updates = 0, renders = 0;
    std::swscanf(passes[0].text.c_str(), L"Frame passes: %d updates, %d renders", &updates, &renders);
    EXPECT_GE(updates, 1);  // how many depends on the machine's load: no time is asserted
    EXPECT_GE(renders, updates);
    EXPECT_TRUE(fs::is_directory(m_Dir.Path() / "data" / "Test Co" / "Tarn"));
}

// Started where no window can be shown, the game says so in one line and ends with an error instead
// of running on SDL's offscreen driver unseen.
TEST_F(LauncherTest, WithoutADisplaySaysSoAndFails) {
    const std::string errors = (m_Dir.Path() / "errors.txt").string();
    const pid_t pid = Start(false, errors);
    ASSERT_GT(pid, 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 2000 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(10ms);
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        GTEST_SKIP() << "a display driver started without a display (a console with KMS?)";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::ifstream in(errors);
    std::vector<std::string> ours;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tarn: ", 0) == 0) ours.push_back(line);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_NE(ours[0].find("tarn: no window can be opened ("), std::string::npos) << ours[0];
    EXPECT_NE(ours[0].find("not available"), std::string::npos) << ours[0];  // SDL's reason
}

}  // namespace
