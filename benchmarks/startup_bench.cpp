// Start-up: from RunGame to the first update of the window that "scripts/main.lua" opens, on the
// game's content (content/, found from the build's source folder) without its splash, the tick
// left out so the figure is the work alone; and the game application's own share of an update
// (tick wait, file checks, physics step, application widget) beyond the engine's, on a small
// folder. Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/system_integration.h"
#include "game/app/load_window.h"
#include "game/app/run_game.h"
#include "game/app/tarn_app.h"

namespace {

namespace fs = std::filesystem;

/// A folder of its own for the run, made current, removed afterwards.
class Folder {
public:
    explicit Folder(const std::string& name) : m_Old(fs::current_path()) {
        m_Path = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        fs::create_directories(m_Path);
        fs::current_path(m_Path);
        setenv("XDG_DATA_HOME", (m_Path / "data").c_str(), 1);
    }
    ~Folder() {
        fs::current_path(m_Old);
        std::error_code ec;
        fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Old;
    fs::path m_Path;
};

void BM_StartUpToTheScriptsWindow(benchmark::State& state) {
    const fs::path content = fs::path(TARN_SOURCE_DIR) / "content";
    if (!fs::exists(content / "scripts/main.lua")) {
        state.SkipWithError("no content folder");
        return;
    }
    Folder folder("tarn_startup_bench");
    // The content without its branding, the rest linked.
    for (const fs::directory_entry& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "branch") fs::create_symlink(entry.path(), folder.Path() / entry.path().filename());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        bool seen = false;
        tarn::RunHooks hooks;
        hooks.tickWait = [&] {
            tarn::CTarnApp* app = tarn::CTarnApp::Get();
            const auto window = app->GetMainWindow();
            if (!window || dynamic_cast<tarn::CLoadWindow*>(window.get())) return;
            if (seen) {  // the scripts' window has had its first update
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                app->Shutdown();
            }
            seen = true;
        };
        tarn::RunGame(0, 0, "", &hooks);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartUpToTheScriptsWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

/// Updates of the game application, and of the engine's part alone, on a folder with a main window.
void AppUpdate(benchmark::State& state, bool engineOnly) {
    Folder folder("tarn_update_bench");
    auto write = [&](const char* name, const std::string& text) {
        fs::create_directories((folder.Path() / name).parent_path());
        std::ofstream(folder.Path() / name) << "<?xml version=\"1.0\"?>\n" << text;
    };
    write("game.xml", "<settings company=\"Bench\" product=\"Tarn\" version=\"100\" log=\"false\"/>");
    write("properties/resources.xml", "<Resources><group id=\"load\"/></Resources>");
    write("properties/fonts.xml", "<Fonts/>");
    write("properties/gui.xml", "<GUI><window id=\"loading\"/></GUI>");
    double now = 0;
    brio::core::CStandaloneApplication window(false, true);  // outlives the application
    tarn::CTarnApp app([&] { return now; });
    app.SetTickWait([&] { now += 20.0; });
    app.SetSystemIntegration(&window);
    if (!app.Init()) {
        state.SkipWithError("no application");
        return;
    }
    app.SetMainWindow(new brio::gui::CWindow);
    for (auto _ : state) {
        if (engineOnly) {
            now += 20.0;
            app.brio::core::CApplication::Update();
        } else {
            app.Update();
        }
    }
}

void BM_TarnAppUpdate(benchmark::State& state) { AppUpdate(state, false); }
void BM_EngineUpdate(benchmark::State& state) { AppUpdate(state, true); }
BENCHMARK(BM_TarnAppUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
