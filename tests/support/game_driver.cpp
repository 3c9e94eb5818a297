#include "support/game_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/base/text_conversion.h"
#include "engine/core/system_integration.h"
#include "engine/gui/base_window.h"
#include "engine/lua/lua.h"
#include "game/app/run_game.h"
#include "game/app/tarn_app.h"
#include "game/common/gui_helpers.h"
#include "platform/gl/gl_window.h"
#include "platform/window.h"

namespace tarn::test {

namespace fs = std::filesystem;

namespace {

/// Mesa's software rasterizer (llvmpipe) takes its count of helper threads from this variable, once per
/// process: the first display a process opens fixes it for every later game and window. Set before main,
/// so it holds whatever test of a program runs first: the rasterizer then works on the drawing thread.
/// Its helper threads would share one pixel's work among them at the cost of a hand-off every frame,
/// and a whole frame costs less processor time on one thread than spread over many.
const bool g_SoftwareRasterOnDrawingThread = [] {
    setenv("LP_NUM_THREADS", "0", 0);
    return true;
}();

/// The running application's window (SDL numbers the windows of a process on and on, so after earlier
/// games and windows of the same process its id is no small number).
SDL_Window* GameWindow() {
    CTarnApp* app = CTarnApp::Get();
    brio::core::CSystemIntegration* system = app ? app->GetSystemIntegration() : nullptr;
    if (!system || !system->GetWindow()) return nullptr;
    return static_cast<SDL_Window*>(brio::platform::GetWindowSystem().GetNativeWindow(system->GetWindow()));
}

Uint32 GameWindowId() {
    SDL_Window* window = GameWindow();
    return window ? SDL_GetWindowID(window) : 0;
}

/// The main window's child window when it has one, else the main window.
brio::gui::CBaseWindow* TopWindow(brio::gui::CBaseWindow* main) {
    if (!main) return nullptr;
    const auto child = main->GetChildWindow();
    return child ? child.get() : main;
}

}  // namespace

void PushMouseMove(int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = GameWindowId();
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
}

void PushButton(int x, int y, bool down, Uint8 button, Uint8 clicks) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = GameWindowId();
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PushClick(int x, int y) {
    PushMouseMove(x, y);
    PushButton(x, y, true);
    PushButton(x, y, false);
}

void PushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = GameWindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&event);
    }
}

void PushText(const char* text) {
    // An event holds a few bytes: longer text comes in pieces, none splitting a UTF-8 sequence.
    const std::string all(text);
    std::size_t begin = 0;
    while (begin < all.size()) {
        SDL_Event input{};
        std::size_t end = std::min(all.size(), begin + sizeof input.text.text - 1);
        while (end < all.size() && end > begin + 1 && (static_cast<unsigned char>(all[end]) & 0xC0) == 0x80) --end;
        input.type = SDL_TEXTINPUT;
        input.text.windowID = GameWindowId();
        SDL_strlcpy(input.text.text, all.c_str() + begin, end - begin + 1);
        SDL_PushEvent(&input);
        begin = end;
    }
}

SDL_Point CentreOf(const brio::gui::CWidget& widget) {
    brio::misc::Vector<float> pos = AbsolutePosition(widget);
    // A window opened over a modal dialog is placed in that dialog, not in the widget tree.
    const brio::gui::CBaseWidget* top = &widget;
    while (const auto* inner = dynamic_cast<const brio::gui::CWidget*>(top)) {
        if (!inner->GetParent()) break;
        top = inner->GetParent();
    }
    if (const auto* window = dynamic_cast<const brio::gui::CBaseWindow*>(top))
        for (const brio::gui::CBaseWindow* outer = window->GetParentWindow(); outer; outer = outer->GetParentWindow())
            pos += outer->GetOffset();
    return {static_cast<int>(pos.x + widget.GetSize().x / 2), static_cast<int>(pos.y + widget.GetSize().y / 2)};
}

const std::vector<MenuStep>& NewPlayerStartsTheCampaign() {
    static const std::vector<MenuStep> steps = {{L"main_menu", L"play"},       {L"profiles_menu", L"name", "Ann"},
                                                {L"profiles_menu", L"create"}, {L"campaigns_menu", L"start"},
                                                {L"difficulty_menu", L"normal"}};
    return steps;
}

void GameDriverTest::SetUp() {
    m_Log.Clear();
    fs::copy(TARN_CONTENT_DIR, m_Dir.Path(), fs::copy_options::recursive);
    for (const char* written : {"saves", "stat.txt", "properties/campaigns/misc.xml"})
        fs::remove_all(m_Dir.Path() / written);
    m_Old = fs::current_path();
    fs::current_path(m_Dir.Path());
    setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
    brio::lua::CLua::SetMessageBoxFunction(nullptr);
    brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Reports.push_back(text); });
}

void GameDriverTest::TearDown() {
    brio::platform::gl::SetRasterArea(brio::platform::gl::RasterArea::WholeFrame);
    brio::lua::CLua::SetReportSink(nullptr);
    fs::current_path(m_Old);
}

int GameDriverTest::Run(const OnUpdate& onUpdate, int safetyUpdates) {
    m_Updates = 0;
    RunHooks hooks;
    hooks.clock = [this] { return m_Now.load(); };
    int loading = 0;  // updates while the loader thread works, counted apart
    std::chrono::steady_clock::time_point loadingSince;
    bool wasLoading = false, stuck = false;
    hooks.tickWait = [&] {
        m_Now = m_Now + 20.0;
        CTarnApp* app = CTarnApp::Get();
        // The loader runs in real time: its updates give it time and are no part of the safety count,
        // however fast the updates come (a loader that never ends stops the run after five minutes).
        const bool isLoading = app->IsLoading();
        if (isLoading && !wasLoading) loadingSince = std::chrono::steady_clock::now();
        if (isLoading) {
            ++loading;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!stuck && std::chrono::steady_clock::now() - loadingSince > std::chrono::minutes(5)) {
                stuck = true;
                ADD_FAILURE() << "the loader did not finish";
                app->Shutdown();
            }
        }
        wasLoading = isLoading;
        if (++m_Updates - loading == safetyUpdates) app->Shutdown();
        const auto main = app->GetMainWindow();
        const std::string id = main ? brio::misc::WideToUtf8(main->GetId()) : std::string();
        if (m_Seen.empty() || m_Seen.back() != id) m_Seen.push_back(id);
        if (onUpdate) onUpdate(*app, main.get());
        ApplyRasterArea();
    };
    ApplyRasterArea();
    const int result = RunGame(0, 0, m_Mode.c_str(), &hooks);
    EXPECT_LT(m_Updates - loading, safetyUpdates) << "the game did not end; main windows: " << SeenWindows();
    return result;
}

void GameDriverTest::ApplyRasterArea() const {
    brio::platform::gl::SetRasterArea(m_Pixels ? brio::platform::gl::RasterArea::WholeFrame
                                               : brio::platform::gl::RasterArea::OnePixel);
}

std::size_t GameDriverTest::Walk(const std::vector<MenuStep>& steps,
                                 const std::function<void(CTarnApp&, brio::gui::CBaseWindow*, std::size_t)>& onUpdate,
                                 int safetyUpdates) {
    std::size_t step = 0;
    int waited = 0;
    EXPECT_EQ(Run(
                  [&](CTarnApp& app, brio::gui::CBaseWindow* main) {
                      brio::gui::CBaseWindow* top = TopWindow(main);
                      if (step < steps.size() && top && top->GetId() == steps[step].window &&
                          ++waited > steps[step].wait) {
                          const MenuStep& next = steps[step];
                          if (next.key != SDLK_UNKNOWN) {
                              PushKey(next.key);
                          } else if (auto widget = top->GetWidget(next.widget, true)) {
                              const SDL_Point at = CentreOf(*widget);
                              PushClick(at.x, at.y);
                          } else {
                              ADD_FAILURE() << "no widget " << brio::misc::WideToUtf8(next.widget);
                          }
                          if (next.text) PushText(next.text);
                          ++step;
                          waited = 0;
                      }
                      if (onUpdate) onUpdate(app, main, step);
                  },
                  safetyUpdates),
              0);
    EXPECT_EQ(step, steps.size()) << SeenWindows();
    return step;
}

void GameDriverTest::ExpectCleanLog(bool cannotLines) const {
    for (const std::string& report : m_Reports) ADD_FAILURE() << "script report: " << report;
    for (const brio::test::LogRecord& record : m_Log.GetRecords())
        if (record.text.find(L"Lua Error") != std::wstring::npos ||
            (cannotLines && record.text.find(L"Cannot") != std::wstring::npos))
            ADD_FAILURE() << brio::misc::WideToUtf8(record.channel + L": " + record.text);
}

}  // namespace tarn::test
