// The game's start-up and its per-update cost on a small content folder without splashes: RunGame
// until "scripts/main.lua" has run and its first call, update_game.check_update_try, ends the run
// (loading, scripts, shutdown and saving included); and one CTarnApp::Update with a free tick against
// the engine's own update alone, the difference being the game application's share. Then the start
// a player sees on a copy of our content: RunGame until the main menu's first frame is drawn.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchmarks/content_copy.h"

#include "engine/core/system_integration.h"
#include "engine/gui/base_window.h"
#include "game/app/run_game.h"
#include "game/app/tarn_app.h"
#include "game/app/tick_thread.h"

namespace {

/// A content folder made current for the benchmark's life.
class Content {
public:
    Content() : m_Dir(std::filesystem::temp_directory_path() / ("tarn_startup_bench_" + std::to_string(getpid()))) {
        m_Old = std::filesystem::current_path();
        std::filesystem::create_directories(m_Dir);
        std::filesystem::current_path(m_Dir);
        setenv("XDG_DATA_HOME", (m_Dir / "data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Write("game.xml", "<settings product=\"Tarn\" log=\"false\"><gameplay cheats=\"false\"/></settings>");
        Write("properties/resources.xml", "<Resources><group id=\"load\"/></Resources>");
        Write("properties/fonts.xml", "<Fonts/>");
        Write("properties/gui.xml", "<GUI><window id=\"loading\"/></GUI>");
        Write("properties/constants.xml", "<Constants><loading time=\"0\"/></Constants>");
        Write("scripts/main.lua",
              "update_game = {}\nfunction update_game.check_update_try() brio.core.g_Application.Shutdown() end\n");
    }
    ~Content() {
        std::error_code ec;
        std::filesystem::current_path(m_Old, ec);
        std::filesystem::remove_all(m_Dir, ec);
    }

private:
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = m_Dir / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << (path.extension() == ".xml" ? "<?xml version=\"1.0\"?>\n" : "") << text;
    }

    std::filesystem::path m_Dir;
    std::filesystem::path m_Old;
};

void BM_RunGameToTheFirstScriptCall(benchmark::State& state) {
    const Content content;
    tarn::RunHooks hooks;
    hooks.tickWait = [] {};
    for (auto _ : state) benchmark::DoNotOptimize(tarn::RunGame(0, 0, "", &hooks));
    state.SetLabel("goal: under 1 s");
}
BENCHMARK(BM_RunGameToTheFirstScriptCall)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UpdateOfTheGameApplication(benchmark::State& state) {
    const Content content;
    auto app = std::make_unique<tarn::CTarnApp>();
    app->SetTickWait([] {});
    brio::core::CStandaloneApplication window{false, true};
    app->SetSystemIntegration(&window);
    if (!app->Init()) {
        state.SkipWithError("Init failed");
        return;
    }
    const bool engineOnly = state.range(0) == 1;
    for (auto _ : state) {
        if (engineOnly)
            app->brio::core::CApplication::Update();
        else
            app->Update();
    }
    state.SetLabel(engineOnly ? "engine's update alone" : "CTarnApp::Update");
    app->DoShutdown();
}
BENCHMARK(BM_UpdateOfTheGameApplication)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// From RunGame to the end of the first render pass that drew the main menu (seen at the next
/// update's tick); the shutdown after it is not counted. The loop waits for the 20 ms tick as the
/// game does.
void BM_RunGameToMainMenu(benchmark::State& state) {
    const tarn::bench::ContentCopy content("tarn_startup_content");
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        content.FreshDataFolder();
        const Clock::time_point start = Clock::now();
        Clock::time_point drawn{};
        int updates = 0;
        tarn::CTickThread tick;  // the game's own pace
        tick.Start();
        tarn::RunHooks hooks;
        hooks.tickWait = [&] {
            tarn::CTarnApp* app = tarn::CTarnApp::Get();
            const auto main = app->GetMainWindow();
            if (drawn == Clock::time_point{} && main && main->GetId() == L"main_menu") {
                drawn = Clock::now();
                app->Shutdown();
                return;
            }
            if (++updates == 5000) app->Shutdown();
            tick.Wait(std::chrono::milliseconds(100));
        };
        tarn::RunGame(0, 0, "", &hooks);
        if (drawn == Clock::time_point{}) {
            state.SkipWithError("the main menu never came");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        state.counters["updates"] = updates;
    }
    state.SetLabel("goal: 500 ms or less");
}
BENCHMARK(BM_RunGameToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
