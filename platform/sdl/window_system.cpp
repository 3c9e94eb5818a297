#include "platform/sdl/window_system.h"

#include <signal.h>

#include <atomic>

#include "engine/base/text_conversion.h"
#include "platform/gl/gl_window.h"
#include "platform/message_box.h"
#include "platform/sdl/virtual_keys.h"

namespace brio::platform {

struct CSdlWindowSystem::Window {
    SDL_Window* sdl = nullptr;
    std::uint32_t id = 0;
};

namespace {

std::atomic<bool> g_EndSession{false};

void OnTerminate(int) {
    g_EndSession.store(true);
    EndMessageBoxes();  // an open box would hold the loop that ends the session
}

bool IsHeadlessDriver(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
                      SDL_strcasecmp(driver, "evdev") == 0);
}

bool IsDriverRequested() {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return hint && *hint;
}

}  // namespace

CSdlWindowSystem::CSdlWindowSystem() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_Ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_Ready) {
        m_Error = SDL_GetError();
    } else if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()) && !IsDriverRequested()) {
        // Without a display SDL falls back to a driver that shows nothing; a game without a window
        // is of no use. Each display driver says why it could not start.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_Ready = false;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* driver = SDL_GetVideoDriver(i);
            if (!driver || IsHeadlessDriver(driver)) continue;
            SDL_ClearError();
            if (SDL_VideoInit(driver) == 0) {
                SDL_VideoQuit();
                continue;
            }
            if (!m_Error.empty()) m_Error += "; ";
            m_Error += SDL_GetError();
        }
        if (m_Error.empty()) m_Error = "no display";
    }
    struct sigaction action {};
    action.sa_handler = &OnTerminate;
    sigemptyset(&action.sa_mask);
    // Ctrl+C and a closed terminal end the game as a termination request does: saving.
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

CSdlWindowSystem::~CSdlWindowSystem() {
    for (auto& entry : m_Windows) DoDestroyWindow(entry.first);
    m_Windows.clear();
    for (SDL_Cursor* cursor : m_Cursors)
        if (cursor) SDL_FreeCursor(cursor);
    if (m_Ready) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

CSdlWindowSystem::Window* CSdlWindowSystem::Get(HWindow window) {
    return reinterpret_cast<Window*>(window);
}

std::uint32_t CSdlWindowSystem::WindowFlags(std::uint32_t style, std::uint32_t exStyle) {
    std::uint32_t flags = 0;
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    flags |= (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    return flags;
}

HWindow CSdlWindowSystem::DoCreateWindow(const WindowDesc& desc) {
    if (!m_Ready) return nullptr;
    std::uint32_t flags = WindowFlags(desc.style, desc.exStyle);
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    const std::string title = misc::WideToUtf8(desc.title);
    // The renderer draws with OpenGL; a driver without it still gets a window.
    SDL_Window* sdl = nullptr;
    if (desc.opengl) {
        // The GL library stays loaded for the rest of the process: drivers keep state in it that
        // would otherwise be torn down (and reported as leaks of unloaded modules) at window close.
        static const bool s_GlHeld = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)s_GlHeld;
        gl::SetWindowGlAttributes();
        sdl = SDL_CreateWindow(title.c_str(), desc.x, desc.y, desc.width, desc.height,
                               flags | gl::RequiredWindowFlags);
    }
    if (!sdl) sdl = SDL_CreateWindow(title.c_str(), desc.x, desc.y, desc.width, desc.height, flags);
    if (!sdl) {
        m_Error = SDL_GetError();
        return nullptr;
    }
    auto* window = new Window;
    window->sdl = sdl;
    window->id = SDL_GetWindowID(sdl);
    auto handle = reinterpret_cast<HWindow>(window);
    m_ById[window->id] = handle;
    return handle;
}

void CSdlWindowSystem::DoDestroyWindow(HWindow handle) {
    Window* window = Get(handle);
    m_ById.erase(window->id);
    SDL_DestroyWindow(window->sdl);
    delete window;
}

HWindow CSdlWindowSystem::FindWindow(std::uint32_t windowId) const {
    auto it = m_ById.find(windowId);
    return it == m_ById.end() ? nullptr : it->second;
}

bool CSdlWindowSystem::SetWindowStyle(HWindow handle, std::uint32_t style, std::uint32_t exStyle,
                                      bool fullscreen) {
    if (!IsWindow(handle)) return false;
    SDL_Window* sdl = Get(handle)->sdl;
    if (!fullscreen && SDL_SetWindowFullscreen(sdl, 0) != 0) return false;
    SDL_SetWindowBordered(sdl, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(sdl, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(sdl, (exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
    if (fullscreen && SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0) return false;
    if (style & WS_VISIBLE) SDL_ShowWindow(sdl);
    return true;
}

bool CSdlWindowSystem::SetWindowSize(HWindow handle, int width, int height) {
    if (!IsWindow(handle) || width <= 0 || height <= 0) return false;
    SDL_Window* sdl = Get(handle)->sdl;
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) {
        SDL_DisplayMode mode{};
        if (SDL_GetWindowDisplayMode(sdl, &mode) == 0) {
            mode.w = width;
            mode.h = height;
            SDL_SetWindowDisplayMode(sdl, &mode);
        }
    }
    SDL_SetWindowSize(sdl, width, height);
    return true;
}

bool CSdlWindowSystem::SetWindowTitle(HWindow handle, const std::wstring& title) {
    if (!IsWindow(handle)) return false;
    SDL_SetWindowTitle(Get(handle)->sdl, misc::WideToUtf8(title).c_str());
    return true;
}

void CSdlWindowSystem::ShowWindow(HWindow handle) {
    if (IsWindow(handle)) SDL_ShowWindow(Get(handle)->sdl);
}

misc::Rect<int> CSdlWindowSystem::GetClientRect(HWindow handle) const {
    if (!IsWindow(handle)) return {};
    int w = 0, h = 0;
    SDL_GetWindowSize(Get(handle)->sdl, &w, &h);
    return {0, 0, w, h};
}

misc::Vector<int> CSdlWindowSystem::ClientToScreen(HWindow handle, misc::Vector<int> point) const {
    if (!IsWindow(handle)) return point;
    int x = 0, y = 0;
    SDL_GetWindowPosition(Get(handle)->sdl, &x, &y);
    return {point.x + x, point.y + y};
}

misc::Vector<int> CSdlWindowSystem::ScreenToClient(HWindow handle, misc::Vector<int> point) const {
    if (!IsWindow(handle)) return point;
    int x = 0, y = 0;
    SDL_GetWindowPosition(Get(handle)->sdl, &x, &y);
    return {point.x - x, point.y - y};
}

misc::Vector<int> CSdlWindowSystem::AdjustWindowSize(std::uint32_t, int width, int height) const {
    return {width, height};
}

misc::Rect<int> CSdlWindowSystem::GetWorkArea() const {
    SDL_Rect r{};
    if (!m_Ready || SDL_GetDisplayUsableBounds(0, &r) != 0) {
        const DesktopMode desktop = GetDesktopMode();
        return {0, 0, static_cast<int>(desktop.width), static_cast<int>(desktop.height)};
    }
    return {r.x, r.y, r.w, r.h};
}

DesktopMode CSdlWindowSystem::GetDesktopMode() const {
    SDL_DisplayMode mode{};
    if (!m_Ready || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
    return {static_cast<unsigned>(mode.w), static_cast<unsigned>(mode.h), SDL_BITSPERPIXEL(mode.format) > 16};
}

std::vector<DesktopMode> CSdlWindowSystem::GetDisplayModes() const {
    std::vector<DesktopMode> modes;
    if (!m_Ready) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        modes.push_back({static_cast<unsigned>(mode.w), static_cast<unsigned>(mode.h),
                         SDL_BITSPERPIXEL(mode.format) > 16});
    }
    return modes;
}

void* CSdlWindowSystem::GetNativeWindow(HWindow handle) const {
    return IsWindow(handle) ? Get(handle)->sdl : nullptr;
}

bool CSdlWindowSystem::ClipCursor(const misc::Rect<int>* screenRect) {
    bool ok = true;
    for (auto& entry : m_Windows) {
        SDL_Window* sdl = Get(entry.first)->sdl;
        if (!screenRect) {
            ok = SDL_SetWindowMouseRect(sdl, nullptr) == 0 && ok;
            continue;
        }
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        const SDL_Rect rect{screenRect->x - x, screenRect->y - y, screenRect->width, screenRect->height};
        ok = SDL_SetWindowMouseRect(sdl, &rect) == 0 && ok;
    }
    return ok;
}

misc::Vector<int> CSdlWindowSystem::GetCursorPos() const {
    int x = 0, y = 0;
    if (m_Ready) SDL_GetGlobalMouseState(&x, &y);
    return misc::Vector<int>(x, y);
}

void CSdlWindowSystem::SetCursorPos(const misc::Vector<int>& point) {
    if (m_Ready) SDL_WarpMouseGlobal(point.x, point.y);
}

void CSdlWindowSystem::SetCapture(HWindow) {
    if (m_Ready) SDL_CaptureMouse(SDL_TRUE);
}

void CSdlWindowSystem::ReleaseCapture() {
    if (m_Ready) SDL_CaptureMouse(SDL_FALSE);
}

void CSdlWindowSystem::SetSystemCursor(SystemCursor cursor) {
    if (!m_Ready) return;
    if (cursor == SystemCursor::None) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    static constexpr SDL_SystemCursor kinds[3] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                  SDL_SYSTEM_CURSOR_IBEAM};
    const auto index = static_cast<std::size_t>(cursor);
    if (index >= m_Cursors.size()) return;
    if (!m_Cursors[index]) m_Cursors[index] = SDL_CreateSystemCursor(kinds[index]);
    if (m_Cursors[index]) SDL_SetCursor(m_Cursors[index]);
    SDL_ShowCursor(SDL_ENABLE);
}

bool CSdlWindowSystem::IsKeyDown(int virtualKey) const {
    if (virtualKey < 0 || virtualKey >= VirtualKeyCount) return false;
    if (m_KeyDown[static_cast<std::size_t>(virtualKey)]) return true;
    const SDL_Keymod mod = m_Ready ? SDL_GetModState() : KMOD_NONE;
    switch (virtualKey) {
        case VK_SHIFT:
            return (mod & KMOD_SHIFT) != 0;
        case VK_CONTROL:
            return (mod & KMOD_CTRL) != 0;
        case VK_MENU:
            return (mod & KMOD_ALT) != 0;
        case VK_LBUTTON:
            return m_Ready && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
        case VK_RBUTTON:
            return m_Ready && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
        case VK_MBUTTON:
            return m_Ready && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_MMASK) != 0;
        default:
            return false;
    }
}

bool CSdlWindowSystem::SetClipboardText(const std::string& text) {
    return m_Ready && SDL_SetClipboardText(text.c_str()) == 0;
}

bool CSdlWindowSystem::GetClipboardText(std::string& text) {
    text.clear();
    if (!m_Ready || !SDL_HasClipboardText()) return false;
    char* data = SDL_GetClipboardText();
    if (!data) return false;
    text = data;
    SDL_free(data);
    return true;
}

bool CSdlWindowSystem::HasClipboardText() const {
    return m_Ready && SDL_HasClipboardText();
}

// --- Events -------------------------------------------------------------------------------------

void CSdlWindowSystem::Post(HWindow window, std::uint32_t message, WParam wParam, LParam lParam) {
    PostMessage(Message{window, message, wParam, lParam});
}

void CSdlWindowSystem::PumpEvents() {
    if (!m_Ready) return;
    if (!m_Windows.empty() && g_EndSession.exchange(false))
        for (auto& entry : m_Windows) Post(entry.first, WM_ENDSESSION, 1, 0);
    SDL_Event event;
    while (SDL_PollEvent(&event)) TranslateEvent(event);
}

void CSdlWindowSystem::TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            for (auto& entry : m_Windows) Post(entry.first, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            if (HWindow window = FindWindow(event.window.windowID))
                TranslateWindowEvent(window, event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (HWindow window = FindWindow(event.key.windowID)) TranslateKey(window, event.key);
            break;
        case SDL_TEXTINPUT:
            if (HWindow window = FindWindow(event.text.windowID)) TranslateText(window, event.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (HWindow window = FindWindow(event.motion.windowID))
                Post(window, WM_MOUSEMOVE, MouseKeyFlags(event.motion.state),
                     MakeLParam(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (HWindow window = FindWindow(event.button.windowID)) TranslateButton(window, event.button);
            break;
        case SDL_MOUSEWHEEL:
            if (HWindow window = FindWindow(event.wheel.windowID)) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const misc::Vector<int> screen = ClientToScreen(window, {x, y});
                int delta = event.wheel.y * WHEEL_DELTA;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
                const std::uint32_t keys = MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr));
                Post(window, WM_MOUSEWHEEL, MakeWParam(static_cast<int>(keys), delta),
                     MakeLParam(screen.x, screen.y));
            }
            break;
        default:
            break;
    }
}

void CSdlWindowSystem::TranslateWindowEvent(HWindow window, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED:
            Post(window, WM_MOVE, 0, MakeLParam(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const bool maximized = (SDL_GetWindowFlags(Get(window)->sdl) & SDL_WINDOW_MAXIMIZED) != 0;
            Post(window, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MakeLParam(event.data1, event.data2));
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: {
            const misc::Rect<int> client = GetClientRect(window);
            Post(window, WM_SIZE, event.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MakeLParam(client.width, client.height));
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Post(window, WM_ACTIVATEAPP, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Post(window, WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Post(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void CSdlWindowSystem::TranslateKey(HWindow window, const SDL_KeyboardEvent& event) {
    const int vk = sdl::VirtualKeyFromSdl(event.keysym.sym, event.keysym.scancode);
    if (vk == 0) return;
    const bool down = event.type == SDL_KEYDOWN;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    std::uint32_t bits = 1u | ((static_cast<std::uint32_t>(event.keysym.scancode) & 0xFF) << 16);
    if (sdl::IsExtendedKey(event.keysym.scancode)) bits |= KeyExtendedBit;
    if (alt) bits |= KeyContextBit;
    if (!down || event.repeat) bits |= KeyPreviousBit;
    if (!down) bits |= KeyTransitionBit;
    m_KeyDown[static_cast<std::size_t>(vk)] = down;
    const LParam lParam = static_cast<LParam>(static_cast<std::int32_t>(bits));
    const std::uint32_t message =
        alt || vk == VK_F10 ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    Post(window, message, static_cast<WParam>(vk), lParam);
    if (!down) return;
    // Keys that type a control character, which text input does not report.
    int ch = 0;
    switch (vk) {
        case VK_BACK:
            ch = 8;
            break;
        case VK_TAB:
            ch = 9;
            break;
        case VK_RETURN:
            ch = 13;
            break;
        case VK_ESCAPE:
            ch = 27;
            break;
        default:
            if ((event.keysym.mod & KMOD_CTRL) && !(event.keysym.mod & KMOD_ALT) && vk >= 'A' && vk <= 'Z')
                ch = vk - 'A' + 1;
            break;
    }
    if (ch != 0)
        Post(window, WM_CHAR, static_cast<WParam>(ch), lParam & ~LParam(KeyPreviousBit | KeyTransitionBit));
}

void CSdlWindowSystem::TranslateText(HWindow window, const char* text) {
    for (wchar_t ch : misc::Utf8ToWide(text))
        if (ch >= 32) Post(window, WM_CHAR, static_cast<WParam>(ch), 1);
}

void CSdlWindowSystem::TranslateButton(HWindow window, const SDL_MouseButtonEvent& event) {
    static constexpr std::uint32_t down[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr std::uint32_t up[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr std::uint32_t dbl[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    int index = 0;
    switch (event.button) {
        case SDL_BUTTON_LEFT:
            index = 0;
            break;
        case SDL_BUTTON_RIGHT:
            index = 1;
            break;
        case SDL_BUTTON_MIDDLE:
            index = 2;
            break;
        default:
            return;
    }
    std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    const std::uint32_t mask = SDL_BUTTON(event.button);
    buttons = event.state == SDL_PRESSED ? (buttons | mask) : (buttons & ~mask);
    std::uint32_t message = up[index];
    // Every second click of a series is a double click, as the window system reports it.
    if (event.state == SDL_PRESSED)
        message = event.clicks >= 2 && event.clicks % 2 == 0 ? dbl[index] : down[index];
    Post(window, message, MouseKeyFlags(buttons), MakeLParam(event.x, event.y));
}

std::uint32_t CSdlWindowSystem::MouseKeyFlags(std::uint32_t buttons) const {
    std::uint32_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    if (IsKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
    if (IsKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

}  // namespace brio::platform
