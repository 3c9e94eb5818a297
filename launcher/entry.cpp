// The system library's one entry point: builds the application frame with its standalone window on
// the current folder (the content folder the launcher entered), opens the window and runs the loop
// until the window is closed or the session ends.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/system_integration.h"
#include "platform/window.h"

namespace {

constexpr unsigned int WindowWidth = 1024;
constexpr unsigned int WindowHeight = 768;
constexpr std::chrono::milliseconds FramePeriod{20};

/// The frame as the launcher runs it: updates at most every 20 ms, as the game paces itself.
class CLauncherFrame : public brio::core::CApplication {
public:
    void Update() override {
        const auto now = std::chrono::steady_clock::now();
        if (m_NextTick > now) std::this_thread::sleep_until(m_NextTick);
        m_NextTick = std::max(m_NextTick, now) + FramePeriod;
        ++m_Updates;
        CApplication::Update();
    }
    void Draw(brio::graphics::CRenderer* renderer) override {
        ++m_Draws;
        CApplication::Draw(renderer);
    }
    void DoShutdown() override {
        if (!IsShutDown())
            GetLog().LogFormat(brio::core::Trace, "Frame passes: %d updates, %d renders", m_Updates, m_Draws);
        CApplication::DoShutdown();
    }

private:
    std::chrono::steady_clock::time_point m_NextTick{};
    int m_Updates = 0;
    int m_Draws = 0;
};

/// The one line a person starting the game without a display sees; logged as well.
int NoWindow() {
    std::string reason = brio::platform::GetWindowSystem().GetWindowError();
    if (reason.empty()) reason = "unknown reason";
    std::fprintf(stderr, "tarn: no window can be opened (%s)\n", reason.c_str());
    brio::core::GetLog().LogFormat(brio::core::Error, "No window can be opened (%s)", reason.c_str());
    return 1;
}

int RunFrame() {
    if (!brio::platform::GetWindowSystem().GetWindowError().empty()) return NoWindow();
    CLauncherFrame application;
    brio::core::CStandaloneApplication window(false, true);
    application.SetSystemIntegration(&window);
    if (!application.Init()) return 1;
    application.ChangeScreenMode(false, true, WindowWidth, WindowHeight);
    if (!window.GetWindow()) {
        brio::core::GetLog().LogString(brio::core::Error, "Cannot open the main window");
        return NoWindow();
    }
    application.Load();
    application.Run();
    application.DoShutdown();
    return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int RunGame(std::uint32_t module, std::uint32_t reserved,
                                                              const char* mode) {
    (void)module;
    (void)reserved;
    (void)mode;
    return RunFrame();
}
