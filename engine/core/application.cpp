#include "engine/core/application.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "engine/base/text_conversion.h"
#include "engine/core/resource_manager.h"
#include "engine/core/system_integration.h"
#include "engine/graphics/application_renderer.h"
#include "engine/gui/base_window.h"
#include "engine/gui/cursor.h"
#include "engine/gui/widget_factory.h"
#include "engine/misc/file_watcher.h"
#include "engine/misc/string_table.h"
#include "engine/misc/system_utils.h"
#include "engine/sound/audio_manager.h"
#include "platform/path.h"
#include "platform/window.h"

namespace brio::core {

namespace {

using namespace std::chrono_literals;

CApplication* g_Application = nullptr;

constexpr auto LoaderJoinWait = 20ms;
constexpr auto LoaderPauseSleep = 50ms;

/// A name fit to be one folder below the data folder: separators become '_', "." and ".." are refused.
std::wstring FolderName(const std::wstring& name) {
    if (name == L"." || name == L"..") return std::wstring();
    std::wstring out = name;
    for (wchar_t& c : out)
        if (c == L'/' || c == L'\\') c = L'_';
    return out;
}

/// The whole text as a decimal integer.
bool ParseDecimal(const std::wstring& text, std::int32_t& out) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != L'\0' || value < INT32_MIN || value > UINT32_MAX)
        return false;
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return true;
}

}  // namespace

CApplication* GetApplication() {
    return g_Application;
}

CApplication::CApplication() : CApplication(CTimeManager::Clock()) {}

CApplication::CApplication(CTimeManager::Clock clock)
    : m_TimeManager(clock ? std::move(clock) : CTimeManager::Clock(&CTimeManager::MonotonicMilliseconds)) {
    misc::SRand(misc::GetTickCount());
    g_Application = this;
}

CApplication::~CApplication() {
    CApplication::DoShutdown();
    JoinLoader();
    m_AudioManager.reset();
    m_Renderer.reset();
    m_ResourceManager.reset();
    if (g_Application == this) g_Application = nullptr;
}

bool CApplication::Init() {
    gui::RegisterWidgetTypes();
    m_Settings.LoadXml(L"game.xml");
    const CSettingsGroup& group = m_Settings.GetChild(L"settings");
    // Before anything watches a file: a watcher refuses files while watching is off.
    misc::CFileWatcher::SetDisabled(group.GetValue(L"watch_files") != L"true");
    const misc::CStringTable& strings = misc::CStringTable::Instance();
    m_Company = strings.FormatByStringsID(group.GetValue(L"company"));
    m_Product = strings.FormatByStringsID(group.GetValue(L"product"));
    if (group.IsValue(L"version")) {
        const std::wstring& text = group.GetValue(L"version");
        if (!ParseDecimal(text, m_Version))
            GetLog().LogString(Warning, L"game.xml: version \"" + text + L"\" is no decimal number");
    }
    if (group.IsValue(L"full_version")) m_FullVersion = group.GetValue(L"full_version");
    m_WindowTitle = strings.FormatByStringsID(group.GetValue(L"window_title"));
    if (m_WindowTitle.empty()) {
        const auto version = static_cast<std::uint32_t>(m_Version);
        m_WindowTitle =
            m_Product + L" " +
            (!m_FullVersion.empty() ? m_FullVersion
                                    : std::to_wstring(version / 100) + L"." + std::to_wstring(version % 100));
    }

    if (misc::GetOSVersion().first >= misc::OSVersionWin2000) {
        const std::wstring base = misc::GetCommonAppDataFolder();
        if (!base.empty()) {
            m_AppDataFolder =
                misc::AppendPath(misc::AppendPath(base, FolderName(m_Company)), FolderName(m_Product));
            if (!misc::CheckExistPath(m_AppDataFolder)) {
                std::error_code ec;
                std::filesystem::create_directories(platform::NativePath(m_AppDataFolder), ec);
                if (ec) GetLog().LogString(Warning, L"Cannot create the data folder " + m_AppDataFolder);
            }
        }
    }

    GetLog().LogString(Info, "Initing...");
    if (!m_SystemIntegration || !m_SystemIntegration->Init()) {
        GetLog().LogString(Error, "An error occurs while m_SystemIntegration->Init()");
        return false;
    }
    m_ResourceManager.reset();
    m_ResourceManager = CreateResourceManager();
    m_Renderer.reset();
    m_Renderer = CreateRenderer();
    CTimer* audioTimer = m_TimeManager.GetTimer(L"AudioManager");
    if (!audioTimer) audioTimer = m_TimeManager.AttachTimer(L"AudioManager", m_TimeManager.GetRoot());
    m_AudioManager.reset();
    m_AudioManager = CreateAudioManager(audioTimer);
    GetLog().LogString(Info, "Init finished...");
    return true;
}

std::unique_ptr<CFrameResourceManager> CApplication::CreateResourceManager() {
    return std::make_unique<CResourceManager>();
}
std::unique_ptr<CFrameRenderer> CApplication::CreateRenderer() {
    // The renderer draws into the window's OpenGL context, made with the window.
    if (auto* standalone = dynamic_cast<CStandaloneApplication*>(m_SystemIntegration))
        standalone->SetOpenGLWindow(true);
    return std::make_unique<graphics::CApplicationRenderer>(*this);
}
std::unique_ptr<CFrameAudioManager> CApplication::CreateAudioManager(CTimer* timer) {
    return sound::CreateAudioManager(timer);
}

// --- Sounds -------------------------------------------------------------------------------------

bool CApplication::LoadSoundDescription(const SoundDescription& sound) {
    if (std::this_thread::get_id() != m_MainThread) {
        std::lock_guard<std::mutex> lock(m_PendingSoundsMutex);
        m_PendingSounds.push_back(sound);
        return true;
    }
    LoadPendingSounds();  // those handed over first are defined first
    if (!m_AudioManager) {
        GetLog().LogString(Error, L"Cannot load sound '" + sound.id + L"'");
        return false;
    }
    return m_AudioManager->LoadSoundDescription(sound);
}

void CApplication::LoadPendingSounds() {
    std::vector<SoundDescription> pending;
    {
        std::lock_guard<std::mutex> lock(m_PendingSoundsMutex);
        pending.swap(m_PendingSounds);
    }
    for (const SoundDescription& sound : pending) {
        if (m_AudioManager)
            m_AudioManager->LoadSoundDescription(sound);
        else
            GetLog().LogString(Error, L"Cannot load sound '" + sound.id + L"'");
    }
}

// --- Loading ------------------------------------------------------------------------------------

bool CApplication::WaitWhilePaused() const {
    while (m_State.load() == StateLoadingPaused) std::this_thread::sleep_for(LoaderPauseSleep);
    return m_State.load() != StateShuttingDown;
}

bool CApplication::LoadResourceGroups(const CSettingsGroup& group, const CSettingsGroup* skip) {
    if (!group.GetChildren().empty() && !WaitWhilePaused()) return false;  // before decoding ahead
    if (m_ResourceManager) m_ResourceManager->PrepareResources(group);
    bool whole = true;
    for (const CSettingsGroup::Ptr& child : group.GetChildren()) {
        if (child.get() == skip) continue;
        if (!WaitWhilePaused() || (!child->GetChildren().empty() && !LoadResourceGroups(*child, skip)) ||
            !WaitWhilePaused()) {
            whole = false;
            break;
        }
        if (m_ResourceManager) m_ResourceManager->LoadResource(*child);
    }
    if (m_ResourceManager) m_ResourceManager->ForgetPrepared(group);
    return whole;
}

bool LoadResourceGroups(const CSettingsGroup& group, const CSettingsGroup* skip) {
    CApplication* app = GetApplication();
    return app && app->LoadResourceGroups(group, skip);
}

void CApplication::LoadResources() {
    for (const wchar_t* name : {L"Resources", L"Fonts"}) {
        for (const CSettingsGroup::Ptr& child : m_Settings.GetChildren()) {
            if (child->GetId() != name) continue;
            LoadResourceGroups(*child, nullptr);
            if (m_State.load() == StateShuttingDown) return;
        }
    }
}

void CApplication::Load() {
    LoadingThreadProc();
}

void CApplication::LoadingThreadProc() {
    GetLog().LogString(Trace, "Start load...");
    int expected = m_State.load();
    // A shutdown that came first stays in force.
    while (expected != StateShuttingDown && !m_State.compare_exchange_weak(expected, StateLoading)) {
    }
    LoadResources();
    expected = StateLoading;
    while (expected != StateShuttingDown && !m_State.compare_exchange_weak(expected, StateLoaded)) {
    }
    GetLog().LogString(Trace, "... end load");
    m_LoaderFinished = true;
}

void CApplication::StartLoading() {
    if (m_Loader.joinable()) return;
    m_LoaderFinished = false;
    // Loading from here on, before the thread can touch the settings tree (see IsLoading). A shutdown
    // that came first stays in force.
    int expected = m_State.load();
    while (expected != StateShuttingDown && !m_State.compare_exchange_weak(expected, StateLoading)) {
    }
    m_Loader = std::thread([this] { LoadingThreadProc(); });
}

void CApplication::JoinLoader() {
    if (m_Loader.joinable()) m_Loader.join();
}

// --- The loop -----------------------------------------------------------------------------------

void CApplication::Run() {
    if (m_SystemIntegration) m_SystemIntegration->Run();
}

void CApplication::UpdateFrame() {
    const int state = m_State.load();
    if ((m_Minimized || !m_Active) && state != StateLoading && state != StateLoadingPaused) return;
    // Read afresh: the loader may have finished since the test above.
    const int now = m_State.load();
    if (m_Loader.joinable() && (now == StateLoaded || now == StateShuttingDown)) {
        // The thread ends right after the walk: wait a little for it, else look again next step.
        const auto until = std::chrono::steady_clock::now() + LoaderJoinWait;
        while (!m_LoaderFinished && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        if (m_LoaderFinished) m_Loader.join();
    }
    Update();
    if (m_QuitRequested) DoShutdown();
}

void CApplication::Update() {
    m_TimeManager.Update();
    m_GuiRoot.Update();
    LoadPendingSounds();
    if (m_AudioManager) m_AudioManager->Update();
}

void CApplication::RenderFrame() {
    if (m_ShutDown) return;
    if (m_Renderer && !m_Renderer->BeginScene()) {
        GetLog().LogString(Warning, "BeginScene failed!");
        return;
    }
    graphics::CRenderer* renderer = m_Renderer ? m_Renderer->GetRenderer() : nullptr;
    Draw(renderer);
    DrawLetterbox();
    gui::CCursor::Instance().Draw(renderer);
    if (m_Renderer) m_Renderer->EndScene();
}

void CApplication::Draw(graphics::CRenderer* renderer) {
    m_GuiRoot.Draw(renderer);
}

void CApplication::DrawLetterbox() {
    if (!m_Renderer) return;
    const misc::Rect<float> active = m_Renderer->GetActiveRect();
    const misc::Vector<int> source = m_Renderer->GetSourceResolution();
    const float ax = active.x, ay = active.y;
    const float w = static_cast<float>(source.x), h = static_cast<float>(source.y);
    const graphics::Color black(0, 0, 0, 255);
    if (ax > 0) {
        misc::Poly<4> left, right;
        left.Point(0) = {-ax, 0};
        left.Point(1) = {0, 0};
        left.Point(2) = {0, h};
        left.Point(3) = {-ax, h};
        right.Point(0) = {w, 0};
        right.Point(1) = {w + ax, 0};
        right.Point(2) = {w + ax, h};
        right.Point(3) = {w, h};
        m_Renderer->RenderFilledPoly4(left, black);
        m_Renderer->RenderFilledPoly4(right, black);
    } else if (ay > 0) {
        m_Renderer->RenderFilledRect({0, -ay, w, ay}, black);
        m_Renderer->RenderFilledRect({0, h, w, ay}, black);
    }
}

// --- Shutdown -----------------------------------------------------------------------------------

void CApplication::DoShutdown() {
    if (m_ShutDown) return;
    m_State = StateShuttingDown;
    GetLog().LogString(Info, "Shutting down...");
    // First: a question the windows ask at the program's end returns at once instead of waiting.
    if (m_SystemIntegration) m_SystemIntegration->RequestQuit();
    m_GuiRoot.ReleaseWindows();
    if (m_Renderer) m_Renderer->ReleaseDevice();
    platform::GetWindowSystem().ClipCursor(nullptr);
    if (m_SystemIntegration) m_SystemIntegration->Shutdown();
    m_ShutDown = true;
    GetLog().LogString(Info, "Shutdown complete");
}

// --- Screen modes and activation ----------------------------------------------------------------

std::vector<platform::DesktopMode> CApplication::GetDisplayModes() const {
    if (m_Renderer) return m_Renderer->GetDisplayModes();
    return platform::GetWindowSystem().GetDisplayModes();
}

platform::DesktopMode CApplication::GetCurrentMode(bool& fullscreen) const {
    if (m_Renderer) {
        fullscreen = m_Renderer->IsFullscreen();
        return {m_Renderer->GetWidth(), m_Renderer->GetHeight(), m_Renderer->Is32BitColor()};
    }
    fullscreen = m_WindowFullscreen;
    return m_WindowMode;
}

bool CApplication::ChangeScreenMode(bool fullscreen, bool colour32, unsigned int width, unsigned int height) {
    bool wasFullscreen = false;
    const platform::DesktopMode before = GetCurrentMode(wasFullscreen);

    if (width == 0 || height == 0) {
        const platform::DesktopMode desktop = platform::GetWindowSystem().GetDesktopMode();
        width = desktop.width;
        height = desktop.height;
        fullscreen = true;
        colour32 = true;
    }
    if (fullscreen) {
        const std::vector<platform::DesktopMode> modes = GetDisplayModes();
        if (modes.empty()) {
            GetLog().LogString(Warning, "No display modes to validate the full-screen request against");
        } else {
            bool exact = false, sizeMatch = false;
            for (const platform::DesktopMode& mode : modes) {
                if (mode.width != width || mode.height != height) continue;
                if (mode.colour32 == colour32) {
                    exact = true;
                    break;
                }
                sizeMatch = true;
            }
            if (!exact && sizeMatch) {
                colour32 = !colour32;
            } else if (!exact) {
                width = modes.back().width;
                height = modes.back().height;
                colour32 = modes.back().colour32;
            }
        }
    } else if (const std::vector<platform::DesktopMode> modes = GetDisplayModes(); !modes.empty()) {
        // A window larger than every mode of the display cannot open: each side is cut to the largest.
        unsigned int widest = 0, tallest = 0;
        for (const platform::DesktopMode& mode : modes) {
            widest = std::max(widest, mode.width);
            tallest = std::max(tallest, mode.height);
        }
        if (width > widest || height > tallest) {
            GetLog().LogFormat(Warning, "Window size %ux%u is cut to the display's %ux%u", width, height,
                               std::min(width, widest), std::min(height, tallest));
            width = std::min(width, widest);
            height = std::min(height, tallest);
        }
    }

    m_TimeManager.Pause(true);
    GetLog().LogString(Trace, "Changing screen mode...");
    bool result = false;
    if (OnChangeScreenMode(fullscreen, colour32, width, height) && m_SystemIntegration &&
        m_SystemIntegration->CreateOrResizeWindow(fullscreen, colour32, width, height) &&
        (!m_Renderer || m_Renderer->InitWindow(fullscreen, colour32, width, height))) {
        if (m_Renderer) {
            m_GuiRoot.SetViewport(m_Renderer->GetActiveRect(), m_Renderer->GetScale());
        } else {
            m_WindowMode = {width, height, colour32};
            m_WindowFullscreen = fullscreen;
            m_GuiRoot.SetViewport({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                                  {1.0f, 1.0f});
        }
        GetLog().LogString(Trace, "Screen mode changed.");
        bool nowFullscreen = false;
        const platform::DesktopMode now = GetCurrentMode(nowFullscreen);
        result = !(now == before) || nowFullscreen != wasFullscreen;
    }
    m_TimeManager.Pause(false);
    m_Minimized = false;
    UpdateActiveState();
    ClipCursorToView();
    return result;
}

bool CApplication::OnChangeScreenMode(bool, bool, unsigned int, unsigned int) {
    return true;
}

void CApplication::OnActiveChanged(bool) {}

void CApplication::SetMinimized(bool minimized) {
    if (minimized == m_Minimized) return;
    m_Minimized = minimized;
    if (minimized) {
        if (!m_SoundsPaused) {
            if (m_AudioManager) m_AudioManager->PauseAll(true);
            m_SoundsPaused = true;
        }
    } else if (m_SoundsPaused) {
        if (m_AudioManager) m_AudioManager->PauseAll(false);
        m_SoundsPaused = false;
    }
}

void CApplication::UpdateActiveState() {
    const bool running = m_Active && !m_Minimized;
    if (running == m_Running) return;
    m_Running = running;
    if (running || m_State.load() != StateLoading) m_TimeManager.Pause(!running);
    if (running) {
        int paused = StateLoadingPaused;
        m_State.compare_exchange_strong(paused, StateLoading);
        ClipCursorToView();
        if (m_SoundsPaused) {
            if (m_AudioManager) m_AudioManager->PauseAll(false);
            m_SoundsPaused = false;
        }
        OnActiveChanged(true);
    } else {
        if (m_Renderer && m_Renderer->IsFullscreen()) {
            int loading = StateLoading;
            m_State.compare_exchange_strong(loading, StateLoadingPaused);
        }
        m_GuiRoot.ResetCapture();
        platform::GetWindowSystem().ClipCursor(nullptr);
        if (!m_SoundsPaused) {
            if (m_AudioManager) m_AudioManager->PauseAll(true);
            m_SoundsPaused = true;
        }
        OnActiveChanged(false);
    }
}

void CApplication::SetCursorClip(bool enable, const misc::Rect<int>& rect) {
    m_CursorClipEnabled = enable;
    m_CursorClipRect = rect;
    if (enable)
        ClipCursorToView();
    else
        platform::GetWindowSystem().ClipCursor(nullptr);
}

void CApplication::ClipCursorToView() {
    if (!m_CursorClipEnabled) return;
    const misc::Vector<float> scale = m_Renderer ? m_Renderer->GetScale() : misc::Vector<float>(1.0f, 1.0f);
    const misc::Rect<float> active = m_Renderer ? m_Renderer->GetActiveRect() : misc::Rect<float>();
    auto toClient = [&](int x, int y) {
        return misc::Vector<int>(misc::TruncateToInt(x * scale.x + active.x),
                                 misc::TruncateToInt(y * scale.y + active.y));
    };
    const misc::Rect<int>& r = m_CursorClipRect;
    platform::HWindow window = m_SystemIntegration ? m_SystemIntegration->GetWindow() : nullptr;
    platform::CWindowSystem& system = platform::GetWindowSystem();
    const misc::Vector<int> a = system.ClientToScreen(window, toClient(r.x, r.y));
    const misc::Vector<int> b = system.ClientToScreen(window, toClient(r.x + r.width, r.y + r.height));
    const misc::Rect<int> screen(a, b);
    system.ClipCursor(&screen);
}

CApplication::WindowPtr CApplication::GetTopWindow() const {
    WindowPtr window = GetMainWindow();
    if (!window) return window;
    while (WindowPtr child = window->GetChildWindow()) window = child;
    return window;
}

platform::LResult CApplication::OnWindowMessage(platform::HWindow window, std::uint32_t message,
                                                platform::WParam wParam, platform::LParam lParam) {
    auto defaultProc = [&] {
        return m_SystemIntegration
                   ? m_SystemIntegration->WindowProc(window, message, wParam, lParam)
                   : platform::GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
    };
    if (m_ShutDown || !window || !m_SystemIntegration || window != m_SystemIntegration->GetWindow())
        return defaultProc();
    switch (message) {
        case platform::WM_CLOSE:
            if (const WindowPtr main = GetMainWindow(); main && main->OnCloseRequest()) return 0;
            m_SystemIntegration->RequestQuit();
            return 0;
        case platform::WM_DESTROY:
        case platform::WM_QUIT:
            m_SystemIntegration->RequestQuit();
            return 0;
        case platform::WM_MOVE: {
            bool fullscreen = false;
            GetCurrentMode(fullscreen);
            if (!fullscreen) ClipCursorToView();
            break;
        }
        case platform::WM_SIZE:
            SetMinimized(wParam == platform::SIZE_MINIMIZED);
            UpdateActiveState();
            break;
        case platform::WM_ERASEBKGND:
            return 1;
        case platform::WM_ENDSESSION:
            DoShutdown();
            break;
        case platform::WM_ACTIVATEAPP:
            m_Active = wParam != 0;
            UpdateActiveState();
            break;
        default:
            break;
    }
    if (!m_Minimized && m_Active && !m_ShutDown) m_GuiRoot.DispatchMessage(window, message, wParam, lParam);
    return defaultProc();
}

}  // namespace brio::core
