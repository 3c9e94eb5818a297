// One frame of play through a game window: the application's update (the window's game flow with
// the level's update, physics step included) and the render pass through the level widget, for a
// level of 150 bricks and 3 moving balls at 1024 x 768; then the window's update alone and the
// level's update alone, whose difference is the window's own share (HUD, flow, music, statistics).
// Every step advances 20 ms of the application's clock. Run with SDL_VIDEODRIVER=offscreen for
// Mesa's software OpenGL.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/settings_group.h"
#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "engine/lua/lua.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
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

}  // namespace
