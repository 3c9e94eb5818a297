// The system library's one entry point: builds the application frame with its standalone window on
// the current folder (the content folder the launcher entered), opens the window and runs the loop
// until the window is closed or the session ends.
#include <cstdint>

#include "engine/core/application.h"
#include "engine/core/system_integration.h"

namespace {

constexpr unsigned int WindowWidth = 1024;
constexpr unsigned int WindowHeight = 768;

int RunFrame() {
    brio::core::CApplication application;
    brio::core::CStandaloneApplication window(false, true);
    application.SetSystemIntegration(&window);
    if (!application.Init()) return 1;
    if (!application.ChangeScreenMode(false, true, WindowWidth, WindowHeight) && !window.GetWindow()) {
        brio::core::GetLog().LogString(brio::core::Error, "Cannot open the main window");
        return 1;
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
