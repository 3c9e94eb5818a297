// game/app: the game application, its windows, menus and game flow.
// The game's application: the engine frame with the main script state, the 20 ms tick that paces
// the loop, the named timer tree of the game, the property files, the physics step once per update,
// the reload of changed scripts and property files, the developer keys and the game's part of the
// background loading. RunGame makes one per run.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/gui/widget.h"
#include "game/app/tick_thread.h"

namespace brio::graphics {
class CFont;
}
namespace brio::lua {
class CLua;
}
namespace brio::misc {
class CFileWatcher;
}

namespace tarn {

class CTarnApp : public brio::core::CApplication {
public:
    enum Mode : int { ModeGame = 0, ModeBackgroundEditor = 1 };

    /// Replaces the wait for the tick (tests release every update at once).
    using TickWait = std::function<void()>;

    CTarnApp();
    /// The time manager on the given clock (safe to read from the loader thread).
    explicit CTarnApp(brio::core::CTimeManager::Clock clock);
    ~CTarnApp() override;

    /// The tick thread, the timer tree, the engine's initialisation, the property files, the data
    /// folders, the player data, the window size and what the loading window needs. False when the
    /// engine fails (nothing after it runs).
    bool Init() override;
    /// Runs once when the shutdown begins, before any window or script state goes.
    void SetShutdownSave(std::function<void()> save) { m_ShutdownSave = std::move(save); }
    void DoShutdown() override;
    brio::platform::LResult OnWindowMessage(brio::platform::HWindow window, std::uint32_t message,
                                            brio::platform::WParam wParam,
                                            brio::platform::LParam lParam) override;
    void Draw(brio::graphics::CRenderer* renderer) override;
    /// Losing the focus while a game window is the top window opens its game menu at its next update.
    void OnActiveChanged(bool running) override;
    /// Waits for the tick, reloads changed files once a second, steps the physics, updates the
    /// application widget, then the engine.
    void Update() override;
    /// Loader thread: resources, brick-template sets, campaigns, the minimum loading time.
    void LoadResources() override;
    /// Game: "scripts/main.lua", then update_game.check_update_try with the application widget.
    /// Background editor: "bge_groups.xml" and "scripts/bge/main.lua".
    void StartScripts();

    void SetMode(int mode) { m_Mode = mode; }
    int GetMode() const { return m_Mode; }
    void SetNeedRestart(bool restart) { m_NeedRestart = restart; }
    bool IsNeedRestart() const { return m_NeedRestart; }
    bool IsPlayTest() const { return m_PlayTest; }
    void SetGameFolder(const std::wstring& folder) { m_GameFolder = folder; }
    const std::wstring& GetGameFolder() const { return m_GameFolder; }
    void SetTickWait(TickWait wait) { m_TickWait = std::move(wait); }

    brio::lua::CLua* GetMainLua() const { return m_Lua.get(); }
    brio::core::CTimer* GetMainTimer() const { return m_MainTimer; }
    brio::core::CTimer* GetPhysicsTimer() const { return m_PhysicsTimer; }
    brio::gui::CWidget& GetAppWidget() { return m_AppWidget; }
    int GetUpdateCount() const { return m_Updates; }
    bool IsShowFps() const { return m_ShowFps; }
    /// The frame rate of the last whole second the display measured.
    int GetFps() const { return m_Fps; }

    /// The running game application, or null.
    static CTarnApp* Get();

private:
    void BuildTimerTree();
    /// False, with a message, when a game would have no main menu to start with.
    bool LoadPropertyFiles();
    void PrepareDataFolders();
    void ReloadChangedFiles();
    void TakeScreenshot();
    /// Sleeps while loading is paused; false once the application shuts down.
    bool WaitWhilePaused() const;

    std::unique_ptr<brio::lua::CLua> m_Lua;
    brio::core::CTimer* m_MainTimer = nullptr;
    std::unique_ptr<brio::misc::CFileWatcher> m_FileWatcher;
    brio::core::CTimer* m_PhysicsTimer = nullptr;
    brio::gui::CWidget m_AppWidget;
    int m_Mode = ModeGame;
    bool m_NeedRestart = false;
    bool m_PlayTest = false;
    std::wstring m_GameFolder;

    CTickThread m_Tick;
    TickWait m_TickWait;
    bool m_Checked = false;
    float m_LastCheck = 0.0f;
    float m_MinLoadingTime = -1.0f;
    int m_Screenshots = 0;
    int m_Updates = 0;
    int m_Draws = 0;
    // The frame-rate display.
    std::atomic<bool> m_ShowFps{false};
    bool m_FontLooked = false;
    const brio::graphics::CFont* m_FpsFont = nullptr;
    brio::core::CTimer* m_FpsTimer = nullptr;
    int m_FramesCounted = 0;
    int m_Fps = 0;
    float m_LastReading = 0.0f;
    std::uint32_t m_PrevTriangles = 0;
    std::uint32_t m_PrevDrawCalls = 0;
    bool m_GameShutDown = false;
    std::function<void()> m_ShutdownSave;
};

}  // namespace tarn
