// Drives the whole game as a user would, for the content's smoke and play tests: a copy of the content
// in a temporary folder (its data folder, XDG_DATA_HOME, there too), a hand-driven clock of 20 ms per update whose tick
// is released at once, and SDL mouse, key and text events pushed before each pass of the message loop.
//
//     class MyTest : public tarn::test::GameDriverTest {};
//     TEST_F(MyTest, Plays) {
//         Run([&](CTarnApp& app, brio::gui::CBaseWindow* main) { ...; PushClick(512, 278); });
//     }
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/log_service.h"
#include "support/temp_dir.h"

namespace brio::gui {
class CBaseWindow;
class CWidget;
}  // namespace brio::gui

namespace tarn {
class CTarnApp;
}

namespace tarn::test {

/// The background editor's screen.
constexpr int EditorWidth = 1270, EditorHeight = 868;

/// Positions are on the virtual screen (1024 by 768; the background editor's 1270 by 868 in mode
/// "bge"), which is the window's own size here.
void PushMouseMove(int x, int y);
/// `clicks` counts the presses in a row (2 for a double click's second press).
void PushButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint8 clicks = 1);
void PushClick(int x, int y);
void PushKey(SDL_Keycode key);
/// Typed text, as the keyboard's text input delivers it.
void PushText(const char* text);
/// The centre of the widget on the virtual screen.
SDL_Point CentreOf(const brio::gui::CWidget& widget);

/// A step of a walk through the menus: once `window` is the top window (the main window's child window
/// when it has one, else the main window) and has had `wait` updates, click at the centre of its widget
/// `widget` (or press `key` when one is given), then type `text`.
struct MenuStep {
    const wchar_t* window;
    const wchar_t* widget;
    const char* text = nullptr;
    SDL_Keycode key = SDLK_UNKNOWN;
    int wait = 10;
};

/// Main menu: Play; profiles: the name "Ann", Create (on to the campaigns); campaigns: Start; Normal.
const std::vector<MenuStep>& NewPlayerStartsTheCampaign();

class GameDriverTest : public ::testing::Test {
protected:
    using OnUpdate = std::function<void(CTarnApp& app, brio::gui::CBaseWindow* main)>;

    void SetUp() override;
    void TearDown() override;

    /// Runs the game on the fake clock until it ends or `safetyUpdates` have passed (then it is shut
    /// down and the test fails; the updates while the loader works do not count); `onUpdate` runs
    /// before each pass. RunGame's result.
    int Run(const OnUpdate& onUpdate, int safetyUpdates);
    /// Runs the game taking the steps in turn; `onUpdate` sees every update and the number of steps
    /// taken. The steps taken.
    std::size_t Walk(const std::vector<MenuStep>& steps,
                     const std::function<void(CTarnApp&, brio::gui::CBaseWindow*, std::size_t)>& onUpdate,
                     int safetyUpdates = 3000);
    /// The ids of the main windows in the order they came, for failure messages.
    std::string SeenWindows() const { return ::testing::PrintToString(m_Seen); }
    /// Every script report and every log line naming "Lua Error" (and "Cannot" when asked) fails the test.
    void ExpectCleanLog(bool cannotLines) const;

    const std::filesystem::path& Dir() const { return m_Dir.Path(); }
    /// Where the game writes the player's data ("game.xml": company, product, lang), below Dir().
    std::filesystem::path DataDir() const { return m_Dir.Path() / "data" / "Tarn Works" / "Tarn" / "en"; }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    int m_Updates = 0;
    /// The mode Run starts: "" the game, "bge" the background editor.
    std::string m_Mode;
    /// Whether Run's frames are drawn into every pixel; else every frame goes through OpenGL whole
    /// (textures uploaded, every draw call with its state) into a one-pixel scissor box. A test that
    /// reads the frame's pixels sets it, for the whole run or, changed in an update, for the frames
    /// drawn after that update.
    bool m_Pixels = false;

private:
    void ApplyRasterArea() const;

    brio::test::TempDir m_Dir{"game_driver"};
    std::filesystem::path m_Old;
    std::vector<std::string> m_Reports;
    std::vector<std::string> m_Seen;
    std::atomic<double> m_Now{0.0};
};

}  // namespace tarn::test
