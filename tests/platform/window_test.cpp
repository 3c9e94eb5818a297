#include "platform/window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/fake/window_system.h"
#include "platform/message_box.h"
#include "platform/sdl/window_system.h"

namespace brio::platform {
namespace {

std::vector<Message> g_Seen;

LResult RecordingProc(HWindow window, std::uint32_t message, WParam wParam, LParam lParam) {
    g_Seen.push_back(Message{window, message, wParam, lParam});
    return 42;
}

TEST(Packing, SignedHalvesRoundTrip) {
    const LParam p = MakeLParam(-5, 300);
    EXPECT_EQ(GetXLParam(p), -5);
    EXPECT_EQ(GetYLParam(p), 300);
    EXPECT_EQ(GetWheelDeltaWParam(MakeWParam(MK_SHIFT, -240)), -240);
    EXPECT_EQ(LoWord(MakeWParam(MK_SHIFT, -240)), MK_SHIFT);
}

TEST(WindowSystem, ClassesWindowsAndDispatch) {
    CFakeWindowSystem system;
    EXPECT_FALSE(system.RegisterWindowClass(L"cls", nullptr));
    ASSERT_TRUE(system.RegisterWindowClass(L"cls", &RecordingProc));
    EXPECT_FALSE(system.RegisterWindowClass(L"cls", &RecordingProc));

    WindowDesc desc;
    desc.className = L"other";
    EXPECT_EQ(system.CreateWindow(desc), nullptr);  // class not registered
    desc.className = L"cls";
    HWindow window = system.CreateWindow(desc);
    ASSERT_NE(window, nullptr);

    g_Seen.clear();
    system.PostMessage({window, WM_KEYDOWN, 65, 1});
    system.PostMessage({nullptr, WM_QUIT, 0, 0});
    Message m;
    ASSERT_TRUE(system.PeekMessage(m));
    EXPECT_EQ(system.DispatchMessage(m), 42);
    ASSERT_TRUE(system.PeekMessage(m));
    EXPECT_EQ(system.DispatchMessage(m), 0);  // no window: not dispatched
    EXPECT_FALSE(system.PeekMessage(m));
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].message, WM_KEYDOWN);

    // Destroying a window drops the messages still queued for it.
    system.PostMessage({window, WM_CLOSE, 0, 0});
    EXPECT_TRUE(system.DestroyWindow(window));
    EXPECT_FALSE(system.PeekMessage(m));
    EXPECT_FALSE(system.DestroyWindow(window));
    EXPECT_TRUE(system.UnregisterWindowClass(L"cls"));
    EXPECT_FALSE(system.UnregisterWindowClass(L"cls"));
}

TEST(MessageBox, HandlerTakesTheBoxes) {
    std::wstring seen;
    MessageBoxHandler previous = SetMessageBoxHandler(
        [&](const std::wstring& title, const std::wstring& text) { seen = title + L"|" + text; });
    ShowMessageBox(L"Lua Error!", L"bad script");
    SetMessageBoxHandler(previous);
    EXPECT_EQ(seen, L"Lua Error!|bad script");
    EXPECT_FALSE(AreMessageBoxesEnabled());  // the tests run headless
}

// The SDL backend under the offscreen video driver.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_System.IsReady()) GTEST_SKIP() << "no SDL video driver";
        m_System.RegisterWindowClass(L"test", &RecordingProc);
        WindowDesc desc;
        desc.className = L"test";
        desc.title = L"Tarn \u00e9";
        desc.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
        desc.width = 320;
        desc.height = 200;
        m_Window = m_System.CreateWindow(desc);
        ASSERT_NE(m_Window, nullptr);
        m_Id = SDL_GetWindowID(static_cast<SDL_Window*>(m_System.GetNativeWindow(m_Window)));
        Drain();
    }
    void TearDown() override {
        if (m_Window) m_System.DestroyWindow(m_Window);
    }
    std::vector<Message> Drain() {
        std::vector<Message> out;
        Message m;
        while (m_System.PeekMessage(m)) out.push_back(m);
        return out;
    }
    std::vector<Message> Translate(const SDL_Event& e) {
        Drain();
        m_System.TranslateEvent(e);
        return Drain();
    }
    SDL_Event Key(std::uint32_t type, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = m_Id;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scan;
        e.key.keysym.mod = mod;
        return e;
    }

    CSdlWindowSystem m_System;
    HWindow m_Window = nullptr;
    std::uint32_t m_Id = 0;
};

TEST_F(SdlWindowTest, VirtualKeys) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scan;
        int vk;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, VK_INSERT},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        // A key with no ASCII code on its layout falls back to its position.
        {0x00F6, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    };
    for (const Case& c : cases) {
        const auto messages = Translate(Key(SDL_KEYDOWN, c.sym, c.scan));
        ASSERT_FALSE(messages.empty()) << c.vk;
        EXPECT_EQ(messages[0].message, WM_KEYDOWN) << c.vk;
        EXPECT_EQ(messages[0].wParam, static_cast<WParam>(c.vk));
        Translate(Key(SDL_KEYUP, c.sym, c.scan));
    }
}

TEST_F(SdlWindowTest, KeysMakeCharactersAndKeyState) {
    auto m = Translate(Key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].message, WM_CHAR);
    EXPECT_EQ(m[1].wParam, 8u);
    m = Translate(Key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].wParam, 3u);  // Ctrl+C
    EXPECT_TRUE(m_System.IsKeyDown('C'));
    m = Translate(Key(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_KEYUP);
    EXPECT_NE(static_cast<std::uint32_t>(m[0].lParam) & KeyTransitionBit, 0u);
    EXPECT_FALSE(m_System.IsKeyDown('C'));
    m = Translate(Key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_SYSKEYDOWN);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = m_Id;
    std::strcpy(text.text.text, "a\xC3\xA9");
    m = Translate(text);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].wParam, static_cast<WParam>('a'));
    EXPECT_EQ(m[1].wParam, 0xE9u);
}

TEST_F(SdlWindowTest, MouseAndWindowEvents) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = m_Id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 10;
    e.button.y = -3;
    e.button.clicks = 1;
    auto m = Translate(e);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GetXLParam(m[0].lParam), 10);
    EXPECT_EQ(GetYLParam(m[0].lParam), -3);
    EXPECT_NE(m[0].wParam & MK_LBUTTON, 0u);
    e.button.clicks = 2;
    EXPECT_EQ(Translate(e)[0].message, WM_LBUTTONDBLCLK);
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_EQ(Translate(e)[0].message, WM_RBUTTONDBLCLK);
    e.button.clicks = 3;
    EXPECT_EQ(Translate(e)[0].message, WM_RBUTTONDOWN);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    e.button.button = SDL_BUTTON_MIDDLE;
    EXPECT_EQ(Translate(e)[0].message, WM_MBUTTONUP);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = m_Id;
    wheel.wheel.y = -2;
    m = Translate(wheel);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_MOUSEWHEEL);
    EXPECT_EQ(GetWheelDeltaWParam(m[0].wParam), -240);

    struct Case {
        Uint8 event;
        std::uint32_t message;
        WParam wParam;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, WM_SIZE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATEAPP, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATEAPP, 0},
        {SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0},
        {SDL_WINDOWEVENT_MOVED, WM_MOVE, 0},
    };
    for (const Case& c : cases) {
        SDL_Event w{};
        w.type = SDL_WINDOWEVENT;
        w.window.windowID = m_Id;
        w.window.event = c.event;
        m = Translate(w);
        ASSERT_EQ(m.size(), 1u) << int(c.event);
        EXPECT_EQ(m[0].message, c.message);
        EXPECT_EQ(m[0].wParam, c.wParam);
        EXPECT_EQ(m[0].window, m_Window);
    }
}

TEST_F(SdlWindowTest, TerminationInterruptAndHangUpEndTheSession) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        raise(number);
        const auto m = Drain();
        ASSERT_EQ(m.size(), 1u) << number;
        EXPECT_EQ(m[0].message, WM_ENDSESSION);
        EXPECT_EQ(m[0].window, m_Window);
    }
}

/// Stands in for SDL's box, which waits for a child process of its own that shows the box.
void ShowBoxUntilItsProcessEnds(const char*, const char*) {
    const pid_t child = fork();
    if (child == 0)
        for (;;) pause();
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

int g_BoxesShown = 0;

TEST_F(SdlWindowTest, TheEndOfTheSessionClosesAnOpenBoxAndShowsNoMore) {
    SetMessageBoxesEnabled(true);
    MessageBoxShower previous = SetMessageBoxShower(&ShowBoxUntilItsProcessEnds);
    std::thread terminate([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(getpid(), SIGTERM);
    });
    ShowMessageBox(L"Lua Error!", L"bad script");  // back once the signal has come
    terminate.join();
    SetMessageBoxShower([](const char*, const char*) { ++g_BoxesShown; });
    ShowMessageBox(L"Lua Error!", L"during the shutdown");
    SetMessageBoxShower(previous);
    SetMessageBoxesEnabled(false);
    EXPECT_EQ(g_BoxesShown, 0);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "the box's process is waited for";
    const auto m = Drain();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_ENDSESSION);
}

TEST_F(SdlWindowTest, StylesSizesClipboardAndModes) {
    EXPECT_EQ(m_System.GetClientRect(m_Window), misc::Rect<int>(0, 0, 320, 200));
    EXPECT_TRUE(m_System.SetWindowSize(m_Window, 400, 300));
    EXPECT_EQ(m_System.GetClientRect(m_Window).width, 400);
    EXPECT_TRUE(
        m_System.SetWindowStyle(m_Window, WS_POPUP | WS_VISIBLE | WS_THICKFRAME, WS_EX_TOPMOST, false));
    EXPECT_TRUE(m_System.SetClipboardText("caf\xC3\xA9"));
    std::string text;
    EXPECT_TRUE(m_System.GetClipboardText(text));
    EXPECT_EQ(text, "caf\xC3\xA9");
    EXPECT_GT(m_System.GetDesktopMode().width, 0u);
    EXPECT_FALSE(m_System.GetDisplayModes().empty());
    EXPECT_GT(m_System.GetWorkArea().width, 0);
    const misc::Rect<int> clip(5, 5, 50, 50);
    EXPECT_TRUE(m_System.ClipCursor(&clip));
    EXPECT_TRUE(m_System.ClipCursor(nullptr));
}

}  // namespace
}  // namespace brio::platform
