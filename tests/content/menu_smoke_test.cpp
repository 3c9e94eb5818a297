// The game started on a copy of the content as a new user starts it (SDL_VIDEODRIVER=offscreen,
// a hand-driven clock, 20 ms per update): branding, loading, the main menu, then scripted clicks
// through the credits and the options back to the main menu and out by its Quit button, with no
// script error and no "Cannot" line in the log.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/lua/lua.h"
#include "game/app/game_window.h"
#include "game/app/run_game.h"
#include "game/app/tarn_app.h"
#include "game/world/level.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;

/// A step of the walk: when the main window is `window`, click at (x, y) (the button's centre), then
/// type `text` when there is one.
struct Step {
    const wchar_t* window;
    int x, y;
    const char* text = nullptr;
};

/// Main menu: Credits; credits: Back; main menu: Options; options: Back; main menu: Quit.
constexpr Step kWalk[] = {{L"main_menu", 512, 488}, {L"credits_menu", 512, 620}, {L"main_menu", 512, 384},
                          {L"options_menu", 512, 620}, {L"main_menu", 512, 540}};
constexpr int kSafetyUpdates = 3000;

SDL_Window* GameWindow() {
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

void Click(int x, int y) {
    SDL_Window* window = GameWindow();
    if (!window) return;
    const Uint32 id = SDL_GetWindowID(window);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event button{};
        button.type = type;
        button.button.windowID = id;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = x;
        button.button.y = y;
        SDL_PushEvent(&button);
    }
}

/// Typed text, as the keyboard's text input delivers it.
void Type(const char* text) {
    SDL_Window* window = GameWindow();
    if (!window) return;
    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    input.text.windowID = SDL_GetWindowID(window);
    SDL_strlcpy(input.text.text, text, sizeof input.text.text);
    SDL_PushEvent(&input);
}

class MenuSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Log.Clear();
        fs::copy(TARN_CONTENT_DIR, m_Dir.Path(), fs::copy_options::recursive);
        for (const char* written : {"saves", "stat.txt", "properties/campaigns/misc.xml"}) fs::remove_all(m_Dir.Path() / written);
        m_Old = fs::current_path();
        fs::current_path(m_Dir.Path());
        setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Reports.push_back(text); });
    }
    void TearDown() override {
        brio::lua::CLua::SetReportSink(nullptr);
        fs::current_path(m_Old);
    }

    /// Runs the game on the fake clock, taking each step once its window has had ten updates to open;
    /// `onUpdate` sees every update's main window and the steps taken so far. The steps taken.
    template <std::size_t N>
    std::size_t Walk(const Step (&steps)[N],
                     const std::function<void(CTarnApp&, brio::gui::CBaseWindow*, std::size_t)>& onUpdate = {}) {
        std::size_t step = 0;
        int updates = 0, waited = 0;
        std::vector<std::string> seen;
        RunHooks hooks;
        hooks.clock = [this] { return m_Now.load(); };
        hooks.tickWait = [&] {
            m_Now = m_Now + 20.0;
            CTarnApp* app = CTarnApp::Get();
            if (++updates == kSafetyUpdates) app->Shutdown();
            const auto main = app->GetMainWindow();
            const std::wstring id = main ? main->GetId() : std::wstring();
            if (seen.empty() || seen.back() != brio::misc::WideToUtf8(id)) seen.push_back(brio::misc::WideToUtf8(id));
            if (step < N && id == steps[step].window && ++waited > 10) {
                Click(steps[step].x, steps[step].y);
                if (steps[step].text) Type(steps[step].text);
                ++step;
                waited = 0;
            }
            if (onUpdate) onUpdate(*app, main.get(), step);
        };
        EXPECT_EQ(RunGame(0, 0, "", &hooks), 0);
        EXPECT_LT(updates, kSafetyUpdates) << ::testing::PrintToString(seen);
        EXPECT_EQ(step, N) << ::testing::PrintToString(seen);
        return step;
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"menu_smoke"};
    fs::path m_Old;
    std::vector<std::string> m_Reports;
    std::atomic<double> m_Now{0.0};
};

TEST_F(MenuSmokeTest, NewUserWalksThroughTheMenusAndQuits) {
    Walk(kWalk);
    for (const std::string& report : m_Reports) ADD_FAILURE() << "script report: " << report;
    for (const brio::test::LogRecord& record : m_Log.GetRecords())
        if (record.text.find(L"Cannot") != std::wstring::npos || record.text.find(L"Lua Error") != std::wstring::npos)
            ADD_FAILURE() << brio::misc::WideToUtf8(record.channel + L": " + record.text);
    EXPECT_TRUE(fs::exists(m_Dir.Path() / "saves/options.xml"));
}

/// Main menu: Play; profiles: the name field, then Create; main menu: Play; campaigns: Start; the
/// difficulty dialog above it: Normal. The game window then plays the campaign's first level.
constexpr Step kStartCampaign[] = {{L"main_menu", 512, 278},      {L"profiles_menu", 411, 424, "Ann"},
                                   {L"profiles_menu", 691, 423},  {L"main_menu", 512, 278},
                                   {L"campaigns_menu", 512, 438}, {L"campaigns_menu", 581, 374}};

TEST_F(MenuSmokeTest, NewUserMakesAProfileAndStartsTheCampaign) {
    int playing = 0, bricks = -1;
    Walk(kStartCampaign, [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
        auto* game = dynamic_cast<CGameWindow*>(main);
        if (!game || step != std::size(kStartCampaign)) return;
        if (game->GetLevel()) bricks = game->GetLevel()->EnumBricks();
        if (++playing == 150) app.Shutdown();  // three seconds of play
    });
    EXPECT_EQ(playing, 150);
    EXPECT_GT(bricks, 0) << "the first level has bricks";
    for (const std::string& report : m_Reports) ADD_FAILURE() << "script report: " << report;
    for (const brio::test::LogRecord& record : m_Log.GetRecords())
        if (record.text.find(L"Lua Error") != std::wstring::npos)
            ADD_FAILURE() << brio::misc::WideToUtf8(record.channel + L": " + record.text);
    EXPECT_TRUE(fs::exists(m_Dir.Path() / "saves/saves.xml"));
}

}  // namespace
}  // namespace tarn::test
