// The game's start-up and its per-update cost on a small content folder without splashes: RunGame
// until "scripts/main.lua" has run and its first call, update_game.check_update_try, ends the run
// (loading, scripts, shutdown and saving included); and one CTarnApp::Update with a free tick against
// the engine's own update alone, the difference being the game application's share.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/system_integration.h"
#include "game/app/run_game.h"
#include "game/app/tarn_app.h"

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

}  // namespace
