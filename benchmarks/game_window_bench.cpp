// One frame of play through a game window: the application's update (the window's game flow with
// the level's update, physics step included) and the render pass through the level widget, for a
// level of 150 bricks and 3 moving balls at 1024 x 768; then the window's update alone and the
// level's update alone, whose difference is the window's own share (HUD, flow, music, statistics).
// Every step advances 20 ms of the application's clock. Run with SDL_VIDEODRIVER=offscreen for
// Mesa's software OpenGL. Last, our level 10 in the whole program as a player runs it: the render
// passes per second of its message loop, in a real window under an X server with the software renderer:
//   SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -s "-screen 0 1280x1024x24"
//       ./benchmarks/tarn_bench --benchmark_filter=LevelTen
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchmarks/content_copy.h"
#include "engine/base/text_conversion.h"
#include "engine/core/settings_group.h"
#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "engine/lua/lua.h"
#include "game/app/game_window.h"
#include "game/app/run_game.h"
#include "game/app/tarn_app.h"
#include "game/app/tick_thread.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level_object.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/level_data/brick_template.h"
#include "game/world/level.h"
#include "tests/game/app/game_window_content.h"

namespace {

namespace fs = std::filesystem;

constexpr int Bricks = 150;
constexpr int Columns = 15;
constexpr int Balls = 3;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n" << text;
}

/// The application on a content folder of its own, a one-level campaign and a game window on it.
class Play {
public:
    Play() : m_Old(fs::current_path()) {
        m_Dir = fs::temp_directory_path() / ("tarn_game_window_bench_" + std::to_string(::getpid()));
        fs::create_directories(m_Dir);
        fs::current_path(m_Dir);
        setenv("XDG_DATA_HOME", (m_Dir / "data").c_str(), 1);
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        Write(m_Dir / "game.xml", "<settings company=\"Bench\" product=\"Tarn\" version=\"100\" log=\"false\"/>");
        Write(m_Dir / "properties/resources.xml", "<Resources><group id=\"load\"/></Resources>");
        Write(m_Dir / "properties/fonts.xml", "<Fonts/>");
        Write(m_Dir / "properties/gui.xml", tarn::test::GameWindowGui);
        // The board below the bricks: a brick at rest below the board has fallen and dies.
        std::string constants = tarn::test::GameWindowConstants;
        constants.insert(constants.rfind("</Constants>"), "<board><pos y=\"700\"/></board>");
        Write(m_Dir / "properties/constants.xml", constants);
        fs::create_directories(m_Dir / "scripts");
        std::ofstream(m_Dir / "scripts/helpers.lua") << "function ManageThreads() end";  // the level's threads
        m_App = std::make_unique<tarn::CTarnApp>([this] { return m_Now; });
        m_App->SetTickWait([this] { m_Now += 20.0; });
        m_App->SetSystemIntegration(&m_System);
        m_Ready = m_App->Init() && m_App->ChangeScreenMode(false, true, 1024, 768);
        m_App->GetMainLua()->Run(std::string(tarn::test::RecordingScripts));
        tarn::le::CCampaign campaign;
        campaign.SetId(L"Bench");
        campaign.AddLevel(tarn::le::Level());
        tarn::le::CCampaigns::Instance().AddCampaign(campaign, false);
        m_Window = new tarn::CGameWindow(false);
        m_App->SetMainWindow(m_Window);
        m_Window->InitGame(campaign.GetGUIDStr(), 0, 0, 0, 3);
        Fill(*m_Window->GetLevel());
        for (int i = 0; i < 10; ++i) Frame();  // the fade-in and the level's first stages
    }
    ~Play() {
        m_Window.reset();
        tarn::le::CCampaigns::Instance().Clear();
        m_App.reset();
        fs::current_path(m_Old);
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }

    bool IsReady() const { return m_Ready; }
    /// 20 ms more on the application's clock, without an update.
    void Advance() {
        m_Now += 20.0;
        m_App->GetTimeManager().Update();
    }
    void Frame() {
        m_App->Update();
        m_App->RenderFrame();
    }
    tarn::CGameWindow& Window() { return *m_Window; }

private:
    void Fill(tarn::CLevel& level) {
        brio::core::CSettingsGroup::Ptr group(new brio::core::CSettingsGroup(L"brick_template"));
        group->AddAttribute(L"id", L"bench");
        group->AddAttribute(L"max_hp", L"1000");
        boost::intrusive_ptr<tarn::CBrickTemplate> brickTemplate(new tarn::CBrickTemplate(*group));
        for (int i = 0; i < Bricks; ++i) {
            tarn::le::Brick record;
            record.Template = brickTemplate;
            record.Pos = {80.0f + (i % Columns) * 46.0f, 80.0f + (i / Columns) * 24.0f};
            record.Size = {40, 16};
            record.Hp = 1000;
            record.PhysicalState = tarn::CBrick::PhysicalStatic;  // a dynamic brick would fall
            boost::intrusive_ptr<tarn::CBrick> brick(new tarn::CBrick(&level));
            if (brick->InitFromTemplate(record)) level.AddBrick(brick);
        }
        for (int i = 0; i < Balls; ++i) {
            boost::intrusive_ptr<tarn::CBall> ball(new tarn::CBall(&level));
            ball->SetPos(200.0f + i * 150.0f, 500.0f);
            ball->SetSpeed(400.0f);
            ball->SetDirection(0.3f + i * 0.2f, -1.0f);
            level.AddBall(ball);
        }
    }

    fs::path m_Old;
    fs::path m_Dir;
    double m_Now = 0.0;
    brio::core::CStandaloneApplication m_System{false, true};
    std::unique_ptr<tarn::CTarnApp> m_App;
    boost::intrusive_ptr<tarn::CGameWindow> m_Window;
    bool m_Ready = false;
};

void BM_GameWindowFrame(benchmark::State& state) {
    Play play;
    if (!play.IsReady()) {
        state.SkipWithError("no application window");
        return;
    }
    for (auto _ : state) play.Frame();
    if (play.Window().GetLevel()->EnumBricks() != Bricks) state.SkipWithError("the level lost bricks");
    state.counters["bricks"] = static_cast<double>(play.Window().GetLevel()->EnumBricks());
    state.counters["balls"] = static_cast<double>(play.Window().GetLevel()->EnumBalls());
}
BENCHMARK(BM_GameWindowFrame)->Unit(benchmark::kMillisecond);

/// The window's update alone (its game flow with the level's update), then the level's update alone:
/// the window's own share (HUD, flow, music, statistics) is the difference.
void BM_GameWindowUpdate(benchmark::State& state) {
    Play play;
    if (!play.IsReady()) {
        state.SkipWithError("no application window");
        return;
    }
    const bool levelOnly = state.range(0) == 1;
    for (auto _ : state) {
        play.Advance();
        if (levelOnly)
            play.Window().GetLevel()->Update();
        else
            play.Window().DoUpdate();
    }
    if (play.Window().GetLevel()->EnumBricks() != Bricks) state.SkipWithError("the level lost bricks");
    state.SetLabel(levelOnly ? "the level's update alone" : "the window's update");
}
BENCHMARK(BM_GameWindowUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Our level 10 (of our campaign, started by the main menu's script as Play does) in the whole program
/// at 1024 x 768: the passes of the message loop, each an update and a render pass, over 10 s after
/// 50 passes of play to settle, with the 20 ms tick (Arg 0: the rate a player gets, at most 50 a second) and
/// without it (Arg 1: how far the pass itself could go). Hint windows are answered with Enter and the
/// ball is launched with a click, as a player does. "work_ms": a pass without the tick's wait.
void BM_LevelTenRenderPasses(benchmark::State& state) {
    const tarn::bench::ContentCopy content("tarn_level_ten");
    const bool ticked = state.range(0) == 0;
    using Clock = std::chrono::steady_clock;
    constexpr int LevelTen = 9;
    for (auto _ : state) {
        content.FreshDataFolder();
        tarn::CTickThread tick;  // the game's own pace
        tick.Start();
        Clock::time_point settled{}, left{};
        double work = 0.0;
        int passes = 0, playing = 0, updates = 0;
        bool started = false;
        tarn::RunHooks hooks;
        hooks.tickWait = [&] {
            const Clock::time_point now = Clock::now();
            tarn::CTarnApp* app = tarn::CTarnApp::Get();
            const auto main = app->GetMainWindow();
            if (++updates == 30000) app->Shutdown();
            if (!started && main && main->GetId() == L"main_menu") {
                started = true;
                const tarn::le::CCampaign* campaign = tarn::le::CCampaigns::Instance().GetCampaign(0);
                if (!campaign) {
                    app->Shutdown();
                    return;
                }
                app->GetMainLua()->Run("flow.start_game(\"" + brio::misc::WideToUtf8(campaign->GetGUIDStr()) + "\", " +
                                       std::to_string(LevelTen) + ", 0, 0, 3)");
            }
            auto* game = dynamic_cast<tarn::CGameWindow*>(main.get());
            if (game && game->GetLevelIndex() == LevelTen && game->GetLevel()) {
                ++playing;
                // The run's one window; earlier runs in this process took the lower ids.
                Uint32 window = 0;
                for (Uint32 id = 1; id < 256 && !window; ++id)
                    if (SDL_GetWindowFromID(id)) window = id;
                if (game->GetChildWindow() && playing % 10 == 0) {
                    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                        SDL_Event event{};
                        event.type = type;
                        event.key.windowID = window;
                        event.key.keysym.sym = SDLK_RETURN;
                        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
                        SDL_PushEvent(&event);
                    }
                } else if (playing % 50 == 0) {
                    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                        SDL_Event event{};
                        event.type = type;
                        event.button.windowID = window;
                        event.button.button = SDL_BUTTON_LEFT;
                        event.button.x = 512;
                        event.button.y = 600;
                        SDL_PushEvent(&event);
                    }
                }
                if (playing > 50) {
                    ++passes;
                    work += std::chrono::duration<double, std::milli>(now - left).count();
                    if (now - settled >= std::chrono::seconds(10)) app->Shutdown();
                }
            }
            if (ticked) tick.Wait(std::chrono::milliseconds(100));
            left = Clock::now();
            // Counted from the end of the 50th pass's wait: each counted pass then adds one wait.
            if (playing == 50 && settled == Clock::time_point{}) settled = left;
        };
        tarn::RunGame(0, 0, "", &hooks);
        if (passes == 0) {
            state.SkipWithError("level 10 was never played");
            return;
        }
        const double seconds = std::chrono::duration<double>(left - settled).count();
        state.SetIterationTime(seconds);
        state.counters["passes_per_second"] = passes / seconds;
        state.counters["work_ms"] = work / passes;
    }
    state.SetLabel(ticked ? "with the tick; goal: 50 a second" : "without the tick");
}
BENCHMARK(BM_LevelTenRenderPasses)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
