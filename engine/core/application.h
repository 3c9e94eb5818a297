// The application frame: one object per process, alive for the whole run, owning the settings tree,
// the timer tree, the GUI root, the resource manager, the renderer and the audio manager. It reads the
// product identity from "game.xml", runs the main loop through its platform layer with one update and
// one render step per pass, loads resource descriptions (synchronously or on a loader thread), reacts
// to activation, minimising and closing of its window, switches screen modes and shuts down once.
// The game's application derives from it and calls the base versions of what it overrides.
#pragma once

#include <atomic>
#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/rect.h"
#include "engine/core/application_services.h"
#include "engine/core/gui_root.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/timer.h"
#include "platform/events.h"

namespace brio::gui {
class CBaseWindow;
}

namespace brio::core {

class CSystemIntegration;

/// Values of the application state word.
enum ApplicationState : int {
    StateNothingLoaded = 0,
    StateLoading = 1,
    StateLoadingPaused = 2,
    StateLoaded = 3,
    StateShuttingDown = 4,
};

class CApplication {
public:
    using WindowPtr = boost::intrusive_ptr<gui::CBaseWindow>;

    /// Seeds the random generator and becomes the process's application (GetApplication). The
    /// threads keep the processors the process was given.
    CApplication();
    /// The same with the time manager on the given clock (tests run time faster than real time).
    explicit CApplication(CTimeManager::Clock clock);
    /// Shuts down (once), waits for a running loader thread, then frees the managers.
    virtual ~CApplication();

    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    /// Not owned; must be set before Init.
    void SetSystemIntegration(CSystemIntegration* system) { m_SystemIntegration = system; }
    CSystemIntegration* GetSystemIntegration() const { return m_SystemIntegration; }

    /// Reads the identity from "game.xml" of the current folder and switches file watching on only
    /// when its setting "watch_files" is "true", prepares the shared data folder, initialises the
    /// platform layer and makes the managers; false when the platform layer fails.
    virtual bool Init();
    /// Loads the resource descriptions on the calling thread.
    void Load();
    /// Starts the loader thread.
    void StartLoading();
    /// Hands the groups "Resources" and then "Fonts" of the settings to the resource manager.
    virtual void LoadResources();
    /// Runs the platform layer's main loop until quit.
    void Run();
    /// One update step: skipped while minimised or inactive unless loading; ends a finished loader
    /// thread, runs Update, then the shutdown when one was requested.
    void UpdateFrame();
    /// One render step (every pass, also while minimised).
    void RenderFrame();
    /// Time manager, GUI root, the sounds handed over by other threads, and audio manager.
    virtual void Update();
    /// Draws the GUI root's main window; the renderer may be null.
    virtual void Draw(graphics::CRenderer* renderer);

    /// Defines a sound through the audio manager: at once on the thread that made the application,
    /// else at the next update step (then true only says it was handed over). False, logged "Cannot
    /// load sound '<id>'", when the audio manager refuses it or there is none.
    bool LoadSoundDescription(const SoundDescription& sound);

    /// Asks for the shutdown; the next update step runs it.
    void Shutdown() { m_QuitRequested = true; }
    /// The shutdown procedure; runs at most once.
    virtual void DoShutdown();
    bool IsShutDown() const { return m_ShutDown; }

    /// Switches the window and the display mode; true when the resulting mode differs from the
    /// previous one. Width or height 0 means the desktop's size, full screen, 32-bit colour.
    bool ChangeScreenMode(bool fullscreen, bool colour32, unsigned int width, unsigned int height);
    /// Asked before every mode change; the base agrees.
    virtual bool OnChangeScreenMode(bool fullscreen, bool colour32, unsigned int width, unsigned int height);
    /// Told whenever the running state (active and not minimised) changes.
    virtual void OnActiveChanged(bool running);
    /// The main window's procedure; messages of other windows go straight to the platform layer.
    virtual platform::LResult OnWindowMessage(platform::HWindow window, std::uint32_t message,
                                              platform::WParam wParam, platform::LParam lParam);

    /// The window becomes the main window at the next update step.
    void SetMainWindow(const WindowPtr& window) { m_GuiRoot.SetMainWindow(window); }
    WindowPtr GetMainWindow() const { return m_GuiRoot.GetMainWindow(); }
    /// The innermost child window below the main window; null without a main window.
    WindowPtr GetTopWindow() const;
    /// Clip rectangle in virtual-screen coordinates; applied at once when enabled, else released.
    void SetCursorClip(bool enable, const misc::Rect<int>& rect);
    bool IsCursorClipEnabled() const { return m_CursorClipEnabled; }

    int GetState() const { return m_State.load(); }
    /// True while the loader thread may add groups to the settings tree: on the main thread, the tree
    /// is read only when this is false.
    bool IsLoading() const {
        const int state = m_State.load();
        return state == StateLoading || state == StateLoadingPaused;
    }
    bool IsActive() const { return m_Active; }
    bool IsMinimized() const { return m_Minimized; }
    bool IsRunning() const { return m_Running; }
    const std::wstring& GetCompany() const { return m_Company; }
    const std::wstring& GetProduct() const { return m_Product; }
    unsigned int GetVersion() const { return static_cast<unsigned int>(m_Version); }
    const std::wstring& GetFullVersion() const { return m_FullVersion; }
    const std::wstring& GetWindowTitle() const { return m_WindowTitle; }

    CSettings& GetSettings() { return m_Settings; }
    const CSettings& GetSettings() const { return m_Settings; }
    CTimeManager& GetTimeManager() { return m_TimeManager; }
    const CTimeManager& GetTimeManager() const { return m_TimeManager; }
    CGuiRoot& GetGuiRoot() { return m_GuiRoot; }
    CFrameRenderer* GetRenderer() const { return m_Renderer.get(); }
    CFrameResourceManager* GetResourceManager() const { return m_ResourceManager.get(); }
    CFrameAudioManager* GetAudioManager() const { return m_AudioManager.get(); }
    const std::wstring& GetAppDataFolder() const { return m_AppDataFolder; }
    /// The "core" channel.
    static CSubSystemLogClient& GetLog() { return core::GetLog(); }

protected:
    /// Factory hooks of Init, called in this order: the base makes the resource manager, the
    /// renderer on the platform layer's OpenGL window and the audio manager over the sound output.
    /// A hook that returns null leaves the frame without resources, drawing or sound.
    virtual std::unique_ptr<CFrameResourceManager> CreateResourceManager();
    virtual std::unique_ptr<CFrameRenderer> CreateRenderer();
    virtual std::unique_ptr<CFrameAudioManager> CreateAudioManager(CTimer* timer);

    void SetMinimized(bool minimized);
    void UpdateActiveState();
    void ClipCursorToView();
    void DrawLetterbox();
    void LoadingThreadProc();
    /// Waits for a running loader thread; a derived destructor calls it before its members go.
    void JoinLoader();

private:
    friend bool LoadResourceGroups(const CSettingsGroup& group, const CSettingsGroup* skip);
    bool LoadResourceGroups(const CSettingsGroup& group, const CSettingsGroup* skip);

    /// The display modes full-screen requests are validated against.
    std::vector<platform::DesktopMode> GetDisplayModes() const;
    /// The mode now in force: the renderer's, else the window's.
    platform::DesktopMode GetCurrentMode(bool& fullscreen) const;
    /// Waits while the loader is paused; false once the application shuts down.
    bool WaitWhilePaused() const;
    /// Defines the sounds other threads handed over, in the order they came.
    void LoadPendingSounds();

    std::atomic<int> m_State{StateNothingLoaded};
    bool m_Active = true;
    CSettings m_Settings;
    CSystemIntegration* m_SystemIntegration = nullptr;
    std::wstring m_Company = L"Norvane Quillmoor";
    std::wstring m_Product = L"Untitled BRIO Product";
    std::int32_t m_Version = 0;
    std::wstring m_FullVersion;
    std::wstring m_WindowTitle;
    bool m_Minimized = false;
    bool m_Running = true;
    bool m_SoundsPaused = false;
    misc::Rect<int> m_CursorClipRect;
    bool m_CursorClipEnabled = false;
    bool m_ShutDown = false;
    bool m_QuitRequested = false;
    std::wstring m_AppDataFolder;
    // The timers outlive the widgets, which may hold some.
    CTimeManager m_TimeManager;
    CGuiRoot m_GuiRoot;
    std::unique_ptr<CFrameResourceManager> m_ResourceManager;
    std::unique_ptr<CFrameRenderer> m_Renderer;
    std::unique_ptr<CFrameAudioManager> m_AudioManager;

    // The window's mode while there is no renderer to keep it.
    platform::DesktopMode m_WindowMode{0, 0, false};
    bool m_WindowFullscreen = false;

    std::thread::id m_MainThread = std::this_thread::get_id();
    std::mutex m_PendingSoundsMutex;
    std::vector<SoundDescription> m_PendingSounds;

    std::thread m_Loader;
    std::atomic<bool> m_LoaderFinished{false};
};

/// The process's application: the last one constructed and not yet destroyed; null when none.
CApplication* GetApplication();

/// Hands every group below `group` to the resource manager, each after its own descendants, waiting
/// while loading is paused; false when the walk stopped because the application shuts down. The
/// group `skip` (one loaded before) is left out with everything below it.
bool LoadResourceGroups(const CSettingsGroup& group, const CSettingsGroup* skip = nullptr);

}  // namespace brio::core
